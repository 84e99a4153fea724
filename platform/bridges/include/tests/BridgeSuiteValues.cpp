// Values a statement runs with: only those bound since its prepare, the ones
// bound when it ran, and only numbers and days that are numbers and days.

#include "BridgeSuite.h"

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

}  // namespace brytest
