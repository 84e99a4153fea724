#pragma once
// An empty Firebird test database: a WIN1250 file with the Czech collation,
// created by the embedded engine in a temporary folder of its own.

#include "FirebirdIsql.h"
#include "TempDir.h"

#include <filesystem>
#include <string>

namespace testkit {

class FirebirdTestDb {
public:
    // Creates NAME.FDB; with serverFunctions the server-side functions
    // script is run on it as an administrator would.
    explicit FirebirdTestDb(const std::string& name = "KELTEST", bool serverFunctions = false);
    FirebirdTestDb(const FirebirdTestDb&) = delete;
    FirebirdTestDb& operator=(const FirebirdTestDb&) = delete;

    const std::string& Name() const { return name_; }
    const std::filesystem::path& Folder() const { return dir_.Path(); }
    // Full path of the database file.
    std::filesystem::path File() const;

    // Runs a script on the database with isql-fb through the embedded engine.
    IsqlResult Isql(const std::string& script) const;
    std::string IsqlOrThrow(const std::string& script) const;

private:
    TempDir dir_;
    std::string name_;
};

// Runs the server-side functions script on a database as an administrator
// would: isql-fb with the script file.
void InstallServerFunctions(const std::string& database, const FirebirdLogin& login = {},
                            const std::map<std::string, std::string>& extraEnv = {});

}  // namespace testkit
