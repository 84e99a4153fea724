/*
 * Sets up the bridge from a cash-book code to an operation of another register. The source
 * register is fixed to JDU; the source direction narrows the target registers offered, and the
 * chosen target register narrows the operations and decides whether a target direction can be
 * entered.
 */
#include "fModPREO.h"

#include "CGuptaEd.h"
#include "StdCtrls.h"
#include "uTCiseln.h"

namespace {

// The registers a cash-book code of the direction goes to. The engine sets
// a list's condition in parentheses where it adds its own.
const char* RegistersOf(const std::string& direction) {
    if (direction == "P")
        return " DE = 'PKP' or DE = 'OPO' or DE = 'BVY' or DE = 'VFA'";
    if (direction == "V")
        return " DE = 'PKV' or DE = 'OZA' or DE = 'BVY' or DE = 'PFA'";
    // Without P or V the document registers of both directions are offered, but not BVY, which
    // appears only once the direction is known.
    return " DE = 'PFA' or DE = 'VFA' or DE = 'OZA' or DE = 'OPO' or DE = 'PKP' or DE = 'PKV'";
}

}  // namespace

TFrmModifyPRMUEO::TFrmModifyPRMUEO(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                   int AYear)
    : TFrmTransferBridge(AOwner, AKey, ACiselnik, AMode, AYear, BridgeMember("TFrmModifyPRMUEO")) {
    eDETG->OnValidateOk = [this](const std::string& Text, bool Validating) { eDETGValidateOk(Text, Validating); };
    eOPSC->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { CashBookCodes(eOPSC, eDESR, eATMDSC); };
    eOPTG->OnSetBeforeCiselnik = [this](TObject*, bool& Break, bool) {
        Break = !RegisterOperations(eOPTG, eDETG, eATMDTG, NoRegister());
    };
    eDETG->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        eDETG->Ciselnik().SetWhere(RegistersOf(eATMDSC->Text()));
    };
    eATMDTG->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) { DirectionList(eATMDTG, eDETG, lATMDTG); };

    eDESR->SetText("JDU");
    // Read-only, but it keeps its place in the tab order.
    MakeReadOnly(eDESR);
    // In this mode the target register and the target operation are left out of the locked edits.
    if (Mode == 9)
        for (TGuptaEdit* edit : {eRRRRSC, eRRRRTG, eDESR, eOPSC, eATMDSC, eATMDTG})
            Lock(edit);
}

void TFrmModifyPRMUEO::ShowOpenCode() {
    Lock(eDESR);
    FocusControl(eRRRRSC);
}

void TFrmModifyPRMUEO::ShowTransfer() { eOPTG->Ciselnik().SetModuleCode(eDETG->Text()); }

// The caption is reset first, so C/D stays only for BVY. For another register the direction is
// also emptied, so that a value chosen earlier for BVY is not kept with it.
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
