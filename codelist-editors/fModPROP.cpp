#include "fModPROP.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "uTCiseln.h"

namespace {

using A = TActionCode;
using F = TFrmTransferBridge;

// Left the register's half, right the cash book's.
const std::vector<TFrmTransferBridge::TBridgeEdit> kEdits{
    {&F::eRRRRSC, &F::lRRRRSC, "eRRRRSC", "lRRRRSC", "Rok", A::acOZUCOB_CIS, 8, 56, 1},
    {&F::eDESR, &F::lDESR, "eDESR", "lDESR", "Druh evid.", A::acDESR, 68, 40, 3},
    {&F::eATMDSC, &F::lATMDSC, "eATMDSC", "lATMDSC", "P/V", A::acATMDSC, 128, 30, 4},
    {&F::eOPSC, &F::lOPSC, "eOPSC", "lOPSC", "Operace pro evid.", A::acOPSC, 162, 80, 5},
    {&F::eRRRRTG, &F::lRRRRTG, "eRRRRTG", "lRRRRTG", "Rok", A::acOZUCOB_CIS, 307, 56, 6},
    {&F::eDETG, &F::lDETG, "eDETG", "lDETG", "Druh evid.", A::acDETG, 367, 40, 7},
    {&F::eATMDTG, &F::lATMDTG, "eATMDTG", "lATMDTG", "P/V", A::acATMDTG, 427, 30, 8},
    {&F::eOPTG, &F::lOPTG, "eOPTG", "lOPTG", "Kód P/V", A::acOPTGJDU, 461, 80, 9},
    {&F::eINRK, &F::lINRK, "eINRK", "lINRK", "Inv. řádku", A::acINRK_PRMUOP, 545, 40, 10},
};

// The engine sets a list's condition in parentheses where it adds its own.
const char* const kRegisters =
    " DE = 'PFA' or DE = 'VFA' or DE = 'OZA' or DE = 'OPO' or  DE = 'PKP' or DE = 'BVY' or DE = 'PKV'";

}  // namespace

TFrmModifyPRMUOP::TFrmModifyPRMUOP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                   int AYear)
    : TFrmTransferBridge(AOwner, AKey, ACiselnik, AMode, AYear, 603, 168, "Evidence", "Peněžní deník", kEdits) {
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    eDESR->OnValidateOk = [this](const std::string& Text, bool Validating) { eDESRValidateOk(Text, Validating); };
    eATMDSC->OnValidateOk = [this](const std::string& Text, bool Validating) { eATMDSCValidateOk(Text, Validating); };
    eOPSC->OnValidateOk = [this](const std::string&, bool) {
        if (eDESR->Text().empty())
            Open(eATMDTG);
        else
            Lock(eATMDTG);
        ShowSourceName();
    };
    // The register list holds the registers a document comes from, as one
    // condition beside the engine's own.
    eDESR->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { eDESR->Ciselnik().SetWhere(kRegisters); };
    eOPSC->OnSetBeforeCiselnik = [this](TObject*, bool& Break, bool) {
        if (!RegisterOperations(eOPSC, eDESR, eATMDSC, "Hodnota druhu evidence musí být vyplněna.")) {
            Break = true;
            return;
        }
        eOPSC->Ciselnik().PresetATMD = WithoutDirection(eDESR->Text()) ? std::string() : eATMDSC->Text();
    };
    eOPTG->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { CashBookCodes(eOPTG, eDETG, eATMDTG); };
    eATMDSC->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { DirectionList(eATMDSC, eDESR, lATMDSC); };

    eDETG->SetText("JDU");
    Lock(eDETG);
    Lock(eATMDSC);
    Lock(eATMDTG);
    if (Mode == 9)
        for (TGuptaEdit* edit : {eRRRRSC, eDESR, eOPSC, eINRK, eRRRRTG})
            Lock(edit);
    lATMDSC->SetCaption("P/V");
}

void TFrmModifyPRMUOP::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    lNZOPSC->SetCaption("");
    lNZOPTG->SetCaption("");
    bPrejmenovani->SetEnabled(false);
    switch (Mode) {
    case 1:
    case 8:
        for (TGuptaEdit* edit : {eRRRRSC, eDESR, eOPSC, eATMDSC})
            Lock(edit);
        geKodText->SetVisible(false);
        break;
    case 0:
    case 4:
    case 6:
    case 9:
        break;
    default:
        throw EKel(21191);
    }
    if (Mode == 9) {
        ProposeTargetCode();
        pText->SetVisible(true);
        lText1->SetCaption("Při přenosu dokladu " + DocumentText + " do peněžního deníku");
        lText2->SetCaption("nebyl nalezen odpovídající kód P/V v peněžním deníku.");
        lATMDSC->SetCaption(eDESR->Text() == "BVY" ? "C/D" : "P/V");
    } else {
        lText1->SetCaption("Zadejte kód operace v evid., který bude při přenosu");
        lText2->SetCaption("do peněžního deníku transformován na kód P/V");
    }
    if (!eRRRRSC->Text().empty())
        ShowSourceName();
    if (!eRRRRTG->Text().empty())
        ShowTargetName();
    if (eINRK->Text().empty())
        eINRK->SetText("N");
}

void TFrmModifyPRMUOP::eDESRValidateOk(const std::string&, bool) {
    const std::string& de = eDESR->Text();
    lATMDSC->SetCaption("P/V");
    if (de.empty()) {
        Open(eATMDTG);
        eATMDSC->SetText("");
        eATMDTG->SetText("");
    } else {
        Lock(eATMDTG);
    }
    if (de == "BVY") {
        lATMDSC->SetCaption("C/D");
        Open(eATMDSC);
    } else {
        Lock(eATMDSC);
    }
    if (de == "PKP" || de == "OPO" || de == "VFA") {
        eATMDSC->SetText("P");
        eATMDTG->SetText("P");
    } else if (de == "PKV" || de == "OZA" || de == "PFA") {
        eATMDSC->SetText("V");
        eATMDTG->SetText("V");
    }
    if (de == "PKV" || de == "PKP") {
        eINRK->SetText("N");
        Lock(eINRK);
    }
}

void TFrmModifyPRMUOP::eATMDSCValidateOk(const std::string&, bool) {
    if (eDESR->Text() != "BVY")
        return;
    const std::string& letter = eATMDSC->Text();
    eATMDTG->SetText(letter == "C" ? "P" : letter == "D" ? "V" : "");
}

std::vector<TFrmTransferBridge::TRequired> TFrmModifyPRMUOP::RequiredEdits() {
    return {{eRRRRSC, "Hodnota zdrojového roku musí být vyplněna"},
            {eDESR, "Hodnota druhu evidence musí být vyplněna."},
            {eOPSC, "Hodnota zdrojové operace musí být vyplněna"},
            {eRRRRTG, "Hodnota cílového roku musí být vyplněna"},
            {eOPTG, "Hodnota cílového kódu P/V musí být vyplněna"}};
}

const char* TFrmModifyPRMUOP::SourceMissing() { return "Zadaná operace pro evidence neexistuje."; }

const char* TFrmModifyPRMUOP::TargetMissing() { return "Zadaný kód P/V pro peněžní deník neexistuje."; }
