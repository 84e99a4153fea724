#pragma once
// Rows the code-list tests add to the work database.

#include "DateTime.h"
#include "DialogRecorder.h"
#include "SqlLiterals.h"
#include "WorkContext.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <memory>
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

// A test that writes through the code-list engine, each on a fresh copy of
// the work database, with the message boxes it shows recorded.
class CodeListWrites : public WorkContextTest {
protected:
    void SetUp() override {
        RenewWorkDatabase();
        WorkContextTest::SetUp();
    }
    TCiselnikEnvironment& Env() { return RequireCiselnikEnvironment(); }
    static std::unique_ptr<TCiselnik> List(const std::string& tableCode) {
        auto d = std::make_unique<TCiselnik>();
        d->SetTableCode(tableCode);
        return d;
    }
    // The editor's changed code, as the entry editors hand it over.
    bool Rename(const std::string& tableCode, const std::vector<std::string>& columns,
                const std::vector<std::string>& values, const std::string& oldKey) {
        auto d = List(tableCode);
        return Env().UpdateRow(nullptr, d.get(), columns, values, true, oldKey, true, true);
    }
    DialogRecorder FBoxes;
};

}  // namespace testkit
