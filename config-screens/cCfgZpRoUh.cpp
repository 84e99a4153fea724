/*
 * Builds the group box for splitting a payment from another period and exchanges its state with
 * parameters 805 and 806. The constructor stores the address of the parameters and places the
 * controls with defaults; Load then replaces these by the stored values, and Save writes back what
 * differs. Both must use the same IDM, DE, RR and RD, so changing these fields between the two
 * calls would store the values elsewhere.
 */
#include "cCfgZpRoUh.h"

#include "ExtCtrls.h"
#include "Graphics.h"
#include "KelFiles.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "addbtn95.h"
#include "cConfig.h"

namespace {

TRect ScaledBounds(int Left, int Top, int Width, int Height) {
    return Bounds(ScalePixels(Left), ScalePixels(Top), ScalePixels(Width), ScalePixels(Height));
}

TPanel* PlacePanel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align, int TabOrder) {
    // The empty rectangle is only a start: the alignment sizes the panel, and the caller adds the
    // height that an alTop panel needs.
    auto* panel = PlaceControl<TPanel>(Owner, Parent, Name, TRect{});
    panel->SetCaption("");
    panel->SetAlign(Align);
    panel->SetBevelOuter(bvNone);
    panel->SetParentColor(true);
    panel->SetTabOrder(TabOrder);
    return panel;
}

TRadioButton95* PlaceWay(TComponent* Owner, TWinControl* Parent, const char* Name, const TRect& Bounds,
                         const std::string& Caption, int TabOrder) {
    auto* button = PlaceControl<TRadioButton95>(Owner, Parent, Name, Bounds);
    button->SetCaption(Caption);
    button->Font()->SetColor(clWindowText);
    button->SetTabOrder(TabOrder);
    button->SetTabStop(true);
    button->SetAlignment(taLeftJustify);
    button->SetAlignmentBtn(taLeftJustify);
    button->SetLikePushButton(false);
    button->SetVerticalAlignment(vaTop);
    button->SetWordWrap(true);
    return button;
}

}  // namespace

TCfgZpRoUh::TCfgZpRoUh(TComponent* AOwner, TWinControl* AParent, int ALeft, int ATop, int AIDM,
                       const std::string& ADE, int ARR, const std::string& ARD)
    : TGroupBox(AOwner), IDM(AIDM), DE(ADE), RR(ARR), RD(ARD) {
    SetParent(AParent);
    SetBoundsRect(ScaledBounds(ALeft, ATop, 425, 115));
    Font()->SetColor(clNavy);
    SetCaption(::GetText(2122) + ":");
    BuildControls();
}

void TCfgZpRoUh::BuildControls() {
    pnlTop = PlacePanel(this, this, "pnlTop", alTop, 0);
    // The two ways get 70 of the box's 115 units of height; pnlBottom is alClient and takes what
    // remains.
    pnlTop->SetHeight(ScalePixels(70));
    pnlTop->SetBorderWidth(3);
    Bevel = PlaceControl<TBevel>(this, pnlTop, "Bevel", TRect{});
    Bevel->SetAlign(alBottom);
    // Left unscaled, so the line stays one pixel thick at any resolution.
    Bevel->SetHeight(1);
    Bevel->SetShape(bsTopLine);
    rbFirst = PlaceWay(this, pnlTop, "rbFirst", ScaledBounds(10, 10, 385, 17), ::GetText(2123), 0);
    // Gives Save a definite choice even when Load has not run.
    rbFirst->SetChecked(true);
    // The caption joins two texts, so the button gets 30 units of height instead of 17 and relies
    // on the word wrap set in PlaceWay.
    rbSecond =
        PlaceWay(this, pnlTop, "rbSecond", ScaledBounds(10, 30, 385, 30), ::GetText(2124) + ::GetText(2125), 1);
    pnlBottom = PlacePanel(this, this, "pnlBottom", alClient, 1);
    chkWarn = PlaceControl<TCheckBox>(this, pnlBottom, "chkWarn", ScaledBounds(10, 4, 385, 17));
    chkWarn->SetCaption(::GetText(2126));
    chkWarn->SetChecked(true);
    chkWarn->Font()->SetColor(clMaroon);
    chkWarn->SetTabOrder(0);
}

void TCfgZpRoUh::Load() {
    if (Config()->Param(&IDG805, IDM, DE, RR, RD, "").GetAsInteger() == 0)
        rbFirst->SetChecked(true);
    else
        rbSecond->SetChecked(true);
    chkWarn->SetChecked(Config()->Param(&IDG806, IDM, DE, RR, RD, "").GetAsBoolean());
}

void TCfgZpRoUh::Save() {
    const int way = rbFirst->Checked() ? 0 : 1;
    TConfigOvl& wayParam = Config()->Param(&IDG805, IDM, DE, RR, RD, "");
    // The stored number is compared, not the way it was shown: a stored 5 loads as the second way,
    // and saving it untouched replaces it by 1.
    if (wayParam.GetAsInteger() != way)
        wayParam.SetAsInteger(way);
    TConfigOvl& warnParam = Config()->Param(&IDG806, IDM, DE, RR, RD, "");
    if (warnParam.GetAsBoolean() != chkWarn->Checked())
        warnParam.SetAsBoolean(chkWarn->Checked());
}
