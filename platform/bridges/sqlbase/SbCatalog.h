#pragma once
// SQLBase's system catalogue (SYSADM.SYSTABLES, SYSCOLUMNS, SYSFKCONSTRAINTS,
// SYSTABCONSTRAINTS) as temporary views over SQLite's, on one connection.
// They live only in the connection, so the file stays as the tables made it.

struct sqlite3;

namespace sb {

void CreateCatalogViews(sqlite3* db);

}  // namespace sb
