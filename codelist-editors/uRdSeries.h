#pragma once
// The document series kept in step across their tables: a cash desk (PKL)
// stands in a year's series table under PKL, PKP and PKV; cash-desk and
// bank-statement (BVY) series are listed once per company in the group
// series table of their kind, with the closing balances a series added to a
// year opens with. Each routine raises on failure and, without Commit,
// leaves its writes to the caller's transaction on the shared connection.

#include <string>

// 1 gives "001".
std::string FormatCompanyNumber(int Company);
// 5 gives "05".
std::string FormatShortYear(int Year);

// The series code removed from the group series table of a PKL or BVY kind
// when no year of the company still has it; any other kind: nothing.
void ReleaseGroupSeries(int Company, const std::string& DocumentKind, const std::string& SeriesCode, bool Commit);
// The PKP and PKV rows of a cash desk brought in line with its PKL row of
// the year: "I" inserts them (an existing one is updated), "U" updates
// them, "D" deletes them; EKel 24454 for another action.
void SyncCashDeskSeries(int Company, int ShortYear, const std::string& SeriesCode, const std::string& Action,
                        bool Commit);
// The series code entered in the group series table of a PKL or BVY kind,
// and the series row of the four-digit year given the opening balances of
// the next later year that has the series, else the group's closing ones.
void RegisterGroupSeries(int Company, int Year, const std::string& DocumentKind, const std::string& SeriesCode,
                         bool Commit);
