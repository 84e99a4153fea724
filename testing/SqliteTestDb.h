#pragma once
// An empty SQLBase-kind test database: NAME.db in a temporary folder, which
// the SQLite bridge takes as its database folder while the object lives.

#include "TempDir.h"

#include <filesystem>
#include <optional>
#include <string>

namespace testkit {

// Environment variable naming the SQLite bridge's database folder.
inline constexpr const char* kSqlBaseDbDirVariable = "KEL_SQLBASE_DBDIR";

class SqliteTestDb {
public:
    explicit SqliteTestDb(const std::string& name = "KELTEST");
    ~SqliteTestDb();
    SqliteTestDb(const SqliteTestDb&) = delete;
    SqliteTestDb& operator=(const SqliteTestDb&) = delete;

    // The database name, which is also its connect name.
    const std::string& Name() const { return name_; }
    const std::filesystem::path& Folder() const { return dir_.Path(); }
    std::filesystem::path File() const { return FileOf(name_); }
    std::filesystem::path FileOf(const std::string& name) const;
    // Another empty database in the same folder.
    void AddDatabase(const std::string& name) const;

private:
    TempDir dir_;
    std::string name_;
    std::optional<std::string> previousDir_;
};

// Runs the stock sqlite3 command-line tool on a database file with a script
// (UTF-8); answers its output. Throws when the tool fails.
std::string Sqlite3Cli(const std::filesystem::path& file, const std::string& scriptUtf8);

}  // namespace testkit
