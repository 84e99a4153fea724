/*
 * Builds what the database grid's tests compare against: number ranges with both ends included,
 * and a table whose ID equals the record number when ordered by it.
 */
#include "DbGridTestKit.h"

#include "EngineDb.h"

#include <string>
#include <vector>

namespace dbgridkit {

std::vector<int> Range(int A, int B) {
    std::vector<int> R;
    for (int I = A; I <= B; ++I)
        R.push_back(I);
    return R;
}

const std::string& ThousandRows() {
    // The static's initializer runs at the first call; later callers get the same table's name.
    static const std::string Table = [] {
        const std::string T = dbtest::NewTable("ID INTEGER NOT NULL, NAME VARCHAR(30), N INTEGER");
        std::vector<std::string> Rows;
        for (int I = 0; I < 1000; ++I)
            Rows.push_back("INSERT INTO " + T + " VALUES (" + std::to_string(I) + ", 'name" + std::to_string(I) +
                           "', " + std::to_string(I % 7) + ")");
        dbtest::Exec(Rows);
        return T;
    }();
    return Table;
}

std::string NewTable(const std::string& Columns) { return dbtest::NewTable(Columns); }

}  // namespace dbgridkit
