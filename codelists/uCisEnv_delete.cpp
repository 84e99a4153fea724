// Deleting one row of a code list, the usage check before it, the key
// condition and the existence test of the entry editors, and the list-cache
// operations that follow a write.

#include "uCisEnv.h"

#include "KelErrors.h"
#include "KelMessages.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uCisEnv_sql.h"
#include "uScrDf.h"
#include "uTCiseln.h"
#include "uTstFK.h"

using namespace cisenv;

namespace {

// Finds where codes are used, deletes one row, tests whether a row exists and marks cached lists
// stale. DeleteRow and RowExists both get the physical table from RowTableOf and the WHERE text
// from BuildKeyCondition, then run it on WorkQuery; DeleteRow ends in InvalidateList.
// CheckCodeNotUsed is a separate step that DeleteRow does not call, so a usage check has to come
// before it. Several methods set Current as a side effect, and GetKeyColumn later reads it.
constexpr int kDataVersion = 600;

// Matches exact upper-case codes, so the caller converts first. A null result means no usage list
// exists for the code, which CheckCodeNotUsed turns into an error rather than into "not used".
const std::vector<TCodeReference>* UsageListOf(const std::string& code) {
    if (code == "KDME")
        return &CurrencyReferences;
    if (code == "KDMJ")
        return &UnitReferences;
    if (code == "RA")
        return &AddressSeriesReferences;
    if (code == "EMAUC")
        return &MailAccountReferences;
    if (code == "SKLUC")
        return &StockAccountReferences;
    if (code == "AD")
        return &AddressReferences;
    return nullptr;
}

}  // namespace

// FromTable, when set, takes the place of the table code as the name whose cached lists go stale.
// For literal rows the early return leaves CurrentListName as it was, though Current has already
// changed.
void TCiselnikEnvironment::InvalidateList(TCiselnik* Ciselnik) {
    Current = Ciselnik;
    std::string name = UpperCase(Ciselnik->TableCode());
    if (!Ciselnik->FromTable().empty())
        name = Ciselnik->FromTable();
    // A list of literal rows is never read from the database.
    if (Ciselnik->LiteralRows.Count() != 0)
        return;
    InvalidateListsOf(name);
    CurrentListName.clear();
}

// Besides answering, this makes Ciselnik the Current list.
bool TCiselnikEnvironment::ListNeedsRequery(TCiselnik* Ciselnik) {
    Current = Ciselnik;
    return IsListStale(WriteTable(*this, *Ciselnik));
}

// Starts from the key of CurrentList, empty when there is none. Unless OwnKeyOnly is set, a
// non-empty key column of Current overrides it, so the answer depends on which list was made
// Current last.
void TCiselnikEnvironment::GetKeyColumn(bool OwnKeyOnly, std::string& Column) {
    Column = CurrentList ? CurrentList->KeyColumn : std::string();
    if (!OwnKeyOnly && Current && !Current->KeyColumn().empty())
        Column = Current->KeyColumn();
}

// Returns true when a reference to the code was found and false when none was. Values[0] is the
// code and Values[1], if given, its series; a table code without a usage list raises 21485.
bool TCiselnikEnvironment::CheckCodeNotUsed(const std::string& TableCode, const std::vector<std::string>& /*Columns*/,
                                            const std::vector<std::string>& Values, bool ShowMessage) {
    const std::string code = UpperCase(TableCode);
    const std::vector<TCodeReference>* references = UsageListOf(code);
    if (!references)
        throw EKel(21485);
    const std::string value = Values.empty() ? std::string() : Values[0];
    const std::string series = Values.size() > 1 ? Values[1] : std::string();
    // The currencies and units are shared by every company; the others are
    // the current company's own.
    const bool everyCompany = code == "KDME" || code == "KDMJ";
    const int company = GetCompany();
    // The series narrows the search only for references that name a series column; for the others
    // the code alone decides.
    auto used = [&](const TCodeReference& reference, const std::string& physical) {
        const std::string column(reference.Column);
        std::string sql = "SELECT " + column + " FROM " + physical + " WHERE " + column + " = " + Literal(value);
        if (!reference.SeriesColumn.empty())
            sql += " AND " + std::string(reference.SeriesColumn) + " = " + Literal(series);
        UsageQuery->SetOpen(false);
        return UsageQuery->ExecDirect(sql);
    };
    // Expands a logical table into the physical ones to search. With two years for the current
    // company and one for another, a per-year table gives three names for KDME but two for RA. A
    // table of neither kind is searched once under its own name.
    auto physicalNames = [&](const std::string& table) {
        std::vector<std::string> names;
        const std::uint8_t kind = TableKindOfVersion(kDataVersion, table);
        if (kind == nkCompany) {
            for (int c : Companies)
                if (everyCompany || c == company)
                    names.push_back(PhysicalTableNameOf(table, c, -1));
        } else if (kind == nkCompanyYear) {
            for (const TCompanyYear& pair : CompanyYears)
                if (everyCompany || pair.Company == company)
                    names.push_back(PhysicalTableNameOf(table, pair.Company, pair.Year));
        } else {
            names.push_back(table);
        }
        return names;
    };
    // References are tried from the end of the list, and the first hit ends the search, so at most
    // one message appears.
    for (auto reference = references->rbegin(); reference != references->rend(); ++reference)
        for (const std::string& physical : physicalNames(std::string(reference->Table)))
            if (used(*reference, physical)) {
                if (ShowMessage)
                    ShowMessageDlg("Řádek v číselníku nelze smazat. Kód \"" + value + "\" byl již použit.", "",
                                   TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
                return true;
            }
    return false;
}

void TCiselnikEnvironment::BuildKeyCondition(const std::vector<std::string>& Columns,
                                             const std::vector<std::string>& Values, std::string& Condition,
                                             const std::string& Table) {
    // Columns and Values pair up by index, so their sizes must agree before anything is built.
    if (Columns.size() != Values.size())
        throw EKel(21120);
    Condition.clear();
    if (Columns.empty())
        return;
    // "NULL" is a code like any other, only an empty value is none.
    const TValueForms forms{Table.empty() ? std::set<std::string>() : DateColumnsOf(Table)};
    Condition = forms.EqualsOrIsNull(Columns[0], Values[0]);
    // An empty column name ends the key: {"DRDK", "DE", ""} gives two terms joined by AND, and
    // whatever follows the empty name is left out. The first column is not tested this way.
    for (std::size_t i = 1; i < Columns.size() && !Columns[i].empty(); ++i)
        Condition += " AND " + forms.EqualsOrIsNull(Columns[i], Values[i]);
}

// Deleting matters only for SKLSPKA, which is then addressed by company and year directly. A
// non-empty FromTable wins over both ways of finding the name.
std::string TCiselnikEnvironment::RowTableOf(TCiselnik* Ciselnik, bool Deleting) {
    const std::string code = UpperCase(Ciselnik->TableCode());
    std::string table;
    // The cached names of these lists carry series and context suffixes.
    if (code == "AD" || (Deleting && code == "SKLSPKA"))
        table = PhysicalTableNameOf(code, GetCompany(), GetYear());
    else
        GetTableName(code, nullptr, table);
    if (!Ciselnik->FromTable().empty())
        table = Ciselnik->FromTable();
    return table;
}

// True means the row was deleted; false means the user declined or a database error was already
// reported. A missing row or an unreported error raises 21145. With Commit false a successful
// delete stays open in WorkQuery's transaction for the caller to finish.
bool TCiselnikEnvironment::DeleteRow(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                                     const std::vector<std::string>& Values, bool Commit) {
    bool result = true;
    if (Ciselnik->ConfirmDelete()) {
        std::string item = Values.empty() ? std::string() : Values[0];
        // The question shows "code - second value", except when the second key column is DE; then
        // the code stands alone.
        if (Values.size() >= 2 && !(Columns.size() >= 2 && Columns[1] == "DE")) {
            std::string first = Values[0];
            const std::string upper = UpperCase(first);
            // On Firebird a date key may arrive as a CAST expression, so only its quoted text is
            // shown. In CAST('ABC' AS DATE) the quotes are at 5 and 9, and substr(6, 3) gives ABC.
            // Without a closing quote the text stays whole. Only the message changes, not the key
            // used for the delete.
            if (OnFirebird() && upper.find("CAST") != std::string::npos && upper.find("DATE") != std::string::npos) {
                const std::size_t open = first.find('\'');
                const std::size_t close = open == std::string::npos ? open : first.find('\'', open + 1);
                if (close != std::string::npos)
                    first = first.substr(open + 1, close - open - 1);
            }
            item = first + " - " + Values[1];
        }
        const int answer = ShowMessageDlg("Smazat položku \"" + item + "\" z číselníku", "",
                                          TMsgDlgType::mtConfirmation, 2, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
        if (answer != mrYes)
            return false;
    }
    Current = Ciselnik;
    const std::string table = RowTableOf(Ciselnik, true);
    std::string condition;
    BuildKeyCondition(Columns, Values, condition, table);
    bool found = false;
    try {
        // The row is looked up first so that a missing one can be told apart from a deleted one
        // after the try block.
        found = HasRow(*WorkQuery, "SELECT * FROM " + table + " WHERE " + condition);
        if (found) {
            WorkQuery->SetSQL("DELETE FROM " + table + " WHERE " + condition);
            WorkQuery->Execute();
            if (Commit)
                WorkQuery->Commit();
        }
    } catch (const std::exception& e) {
        // The rollback happens whatever Commit says.
        RollbackQuietly(*WorkQuery);
        result = false;
        if (!ReportSqlError(e, Values.empty() ? std::string() : Values[0]))
            throw EKel(21145, e);
    }
    // A delete that met no row deleted nothing: the editor must not report
    // the entry gone.
    if (!found && result)
        throw EKel(21145);
    // Also reached after a reported error, but not after a raised one.
    InvalidateList(Ciselnik);
    return result;
}

// Uses the same key condition as DeleteRow, so both agree on which row a key means. Makes Ciselnik
// Current.
bool TCiselnikEnvironment::RowExists(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                                     const std::vector<std::string>& Values) {
    Current = Ciselnik;
    const std::string table = RowTableOf(Ciselnik, false);
    std::string condition;
    BuildKeyCondition(Columns, Values, condition, table);
    WorkQuery->SetOpen(false);
    return WorkQuery->ExecDirect("SELECT * FROM " + table + " WHERE " + condition);
}

// Works from a code alone, so neither FromTable nor literal rows are considered and Current stays
// unchanged.
void TCiselnikEnvironment::ReloadList(const std::string& Code) {
    InvalidateListsOf(UpperCase(Code));
    CurrentListName.clear();
}
