// The chart-of-accounts window: entering an account, its names loaded from
// the account list, the checks of the attribute and the type, taking a
// name over from the level above.

#include "fPduZur.h"

#include "CGuptaEd.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cHint.h"
#include "fPduZur_rules.h"
#include "uMenu.h"

// Switches the three together. The name edits also switch the menu item as the focus moves, so the
// last call decides its state.
void TFrmPduZur::SetComp(bool Enable) {
    MenuItemByType(itPrevzit)->SetEnabled(Enable);
    sbOk->SetEnabled(Enable);
    sbEsc->SetEnabled(Enable);
}

void TFrmPduZur::SetTextEmpty(std::initializer_list<TControl*> Controls) {
    // Takes edits and labels mixed. A control of another kind, or a null pointer, fails both casts
    // and is skipped.
    for (TControl* control : Controls) {
        if (auto* edit = dynamic_cast<TCustomEdit*>(control))
            edit->SetText("");
        else if (auto* label = dynamic_cast<TLabel*>(control))
            label->SetCaption("");
    }
}

void TFrmPduZur::SetAllTextEmpty() {
    // Covers what is derived from the account, but neither the account edit itself nor the saved
    // old texts.
    SetTextEmpty({geUcetText, geUcetTextZahr, geAtr, lSyntetika, geSyntetikaText, geSyntetikaTextZahr, geTyp,
                  lSkupina, geSkupinaText, geSkupinaTextZahr, lTrida, geTridaText, geTridaTextZahr});
}

void TFrmPduZur::Bublina(TGuptaEdit* Edit, const std::string& Text) {
    // The text replaces the edit's hint and stays there after the bubble has gone.
    Edit->SetHint(Text);
    Edit->ShowBubble(hbOwnHint);
}

void TFrmPduZur::LockUcet() {
    geUcet->SetColor(clBtnFace);
    geUcet->SetReadOnly(true);
    geUcet->SetTabStop(false);
}

// Undoes LockUcet for the next account. The selection covers characters 4 to 6, so in "211001"
// typing replaces "001" and keeps the synthetic account "211".
void TFrmPduZur::EnableUcet() {
    geUcet->SetColor(clWindow);
    geUcet->SetReadOnly(false);
    geUcet->SetTabStop(true);
    SetActiveControl(geUcet);
    geUcet->SetSelStart(3);
    geUcet->SetSelLength(3);
    // The account edit is not in this table, so its own modified mark is left alone.
    for (TGuptaEdit* edit : FSavedEdits)
        edit->SetModified(false);
}

// ---- the account edit ----

void TFrmPduZur::geUcetChange(TObject*) {
    // The list's own changes are skipped; geUcetBeforeShowCiselnik has already emptied the fields.
    if (geUcet->IsCodeListActive())
        return;
    // The caret stands behind the character just typed and tells which levels no longer hold. A
    // new first digit empties them all, a second one keeps the class, a third keeps class and
    // group, and one further right clears only the account's own names and attribute.
    switch (geUcet->SelStart()) {
    case 1: SetAllTextEmpty(); break;
    case 2:
        SetTextEmpty({geUcetText, geUcetTextZahr, geAtr, lSyntetika, geSyntetikaText, geSyntetikaTextZahr, geTyp,
                      lSkupina, geSkupinaText, geSkupinaTextZahr});
        break;
    case 3:
        SetTextEmpty({geUcetText, geUcetTextZahr, geAtr, lSyntetika, geSyntetikaText, geSyntetikaTextZahr, geTyp});
        break;
    default: SetTextEmpty({geUcetText, geUcetTextZahr, geAtr}); break;
    }
}

// Once left, the code stays fixed until EnableUcet opens it again.
void TFrmPduZur::geUcetExit(TObject*) { LockUcet(); }

void TFrmPduZur::geUcetValidate(TObject*, const std::string& Text, bool, bool& Valid) {
    // At least four characters without a blank: "2110" passes, "211" and "211 1" do not. Passing
    // also loads the names, so validating overwrites what the fields held.
    Valid = Text.size() > 3 && Text.find(' ') == std::string::npos;
    if (Valid)
        ZurPopulate(true);
    else
        Bublina(geUcet, ::GetText(425));
}

void TFrmPduZur::geUcetValidateOk(const std::string&, bool) { SetComp(true); }

void TFrmPduZur::geUcetBeforeShowCiselnik(TObject*, std::string&) { SetAllTextEmpty(); }

void TFrmPduZur::geUcetCloseCiselnik(TObject*, TCiselnikResult) {
    geUcet->SetSelStart(static_cast<int>(geUcet->GetText().size()));
}

void TFrmPduZur::geUcetBeforeWriteText(TObject*, TCanvas*, std::string& Text) {
    // "211001" is shown as "211-001"; three characters or fewer stay as they are. The other
    // methods cut the code by position and expect no dash in it.
    if (Text.size() > 3)
        Text = Text.substr(0, 3) + "-" + Text.substr(3);
}

void TFrmPduZur::geUcetTextEnter(TObject*) { MenuItemByType(itPrevzit)->SetEnabled(true); }

void TFrmPduZur::geUcetTextExit(TObject*) { MenuItemByType(itPrevzit)->SetEnabled(false); }

// ---- the names of the four levels ----

std::string TFrmPduZur::Lookup(const std::string& Code, const char* Column) {
    // Trimmed so that blanks around a code do not spoil the match.
    return geUcet->LookupValue(Trim(Code), Column, false, false);
}

namespace {

// Loaded text must not count as the user's change, so the modified mark is cleared after the text
// is set.
void Fill(TGuptaEdit* Edit, const std::string& Text) {
    Edit->SetText(Text);
    Edit->SetModified(false);
}

}  // namespace

void TFrmPduZur::PopulateLevel(std::size_t Length, TLabel* Code, TGuptaEdit* Name, TGuptaEdit* ForeignName) {
    const std::string account = geUcet->GetText();
    const std::string prefix = account.substr(0, Length);
    // An account shorter than the level gets no code label. For "211001" the lengths 3, 2 and 1
    // give "211", "21" and "2".
    Code->SetCaption(account.size() < Length ? std::string() : prefix);
    Fill(Name, Lookup(prefix, "NZUC"));
    Fill(ForeignName, Lookup(prefix, "NZUCVA"));
}

void TFrmPduZur::ZurPopulate(bool SetDefaultAtr) {
    const std::string account = geUcet->GetText();
    Fill(geUcetText, Lookup(account, "NZUC"));
    Fill(geUcetTextZahr, Lookup(account, "NZUCVA"));
    Fill(geAtr, Lookup(account, "ATPA"));
    // The default is filled in before the old values are saved below, so it counts as the loaded
    // attribute.
    if (SetDefaultAtr && geAtr->GetText().empty())
        Fill(geAtr, "N");
    PopulateLevel(3, lSyntetika, geSyntetikaText, geSyntetikaTextZahr);
    // The type is read from the synthetic account, so "211001" shows the type of "211".
    Fill(geTyp, Lookup(account.substr(0, 3), "TPUC"));
    PopulateLevel(2, lSkupina, geSkupinaText, geSkupinaTextZahr);
    PopulateLevel(1, lTrida, geTridaText, geTridaTextZahr);
    // Has to come last: it records the fields as loaded, defaults included.
    for (std::size_t i = 0; i < 10; ++i)
        *FSavedTexts[i] = FSavedEdits[i]->GetText();
}

// ---- the attribute and the type ----

bool TFrmPduZur::ValidateTyp() {
    const std::string type = geTyp->GetText();
    const int row = RuleRow();
    // The test for empty comes first because type[0] needs a character. geTypValidate accepts an
    // empty type before it gets here.
    return !type.empty() && AccountTypeAdmissible(row, geUcet->GetText(), type[0]);
}

void TFrmPduZur::geAtrValidate(TObject*, const std::string& Text, bool, bool& Valid) {
    Valid = geAtr->GetText().empty() || Text == "N" || Text == "A";
    if (!Valid)
        Bublina(geAtr, ::GetText(426));
}

void TFrmPduZur::geTypValidate(TObject*, const std::string&, bool, bool& Valid) {
    Valid = geTyp->GetText().empty() || ValidateTyp();
    if (!Valid)
        Bublina(geTyp, ::GetText(131));
}

// ---- taking a name over ----

void TFrmPduZur::TakeOverName() {
    struct TSources {
        TGuptaEdit* Target;
        TGuptaEdit* From[3];
    };
    // Sources are listed from the nearest level upwards, and names and foreign names do not mix.
    const TSources table[] = {
        {geUcetText, {geSyntetikaText, geSkupinaText, geTridaText}},
        {geSyntetikaText, {geSkupinaText, geTridaText, nullptr}},
        {geSkupinaText, {geTridaText, nullptr, nullptr}},
        {geUcetTextZahr, {geSyntetikaTextZahr, geSkupinaTextZahr, geTridaTextZahr}},
        {geSyntetikaTextZahr, {geSkupinaTextZahr, geTridaTextZahr, nullptr}},
        {geSkupinaTextZahr, {geTridaTextZahr, nullptr, nullptr}},
    };
    TWinControl* focused = ActiveControl();
    for (const TSources& row : table) {
        if (row.Target != focused)
            continue;
        for (TGuptaEdit* source : row.From) {
            // An empty level is passed over, so an account can take its name from the group when
            // the synthetic account has none.
            if (!source || source->GetText().empty())
                continue;
            row.Target->SetText(source->GetText());
            // Marked by hand, so that the name counts as entered by the user, unlike one set by
            // Fill.
            row.Target->SetModified(true);
            row.Target->SetSelStart(static_cast<int>(source->GetText().size()));
            return;
        }
        return;
    }
    // Reached when the focus is on no target, such as the class names, which have no level above
    // them.
    MessageBeep(0);
}
