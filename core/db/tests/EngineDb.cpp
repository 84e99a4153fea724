/*
 * Prepares one test database before the first test runs and gives the tests short helpers for
 * making tables, running statements and reading results on it. Build switches choose the engine; a
 * global environment, registered before main, pins the database kind, checks the client library
 * and then names the database on the shared connection, in that order. The helpers work through
 * the same connection, so they see what a test has written there. At the end the connection is
 * freed before the databases it used.
 */
#include "EngineDb.h"

#include "FirebirdServer.h"
#include "FirebirdTestDb.h"
#include "SqliteTestDb.h"
#include "WinDirs.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uDbKind.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace dbtest {

namespace {

#if KEL_TEST_FIREBIRD
// A constant tested with plain if keeps the code of both engines compiling in every build.
constexpr bool kFirebird = true;
#else
constexpr bool kFirebird = false;
#endif
#if KEL_TEST_FIREBIRD_SERVER
// The kind and the client library are picked by kFirebird alone, so a server build needs that
// switch as well.
constexpr bool kServer = true;
#else
constexpr bool kServer = false;
#endif

// At most one of the two is filled; with a server both stay null.
struct Engine {
    std::unique_ptr<testkit::SqliteTestDb> sqlite;
    std::unique_ptr<testkit::FirebirdTestDb> firebird;
};

// Built on first use, so the order in which static objects start does not matter.
Engine& TheEngine() {
    static Engine engine;
    return engine;
}

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The kind is decided once per process: pin it before anything asks.
        SetProgramArguments({kFirebird ? "-FIREBIRD" : "-GUPTA"});
        std::string path;
        bool inProgramDir = false;
        // Ends the program at once, since no test could connect without the client library.
        if (!FindFileOnSearchPath(kFirebird ? "Gds32.dll" : "SqlWntm.dll", path, inProgramDir)) {
            std::fprintf(stderr, "the database client of the engine is missing\n");
            std::abort();
        }
        // Confirms that the pinned arguments gave the kind this program was built for.
        const TDbKind kind = GetDbKind();
        if ((kind == dbkFirebird) != kFirebird) {
            std::fprintf(stderr, "wrong database kind %d\n", static_cast<int>(kind));
            std::abort();
        }
        if (kServer) {
            // A server checks the login of the connection, taken from the settings.
            testkit::FirebirdServer& server = testkit::FirebirdServer::Shared();
            // The login goes into the environment before the shared connection is set up; the
            // final 1 replaces a value already there.
            setenv("KEL_DB_USER", server.Login().User.c_str(), 1);
            setenv("KEL_DB_PASSWORD", server.Login().Password.c_str(), 1);
            server.CreateDatabase("KELDB");
            TGuptaDatabase& shared = GetSharedDatabase();
            shared.SetIP(server.Address());
            shared.SetDbDir(server.DataFolder().string());
            shared.SetSqlDatabase("KELDB");
            // The server holds the database, so no local one is made.
            return;
        }
        TGuptaDatabase& shared = GetSharedDatabase();
        if (kFirebird) {
            // The database is made first, because its folder and name are what the connection
            // needs.
            TheEngine().firebird = std::make_unique<testkit::FirebirdTestDb>("KELDB");
            shared.SetDbDir(TheEngine().firebird->Folder().string());
            shared.SetSqlDatabase(TheEngine().firebird->Name());
        } else {
            TheEngine().sqlite = std::make_unique<testkit::SqliteTestDb>("KELDB");
            shared.SetSqlDatabase(TheEngine().sqlite->Name());
        }
    }
    void TearDown() override {
        // The connection goes first, as it may still hold the database that the next lines remove.
        FreeSharedDatabase();
        TheEngine().firebird.reset();
        TheEngine().sqlite.reset();
    }
};

// The initializer runs before main just to register the environment, which the test framework then
// owns and deletes.
const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
    return true;
}();

// Shared by all tests of the program, so no two tables get the same name.
int tableNumber = 0;

}  // namespace

bool IsFirebird() { return kFirebird; }

bool IsFirebirdServer() { return kServer; }

std::string LongTextType() { return kFirebird ? "BLOB SUB_TYPE TEXT" : "LONG VARCHAR"; }

std::string DecimalType(int precision, int scale) {
    return (kFirebird ? "NUMERIC(" : "DECIMAL(") + std::to_string(precision) + "," + std::to_string(scale) + ")";
}

std::string DateTimeType() { return "TIMESTAMP"; }

void Exec(const std::string& sql) { Exec(std::vector<std::string>{sql}); }

// A statement that throws skips the commit, so nothing of the list is committed here.
void Exec(const std::vector<std::string>& sqls) {
    TqrWrk work;
    for (const std::string& sql : sqls)
        work.Query->ExecSql(sql);
    work.Query->CommitDatabase();
}

std::string NewTable(const std::string& columns) {
    // The number is raised first, so the tables are T1, T2 and so on.
    const std::string name = "T" + std::to_string(++tableNumber);
    Exec("CREATE TABLE " + name + " (" + columns + ")");
    return name;
}

std::string TenRows() {
    const std::string t = NewTable("N INTEGER, S VARCHAR(20)");
    std::vector<std::string> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back("INSERT INTO " + t + " VALUES (" + std::to_string(i) + ", 'r" + std::to_string(i) + "')");
    Exec(rows);
    return t;
}

// Db is declared before Query and so exists when the query is bound to it.
QueryOnDb::QueryOnDb() : Db(std::make_unique<TKelDatabase>(nullptr)), Query(std::make_unique<TGuptaQuery>(nullptr)) {
    Query->SetDatabase(Db.get());
}

// The query goes while its database object still exists. The destructor stands here because the
// header only forward-declares both types, and unique_ptr needs them complete to delete them.
QueryOnDb::~QueryOnDb() {
    Query.reset();
    Db.reset();
}

std::string Column0(const std::string& sql) {
    TqrWrk work;
    work.Query->SetSQL(sql);
    std::string all;
    // Execute already fetches the first row, so its status starts the loop; both statuses named
    // here carry a row. A result without rows gives an empty string.
    for (std::uint8_t s = work.Query->Execute(); s == fsRow || s == fsRowStatus2; s = work.Query->Fetch()) {
        if (!all.empty())
            all += ",";
        all += work.Query->Columns(0)->GetAsString();
    }
    return all;
}

}  // namespace dbtest
