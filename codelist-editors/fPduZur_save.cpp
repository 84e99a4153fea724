// The chart-of-accounts window: the save of the four levels of an account
// in one transaction, and the cancel. Every value reaches the database as a
// bound value.

#include "fPduZur.h"

#include "CGuptaEd.h"
#include "KelErrors.h"
#include "KelScreen.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "DataEntryMessages.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "cKELCis.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCfgDef_changes.h"

namespace {

// Binds the first Count values, shifting from array index 0 to parameter number 1; the rest of the
// array is ignored. Count must match the parameters in the statement and not exceed 5. Exceptions
// pass through, and WriteZurRow relies on that to choose its fallback.
void RunStatement(TGuptaQuery& Query, const std::string (&Values)[5], int Count) {
    Query.Prepare();
    for (int i = 0; i < Count; ++i)
        Query.ParamByNumber(i + 1).SetAsString(Values[i]);
    Query.Execute();
}

// The update takes its values in the order of its statement: the names,
// the type, the attribute, then the code.
void RunUpdate(TGuptaQuery& Query, const std::string (&Values)[5]) {
    const std::string ordered[5] = {Values[1], Values[2], Values[3], Values[4], Values[0]};
    RunStatement(Query, ordered, 5);
}

}  // namespace

// Looks for a code that starts with Code but is not Code itself: for "31" a row "311" counts, the
// row "31" does not. The probe is its own query object, so the three statements SaveZur has set up
// keep their text.
bool TFrmPduZur::HasAccountsUnder(const std::string& Code) {
    TGuptaQuery probe(nullptr);
    probe.SetDatabase(dbZur);
    probe.SetResultSetMode(false);
    probe.CursorPreservation = true;
    probe.SetSQL("SELECT UC FROM " + ZurTable() + " WHERE @SUBSTRING(UC, 0, " + IntToStr(static_cast<int>(Code.size())) +
                 ") = :1 AND UC <> :2");
    probe.Prepare();
    probe.ParamByNumber(1).SetAsString(Code);
    probe.ParamByNumber(2).SetAsString(Code);
    const bool found = probe.Execute() == fsRow;
    probe.SetOpen(false);
    return found;
}

// Brings one level's row in line with the two name edits, with Values in insert order and the code
// first. The result is true when a named row was inserted or updated, and false when both names
// were empty, even if that ended in an update. SaveZur uses it to pick the query that commits.
bool TFrmPduZur::WriteZurRow(TGuptaEdit* NameEdit, TGuptaEdit* ForeignEdit, const std::string (&Values)[5]) {
    if (NameEdit->GetText().empty() && ForeignEdit->GetText().empty()) {
        // A level above other accounts keeps its row, with empty names.
        if (Values[0].size() <= 3 && HasAccountsUnder(Values[0])) {
            RunUpdate(*qrZurUpdate, Values);
            return false;
        }
        // A delete that raises ESql383 becomes an update, so the row stays with empty names. Other
        // errors leave this method and make SaveZur roll back.
        try {
            RunStatement(*qrZurDelete, Values, 1);
        } catch (const ESql383&) {
            RunUpdate(*qrZurUpdate, Values);
        }
        return false;
    }
    // The insert is tried first, and ESql805 switches to the update. This spares a separate query
    // for whether the row exists.
    try {
        RunStatement(*qrZur, Values, 5);
    } catch (const ESql805&) {
        RunUpdate(*qrZurUpdate, Values);
    }
    return true;
}

// Checks the input, writes all levels, commits, and then refreshes the window and sends the
// notices. The two checks return before anything is written, with the focus on the edit at fault.
// The notices come after the commit, so a save that was rolled back announces nothing.
void TFrmPduZur::SaveZur() {
    const bool accountNamed = !geUcetText->GetText().empty() || !geUcetTextZahr->GetText().empty();
    const bool syntheticNamed = !geSyntetikaText->GetText().empty() || !geSyntetikaTextZahr->GetText().empty();
    const std::string atr = geAtr->GetText();
    if (accountNamed && atr != "N" && atr != "A") {
        SetActiveControl(geAtr);
        Bublina(geAtr, ::GetText(426));
        return;
    }
    // The empty test comes first, so ValidateTyp runs on a filled type. Names on the group or
    // class level alone do not require a type.
    if ((accountNamed || syntheticNamed) && (geTyp->GetText().empty() || !ValidateTyp())) {
        SetActiveControl(geTyp);
        Bublina(geTyp, ::GetText(131));
        return;
    }
    SetHourglass(true);
    const std::string table = ZurTable();
    const std::string type = geTyp->GetText();
    const std::string attribute = atr.empty() ? std::string("N") : atr;
    try {
        // The type of every account under the synthetic account, compared
        // by its bound prefix, so that no character of a code widens it.
        if (geTyp->Modified()) {
            // A changed type goes to all accounts with the synthetic prefix before the single rows
            // are written. It borrows qrZurUpdate, which is closed here and then given the text of
            // the row update.
            const std::string synthetic = lSyntetika->Caption();
            qrZurUpdate->SetSQL("UPDATE " + table + " SET TPUC = :1 WHERE @SUBSTRING(UC, 0, " +
                                IntToStr(static_cast<int>(synthetic.size())) + ") = :2");
            const std::string values[5] = {type, synthetic};
            RunStatement(*qrZurUpdate, values, 2);
            qrZurUpdate->SetOpen(false);
        }
        qrZur->SetSQL("INSERT INTO " + table + " (UC,NZUC,NZUCVA,TPUC,ATPA) VALUES " + "(:1,:2,:3,:4,:5)");
        qrZurUpdate->SetSQL("UPDATE " + table + " SET NZUC = :1, NZUCVA = :2, " +
                            "TPUC = :3, ATPA = :4 WHERE UC = :5");
        qrZurDelete->SetSQL("DELETE FROM " + table + " WHERE UC = :1");
        // The operator |= evaluates its right side even when written is already true, so all four
        // levels are processed. A rewrite with || would stop after the first named level.
        bool written = false;
        written |= WriteZurRow(geUcetText, geUcetTextZahr,
                               {geUcet->GetText(), geUcetText->GetText(), geUcetTextZahr->GetText(), type, attribute});
        written |= WriteZurRow(geSyntetikaText, geSyntetikaTextZahr,
                               {lSyntetika->Caption(), geSyntetikaText->GetText(), geSyntetikaTextZahr->GetText(),
                                type, attribute});
        // Group and class rows get an empty type but share the attribute of the account.
        written |= WriteZurRow(geSkupinaText, geSkupinaTextZahr,
                               {lSkupina->Caption(), geSkupinaText->GetText(), geSkupinaTextZahr->GetText(), "",
                                attribute});
        written |= WriteZurRow(geTridaText, geTridaTextZahr,
                               {lTrida->Caption(), geTridaText->GetText(), geTridaTextZahr->GetText(), "", attribute});
        (written ? qrZur : qrZurDelete)->Commit();
    } catch (const std::exception& e) {
        // The rollback comes before the queries are closed. The hourglass is reset here too,
        // because the throw skips the normal end of the method.
        RollbackQuietly(*qrZur);
        for (TGuptaQuery* query : {qrZur, qrZurUpdate, qrZurDelete})
            query->SetOpen(false);
        SetHourglass(false);
        throw EKel(23024, e);
    }
    geUcet->PrepareCodeList();
    geUcet->SetModified(false);
    EnableUcet();
    cmZur->CloseAllLists();
    const int company = Config()->GetCompanyId();
    for (std::uint8_t kind = 0; kind <= 2; ++kind) {
        WritePchCompanyYearKey(pchUR, kind, company, GetYear(), "");
        Config()->NotifyChange(pchUR);
    }
    for (TGuptaQuery* query : {qrZur, qrZurUpdate, qrZurDelete})
        query->SetOpen(false);
    SetHourglass(false);
    if (FromCiselnik)
        SetModalResult(mrOk);
    else
        SetComp(false);
}

// Asks before discarding when one of the saved edits was modified; a true answer from
// MessageStorno keeps the window in editing. Otherwise the stored texts return to their edits by
// matching index, so FSavedEdits and FSavedTexts must keep the same order.
void TFrmPduZur::CancelZur() {
    if (TWinControl* control = ActiveControl())
        control->Perform(WM_CODELISTFLAGOFF, 0, 0);
    bool modified = false;
    for (TGuptaEdit* edit : FSavedEdits)
        modified = modified || edit->Modified();
    if (modified && MessageStorno(""))
        return;
    EnableUcet();
    for (std::size_t i = 0; i < 10; ++i)
        FSavedEdits[i]->SetText(*FSavedTexts[i]);
    if (FromCiselnik)
        SetModalResult(mrCancel);
    else
        SetComp(false);
}
