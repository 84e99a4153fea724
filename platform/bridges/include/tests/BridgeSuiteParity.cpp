// Calls whose answers the contract gives: every bridge answers them alike.

#include "BridgeSuite.h"

#include "BryErrorTexts.h"
#include "Cp1250.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace brytest {
namespace {

// A missing value becomes -1e300, a number no case expects, so a NULL fails the comparison instead
// of passing as 0. The text must have a decimal point: strtod stops at the first character it
// cannot read.
double Number(const std::optional<std::string>& text) {
    return text ? std::strtod(text->c_str(), nullptr) : -1e300;
}

}  // namespace

// Each call answers an error number, a fetch answer or a value; the table
// holds what every bridge answers.
TEST_P(BridgeTest, CallsAnswerAlikeOnEveryBridge) {
    // MEMO takes the engine's own long type and is never filled. Its value stays NULL in all rows,
    // which the long size case below relies on.
    Exec(cursor_, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N VARCHAR(10), MEMO " + Engine().LongTextType +
                      ")");
    Commit(cursor_);
    for (int i = 1; i <= 3; ++i)
        Exec(cursor_, "INSERT INTO T (ID, N) VALUES (" + std::to_string(i) + ", 'n" + std::to_string(i) + "')");
    // The rows must be committed here, because the loop at the end rolls back after each case and
    // would otherwise take them away.
    Commit(cursor_);

    // A select of the three rows, executed, in result-set mode or not.
    auto openSelect = [this](bool resultSet, const std::string& sql = "SELECT ID, N FROM T ORDER BY ID") {
        // The mode is set both ways and before the prepare, since an earlier case may have left
        // the cursor in result-set mode. The buffers are bound between prepare and execute, so a
        // case can fetch at once.
        std::int32_t err = 0;
        if (resultSet)
            Bry().gfStartResultSetAndRestriction(err, cursor_);
        else
            Bry().gfStopResultSetAndRestriction(err, cursor_);
        EXPECT_EQ(TryPrepare(cursor_, sql), 0);
        BindText(cursor_);
        Bry().gfSqlExecute(err, cursor_);
        EXPECT_EQ(err, 0) << ErrorText(err);
    };
    // Answers are compared as text, so that one table can hold error numbers, pairs such as "0/0"
    // and column values.
    auto text = [](std::int32_t answer) { return std::to_string(answer); };

    struct Case {
        const char* name;
        // The calls capture the locals by reference and run only in the loop below, while those
        // locals still exist. Building the table calls nothing.
        std::function<std::string()> call;
        std::string expected;
    };
    const Case cases[] = {
        {"a move to the last row",
         [&] {
             // Positions count from 0: the three rows stand at 0, 1 and 2, so 2 is the last one.
             openSelect(true);
             std::int32_t err = -1;
             Bry().gfMovePrtResultSet(err, cursor_, 2);
             return text(err);
         },
         "0"},
        {"a move past the last row",
         [&] {
             // Position 3 is the first one behind the rows 0 to 2, so this checks the exact limit.
             openSelect(true);
             std::int32_t err = -1;
             Bry().gfMovePrtResultSet(err, cursor_, 3);
             return text(err);
         },
         text(kBryErrResultSet)},
        {"the row count after the result-set mode stopped",
         [&] {
             // The result set is open and fetched from before the mode stops, so the refusal comes
             // from the mode and not from a missing result set. The row count call overwrites err,
             // so its answer alone is compared.
             openSelect(true);
             Row row;
             Fetch(cursor_, row);
             std::int32_t err = -1, rows = -1;
             Bry().gfStopResultSetAndRestriction(err, cursor_);
             Bry().gfGetResultSetRowCount(err, cursor_, rows);
             return text(err);
         },
         text(kBryErrResultSet)},
        {"a move after the result-set mode stopped",
         [&] {
             openSelect(true);
             std::int32_t err = -1;
             Bry().gfStopResultSetAndRestriction(err, cursor_);
             Bry().gfMovePrtResultSet(err, cursor_, 1);
             return text(err);
         },
         text(kBryErrResultSet)},
        {"a backward fetch outside result-set mode",
         [&] {
             // Two rows are fetched first, so a previous row exists and only the missing mode can
             // refuse the step back. The number must come both as the fetch answer and in err.
             openSelect(false);
             Row row;
             Fetch(cursor_, row);
             Fetch(cursor_, row);
             std::int32_t err = -1;
             std::int32_t answer = Bry().gfSqlFetchBk(err, cursor_);
             return text(answer) + "/" + text(err);
         },
         text(kBryErrResultSet) + "/" + text(kBryErrResultSet)},
        {"an unbound variable by number",
         [&] { return text(TryExecBound(cursor_, "INSERT INTO T (ID, N) VALUES (:1, :2)", {{"7", bbtInteger}})); },
         text(kBryErrBind)},
        {"an unbound variable by name",
         [&] {
             std::optional<std::string> value;
             return text(TryValue(cursor_, "SELECT N FROM T WHERE ID = :bID", value));
         },
         text(kBryErrBind)},
        {"a variable number past the statement's",
         [&] {
             // The statement has variables 1 and 2. Number 3 must be refused by the bind call
             // itself, as nothing is executed here.
             EXPECT_EQ(TryPrepare(cursor_, "INSERT INTO T (ID, N) VALUES (:1, :2)"), 0);
             std::int32_t err = -1;
             Bry().gfBindDataByNummber(err, cursor_, 3, "x", 1, bbtString);
             return text(err);
         },
         text(kBryErrBind)},
        {"DROP TABLE of a missing table", [&] { return text(TryExec(cursor_, "DROP TABLE NOSUCH")); },
         text(kBryErrNoTable)},
        // Division by zero is an error on every engine: Firebird cannot be
        // told to answer NULL for it.
        {"an integer divided by zero",
         [&] {
             // An engine may report the division at the execute or only at the first fetch.
             // TryValue answers the first error of either, so both pass.
             std::optional<std::string> value;
             return text(TryValue(cursor_, "SELECT ID / 0 FROM T", value));
         },
         text(kBryErrOutOfRange)},
        {"a decimal divided by zero",
         [&] {
             // The divisor is 0 only once ID - ID is computed for a row, so a check for a literal
             // 0 in the statement text would not find it.
             std::optional<std::string> value;
             return text(TryValue(cursor_, "SELECT 1.5 / (ID - ID) FROM T", value));
         },
         text(kBryErrOutOfRange)},
        {"integers divide whole", [&] { return *Value(cursor_, "SELECT 7 / 2 FROM T WHERE ID = 1"); }, "3"},
        {"a boolean select item that holds",
         [&] { return Value(cursor_, "SELECT ID = 1 FROM T WHERE ID = 1").value_or("NULL"); }, "A"},
        {"a boolean select item that fails",
         [&] { return Value(cursor_, "SELECT ID > 1 FROM T WHERE ID = 1").value_or("NULL"); }, "N"},
        {"a boolean select item of NULL",
         [&] {
             // No ID is above 5, so MAX gives NULL and the comparison is neither true nor false.
             // The item must then come back as NULL, not as the "N" of a failed condition.
             return Value(cursor_, "SELECT ID > (SELECT MAX(ID) FROM T WHERE ID > 5) FROM T WHERE ID = 1")
                 .value_or("NULL");
         },
         "NULL"},
        {"the long size of a column that is not long",
         [&] {
             openSelect(false, "SELECT N, MEMO FROM T ORDER BY ID");
             Row row;
             Fetch(cursor_, row);
             std::int32_t err = -1, size = -1;
             // Result columns count from 1: column 1 is the VARCHAR N, which has no long size to
             // give.
             Bry().gfGetLongSize(err, cursor_, 1, size);
             return text(err);
         },
         text(kBryErrLongValue)},
        {"the long size of a long column",
         [&] {
             openSelect(false, "SELECT N, MEMO FROM T ORDER BY ID");
             Row row;
             Fetch(cursor_, row);
             std::int32_t err = -1, size = -1;
             // Column 2 is MEMO, which is NULL: a size of 0 without an error.
             Bry().gfGetLongSize(err, cursor_, 2, size);
             return text(err) + "/" + text(size);
         },
         "0/0"},
        {"a transaction after a failed first statement",
         [&] {
             // The commit leaves no transaction open, so the refused insert is the first statement
             // of a new one. ID 1 already exists, and the failure must not leave a transaction
             // behind.
             Commit(cursor_);
             TryExec(cursor_, "INSERT INTO T (ID, N) VALUES (1, 'twice')");
             // Only the low byte of the answer counts as the flag, so the rest is masked off.
             return text(Bry().GetACTIVE_TRANSACTION() & 0xFF);
         },
         "0"},
        {"a transaction after a failed later statement",
         [&] {
             Commit(cursor_);
             // This insert succeeds and opens the transaction. The duplicate key after it must
             // fail alone and leave the transaction, with row 9, open.
             Exec(cursor_, "INSERT INTO T (ID, N) VALUES (9, 'nine')");
             TryExec(cursor_, "INSERT INTO T (ID, N) VALUES (1, 'twice')");
             // The flag is read before the rollback, which ends the transaction and would hide the
             // answer.
             std::string open = text(Bry().GetACTIVE_TRANSACTION() & 0xFF);
             std::int32_t err = -1;
             Bry().gfRollBack(err, cursor_);
             return open;
         },
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
        // Each case starts from the three committed rows: whatever the case inserted, or left open
        // after a failure, is undone before the next one.
        std::int32_t err = -1;
        Bry().gfRollBack(err, cursor_);
    }
    EXPECT_EQ(Select(cursor_, "SELECT COUNT(*) FROM T"), (std::vector<Row>{{"3"}})) << "nothing of the calls stayed";
}

// A date minus a date gives whole days, and a date plus or minus a number gives a date. The
// rewrite has to see that an operand is a date even when it is an aggregate, a CASE, a COALESCE, a
// subselect or a bracketed sum.
TEST_P(BridgeTest, DateArithmeticHoldsForEveryDateExpression) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, D DATE)");
    const char* days[] = {"01.03.2008", "02.03.2008", "05.03.2008"};
    // Row 1 is 1 March, row 2 is 2 March and row 3 is 5 March, so MAX(D) - MIN(D) is 4 and not the
    // number of rows less one.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(TryExecBound(cursor_, "INSERT INTO T (ID, D) VALUES (:1, :2)",
                               {{std::to_string(i + 1), bbtInteger}, {days[i], bbtDate}}),
                  0);
    // The day after the latest date, in the engine's own text form. MAX(D) + 1 and (MAX(D) + 2) -
    // 1 both reach it, while MIN(D) + 5 - MIN(D) goes from 6 March back to a plain 5.
    const std::string sixth = Engine().DateText(2008, 3, 6);
    struct Case {
        const char* sql;
        std::string expected;
    } const cases[] = {
        {"SELECT MAX(D) - MIN(D) FROM T", "4"},
        {"SELECT MAX(D) + 1 FROM T", sixth},
        {"SELECT 1 + MAX(D) FROM T", sixth},
        {"SELECT (MAX(D) + 2) - 1 FROM T", sixth},
        {"SELECT MIN(D) + 5 - MIN(D) FROM T", "5"},
        {"SELECT CASE WHEN ID = 3 THEN D END + 1 FROM T WHERE ID = 3", sixth},
        {"SELECT (SELECT MAX(D) FROM T) + 1 FROM T WHERE ID = 1", sixth},
        {"SELECT COALESCE(D, D) + 1 FROM T WHERE ID = 3", sixth},
        {"SELECT D - (SELECT MIN(D) FROM T) FROM T WHERE ID = 3", "4"},
        {"SELECT COUNT(*) FROM T WHERE D + 1 > (SELECT MAX(D) FROM T)", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(cursor_, c.sql), c.expected) << c.sql;
}

// Amounts are rounded to two places with halves away from zero, and compared as decimals.
// Arithmetic in doubles would break both: 1.005 is stored slightly below its value and would round
// to 1.00, and 0.1 + 0.2 does not equal 0.3.
TEST_P(BridgeTest, DecimalAmountsAreExactToTheirScale) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, AMT DECIMAL(15,2))");
    Exec(cursor_, "INSERT INTO T VALUES (1, 0.10)");
    ASSERT_EQ(TryExecBound(cursor_, "INSERT INTO T VALUES (2, :1)", {{"0.20", bbtDecimal}}), 0);
    Exec(cursor_, "INSERT INTO T VALUES (3, 1.005)");
    // The same rounding must hold for a bound value as for a literal: 2.675 becomes 2.68, although
    // the nearest double lies just below the half.
    ASSERT_EQ(TryExecBound(cursor_, "INSERT INTO T VALUES (4, :1)", {{"2.675", bbtDecimal}}), 0);
    Exec(cursor_, "INSERT INTO T VALUES (5, -0.125)");
    // -0.125 was stored as -0.13. Adding 0.001 gives -0.129, which rounds back to -0.13, so the
    // result of an update is brought to the column's scale too.
    Exec(cursor_, "UPDATE T SET AMT = AMT + 0.001 WHERE ID = 5");
    struct Case {
        const char* sql;
        double expected;
    } const cases[] = {
        {"SELECT AMT FROM T WHERE ID = 3", 1.01},
        {"SELECT AMT FROM T WHERE ID = 4", 2.68},
        {"SELECT AMT FROM T WHERE ID = 5", -0.13},
        {"SELECT COUNT(*) FROM T WHERE ID < 3 HAVING SUM(AMT) = 0.3", 2},
        {"SELECT COUNT(*) FROM T WHERE AMT = 1.01", 1},
        {"SELECT SUM(AMT) FROM T WHERE ID < 3", 0.3},
        {"SELECT COUNT(*) FROM T WHERE ID = 1 AND AMT + 0.20 = 0.3", 1},
        {"SELECT COUNT(*) FROM T A, T B WHERE A.ID = 1 AND B.ID = 2 AND A.AMT + B.AMT = 0.3", 1},
    };
    // The comparison allows only the last few bits of a double to differ. Where the HAVING
    // condition does not hold there is no row, and Value fails the test.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Number(Value(cursor_, c.sql)), c.expected) << c.sql;
}

// The number tells where a value was refused: a bad date or timestamp that is bound gives
// kBryErrPicture, while the same text as a literal gives kBryErrOutOfRange, as do bad numbers in
// either form.
TEST_P(BridgeTest, ValuesOfTheWrongTypeAreRefused) {
    Exec(cursor_, "CREATE TABLE T (I INTEGER, A DECIMAL(15,2), D DATE, S TIMESTAMP, N VARCHAR(20))");
    Commit(cursor_);
    using Binds = std::vector<std::pair<std::string, std::uint8_t>>;
    struct Case {
        const char* name;
        const char* sql;
        Binds binds;
        std::int32_t expected;
    } const cases[] = {
        {"text bound as an integer", "INSERT INTO T (I) VALUES (:1)", {{"abc", bbtInteger}}, kBryErrOutOfRange},
        {"text bound as a decimal", "INSERT INTO T (A) VALUES (:1)", {{"12x", bbtDecimal}}, kBryErrOutOfRange},
        {"a text literal into an integer", "INSERT INTO T (I) VALUES ('abc')", {}, kBryErrOutOfRange},
        {"a text literal into a decimal", "INSERT INTO T (A) VALUES ('abc')", {}, kBryErrOutOfRange},
        {"a text literal into a date", "INSERT INTO T (D) VALUES ('abc')", {}, kBryErrOutOfRange},
        {"a day that does not exist", "INSERT INTO T (D) VALUES ('32.13.2026')", {}, kBryErrOutOfRange},
        {"a text literal into a timestamp", "UPDATE T SET S = 'later'", {}, kBryErrOutOfRange},
        {"a text bound as a date", "INSERT INTO T (D) VALUES (:1)", {{"abc", bbtDate}}, kBryErrPicture},
        {"a day bound that does not exist", "INSERT INTO T (D) VALUES (:1)", {{"32.13.2026", bbtDate}},
         kBryErrPicture},
        {"a day number past year 9999", "INSERT INTO T (D) VALUES (:1)", {{"-2500000", bbtDate}}, kBryErrPicture},
        {"a text bound as a timestamp", "INSERT INTO T (S) VALUES (:1)", {{"1.1.2008 25:00", bbtDateTime}},
         kBryErrPicture},
    };
    // The update case needs a row to work on; on an empty table 'later' might never be converted,
    // and so never refused.
    Exec(cursor_, "INSERT INTO T (I, N) VALUES (1, 'first')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TryExecBound answers the first error of prepare, bind or execute, so a bridge may refuse
        // the value at any of these steps.
        EXPECT_EQ(TryExecBound(cursor_, c.sql, c.binds), c.expected);
    }
    // Values of the right type still go in, in every form the system writes.
    const struct {
        // These forms must get through the checks: a decimal comma, a day and month without
        // leading zeros, a timestamp written year first, and a text that looks like an impossible
        // date but goes into a VARCHAR.
        const char* sql;
        Binds binds;
    } good[] = {
        {"INSERT INTO T (I, A, D) VALUES (:1, :2, :3)", {{"2", bbtInteger}, {"12,5", bbtDecimal}, {"1.3.2008", bbtDate}}},
        {"INSERT INTO T (I, D, S) VALUES (3, '1.3.2008', '2008-03-01 10:20:30')", {}},
        {"INSERT INTO T (I, N) VALUES (4, '32.13.2026')", {}},
    };
    for (const auto& g : good)
        EXPECT_EQ(TryExecBound(cursor_, g.sql, g.binds), 0) << g.sql;
    Commit(cursor_);
    // Rows 1 and 4 alone have neither date, timestamp nor amount. A refused insert that still
    // stored its row would show up here with a NULL number.
    EXPECT_EQ(Select(cursor_, "SELECT I FROM T WHERE D IS NULL AND S IS NULL AND A IS NULL ORDER BY I"),
              (std::vector<Row>{{"1"}, {"4"}}))
        << "nothing of a refused value was stored";
    // The first row and the three good ones; the refused inserts add none.
    EXPECT_EQ(Select(cursor_, "SELECT COUNT(*) FROM T"), (std::vector<Row>{{"4"}}));
}

// The pictures the system uses, on the bridge's texts and on its internal
// values; a time keeps its time, and an update writes it.
TEST_P(BridgeTest, PicturesKeepTheirTime) {
    // The value is a text in the first table and nullptr in the second, where every picture is
    // applied to the one internal value.
    struct Case {
        const char* value;
        const char* picture;
        const char* expected;
    } const fromText[] = {
        {"10:20:30", "hh:mi:ss", "10:20:30"},
        {"7:05:09", "hh:mi:ss", "07:05:09"},
        {"23:59:59.250", "hh:mi:ss", "23:59:59"},
        {"23:59:59.250", "999", "250"},
        {"05.03.2004", "dd.mm.yyyy", "05.03.2004"},
        {"05.03.2004 10:20:30", "dd.mm.yyyy", "05.03.2004"},
        {"05.03.2004 10:20:30", "hh:mi:ss", "10:20:30"},
    };
    // A picture takes only its own part of the value: the date pictures drop the time, "hh:mi:ss"
    // cuts the fraction without rounding, and "999" gives the milliseconds alone.
    for (const Case& c : fromText) {
        std::string result;
        std::int32_t err = -1;
        Bry().gfDateTimeToServerPicture(result, err, c.value, c.picture, bbtTime);
        EXPECT_EQ(err, 0) << c.value << " " << c.picture;
        EXPECT_EQ(result, c.expected) << c.value << " " << c.picture;
    }
    std::string result;
    std::int32_t err = -1;
    Bry().gfDateTimeToServerPicture(result, err, "25:61:00", "hh:mi:ss", bbtTime);
    EXPECT_EQ(err, kBryErrPicture);

    // 5 March 2004 07:05:09.125 as the internal value.
    const double internal = 38051 + (7 * 3600 + 5 * 60 + 9.125) / 86400.0;
    // The whole part of the internal value counts days and the fraction is the time of day:
    // 07:05:09.125 is 25509.125 of the day's 86400 seconds.
    const Case fromInternal[] = {
        {nullptr, "dd.mm.yyyy", "05.03.2004"},
        {nullptr, "hh:mi:ss", "07:05:09"},
        {nullptr, "999", "125"},
    };
    // The date call and the time call must give the same text for the same picture, so neither may
    // drop the part its name does not mention.
    for (const Case& c : fromInternal) {
        Bry().gfSqlExtDateToPicture(result, err, &internal, kBryInternalDateSize, c.picture);
        EXPECT_EQ(result, c.expected) << "date " << c.picture;
        Bry().gfSqlExtTimeToPicture(result, err, &internal, kBryInternalDateSize, c.picture);
        EXPECT_EQ(result, c.expected) << "time " << c.picture;
    }

    // A day number's low bytes can read as a short text: still the day number.
    // 16 December 2026 11:05:23.500; two low bytes move it by less than 50 ms.
    const double today = 46372 + (11 * 3600 + 5 * 60 + 23.5) / 86400.0;
    const struct {
        const char* name;
        // The length 2 is given explicitly, because a string built from "5\0" alone would end
        // before the zero byte and lay down just one byte.
        std::string bytes;  // laid over the value's first bytes
        std::int32_t length;
        const char* expected;
    } readAsText[] = {
        {"a digit and a zero byte", std::string("5\0", 2), kBryInternalDateSize, "16.12.2026 11:05:23"},
        {"another digit", std::string("9\0", 2), kBryInternalDateSize, "16.12.2026 11:05:23"},
        {"a text filling the value's bytes", "10:20:30", kBryInternalDateSize, "30.12.1899 10:20:30"},
    };
    // The first two cases must still read as the day number. The half second in the value keeps
    // the shift of under 50 ms from changing the printed second. In the third the text covers the
    // whole double, so it is read as a time without a date, which falls on day 0, 30.12.1899.
    for (const auto& c : readAsText) {
        // The buffer is longer than the value and zeroed, so a text filling all the value's bytes
        // is still followed by a zero byte.
        char buffer[12] = {};
        std::memcpy(buffer, &today, sizeof today);
        std::memcpy(buffer, c.bytes.data(), c.bytes.size());
        Bry().gfSqlExtDateToPicture(result, err, buffer, c.length, "dd.mm.yyyy hh:mi:ss");
        EXPECT_EQ(err, 0) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }

    Exec(cursor_, "CREATE TABLE T (ID INTEGER, TM TIME)");
    Exec(cursor_, "INSERT INTO T VALUES (1, NULL)");
    Bry().gfDateTimeToServerPicture(result, err, "10:20:30", "hh:mi:ss", bbtTime);
    // The picture goes into the statement bare, as TM=10:20:30. Exec binds nothing, so ":20" and
    // ":30" must not be taken for bind variables, or the update would fail.
    Exec(cursor_, "UPDATE T SET TM=" + result + " WHERE ID = 1");
    ASSERT_EQ(TryPrepare(cursor_, "SELECT TM FROM T"), 0);
    char raw[9] = {};
    std::int32_t length = 0;
    std::uint8_t status = 0;
    // The time is fetched as the internal value, not as text. The fetch fills raw, length and
    // status, so they have to stay in place until it is done.
    Bry().gfSetFetchBuffer(err, cursor_, 1, bfcTime, raw, kBryInternalDateSize, &length, &status);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(Bry().gfSqlFetch(err, cursor_), kBryFetchRow);
    Bry().gfSqlExtTimeToPicture(result, err, raw, length, "hh:mi:ss");
    EXPECT_EQ(result, "10:20:30") << "the update wrote the time";
}

// The select reads the table the insert writes to. The copy must not pick up its own new rows, or
// it would copy them again and might never end.
TEST_P(BridgeTest, CopyTableIntoItsOwnTableCopiesTheRowsOnce) {
    Exec(cursor_, "CREATE TABLE S (A INTEGER, B VARCHAR(20))");
    for (int i = 1; i <= 3; ++i)
        Exec(cursor_, "INSERT INTO S VALUES (" + std::to_string(i) + ", 'r" + std::to_string(i) + "')");
    TBryCursor other = Connect();
    std::int32_t err = -1;
    // Adding 10 tells the copies from their originals: 1 becomes 11, and a row copied twice would
    // show as 21.
    Bry().gfCopyTable(err, cursor_, other, "SELECT A + 10, B FROM S", "INSERT INTO S (A, B) VALUES (:1,:2)");
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(Select(cursor_, "SELECT A, B FROM S ORDER BY A"),
              (std::vector<Row>{{"1", "r1"}, {"2", "r2"}, {"3", "r3"}, {"11", "r1"}, {"12", "r2"}, {"13", "r3"}}));
}

// INTO may stand after the select list, after FROM, after WHERE or after ORDER BY. Wherever it
// stands, the bridge must take it out, keep the rest of the statement whole and report the same
// variables.
TEST_P(BridgeTest, SelectIntoStandsWhereSqlBaseAllowsIt) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, NAME VARCHAR(10))");
    Exec(cursor_, "INSERT INTO T VALUES (1, 'jedna')");
    Exec(cursor_, "INSERT INTO T VALUES (2, 'dva')");
    const char* statements[] = {
        "SELECT NAME, ID INTO :bNAME, :bID FROM T WHERE ID = 2",
        "SELECT NAME, ID FROM T INTO :bNAME, :bID WHERE ID = 2",
        "SELECT NAME, ID FROM T WHERE ID = 2 INTO :bNAME, :bID",
        "SELECT NAME, ID FROM T WHERE ID >= 2 ORDER BY ID INTO :bNAME, :bID",
    };
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        ASSERT_EQ(TryPrepare(cursor_, sql), 0) << CursorErrorText(cursor_);
        std::int32_t err = -1;
        std::uint16_t into = 0;
        // The variables are known from the prepare alone, so they are asked for before the
        // execute.
        Bry().gfNumberInto(err, cursor_, into);
        EXPECT_EQ(into, 2);
        std::string name;
        Bry().gfDescriptInto(err, cursor_, 2, name);
        // The name comes back in capitals and without its colon: ":bID" is answered as "BID", and
        // the variables count from 1.
        EXPECT_EQ(name, "BID");
        BindText(cursor_);
        Bry().gfSqlExecute(err, cursor_);
        ASSERT_EQ(err, 0) << ErrorText(err);
        Row row;
        ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
        // The values arrive in the fetch buffers in the order of the select list. Row 1 in the
        // table shows whether the WHERE survived: without it, 'jedna' could come first.
        EXPECT_EQ(row, (Row{"dva", "2"}));
    }
}

// A change of case that knows only the ASCII letters would leave ř, ž or ů as they are. The last
// check uses UPPER in a condition, where it must work as it does in the select list.
TEST_P(BridgeTest, UpperAndLowerKnowCzechLetters) {
    Exec(cursor_, "CREATE TABLE T (N VARCHAR(40))");
    Exec(cursor_, "INSERT INTO T VALUES ('Příliš žluťoučký kůň')");
    EXPECT_EQ(Value(cursor_, "SELECT UPPER(N) FROM T"), "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ");
    EXPECT_EQ(Value(cursor_, "SELECT LOWER(N) FROM T"), "příliš žluťoučký kůň");
    EXPECT_EQ(Value(cursor_, "SELECT COUNT(*) FROM T WHERE UPPER(N) = 'PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ'"), "1");
}

// Variable numbers run from 1 up to the largest 32-bit integer, 2147483647. The statements try 0,
// a number far too long, and 2147483648, the first one past the limit.
TEST_P(BridgeTest, BindNumbersOutsideTheirRangeAreBindErrors) {
    Exec(cursor_, "CREATE TABLE T (A INTEGER)");
    for (const char* sql : {"SELECT A FROM T WHERE A = :0", "SELECT A FROM T WHERE A = :99999999999",
                            "SELECT A FROM T WHERE A = :2147483648"}) {
        std::int32_t err = TryPrepare(cursor_, sql);
        EXPECT_EQ(err, kBryErrBind) << sql;
        // std::stoi throws on a number out of range, and common libraries put its name in the
        // exception's message. That text must not reach the user in place of the bridge's own.
        EXPECT_EQ(CursorErrorText(cursor_).find("stoi"), std::string::npos) << CursorErrorText(cursor_);
    }
    std::int32_t err = -1;
    ASSERT_EQ(TryPrepare(cursor_, "SELECT A FROM T WHERE A = :1"), 0);
    // The bind call keeps the same lower limit: 0 is refused although the statement has a
    // variable.
    Bry().gfBindDataByNummber(err, cursor_, 0, "1", 1, bbtInteger);
    EXPECT_EQ(err, kBryErrBind);
}

// Statements cut anywhere, as a user may leave them: each prepares, or is
// refused with a numbered error.
TEST_P(BridgeTest, EveryCutStatementPreparesOrAnswersANumberedError) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, N VARCHAR(10), D DATE)");
    const std::string statements[] = {
        "INSERT INTO T (ID, N) VALUES (:1, 'a''b')",
        "SELECT T.ROWID, ID, N INTO :bA, :bB FROM T WHERE ID = 1 AND D + 1 > 1.1.2008 ORDER BY N",
        "UPDATE T SET N = @UPPER(N), D = SYSDATE WHERE ROWID = 'x' AND ID IN (SELECT ID FROM T)",
        "DELETE FROM T WHERE CURRENT OF C1",
        "SELECT A.ID, B.N FROM T A, T B WHERE A.ID = B.ID(+) AND A.N = 'x'",
        "CREATE TABLE U (A DECIMAL(15, 2) NOT NULL WITH DEFAULT, B CHAR(3), PRIMARY KEY (A))",
    };
    for (const std::string& sql : statements) {
        // Both ends are included: cut 0 prepares an empty text and the last cut the whole
        // statement. The cuts between leave quotes, brackets and names open, for example inside
        // 'a''b'.
        for (std::size_t cut = 0; cut <= sql.size(); ++cut) {
            std::string part = sql.substr(0, cut);
            // One cursor takes all the cuts in turn, so a refused statement must leave it fit for
            // the next prepare.
            std::int32_t err = TryPrepare(cursor_, part);
            EXPECT_TRUE(err == 0 || (err >= 100 && err < 10000)) << err << " for " << part;
        }
    }
}

// One number, one text on every bridge, naming what failed where the engine
// names it; a syntax error tells where it stands.
TEST_P(BridgeTest, ErrorsNameWhatFailedInOneText) {
    Exec(cursor_, "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, N VARCHAR(5))");
    Exec(cursor_, "INSERT INTO P VALUES (1, 'a')");
    Commit(cursor_);
    struct Case {
        const char* sql;
        std::int32_t number;
        const char* named;  // nullptr: nothing checked of the detail
        // Positions count from 0: NOSUCH in the first case starts at 14, and the second "=" of "=
        // = 1" stands at 28.
        int position;       // -1: not checked
    } const cases[] = {
        {"SELECT * FROM NOSUCH", kBryErrNoTable, "NOSUCH", 14},
        {"SELECT NOSUCH FROM P", kBryErrNoColumn, "NOSUCH", -1},
        {"SELECT ID FROM P WHERE ID = = 1", kBryErrSyntax, nullptr, 28},
        {"SELEC ID FROM P", kBryErrSyntax, "SELEC", 0},
        {"INSERT INTO P VALUES (1, 'b')", kBryErrDuplicateKey, nullptr, -1},
        {"INSERT INTO P (N) VALUES ('c')", kBryErrNotNull, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_EQ(TryExec(cursor_, c.sql), c.number);
        // The message text: the cursor's, or (on Firebird) the number's.
        std::string text = CursorErrorText(cursor_);
        // When this flag's low byte is 0, the text asked for by number must be the same as the
        // cursor's, with the name of what failed in it and not only the general message.
        if ((Bry().GetUPDATE_STATISTICS_ERR_MSG() & 0xFF) == 0) {
            char buffer[1025] = {};
            std::uint16_t length = 0;
            Bry().gfsqletx(static_cast<std::uint16_t>(c.number), 1, buffer, sizeof buffer, length);
            EXPECT_EQ(std::string(buffer, length), text) << "the cursor's text is the number's";
        }
        // Both texts are turned from code page 1250 into UTF-8 before they are compared, so the
        // names in the cases match and a failure prints readable Czech.
        std::string base = text::Cp1250ToUtf8Lossy(bry::ErrorText(c.number));
        std::string shown = text::Cp1250ToUtf8Lossy(text);
        // The message must begin with the fixed text of its number; details may only follow it.
        EXPECT_EQ(shown.rfind(base, 0), 0u) << shown;
        // What failed, and on Firebird where: "(NOSUCH, řádek 1, sloupec 15)".
        if (c.named) {
            const std::string named = base + " (" + c.named;
            // The name must be followed by a closing bracket or by ", " and further details, so a
            // longer name that merely starts the same does not pass.
            EXPECT_TRUE(shown == named + ")" || shown.rfind(named + ", ", 0) == 0) << shown;
        }
        std::uint16_t position = 0;
        if (c.position >= 0) {
            ASSERT_EQ(Bry().gfsqlepo(cursor_, position), 0);
            EXPECT_EQ(position, c.position);
        }
        std::int32_t err = -1;
        // The rollback comes last, once the text and the position of the failed statement have
        // been read, and gives the next case a fresh transaction.
        Bry().gfRollBack(err, cursor_);
    }
}

}  // namespace brytest
