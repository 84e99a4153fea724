/*
 * Offers three ways of blocking documents before printing as radio buttons and keeps the choice in
 * parameter 651 as 0, 1 or 2. TfrmCfgBLTi owns the controls and the loading and saving, while
 * TViewCfgBLTi creates that form hidden and passes its panel on to be shown inside another window.
 * Load and Save use the form's address fields, so these must be set before either is called.
 */
#include "fCfgBLTi.h"

#include "ExtCtrls.h"
#include "Graphics.h"
#include "KelErrors.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"

#include <array>

TfrmCfgBLTi::TfrmCfgBLTi(TComponent* AOwner) : TFrmBase(AOwner, CfgPanelScreenNo) {
    SetName("frmCfgBLTi");
    SetClientWidth(333);
    SetClientHeight(170);
    BuildControls();
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

void TfrmCfgBLTi::BuildControls() {
    pnlCfgBlTi = PlaceControl<TPanel>(this, this, "pnlCfgBlTi", 0, 0, 289, 100);
    pnlCfgBlTi->SetCaption("");
    pnlCfgBlTi->SetBevelOuter(bvNone);
    pnlCfgBlTi->SetParentColor(true);
    gbCfgBLTi = PlaceControl<TGroupBox>(this, pnlCfgBlTi, "gbCfgBLTi", 0, 0, 289, 90);
    gbCfgBLTi->SetCaption("Nastavení blokování před tiskem");
    gbCfgBLTi->Font()->SetColor(clNavy);
    const std::pair<TRadioButton**, const char*> buttons[] = {
        {&rbCfgBLTi0, "Blokovat doklady před tiskem po dotazu"},
        {&rbCfgBLTi1, "Blokovat doklady před tiskem automaticky"},
        {&rbCfgBLTi2, "Neblokovat doklady před tiskem"}};
    int top = 22;
    // The name's digit is worked out from the position: top 42 gives (42 - 22) / 20 = 1. Changing
    // the start or the step means changing this formula as well.
    for (const auto& [button, caption] : buttons) {
        const std::string name = "rbCfgBLTi" + std::to_string((top - 22) / 20);
        *button = PlaceControl<TRadioButton>(this, gbCfgBLTi, name.c_str(), 20, top, 250, 17);
        (*button)->SetCaption(caption);
        (*button)->Font()->SetColor(clWindowText);
        top += 20;
    }
    rbCfgBLTi0->SetChecked(true);
}

void TfrmCfgBLTi::FormCreate(TObject* Sender) {
    TFrmBase::FormCreate(Sender);
    // Replaces the captions given in BuildControls but leaves the group caption alone, so the one
    // set by TViewCfgBLTi survives.
    rbCfgBLTi0->SetCaption(::GetText(1791));
    rbCfgBLTi1->SetCaption(::GetText(1792));
    rbCfgBLTi2->SetCaption(::GetText(1793));
}

void TfrmCfgBLTi::Load() {
    // Values outside 0 to 2 are refused with an error and the buttons stay as they were.
    switch (Config()->Param(&IDG651, IDM, DE, RR, RD, OP).GetAsInteger()) {
    case 0: rbCfgBLTi0->SetChecked(true); break;
    case 1: rbCfgBLTi1->SetChecked(true); break;
    case 2: rbCfgBLTi2->SetChecked(true); break;
    default: throw EKel(24541);
    }
}

void TfrmCfgBLTi::Save() {
    // The position in the array is the stored value and must match the cases in Load. The search
    // stops at the first checked button; with none checked, nothing is written.
    const std::array<TRadioButton*, 3> buttons = {rbCfgBLTi0, rbCfgBLTi1, rbCfgBLTi2};
    int value = -1;
    for (std::size_t i = 0; i < buttons.size() && value < 0; ++i)
        if (buttons[i]->Checked())
            value = static_cast<int>(i);
    if (value < 0)
        throw EKel(24542);
    TConfigOvl& param = Config()->Param(&IDG651, IDM, DE, RR, RD, OP);
    if (param.GetAsInteger() != value)
        param.SetAsInteger(value);
}

TViewCfgBLTi::TViewCfgBLTi(TComponent* AOwner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                           const std::string& Caption, TColor CaptionColor)
    : TCfgAddressedHost(AOwner) {
    auto* form = Create<TfrmCfgBLTi>(this);
    form->SetVisible(false);
    form->gbCfgBLTi->SetCaption(Caption);
    form->gbCfgBLTi->Font()->SetColor(CaptionColor);
    AttachAddress(form);
    Attach(form, form->pnlCfgBlTi, Parent, Left, Top, Width, Height);
}
