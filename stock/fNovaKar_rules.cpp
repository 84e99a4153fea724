// The rules of the stock-card editor's fields: the checks before saving,
// the duplicate warnings while typing, the dependent flags, the colouring
// modes, the derived weights and volume, the Intrastat coefficient choice,
// the lists of centres, jobs and actions over all years, the country name
// and the bar-code reader.

#include "fNovaKar.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "KelLook.h"
#include "KelMessages.h"
#include "KelRound.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "cEdDavOp.h"
#include "cMeDavOp.h"
#include "cQueryG.h"
#include "fNovaKar_fields.h"
#include "uQueryDf.h"
#include "uTCiseln.h"

#include <functional>
#include <utility>

namespace {

// A choice hook of the linked amounts set for the length of one call.
class TScopedChoice {
public:
    // The old hook is moved out before the fixed answer is put in, so whatever was installed, even
    // an empty function, can be put back unchanged.
    TScopedChoice(std::function<int()>& Hook, int Choice) : FHook(Hook), FSaved(std::move(Hook)) {
        FHook = [Choice] { return Choice; };
    }
    // Runs on an exception too, so a failing recalculation cannot leave the fixed answer in force
    // for later callers.
    ~TScopedChoice() { FHook = std::move(FSaved); }
    // A copy would restore the hook a second time, so copying is ruled out.
    TScopedChoice(const TScopedChoice&) = delete;
    TScopedChoice& operator=(const TScopedChoice&) = delete;

private:
    // Held by reference: the hook must outlive this object.
    std::function<int()>& FHook;
    std::function<int()> FSaved;
};

// Zero is shown as an empty edit, so a computed zero and a value never entered look the same to
// the user.
void ShowNumber(TGuptaEditDavOpr* Edit, double Value) {
    if (Value == 0)
        Edit->SetText("");
    else
        Edit->SetAsFloat(Value);
}

// Goes through the whole control tree below Parent, so edits inside pages, panels and groups are
// reached. Controls that are not windowed, such as labels, fail the cast and are skipped; they
// have no children to visit.
void WalkEdits(TWinControl* Parent, Byte Mode) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(Parent->Controls(i));
        if (!control)
            continue;
        // Exactly these classes: an edit derived from them keeps its mode.
        const std::string name = control->ClassName();
        // The exact class name has just been compared, which is what makes the static_cast valid.
        if (name == "TGuptaEditDavOpr")
            static_cast<TGuptaEditDavOpr*>(control)->SetMode(Mode);
        else if (name == "TGuptaMemoDavOpr")
            static_cast<TGuptaMemoDavOpr*>(control)->SetMode(Mode);
        WalkEdits(control, Mode);
    }
}

}  // namespace

// Modes 0 and 1 demand the required texts and settle the flags; mode 2, the batch edit, only looks
// up the codes that were filled in. Any other mode passes. The first failure ends the check with
// its message left on display.
bool TKartaForm::ValidateCard() {
    ShowError("");
    if (Mode == 0 || Mode == 1) {
        const std::pair<TGuptaEditDavOpr*, const char*> required[] = {
            {edNZKA, "Název karty je povinný údaj"},
            {edTIKA0, "Označení(SKP) karty je povinný údaj"},
        };
        for (const auto& [edit, message] : required)
            if (edit->GetText().empty()) {
                // The sheet is brought to the front first, because an edit on a hidden page cannot
                // take the focus. SetFocus raises an error on a control that cannot be focused,
                // hence the CanFocus test.
                pgBase->SetActivePage(tsZakl);
                ShowError(message);
                if (edit->CanFocus())
                    edit->SetFocus();
                return false;
            }
        // Anything other than "A", including an empty edit, becomes "N", so after this check each
        // flag holds one of the two values.
        for (TGuptaEditDavOpr* flag : {edFLSPKA, edFLMUKA})
            if (flag->GetText() != "A")
                flag->SetText("N");
        return true;
    }
    if (Mode == 2) {
        // OfSeries marks code tables whose rows belong to a series, so the code must exist in the
        // current one. KDMJ is looked up without regard to the series.
        struct TCheck {
            TGuptaEditDavOpr* Edit;
            const char* Table;
            bool OfSeries;
            const char* Message;
        };
        const TCheck checks[] = {
            {edKDSK, "KDSK", true, "Zadaný kód skladu "},
            {edCNSK, "CNSK", true, "Zadaná ceníková skupina "},
            {edKDMJ, "KDMJ", false, "Zadaná měrná jednotka "},
        };
        for (const TCheck& check : checks) {
            std::string text = check.Edit->GetText();
            // An empty edit means that the batch leaves the column alone or clears it, so there is
            // no code to look up.
            if (text.empty())
                continue;
            // A warehouse text that starts with a space is cut to a single space and accepted
            // without a lookup: "  12" becomes " ". Reading text[0] relies on the empty case
            // having been left above.
            if (check.Edit == edKDSK && text[0] == ' ') {
                check.Edit->SetText(" ");
                continue;
            }
            std::string table;
            Config()->PhysicalTableName(check.Table, -1, table);
            // The table code serves as column and parameter name too, giving for the warehouse
            // "SELECT KDSK FROM ... WHERE KDSK=:bKDSK AND RS=:bRS".
            const std::string column = check.Table;
            std::string sql = "SELECT " + column + " FROM " + table + " WHERE " + column + "=:b" + column;
            if (check.OfSeries)
                sql += " AND RS=:bRS";
            TqrWrk work;
            TGuptaQuery& query = *work.Query;
            query.SetSQL(sql);
            query.Prepare();
            query.ParamByName("b" + column).SetAsString(text);
            if (check.OfSeries)
                query.ParamByName("bRS").SetAsString(Series());
            const std::uint8_t status = query.Execute();
            query.SetOpen(false);
            if (status != fsRow && status != fsRowStatus2) {
                ShowError(check.Message + text + " neexistuje");
                return false;
            }
        }
    }
    return true;
}

// Asks the edits themselves whether their text is valid, in every mode and for empty text too. The
// label's caption goes into the message, so the user sees the name shown on the form.
bool TKartaForm::CheckStoreAndGroup() {
    const std::pair<TGuptaEditDavOpr*, TLabel*> fields[] = {{edKDSK, lblKDSK}, {edCNSK, lblCNSK}};
    for (const auto& [edit, label] : fields)
        if (!edit->IsValidValue(edit->GetText())) {
            ShowError(::GetTextFmt(187, {label->Caption()}));
            return false;
        }
    return true;
}

// Only warns: it returns nothing and does not stop the entry. An emptied edit clears the message
// in every mode, while the search itself runs just in modes 0 and 1.
void TKartaForm::edDuplicateValidateOk(TGuptaEditDavOpr* Edit, const std::string& Text) {
    if (Text.empty()) {
        ShowError("");
        return;
    }
    if (Mode != 0 && Mode != 1)
        return;
    struct TWarning {
        TGuptaEditDavOpr* TKartaForm::* Edit;
        const char* Column;
        const char* Text;
    };
    // Pointers to members, not to the edits, let one constant table serve every instance of the
    // form.
    static constexpr TWarning kWarnings[] = {
        {&TKartaForm::edTIKA1, "TIKA1", "Duplicitní identifikátor '"},
        {&TKartaForm::edTIKA0, "TIKA0", "Duplicitní označení(SKP): '"},
        {&TKartaForm::edCK, "CK", "Duplicitní čárový kód: '"},
        {&TKartaForm::edNZKA, "NZKA", "Duplicitní název karty: '"},
    };
    for (const TWarning& warning : kWarnings) {
        if (this->*warning.Edit != Edit)
            continue;
        const std::string column = warning.Column;
        std::string sql = "SELECT IDKA FROM " + CardTableName() + " WHERE RS=:bRS AND " + column + "=:b" + column;
        // When a stored card is edited, it must not count as its own duplicate; without this
        // condition an unchanged value would always be reported.
        if (Mode == 1)
            sql += " AND IDKA<>:bIDKA";
        // The query is created at the first check and kept by the form for later ones. Its SQL is
        // set anew each time, because the column and the IDKA condition vary.
        if (!CheckQuery)
            CheckQuery = std::make_unique<TqrWrk>();
        TGuptaQuery& query = *CheckQuery->Query;
        query.SetSQL(sql);
        query.Prepare();
        query.ParamByName("bRS").SetAsString(Series());
        query.ParamByName("b" + column).SetAsString(Text);
        if (Mode == 1)
            query.ParamByName("bIDKA").SetAsInteger(CardId);
        const std::uint8_t status = query.Execute();
        query.SetOpen(false);
        // Also removes an earlier warning once the new value is unique.
        ShowError(status == fsRow || status == fsRowStatus2 ? warning.Text + Text + "'" : "");
    }
}

// "N" in the flag forces "N" into the dependent one, whatever the mode. An empty flag leaves the
// dependent text alone but still locks it, as only "A" opens it. The lock is read-only in mode 0
// and a disabled control in mode 1; mode 2 sets none.
void TKartaForm::ApplyFlagRule(TGuptaEditDavOpr* Flag, TGuptaEditDavOpr* Dependent) {
    const std::string value = Flag->GetText();
    if (value == "N")
        Dependent->SetText("N");
    if (Mode == 0)
        SetEditReadOnly(Dependent, value != "A");
    else if (Mode == 1)
        Dependent->SetEnabled(value == "A");
}

void TKartaForm::edFLSPKAChange(TObject*) { ApplyFlagRule(edFLSPKA, edFLSPPV); }

void TKartaForm::edFLMUKAChange(TObject*) { ApplyFlagRule(edFLMUKA, edFLMUKAPV); }

void TKartaForm::ApplyEditModes() {
    const Byte mode = Mode <= 2 ? Mode : 0;
    // The walk comes first so that the flag rules have the last word on the two dependent edits.
    WalkEdits(this, mode);
    if (Mode == 0 || Mode == 1) {
        ApplyFlagRule(edFLSPKA, edFLSPPV);
        ApplyFlagRule(edFLMUKA, edFLMUKAPV);
    }
}

// Member tells which weight was just entered: 1 netto, 2 packaging, 3 brutto. Calls that are not
// validating change nothing. All three edits are rewritten, as the recalculation works on the
// three values together.
void TKartaForm::WeightsValidate(int Member, bool Validating) {
    if (!Validating)
        return;
    double netto = edHMNE->AsFloat(), packaging = edHMOB->AsFloat(), brutto = edHMBR->AsFloat();
    {
        // With all three given, netto follows.
        const TScopedChoice choice(RecalcSumChoiceHook, 1);
        RecalcTwoPartSum(Member, netto, packaging, brutto);
    }
    ShowNumber(edHMNE, netto);
    ShowNumber(edHMOB, packaging);
    ShowNumber(edHMBR, brutto);
}

// Works like WeightsValidate, with Member 1 to 3 for length, width and height and 4 for the
// volume. The fixed choice ends with its block, before the edits are rewritten.
void TKartaForm::DimensionsValidate(int Member, bool Validating) {
    if (!Validating)
        return;
    double length = edRODE->AsFloat(), width = edROSI->AsFloat(), height = edROVY->AsFloat();
    double volume = edROOB->AsFloat();
    {
        // With all four given, the length follows the volume.
        const TScopedChoice choice(RecalcProductChoiceHook, 3);
        RecalcQtyPriceAmount(Member, length, width, height, volume);
    }
    ShowNumber(edRODE, length);
    ShowNumber(edROSI, width);
    ShowNumber(edROVY, height);
    ShowNumber(edROOB, volume);
}

void TKartaForm::ShowDerivedMeasures() {
    // Netto starts at zero and is derived from the other two: packaging 2 and brutto 12 give 10.
    // The volume below starts at zero likewise and comes from the three dimensions, so neither
    // edit's earlier content has any effect.
    double netto = 0, packaging = edHMOB->AsFloat(), brutto = edHMBR->AsFloat();
    RecalcTwoPartSum(10, netto, packaging, brutto);
    double length = edRODE->AsFloat(), width = edROSI->AsFloat(), height = edROVY->AsFloat(), volume = 0;
    RecalcQtyPriceAmount(2, length, width, height, volume);
    ShowNumber(edHMNE, netto);
    ShowNumber(edHMOB, packaging);
    ShowNumber(edHMBR, brutto);
    ShowNumber(edRODE, length);
    ShowNumber(edROSI, width);
    ShowNumber(edROVY, height);
    ShowNumber(edROOB, volume);
}

// A typed coefficient is the same for all cards of a batch, so the choice of overwriting stored
// ones, read only for computed coefficients, is hidden.
void TKartaForm::rbKoefClick(TObject*) {
    if (Mode == 2)
        chkPrepsat->SetVisible(false);
    SetEditReadOnly(edKFMJIS, false);
}

// In a batch each card gets its own netto from CoefficientForCard, so the edit is emptied and
// locked. The check box then decides about stored coefficients: with 5 stored and a netto of 10,
// unchecked keeps 5 and checked writes 10. Outside a batch the weight is copied at the click, and
// an empty weight leaves the coefficient as it was.
void TKartaForm::rbNettoClick(TObject*) {
    if (Mode == 2) {
        edKFMJIS->SetText("");
        SetEditReadOnly(edKFMJIS, true);
        chkPrepsat->SetVisible(true);
    } else if (!edHMNE->GetText().empty()) {
        edKFMJIS->SetText(edHMNE->GetText());
    }
}

void TKartaForm::rbBruttoClick(TObject*) {
    if (Mode == 2) {
        edKFMJIS->SetText("");
        SetEditReadOnly(edKFMJIS, true);
        chkPrepsat->SetVisible(true);
    } else if (!edHMBR->GetText().empty()) {
        edKFMJIS->SetText(edHMBR->GetText());
    }
}

// Shared by four edits, so it reads the country edit itself and ignores the text passed in. The
// caption is cleared first, so no former country name remains when the code is empty.
void TKartaForm::edkdZeValidateOk(const std::string&, bool) {
    lbNZZEPU->SetCaption("");
    const std::string country = edkdZe->GetText();
    if (!country.empty())
        lbNZZEPU->SetCaption(edkdZe->LookupValue(country, "NZKDZE", false, false));
}

// Makes the code list read the tables of all years as one. For two years the template becomes "T1
// UNION SELECT DISTINCT ST,NZST FROM T2": the first table stands bare because the list supplies
// the leading SELECT from its own columns. UNION drops rows repeated between years. With no year
// on record the template stays empty.
void TKartaForm::YearsCodeList(TGuptaEditDavOpr* Edit, const char* TableCode, const char* Columns,
                               const char* Table) {
    TCiselnik& list = Edit->Ciselnik();
    list.SetTableCode(TableCode);
    list.SetNewDisabled(1);
    list.SetTableTemplate("");
    std::string years;
    Config()->PhysicalTableName("RR", -1, years);
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetSQL(" SELECT RRRR,RR FROM " + years + " ORDER BY RRRR ASC");
    std::string tables;
    for (std::uint8_t status = query.Execute(); status == fsRow || status == fsRowStatus2;
         status = query.FetchNext()) {
        std::string table;
        Config()->PhysicalTableName(Table, query.FieldByName("RR").AsInteger(), table);
        if (tables.empty()) {
            list.SetSelectColumns(Columns);
            tables = table;
        } else {
            tables += std::string(" UNION SELECT ") + Columns + " FROM " + table;
        }
    }
    query.SetOpen(false);
    list.SetTableTemplate(tables);
    // Sorted by position, since the rows of a union come from several tables.
    list.SetOrderBy("1");
}

// A code equal to the present one is ignored, and a blank edit is filled without asking. Any other
// content is replaced only after a "yes".
void TKartaForm::BarcodeRead(const std::string& Code) {
    if (Code.empty() || Code == edCK->GetText())
        return;
    if (!Trim(edCK->GetText()).empty() &&
        ShowMessageDlg("Přepsat ČR?", "Čtečka čarového kód", TMsgDlgType::mtConfirmation, 2,
                       {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    edCK->SetText(Code);
}

// Attaches the rules to the controls, so it must run after they have been created. The handlers
// capture the form and are meant for its own controls only.
void TKartaForm::WireRules() {
    for (TGuptaEditDavOpr* edit : {edTIKA1, edTIKA0, edCK, edNZKA})
        edit->OnValidateOk = [this, edit](const std::string& Text, bool) { edDuplicateValidateOk(edit, Text); };
    for (TGuptaEditDavOpr* edit : {edkdZe, edKDKR, edKDKONO, edSTZN})
        edit->OnValidateOk = [this](const std::string& Text, bool Validating) { edkdZeValidateOk(Text, Validating); };
    // The numbers are the positions of the weights in the RecalcTwoPartSum call; changing one side
    // alone would recalculate from the wrong weight.
    const std::pair<TGuptaEditDavOpr*, int> weights[] = {{edHMNE, 1}, {edHMOB, 2}, {edHMBR, 3}};
    for (const auto& [edit, member] : weights)
        edit->OnValidate = [this, member](TObject*, const std::string&, bool Validating, bool&) {
            WeightsValidate(member, Validating);
        };
    const std::pair<TGuptaEditDavOpr*, int> dimensions[] = {{edRODE, 1}, {edROSI, 2}, {edROVY, 3}, {edROOB, 4}};
    for (const auto& [edit, member] : dimensions)
        edit->OnValidate = [this, member](TObject*, const std::string&, bool Validating, bool&) {
            DimensionsValidate(member, Validating);
        };
    rbKoef->OnClick = [this](TObject* Sender) { rbKoefClick(Sender); };
    rbNetto->OnClick = [this](TObject* Sender) { rbNettoClick(Sender); };
    rbBrutto->OnClick = [this](TObject* Sender) { rbBruttoClick(Sender); };
    edFLSPKA->OnChange = [this](TObject* Sender) { edFLSPKAChange(Sender); };
    edFLMUKA->OnChange = [this](TObject* Sender) { edFLMUKAChange(Sender); };
    // The union is rebuilt before the list is used, so a year added meanwhile is included.
    edSt->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        YearsCodeList(edSt, "ST_FNovaKar", "DISTINCT ST,NZST", "ST");
    };
    edZa->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        YearsCodeList(edZa, "ZA_FNovaKar", "DISTINCT ZA,NZZA", "ZA");
    };
    edAk->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        YearsCodeList(edAk, "AK_FNovaKar", "DISTINCT AK,NZAK", "AK");
    };
}
