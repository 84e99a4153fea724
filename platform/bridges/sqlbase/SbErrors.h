#pragma once
// Errors of the SQLite bridge as SQLBase numbers with their texts.

#include <string>

struct sqlite3;

namespace sb {

// What a failed call leaves on its cursor.
struct SbError {
    int number = 0;
    std::string detail;  // the engine's own words (Windows-1250)
    int position = -1;   // in the statement text the caller gave, -1 unknown
};

// An error of the given number with the engine's words, at no known position.
SbError Error(int number, const std::string& detail = {});

// Text of an error number; empty for a number the bridge never answers.
std::string ErrorText(int number);

enum class StatementKind { Select, Insert, Update, Delete, Other };

// The number for a failed SQLite call on db.
SbError MapSqliteError(sqlite3* db, int code, StatementKind kind);

}  // namespace sb
