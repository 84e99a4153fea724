#pragma once
// A test database for the configuration store on one engine, with the
// system's tables made from the schema catalogue by the database builder's
// model and SQL writer, and the work context that KelTalk itself never sets
// (company, user, company variant, application kind).
//
// A program runs on one engine: the SQLBase kind on SQLite or Firebird, the
// latter embedded or on a loopback server of the test's own (for tests of
// several processes on one database, which the embedded engine cannot
// share). A program started as a child of such a test attaches to its
// parent's database instead of making one.

#include "DbSqlWriter.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TConfig;

namespace testkit {

enum class ConfigDbMode { SqlBase, FirebirdEmbedded, FirebirdServer };

// Registers the test environment of the program; call once, from a static
// initialiser of the test program.
bool RegisterConfigTestEnvironment(ConfigDbMode Mode);

ConfigDbMode ConfigMode();
bool ConfigOnFirebird();
TSqlEngine ConfigEngine();

// The test company and its year, the names of the tables made for them.
inline constexpr int kTestCompany = 1;
inline constexpr int kTestFullYear = 2024;

// Makes the tables (logical names) of the schema catalogue under their
// physical names for the test company and year, with their keys and
// indexes; a table made before is emptied instead. With SeedRows the
// catalogue's seed rows of these tables are inserted.
void CreateSystemTables(const std::vector<std::string>& Tables, bool SeedRows);
// Drops a table made by CreateSystemTables; the next call makes it again.
void DropSystemTable(const std::string& Table);
// The physical name of a logical table for the test company (and year).
std::string TestPhysicalName(const std::string& Table);

// Runs a statement on the shared connection and commits it.
void Exec(const std::string& Sql);
// The first column of every row, joined by ",".
std::string Column0(const std::string& Sql);
// Rows of a select, joined by ";", columns by ",".
std::string Rows(const std::string& Sql);

// The context a configuration object gets in the tests.
struct ConfigContext {
    int Company = kTestCompany;  // 0: none chosen
    int User = 7;                // 0: nobody signed in
    std::string UserName = "Tester";
    int CompanyVariant = -1;     // -1: none
};

// Frees the configuration object of the process and makes a new one with
// the context; its caches start empty.
TConfig& FreshConfig(const ConfigContext& Context = {});
// Frees the configuration object of the process, if there is one.
void DropConfig();

// What a child program needs to attach to the database of this program.
std::map<std::string, std::optional<std::string>> ChildEnvironment();
// Set in a child started with ChildEnvironment().
bool IsConfigChild();

}  // namespace testkit
