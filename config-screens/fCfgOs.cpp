/*
 * Supplies the table entry for TfrmCfgOs to the common flag screen and adds a button that opens
 * the column composer for parameter IDG131.
 */
#include "fCfgOs.h"

#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "fCfgSc04.h"

// The lookup result is dereferenced at once, so the member table must keep an entry with exactly
// this class name.
TfrmCfgOs::TfrmCfgOs(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
                     const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
                     const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgFlags(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored),
                   *CfgFlagScreenKind("TfrmCfgOs")) {
    KelSpeedButton1 = PlaceControl<TKelSpeedButton>(this, GroupBox1, "KelSpeedButton1", 16, 176, 73, 25);
    KelSpeedButton1->SetActionCode(TBtnActionCode::bacKonfAD);
    KelSpeedButton1->OnClick = [this](TObject* Sender) { KelSpeedButton1Click(Sender); };
}

void TfrmCfgOs::KelSpeedButton1Click(TObject*) {
    RunColumnComposer(this, AddressBookColumns, &IDG131, "Sestavení číselníku adresáře");
}
