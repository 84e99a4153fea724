/*
 * Makes database files in a temporary folder and points the bridge's environment variable there
 * until the object ends. The variable belongs to the whole process, so objects that overlap must
 * end in reverse order. A separate helper runs the sqlite3 tool on a file through the shell.
 */
#include "SqliteTestDb.h"

#include "SqlBaseFiles.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testkit {

SqliteTestDb::SqliteTestDb(const std::string& name) : name_(name) {
    // Copied at once, since the setenv below may invalidate the pointer from getenv.
    if (const char* previous = std::getenv(kSqlBaseDbDirVariable))
        previousDir_ = previous;
    AddDatabase(name_);
    setenv(kSqlBaseDbDirVariable, dir_.Path().c_str(), 1);
}

SqliteTestDb::~SqliteTestDb() {
    // A variable that was not set before is removed again, not left empty.
    if (previousDir_)
        setenv(kSqlBaseDbDirVariable, previousDir_->c_str(), 1);
    else
        unsetenv(kSqlBaseDbDirVariable);
}

std::filesystem::path SqliteTestDb::FileOf(const std::string& name) const {
    return dir_.File(name + ".db");
}

void SqliteTestDb::AddDatabase(const std::string& name) const {
    sqlbase::CreateDatabaseFile(FileOf(name).string());
}

std::string Sqlite3Cli(const std::filesystem::path& file, const std::string& scriptUtf8) {
    TempDir scratch;
    std::filesystem::path script = scratch.File("script.sql");
    std::filesystem::path output = scratch.File("out.txt");
    WriteFile(script, scriptUtf8);
    // -bail stops at the first failing statement with a non-zero status; 2>&1 brings the error
    // text into the file that the exception quotes.
    std::string command = "sqlite3 -batch -bail '" + file.string() + "' < '" + script.string() + "' > '" +
                          output.string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::string out = ReadFile(output);
    if (status != 0)
        throw std::runtime_error("sqlite3 failed: " + out);
    return out;
}

}  // namespace testkit
