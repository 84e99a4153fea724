/*
 * Shows a single yes/no parameter, 264, as one check box on a small form. The constructor lays out
 * the box without a caption; LoadValues gives it both its state and its text, and OkAction stores
 * the state before the base class completes the OK.
 */
#include "fCfgSc30.h"

#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"

TfrmCfg30::TfrmCfg30(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg30");
    SetCaption("frmCfg30");
    SetClientWidth(271);
    SetClientHeight(89);
    pnBottom->SetTop(59);
    pnBottom->SetWidth(271);
    pnBottomRight->SetLeft(71);
    pnBase->SetBounds(0, 0, 271, 59);
    chkIDG264_1 = PlaceControl<TCheckBox>(this, pnBase, "chkIDG264_1", 12, 13, 238, 17);
    chkIDG264_1->Font()->SetName("MS Sans Serif");
    chkIDG264_1->Font()->SetHeight(-11);
    chkIDG264_1->Font()->SetColor(clNavy);
}

void TfrmCfg30::LoadValues() {
    chkIDG264_1->SetChecked(ScreenParam(&IDG264).GetAsBoolean());
    // The caption comes from the parameter's descriptor, so renaming the parameter there also
    // renames the box.
    chkIDG264_1->SetCaption(std::string(IDG264.Name));
}

void TfrmCfg30::OkAction() {
    // Has to precede the base call, which ends the OK handling.
    StoreChangedBoolean(&IDG264, chkIDG264_1->Checked());
    TfrmCfgBase::OkAction();
}
