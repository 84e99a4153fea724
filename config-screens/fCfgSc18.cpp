/*
 * Edits the settings of a document-entry window on two kinds of page: plain boxes with list flags,
 * and nine posting cells kept as one text. Loading fills the boxes from their parameters and cuts
 * the text at fixed positions; OK writes the boxes back, joins the cells in the same order and
 * ends with the base's OK. Group 771 skips the posting cells and two of the boxes in both
 * directions. The order of cells in PostingEdits must match the positions in the loader.
 */
#include "fCfgSc18.h"

#include "ComCtrls.h"
#include "KelErrors.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cPduEdit.h"
#include "fCfgSc19.h"
#include "uAutUctCfg.h"

namespace {

// Error number raised when a caller passes other than nine cells.
constexpr int kArrayLength = 23041;

}  // namespace

// The index here is also the row index in ListBoxes, so both loading and storing pair a parameter
// with its boxes by position.
const std::array<PIDG, 6>& TfrmCfg18::ListDescriptors() {
    static const std::array<PIDG, 6> descriptors = {&IDG33, &IDG165, &IDG35, &IDG110, &IDG117, &IDG9};
    return descriptors;
}

TfrmCfg18::TfrmCfg18(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgUctPages(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg18");
    SetClientWidth(422);
    SetClientHeight(440);

    // The addresses of the members are passed so that building the pages fills them; the members
    // have no initial value and must not be used before that.
    TTopBox boxes[] = {{&chkIDG19_1, "chkIDG19_1"},   {&chkIDG166_1, "chkIDG166_1"}, {&chkIDG172_1, "chkIDG172_1"},
                       {&chkIDG819_1, "chkIDG819_1"}, {&chkIDG820_1, "chkIDG820_1"}, {&chkIDG21_1, "chkIDG21_1"},
                       {&chkIDG168_1, "chkIDG168_1"}, {&chkIDG232_1, "chkIDG232_1"}};
    BuildPages({.Left = 6, .Top = 6, .Width = 409, .Height = 396, .BoxWidth = 380, .CopyTop = 144, .GroupWidth = 385,
                .Box660Width = 176},
               boxes, ListDescriptors(), ListBoxes);

    // The posting page: one column, rows in the page's order.
    lZakladDane = PlaceControl<TLabel>(this, tsZauct, "lZakladDane", 176, 8, 100, 13);
    lZakladDane->SetCaption("Základ daně");
    struct TRowOfPage {
        TPduAutUctEdit** Edit;
        const char* Name;
        const char* Caption;
        TActionCode Kind;  // acUnknown: a Yes/No edit
    };
    // This is the order on the page, which differs from the order in the stored text: the
    // operation code is third here but last in PostingEdits.
    const TRowOfPage rows[] = {
        {&geDRDKzd, "geDRDKzd", "Druh dokladu", TActionCode::acUnknown},
        {&geCSDKzd, "geCSDKzd", "Číslo dokladu", TActionCode::acUnknown},
        {&geOPzd, "geOPzd", "Kód operace", TActionCode::acUnknown},
        {&geADzd, "geADzd", "Kód adresy", TActionCode::acADOD},
        {&geKDMEzd, "geKDMEzd", "Kód měny", TActionCode::acUnknown},
        {&geSTzd, "geSTzd", "Středisko", TActionCode::acST},
        {&geZAzd, "geZAzd", "Zakázka", TActionCode::acZA},
        {&geAKzd, "geAKzd", "Akce", TActionCode::acAK},
        {&geTXUCTUzd, "geTXUCTUzd", "Text v řádku dokladu", TActionCode::acTXUCTU},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Rows are 20 apart, the first at 26 and the ninth at 26 + 20 * 8 = 186.
        const int rowTop = 26 + 20 * static_cast<int>(i);
        auto* edit = PlaceControl<TPduAutUctEdit>(this, tsZauct, rows[i].Name, 176, rowTop, 50, 18);
        if (rows[i].Kind == TActionCode::acUnknown) {
            // A Yes/No cell needs no starting text, while a number cell starts at "0" until the
            // values are loaded.
            edit->SetCheck(true);
        } else {
            edit->SetActionCodeConfig(rows[i].Kind);
            // True for the address cell alone, recognised by the address of its member. It is also
            // the one cell whose number may be shown as empty.
            edit->SetAcX(rows[i].Edit == &geADzd);
            edit->SetText("0");
        }
        *rows[i].Edit = edit;
        // Skips the "ge" of the edit's name, so "geDRDKzd" gives the label "lDRDKzd".
        const std::string label = std::string("l") + (rows[i].Name + 2);
        PlaceControl<TLabel>(this, tsZauct, label.c_str(), 8, rowTop + 2, 160, 13)->SetCaption(rows[i].Caption);
    }

    pcUct->SetActivePage(tsDruh);
}

void TfrmCfg18::GetHelpIdm(int& HelpIdm) { HelpIdm = 503; }

std::array<TPduAutUctEdit*, TfrmCfg18::CompactCells> TfrmCfg18::PostingEdits() const {
    // The stored text has no separators, so this order is its format. Changing it would make texts
    // already stored load into the wrong cells.
    return {geDRDKzd, geCSDKzd, geKDMEzd, geADzd, geSTzd, geZAzd, geAKzd, geTXUCTUzd, geOPzd};
}

// Loading and saving share this one place, keyed by the posting module number and the screen's RR
// and not by its IDM.
TConfigOvl& TfrmCfg18::PostingParam() {
    return Config()->Param(&IDG140_2, AutoUctTextModule, "", RR, "", "");
}

void TfrmCfg18::LoadValues() {
    // The page and the two boxes are hidden and not loaded for this group, and OkAction leaves
    // them out by the same condition.
    if (IDM == WithoutPostingGroup) {
        SetCaption(::GetText(1851));
        tsZauct->SetTabVisible(false);
        chkIDG168_1->SetVisible(false);
        chkIDG232_1->SetVisible(false);
    } else {
        SetCaption(::GetText(766));
        for (const auto& [descriptor, checkBox] : {std::pair{&IDG168, chkIDG168_1}, std::pair{&IDG232, chkIDG232_1}}) {
            checkBox->SetChecked(ScreenParam(descriptor).GetAsBoolean());
            // The caption comes from the parameter's own descriptor, so the box and the stored
            // value carry the same name.
            checkBox->SetCaption(std::string(descriptor->Name));
        }
        LoadAutoUctCfgEd(PostingEdits());
    }
    const std::pair<PIDG, TCheckBox*> booleans[] = {
        {&IDG19, chkIDG19_1},   {&IDG166, chkIDG166_1}, {&IDG172, chkIDG172_1},
        {&IDG819, chkIDG819_1}, {&IDG820, chkIDG820_1}, {&IDG21, chkIDG21_1},
    };
    for (const auto& [descriptor, checkBox] : booleans) {
        checkBox->SetChecked(ScreenParam(descriptor).GetAsBoolean());
        checkBox->SetCaption(std::string(descriptor->Name));
    }
    // 33, 35, 110, 165, 9, 117, each through the guarded read.
    for (std::size_t i : {0u, 2u, 3u, 1u, 5u, 4u}) {
        PIDG descriptor = ListDescriptors()[i];
        LoadFlagRow(descriptor, ListBoxes[i][0], ListBoxes[i][1]);
        ListBoxes[i][1]->SetCaption(std::string(descriptor->Name));
    }
    LoadNameCopy(IDM);
}

void TfrmCfg18::OkAction() {
    ScreenParam(&IDG19).SetAsBoolean(chkIDG19_1->Checked());
    // Parameter 166 goes through a call of its own, unlike the other boxes here, which are set
    // directly.
    StoreChangedBoolean(&IDG166, chkIDG166_1->Checked());
    for (const auto& [descriptor, checkBox] : {std::pair{&IDG172, chkIDG172_1}, std::pair{&IDG819, chkIDG819_1},
                                               std::pair{&IDG820, chkIDG820_1}, std::pair{&IDG21, chkIDG21_1}})
        ScreenParam(descriptor).SetAsBoolean(checkBox->Checked());
    // Storing these for group 771 would write the states of boxes that were never loaded.
    if (IDM != WithoutPostingGroup) {
        ScreenParam(&IDG168).SetAsBoolean(chkIDG168_1->Checked());
        ScreenParam(&IDG232).SetAsBoolean(chkIDG232_1->Checked());
    }
    for (std::size_t i : {0u, 2u, 3u, 1u, 5u, 4u})
        WriteFlags(ListDescriptors()[i], ListBoxes[i][0]->Checked(), ListBoxes[i][1]->Checked());
    if (IDM != WithoutPostingGroup) {
        std::array<std::string, CompactCells> values;
        const auto edits = PostingEdits();
        // The values are collected in the order of PostingEdits, ready to be joined without
        // further sorting.
        for (std::size_t i = 0; i < edits.size(); ++i)
            values[i] = edits[i]->GetConfigValue();
        SaveAutoUctCfg(values);
    }
    StoreNameCopy(IDM);
    // The base's OK comes last, after all values of this screen have been handed over.
    TfrmCfgBase::OkAction();
}

void TfrmCfg18::SaveAutoUctCfg(std::span<const std::string> Values) {
    // Checked before anything is written, so a wrong count leaves the stored text as it was.
    if (Values.size() != CompactCells)
        throw EKel(kArrayLength);
    const TPostingHourglass hourglass;
    std::string text;
    // Each value must be exactly as wide as its cell, since a shorter one would shift all cells
    // after it. The widths are 1, 1, 1, five times 3, and 1, together 19.
    for (const std::string& value : Values)
        text += value;
    PostingParam().SetLongText(0, text);
    // The callback is optional; when given, it is told which parameter was stored.
    if (OnValueStored)
        OnValueStored(&IDG140_2);
}

// Flags at 1, 2, 3 and 19, the partner at 4, the numbers at 7, 10, 13, 16.
void TfrmCfg18::LoadAutoUctCfgEd(std::span<TPduAutUctEdit* const> Edits) {
    if (Edits.size() != CompactCells)
        throw EKel(kArrayLength);
    const TPostingHourglass hourglass;
    const std::string text = PostingParam().GetLongText(0);
    const auto flag = [&](TPduAutUctEdit* edit, int position) {
        if (AutoUctFlagAt(text, position))
            edit->SetYes();
        else
            edit->SetNo();
    };
    flag(Edits[0], 1);
    flag(Edits[1], 2);
    flag(Edits[2], 3);
    // A partner of -1 stands for no partner and leaves the edit empty, whereas 0 is shown as "0".
    const int partner = AutoUctNumberAt(text, 4, true);
    Edits[3]->SetText(partner == -1 ? std::string() : std::to_string(partner));
    // Cells 4 to 7 start at 7 + 3 * (i - 4), so cell 4 reads from 7 and cell 7 from 16.
    for (std::size_t i = 4; i < 8; ++i)
        Edits[i]->SetText(std::to_string(AutoUctNumberAt(text, 7 + 3 * static_cast<int>(i - 4), false)));
    flag(Edits[8], 19);
}
