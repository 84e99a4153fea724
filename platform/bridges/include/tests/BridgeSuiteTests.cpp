// The contract of the bridge exports, as the query classes use them.

#include "BridgeSuite.h"

#include "BryErrorTexts.h"
#include "Cp1250.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace brytest {
namespace {

// Accented sample text that many tests bind, store and compare whole. Its 38 characters fit the
// VARCHAR(40) columns used below; tests that need longer data repeat it and cut the result to an
// exact byte count.
const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// Turns a fetched value into a number, so the comparison is by value and "12.50" equals 12.5. A
// NULL becomes -1e300, which matches no expected value here, so a missing value fails the
// comparison instead of being dereferenced.
double Number(const std::optional<std::string>& text) {
    return text ? std::strtod(text->c_str(), nullptr) : -1e300;
}

// Receives the output parameters of one column description. Precision and scale are looked at for
// DECIMAL columns; the computed-number test derives a buffer size from the precision.
struct Description {
    std::uint8_t type = 0;
    std::int32_t length = 0;
    std::string name;
    std::uint16_t precision = 0;
    std::uint16_t scale = 0;
};

}  // namespace

// Helpers that need the fixture's library.
class BridgeTestAccess {
public:
    // Columns count from 1 and the number is narrowed to one byte, so 255 is the highest that
    // passes unchanged. A failed call is recorded with EXPECT, because ASSERT cannot be used in a
    // function that returns a value; the caller then still gets a Description to compare.
    static Description Describe(const BridgeLibrary& bry, TBryCursor cursor, int column) {
        Description d;
        // Starts as an error, so a call that leaves err untouched fails the check for 0.
        std::int32_t err = -1;
        bry.gfGetColumnDescription(err, cursor, static_cast<std::uint8_t>(column), d.type, d.length, d.name,
                                   d.precision, d.scale);
        EXPECT_EQ(err, 0) << "column " << column;
        return d;
    }
};

TEST_P(BridgeTest, MissingDatabaseIsRefusedWithTheLoginError) {
    std::int32_t err = 0;
    TBryCursor cursor = 0;
    Bry().gfSqlConnect(err, cursor, Database().MissingConnectName().c_str(), User().c_str(), Password().c_str());
    EXPECT_EQ(err, kBryErrLogin);
    // The login's text, never an input or output error's, in the number's
    // text and in the text of the failure without a cursor.
    const std::string login = bry::ErrorText(kBryErrLogin);
    // A search with rfind from position 0 can match at position 0 alone, so this is a prefix test:
    // further detail may follow the login text. ErrorText is compared in UTF-8, while the cursor
    // text below is compared with the unconverted bytes.
    EXPECT_EQ(ErrorText(kBryErrLogin).rfind("error 401: " + text::Cp1250ToUtf8Lossy(login), 0), 0u)
        << ErrorText(kBryErrLogin);
    EXPECT_EQ(CursorErrorText(0).rfind(login, 0), 0u) << text::Cp1250ToUtf8Lossy(CursorErrorText(0));
}

// Disconnecting must invalidate the number itself: the local copy in other is still there, and
// both a prepare and a fetch through it have to be refused.
TEST_P(BridgeTest, ClosedCursorIsRefused) {
    TBryCursor other = Connect();
    Disconnect(other);
    EXPECT_EQ(TryPrepare(other, "SELECT 1 FROM T"), kBryErrInvalidCursor);
    std::int32_t err = 0;
    // A fetch answers through its return value, so the refusal is looked for there and not in err.
    // An answer of 4 or more is taken as an error.
    EXPECT_GE(Bry().gfSqlFetch(err, other), 4);
}

TEST_P(BridgeTest, DescribesColumnsAndFetchesTheirValues) {
    // The type of MEMO comes from the engine under test, as does its expected column type further
    // down, so the same test serves engines that name long text differently.
    Exec(cursor_, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, NAME VARCHAR(40), CODE CHAR(3), "
                  "AMOUNT DECIMAL(15,2), F DOUBLE PRECISION, D DATE, MEMO " + Engine().LongTextType + ")");
    Commit(cursor_);
    // Literals and bound values are mixed, and MEMO is not named, so it must come back as NULL in
    // the last column.
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T (ID, S, NAME, CODE, AMOUNT, F, D) VALUES (7, -3, :1, 'ABC', "
                                  "12.5, 0.25, :2)"),
              0);
    std::int32_t err = -1;
    // The comparison is limited to the low byte of the answer; any higher bits are ignored.
    EXPECT_NE(Bry().gfGetCommandType(err, cursor_) & 0xFF, kBryCmdSelect);
    BindNumber(cursor_, 1, kCzech);
    // The date goes in as text with the day first: 05.03.2004 is 5 March 2004, as the comparison
    // with DateText(2004, 3, 5) confirms.
    BindNumber(cursor_, 2, "05.03.2004", bbtDate);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);

    // The command type, the column count and the descriptions are asked for between prepare and
    // execute, so they must be available without running the statement.
    ASSERT_EQ(TryPrepare(cursor_, "SELECT ID, S, NAME, CODE, AMOUNT, F, D, MEMO FROM T"), 0);
    EXPECT_EQ(Bry().gfGetCommandType(err, cursor_) & 0xFF, kBryCmdSelect);
    std::uint8_t count = 0;
    Bry().gfGetColumnsCount(err, cursor_, count);
    ASSERT_EQ(count, 8);

    struct Expected {
        std::uint8_t type;
        const char* name;
        std::int32_t length;  // 0: not checked
    } expected[] = {{bctInteger, "ID", 0},   {bctSmallint, "S", 0}, {bctVarChar, "NAME", 40},
                    {bctChar, "CODE", 3},     {bctDecimal, "AMOUNT", 0}, {bctFloat, "F", 0},
                    {bctDate, "D", 0},        {Engine().LongColumnType, "MEMO", 0}};
    // The table counts from 0 and the bridge's columns from 1, hence i + 1.
    for (int i = 0; i < 8; ++i) {
        Description d = BridgeTestAccess::Describe(Bry(), cursor_, i + 1);
        EXPECT_EQ(d.type, expected[i].type) << expected[i].name;
        EXPECT_EQ(d.name, expected[i].name);
        if (expected[i].length) {
            EXPECT_EQ(d.length, expected[i].length) << expected[i].name;
        }
        // Index 4 is AMOUNT, declared DECIMAL(15,2), the one column whose precision and scale are
        // fixed by the CREATE TABLE.
        if (i == 4) {
            EXPECT_EQ(d.precision, 15);
            EXPECT_EQ(d.scale, 2);
        }
    }

    // The output buffers are set after the prepare and before the execute, the order the other
    // tests follow too.
    BindText(cursor_);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    Row row;
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row[0], "7");
    EXPECT_EQ(row[1], "-3");
    EXPECT_EQ(row[2], kCzech);
    EXPECT_EQ(row[3], "ABC");
    EXPECT_DOUBLE_EQ(Number(row[4]), 12.5);
    EXPECT_DOUBLE_EQ(Number(row[5]), 0.25);
    EXPECT_EQ(row[6], Engine().DateText(2004, 3, 5));
    EXPECT_EQ(row[7], std::nullopt);
    EXPECT_EQ(Fetch(cursor_, row), kBryFetchEnd);
    EXPECT_EQ(Fetch(cursor_, row), kBryFetchEnd) << "end of data stays";
}

TEST_P(BridgeTest, NumbersFetchWithADecimalPoint) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, AMOUNT DECIMAL(15,2), F DOUBLE PRECISION)");
    Exec(cursor_, "INSERT INTO T VALUES (1, -1234.56, 0.125)");
    ASSERT_EQ(TryPrepare(cursor_, "SELECT ID, AMOUNT, F FROM T"), 0);
    // Each array has one byte more than the size given to gfSetFetchBuffer and starts zeroed, so
    // the text is terminated even when a value fills its whole size. For AMOUNT the size is 17: 15
    // digits, a sign and a decimal point.
    char id[17] = {}, amount[18] = {}, f[33] = {};
    std::int32_t lengths[3] = {};
    std::uint8_t status[3] = {};
    std::int32_t err = -1;
    Bry().gfSetFetchBuffer(err, cursor_, 1, bfcNumber, id, 16, &lengths[0], &status[0]);
    Bry().gfSetFetchBuffer(err, cursor_, 2, bfcNumber, amount, 17, &lengths[1], &status[1]);
    Bry().gfSetFetchBuffer(err, cursor_, 3, bfcNumber, f, 32, &lengths[2], &status[2]);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(Bry().gfSqlFetch(err, cursor_), kBryFetchRow);
    EXPECT_STREQ(id, "1");
    EXPECT_DOUBLE_EQ(std::strtod(amount, nullptr), -1234.56);
    // Looks for the point itself, since a decimal comma would be a formatting error that has to be
    // noticed in the raw text.
    EXPECT_NE(std::strchr(amount, '.'), nullptr);
    EXPECT_DOUBLE_EQ(std::strtod(f, nullptr), 0.125);
    // The reported length counts the characters without the terminator: "1" gives 1.
    EXPECT_EQ(lengths[0], 1);
    EXPECT_EQ(lengths[2], static_cast<std::int32_t>(std::strlen(f)));
}

// Ties the described type to the buffer size that follows from it. The 17 digits of
// 12345678901234567 would not fit the 16 characters given to an INTEGER, so such an expression has
// to be described as a type with a wider buffer. The texts are compared exactly, which also fixes
// forms such as "-0.5" and "1E+20".
TEST_P(BridgeTest, ComputedNumbersAreDescribedAsNumbersThatTheirBuffersHoldWhole) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
    Exec(cursor_, "INSERT INTO T VALUES (1)");
    const struct {
        const char* Item;
        const char* Text;
    } cases[] = {
        {"12345678901234567", "12345678901234567"}, {"-5", "-5"},     {"0-5", "-5"},
        {"-0.5", "-0.5"},                           {"0-0.5", "-0.5"}, {"1e20", "1E+20"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(TryPrepare(cursor_, std::string("SELECT ") + c.Item + " FROM T"), 0) << c.Item;
        const Description d = BridgeTestAccess::Describe(Bry(), cursor_, 1);
        // The buffer the query gives a column of the type.
        int size = 0;
        // The sizes leave room for the sign: a SMALLINT needs at most 6 characters, as in -32768.
        // A DECIMAL adds two to its precision for the sign and the point, so precision 15 gives
        // 17.
        switch (d.type) {
        case bctInteger: size = 16; break;
        case bctSmallint: size = 6; break;
        case bctFloat: size = 32; break;
        case bctDecimal: size = d.precision + 2; break;
        // The continue belongs to the for loop, not to the switch: an unexpected type is recorded
        // as a failure and the next expression is tried, since no buffer size is known for this
        // one.
        default: ADD_FAILURE() << c.Item << " described as type " << int(d.type); continue;
        }
        // The extra zeroed byte terminates the text when the value takes up the full size.
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
        std::int32_t length = 0;
        // Starts at a value other than 0, so the later check proves that the fetch wrote a status
        // and that it reports an uncut value.
        std::uint8_t status = 9;
        std::int32_t err = -1;
        Bry().gfSetFetchBuffer(err, cursor_, 1, bfcNumber, buffer.data(), size, &length, &status);
        Bry().gfSqlExecute(err, cursor_);
        ASSERT_EQ(err, 0) << ErrorText(err);
        ASSERT_EQ(Bry().gfSqlFetch(err, cursor_), kBryFetchRow) << c.Item;
        EXPECT_STREQ(buffer.data(), c.Text) << c.Item;
        EXPECT_EQ(status, 0) << c.Item << ": cut";
    }
}

// Two columns are left out of the insert. They must come back as nullopt, which is distinct from
// an empty string in the comparison.
TEST_P(BridgeTest, NullValuesHaveLengthZero) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, NAME VARCHAR(10), D DATE)");
    Exec(cursor_, "INSERT INTO T (ID) VALUES (1)");
    auto rows = Select(cursor_, "SELECT ID, NAME, D FROM T");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Row{"1", std::nullopt, std::nullopt}));
}

TEST_P(BridgeTest, ValuesLongerThan255BytesArriveWhole) {
    Exec(cursor_, "CREATE TABLE T (NAME VARCHAR(1000))");
    std::string value;
    // Repeats the sample until it reaches at least 600 bytes, then cuts to exactly 600, well over
    // the 255 that one length byte could express.
    while (value.size() < 600)
        value += kCzech;
    value.resize(600);
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T VALUES (:1)"), 0);
    BindNumber(cursor_, 1, value);
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    ASSERT_EQ(TryPrepare(cursor_, "SELECT NAME FROM T"), 0);
    // The width matches the declared VARCHAR(1000), so the 600 bytes have room.
    BindText(cursor_, 1000);
    Bry().gfSqlExecute(err, cursor_);
    Row row;
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row[0], value);
}

// Positions count from 0, and a move sets the row that the next forward fetch returns. The checks
// build on one another: each fetch or move leaves the position from which the next one starts, so
// steps cannot be reordered freely.
TEST_P(BridgeTest, ResultSetModeCountsPositionsAndFetchesBackward) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
    for (int i = 0; i < 10; ++i)
        Exec(cursor_, "INSERT INTO T VALUES (" + std::to_string(i) + ")");
    std::int32_t err = -1;
    std::int32_t rows = -1;
    // Without result-set mode there is no count to give, and the call must report that rather than
    // leave a number to be trusted.
    Bry().gfGetResultSetRowCount(err, cursor_, rows);
    EXPECT_EQ(err, kBryErrResultSet) << "row count outside result-set mode";

    // Starting switches on result-set mode together with restriction; the next call takes the
    // restriction off again and leaves the mode on. Both happen before the prepare.
    Bry().gfStartResultSetAndRestriction(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    Bry().gfStopRestriction(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    ASSERT_EQ(TryPrepare(cursor_, "SELECT ID FROM T ORDER BY ID"), 0);
    BindText(cursor_);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    Row row;
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row[0], "0");
    // One row has been fetched at this point, yet the count must be 10: it covers the whole result
    // set and not the rows read so far.
    Bry().gfGetResultSetRowCount(err, cursor_, rows);
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(rows, 10);

    Bry().gfMovePrtResultSet(err, cursor_, 5);
    ASSERT_EQ(err, 0) << ErrorText(err);
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row[0], "5");
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row[0], "6");
    // A backward fetch returns the row before the one fetched last. After row 6 the first answer
    // is therefore 5, not 6 again.
    for (const char* expected : {"5", "4", "3", "2", "1", "0"}) {
        ASSERT_EQ(FetchBack(cursor_, row), kBryFetchRow);
        EXPECT_EQ(row[0], expected);
    }
    EXPECT_EQ(FetchBack(cursor_, row), kBryFetchEnd) << "start reached";

    // Also shows that a move works after the start was reached; further down, a move to 0 does the
    // same after the end of data.
    Bry().gfMovePrtResultSet(err, cursor_, 9);
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row[0], "9");
    EXPECT_EQ(Fetch(cursor_, row), kBryFetchEnd);
    Bry().gfMovePrtResultSet(err, cursor_, 0);
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row[0], "0");
    // With 10 rows the valid positions are 0 to 9, so 10 is refused just as -1 is.
    Bry().gfMovePrtResultSet(err, cursor_, 10);
    EXPECT_EQ(err, kBryErrResultSet) << "a row past the end";
    Bry().gfMovePrtResultSet(err, cursor_, -1);
    EXPECT_EQ(err, kBryErrResultSet);
    // The last row fetched was 0. Both refused moves must leave that position alone, so the next
    // row is 1.
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow) << "a refused move leaves the position";
    EXPECT_EQ(row[0], "1");

    Bry().gfStopResultSetAndRestriction(err, cursor_);
    EXPECT_EQ(err, 0) << ErrorText(err);
}

TEST_P(BridgeTest, ResultSetOfNoRowsCountsZero) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
    std::int32_t err = -1;
    Bry().gfStartResultSetAndRestriction(err, cursor_);
    ASSERT_EQ(TryPrepare(cursor_, "SELECT ID FROM T"), 0);
    BindText(cursor_);
    Bry().gfSqlExecute(err, cursor_);
    Row row;
    EXPECT_EQ(Fetch(cursor_, row), kBryFetchEnd);
    // Starts at -1, so a 0 can only come from the call and an empty result set is told apart from
    // an unanswered question.
    std::int32_t rows = -1;
    Bry().gfGetResultSetRowCount(err, cursor_, rows);
    EXPECT_EQ(rows, 0);
}

TEST_P(BridgeTest, BindsByNumberSparseAndOutOfOrder) {
    Exec(cursor_, "CREATE TABLE T (A VARCHAR(10), B VARCHAR(10), C VARCHAR(10))");
    // The placeholders stand in the order 1, 3, 2, so B takes value 3 and C takes value 2. Binding
    // them in yet another order below shows that the number decides, not the place in the
    // statement or the sequence of the calls.
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T (A, B, C) VALUES (:1, :3, :2)"), 0);
    BindNumber(cursor_, 3, "three");
    BindNumber(cursor_, 1, "one");
    BindNumber(cursor_, 2, "two");
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    // The prepared statement runs again with the values bound since.
    BindNumber(cursor_, 1, "uno");
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    // The count belongs to the latest execution: 1, although the two executions together inserted
    // 2 rows.
    std::int32_t changed = -1;
    Bry().gfNumberOfRow(err, cursor_, changed);
    EXPECT_EQ(changed, 1);
    // The second row keeps "three" and "two", because values not bound again stay in force for the
    // next execution.
    EXPECT_EQ(Select(cursor_, "SELECT A, B, C FROM T ORDER BY A"),
              (std::vector<Row>{{"one", "three", "two"}, {"uno", "three", "two"}}));
}

TEST_P(BridgeTest, BindsByNameAndRefusesAnUnboundName) {
    Exec(cursor_, "CREATE TABLE T (A VARCHAR(10), B VARCHAR(10), C INTEGER)");
    // Names are matched without regard to case: the statement says :bA and :bC, while the calls
    // bind "BA" and "bc".
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T (A, B, C) VALUES (:bA, :bB, :bC)"), 0);
    BindName(cursor_, "BA", "alfa");
    BindName(cursor_, "bc", "42", bbtInteger);
    std::int32_t err = -1;
    // BB is still unbound, so the execution must fail and insert nothing; the single row found
    // later confirms it. The values of BA and bc survive the failure and are used by the next
    // execution.
    Bry().gfSqlExecute(err, cursor_);
    EXPECT_EQ(err, kBryErrBind) << "BB has no value";
    // An empty value is NULL.
    BindName(cursor_, "BB", "");
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(Select(cursor_, "SELECT A, B, C FROM T"), (std::vector<Row>{{"alfa", std::nullopt, "42"}}));
    // A bound name selects rows.
    ASSERT_EQ(TryPrepare(cursor_, "SELECT A FROM T WHERE C = :bC"), 0);
    BindName(cursor_, "BC", "42", bbtInteger);
    BindText(cursor_);
    Bry().gfSqlExecute(err, cursor_);
    Row row;
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row[0], "alfa");
}

TEST_P(BridgeTest, BinaryValueKeepsItsNulBytes) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, DX VARCHAR(100))");
    // The string is nearly all NUL bytes, and its last byte is a letter. Handling it as a C string
    // would stop at the first byte, and losing the tail would drop the 'Z'; filling the full 100
    // bytes also uses the column's whole width.
    std::string bytes(100, '\0');
    bytes[10] = 'A';
    bytes[99] = 'Z';
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T VALUES (1, :1)"), 0);
    BindNumber(cursor_, 1, bytes, bbtBinary);
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    auto rows = Select(cursor_, "SELECT DX FROM T");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], bytes);
}

TEST_P(BridgeTest, LongValueReadsInPieces) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, MEMO " + Engine().LongTextType + ")");
    std::string value;
    while (value.size() < 70000)
        value += kCzech + "\r\n";
    value.resize(70000);
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T VALUES (1, :1)"), 0);
    BindNumber(cursor_, 1, value, bbtLongVarChar);
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    Exec(cursor_, "INSERT INTO T (ID) VALUES (2)");

    ASSERT_EQ(TryPrepare(cursor_, "SELECT MEMO FROM T ORDER BY ID"), 0);
    // No fetch buffer is set for the long column. Its value is read after the fetch, by asking for
    // the size and then taking pieces.
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    ASSERT_EQ(Bry().gfSqlFetch(err, cursor_), kBryFetchRow);
    std::int32_t size = -1;
    Bry().gfGetLongSize(err, cursor_, 1, size);
    ASSERT_EQ(size, 70000);
    std::string read(70000, '\0');
    std::vector<std::int32_t> pieces;
    std::int32_t offset = 0;
    while (offset < size) {
        std::int32_t got = -1;
        // The last request is reduced to what is left: 70000 bytes are read as 32000, 32000 and
        // 6000, so a piece cannot run past the end of the string.
        Bry().gfReadLong(err, cursor_, 1, read.data() + offset, std::min(32000, size - offset), got);
        ASSERT_EQ(err, 0) << ErrorText(err);
        // A piece of no bytes would leave offset unchanged and the loop would not end. Leaving it
        // here lets the comparison of the pieces report the failure.
        if (got == 0)
            break;
        pieces.push_back(got);
        offset += got;
    }
    // The reading of the long value is closed before the next row is fetched.
    Bry().gfEndLong(err, cursor_);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(pieces, (std::vector<std::int32_t>{32000, 32000, 6000}));
    // Compared as a condition, so a failure does not print two strings of 70000 bytes.
    EXPECT_TRUE(read == value);

    ASSERT_EQ(Bry().gfSqlFetch(err, cursor_), kBryFetchRow);
    Bry().gfGetLongSize(err, cursor_, 1, size);
    EXPECT_EQ(size, 0) << "a NULL long value";
}

// One transaction covers the cursors: the work of one is visible to the other before a commit, and
// a commit or rollback through either one settles the work of both.
TEST_P(BridgeTest, CursorsShareOneTransaction) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
    // Ends the transaction that holds the CREATE TABLE. The indicator must then read 0, which
    // gives a clean starting point for the checks that follow.
    Commit(cursor_);
    EXPECT_EQ(Bry().GetACTIVE_TRANSACTION() & 0xFF, 0);
    TBryCursor other = Connect();
    Exec(cursor_, "INSERT INTO T VALUES (1)");
    EXPECT_NE(Bry().GetACTIVE_TRANSACTION() & 0xFF, 0);
    EXPECT_EQ(Select(other, "SELECT ID FROM T"), (std::vector<Row>{{"1"}})) << "uncommitted work is shared";
    std::int32_t err = -1;
    Bry().gfRollBack(err, other);
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(Bry().GetACTIVE_TRANSACTION() & 0xFF, 0);
    EXPECT_TRUE(Select(cursor_, "SELECT ID FROM T").empty()) << "a rollback on any cursor ends the work of all";

    Exec(cursor_, "INSERT INTO T VALUES (2)");
    // The commit goes through the other cursor, so the rollback after it finds nothing left to
    // undo and row 2 stays.
    Commit(other);
    Bry().gfRollBack(err, cursor_);
    EXPECT_EQ(Select(cursor_, "SELECT ID FROM T"), (std::vector<Row>{{"2"}}));
}

TEST_P(BridgeTest, PreservationKeepsResultSetsAcrossCommit) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
    for (int i = 0; i < 5; ++i)
        Exec(cursor_, "INSERT INTO T VALUES (" + std::to_string(i) + ")");
    Commit(cursor_);
    TBryCursor other = Connect();
    std::int32_t err = -1;
    // Preservation is set before the statement is prepared and applies to the cursor that holds
    // the result set. The commit comes from the other cursor.
    Bry().gfSetCursorPreservationMode(err, cursor_, 1);
    ASSERT_EQ(TryPrepare(cursor_, "SELECT ID FROM T ORDER BY ID"), 0);
    BindText(cursor_);
    Bry().gfSqlExecute(err, cursor_);
    Row row;
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    Exec(other, "INSERT INTO T VALUES (99)");
    Commit(other);
    std::vector<std::string> rest;
    // One row was read before the commit, so 1 to 4 are left. The inserted 99 must not appear,
    // because the result set was formed before it existed.
    while (Fetch(cursor_, row) == kBryFetchRow)
        rest.push_back(*row[0]);
    EXPECT_EQ(rest, (std::vector<std::string>{"1", "2", "3", "4"}));
    Bry().gfIfCompiled(err, cursor_);
    EXPECT_EQ(err, 0) << "the statement stays compiled";
}

// The counterpart of the preservation test: with the mode at 0, a commit through another cursor
// also ends this cursor's statement.
TEST_P(BridgeTest, CommitWithoutPreservationDropsStatements) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
    Exec(cursor_, "INSERT INTO T VALUES (1)");
    // The second row is still unread when the commit comes, so the failing fetch at the end cannot
    // be explained by having run out of rows.
    Exec(cursor_, "INSERT INTO T VALUES (2)");
    Commit(cursor_);
    TBryCursor other = Connect();
    std::int32_t err = -1;
    Bry().gfSetCursorPreservationMode(err, cursor_, 0);
    ASSERT_EQ(TryPrepare(cursor_, "SELECT ID FROM T"), 0);
    BindText(cursor_);
    Bry().gfSqlExecute(err, cursor_);
    Row row;
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    Commit(other);
    Bry().gfIfCompiled(err, cursor_);
    EXPECT_EQ(err, kBryErrNotCompiled);
    EXPECT_GE(Fetch(cursor_, row), 4) << "the result set is gone";
}

TEST_P(BridgeTest, IfCompiledBeforeAndAfterPrepare) {
    std::int32_t err = -1;
    Bry().gfIfCompiled(err, cursor_);
    EXPECT_EQ(err, kBryErrNotCompiled);
    Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
    ASSERT_EQ(TryPrepare(cursor_, "SELECT ID FROM T"), 0);
    Bry().gfIfCompiled(err, cursor_);
    EXPECT_EQ(err, 0);
}

// One statement that must fail: the name labels the failure output, the number is the error
// expected from sql.
struct ErrorCase {
    const char* name;
    const char* sql;
    int number;
};

TEST_P(BridgeTest, ErrorsCarrySqlBaseNumbersAndTexts) {
    Exec(cursor_, "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)");
    Exec(cursor_, "CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, P INTEGER REFERENCES P (ID), "
                  "N VARCHAR(5) NOT NULL)");
    // The tables, and after the next commit their rows, have to be permanent, because a rollback
    // follows each failing statement.
    Commit(cursor_);
    Exec(cursor_, "INSERT INTO P VALUES (1)");
    Exec(cursor_, "INSERT INTO C VALUES (1, 1, 'a')");
    Commit(cursor_);
    // The committed rows provoke the errors: P already holds 1 and C refers to it, while 99 has no
    // parent. The insert without N violates NOT NULL, and the 8 characters of 'abcdefgh' exceed
    // VARCHAR(5).
    const ErrorCase cases[] = {
        {"duplicate key", "INSERT INTO P VALUES (1)", kBryErrDuplicateKey},
        {"missing parent", "INSERT INTO C VALUES (2, 99, 'b')", kBryErrNoParent},
        {"parent in use", "DELETE FROM P WHERE ID = 1", kBryErrRowInUse},
        {"not null", "INSERT INTO C (ID, P) VALUES (3, 1)", kBryErrNotNull},
        {"too long", "INSERT INTO C VALUES (4, 1, 'abcdefgh')", kBryErrOutOfRange},
        {"no table", "SELECT * FROM NOSUCH", kBryErrNoTable},
        {"no column", "SELECT NOSUCH FROM P", kBryErrNoColumn},
        {"syntax", "SELEC ID FROM P", kBryErrSyntax},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t err = TryExec(cursor_, c.sql);
        EXPECT_EQ(err, c.number) << ErrorText(err);
        std::uint16_t code = 0;
        std::int32_t ignored = -1;
        // The cursor remembers the number of its last failure. It is read before the rollback,
        // which is another call on the same cursor; the status of this query itself goes to
        // ignored.
        Bry().gfRetErrCode(ignored, cursor_, code);
        EXPECT_EQ(code, c.number);
        char buffer[1024] = {};
        std::uint16_t length = 0;
        std::int32_t extended = 0;
        // The text of the cursor's failure is checked where this setting is on. The text by
        // number, checked after it, does not depend on the setting.
        if ((Bry().GetUPDATE_STATISTICS_ERR_MSG() & 0xFF) != 0) {
            ASSERT_EQ(Bry().gfsqltem(cursor_, extended, 1, buffer, sizeof buffer, length), 0);
            EXPECT_GT(length, 0);
            EXPECT_EQ(std::strlen(buffer), length);
        }
        ASSERT_EQ(Bry().gfsqletx(static_cast<std::uint16_t>(c.number), 1, buffer, sizeof buffer, length), 0);
        EXPECT_GT(std::strlen(buffer), 0u);
        std::int32_t rolledBack = -1;
        // Gives the next statement the committed rows to start from, whatever the failed one did
        // to the transaction.
        Bry().gfRollBack(rolledBack, cursor_);
    }
    // Nothing of the failed statements stayed.
    EXPECT_EQ(Select(cursor_, "SELECT ID, P, N FROM C"), (std::vector<Row>{{"1", "1", "a"}}));
}

TEST_P(BridgeTest, ErrorPositionPointsIntoTheStatementCopy) {
    Exec(cursor_, "CREATE TABLE P (ID INTEGER)");
    const std::string sql = "SELECT ID FROM NOSUCH";
    ASSERT_EQ(TryExec(cursor_, sql), kBryErrNoTable);
    std::string copy;
    Bry().GetSQLText(copy);
    EXPECT_EQ(copy, sql);
    // Starts at the largest value, so a position that was not written fails the upper limit.
    std::uint16_t position = 0xFFFF;
    ASSERT_EQ(Bry().gfsqlepo(cursor_, position), 0);
    // NOSUCH begins at index 15, and any position from 0 to 15 is accepted: engines need not point
    // at the exact word.
    EXPECT_LE(position, sql.find("NOSUCH"));
    // The copy can be overwritten from outside; reading it back as empty shows that the earlier
    // statement is gone.
    Bry().SetSQLText("");
    Bry().GetSQLText(copy);
    EXPECT_EQ(copy, "");
}

TEST_P(BridgeTest, ErrorTextsForTheNumbersTheSystemCatches) {
    // These texts are looked up by number alone, with no failed statement behind them.
    for (int number : {kBryErrDuplicateKey, kBryErrRowChanged, kBryErrNoParent, kBryErrRowInUse, kBryErrLogin,
                       kBryErrNoTable, kBryErrNotNull, kBryErrOutOfRange, kBryErrDbNameTooLong}) {
        char buffer[1024] = {};
        std::uint16_t length = 0;
        EXPECT_EQ(Bry().gfsqletx(static_cast<std::uint16_t>(number), 1, buffer, sizeof buffer, length), 0);
        EXPECT_GT(length, 0) << number;
        EXPECT_EQ(std::strlen(buffer), length);
    }
    // A small buffer gets a cut text, still terminated.
    char small[8];
    // Filled with a character other than NUL, so the terminator has to come from the call. Of the
    // 8 bytes at most 7 can then be text.
    std::memset(small, 'x', sizeof small);
    std::uint16_t length = 0;
    Bry().gfsqletx(kBryErrDuplicateKey, 1, small, sizeof small, length);
    EXPECT_LT(std::strlen(small), sizeof small);
}

// A ROWID identifies a row in the state in which it was read. An update or delete through an
// outdated one must fail with kBryErrRowChanged and not merely change no rows.
TEST_P(BridgeTest, StaleRowIdGivesRowChanged) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, N VARCHAR(10))");
    Exec(cursor_, "INSERT INTO T VALUES (1, 'a')");
    Exec(cursor_, "INSERT INTO T VALUES (2, 'b')");
    Commit(cursor_);
    // Both ROWIDs are read before any change, so each can be made stale in a different way: the
    // first by this cursor, the second by another.
    auto rows = Select(cursor_, "SELECT ROWID, ID FROM T ORDER BY ID");
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0][0] && rows[1][0]);
    const std::string first = *rows[0][0], second = *rows[1][0];
    EXPECT_NE(first, second);

    Exec(cursor_, "UPDATE T SET N = 'x' WHERE ROWID = '" + first + "'");
    std::int32_t err = -1, changed = -1;
    Bry().gfNumberOfRow(err, cursor_, changed);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(TryExec(cursor_, "UPDATE T SET N = 'y' WHERE ROWID = '" + first + "'"), kBryErrRowChanged)
        << "the row changed since its ROWID was read";
    // The row changed by another cursor's update is as stale.
    TBryCursor other = Connect();
    // This update is not committed. It makes the ROWID stale all the same, as the cursors share
    // the transaction.
    Exec(other, "UPDATE T SET N = 'z' WHERE ID = 2");
    EXPECT_EQ(TryExec(cursor_, "DELETE FROM T WHERE ROWID = '" + second + "'"), kBryErrRowChanged);
    // A fresh ROWID works again, also for a delete; a deleted row's ROWID is stale.
    rows = Select(cursor_, "SELECT ROWID, N FROM T WHERE ID = 2");
    ASSERT_EQ(rows.size(), 1u);
    Exec(cursor_, "DELETE FROM T WHERE ROWID = '" + *rows[0][0] + "'");
    EXPECT_EQ(TryExec(cursor_, "UPDATE T SET N = 'w' WHERE ROWID = '" + *rows[0][0] + "'"), kBryErrRowChanged);
    Commit(cursor_);
    // The first update and the final delete hold, while 'y' and 'w' left no trace: a refused
    // statement does not undo the earlier work of the transaction.
    EXPECT_EQ(Select(cursor_, "SELECT ID, N FROM T"), (std::vector<Row>{{"1", "x"}}));
}

TEST_P(BridgeTest, NumberOfRowCountsChangedRows) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, N VARCHAR(10))");
    for (int i = 0; i < 4; ++i)
        Exec(cursor_, "INSERT INTO T VALUES (" + std::to_string(i) + ", 'a')");
    // Of the IDs 0 to 3, three satisfy ID >= 1.
    Exec(cursor_, "UPDATE T SET N = 'b' WHERE ID >= 1");
    std::int32_t err = -1, changed = -1;
    Bry().gfNumberOfRow(err, cursor_, changed);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(changed, 3);
    Exec(cursor_, "DELETE FROM T WHERE ID = 77");
    Bry().gfNumberOfRow(err, cursor_, changed);
    // A statement that matches nothing must set the count to 0 and not leave the 3 of the update
    // before it.
    EXPECT_EQ(changed, 0);
}

TEST_P(BridgeTest, CopyTableCopiesTheRowsOfASelect) {
    Exec(cursor_, "CREATE TABLE S (A INTEGER, B VARCHAR(40))");
    Exec(cursor_, "CREATE TABLE D (A INTEGER, B VARCHAR(40))");
    Exec(cursor_, "INSERT INTO S VALUES (1, 'jedna')");
    Exec(cursor_, "INSERT INTO S VALUES (2, '" + kCzech + "')");
    Exec(cursor_, "INSERT INTO S (A) VALUES (3)");
    TBryCursor other = Connect();
    std::int32_t err = -1;
    // Reads through the first cursor and inserts through the second; the columns of the select
    // supply :1 and :2 in order. The rows of S are not committed yet, so the copy relies on both
    // cursors working in one transaction. The NULL in the third row must stay a NULL.
    Bry().gfCopyTable(err, cursor_, other, "SELECT A, B FROM S", "INSERT INTO D (A, B) VALUES (:1,:2)");
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(Select(cursor_, "SELECT A, B FROM D ORDER BY A"),
              (std::vector<Row>{{"1", "jedna"}, {"2", kCzech}, {"3", std::nullopt}}));
}

TEST_P(BridgeTest, CopyTableOutsideATransactionCopiesEachRowOnce) {
    Exec(cursor_, "CREATE TABLE S (A INTEGER)");
    Exec(cursor_, "CREATE TABLE D (A INTEGER)");
    for (int i = 1; i <= 3; ++i)
        Exec(cursor_, "INSERT INTO S VALUES (" + std::to_string(i) + ")");
    // With the work committed, the copy starts with no transaction open. D has no key, so a row
    // copied twice would show up as a duplicate in the final comparison.
    Commit(cursor_);
    TBryCursor other = Connect();
    std::int32_t err = -1;
    Bry().gfCopyTable(err, cursor_, other, "SELECT A FROM S ORDER BY A", "INSERT INTO D (A) VALUES (:1)");
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(Select(cursor_, "SELECT A FROM D ORDER BY A"), (std::vector<Row>{{"1"}, {"2"}, {"3"}}));
}

// A row another cursor changed or deleted after the result set read it.
TEST_P(BridgeTest, FetchThroughReadsTheHeldRowAgain) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, N VARCHAR(20))");
    for (const char* values : {"1, 'a'", "2, 'b'", "3, 'c'"})
        Exec(cursor_, std::string("INSERT INTO T VALUES (") + values + ")");
    Commit(cursor_);
    std::int32_t err = -1;
    Bry().gfStartResultSetAndRestriction(err, cursor_);
    Bry().gfStopRestriction(err, cursor_);
    ASSERT_EQ(TryPrepare(cursor_, "SELECT ID, N FROM T ORDER BY ID"), 0);
    BindText(cursor_);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    Row row;
    // Reads the whole result set first, so its rows are held before the other cursor changes two
    // of them.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    TBryCursor other = Connect();
    // Cut to 20 bytes, the full width of N, so the row read again is much longer than the 'b' it
    // replaces.
    Exec(other, "UPDATE T SET N = '" + kCzech.substr(0, 20) + "' WHERE ID = 2");
    Exec(other, "DELETE FROM T WHERE ID = 3");

    // Moves to a position counted from 0 and fetches there. It fills the shared row and err, so
    // the checks after a call look at row for the values.
    auto fetchAt = [&](int position) {
        Bry().gfMovePrtResultSet(err, cursor_, position);
        EXPECT_EQ(err, 0) << ErrorText(err);
        return Fetch(cursor_, row);
    };
    EXPECT_EQ(fetchAt(1), kBryFetchRow);
    EXPECT_EQ(row, (Row{"2", "b"})) << "without fetch-through the row stands as read";

    Bry().gfSetFetchThrough(err, cursor_, 1);
    ASSERT_EQ(err, 0) << ErrorText(err);
    // The cases run in order and depend on it. Position 1 reports an update the first time;
    // reading it again gives a plain row, because the held row has been brought up to date. The
    // deleted row must leave row empty, without the values of the previous case.
    struct Case {
        int position;
        std::int32_t answer;
        Row row;
    } const cases[] = {
        {1, kBryFetchRowUpdated, {"2", kCzech.substr(0, 20)}},
        {1, kBryFetchRow, {"2", kCzech.substr(0, 20)}},  // read through again: no change since
        {0, kBryFetchRow, {"1", "a"}},
        {2, kBryFetchRowDeleted, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fetchAt(c.position), c.answer) << "row " << c.position;
        EXPECT_EQ(row, c.row) << "row " << c.position;
    }
    // The deleted row still takes up position 2, so going back from it reaches position 1, the row
    // with ID 2.
    EXPECT_EQ(FetchBack(cursor_, row), kBryFetchRow) << "backward from the deleted row";
    EXPECT_EQ(row, (Row{"2", kCzech.substr(0, 20)}));

    Bry().gfSetFetchThrough(err, cursor_, 0);
    EXPECT_EQ(fetchAt(0), kBryFetchRow);
    EXPECT_EQ(row, (Row{"1", "a"}));
    Bry().gfStopResultSetAndRestriction(err, cursor_);
}

TEST_P(BridgeTest, SelectIntoNamesItsVariables) {
    Exec(cursor_, "CREATE TABLE T (A INTEGER, B VARCHAR(10))");
    Exec(cursor_, "INSERT INTO T VALUES (5, 'pět')");
    // The variables after INTO are only named, with no values bound to them. Their names are
    // numbered from 1 and come back in upper case, :bY as "BY", and the rows are fetched as from
    // an ordinary select.
    ASSERT_EQ(TryPrepare(cursor_, "SELECT A, B INTO :X, :bY FROM T"), 0);
    std::int32_t err = -1;
    std::uint16_t into = 0;
    Bry().gfNumberInto(err, cursor_, into);
    ASSERT_EQ(into, 2);
    std::string name;
    Bry().gfDescriptInto(err, cursor_, 1, name);
    EXPECT_EQ(name, "X");
    Bry().gfDescriptInto(err, cursor_, 2, name);
    EXPECT_EQ(name, "BY");
    BindText(cursor_);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    Row row;
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row, (Row{"5", "pět"}));
    ASSERT_EQ(TryPrepare(cursor_, "SELECT A FROM T"), 0);
    Bry().gfNumberInto(err, cursor_, into);
    // The count belongs to the prepared statement, so a select without INTO brings it back to 0.
    EXPECT_EQ(into, 0);
}

TEST_P(BridgeTest, ClearBindVariablesForgetsTheValues) {
    Exec(cursor_, "CREATE TABLE T (A VARCHAR(10))");
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T VALUES (:bA)"), 0);
    BindName(cursor_, "BA", "first");
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0);
    Bry().gfClearBindVariables(err, cursor_);
    ASSERT_EQ(err, 0);
    // Clearing removes the values but not the statement: this execution fails for want of a value,
    // and after a new bind the next one succeeds without another prepare.
    Bry().gfSqlExecute(err, cursor_);
    EXPECT_EQ(err, kBryErrBind) << "the value is forgotten";
    BindName(cursor_, "BA", "second");
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(Select(cursor_, "SELECT A FROM T ORDER BY A"), (std::vector<Row>{{"first"}, {"second"}}));
}

// The statement thread of a query: a statement executes on a thread of its
// own (its execute runs it, a sort or an aggregate included) while the
// main thread breaks it; it ends soon with an error, and the cursor serves
// the next statement.
TEST_P(BridgeTest, BreakEndsAStatementExecutingOnAnotherThread) {
    Exec(cursor_, "CREATE TABLE N (X INTEGER)");
    Commit(cursor_);
    for (int i = 0; i < 60; ++i)
        Exec(cursor_, "INSERT INTO N (X) VALUES (" + std::to_string(i) + ")");
    // The 60 rows are committed before the statement is broken, so the final count does not depend
    // on what the break does to the transaction.
    Commit(cursor_);
    std::int32_t err = 0;
    std::uint16_t process = 0;
    std::uint16_t unused = 0;
    // The process number is fetched while the cursor is idle; later the cursor is busy on the
    // other thread, and the break needs the number to find the statement.
    Bry().gfBackendInformation(err, cursor_, process, unused);
    ASSERT_EQ(err, 0) << ErrorText(err);
    std::uint16_t server = 0;
    Bry().gfConnectServer(err, server, "server1", "");
    ASSERT_EQ(err, 0) << ErrorText(err);
    // Joins six copies of 60 rows, 60^6 or about 46.7 billion combinations, which must be counted
    // before the one result row exists. That keeps the statement running far longer than the wait
    // below.
    ASSERT_EQ(TryPrepare(cursor_, "SELECT COUNT(*) FROM N A, N B, N C, N D, N E, N F ORDER BY 1"), 0);

    // Read by the main thread while the other may be writing it, hence atomic. The plain
    // executeErr is read after the join, which makes the other thread's write visible.
    std::atomic<bool> executed{false};
    std::int32_t executeErr = 0;
    std::thread statement([&] {
        Bry().gfSqlExecute(executeErr, cursor_);
        executed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Still running after 400 ms means that execute does the work itself; if it were put off until
    // the fetch, the flag would already be set. EXPECT is needed until the join: an ASSERT would
    // return with the thread still joinable, and its destructor would end the program.
    EXPECT_FALSE(executed) << "execute ran the statement";
    const auto broken = std::chrono::steady_clock::now();
    std::int32_t breakErr = 0;
    Bry().gfBreakServerProcess(breakErr, server, process);
    statement.join();
    EXPECT_EQ(breakErr, 0) << ErrorText(breakErr);
    EXPECT_NE(executeErr, 0);
    // Measured from just before the break until after the join, so it covers the whole time the
    // statement needed to stop.
    EXPECT_LT(std::chrono::steady_clock::now() - broken, std::chrono::seconds(1));
    Bry().gfDisConnectServer(err, server);
    EXPECT_EQ(err, 0);
    // The same cursor has to serve a new statement after the break, and the committed rows must
    // still be there.
    EXPECT_EQ(Select(cursor_, "SELECT COUNT(*) FROM N"), (std::vector<Row>{{"60"}}));
}

}  // namespace brytest
