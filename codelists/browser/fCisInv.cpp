/*
 * Builds the search window that lies over the calling edit, passes its commands on to the browser,
 * and computes where a drop-down form goes. The constructor creates the search edit and the
 * buttons. Attach must follow before a command button is clicked, because those handlers go
 * through the Browser pointer that it sets. Attach also takes over the caller's look and, when the
 * edit has no text, has the browser bind its list and supplies the current key. The PlaceDropDown
 * functions use none of this state.
 */
#include "fCisInv.h"

#include "BtnActionCode.h"
#include "FormPopup.h"
#include "Graphics.h"
#include "KelLook.h"
#include "KelSpeedButton.h"
#include "Menus.h"
#include "WinWindow.h"
#include "fCisZobr.h"
#include "uAppStart.h"
#include "uEdInter.h"
#include "uTCiseln.h"

TfCiselnikInvisible::TfCiselnikInvisible(TComponent* AOwner) : TForm(AOwner) {
    // It takes the keys while the browser, its owner, runs modally.
    if (auto* browser = dynamic_cast<TCustomForm*>(AOwner))
        SetPopupParent(this, browser);
    SetBorderStyle(bsNone);
    SetCaption("Číselník");
    SetClientWidth(216);
    SetClientHeight(113);
    SetColor(clWhite);
    // With the preview on, FormKeyDown sees a key before the focused search edit does.
    SetKeyPreview(true);
    edCiselnik = new TEditInternalCiselnik(this);
    edCiselnik->SetName("edCiselnik");
    edCiselnik->SetParent(this);
    edCiselnik->SetBounds(0, 0, 121, 21);
    edCiselnik->SetTabOrder(0);
    auto button = [this](const std::string& Name, TBtnActionCode Kind, int Left,
                         void (TfCiselnikInvisible::*Handler)(TObject*)) {
        auto* result = new TKelSpeedButton(this);
        result->SetName(Name);
        result->SetParent(this);
        result->SetActionCode(Kind);
        result->SetBounds(Left, 64, 25, 25);
        result->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
        return result;
    };
    bNova = button("bNova", TBtnActionCode::bacNova, 112, &TfCiselnikInvisible::bNovaClick);
    bOprava = button("bOprava", TBtnActionCode::bacOprava, 144, &TfCiselnikInvisible::bOpravaClick);
    bSmaz = button("bSmaz", TBtnActionCode::bacSmaz, 176, &TfCiselnikInvisible::bSmazClick);
    bPrepni = button("bPrepni", TBtnActionCode::bacPrepni, 80, &TfCiselnikInvisible::bPrepniClick);
    bHelp = button("bHelp", TBtnActionCode::bacHelp, 48, &TfCiselnikInvisible::bHelpClick);
    bHelp->SetHint("Nápověda <F1>");
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
}

void TfCiselnikInvisible::FormCreate(TObject*) {
    for (TKelSpeedButton* button : {bNova, bOprava, bSmaz, bPrepni})
        button->SetVisible(false);
}

void TfCiselnikInvisible::Attach(TfZobrazeniCiselnikuA* ABrowser) {
    Browser = ABrowser;
    // Automatic sizing would derive the height from the font and undo the caller's height set
    // below.
    edCiselnik->SetAutoSize(false);
    edCiselnik->Bind(ABrowser);
    // A caller that is no edit control, or none at all, leaves the constructor's bounds in place.
    if (auto* caller = dynamic_cast<TCustomEdit*>(ABrowser->CallerEdit())) {
        edCiselnik->SetBounds(0, 0, caller->Width(), caller->Height());
        edCiselnik->SetBorderStyle(caller->BorderStyle());
        edCiselnik->SetColor(caller->Color());
        edCiselnik->SetCtl3D(caller->Ctl3D());
        edCiselnik->SetFont(caller->Font());
        edCiselnik->SetMaxLength(caller->MaxLength());
        edCiselnik->SetPasswordChar(caller->PasswordChar());
        if (auto* masked = dynamic_cast<TCustomMaskEdit*>(caller))
            edCiselnik->SetEditMask(masked->EditMask());
        edCiselnik->SetCharCase(caller->CharCase());
    }
    if (ABrowser->Ciselnik()->NewDisabled())
        bNova->SetEnabled(false);
    // Set after the copying, so this tint replaces the caller's colour.
    edCiselnik->SetColor(LightenColor(clYellow, 200, false, clYellow, true));
    // Text already in the edit is kept. For an empty edit the list has to be bound first, because
    // GetCurrentKey reads the grid's current row.
    if (edCiselnik->GetText().empty()) {
        ABrowser->BindList();
        std::string key;
        ABrowser->GetCurrentKey(key);
        edCiselnik->SetText(key);
    }
}

void TfCiselnikInvisible::ForwardText(const std::string& Text) {
    // The owner is the browser, whose own BarcodeRead hands the code to its owner in turn.
    if (auto* owner = dynamic_cast<TFrmBase*>(Owner()))
        owner->BarcodeRead(Text);
}

void TfCiselnikInvisible::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
    // Only Ctrl held alone is excluded: Ctrl+F1 does nothing here, while Ctrl+Shift+F1 still
    // clicks the button.
    if (Key == VK_F1 && Shift != TShiftState{ssCtrl} && AppStart().IsLevel(7))
        bHelp->Click();
}

// The command buttons click the popup menu's items, so each command keeps a single handler in the
// browser.
void TfCiselnikInvisible::bNovaClick(TObject*) { Browser->miNOVA->Click(); }
void TfCiselnikInvisible::bOpravaClick(TObject*) { Browser->miOPRAVA->Click(); }
void TfCiselnikInvisible::bSmazClick(TObject*) { Browser->miSMAZ->Click(); }

void TfCiselnikInvisible::bPrepniClick(TObject*) {
    // The menu item is created disabled, so the button has no effect until the item is enabled.
    if (Browser->miPrepni->Enabled())
        Browser->miPrepni->Click();
}

void TfCiselnikInvisible::bHelpClick(TObject*) {}

void PlaceDropDown(TCustomForm* Form, int Height, HWND AnchorHandle, const TRect& Desktop) {
    const int width = Form->Width();
    const int desktopWidth = Desktop.Width();
    const int desktopHeight = Desktop.Height();
    TRect anchor;
    int anchorHeight = 0;
    TPoint origin;
    if (TWinControl* control = FindControl(AnchorHandle)) {
        anchorHeight = control->ClientHeight();
        origin = control->ClientToScreen(TPoint{0, 0});
    } else if (GetClientRect(AnchorHandle, &anchor)) {
        anchorHeight = anchor.Height();
    }
    int left = origin.X;
    // Keeps the right edge on the desktop with a gap of 5: at X 800 with width 300 on a desktop
    // 1024 wide, left becomes 719.
    if (origin.X + width > desktopWidth)
        left = desktopWidth - width - 5;
    int top = 0;
    // The anchor's middle decides the side. With Y 300, anchor height 21 and desktop height 768,
    // 310 is at most 384, so the form starts at 326, and a height of 500 is cut to 437.
    if (origin.Y + anchorHeight / 2 <= desktopHeight / 2) {
        top = origin.Y + anchorHeight + 5;
        if (Height + top > desktopHeight)
            Height = desktopHeight - top - 5;
    } else {
        // Above the anchor the form ends 5 pixels over it. With Y 500, a height of 300 gives top
        // 195; a height of 600 would give -105, so top becomes 5 and the height 490.
        top = origin.Y - Height - 5;
        if (top < 0) {
            top = 5;
            Height = origin.Y - 10;
        }
    }
    Form->SetLeft(left);
    Form->SetTop(top);
    Form->SetHeight(Height);
}

void PlaceDropDown(TCustomForm* Form, int Height, HWND AnchorHandle) {
    PlaceDropDown(Form, Height, AnchorHandle, TRect{0, 0, Screen->Width(), Screen->Height()});
}
