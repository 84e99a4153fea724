#pragma once
// The engine of a database test program: SQLBase kind on SQLite, Firebird
// embedded, or a Firebird server of the test's own on loopback, chosen when
// the program is built (KEL_TEST_FIREBIRD, KEL_TEST_FIREBIRD_SERVER). One test
// database per program, named on the shared connection; each test makes its
// own tables.

#include <memory>
#include <string>
#include <vector>

class TGuptaQuery;
class TKelDatabase;

namespace dbtest {

bool IsFirebird();
bool IsFirebirdServer();

// Column types of the engine's DDL.
std::string LongTextType();
std::string DecimalType(int precision, int scale);
std::string DateTimeType();

// Runs a statement on the shared connection and commits it.
void Exec(const std::string& sql);
// Runs the statements and commits once.
void Exec(const std::vector<std::string>& sqls);
// Creates a table with a name of its own for the running test; dropped by
// the next test program run's fresh database.
std::string NewTable(const std::string& columns);
// A new table of ten rows: N 0..9 and S "r0".."r9".
std::string TenRows();

// A query bound to a database object of its own, as a window holds one.
struct QueryOnDb {
    QueryOnDb();
    ~QueryOnDb();
    std::unique_ptr<TKelDatabase> Db;
    std::unique_ptr<TGuptaQuery> Query;
    TGuptaQuery* operator->() const { return Query.get(); }
};

// The first column of every row, joined by ",".
std::string Column0(const std::string& sql);

}  // namespace dbtest
