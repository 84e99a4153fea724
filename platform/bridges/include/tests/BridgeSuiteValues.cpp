// Values a statement runs with: only those bound since its prepare, the ones
// bound when it ran, and only numbers and days that are numbers and days.

#include "BridgeSuite.h"

#include <algorithm>

namespace brytest {

// A prepare forgets every value bound before it, by number and by name: a
// variable the new statement leaves unbound is an error, never the value
// an earlier statement had.
TEST_P(BridgeTest, APrepareForgetsTheValuesBoundBefore) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, NAME VARCHAR(20))");
    Commit(cursor_);
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T (ID, NAME) VALUES (:bID, :bNAME)"), 0);
    BindName(cursor_, "BID", "1", bbtInteger);
    BindName(cursor_, "BNAME", "by name");
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T (ID, NAME) VALUES (:1, :2)"), 0);
    BindNumber(cursor_, 1, "2", bbtInteger);
    BindNumber(cursor_, 2, "by number");
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);

    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T (ID, NAME) VALUES (:1, :2)"), 0);
    BindNumber(cursor_, 1, "3", bbtInteger);
    Bry().gfSqlExecute(err, cursor_);
    EXPECT_EQ(err, kBryErrBind) << ":2 has no value since the prepare";
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T (ID, NAME) VALUES (:bID, :bNAME)"), 0);
    BindName(cursor_, "BID", "4", bbtInteger);
    Bry().gfSqlExecute(err, cursor_);
    EXPECT_EQ(err, kBryErrBind) << ":bNAME has no value since the prepare";
    Commit(cursor_);
    EXPECT_EQ(Select(cursor_, "SELECT ID, NAME FROM T ORDER BY ID"),
              (std::vector<Row>{{"1", "by name"}, {"2", "by number"}}));
}

// Result-set mode holds for the results made after it started: a result
// made before answers as outside the mode, and reads on forward.
TEST_P(BridgeTest, ResultSetModeStartedAfterTheExecuteLeavesTheResultForward) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
    for (int i = 0; i < 5; ++i)
        Exec(cursor_, "INSERT INTO T VALUES (" + std::to_string(i) + ")");
    ASSERT_EQ(TryPrepare(cursor_, "SELECT ID FROM T ORDER BY ID"), 0);
    BindText(cursor_);
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    Row row;
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    Bry().gfStartResultSetAndRestriction(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    std::int32_t rows = -1;
    Bry().gfGetResultSetRowCount(err, cursor_, rows);
    EXPECT_EQ(err, kBryErrResultSet);
    Bry().gfMovePrtResultSet(err, cursor_, 3);
    EXPECT_EQ(err, kBryErrResultSet);
    EXPECT_EQ(FetchBack(cursor_, row), kBryErrResultSet);
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row[0], "1") << "the result reads on where it stood";
    // The next result is made in the mode.
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    Bry().gfGetResultSetRowCount(err, cursor_, rows);
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(rows, 5);
    Bry().gfStopResultSetAndRestriction(err, cursor_);
}

// A select runs with the values bound when it was executed: a value bound
// again, or every value cleared, before its rows are all read (a write on
// another cursor reads them out) changes none of the rows still to come.
TEST_P(BridgeTest, ASelectKeepsTheValuesItRanWith) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, NAME VARCHAR(20))");
    Exec(cursor_, "CREATE TABLE U (ID INTEGER)");
    const char* const names[] = {"AAA", "AAA", "BBB", "AAA", "BBB", "AAA"};
    for (int i = 0; i < 6; ++i)
        Exec(cursor_, "INSERT INTO T VALUES (" + std::to_string(i + 1) + ", '" + names[i] + "')");
    Commit(cursor_);
    ASSERT_EQ(TryPrepare(cursor_, "SELECT ID FROM T WHERE NAME = :1"), 0);
    BindText(cursor_);
    BindNumber(cursor_, 1, "AAA");
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    std::vector<Row> rows;
    Row row;
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    rows.push_back(row);
    BindNumber(cursor_, 1, "BBB");
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    rows.push_back(row);
    Bry().gfClearBindVariables(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    TBryCursor other = Connect();
    Exec(other, "INSERT INTO U VALUES (1)");
    while (Fetch(cursor_, row) == kBryFetchRow)
        rows.push_back(row);
    EXPECT_EQ(rows, (std::vector<Row>{{"1"}, {"2"}, {"4"}, {"6"}}));
    Commit(other);
}

// "nan", "inf" and their spellings read as numbers to a text parser; no
// column takes them, as none takes "abc".
TEST_P(BridgeTest, NumbersThatAreNoNumbersAreRefused) {
    Exec(cursor_, "CREATE TABLE T (I INTEGER, A DECIMAL(15,2), F DOUBLE PRECISION, D DATE, S TIMESTAMP)");
    Commit(cursor_);
    const char* const texts[] = {"nan", "NaN", "-nan", "nan(1)", "inf", "-inf", "Infinity", "+nan"};
    const struct {
        const char* sql;
        std::uint8_t type;
        std::int32_t expected;
    } targets[] = {
        {"INSERT INTO T (I) VALUES (:1)", bbtInteger, kBryErrOutOfRange},
        {"INSERT INTO T (A) VALUES (:1)", bbtDecimal, kBryErrOutOfRange},
        {"INSERT INTO T (F) VALUES (:1)", bbtFloat, kBryErrOutOfRange},
        {"INSERT INTO T (D) VALUES (:1)", bbtDate, kBryErrPicture},
        {"INSERT INTO T (S) VALUES (:1)", bbtDateTime, kBryErrPicture},
    };
    for (const auto& target : targets)
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(target.sql) + " with " + text);
            EXPECT_EQ(TryExecBound(cursor_, target.sql, {{text, target.type}}), target.expected);
        }
    Commit(cursor_);
    EXPECT_EQ(Select(cursor_, "SELECT COUNT(*) FROM T"), (std::vector<Row>{{"0"}})) << "nothing stored";
}

namespace {

// A number's text without the zeros that end its decimals: an amount reads
// at its scale on Firebird (5.0000), as it is kept on SQLite (5).
std::string Digits(const std::optional<std::string>& text) {
    std::string digits = text.value_or("<NULL>");
    if (digits.find('.') != std::string::npos) {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.back() == '.')
            digits.pop_back();
    }
    return digits;
}

}  // namespace

// An amount of more significant digits than a binary number holds, as a
// DECIMAL(18,4) takes them: Firebird keeps it; the SQLite bridge, whose
// numbers are binary, keeps it or refuses it with 321, and never stores
// other last digits.
TEST_P(BridgeTest, LongAmountsAreKeptExactlyOrRefused) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, AMT DECIMAL(18,4))");
    Commit(cursor_);
    const bool exactEngine = Engine().Library == "BryUGFncBRD.dll";
    const struct {
        const char* Given;
        const char* Read;
        bool KeptEverywhere;  // of at most 15 significant digits
    } cases[] = {
        {"12345678901234.5678", "12345678901234.5678", false},
        {"-12345678901234.5678", "-12345678901234.5678", false},
        {"99999999999999.9999", "99999999999999.9999", false},
        {"1234567890123.4567", "1234567890123.4567", false},
        {"12345678901.2345", "12345678901.2345", true},
        {"12345678901234.5", "12345678901234.5000", true},
        {"99999999999999", "99999999999999.0000", true},
        {"-0.0001", "-0.0001", true},
    };
    int id = 0;
    for (const auto& c : cases)
        for (const bool bound : {false, true}) {
            ++id;
            SCOPED_TRACE(std::string(c.Given) + (bound ? " bound" : " written"));
            std::string comma = c.Given;
            std::replace(comma.begin(), comma.end(), '.', ',');
            const std::string insert = "INSERT INTO T VALUES (" + std::to_string(id) + ", ";
            const std::int32_t err = bound ? TryExecBound(cursor_, insert + ":1)", {{comma, bbtDecimal}})
                                           : TryExec(cursor_, insert + c.Given + ")");
            const std::string read = "SELECT AMT FROM T WHERE ID = " + std::to_string(id);
            if (err == 0) {
                EXPECT_EQ(Digits(Value(cursor_, read)), Digits(c.Read));
            } else {
                EXPECT_FALSE(exactEngine || c.KeptEverywhere) << ErrorText(err);
                EXPECT_EQ(err, kBryErrOutOfRange);
                EXPECT_NE(CursorErrorText(cursor_).find(c.Given), std::string::npos)
                    << "the amount as given: " << CursorErrorText(cursor_);
                EXPECT_EQ(Select(cursor_, read), std::vector<Row>{});
            }
        }
    // A product that grows past the digits is refused alike, keeping the row.
    Exec(cursor_, "INSERT INTO T VALUES (100, 1234567890.1234)");
    const std::int32_t err = TryExec(cursor_, "UPDATE T SET AMT = AMT * 10000 + 0.5678 WHERE ID = 100");
    const std::string amount = Digits(Value(cursor_, "SELECT AMT FROM T WHERE ID = 100"));
    if (err == 0)
        EXPECT_EQ(amount, "12345678901234.5678");
    else
        EXPECT_EQ(amount, "1234567890.1234") << ErrorText(err);
    EXPECT_TRUE(err == 0 || (!exactEngine && err == kBryErrOutOfRange)) << ErrorText(err);
    Commit(cursor_);
}

}  // namespace brytest
