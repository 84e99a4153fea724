/*
 * Keeps the tables of document series in step within a company: it copies a cash desk's PKL row to
 * its PKP and PKV rows, enters or removes a series in the company's group table, and carries
 * balances into a year's row. Table names are put together from text: company 1 and year 5 give
 * RD00105 for the year's table, and kind PKL gives RDPKL001 for the group. The group routines
 * learn from the company's RR table which year tables to look through. Values are bound as
 * parameters, and a routine commits only if its caller asks for it.
 */
#include "uRdSeries.h"

#include "KelDates.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "cQueryG.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Queries of one routine on the shared connection, freed with it.
class TSeriesQueries {
public:
    // Each query is given the raw pointer of the one database object held here, so they work on
    // the same connection and a commit through one covers the writes of the others.
    explicit TSeriesQueries(int Count) : FDatabase(std::make_unique<TKelDatabase>(nullptr)) {
        for (int i = 0; i < Count; ++i) {
            auto query = std::make_unique<TGuptaQuery>(nullptr);
            query->SetDatabase(FDatabase.get());
            query->CursorPreservation = false;
            query->SetResultSetMode(false);
            FQueries.push_back(std::move(query));
        }
    }
    // No exception may leave a destructor, least of all while another one is on its way, so each
    // close is guarded by itself and a failure does not keep the remaining queries from being
    // closed.
    ~TSeriesQueries() {
        for (auto& query : FQueries) {
            try {
                query->SetOpen(false);
            } catch (const std::exception&) {
                // The query goes anyway; the routine's own error is the one told.
            }
        }
    }
    TSeriesQueries(const TSeriesQueries&) = delete;
    TSeriesQueries& operator=(const TSeriesQueries&) = delete;

    TGuptaQuery& operator[](std::size_t i) { return *FQueries[i]; }

private:
    // Must be declared before FQueries: members are destroyed in reverse order, so the queries go
    // before the database they point to.
    std::unique_ptr<TKelDatabase> FDatabase;
    std::vector<std::unique_ptr<TGuptaQuery>> FQueries;
};

void Prepare(TGuptaQuery& Query, const std::string& Sql) {
    Query.SetOpen(false);
    Query.SetSQL(Sql);
    Query.Prepare();
}

void Bind(TGuptaQuery& Query, const char* Name, const std::string& Value) { Query.ParamByName(Name).SetAsString(Value); }

// The kind becomes part of the group table's name, so this test has to come before that name is
// built.
bool IsGroupKind(const std::string& Kind) { return Kind == "PKL" || Kind == "BVY"; }

// Expects the year in two digits: 5 gives RD00105, but 2005 would not be shortened and would give
// RD0012005.
std::string YearTable(const std::string& Company, int ShortYear) { return "RD" + Company + FormatShortYear(ShortYear); }

// Whether the year's series table holds the series row of the kind.
bool YearHasSeries(TGuptaQuery& Query, const std::string& Table, const std::string& Kind, const std::string& Series) {
    Prepare(Query, "SELECT RD FROM " + Table + " WHERE DE = :bDE AND RD = :bRD");
    Bind(Query, "bDE", Kind);
    Bind(Query, "bRD", Series);
    const bool found = Query.Execute() == fsRow;
    // Closed at once, so that no cursor stays on one year's table while the next is asked.
    Query.SetOpen(false);
    return found;
}

// The years of the company as RR gives them, oldest first; Later: only
// those after the four-digit year.
std::vector<int> YearsOf(TGuptaQuery& Query, const std::string& Company, int After) {
    // RR is the two-digit year that table names need, but filter and order use the four-digit
    // RRRR, so 1999 comes before 2000 although 99 is greater than 0. An After of 0 drops the
    // filter and gives the years of the whole table. The list is read to its end before it is
    // returned, which leaves the caller free to run other statements.
    std::vector<int> years;
    Prepare(Query, "SELECT RR FROM RR" + Company + (After > 0 ? " WHERE RRRR > :bRRRR" : "") + " ORDER BY RRRR");
    if (After > 0)
        Query.ParamByName("bRRRR").SetAsInteger(After);
    for (std::uint8_t status = Query.Execute(); status == fsRow || status == fsRowStatus2; status = Query.FetchNext())
        years.push_back(Query.Columns(0)->AsInteger());
    Query.SetOpen(false);
    return years;
}

// The order of the members must match the column order of the SELECT in SyncCashDeskSeries,
// because the struct is filled by position.
struct TCashDeskValues {
    std::string NZRD, II, ATZPPD, IIJDU;
};

// Used by the INSERT and the UPDATE alike, so both statements must keep these five parameter
// names. The INSERT binds its bDe separately.
void BindCashDesk(TGuptaQuery& Query, const std::string& Series, const TCashDeskValues& Values) {
    Bind(Query, "bRd", Series);
    Bind(Query, "bNzRd", Values.NZRD);
    Bind(Query, "bII", Values.II);
    Bind(Query, "bATZPPD", Values.ATZPPD);
    Bind(Query, "bIIJDU", Values.IIJDU);
}

// The PKP and PKV rows of the series set to the PKL row's values, bound so
// that no value alters the statement and an empty one stays NULL.
void UpdateCashDesks(TGuptaQuery& Query, const std::string& Table, const std::string& Series,
                     const TCashDeskValues& Values) {
    Prepare(Query, "UPDATE " + Table +
                       " SET NZRD = :bNzRd, II = :bII, ATZPPD = :bATZPPD, IIJDU = :bIIJDU"
                       " WHERE (DE = 'PKP' OR DE = 'PKV') AND RD = :bRd");
    BindCashDesk(Query, Series, Values);
    Query.Execute();
}

}  // namespace

// The width pads but never cuts: 1 gives "001", while 1234 stays "1234".
std::string FormatCompanyNumber(int Company) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", Company);
    return text;
}

// Pads in the same way, so a four-digit year stays as it is and has to be shortened by the caller
// beforehand.
std::string FormatShortYear(int Year) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", Year);
    return text;
}

void ReleaseGroupSeries(int Company, const std::string& DocumentKind, const std::string& SeriesCode, bool Commit) {
    if (!IsGroupKind(DocumentKind))
        return;
    TSeriesQueries queries(2);
    const std::string company = FormatCompanyNumber(Company);
    // The first year that still holds the series ends the routine before anything is deleted. A
    // caller that removes the series from a year must therefore delete that year's row first, or
    // it is found here.
    for (int year : YearsOf(queries[0], company, 0))
        if (YearHasSeries(queries[1], YearTable(company, year), DocumentKind, SeriesCode))
            return;
    Prepare(queries[1], "DELETE FROM RD" + DocumentKind + company + " WHERE RD = :bRD");
    Bind(queries[1], "bRD", SeriesCode);
    queries[1].Execute();
    if (Commit)
        queries[1].Commit();
}

void SyncCashDeskSeries(int Company, int ShortYear, const std::string& SeriesCode, const std::string& Action,
                        bool Commit) {
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    const std::string table = YearTable(FormatCompanyNumber(Company), ShortYear);
    if (Action == "I" || Action == "U") {
        // If the year has no PKL row, these values stay empty and are written on all the same.
        TCashDeskValues values;
        Prepare(query, "SELECT NZRD, II, ATZPPD, IIJDU FROM " + table + " WHERE DE = 'PKL' AND RD = :bRd");
        Bind(query, "bRd", SeriesCode);
        if (query.Execute() == fsRow)
            values = {query.Columns(0)->GetAsString(), query.Columns(1)->GetAsString(),
                      query.Columns(2)->GetAsString(), query.Columns(3)->GetAsString()};
        query.SetOpen(false);
        if (Action == "U") {
            UpdateCashDesks(query, table, SeriesCode, values);
        } else {
            // The two kinds are inserted one by one, so a row that already exists for one does not
            // stop the other.
            for (const char* kind : {"PKP", "PKV"}) {
                Prepare(query, "INSERT INTO " + table +
                                   " (DE, RD, II, NZRD, ATZPPD, IIJDU ) VALUES (:bDe, :bRd, :bII, :bNzRd, :bATZPPD, "
                                   ":bIIJDU )");
                Bind(query, "bDe", kind);
                BindCashDesk(query, SeriesCode, values);
                try {
                    query.Execute();
                } catch (const ESql805&) {
                    // The row is there: it takes the PKL row's values.
                    TqrWrk update;
                    // The update covers both kinds at once. If only PKP existed, it is updated
                    // here and PKV is inserted in the next round; if only PKV existed, the PKP row
                    // just inserted is set again to the same values.
                    UpdateCashDesks(*update.Query, table, SeriesCode, values);
                }
            }
        }
    } else if (Action == "D") {
        Prepare(query, "DELETE FROM " + table + " WHERE (DE = 'PKP' OR DE = 'PKV') AND RD = :bRd");
        Bind(query, "bRd", SeriesCode);
        query.Execute();
    } else {
        // The action is compared exactly, so a small "i" ends here too, before any write or
        // commit.
        throw EKel(24454);
    }
    if (Commit)
        query.Commit();
}

void RegisterGroupSeries(int Company, int Year, const std::string& DocumentKind, const std::string& SeriesCode,
                         bool Commit) {
    if (!IsGroupKind(DocumentKind))
        return;
    TSeriesQueries queries(3);
    const std::string company = FormatCompanyNumber(Company);
    const std::string group = "RD" + DocumentKind + company;
    // Looking first keeps the code from being entered twice when the series is already known from
    // another year.
    Prepare(queries[0], "SELECT RD FROM " + group + " WHERE RD = :bRD");
    Bind(queries[0], "bRD", SeriesCode);
    const bool listed = queries[0].Execute() == fsRow;
    queries[0].SetOpen(false);
    if (!listed) {
        Prepare(queries[0], "INSERT INTO " + group + " (RD) VALUES (:bRD)");
        Bind(queries[0], "bRD", SeriesCode);
        queries[0].Execute();
    }
    std::string source;
    // The years come oldest first and only from after Year, so the first hit is the nearest later
    // one. For 2005, with the series in 2007 and 2009, the source is the table of 2007.
    for (int year : YearsOf(queries[2], company, Year)) {
        const std::string table = YearTable(company, year);
        if (YearHasSeries(queries[0], table, DocumentKind, SeriesCode)) {
            source = table;
            break;
        }
    }
    if (source.empty()) {
        // Without a later year the group's own closing balances are used. The row inserted above
        // was given only its RD, and COALESCE turns a balance that is NULL into 0.
        Prepare(queries[0], "SELECT COALESCE(KZTU, 0), COALESCE(KZVA, 0) FROM " + group + " WHERE RD = :bRD");
    } else {
        Prepare(queries[0],
                "SELECT COALESCE(PZTU, 0), COALESCE(PZVA, 0) FROM " + source + " WHERE DE = :bDE AND RD = :bRD");
        // Only the year table's statement contains bDE; bRD occurs in both and is bound after the
        // branch.
        Bind(queries[0], "bDE", DocumentKind);
    }
    Bind(queries[0], "bRD", SeriesCode);
    double home = 0;
    double foreign = 0;
    if (queries[0].Execute() == fsRow) {
        home = queries[0].Columns(0)->AsFloat();
        foreign = queries[0].Columns(1)->AsFloat();
    }
    queries[0].SetOpen(false);
    // This is an UPDATE, so the year's row of the series must exist before the routine is called.
    // Year is four digits for the search above and is shortened here for the table name.
    Prepare(queries[1], "UPDATE " + YearTable(company, YearToTwoDigits(Year)) +
                            " SET PZTU = :bPzTu, PZVA = :bPzVa WHERE DE = :bDE AND RD = :bRD");
    queries[1].ParamByName("bPzTu").SetAsFloat(home);
    queries[1].ParamByName("bPzVa").SetAsFloat(foreign);
    Bind(queries[1], "bDE", DocumentKind);
    Bind(queries[1], "bRD", SeriesCode);
    queries[1].Execute();
    // The commit also covers the group row inserted through queries[0], since the queries share
    // one connection.
    if (Commit)
        queries[1].Commit();
}
