/*
 * Gives the automatic-posting screens their common window page, their OK rules and the handling of
 * the long posting text. Window values go through WindowParam and the flag helpers, all under one
 * module number, while posting texts use another and are keyed by year. On OK the rules are tested
 * first, then a derived screen stores its posting text through StorePostingText, then the window
 * values follow and the base's OK ends it. Derived screens pass their cells and their parameter to
 * the save and load methods, which rely on one fixed cell order.
 */
#include "fCfgSc19.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cPduEdit.h"

namespace {

constexpr int kArrayLength = 23041;  // a cell array of another length
const std::string kAnyRD = "XX";      // the RD of 703

}  // namespace

// Five lists in the order of the rows in ListBoxes; the loops below use one index for both, so the
// two must change together.
const std::array<PIDG, 5>& TfrmCfg19::ListDescriptors() {
    static const std::array<PIDG, 5> descriptors = {&IDG33, &IDG165, &IDG110, &IDG117, &IDG9};
    return descriptors;
}

TfrmCfg19::TfrmCfg19(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgUctPages(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg19");
    SetClientWidth(426);
    SetClientHeight(379);

    // Building the pages fills the members through these addresses, so they are not usable before
    // BuildPages has run.
    TTopBox boxes[] = {{&chkIDG167_1, "chkIDG167_1"}, {&chkIDG168_1, "chkIDG168_1"}, {&chkIDG169_1, "chkIDG169_1"},
                       {&chkIDG232_1, "chkIDG232_1"}, {&chkIDG293_1, "chkIDG293_1"}};
    BuildPages({.Left = 8, .Top = 16, .Width = 410, .Height = 324, .BoxWidth = 385, .CopyTop = 92, .GroupWidth = 388,
                .Box660Width = 178},
               boxes, ListDescriptors(), ListBoxes);

    // These two lie on the posting page although their value is loaded and stored with the window
    // values.
    chkIDG703_1 = PlaceBox(tsZauct, "chkIDG703_1", 8, 250, 390);
    l703 = PlaceControl<TLabel>(this, tsZauct, "l703", 8, 270, 390, 13);
    l703->SetCaption("(Upozornění: Hledání vzorů v předchozím období zpomalí auto. účtování)");

    pcUct->SetActivePage(tsDruh);
}

void TfrmCfg19::GetHelpIdm(int& HelpIdm) { HelpIdm = 502; }

// RD is a parameter because 703 is kept under a fixed RD, while the other window values use the
// screen's own. DE and OP are the screen's in both cases.
TConfigOvl& TfrmCfg19::WindowParam(PIDG Descriptor, const std::string& ARD) {
    return ParamOf(Descriptor, AutoUctWindowModule, DE, ARD, OP);
}

// Passes the window module number in place of the screen's own, so the flags belong to the posting
// window whichever screen edits them.
bool TfrmCfg19::ReadListFlag(PIDG Descriptor, int N) { return ReadFlagOf(AutoUctWindowModule, Descriptor, N); }

void TfrmCfg19::WriteListFlags(PIDG Descriptor, bool Flag1, bool Flag2) {
    WriteFlagsOf(AutoUctWindowModule, Descriptor, Flag1, Flag2);
}

void TfrmCfg19::LoadValues() {
    SetCaption(::GetTextFmt(765, {DE}));
    // The same five pairs stand in OkAction; a box added to one list only would be shown without
    // being stored, or stored without being loaded.
    const std::pair<PIDG, TCheckBox*> booleans[] = {
        {&IDG167, chkIDG167_1}, {&IDG168, chkIDG168_1}, {&IDG169, chkIDG169_1},
        {&IDG232, chkIDG232_1}, {&IDG293, chkIDG293_1},
    };
    for (const auto& [descriptor, checkBox] : booleans) {
        checkBox->SetChecked(WindowParam(descriptor, RD).GetAsBoolean());
        checkBox->SetCaption(std::string(descriptor->Name));
    }
    // The rows in the order 33, 110, 165, 9, 117, each through the guarded
    // read: a short text does not keep the rows after it from loading.
    for (std::size_t i : {0u, 2u, 1u, 4u, 3u}) {
        PIDG descriptor = ListDescriptors()[i];
        LoadFlagRowOf(AutoUctWindowModule, descriptor, ListBoxes[i][0], ListBoxes[i][1]);
        ListBoxes[i][1]->SetCaption(std::string(descriptor->Name));
    }
    LoadNameCopy(AutoUctWindowModule);
    // Any number above zero counts as checked, while OkAction writes only 1 or 0.
    chkIDG703_1->SetChecked(WindowParam(&IDG703, kAnyRD).GetAsInteger() > 0);
    chkIDG703_1->SetCaption(std::string(IDG703.Name));
}

bool TfrmCfg19::OkAllowed() {
    const std::string c167 = chkIDG167_1->Caption();
    const std::string c168 = chkIDG168_1->Caption();
    // The three-box case is tested first, since it also meets the condition for two. Otherwise the
    // user would get a question where OK has to be refused.
    if (chkIDG167_1->Checked() && chkIDG168_1->Checked() && chkIDG169_1->Checked()) {
        ShowMessage(::GetTextFmt(241, {c167, c168, chkIDG169_1->Caption()}));
        return false;
    }
    if (chkIDG167_1->Checked() && chkIDG168_1->Checked()) {
        const std::string text = ::GetTextFmt(1901, {c167, c168}) + ::GetText(1902) + ::GetTextFmt(1903, {c167, c168});
        // Only Yes lets OK go on; any other result keeps the screen open with nothing stored.
        return ShowMessageDlg(text, Caption(), TMsgDlgType::mtConfirmation, 2,
                              {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
    }
    // Boxes 167 and 169 without 168, or 168 and 169 without 167, pass without a message.
    return true;
}

// Does nothing, so a screen without a posting text can use OkAction unchanged.
void TfrmCfg19::StorePostingText() {}

// Ctrl+Enter reaches here without the button: both ways are checked.
void TfrmCfg19::OkAction() {
    // Returning before the first write means a refused OK changes no parameter and does not reach
    // the base's OK.
    if (!OkAllowed())
        return;
    StorePostingText();
    const std::pair<PIDG, TCheckBox*> booleans[] = {
        {&IDG167, chkIDG167_1}, {&IDG168, chkIDG168_1}, {&IDG169, chkIDG169_1},
        {&IDG232, chkIDG232_1}, {&IDG293, chkIDG293_1},
    };
    for (const auto& [descriptor, checkBox] : booleans)
        WindowParam(descriptor, RD).SetAsBoolean(checkBox->Checked());
    // Stores the rows in the order in which they were loaded: 33, 110, 165, 9, 117.
    for (std::size_t i : {0u, 2u, 1u, 4u, 3u})
        WriteListFlags(ListDescriptors()[i], ListBoxes[i][0]->Checked(), ListBoxes[i][1]->Checked());
    StoreNameCopy(AutoUctWindowModule);
    WindowParam(&IDG703, kAnyRD).SetAsInteger(chkIDG703_1->Checked() ? 1 : 0);
    TfrmCfgBase::OkAction();
}

TAutoUctCfgRec TfrmCfg19::DecodeAutoUctCfg(PIDG Descriptor, int Year) {
    // The year is passed in, so a caller can decode the text of a year other than the screen's RR.
    return DecodeAutoUctText(Config()->Param(Descriptor, AutoUctTextModule, "", Year, "", "").GetLongText(0));
}

void TfrmCfg19::SaveAutoUctCfg(std::span<const std::string> Values, PIDG Descriptor) {
    // The count is checked before the text is built, so a wrong array never replaces a stored
    // text.
    if (Values.size() != kAutoUctCells)
        throw EKel(kArrayLength);
    const TPostingHourglass hourglass;
    std::string text;
    for (const std::string& value : Values)
        text += value;
    Config()->Param(Descriptor, AutoUctTextModule, "", RR, "", "").SetLongText(0, text);
    if (OnValueStored)
        OnValueStored(Descriptor);
}

void TfrmCfg19::LoadAutoUctCfgEd(std::span<TPduAutUctEdit* const> Edits, PIDG Descriptor) {
    if (Edits.size() != kAutoUctCells)
        throw EKel(kArrayLength);
    const TPostingHourglass hourglass;
    // The text is decoded once and all edits are filled from that record.
    const TAutoUctCfgRec rec = DecodeAutoUctCfg(Descriptor, RR);
    for (std::size_t i = 0; i < Edits.size(); ++i) {
        TPduAutUctEdit* edit = Edits[i];
        // A screen may leave out a cell by passing null. The index still advances, so the cells
        // after it keep their places.
        if (!edit)
            continue;
        // Flags come first, then four partners, then numbers, and each group has its own array
        // counted from zero. With F flag cells, cell F + 1 is Partners[1] and cell F + 5 is
        // Numbers[1].
        if (i < kAutoUctFlagCells) {
            if (rec.Flags[i])
                edit->SetYes();
            else
                edit->SetNo();
        } else if (i < kAutoUctFlagCells + 4) {
            const int partner = rec.Partners[i - kAutoUctFlagCells];
            // Here too -1 means no partner and clears the edit instead of showing a number.
            edit->SetText(partner == -1 ? std::string() : std::to_string(partner));
        } else {
            edit->SetText(std::to_string(rec.Numbers[i - kAutoUctFlagCells - 4]));
        }
    }
}
