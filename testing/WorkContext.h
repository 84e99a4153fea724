#pragma once
// The work context of the tests: a database of the information system on
// the program's engine, for two companies with two years each, and the
// context that KelTalk itself never sets (start level, user, company, year,
// work date, company variant, application kind), set for a test and put
// back after it. How a test uses it: README.md beside this file.
//
// The database is made by the database builder once per state of the
// builder and the bridges (a template kept in the build tree) and copied
// for each test program, where it becomes the shared connection's database.

#include "DateTime.h"
#include "uCfgDef.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace testkit {

enum class WorkEngine { SqlBase, FirebirdEmbedded };

// Registers the database of the test program; call once, from a static
// initialiser of the test program (the engine is one per process).
bool RegisterWorkContextEnvironment(WorkEngine Engine);
WorkEngine WorkContextEngine();
bool WorkOnFirebird();

// What the database holds.
inline constexpr int kWorkCompanies[] = {1, 2};
inline constexpr int kWorkYears[] = {2023, 2024};
inline constexpr int kAdminUser = 1;   // "Správce": the built-in administrator of the rights check
inline constexpr int kNormalUser = 7;  // "Novák": rights granted to him and to his group
inline constexpr int kGuestUser = 8;   // "Host": no rights, no group
inline constexpr int kUserGroup = 50;  // "Účetní", Novák's group
// The row marking: stock series 80 of company 1 holds kMarkedCards cards
// (IDKA 1 ..), none marked; its mark catalogue names all sixteen marks,
// mark kNovakMark owned by Novák and kAdminMark by the administrator;
// series 01 has catalogue rows for the marks 0 to 9 only.
inline constexpr const char* kMarkedSeries = "80";
inline constexpr int kMarkedCards = 801;
inline constexpr int kNovakMark = 3;
inline constexpr int kAdminMark = 5;
// The price lists of company 1: stock series 60 with the price groups MO,
// VO, EX and NA, the price lists 1 (covers MO and VO), 2 (VO) and 3 (EX),
// the cards 1 to 6 with their prices in the lists, and the unit conversion
// pairs 1-2 (card 1 stored first) and 3-1 (card 1 stored second); series
// 01 holds the discount methods S10, VO5 and AKCE. What the cards hold:
// WorkContextRows.cpp.
inline constexpr const char* kPriceSeries = "60";

// The database's name on the shared connection and the folder of its file.
std::string WorkDatabaseName();
std::filesystem::path WorkDatabaseFolder();
// A fresh copy of the template (under a new name) becomes the shared
// connection's database, so that what earlier tests wrote is gone; the
// periods read before are forgotten and the context in force is set again
// on it. No query of the test may be open.
void RenewWorkDatabase();
// A work database that several programs use at once: a copy of the template
// named Name in Folder (for Firebird a folder of the server at Server, an
// empty Server meaning the embedded engine). ShareWorkDatabase makes the
// copy for a Firebird server's data folder or a SQLite file in this
// program's work folder; UseWorkDatabaseAt makes it the shared connection's
// database in this program, as RenewWorkDatabase does with a fresh copy.
// A child program started with WorkDatabaseAtEnvironment(At) in its
// environment takes it instead of a copy of its own.
struct WorkDatabaseAt {
    std::string Folder;
    std::string Name;
    std::string Server;
};
WorkDatabaseAt ShareWorkDatabase(const std::string& Name, const std::filesystem::path& ServerFolder = {},
                                 const std::string& Server = {});
void UseWorkDatabaseAt(const WorkDatabaseAt& At);
std::pair<std::string, std::string> WorkDatabaseAtEnvironment(const WorkDatabaseAt& At);

// The physical name of a logical table for a company and full year (the
// year is ignored for tables without one).
std::string WorkTable(const std::string& Table, int Company = 1, int FullYear = 2024);

// Runs a statement on the shared connection and commits it.
void WorkExec(const std::string& Sql);
// Rows of a select, joined by ";", their columns by ",".
std::string WorkRows(const std::string& Sql);

// The context of a test. The year is the accounting year: the work date
// lies in it (15 June unless given), and the accounting year of the
// configuration object follows from the company's periods at that date.
struct WorkContext {
    std::int8_t Level = 0;  // the start context's level
    int Company = 1;        // 0: none chosen
    int Year = 2024;
    TDateTime WorkDate = 0;  // 0: 15 June of Year
    int User = kAdminUser;  // 0: nobody signed in
    std::string UserName{};  // empty: the user's name in the database
    int CompanyVariant = -1;  // -1: none
    std::uint8_t ApplicationKind = 0;
    std::string AddressSeries = "01";  // RA and RS for the parts that need them
    std::string StockSeries = "01";
};

// Sets a context for its lifetime and puts the one before it back: a fresh
// configuration object with the company, user, variant and work date (its
// caches empty), the start level, the application kind and every part
// added below. A work date outside the year raises std::invalid_argument.
class ScopedWorkContext {
public:
    explicit ScopedWorkContext(const WorkContext& Context = {});
    ~ScopedWorkContext();
    ScopedWorkContext(const ScopedWorkContext&) = delete;
    ScopedWorkContext& operator=(const ScopedWorkContext&) = delete;

    const WorkContext& Context() const { return FContext; }

private:
    WorkContext FContext;
    bool FHadPrevious;
    WorkContext FPrevious;
};

// The context in force; Company 0 and User 0 when none is.
const WorkContext& CurrentWorkContext();

// A part of the context that a later subsystem sets from it (the code-list
// environment, for one): Apply runs after the configuration object and the
// level are set, Clear when no context is in force any more. Parts apply in
// the order they were added; add them from the test program's start.
void AddWorkContextPart(const std::string& Name, std::function<void(const WorkContext&)> Apply,
                        std::function<void()> Clear);

// The change notices of the configuration object, in the order they were
// made: each notice's kind and the bytes of its payload record as it was
// recorded. A WorkContextTest starts with none; a test may empty them.
struct CapturedNotice {
    TParamChanged Kind;
    std::string Payload;
};
const std::vector<CapturedNotice>& CapturedNotices();
std::vector<TParamChanged> CapturedNoticeKinds();
void ClearCapturedNotices();
// The capture's entry, which the configuration store's watch of its notices
// calls while the work database is the program's.
void CaptureNotice(TParamChanged Kind, const std::string& Payload);

// A test in the default context on the work database: its SetUp forgets the
// periods read before, sets the context and empties the capture, its
// TearDown puts the context back.
class WorkContextTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A context of the test's own instead of the default one.
    virtual WorkContext TestContext() const { return {}; }

private:
    std::unique_ptr<ScopedWorkContext> FContext;
};

}  // namespace testkit
