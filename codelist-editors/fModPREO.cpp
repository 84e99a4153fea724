#include "fModPREO.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "uTCiseln.h"

namespace {

using A = TActionCode;
using F = TFrmTransferBridge;

// Left the cash book's half, right the register's.
const std::vector<TFrmTransferBridge::TBridgeEdit> kEdits{
    {&F::eRRRRSC, &F::lRRRRSC, "eRRRRSC", "lRRRRSC", "Rok", A::acOZUCOB_CIS, 8, 56, 2},
    {&F::eDESR, &F::lDESR, "eDESR", "lDESR", "Druh evid.", A::acDESR, 68, 40, 3},
    {&F::eATMDSC, &F::lATMDSC, "eATMDSC", "lATMDSC", "P/V", A::acATMDSC, 128, 30, 4},
    {&F::eOPSC, &F::lOPSC, "eOPSC", "lOPSC", "Kód P/V", A::acOPSCJDU, 162, 80, 5},
    {&F::eRRRRTG, &F::lRRRRTG, "eRRRRTG", "lRRRRTG", "Rok", A::acOZUCOB_CIS, 278, 56, 6},
    {&F::eDETG, &F::lDETG, "eDETG", "lDETG", "Druh evid.", A::acDETG, 338, 40, 7},
    {&F::eATMDTG, &F::lATMDTG, "eATMDTG", "lATMDTG", "P/V", A::acATMDTG, 398, 30, 8},
    {&F::eOPTG, &F::lOPTG, "eOPTG", "lOPTG", "Operace pro evid.", A::acOPTG_EV, 432, 80, 9},
};

// The registers a cash-book code of the direction goes to. The engine sets
// a list's condition in parentheses where it adds its own.
const char* RegistersOf(const std::string& direction) {
    if (direction == "P")
        return " DE = 'PKP' or DE = 'OPO' or DE = 'BVY' or DE = 'VFA'";
    if (direction == "V")
        return " DE = 'PKV' or DE = 'OZA' or DE = 'BVY' or DE = 'PFA'";
    return " DE = 'PFA' or DE = 'VFA' or DE = 'OZA' or DE = 'OPO' or DE = 'PKP' or DE = 'PKV'";
}

}  // namespace

TFrmModifyPRMUEO::TFrmModifyPRMUEO(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                   int AYear)
    : TFrmTransferBridge(AOwner, AKey, ACiselnik, AMode, AYear, 545, 169, "Peněžní deník", "Evidence", kEdits) {
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    eDETG->OnValidateOk = [this](const std::string& Text, bool Validating) { eDETGValidateOk(Text, Validating); };
    eOPSC->OnValidateOk = [this](const std::string&, bool) {
        if (eDESR->Text().empty())
            Open(eATMDTG);
        else
            Lock(eATMDTG);
        ShowSourceName();
    };
    eOPSC->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { CashBookCodes(eOPSC, eDESR, eATMDSC); };
    eOPTG->OnSetBeforeCiselnik = [this](TObject*, bool& Break, bool) {
        Break = !RegisterOperations(eOPTG, eDETG, eATMDTG, "Hodnota druhu evidence musí být vyplněna");
    };
    eDETG->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        eDETG->Ciselnik().SetWhere(RegistersOf(eATMDSC->Text()));
    };
    eATMDTG->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { DirectionList(eATMDTG, eDETG, lATMDTG); };

    eDESR->SetText("JDU");
    // Read-only, but it keeps its place in the tab order.
    MakeReadOnly(eDESR);
    if (Mode == 9)
        for (TGuptaEdit* edit : {eRRRRSC, eRRRRTG, eDESR, eOPSC, eATMDSC, eATMDTG})
            Lock(edit);
}

void TFrmModifyPRMUEO::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    lNZOPSC->SetCaption("");
    lNZOPTG->SetCaption("");
    bPrejmenovani->SetEnabled(false);
    switch (Mode) {
    case 6:
        Lock(eDESR);
        FocusControl(eRRRRSC);
        break;
    case 1:
    case 8:
        for (TGuptaEdit* edit : {eRRRRSC, eDESR, eOPSC, eATMDSC})
            Lock(edit);
        geKodText->SetVisible(false);
        break;
    case 0:
    case 4:
    case 9:
        break;
    default:
        throw EKel(21191);
    }
    if (Mode == 9) {
        ProposeTargetCode();
        eOPTG->Ciselnik().SetModuleCode(eDETG->Text());
        pText->SetVisible(true);
        lText1->SetCaption("Při přenosu dokladu " + DocumentText + " z peněžního deníku");
        lText2->SetCaption("nebyl nalezen odpovídající kód operace pro evidence.");
    } else {
        lText1->SetCaption("Zadejte kód P/V v peněžním deníku, který bude");
        lText2->SetCaption("při přenosu do evidencí transformován na kód operace.");
    }
    if (!eRRRRSC->Text().empty())
        ShowSourceName();
    if (!eRRRRTG->Text().empty())
        ShowTargetName();
}

void TFrmModifyPRMUEO::eDETGValidateOk(const std::string&, bool) {
    lATMDTG->SetCaption("P/V");
    if (eDETG->Text() == "BVY") {
        lATMDTG->SetCaption("C/D");
        Open(eATMDTG);
    } else {
        Lock(eATMDTG);
        eATMDTG->SetText("");
    }
}

std::vector<TFrmTransferBridge::TRequired> TFrmModifyPRMUEO::RequiredEdits() {
    return {{eRRRRSC, "Hodnota zdrojového roku musí být vyplněna"},
            {eOPSC, "Hodnota zdrojového kódu P/V musí být vyplněna"},
            {eRRRRTG, "Hodnota cílového roku musí být vyplněna"},
            {eDETG, "Hodnota druhu evidence musí být vyplněna"},
            {eOPTG, "Hodnota cílové operace musí být vyplněna"}};
}

const char* TFrmModifyPRMUEO::SourceMissing() { return "Zadaný kód P/V pro peněžní deník neexistuje."; }

const char* TFrmModifyPRMUEO::TargetMissing() { return "Zadaná operace pro evidence neexistuje."; }
