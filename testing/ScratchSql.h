#pragma once
// Statements of the tests run on a scratch query of the current database.

#include <string>

namespace testkit {

// Runs one statement and commits it.
void ScratchExec(const std::string& Sql);
// Rows of a select joined by ";", their columns by ","; with FirstColumnOnly
// the first column of each row, joined by ",".
std::string ScratchRows(const std::string& Sql, bool FirstColumnOnly = false);

}  // namespace testkit
