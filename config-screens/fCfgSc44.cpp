/*
 * Shows two check boxes, loaded from the parameters IDG837 and IDG821, and hands them to
 * StoreChangedBoolean when the user confirms. The constructor sets provisional captions, which
 * LoadValues replaces with the program's texts.
 */
#include "fCfgSc44.h"

#include "ExtCtrls.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "addbtn95.h"
#include "cConfig.h"

TfrmCfg44::TfrmCfg44(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg44");
    SetClientWidth(382);
    SetClientHeight(148);
    gbVypMj = PlaceControl<TGroupBox>(this, pnBase, "gbVypMj", 8, 8, 366, 97);
    gbVypMj->SetCaption("Vypočtené MJ k objednání:");
    // Its caption takes two lines.
    chkKopVypMj = PlaceControl<TCheckBox95>(this, gbVypMj, "chkKopVypMj", 16, 24, 342, 35);
    chkKopVypMj->SetWordWrap(true);
    chkMinStav = PlaceControl<TCheckBox>(this, gbVypMj, "chkMinStav", 16, 64, 342, 17);
    chkMinStav->SetCaption("Do výpočtu zahrnout minimální stav karty");
}

void TfrmCfg44::LoadValues() {
    // The base loads first, so that the form caption set below has the last word.
    TfrmCfgBase::LoadValues();
    SetCaption(::GetText(2256));
    gbVypMj->SetCaption(::GetText(2258) + ":");
    // This caption is the parameter's own name, while the box below takes a separate text, 2257,
    // in place of the name of IDG821.
    chkKopVypMj->SetCaption(std::string(IDG837.Name));
    chkKopVypMj->SetChecked(ScreenParam(&IDG837).GetAsBoolean());
    chkMinStav->SetCaption(::GetText(2257));
    chkMinStav->SetChecked(ScreenParam(&IDG821).GetAsBoolean());
}

void TfrmCfg44::OkAction() {
    // Both stores stand before the base's OK step; an exception in either one skips it.
    StoreChangedBoolean(&IDG837, chkKopVypMj->Checked());
    StoreChangedBoolean(&IDG821, chkMinStav->Checked());
    TfrmCfgBase::OkAction();
}
