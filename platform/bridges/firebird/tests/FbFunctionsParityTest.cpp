// The server functions that stand in for SQLBase's @ functions on Firebird
// against the SQLite bridge's own @ functions: one table of cases, run on
// both bridges, each loaded by its Windows name as the system loads it.

#include "BridgeLibrary.h"
#include "Cp1250.h"
#include "FirebirdTestDb.h"
#include "SqliteTestDb.h"
#include "uSqlDialect.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Value = std::optional<std::string>;

// The statement as the system prepares it on Firebird: after the dialect
// rewrite of the query classes.
std::string FirebirdForm(const std::string& sql) {
    std::string text = sql;
    TranslateSqlDialect(text, dbkFirebird);
    return text;
}

// One connection of a bridge with its own database and a one-row table
// ONEROW (D a date, TS a timestamp, N a NULL text).
class Side {
public:
    Side(const std::string& library, const std::string& database, const std::string& user,
         const std::string& password)
        : bry_(brytest::LoadBridge(library)) {
        std::int32_t err = 0;
        bry_.gfSqlConnect(err, cursor_, database.c_str(), user.c_str(), password.c_str());
        Check(err, "connect");
        Exec("CREATE TABLE ONEROW (ID INTEGER, D DATE, TS TIMESTAMP, N VARCHAR(10))");
        Commit();
        Prepare("INSERT INTO ONEROW (ID, D, TS) VALUES (1, :1, :2)");
        Bind(1, "05.03.2004", bbtDate);
        Bind(2, "05.03.2004 07:05:09", bbtDateTime);
        Execute();
        Commit();
    }
    ~Side() {
        std::int32_t err = 0;
        bry_.gfSqlDisConnect(err, cursor_);
    }
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;

    // The value of an expression on the one row, or the error number.
    Value Evaluate(const std::string& expression, std::int32_t& err) {
        err = 0;
        bry_.gfSqlPrepare(err, cursor_, ("SELECT " + expression + " FROM ONEROW").c_str());
        if (err != 0)
            return std::nullopt;
        char buffer[301] = {};
        std::int32_t length = 0;
        std::uint8_t status = 0;
        bry_.gfSetFetchBuffer(err, cursor_, 1, bfcText, buffer, 300, &length, &status);
        if (err != 0)
            return std::nullopt;
        bry_.gfSqlExecute(err, cursor_);
        if (err != 0)
            return std::nullopt;
        std::int32_t answer = bry_.gfSqlFetch(err, cursor_);
        if (err != 0 || answer != kBryFetchRow)
            return std::nullopt;
        if (length == 0)
            return std::nullopt;
        return std::string(buffer, static_cast<std::size_t>(length));
    }

    std::string ErrorText(std::int32_t code) const {
        char buffer[1025] = {};
        std::uint16_t length = 0;
        bry_.gfsqletx(static_cast<std::uint16_t>(code), 1, buffer, sizeof buffer, length);
        return text::Cp1250ToUtf8Lossy(std::string(buffer, length));
    }

private:
    void Check(std::int32_t err, const char* what) const {
        if (err != 0)
            throw std::runtime_error(std::string(what) + ": " + ErrorText(err));
    }
    void Prepare(const std::string& sql) {
        std::int32_t err = 0;
        bry_.gfSqlPrepare(err, cursor_, sql.c_str());
        Check(err, "prepare");
    }
    void Execute() {
        std::int32_t err = 0;
        bry_.gfSqlExecute(err, cursor_);
        Check(err, "execute");
    }
    void Exec(const std::string& sql) {
        Prepare(sql);
        Execute();
    }
    void Bind(int number, const std::string& value, std::uint8_t type) {
        std::int32_t err = 0;
        bry_.gfBindDataByNummber(err, cursor_, number, value.data(), static_cast<std::int32_t>(value.size()), type);
        Check(err, "bind");
    }
    void Commit() {
        std::int32_t err = 0;
        bry_.gfSqlCommit(err, cursor_);
        Check(err, "commit");
    }

    const brytest::BridgeLibrary& bry_;
    TBryCursor cursor_ = 0;
};

struct Case {
    const char* expression;  // SQLBase form
    Value expected;          // nullopt: NULL
};

const Case kCases[] = {
    // @SUBSTRING and @MID count from 0
    {"@SUBSTRING('SALESPERSON', 5, 6)", "PERSON"},
    {"@SUBSTRING('abcdef', 0, 2)", "ab"},
    {"@SUBSTRING('abcdef', 4, 10)", "ef"},
    {"@SUBSTRING('abcdef', -2, 3)", "abc"},
    {"@SUBSTRING('abcdef', 9, 2)", std::nullopt},  // empty, which SQLBase holds as NULL
    {"@SUBSTRING('Žluťoučký', 2, 3)", "uťo"},
    {"@SUBSTRING(N, 0, 1)", std::nullopt},
    {"@MID('ABCDEF', 2, 3)", "CDE"},
    // @LENGTH counts Windows-1250 bytes
    {"@LENGTH('abc')", "3"},
    {"@LENGTH('Příliš')", "6"},
    {"@LENGTH(N)", std::nullopt},
    // @ISNA
    {"@ISNA(N)", "1"},
    {"@ISNA('x')", "0"},
    {"@ISNA(ID)", "0"},
    // @SCAN from 0, -1 when absent
    {"@SCAN('ABCDEF', 'DE')", "3"},
    {"@SCAN('ABCDEF', 'X')", "-1"},
    {"@SCAN('čeština', 'tina')", "3"},
    {"@SCAN(N, 'a')", std::nullopt},
    // @REPEAT
    {"@REPEAT('ab', 3)", "ababab"},
    {"@REPEAT('ab', 0)", std::nullopt},
    {"@REPEAT('ř', 2)", "řř"},
    // @ROUND half away from zero, negative places left of the point
    {"@ROUND(1234.567, 2)", "1234.57"},
    {"@ROUND(1234.567, -2)", "1200"},
    {"@ROUND(-2.5, 0)", "-3"},
    {"@ROUND(2.675, 2)", "2.68"},
    {"@ROUND(1.005, 2)", "1.01"},
    {"@ROUND(-0.125, 2)", "-0.13"},
    // @REPLACE(text, start, length, new)
    {"@REPLACE('RALPH', 0, 1, 'G')", "GALPH"},
    {"@REPLACE('abcdef', 2, 2, 'XYZ')", "abXYZef"},
    {"@REPLACE('abc', 5, 1, 'Z')", "abcZ"},
    {"@REPLACE('abc', 1, 0, 'ř')", "ařbc"},
    // @VALUE
    {"@VALUE('123.45')", "123.45"},
    {"@VALUE(' 42 ')", "42"},
    {"@VALUE('12,5')", "12.5"},
    {"@VALUE('abc')", std::nullopt},
    // @STRING(number, places)
    {"@STRING(1234.567, 2)", "1234.57"},
    {"@STRING(7, 0)", "7"},
    {"@STRING(0.05, 3)", "0.050"},
    {"@STRING(-0.5, 0)", "-1"},
    {"@STRING(12.5, 1)", "12.5"},
    // @DATETOCHAR(date, picture)
    {"@DATETOCHAR(D, 'dd.mm.yyyy')", "05.03.2004"},
    {"@DATETOCHAR(TS, 'yyyy-mm-dd hh:mi:ss')", "2004-03-05 07:05:09"},
    {"@DATETOCHAR(TS, 'DD/MM/YY')", "05/03/04"},
    {"@DATETOCHAR(TS, 'hh:mi:ss.999')", "07:05:09.000"},
    // @TIMEVALUE of a time text
    {"@TIMEVALUE('10:40:15')", "10:40:15"},
    {"@TIMEVALUE('7:05')", "07:05:00"},
    {"@TIMEVALUE('05.03.2004 10:40:15')", "10:40:15"},
    {"@TIMEVALUE('xx')", std::nullopt},
};

class FunctionsParity : public ::testing::Test {
protected:
    void SetUp() override {
        sqlite_ = std::make_unique<testkit::SqliteTestDb>();
        firebird_ = std::make_unique<testkit::FirebirdTestDb>("PARITY", true);
        sqliteSide_ = std::make_unique<Side>("BryUGFnc75.dll", sqlite_->Name(), "SYSADM", "QUELTR");
        firebirdSide_ = std::make_unique<Side>("BryUGFncBRD.dll", firebird_->File().string(), "SYSDBA", "vorpaldun");
    }

    std::unique_ptr<testkit::SqliteTestDb> sqlite_;
    std::unique_ptr<testkit::FirebirdTestDb> firebird_;
    std::unique_ptr<Side> sqliteSide_;
    std::unique_ptr<Side> firebirdSide_;
};

std::string Shown(const Value& value) {
    return value ? "'" + text::Cp1250ToUtf8Lossy(*value) + "'" : "NULL";
}

TEST_F(FunctionsParity, EveryCaseGivesTheSameOnBothEngines) {
    for (const Case& c : kCases) {
        std::string expression = c.expression;
        SCOPED_TRACE(text::Cp1250ToUtf8Lossy(expression));
        std::int32_t sqliteErr = 0;
        std::int32_t firebirdErr = 0;
        Value onSqlite = sqliteSide_->Evaluate(expression, sqliteErr);
        Value onFirebird = firebirdSide_->Evaluate(FirebirdForm(expression), firebirdErr);
        ASSERT_EQ(sqliteErr, 0) << sqliteSide_->ErrorText(sqliteErr);
        ASSERT_EQ(firebirdErr, 0) << firebirdSide_->ErrorText(firebirdErr);
        EXPECT_EQ(Shown(onFirebird), Shown(onSqlite));
        EXPECT_EQ(Shown(onSqlite), Shown(c.expected)) << "SQLBase's result";
    }
}

}  // namespace
