/*
 * Puts a fixed label and an empty bold one on the base's panel, then LoadValues writes the group
 * id into the bold one and disables OK, so nothing can be confirmed here.
 */
#include "fCfgSc01.h"

#include "Conversions.h"
#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"

TfrmCfg01::TfrmCfg01(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg01");
    SetCaption("Neobsazená konfigurace");
    // Left and Top are passed back unchanged, so only the size is set and the form keeps its
    // position.
    SetBounds(Left(), Top(), 304, 130);
    Label1 = PlaceControl<TLabel>(this, pnBase, "Label1", 16, 24, 160, 13);
    Label1->SetCaption("Konfigurační obrazovka pro IDM:");
    lblDM = PlaceControl<TLabel>(this, pnBase, "lblDM", 184, 24, 40, 13);
    lblDM->SetCaption("");
    lblDM->Font()->SetStyle({fsBold});
    lblDM->Font()->SetColor(clBlack);
}

void TfrmCfg01::LoadValues() {
    btnOk->SetEnabled(false);
    lblDM->SetCaption(IntToStr(IDM));
}
