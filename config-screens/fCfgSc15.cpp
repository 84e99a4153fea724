/*
 * Lays out a bare screen with an OK and a Cancel button and leaves storing and closing to the
 * base.
 */
#include "fCfgSc15.h"

#include "ExtCtrls.h"
#include "KelSpeedButton.h"

TfrmCfg15::TfrmCfg15(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg15");
    SetCaption("frmCfg15");
    SetClientHeight(128);
    pnBottom->SetTop(98);
    btnOk->SetActionCode(TBtnActionCode::bacOK);
    btnCancel->SetActionCode(TBtnActionCode::bacStorno);
    // The base panel ends at 98, where the bottom panel starts, leaving 30 of the 128 for the
    // buttons.
    pnBase->SetHeight(98);
}

void TfrmCfg15::LoadValues() {}

void TfrmCfg15::FormShow(TObject* Sender) {
    TfrmCfgBase::FormShow(Sender);
    // Appends to the caption the base's show leaves, so the base call comes first.
    SetCaption(Caption() + " výdejek");
}
