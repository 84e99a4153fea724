/*
 * Gives a test program one database on the engine its registered mode picks, and makes, empties
 * and drops tables in it. Registration stores the mode in a process-wide Engine, which SetUp then
 * reads to pin the database kind, create a database or take over the parent's, and point the
 * shared connection at it. The table functions build their SQL from one cached schema model and
 * record in the same Engine which physical tables exist. FreshConfig puts a configuration object
 * with a known context on top.
 */
#include "ConfigTestEnv.h"

#include "DbSchemaModel.h"
#include "FirebirdServer.h"
#include "FirebirdTestDb.h"
#include "ScratchSql.h"
#include "SqliteTestDb.h"
#include "WinDirs.h"
#include "cConfig.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCfgDef.h"
#include "uDbKind.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace testkit {

namespace {

// ChildEnvironment writes these four and a child's SetUp reads them back. The first only marks the
// process as a child; the others carry what a parent learns by creating the database.
constexpr const char* kChild = "KEL_CFG_CHILD";
constexpr const char* kChildName = "KEL_CFG_DB_NAME";
constexpr const char* kChildDir = "KEL_CFG_DB_DIR";
constexpr const char* kChildAddress = "KEL_CFG_DB_ADDRESS";
constexpr const char* kDbName = "KELCFG";

struct Engine {
    ConfigDbMode Mode = ConfigDbMode::SqlBase;
    std::unique_ptr<SqliteTestDb> Sqlite;
    std::unique_ptr<FirebirdTestDb> Firebird;
    std::string Name, Folder, Address;
    std::set<std::string> Made;  // physical names of the tables made so far
};

// Built on first use, so registration from a static initialiser works whatever order the program's
// statics are initialised in.
Engine& TheEngine() {
    static Engine engine;
    return engine;
}

// An unset variable reads as empty text, because a std::string must not be built from a null
// pointer.
const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Ends the whole process, so that no test runs against the wrong engine or without a client.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "configuration test environment: %s\n", what.c_str());
    std::abort();
}

// Built once and kept to the end of the process, so table pointers found in it stay usable between
// calls.
const TSchemaModel& Model() {
    static const TSchemaModel model = BuildSchemaModel();
    return model;
}

TSqlWriter Writer() { return TSqlWriter(Model(), ConfigEngine(), kTestCompany, kTestFullYear); }

class ConfigEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // As the program's start does, before anything reads configuration.
        InitializeConfig();
        Engine& e = TheEngine();
        const bool firebird = e.Mode != ConfigDbMode::SqlBase;
        // The kind is decided once per process: pin it before anything asks.
        SetProgramArguments({firebird ? "-FIREBIRD" : "-GUPTA"});
        std::string path;
        bool inProgramDir = false;
        // Only whether the client is found counts here; the path and the folder flag are not read
        // afterwards.
        if (!FindFileOnSearchPath(firebird ? "Gds32.dll" : "SqlWntm.dll", path, inProgramDir))
            Fail("the database client of the engine is missing");
        if ((GetDbKind() == dbkFirebird) != firebird)
            Fail("wrong database kind");
        // Tested before the mode, so a child never creates a database. Its Sqlite and Firebird
        // pointers stay null, which leaves the parent's database alone in TearDown.
        if (IsConfigChild()) {
            e.Name = Variable(kChildName);
            e.Folder = Variable(kChildDir);
            e.Address = Variable(kChildAddress);
        } else if (e.Mode == ConfigDbMode::SqlBase) {
            e.Sqlite = std::make_unique<SqliteTestDb>(kDbName);
            e.Name = e.Sqlite->Name();
            e.Folder = e.Sqlite->Folder().string();
        } else if (e.Mode == ConfigDbMode::FirebirdEmbedded) {
            e.Firebird = std::make_unique<FirebirdTestDb>(kDbName);
            e.Name = e.Firebird->Name();
            e.Folder = e.Firebird->Folder().string();
        } else {
            FirebirdServer& server = FirebirdServer::Shared();
            // The login of the system's connections, inherited by the children.
            setenv("KEL_DB_USER", server.Login().User.c_str(), 1);
            setenv("KEL_DB_PASSWORD", server.Login().Password.c_str(), 1);
            server.CreateDatabase(kDbName);
            e.Name = kDbName;
            e.Folder = server.DataFolder().string();
            e.Address = server.Address();
        }
        TGuptaDatabase& shared = GetSharedDatabase();
        // Folder and address go to the Firebird kinds only; on SQLBase the name alone is handed
        // over. The address is empty for the embedded engine.
        if (firebird) {
            shared.SetDbDir(e.Folder);
            shared.SetIP(e.Address);
        }
        shared.SetSqlDatabase(e.Name);
    }
    void TearDown() override {
        // The configuration and the shared connection go before the database they use. Resetting a
        // pointer that this mode never filled does nothing.
        DropConfig();
        FreeSharedDatabase();
        TheEngine().Firebird.reset();
        TheEngine().Sqlite.reset();
    }
};

// A column the schema does not know keeps its seed text unchanged; a known one is converted for
// its type.
std::string SeedValue(const TTableSpec& table, const std::string& column, const std::string& value) {
    const TColumnSpec* found = table.FindColumn(column);
    return found ? BindValueText(value, found->Type) : value;
}

}  // namespace

bool RegisterConfigTestEnvironment(ConfigDbMode Mode) {
    // The mode must be in place before SetUp reads it. GoogleTest takes ownership of the
    // environment added next and deletes it.
    TheEngine().Mode = Mode;
    ::testing::AddGlobalTestEnvironment(new ConfigEnvironment);
    // The result exists so that the call can initialise a static variable and thus run before
    // main.
    return true;
}

ConfigDbMode ConfigMode() { return TheEngine().Mode; }

bool ConfigOnFirebird() { return TheEngine().Mode != ConfigDbMode::SqlBase; }

TSqlEngine ConfigEngine() { return ConfigOnFirebird() ? TSqlEngine::Firebird : TSqlEngine::SqlBase; }

std::string TestPhysicalName(const std::string& Table) { return Writer().PhysicalName(Table); }

void Exec(const std::string& Sql) { ScratchExec(Sql); }

std::string Rows(const std::string& Sql) { return ScratchRows(Sql); }

std::string Column0(const std::string& Sql) { return ScratchRows(Sql, true); }

// List parents before their children and each name once: a repeated name would get its seed rows
// twice. For {A, B} the rows of B are deleted before those of A, then A is made before B. Tables
// made earlier but not listed keep their rows.
void CreateSystemTables(const std::vector<std::string>& Tables, bool SeedRows) {
    const TSqlWriter writer = Writer();
    // Emptied children first, made parents first.
    for (auto name = Tables.rbegin(); name != Tables.rend(); ++name) {
        const std::string physical = writer.PhysicalName(*name);
        if (TheEngine().Made.count(physical))
            Exec("DELETE FROM " + physical);
    }
    for (const std::string& name : Tables) {
        const TTableSpec* table = Model().FindTable(name);
        // When this throws, the tables earlier in the list stay made and recorded.
        if (!table)
            throw std::runtime_error("no table " + name + " in the schema catalogue");
        const std::string physical = writer.PhysicalName(name);
        if (!TheEngine().Made.count(physical)) {
            Exec(writer.CreateTable(*table));
            for (const std::string& index : writer.CreateIndexes(*table))
                Exec(index);
            TheEngine().Made.insert(physical);
        }
        // Seeding below also runs for tables that were only emptied above, so both cases end with
        // the same rows.
        if (!SeedRows)
            continue;
        for (const TSeedRow& row : Model().Rows) {
            if (row.Table != name)
                continue;
            TqrWrk work;
            work.Query->SetSQL(writer.Insert(name, row.Columns));
            work.Query->Prepare();
            // Parameters count from 1, so column 0 fills parameter 1. Columns and Values run in
            // parallel and need the same length.
            for (std::size_t i = 0; i < row.Columns.size(); ++i)
                work.Query->ParamByNumber(static_cast<int>(i) + 1)
                    .SetAsString(SeedValue(*table, row.Columns[i], row.Values[i]));
            work.Query->Execute();
            work.Query->CommitDatabase();
        }
    }
}

void DropSystemTable(const std::string& Table) {
    const std::string physical = TestPhysicalName(Table);
    // erase returns 0 for a table that was not recorded, and then no DROP is sent.
    if (TheEngine().Made.erase(physical))
        Exec("DROP TABLE " + physical);
}

void DropConfig() {
    FinalizeConfig();
    ForgetConfigCreation();
}

// References from an earlier call must not be used afterwards, since the object behind them is
// freed first.
TConfig& FreshConfig(const ConfigContext& Context) {
    DropConfig();
    TConfig& config = *Config();
    config.SetCompanyId(Context.Company);
    config.SetUser(Context.User, Context.UserName);
    config.SetCompanyVariant(Context.CompanyVariant);
    return config;
}

// Meaningful only after SetUp has filled the engine's fields. The server login is not in the map;
// children inherit it from the variables SetUp sets.
std::map<std::string, std::optional<std::string>> ChildEnvironment() {
    const Engine& e = TheEngine();
    return {{kChild, "1"}, {kChildName, e.Name}, {kChildDir, e.Folder}, {kChildAddress, e.Address}};
}

// Any non-empty value marks a child; unset and empty both mean a parent.
bool IsConfigChild() { return *Variable(kChild) != '\0'; }

}  // namespace testkit
