#pragma once
// Database files of the SQLBase kinds: SQLite databases in WAL mode. The
// bridge opens only files that are databases already; a new one is made
// here, by the database builder and by the tests.

#include <string>

namespace sqlbase {

// Creates an empty database file at path (which must not exist); throws
// std::runtime_error with SQLite's reason when it cannot.
void CreateDatabaseFile(const std::string& path);

}  // namespace sqlbase
