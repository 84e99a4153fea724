/*
 * Keeps one integer parameter, IDG432, through a group of five exclusive radio buttons. The
 * constructor builds the buttons, FormShow checks the one whose index is stored, and OkAction
 * writes the index of the checked one back. Both go through Buttons(), so a button's place in that
 * array is the stored value and must not change.
 */
#include "fCfgSc34.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"

namespace {

// The table of rows and the array of fields in the constructor take this size; Buttons() has its
// own 5, which must stay equal to it.
constexpr int kCopyModes = 5;
constexpr int kDefaultCopyMode = 4;

void NavyFont(TControl* Control) {
    Control->Font()->SetName("MS Sans Serif");
    Control->Font()->SetHeight(-11);
    Control->Font()->SetColor(clNavy);
}

}  // namespace

TfrmCfgSc34::TfrmCfgSc34(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                         const std::string& ARD, const std::string& AOP, const std::string& ARA,
                         const std::string& ARS, const std::string& ATPDK, const std::string& AUN,
                         TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfgSc34");
    SetClientWidth(420);
    SetClientHeight(167);
    pnBottom->SetTop(137);
    btnHelp = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnHelp", 6, 4, 21, 20);
    btnHelp->SetActionCode(TBtnActionCode::bacHelp);
    btnHelp->SetHint("Nápověda <F1>");
    btnHelp->OnClick = [this](TObject* Sender) { btnHelpClick(Sender); };
    pnBottomRight->SetLeft(220);
    btnOk->SetTop(3);
    btnOk->SetHeight(23);
    btnCancel->SetTop(3);
    btnCancel->SetHeight(23);
    // The panel ends at 137, where pnBottom starts; the remaining 30 pixels make up the client
    // height of 167.
    pnBase->SetBounds(0, 0, 420, 137);

    RadioGroup1 = Create<TRadioGroup>(this);
    RadioGroup1->SetName("RadioGroup1");
    RadioGroup1->SetParent(pnBase);
    RadioGroup1->SetAlign(alClient);
    RadioGroup1->SetCaption("Při založení nové karty, přenést údaje z aktuální karty ");
    NavyFont(RadioGroup1);
    // Children of the panel above the group, so that exactly one is checked.
    struct TButtonRow {
        const char* Name;
        const char* Caption;
    };
    static constexpr TButtonRow kRows[kCopyModes] = {
        {"rd0", "Ano bez ověřovacího dotazu"},
        {"rd1", "Ne  bez ověřovacího dotazu"},
        {"rd2", "Dle ověřovacího dotazu s předvyplněným Ano"},
        {"rd3", "Dle ověřovacího dotazu s předvyplněným Ne"},
        {"rd4", "Dle ověřovacího dotazu s předvyplněním Ano/Ne dle poslední volby"},
    };
    // Addresses of the members, so that the loop can fill rd0 to rd4 by the same index that picks
    // the caption and is later stored.
    TRadioButton** fields[kCopyModes] = {&rd0, &rd1, &rd2, &rd3, &rd4};
    for (int i = 0; i < kCopyModes; ++i) {
        // Rows are 19 pixels apart: rd0 stands at 26, rd4 at 26 + 19 * 4 = 102.
        TRadioButton* button = PlaceControl<TRadioButton>(this, pnBase, kRows[i].Name, 20, 26 + 19 * i, 380, 17);
        button->SetCaption(kRows[i].Caption);
        NavyFont(button);
        *fields[i] = button;
    }
}

std::array<TRadioButton*, 5> TfrmCfgSc34::Buttons() const { return {rd0, rd1, rd2, rd3, rd4}; }

void TfrmCfgSc34::GetHelpIdm(int& HelpIdm) { HelpIdm = 555; }

void TfrmCfgSc34::FormShow(TObject*) {
    try {
        int mode = ScreenParam(&IDG432).GetAsInteger();
        // The value indexes an array of five below, so a stored 7 or -1 must be replaced first;
        // either one checks rd4.
        if (mode < 0 || mode >= kCopyModes)
            mode = kDefaultCopyMode;
        Buttons()[static_cast<std::size_t>(mode)]->SetChecked(true);
    } catch (...) {
        // As every screen: told, and the screen opens.
        Application->HandleException(this);
    }
}

void TfrmCfgSc34::OkAction() {
    // Remains when no button is checked, as can happen after a FormShow whose read threw.
    int mode = kDefaultCopyMode;
    const auto buttons = Buttons();
    for (int i = 0; i < kCopyModes; ++i)
        if (buttons[static_cast<std::size_t>(i)]->Checked()) {
            mode = i;
            break;
        }
    // Stored before the modal result is set: if the store throws, mrOk is not reached.
    ScreenParam(&IDG432).SetAsInteger(mode);
    SetModalResult(mrOk);
}

void TfrmCfgSc34::CancelAction() { SetModalResult(mrCancel); }

void TfrmCfgSc34::btnHelpClick(TObject*) { ShowHelp(); }
