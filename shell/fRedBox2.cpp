/*
 * Builds a warning box from parallel lists of texts, positions, fonts, colours and buttons, shows
 * it modally and returns the button's result. The public functions nest: the plain call adds an
 * empty help handler, the next one a hidden check box, and the last does the work. It settles the
 * width first, then creates the lines and buttons, since the button positions are worked out from
 * the form's width. A registered adapter turns plain numeric codes into the same call, so its
 * callers get the same box.
 */
#include "fRedBox2.h"

#include "BtnActionCode.h"
#include "Dialogs.h"
#include "WarningTriangle.h"
#include "uRedBoxHook.h"

#include <cmath>

namespace {

// The static inside the function is created on first use, so a hook can be set however early the
// call comes.
TRedBoxShowHook& ShowHook() {
    static TRedBoxShowHook hook;
    return hook;
}

// A kind without a table row gives an empty caption instead of a null access.
std::string KindCaption(TBtnActionCode kind) {
    const TBtnKindRow* row = BtnKindRow(kind);
    return row ? row->Caption : std::string();
}

}  // namespace

// Replaces the previous hook; an empty one switches the call before ShowModal off.
void SetRedBoxShowHook(TRedBoxShowHook hook) { ShowHook() = std::move(hook); }

TfrmRedBox::TfrmRedBox(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("!!!   POZOR   !!!   POZOR   !!!   POZOR   !!!");
    SetBorderStyle(bsDialog);
    SetClientSize(414, 242);
    SetPosition(poScreenCenter);
    // Lets the form see keys before the focused button does; FormKeyDown needs this for Esc.
    SetKeyPreview(true);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);
    OnShow = Handler(this, &TfrmRedBox::FormShow);
    OnKeyDown = Handler(this, &TfrmRedBox::FormKeyDown);

    pnlChk = new TPanel(this);
    pnlChk->SetName("pnlChk");
    pnlChk->SetParent(this);
    pnlChk->SetHeight(47);
    pnlChk->SetAlign(alBottom);
    pnlChk->SetBevelOuter(bvNone);

    Bevel1 = new TBevel(this);
    Bevel1->SetName("Bevel1");
    Bevel1->SetParent(pnlChk);
    Bevel1->SetHeight(2);
    Bevel1->SetAlign(alTop);
    Bevel1->SetShape(bsTopLine);

    chkInfo = new TCheckBox95(this);
    chkInfo->SetName("chkInfo");
    chkInfo->SetParent(pnlChk);
    chkInfo->SetBounds(8, 10, 401, 30);
    chkInfo->SetAlignment(taLeftJustify);
    chkInfo->SetWordWrap(true);

    pnBasic = new TPanel(this);
    pnBasic->SetName("pnBasic");
    pnBasic->SetParent(this);
    pnBasic->SetAlign(alClient);
    pnBasic->SetBevelOuter(bvNone);
    pnBasic->SetBorderStyle(bsSingle);
    // The inner panel fills this one except for the border of 10, and that strip is what shows as
    // the red frame.
    pnBasic->SetBorderWidth(10);
    pnBasic->SetColor(clRed);

    pnBasic2 = new TPanel(this);
    pnBasic2->SetName("pnBasic2");
    pnBasic2->SetParent(pnBasic);
    pnBasic2->SetAlign(alClient);

    pmButtons = new TPanel(this);
    pmButtons->SetName("pmButtons");
    pmButtons->SetParent(pnBasic2);
    pmButtons->SetHeight(41);
    pmButtons->SetAlign(alBottom);
    pmButtons->SetBevelOuter(bvNone);

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(pmButtons);
    Image1->SetBounds(6, 2, 34, 34);
    Image1->SetTransparent(true);
    Image1->Picture()->Bitmap()->LoadFromResourceName(HInstance, WarningTriangleResource());

    pnText = new TPanel(this);
    pnText->SetName("pnText");
    pnText->SetParent(pnBasic2);
    pnText->SetAlign(alClient);
    pnText->SetBevelOuter(bvNone);
    pnText->SetBorderWidth(7);
}

// Measures each text with a temporary label and returns the largest width plus 20, for a margin of
// 10 on both sides: a label of 300 gives 320. The defaults for short lists, size 8 and no style,
// must match those in CreateLines, or the box would be sized for other fonts. No texts give 0.
int TfrmRedBox::MaxLineWidth(const std::vector<std::string>& Texts, const std::vector<int>& FontSizes,
                             const std::vector<TFontStyles>& Styles) {
    int widest = 0;
    for (std::size_t i = 0; i < Texts.size(); ++i) {
        TUniquePtr<TLabel> probe = CreateUnique<TLabel>(nullptr);
        probe->SetParent(pnText);
        probe->SetAutoSize(true);
        probe->Font()->SetSize(i < FontSizes.size() ? FontSizes[i] : 8);
        probe->Font()->SetStyle(i < Styles.size() ? Styles[i] : TFontStyles{});
        probe->SetLeft(10);
        probe->SetCaption(Texts[i]);
        widest = std::max(widest, probe->Width() + 20);
    }
    return widest;
}

// Only the first call that creates lines has an effect. The lists may be shorter than Texts: a
// missing entry means top 0, size 8, the window text colour or no style.
void TfrmRedBox::CreateLines(const std::vector<std::string>& Texts, const std::vector<int>& Tops,
                             const std::vector<int>& FontSizes, const std::vector<TColor>& Colors,
                             const std::vector<TFontStyles>& Styles, TAlignment Alignment) {
    if (!FLines.empty())
        return;
    for (std::size_t i = 0; i < Texts.size(); ++i) {
        auto* label = new TLabel(this);
        label->SetParent(pnText);
        label->SetAutoSize(true);
        label->SetCaption(Texts[i]);
        label->SetLeft(10);
        label->SetTop(i < Tops.size() ? Tops[i] : 0);
        label->Font()->SetSize(i < FontSizes.size() ? FontSizes[i] : 8);
        label->Font()->SetColor(i < Colors.size() ? Colors[i] : clWindowText);
        label->Font()->SetStyle(i < Styles.size() ? Styles[i] : TFontStyles{});
        label->SetAlignment(Alignment);
        // Automatic sizing has given the label its height by now. It is switched off so that
        // FormShow can stretch the width, without which the alignment would not show.
        label->SetAutoSize(false);
        FLines.push_back(label);
    }
}

// Buttons are 75 wide with gaps of 18, so each index moves 93 to the right. For width 414 and two
// buttons, centre is (414 - 168) / 2 = 123, which puts index 0 at 105 and index 1 at 198.
int TfrmRedBox::ButtonLeft(int width, int count, int index) {
    int gaps = count > 1 ? (count - 1) * 18 : 0;
    // Halves go to the even neighbour.
    double centre = (width - (count * 75 + gaps)) / 2.0;
    // In the default rounding mode one button in width 414 gives 169.5 and rounds to 170; width
    // 416 gives 170.5 and also rounds to 170.
    return static_cast<int>(std::nearbyint(centre)) + index * 75 + (index - 1) * 18;
}

// Skipped codes still count in n and i, so they leave a gap in the row, but they take no place in
// FButtons. For yes, abort, no the last button sits in the third slot with tag 1.
void TfrmRedBox::CreateButtons(const std::vector<TRedBoxButton>& Buttons, Byte DefaultButton) {
    FDefaultButton = DefaultButton;
    int n = static_cast<int>(Buttons.size());
    for (int i = 0; i < n && i < RedBoxMaxButtons; ++i) {
        std::string caption;
        int result = mrNone;
        switch (Buttons[static_cast<std::size_t>(i)]) {
        case rbYes:
            caption = KindCaption(TBtnActionCode::bacAno);
            result = mrYes;
            break;
        case rbNo:
            caption = KindCaption(TBtnActionCode::bacNe);
            result = mrNo;
            break;
        case rbOK:
            caption = KindCaption(TBtnActionCode::bacOK);
            result = mrOk;
            break;
        case rbCancel:
            caption = KindCaption(TBtnActionCode::bacStorno);
            result = mrCancel;
            break;
        case rbAbort: ShowMessage("Button abort není instalován"); continue;
        case rbRetry: ShowMessage("Button Retry není instalován"); continue;
        case rbIgnore: ShowMessage("Button Ignore není instalován"); continue;
        case rbAll: ShowMessage("Button All není instalováno"); continue;
        // These two codes are dropped silently, while the four above tell the user.
        case rbNoToAll:
        case rbYesToAll: continue;
        case rbHelp:
            caption = "Nápověda";
            // mrNone is the sign for ButtonClick to call the help handler instead of closing the
            // box.
            result = mrNone;
            break;
        default: continue;  // a code outside the table makes no button
        }
        auto* button = new TButton(this);
        button->SetParent(pmButtons);
        button->SetCaption(caption);
        button->SetBounds(ButtonLeft(Width(), n, i), 10, 75, 22);
        button->OnClick = Handler(this, &TfrmRedBox::ButtonClick);
        // The tag is the button's index in FButtons, taken before it is appended, so it also finds
        // the matching entry in FResults.
        button->SetTag(static_cast<long>(FButtons.size()));
        FResults[FButtons.size()] = result;
        FButtons.push_back(button);
    }
}

void TfrmRedBox::ButtonClick(TObject* Sender) {
    auto* button = dynamic_cast<TButton*>(Sender);
    if (!button)
        return;
    int result = FResults[static_cast<std::size_t>(button->Tag())];
    // A nonzero result closes the box. Zero belongs to the help button, which leaves the box open
    // and does nothing if no handler was given.
    if (result != 0)
        SetModalResult(result);
    else if (OnHelp)
        OnHelp(this);
}

void TfrmRedBox::FormShow(TObject*) {
    // DefaultButton counts from 1 over the buttons really created: 2 focuses the second. Zero or a
    // number past the end leaves the focus alone.
    if (FDefaultButton >= 1 && FDefaultButton <= FButtons.size())
        SetActiveControl(FButtons[FDefaultButton - 1u]);
    // The text panel has its final width only now, after widening and scaling. The 20 matches the
    // margins counted in MaxLineWidth.
    for (TLabel* label : FLines)
        label->SetWidth(pnText->Width() - 20);
}

// Esc returns mrCancel even when the box has no cancel button, so callers offering only yes and no
// must expect it too.
void TfrmRedBox::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key == VK_ESCAPE)
        SetModalResult(mrCancel);
}

// Does the work for all the entry functions. CheckState is both the starting state of the check
// box and the place its final state is written to.
int ShowRedBoxCheck(const std::vector<std::string>& Texts, const std::vector<int>& Tops,
                    const std::vector<int>& FontSizes, const std::vector<TColor>& Colors,
                    const std::vector<TFontStyles>& Styles, const std::vector<TRedBoxButton>& Buttons,
                    TAlignment Alignment, const std::string& Caption, Byte DefaultButton, int Height, int Width,
                    bool RedFrame, TNotifyEvent OnHelp, bool ShowCheck, const std::string& CheckCaption,
                    TColor CheckColor, bool& CheckState) {
    TUniquePtr<TfrmRedBox> box = CreateUnique<TfrmRedBox>(nullptr);
    if (ShowCheck) {
        box->chkInfo->SetCaption(CheckCaption);
        box->chkInfo->Font()->SetColor(CheckColor);
        box->chkInfo->SetChecked(CheckState);
        if (!RedFrame) {
            box->pnBasic->SetBorderStyle(bsNone);
            box->pnBasic2->SetBevelOuter(bvNone);
        }
    } else {
        // Hiding the bottom panel gives its space to the framed part.
        box->pnlChk->Hide();
        box->pnlChk->SetEnabled(false);
    }
    // Takes the width lost to frames and borders before resizing, so that a text width can be
    // turned into a form width. If d is 40 and the widest line needs 500, the form becomes 540
    // wide. The requested width is only ever enlarged.
    int d = box->Width() - box->pnText->Width();
    box->SetBounds(box->Left(), box->Top(), Width, Height);
    int widest = box->MaxLineWidth(Texts, FontSizes, Styles);
    if (widest > box->pnText->Width())
        box->SetWidth(widest + d);
    if (!Caption.empty())
        box->SetCaption(Caption);
    box->CreateLines(Texts, Tops, FontSizes, Colors, Styles, Alignment);
    // Must follow the width change above, because the button positions are computed from the
    // form's current width.
    box->CreateButtons(Buttons, DefaultButton);
    if (!RedFrame)
        box->pnBasic->SetBorderWidth(0);
    box->OnHelp = std::move(OnHelp);
    // Screens below 96 dots per inch get an enlarged box: at 72 the factor is 96/72, a third more.
    if (Screen->PixelsPerInch() < 96)
        box->ScaleBy(96, Screen->PixelsPerInch());
    // The hook comes last before the modal loop, so it sees the box complete with lines, buttons
    // and scaling.
    if (ShowHook())
        ShowHook()(box.get());
    int result = box->ShowModal();
    // Written back whatever the result, so a changed check box counts even after Esc.
    CheckState = box->chkInfo->Checked();
    return result;
}

int ShowRedBoxEx(const std::vector<std::string>& Texts, const std::vector<int>& Tops,
                 const std::vector<int>& FontSizes, const std::vector<TColor>& Colors,
                 const std::vector<TFontStyles>& Styles, const std::vector<TRedBoxButton>& Buttons,
                 TAlignment Alignment, const std::string& Caption, Byte DefaultButton, int Height, int Width,
                 bool RedFrame, TNotifyEvent OnHelp) {
    // Only fills the reference parameter; with the check box hidden its value is dropped.
    bool state = false;
    return ShowRedBoxCheck(Texts, Tops, FontSizes, Colors, Styles, Buttons, Alignment, Caption, DefaultButton,
                           Height, Width, RedFrame, std::move(OnHelp), false, std::string(), clWindowText, state);
}

// Passes no help handler, so a help button in this box does nothing when clicked.
int ShowRedBox(const std::vector<std::string>& Texts, const std::vector<int>& Tops, const std::vector<int>& FontSizes,
               const std::vector<TColor>& Colors, const std::vector<TFontStyles>& Styles,
               const std::vector<TRedBoxButton>& Buttons, TAlignment Alignment, const std::string& Caption,
               Byte DefaultButton, int Height, int Width, bool RedFrame) {
    return ShowRedBoxEx(Texts, Tops, FontSizes, Colors, Styles, Buttons, Alignment, Caption, DefaultButton, Height,
                        Width, RedFrame, nullptr);
}

// Registers a function that takes plain numbers and turns them into the types of ShowRedBox. This
// route offers neither a help handler nor a check box.
void InstallRedBoxHook() {
    SetShowRedBoxProc([](const std::vector<std::string>& lines, const std::vector<int>& tops,
                         const std::vector<int>& sizes, const std::vector<std::int32_t>& colours,
                         const std::vector<std::uint8_t>& styles, const std::vector<std::uint8_t>& buttons,
                         int alignment, const std::string& caption, int defaultButton, int height, int width,
                         bool redFrame) {
        std::vector<TFontStyles> fontStyles;
        for (std::uint8_t s : styles) {
            TFontStyles f;
            // The style bits are tested one by one, so a byte with both rbsBold and rbsItalic
            // gives both styles.
            if (s & rbsBold)
                f.Include(fsBold);
            if (s & rbsItalic)
                f.Include(fsItalic);
            if (s & rbsUnderline)
                f.Include(fsUnderline);
            if (s & rbsStrikeOut)
                f.Include(fsStrikeOut);
            fontStyles.push_back(f);
        }
        // The codes are cast without a check; CreateButtons skips those it does not know.
        std::vector<TRedBoxButton> codes;
        for (std::uint8_t b : buttons)
            codes.push_back(static_cast<TRedBoxButton>(b));
        std::vector<TColor> cols(colours.begin(), colours.end());
        // 1 aligns right, 2 centres, and every other value aligns left.
        TAlignment align = alignment == 1 ? taRightJustify : alignment == 2 ? taCenter : taLeftJustify;
        return ShowRedBox(lines, tops, sizes, cols, fontStyles, codes, align, caption,
                          static_cast<Byte>(defaultButton), height, width, redFrame);
    });
}
