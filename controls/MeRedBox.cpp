/*
 * Shows a modal warning box and turns the pressed button into a number. MessRedBox makes the form,
 * fills its public fields and runs it; FormShow reads those fields to set up text, buttons and
 * focus, so they must be set before ShowModal. Each button raises its own flag and closes the
 * form, FormCloseQuery checks the flags, and MessRedBox reads them once the modal loop is over.
 */
#include "MeRedBox.h"

#include "KelErrors.h"
#include "KelFiles.h"
#include "PlaceControl.h"
#include "WarningTriangle.h"

namespace {

TMessRedBox* shownBox = nullptr;

}  // namespace

TMessRedBox* MessRedBoxForm() { return shownBox; }

TMessRedBox::TMessRedBox(TComponent* AOwner) : TForm(AOwner) {
    SetCaption(std::string(17, ' ') + "P O Z O R" + std::string(16, ' ') + "P O Z O R" + std::string(16, ' ') +
               "P O Z O R ");
    SetBorderStyle(bsDialog);
    SetBorderIcons({});
    SetClientSize(501, 227);
    SetColor(clRed);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    // The form must see keys before the focused button does, or FormKeyDown would not catch
    // Alt+F4.
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    OnCreate = Handler(this, &TMessRedBox::FormCreate);
    OnShow = Handler(this, &TMessRedBox::FormShow);
    OnKeyDown = Handler(this, &TMessRedBox::FormKeyDown);
    OnCloseQuery = Handler(this, &TMessRedBox::FormCloseQuery);

    Panel2 = PlaceControl<TPanel>(this, this, "Panel2", Bounds(7, 7, 485, 211));
    Panel2->SetBevelOuter(bvLowered);
    Panel2->SetColor(clSilver);

    lbText = PlaceControl<TLabel>(this, Panel2, "lbText", Bounds(14, 12, 456, 149));
    lbText->SetAutoSize(false);
    lbText->SetWordWrap(true);
    lbText->Font()->SetName("MS Sans Serif");
    lbText->Font()->SetHeight(-11);
    lbText->Font()->SetColor(clWindowText);

    pnlTools = PlaceControl<TPanel>(this, Panel2, "pnlTools", Bounds(44, 165, 387, 41));
    pnlTools->SetBevelOuter(bvNone);
    pnlTools->SetColor(clSilver);
    btnAno = PlaceControl<TButton>(this, pnlTools, "btnAno", Bounds(85, 9, 75, 25));
    btnAno->SetCaption("&Ano");
    btnAno->OnClick = Handler(this, &TMessRedBox::btnAnoClick);
    btnNe = PlaceControl<TButton>(this, pnlTools, "btnNe", Bounds(165, 9, 75, 25));
    btnNe->SetCaption("&Ne");
    btnNe->OnClick = Handler(this, &TMessRedBox::btnNeClick);
    btnStorno = PlaceControl<TButton>(this, pnlTools, "btnStorno", Bounds(245, 9, 75, 25));
    btnStorno->SetCaption("&Storno");
    btnStorno->OnClick = Handler(this, &TMessRedBox::btnStornoClick);

    Image1 = PlaceControl<TImage>(this, Panel2, "Image1", Bounds(9, 169, 34, 34));
    Image1->SetAutoSize(true);
    Image1->SetTransparent(true);
    // WarningTriangleResource registers the bitmap before it returns the name, so the load finds
    // it.
    Image1->Picture()->Bitmap()->LoadFromResourceName(HInstance, WarningTriangleResource());
}

void TMessRedBox::FormCreate(TObject*) {
    AnoPressed = false;
    NePressed = false;
    StornoPressed = false;
    if (Screen->PixelsPerInch() < 96)
        ScaleBy(96, Screen->PixelsPerInch());
}

void TMessRedBox::FormShow(TObject*) {
    lbText->SetCaption(MessageText);
    switch (ButtonSet) {
    case 0:
        // The OK button is btnAno under another caption, which is why OK and Yes both end as
        // result 0.
        btnAno->SetCaption("&OK");
        btnAno->SetLeft(ScalePixels(150));
        btnAno->Show();
        btnNe->Hide();
        btnStorno->Hide();
        break;
    case 1:
        btnAno->SetCaption("&Ano");
        btnAno->SetLeft(ScalePixels(100));
        btnAno->Show();
        btnNe->SetLeft(ScalePixels(180));
        btnNe->Show();
        btnStorno->Hide();
        break;
    case 2:
        btnAno->SetCaption("&Ano");
        // The three buttons start 80 apart and are 75 wide, which leaves gaps of 5 before scaling.
        btnAno->SetLeft(ScalePixels(70));
        btnAno->Show();
        btnNe->SetLeft(ScalePixels(150));
        btnNe->Show();
        btnStorno->SetLeft(ScalePixels(230));
        btnStorno->Show();
        break;
    // An unknown ButtonSet leaves the three buttons as the constructor placed them.
    default: break;
    }
    // A focus wish for a hidden button falls back to btnAno: ButtonSet 0 with FocusButton 2
    // focuses OK.
    if (FocusButton == 1 && btnNe->Visible())
        SetActiveControl(btnNe);
    else if (FocusButton == 2 && btnStorno->Visible())
        SetActiveControl(btnStorno);
    else
        SetActiveControl(btnAno);
}

void TMessRedBox::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
    // Alt+F4 is swallowed: the box is left through its buttons only.
    if (Key == VK_F4 && Shift == TShiftState{ssAlt})
        Key = 0;
}

void TMessRedBox::FormCloseQuery(TObject*, bool& CanClose) {
    // The window manager's close is refused like Alt+F4; the end of the
    // program or a box hidden from elsewhere still ends it.
    CanClose = AnoPressed || NePressed || StornoPressed || Application->Terminated() || !Visible();
}

void TMessRedBox::btnAnoClick(TObject*) {
    // The flag must be up before Close, because Close asks FormCloseQuery, which refuses while no
    // flag is set. The other two buttons follow the same order.
    AnoPressed = true;
    Close();
}

void TMessRedBox::btnNeClick(TObject*) {
    NePressed = true;
    Close();
}

void TMessRedBox::btnStornoClick(TObject*) {
    StornoPressed = true;
    Close();
}

Byte MessRedBox(const std::string& text, Byte buttonSet, Byte focusButton, TAlignment alignment,
                TFontStyles fontStyle, int fontSize) {
    TUniquePtr<TMessRedBox> box = CreateUnique<TMessRedBox>(Application);
    // Clears shownBox on return and on an exception alike. Being declared after box, it is
    // destroyed before it, so MessRedBoxForm never hands out a form that is already freed.
    struct Shown {
        explicit Shown(TMessRedBox* b) { shownBox = b; }
        ~Shown() { shownBox = nullptr; }
    } shown(box.get());
    box->MessageText = text;
    box->ButtonSet = buttonSet;
    box->FocusButton = focusButton;
    box->lbText->SetAlignment(alignment);
    box->lbText->Font()->SetStyle(fontStyle);
    // Zero or a negative size keeps the font height set in the constructor.
    if (fontSize > 0)
        box->lbText->Font()->SetSize(fontSize);
    box->ShowModal();
    if (box->AnoPressed)
        return 0;
    if (box->NePressed)
        return 1;
    if (box->StornoPressed)
        return 2;
    // Reached when the form ended without a flag, as when the program terminates or other code
    // hides the box.
    throw EKel(24121);
}
