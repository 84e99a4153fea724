#pragma once
// Rows the code-list tests add to the work database.

#include "DateTime.h"
#include "SqlLiterals.h"
#include "WorkContext.h"

#include <string>
#include <utility>
#include <vector>

namespace testkit {

using ColumnValues = std::vector<std::pair<std::string, std::string>>;

// A cash-book row: the cash book refers to nothing, so a row needs only its
// own columns. Number makes the key (RD PK, CSDK Number) unique.
inline void AddCashRow(const std::string& Table, int Number, const ColumnValues& Values) {
    std::string columns = "RS, RD, CSDK, DMSP, KDCL, KDZKDP, KDZKUH, IDUZ, IDWS";
    std::string values = "'01', 'PK', " + std::to_string(Number) + ", " + DateToSqlLiteral(EncodeDate(2024, 6, 15)) +
                         ", 'A', 'A', 'AA', 1, 1";
    for (const auto& [column, value] : Values) {
        columns += ", " + column;
        values += ", '" + value + "'";
    }
    WorkExec("INSERT INTO " + Table + " (" + columns + ") VALUES (" + values + ")");
}

}  // namespace testkit
