#pragma once
// SQLite functions and the KELCZ collation of the SQLBase dialect.

#include <string>

struct sqlite3;

namespace sb {

// Registers everything on a connection; answers SQLite's result code.
int RegisterFunctions(sqlite3* db);
// A floating-point number as the bridge hands it out: 15 significant digits, ".".
std::string FormatReal(double d);

}  // namespace sb
