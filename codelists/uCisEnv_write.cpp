// Writing one row of a code list: the insert of a new entry and the update
// of an entry in place, with the value forms of each engine.

#include "uCisEnv.h"

#include "KelErrors.h"
#include "KelMessages.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uCisEnv_sql.h"
#include "uTCiseln.h"

using namespace cisenv;

namespace {

// Writes one row of a code list, as a new row or over the one its key finds. Columns and Values
// run in parallel with the key first, and TValueForms, built from the table's date columns, gives
// each value its SQL form. Both methods work on the shared WorkQuery and, without Commit, leave a
// successful write uncommitted for the caller. InsertRow also drops the cached lists of the table;
// UpdateRowInPlace does not.
void CheckSameLength(const std::vector<std::string>& Columns, const std::vector<std::string>& Values) {
    if (Columns.size() != Values.size())
        throw EKel(21120);
}

}  // namespace

bool TCiselnikEnvironment::InsertRow(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                                     const std::vector<std::string>& Values, bool Commit) {
    Current = Ciselnik;
    bool result = true;
    const std::string table = WriteTable(*this, *Ciselnik);
    CheckSameLength(Columns, Values);
    // Two empty lists pass the length check, so emptiness is tested before the first value is
    // read.
    if (Values.empty() || Values[0].empty()) {
        ShowMessageDlg("Není vyplněn klíčový sloupec.", "", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
        return false;
    }
    const TValueForms forms{DateColumnsOf(table)};
    std::string columns = Columns[0];
    std::string values = forms.Term(Columns[0], Values[0]);
    // An empty column name ends the list: A, B, "", D writes A and B only.
    for (std::size_t i = 1; i < Columns.size() && !Columns[i].empty(); ++i) {
        columns += ", " + Columns[i];
        values += ", " + forms.Value(Columns[i], Values[i]);
    }
    const std::string sql = "INSERT INTO " + table + "(" + columns + " ) VALUES( " + values + " )";
    try {
        WorkQuery->SetOpen(false);
        WorkQuery->SetSQL(sql);
        WorkQuery->Execute();
        if (Commit)
            WorkQuery->Commit();
    } catch (const std::exception& e) {
        // Done whatever Commit says, unlike in UpdateRowInPlace.
        RollbackQuietly(*WorkQuery);
        result = false;
        if (!ReportSqlError(e, Values[0]))
            throw EKel(21044, e);
    }
    try {
        // Also reached after a recognised error, with result false. A failure here raises 21036
        // although the row may already be committed.
        InvalidateListsOf(table);
    } catch (const std::exception&) {
        throw EKel(21036);
    }
    CurrentListName.clear();
    return result;
}

bool TCiselnikEnvironment::UpdateRowInPlace(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                                            const std::vector<std::string>& Values, bool Commit,
                                            bool ReportErrors) {
    Current = Ciselnik;
    const std::string table = WriteTable(*this, *Ciselnik);
    CheckSameLength(Columns, Values);
    const TKeyRule rule = KeyRuleOf(Ciselnik->TableCode());
    const std::size_t setStart = static_cast<std::size_t>(rule.SetStart);
    // A code list of its code column alone (TPPL) has nothing to rewrite.
    if (setStart >= Columns.size() || Columns[setStart].empty())
        return true;
    const TValueForms forms{DateColumnsOf(table)};
    std::string set = Columns[setStart] + " = " + forms.Value(Columns[setStart], Values[setStart]);
    for (std::size_t i = setStart + 1; i < Columns.size() && !Columns[i].empty(); ++i)
        set += ", " + Columns[i] + " = " + forms.Value(Columns[i], Values[i]);

    std::string where;
    if (Values[0].empty())
        where = Columns[0] + " IS NULL ";
    else
        where = Columns[0] + " = " + forms.Term(Columns[0], Values[0]);
    // The rule may ask for more columns than were passed: PRMUOP with three gives min(4, 3) = 3,
    // which keeps the loop inside Values.
    const std::size_t keyColumns = std::min<std::size_t>(static_cast<std::size_t>(rule.KeyColumns), Columns.size());
    const bool operation = UpperCase(Ciselnik->TableCode()) == "OP";
    for (std::size_t i = 1; i < keyColumns; ++i) {
        // OP's third column is in the SET list too, so the stored row still has the old value; the
        // new one would miss it once changed.
        const std::string& value = operation && i == 2 ? OldOperationATMD : Values[i];
        where += " and " + forms.EqualsOrIsNull(Columns[i], value);
    }
    bool found = false;
    try {
        // HasRow closes the cursor again, so the UPDATE can be set directly.
        found = HasRow(*WorkQuery, "SELECT * FROM " + table + " WHERE " + where);
        if (found) {
            WorkQuery->SetSQL("UPDATE " + table + " SET " + set + " WHERE " + where);
            WorkQuery->Execute();
            if (Commit)
                WorkQuery->Commit();
        }
    } catch (const std::exception& e) {
        // Without Commit the transaction is the caller's to roll back.
        if (Commit)
            RollbackQuietly(*WorkQuery);
        // Passes the original exception on unchanged, with no message shown.
        if (!ReportErrors)
            throw;
        if (ReportSqlError(e, Values[0]))
            return false;
        throw EKel(21043, e);
    }
    // An update that meets no row has written nothing: the editor must not
    // take it for a success.
    if (!found)
        throw EKel(21043);
    return true;
}
