/*
 * Ties the source side of a transfer row, its register, operation and direction, to the cash-book
 * side. The constructor hooks the edits and sets the target register to JDU for good; from then on
 * an accepted register drives the caption, the locks and the direction letters, and for BVY an
 * accepted direction drives the target letter. The lists are narrowed just before they open, from
 * what the edits hold then.
 */
#include "fModPROP.h"

#include "CGuptaEd.h"
#include "StdCtrls.h"
#include "uTCiseln.h"

namespace {

// The engine sets a list's condition in parentheses where it adds its own.
const char* const kRegisters =
    " DE = 'PFA' or DE = 'VFA' or DE = 'OZA' or DE = 'OPO' or  DE = 'PKP' or DE = 'BVY' or DE = 'PKV'";

}  // namespace

TFrmModifyPRMUOP::TFrmModifyPRMUOP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                   int AYear)
    : TFrmTransferBridge(AOwner, AKey, ACiselnik, AMode, AYear, BridgeMember("TFrmModifyPRMUOP")) {
    eDESR->OnValidateOk = [this](const std::string& Text, bool Validating) { eDESRValidateOk(Text, Validating); };
    eATMDSC->OnValidateOk = [this](const std::string& Text, bool Validating) { eATMDSCValidateOk(Text, Validating); };
    // The register list holds the registers a document comes from, as one
    // condition beside the engine's own.
    eDESR->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { eDESR->Ciselnik().SetWhere(kRegisters); };
    eOPSC->OnSetBeforeCiselnik = [this](TObject*, bool& Break, bool) {
        if (!RegisterOperations(eOPSC, eDESR, eATMDSC, NoRegister())) {
            Break = true;
            return;
        }
        // A register without direction clears the preset, so a letter still standing in eATMDSC is
        // not handed to the list.
        eOPSC->Ciselnik().PresetATMD = WithoutDirection(eDESR->Text()) ? std::string() : eATMDSC->Text();
    };
    eOPTG->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { CashBookCodes(eOPTG, eDETG, eATMDTG); };
    eATMDSC->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { DirectionList(eATMDSC, eDESR, lATMDSC); };

    eDETG->SetText("JDU");
    Lock(eDETG);
    Lock(eATMDSC);
    Lock(eATMDTG);
    // The year and the whole source side are fixed here; eOPTG is left out, as it is the code to
    // be filled in.
    if (Mode == 9)
        for (TGuptaEdit* edit : {eRRRRSC, eDESR, eOPSC, eINRK, eRRRRTG})
            Lock(edit);
    lATMDSC->SetCaption("P/V");
}

void TFrmModifyPRMUOP::ShowTransfer() { lATMDSC->SetCaption(eDESR->Text() == "BVY" ? "C/D" : "P/V"); }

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
    // BVY is in neither group, so its letters wait for eATMDSCValidateOk.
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
    // C gives P and D gives V; any other text, an empty one included, clears the target letter.
    eATMDTG->SetText(letter == "C" ? "P" : letter == "D" ? "V" : "");
}
