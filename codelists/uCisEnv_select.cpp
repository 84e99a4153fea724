// The SELECT of a code list.

#include "uCisEnv.h"

#include "KelConvert.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "SysStrings.h"
#include "uScrDf.h"
#include "uSqlClause.h"
#include "uTCiseln.h"

namespace {

bool IsAddressList(const std::string& code) {
    return code == "AD" || code == "AD_LOCAL" || code == "AD_COMPRESS_ONLY";
}

// Unlike the series conditions in BuildSelect, which search within the code, this takes whole
// codes only, so a new card list has to be added here by name.
bool HidesArchivedRows(const std::string& code) {
    static const char* const kLists[] = {"AD",      "AD_LOCAL",   "AD_COMPRESS_ONLY", "SKLKARS",
                                         "SKLKARSTK0", "SKLKARSTK1", "SKLKARSCK",        "SKLKARSNZ"};
    for (const char* list : kLists)
        if (code == list)
            return true;
    return false;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The recycling-fee list holds, per fee, the newest row valid at the date.
std::string RecyclingFeeSelect(const std::string& table, TDateTime validDate) {
    // A row without a date counts as dated 1 January 1900, so it gives way to a row of the same
    // fee with a later date.
    const std::string n = DateTextToSqlLiteral("01.01.1900");
    const std::string v = DateToSqlText(validDate);
    // The limit stands in both the outer and the inner select. With rows of 2020 and 2022 and a
    // date in 2021, the 2022 row must not count as newer, or the fee would vanish from the list. A
    // zero date drops both limits and leaves the newest row.
    const std::string validA = validDate != 0 ? "@nullvalue( a.DMOD, " + n + " ) <= " + v + " and " : "";
    const std::string validB = validDate != 0 ? "@nullvalue( b.DMOD, " + n + " ) <= " + v + " and " : "";
    return "select A.SKREPO AS SKREPO, A.REPOMJ AS REPOMJ_CIS, A.NZREPO AS NZREPO, A.DMOD AS DMOD from " + table +
           " a " + "where " + validA + "not exists( select  b.DMOD from " + table + " b " + "where " + validB +
           "@nullvalue( b.DMOD, " + n + " ) > @nullvalue( a.DMOD, " + n + " ) " + "AND a.SKREPO = b.SKREPO ) order by 1";
}

}  // namespace

// Sql is assigned only when a statement is complete, so an exception leaves the caller's text
// unchanged. A ready FullSql is taken as it is, without series, archive condition or order.
void TCiselnikEnvironment::BuildSelect(std::string& Sql) {
    if (!Current)
        throw EKel(21116);
    TCiselnik& d = *Current;
    const std::string code = UpperCase(d.TableCode());
    if (!d.FullSql.empty()) {
        Sql = d.FullSql;
        return;
    }
    // Comes before the check of the columns because this select names its own and needs none from
    // the descriptor.
    if (Contains(code, "SKREPO")) {
        Sql = RecyclingFeeSelect(PhysicalTableNameOf("SKREPO", GetCompany(), GetYear()), d.ValidDate());
        return;
    }
    if (d.SelectColumns().empty())
        throw EKel(21117);

    std::string s;
    // The template counts only while FromTable is empty; an explicit table replaces it.
    if (!d.TableTemplate().empty() && d.FromTable().empty()) {
        std::string columns = d.SelectColumns();
        if (code == "AD_COMPRESS_ONLY" || code == "SKLKARS") {
            if (code == "AD_COMPRESS_ONLY")
                GetAddressSearchColumns(columns);
            else
                GetCardSearchColumns(columns);
            // Written back so that the descriptor names the columns the statement really reads.
            d.SetSelectColumns(columns);
        }
        std::string from;
        ExpandNames(d.TableTemplate(), GetCompany(), from, GetYear());
        s = "SELECT " + columns + " FROM " + from;
    } else if (!d.FromTable().empty()) {
        std::string columns = d.SelectColumns();
        if (code == "AD_COMPRESS_ONLY")
            GetAddressSearchColumns(columns);
        s = "SELECT " + columns + " FROM " + d.FromTable();
    }

    // The series go in as literals, whatever the caller's text holds.
    std::string w;
    if (IsAddressList(code))
        w = " RA = " + SqlStringLiteral(AddressSeries);
    // Searched for within the code, so that variants such as SKLKARSTK0 get the series condition
    // too.
    if (Contains(code, "SKLKARS"))
        w = " RS = " + SqlStringLiteral(StockSeries);
    if (Contains(code, "SPKA"))
        w = " RS = " + SqlStringLiteral(StockSeries);
    if (Contains(code, "SKLCN_"))
        w = " RS = " + SqlStringLiteral(StockSeries);
    // The test for NULL is needed because FLOR != 'A' is not true for a NULL, and rows never
    // marked would disappear from the list.
    if (HidesArchivedRows(code) && !d.ShowArchived())
        w += std::string(w.empty() ? "" : " and ") + " ( FLOR != 'A' or FLOR IS NULL )";

    // The descriptor's condition stands in parentheses, so that an OR in it
    // cannot reach past the series and archive conditions.
    if (!d.Where().empty() && !w.empty())
        s += " WHERE ( " + d.Where() + " ) AND " + w;
    else if (!d.Where().empty())
        s += " WHERE " + d.Where();
    else if (!w.empty())
        s += " WHERE " + w;

    if (d.OrderBy().empty())
        throw EKel(21119);
    Sql = s + " ORDER BY " + d.OrderBy() + " " + d.OrderDirection();
}
