/*
 * Builds the settings screen for automatically generated orders and moves its values between the
 * controls and parameters 821 to 824 and 388. The constructor places the controls and wires the
 * clicks, LoadValues fills captions and states through ScreenParam, and OkAction writes the states
 * back before it hands over to the base class. Loading and storing must stay mirror images: the
 * two radio buttons map crosswise to the stored 1 and 2, and the four preference boxes share one
 * text of flags.
 */
#include "FCFGSC43.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "uSqlBuild.h"

namespace {

// Sizes the box array and bounds both flag loops. Raised without a further box in PreferenceBox,
// it would leave a null pointer in the array for the loops to call.
constexpr int kPreferences = 4;

}  // namespace

TfrmCfg43::TfrmCfg43(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg43");
    SetCaption("Konfigurace auto. generování OBV");
    SetClientWidth(414);
    SetClientHeight(298);
    btnCis = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnCis", 6, 1, 25, 25);
    btnCis->SetActionCode(TBtnActionCode::bacCis);
    btnCis->SetHint("Číselník <F5>");
    pnBase->SetBorderWidth(3);

    gbMj = PlaceControl<TGroupBox>(this, pnBase, "gbMj", 10, 9, 390, 99);
    gbMj->SetCaption(" Zahrnout do výpočtu MJ k objednání: ");
    chkIDG821_1 = PlaceControl<TCheckBox>(this, gbMj, "chkIDG821_1", 10, 20, 370, 17);
    chkIDG822_1 = PlaceControl<TCheckBox>(this, gbMj, "chkIDG822_1", 10, 41, 370, 17);
    rbIDG823_1 = PlaceControl<TRadioButton>(this, gbMj, "rbIDG823_1", 27, 59, 353, 17);
    rbIDG823_2 = PlaceControl<TRadioButton>(this, gbMj, "rbIDG823_2", 27, 76, 353, 17);

    gbAd = PlaceControl<TGroupBox>(this, pnBase, "gbAd", 10, 114, 390, 105);
    gbAd->SetCaption(" Adresu dodavatele preferovat dle : ");
    cbLhuta = PlaceControl<TCheckBox>(this, gbAd, "cbLhuta", 10, 20, 150, 17);
    cbLhuta->SetCaption("Dodací lhůty");
    cbCn = PlaceControl<TCheckBox>(this, gbAd, "cbCn", 10, 40, 110, 17);
    cbCn->SetCaption("Ceny zboží");
    lSLCN = PlaceControl<TLabel>(this, gbAd, "lSLCN", 130, 42, 90, 13);
    lSLCN->SetCaption("ze sloupce ceníku");
    edSLCN = PlaceControl<TGuptaEdit>(this, gbAd, "edSLCN", 230, 38, 20, 21);
    edSLCN->SetActionCode(TActionCode::acSLCN);
    edSLCN->SetWidth(20);
    cbDoprava = PlaceControl<TCheckBox>(this, gbAd, "cbDoprava", 10, 60, 150, 17);
    cbDoprava->SetCaption("Ceny za dopravu");
    cbPriorita = PlaceControl<TCheckBox>(this, gbAd, "cbPriorita", 10, 80, 150, 17);
    cbPriorita->SetCaption("Priority dodavatele");

    chkIDG824_1 = PlaceControl<TCheckBox>(this, pnBase, "chkIDG824_1", 10, 231, 390, 17);

    chkIDG822_1->OnClick = [this](TObject* Sender) { chkIDG822_1Click(Sender); };
    cbCn->OnClick = [this](TObject* Sender) { cbCnClick(Sender); };
}

void TfrmCfg43::FormCreate(TObject* Sender) {
    TFrmBase::FormCreate(Sender);
    btnCis->SetEnabled(false);
    lSLCN->SetVisible(false);
    edSLCN->SetVisible(false);
}

TCheckBox* TfrmCfg43::PreferenceBox(int Index) const {
    // The array order is the storage order, so reordering it would hand the stored flags to other
    // boxes. Index is not checked; callers keep it from 0 to 3.
    TCheckBox* const boxes[kPreferences] = {cbLhuta, cbCn, cbDoprava, cbPriorita};
    return boxes[Index];
}

void TfrmCfg43::LoadValues() {
    SetCaption(::GetText(2192));
    chkIDG821_1->SetChecked(ScreenParam(&IDG821).GetAsBoolean());
    chkIDG821_1->SetCaption(std::string(IDG821.Name));
    chkIDG822_1->SetChecked(ScreenParam(&IDG822).GetAsBoolean());
    chkIDG822_1->SetCaption(std::string(IDG822.Name));
    // The numbers run against the button names, just as OkAction stores them. A number other than
    // 1 or 2 also clears chkIDG822_1, whatever its own parameter said, so this must come after
    // that box is loaded.
    switch (ScreenParam(&IDG823).GetAsInteger()) {
    case 1: rbIDG823_2->SetChecked(true); break;
    case 2: rbIDG823_1->SetChecked(true); break;
    default:
        chkIDG822_1->SetChecked(false);
        rbIDG823_1->SetChecked(true);
        break;
    }
    rbIDG823_1->SetCaption(::GetText(2190) + " " + std::string(IDG823.Name));
    rbIDG823_2->SetCaption(::GetText(2191) + " " + std::string(IDG823.Name));
    // Without demands the three controls are disabled but keep their loaded states, which OkAction
    // still writes back. Otherwise the radio buttons follow the check box, read only now because
    // the switch above may have cleared it.
    if (!UseDemands()) {
        chkIDG822_1->SetEnabled(false);
        rbIDG823_1->SetEnabled(false);
        rbIDG823_2->SetEnabled(false);
    } else {
        rbIDG823_1->SetEnabled(chkIDG822_1->Checked());
        rbIDG823_2->SetEnabled(chkIDG822_1->Checked());
    }
    chkIDG824_1->SetChecked(ScreenParam(&IDG824).GetAsBoolean());
    chkIDG824_1->SetCaption(std::string(IDG824.Name));
    // A stored text of fewer than four flags leaves the missing ones off.
    const std::string flags = ScreenParam(&IDG388).GetAsString();
    // The length is tested first so that a short text is not read past its end. Only a capital 'A'
    // switches a box on: "AN" checks cbLhuta alone.
    for (int i = 0; i < kPreferences; ++i)
        PreferenceBox(i)->SetChecked(i < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(i)] == 'A');
}

void TfrmCfg43::chkIDG822_1Click(TObject*) {
    rbIDG823_1->SetEnabled(chkIDG822_1->Checked());
    rbIDG823_2->SetEnabled(chkIDG822_1->Checked());
}

void TfrmCfg43::cbCnClick(TObject*) {}

void TfrmCfg43::GetHelpIdm(int& HelpIdm) { HelpIdm = 879; }

void TfrmCfg43::OkAction() {
    ScreenParam(&IDG821).SetAsBoolean(chkIDG821_1->Checked());
    ScreenParam(&IDG822).SetAsBoolean(chkIDG822_1->Checked());
    // The reverse of the switch in LoadValues. With neither button checked, 1 would be stored.
    ScreenParam(&IDG823).SetAsInteger(rbIDG823_1->Checked() ? 2 : 1);
    ScreenParam(&IDG824).SetAsBoolean(chkIDG824_1->Checked());
    std::string flags;
    // Builds exactly four characters: the first and third boxes checked give "ANAN". A shorter
    // stored text is therefore brought to full length by the next OK.
    for (int i = 0; i < kPreferences; ++i)
        flags += PreferenceBox(i)->Checked() ? 'A' : 'N';
    ScreenParam(&IDG388).SetAsString(flags);
    TfrmCfgBase::OkAction();
}
