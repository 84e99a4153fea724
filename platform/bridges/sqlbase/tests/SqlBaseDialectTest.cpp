// The SQLBase dialect over SQLite: functions, dates, joins, order, catalogue,
// DDL, LOAD and UNLOAD, pictures, and what the engine file holds.

#include "BridgeSuite.h"
#include "Cp1250.h"
#include "CzCollation.h"
#include "CzText.h"
#include "SqliteTestDb.h"
#include "uVerInfo.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

namespace brytest {
namespace {

// Adapter between the shared bridge suite and the SQLite test database: the suite asks it for
// names to connect with, while the tests of this file reach the database file itself through Db().
// It owns the test database, so the reference Db() returns is good only as long as this object
// lives.
class SqliteDatabase : public BridgeTestDatabase {
public:
    std::string ConnectName() const override { return db_.Name(); }
    // Eight letters, shorter than the ten-letter name that
    // DatabaseNamesMapToFilesInTheDatabaseFolder expects to be refused for its length.
    std::string MissingConnectName() const override { return "NOSUCHDB"; }
    const testkit::SqliteTestDb& Db() const { return db_; }

private:
    testkit::SqliteTestDb db_;
};

// Describes the engine to the shared suite: which library to load, how to log in, how this dialect
// names its long type and writes a date. CreateDatabase is a factory, so every call yields a
// database of its own.
BridgeEngine SqlBase75() {
    BridgeEngine e;
    e.Name = "SqlBase75";
    e.Library = "BryUGFnc75.dll";
    e.User = "SYSADM";
    e.Password = "QUELTR";
    e.CreateDatabase = [] { return std::make_unique<SqliteDatabase>(); };
    e.LongTextType = "LONG VARCHAR";
    e.LongColumnType = bctLongSqlBase;
    // Dates are padded ISO texts, the form the bridge stores: 2004, 3, 5 gives "2004-03-05". Ten
    // characters and the terminating zero fit the 16 bytes.
    e.DateText = [](int y, int m, int d) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
        return std::string(text);
    };
    return e;
}

// The current day in local time as an ISO text, to compare with what SYSDATE and CURRENT DATE
// fetch. UTC would name another day for part of the day wherever the zone is not UTC.
std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

}  // namespace

// Fixture of all the tests below. It adds the one-row table ONE to what BridgeTest provides, so
// that "SELECT expression FROM ONE" yields exactly one value. It also adds shortcuts to fetch such
// a value, to ask for a column's type and to reach the database file.
class SqlBaseTest : public BridgeTest {
protected:
    // The base part runs first because the statements after it already use cursor_. The commit
    // ends the transaction, so that a rollback inside a test cannot take ONE away again.
    void SetUp() override {
        BridgeTest::SetUp();
        Exec(cursor_, "CREATE TABLE ONE (X VARCHAR(40))");
        Exec(cursor_, "INSERT INTO ONE VALUES ('jedna')");
        Commit(cursor_);
    }

    // The first column of the first row as text, "<NULL>" for NULL.
    std::string One(const std::string& sql) {
        // Keeps three outcomes apart: no row gives "<no row>", a NULL gives "<NULL>", and anything
        // else its text. A missing row can therefore not pass for a NULL in an expected value.
        auto rows = Select(cursor_, sql);
        if (rows.empty() || rows[0].empty())
            return "<no row>";
        return rows[0][0] ? *rows[0][0] : "<NULL>";
    }

    // Asks for the type of a column, counted from 1, after a prepare alone: the statement is never
    // executed, so the type has to follow from the statement and the declared columns. The
    // statement stays prepared on cursor_ in place of the one before.
    std::uint8_t TypeOf(const std::string& sql, int column = 1) {
        EXPECT_EQ(TryPrepare(cursor_, sql), 0);
        std::int32_t err = -1, length = 0;
        std::uint8_t type = 0;
        std::string name;
        std::uint16_t precision = 0, scale = 0;
        Bry().gfGetColumnDescription(err, cursor_, static_cast<std::uint8_t>(column), type, length, name, precision,
                                     scale);
        EXPECT_EQ(err, 0);
        return type;
    }

    // The cast to a reference throws std::bad_cast if the suite ever runs with an engine whose
    // CreateDatabase makes another kind of database. The one engine instantiated at the end of
    // this file makes a SqliteDatabase.
    const testkit::SqliteTestDb& File() const { return dynamic_cast<const SqliteDatabase&>(Database()).Db(); }
};

// An expression to put between SELECT and FROM ONE, and its value as One() shows it, so a NULL is
// expected as "<NULL>".
struct ExprCase {
    const char* expression;
    const char* expected;
};

// Positions count from 0: @SUBSTRING('abcdef', 2, 3) starts at "c", @SCAN('abcabc', 'ca') answers
// 2, and -1 means not found. @REPLACE('abcdef', 1, 2, 'XY') takes out the two letters from
// position 1, "bc", and puts "XY" there. A length past the end is cut, as in @MID('abcdef', 4,
// 10), which gives "ef".
TEST_P(SqlBaseTest, AtFunctionsHaveSqlBaseMeaning) {
    // Some rows fix less obvious rules. @IF takes both 0 and NULL as false and any other number as
    // true, so 4 - 2 chooses 'a'. @UPPER leaves "ł" as it is, @TRIM also shrinks blanks inside the
    // text to one, and the last row shows that function names, keywords and dates inside quotes
    // are not translated.
    const ExprCase cases[] = {
        {"@SUBSTRING('abcdef', 0, 2)", "ab"},
        {"@SUBSTRING('abcdef', 2, 3)", "cde"},
        {"@SUBSTRING('abcdef', 9, 3)", "<NULL>"},  // an empty text fetches as NULL
        {"@MID('abcdef', 4, 10)", "ef"},
        {"@UPPER('žluťoučký kůň')", "ŽLUŤOUČKÝ KŮŇ"},
        {"@UPPER('łódź')", "łÓDŹ"},
        {"@LENGTH('kůň')", "3"},
        {"@LENGTH(@NULLVALUE(NULL, ''))", "0"},
        {"@IF(1, 'a', 'b')", "a"},
        {"@IF(0, 'a', 'b')", "b"},
        {"@IF(NULL, 'a', 'b')", "b"},
        {"@IF(4 - @LENGTH('ab'), 'a', 'b')", "a"},
        {"@NullValue(NULL, 'x')", "x"},
        {"@ROUND(2.675, 2)", "2.68"},
        {"@ROUND(-2.5, 0)", "-3"},
        {"@ROUND(1234.5678, -2)", "1200"},
        {"@ROUND(9999999999999.99, 2)", "9999999999999.99"},
        {"@REPEAT('ab', 3)", "ababab"},
        {"@REPEAT('0', 4 - @LENGTH('12')) || '12'", "0012"},
        {"@SCAN('abcabc', 'ca')", "2"},
        {"@SCAN('abc', 'x')", "-1"},
        {"@REPLACE('abcdef', 1, 2, 'XY')", "aXYdef"},
        {"@REPLACE(@REPEAT('0', 5), 2, 1, '1')", "00100"},
        {"@VALUE('12.5')", "12.5"},
        {"@VALUE(@SUBSTRING('0100', 1, 1)) - 1", "0"},
        {"@STRING(3.14159, 2)", "3.14"},
        {"@DATETOCHAR(5.3.2004, 'dd.mm.yyyy')", "05.03.2004"},
        {"@TIMEVALUE('10:20:30')", "10:20:30"},
        {"@ISNA(NULL)", "1"},
        {"@ISNA(X)", "0"},
        {"@EXACT('a', 'A')", "0"},
        {"@EXACT('a', 'a')", "1"},
        {"@EXACT(0, 0.0)", "1"},
        {"@MOD(7, 3)", "1"},
        {"@ABS(-4)", "4"},
        {"@TRIM('  a   b  ')", "a b"},
        {"'@if(x) ~dn SYSDATE 5.3.2004'", "@if(x) ~dn SYSDATE 5.3.2004"},
    };
    for (const ExprCase& c : cases) {
        SCOPED_TRACE(c.expression);
        // Each expression makes the full way through prepare, execute and fetch, so the expected
        // text is what a program receives and not what SQLite holds inside.
        EXPECT_EQ(One(std::string("SELECT ") + c.expression + " FROM ONE"), c.expected);
    }
}

// A number added to a date counts days, so + 0.5 is twelve hours, while a time of day added to it
// is a duration: 23:55:00 + 00:10:00 runs over into the next day. Two dates subtracted give a
// number of days. The two-digit year 04 means 2004 and 51 means 1951.
TEST_P(SqlBaseTest, DateLiteralsKeywordsAndArithmetic) {
    // 5.3.2004 - 5 lands on 29 February because 2004 is a leap year. "1.5 + 2" has to stay a sum
    // of numbers although its first part has a dot, as the date literals have.
    const ExprCase cases[] = {
        {"5.3.2004", "2004-03-05"},
        {"5.3.04", "2004-03-05"},
        {"5.3.51", "1951-03-05"},
        {"1.2.2005 8:0:0", "2005-02-01 08:00:00"},
        {"5.3.2004 + 30", "2004-04-04"},
        {"5.3.2004 - 5", "2004-02-29"},
        {"5.3.2004 - 1.3.2004", "4"},
        {"5.3.2004 23:55:00 + 00:10:00", "2004-03-06 00:05:00"},
        {"5.3.2004 + 0.5", "2004-03-05 12:00:00"},
        {"SYSDATE - SYSDATE", "0"},
        {"1.5 + 2", "3.5"},
    };
    for (const ExprCase& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(One(std::string("SELECT ") + c.expression + " FROM ONE"), c.expected);
    }
    EXPECT_EQ(One("SELECT SYSDATE FROM ONE"), Today());
    EXPECT_EQ(One("SELECT CURRENT DATE FROM ONE"), Today());
    // The picture leaves out the time of day, so the current date-time can be compared with a
    // plain day.
    EXPECT_EQ(One("SELECT @DATETOCHAR(SYSDATETIME, 'yyyy-mm-dd') FROM ONE"), Today());
    // The four columns stand in one statement, and each call asks for another of them. SQLite has
    // no date types of its own, so the bridge must derive date, date-time and time from the
    // keywords themselves.
    EXPECT_EQ(TypeOf("SELECT SYSDATE, CURRENT DATETIME, SYSTIME, @NOW FROM ONE", 1), bctDate);
    EXPECT_EQ(TypeOf("SELECT SYSDATE, CURRENT DATETIME, SYSTIME, @NOW FROM ONE", 2), bctDateTime);
    EXPECT_EQ(TypeOf("SELECT SYSDATE, CURRENT DATETIME, SYSTIME, @NOW FROM ONE", 3), bctTime);
    EXPECT_EQ(TypeOf("SELECT SYSDATE, CURRENT DATETIME, SYSTIME, @NOW FROM ONE", 4), bctDateTime);

    // Columns: the change register's stale-row test.
    Exec(cursor_, "CREATE TABLE PCH (PCH VARCHAR(10), D DATE, DMAK TIMESTAMP)");
    Exec(cursor_, "INSERT INTO PCH VALUES ('old', 5.3.2004, 5.3.2004 10:00:00)");
    // Stamped with the current time, so the delete below, which removes rows more than ten minutes
    // old, leaves this row and takes the one from 2004.
    Exec(cursor_, "INSERT INTO PCH VALUES ('new', 6.3.2004, CURRENT DATETIME)");
    EXPECT_EQ(One("SELECT D + 1 FROM PCH WHERE PCH = 'old'"), "2004-03-06");
    EXPECT_EQ(One("SELECT DMAK + 00:10:00 FROM PCH WHERE PCH = 'old'"), "2004-03-05 10:10:00");
    EXPECT_EQ(One("SELECT D - 4.3.2004 FROM PCH WHERE PCH = 'old'"), "1");
    // The type must survive arithmetic and an aggregate: D + 1 and MAX(D) are still dates,
    // although SQLite computes both as plain values.
    EXPECT_EQ(TypeOf("SELECT D + 1, DMAK, MAX(D) FROM PCH", 1), bctDate);
    EXPECT_EQ(TypeOf("SELECT D + 1, DMAK, MAX(D) FROM PCH", 2), bctDateTime);
    EXPECT_EQ(TypeOf("SELECT D + 1, DMAK, MAX(D) FROM PCH", 3), bctDate);
    // For 'old' the left side is 2004-03-05 10:10:00, long past; for 'new' it lies about ten
    // minutes ahead. Column arithmetic has to give a text that compares correctly with the current
    // date-time.
    Exec(cursor_, "DELETE FROM PCH WHERE DMAK + 00:10:00 < CURRENT DATETIME");
    EXPECT_EQ(Select(cursor_, "SELECT PCH FROM PCH"), (std::vector<Row>{{"new"}}));
    // The row holds 6.3.2004, so seven days more make 2004-03-13, which the half-open range from
    // 13.3. to 14.3. below must find.
    Exec(cursor_, "UPDATE PCH SET D = D + 7 WHERE PCH = 'new'");
    EXPECT_EQ(One("SELECT D FROM PCH"), "2004-03-13");
    EXPECT_EQ(One("SELECT COUNT(*) FROM PCH WHERE D >= 13.3.2004 AND D < 14.3.2004"), "1");

    // A date that does not exist is an error at its place.
    EXPECT_EQ(TryPrepare(cursor_, "SELECT 31.2.2004 FROM ONE"), kBryErrSyntax);
    // The position counts from 0: "SELECT " takes places 0 to 6, so the impossible date begins at
    // 7. It is read after the failed prepare, on the same cursor.
    std::uint16_t position = 0;
    ASSERT_EQ(Bry().gfsqlepo(cursor_, position), 0);
    EXPECT_EQ(position, 7);
}

// Whatever form a value is bound in, the column ends up with one ISO form, which is what makes
// stored dates compare and sort as texts.
TEST_P(SqlBaseTest, BoundDatesAndTimesAreStoredAsIsoTexts) {
    Exec(cursor_, "CREATE TABLE T (D DATE, TM TIME, DT TIMESTAMP)");
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T VALUES (:1, :2, :3)"), 0);
    BindNumber(cursor_, 1, "05.03.2004", bbtDate);
    BindNumber(cursor_, 2, "10:20:30", bbtDate);  // a time of day bound with the date type
    // Days since 30 December 1899 with the time as a fraction: 38051 is 5 March 2004, and
    // 0.430555555555 of a day is 10 hours 20 minutes.
    BindNumber(cursor_, 3, "38051.430555555555", bbtDateTime);
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(Select(cursor_, "SELECT D, TM, DT FROM T"), (std::vector<Row>{{"2004-03-05", "10:20:30", "2004-03-05 10:20:00"}}));
    // An empty date is NULL.
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T (D) VALUES (:1)"), 0);
    // The statement names one parameter, so the empty text is the only value bound. The count
    // below proves that it was stored as NULL and not as an empty text.
    BindNumber(cursor_, 1, "", bbtDate);
    Bry().gfSqlExecute(err, cursor_);
    EXPECT_EQ(One("SELECT COUNT(*) FROM T WHERE D IS NULL"), "1");
}

// Date columns fetched with the date-time and time buffer types arrive as a binary value of
// kBryInternalDateSize bytes. The picture functions must accept that value as well as an ISO text,
// telling them apart by the bytes and the length they are given.
TEST_P(SqlBaseTest, DateTimesFetchAsTheInternalValueAndFormatByPictures) {
    Exec(cursor_, "CREATE TABLE T (DT TIMESTAMP, TM TIME)");
    Exec(cursor_, "INSERT INTO T VALUES (5.3.2004 10:20:30.500, '07:08:09')");
    ASSERT_EQ(TryPrepare(cursor_, "SELECT DT, TM FROM T"), 0);
    // One byte more than the 12 announced to the bridge, zeroed beforehand, so the byte after the
    // room stays zero.
    char dt[13] = {}, tm[13] = {};
    std::int32_t dtLength = 0, tmLength = 0;
    std::uint8_t status = 0;
    std::int32_t err = -1;
    Bry().gfSetFetchBuffer(err, cursor_, 1, bfcDateTime, dt, 12, &dtLength, &status);
    Bry().gfSetFetchBuffer(err, cursor_, 2, bfcTime, tm, 12, &tmLength, &status);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(Bry().gfSqlFetch(err, cursor_), kBryFetchRow);
    ASSERT_EQ(dtLength, kBryInternalDateSize);
    ASSERT_EQ(tmLength, kBryInternalDateSize);
    char dtShort[12] = {};
    std::memcpy(dtShort, dt, sizeof dtShort);
    // Copies the digit and its terminating zero over the first two bytes. Read as a C string the
    // buffer is now just "7", yet with a length of 12 it must still be taken as an internal value
    // and show the same day.
    std::memcpy(dtShort, "7", 2);
    // The picture "999" shows the milliseconds, hence "500" for the .500 inserted above. Lengths
    // vary on purpose: the one the fetch reported, the whole 12 bytes of the buffer, and the 10
    // characters of an ISO text.
    const struct {
        const char* value;
        std::int32_t length;
        const char* picture;
        const char* expected;
    } cases[] = {
        {dt, dtLength, "dd.mm.yyyy", "05.03.2004"}, {dt, dtLength, "hh:mi:ss", "10:20:30"},
        {dt, dtLength, "999", "500"},              {tm, tmLength, "hh:mi:ss", "07:08:09"},
        {"2004-03-05", 10, "dd.mm.yyyy", "05.03.2004"},
        {dt, 12, "dd.mm.yyyy", "05.03.2004"},  // the whole buffer
        {dtShort, 12, "dd.mm.yyyy", "05.03.2004"},  // whose first bytes read as "7"
    };
    for (const auto& c : cases) {
        std::string result;
        Bry().gfSqlExtDateToPicture(result, err, c.value, c.length, c.picture);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(result, c.expected) << c.picture;
        // The time function gets the same value and picture as the date function and must answer
        // the same, for pictures of a day as well as of a time.
        Bry().gfSqlExtTimeToPicture(result, err, c.value, c.length, c.picture);
        EXPECT_EQ(result, c.expected) << c.picture;
    }
    // Preset to a text, so that an empty result proves the function cleared it. The data pointer
    // is still valid here: the length of 0 alone marks the NULL.
    std::string result = "x";
    Bry().gfSqlExtDateToPicture(result, err, dt, 0, "dd.mm.yyyy");
    EXPECT_EQ(result, "") << "a NULL value";
    const char zero[kBryInternalDateSize] = {};
    // Zero bytes at the full length are a value and not a NULL: day zero at midnight, the same
    // starting day the bound number 38051 counts from.
    Bry().gfSqlExtDateToPicture(result, err, zero, kBryInternalDateSize, "dd.mm.yyyy hh:mi:ss");
    EXPECT_EQ(result, "30.12.1899 00:00:00") << "an empty cell of the in-memory query";

    // Texts into the internal value and back.
    char internal[kBryInternalDateSize] = {};
    std::int32_t length = 0;
    const char* picture = "dd.mm.yyyy-hh:mi:ss";
    // The way back: a text is read by its picture into the internal value. The picture's length is
    // passed on its own, and the hyphen between day and time has to match the one in the text.
    ASSERT_EQ(Bry().gfsqlxpd(internal, length, "05.03.2004-10:20:30", picture,
                             static_cast<std::uint16_t>(std::strlen(picture))),
              0);
    ASSERT_EQ(length, kBryInternalDateSize);
    Bry().gfSqlExtDateToPicture(result, err, internal, length, "dd.mm.yyyy hh:mi:ss");
    EXPECT_EQ(result, "05.03.2004 10:20:30");
    // A day that does not exist must be refused, not rolled over into March.
    EXPECT_NE(Bry().gfsqlxpd(internal, length, "31.02.2004-10:20:30", picture,
                             static_cast<std::uint16_t>(std::strlen(picture))),
              0);
    Bry().gfDateTimeToServerPicture(result, err, "10:20:30", "hh:mi:ss", bbtTime);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(result, "10:20:30");
}

// The mark after IDUZ makes SEUZ the optional side. Order 1 finds partner 10; order 2 points to
// 99, which does not exist, and must still come back with NULLs; order 3 is there to be dropped by
// the condition on NZTB, which must go on filtering when the join is rewritten.
TEST_P(SqlBaseTest, OuterJoinMarkKeepsRowsWithoutPartner) {
    Exec(cursor_, "CREATE TABLE SEOZ (CSOZ INTEGER, NZOZ VARCHAR(20), VLOZ INTEGER, NZTB VARCHAR(10))");
    Exec(cursor_, "CREATE TABLE SEUZ (IDUZ INTEGER, JMUZ VARCHAR(20))");
    Exec(cursor_, "INSERT INTO SEOZ VALUES (1, 'první', 10, 'FAK')");
    Exec(cursor_, "INSERT INTO SEOZ VALUES (2, 'druhá', 99, 'FAK')");
    Exec(cursor_, "INSERT INTO SEOZ VALUES (3, 'jiná', 10, 'SKL')");
    Exec(cursor_, "INSERT INTO SEUZ VALUES (10, 'Novák')");
    ASSERT_EQ(TryPrepare(cursor_, "SELECT CSOZ,NZOZ,JMUZ as JMUZ_VLOZ,IDUZ FROM SEOZ,SEUZ WHERE NZTB=:1 AND "
                                  "VLOZ=IDUZ (+) ORDER BY CSOZ"),
              0);
    BindNumber(cursor_, 1, "FAK");
    BindText(cursor_);
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    std::vector<Row> rows;
    Row row;
    // Fetch fills the same Row again and again; push_back keeps a copy of each.
    while (Fetch(cursor_, row) == kBryFetchRow)
        rows.push_back(row);
    // std::nullopt stands for NULL, so a missing partner cannot be mistaken for an empty text.
    EXPECT_EQ(rows, (std::vector<Row>{{"1", "první", "Novák", "10"}, {"2", "druhá", std::nullopt, std::nullopt}}));
    // Qualified columns and aliases.
    EXPECT_EQ(Select(cursor_, "SELECT a.CSOZ, b.JMUZ FROM SEOZ a, SEUZ b WHERE a.VLOZ = b.IDUZ (+) AND a.CSOZ > 1 "
                              "ORDER BY 1"),
              (std::vector<Row>{{"2", std::nullopt}, {"3", "Novák"}}));
}

// The words mix what the Czech order treats specially: "ch" as a letter after "h", letters with a
// hook, accents that matter only between otherwise equal words, and pairs that differ in case
// alone.
TEST_P(SqlBaseTest, OrderByTextFollowsTheCzechOrderOfTheSystem) {
    Exec(cursor_, "CREATE TABLE W (W VARCHAR(20), N INTEGER)");
    const std::vector<std::string> words = {"hora", "chata", "ikona", "cesta", "čas",  "dáma",  "dama",  "damy",
                                            "Abc",  "abc",   "zebra", "Žába",  "řeka", "rak",   "sůl",   "šum",
                                            "Chrám", "ch",    "h",     "i",    "ábel",  "Ábel",  "azur"};
    int n = 0;
    for (const std::string& w : words) {
        ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO W VALUES (:1, :2)"), 0);
        BindNumber(cursor_, 1, w);
        // The numbers run down from 100 while the words go in, so ordering by N has to turn the
        // order of insertion round.
        BindNumber(cursor_, 2, std::to_string(100 - n++), bbtInteger);
        std::int32_t err = -1;
        Bry().gfSqlExecute(err, cursor_);
        ASSERT_EQ(err, 0);
    }
    std::vector<std::string> expected = words;
    // The expected order comes from the program's own comparison, not from a list written by hand:
    // what is tested is that the server and the client sort alike.
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return CzCompareText(a.c_str(), b.c_str(), TCzCollation::SqlBase) < 0;
    });
    auto column = [&](const std::string& sql) {
        std::vector<std::string> out;
        for (const Row& r : Select(cursor_, sql))
            out.push_back(r[0].value_or("<NULL>"));
        return out;
    };
    // ORDER BY can name its item by column, by position or by alias, and each form has to reach
    // the Czech collation.
    EXPECT_EQ(column("SELECT W FROM W ORDER BY W"), expected);
    EXPECT_EQ(column("SELECT W FROM W ORDER BY 1 ASC"), expected);
    // A reversed list is the right answer for DESC as long as no two different words compare
    // equal; keep to that when adding words.
    std::vector<std::string> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(column("SELECT W AS SLOVO FROM W ORDER BY SLOVO DESC"), reversed);
    // Numbers keep their own order.
    auto numbers = column("SELECT N FROM W ORDER BY N");
    // With 23 words the last one got 100 - 22 = 78, which is 101 - 23. As texts "100" would come
    // before "78", so the front and the back show that N sorts as a number.
    EXPECT_EQ(numbers.front(), std::to_string(101 - static_cast<int>(words.size())));
    EXPECT_EQ(numbers.back(), "100");
    // The server's upper case is the system's.
    for (const std::string& w : words)
        EXPECT_EQ(One("SELECT @UPPER(W) FROM W WHERE W = '" + w + "'"), CzUpperCase(w));
}

// An ORDER BY item that the condition holds to one value, or a column of
// numbers, goes to SQLite without the Czech collation (so that an index can
// give the order); texts that differ from row to row keep the Czech order,
// and so does a select item named as a column of numbers.
TEST_P(SqlBaseTest, OrderByLeavesTheCollationOnlyWhereItCannotMatter) {
    // K holds "h" and "ch", which the Czech order and the byte order put the opposite way round,
    // so a collation left out wrongly shows in the row order.
    Exec(cursor_, "CREATE TABLE O (K VARCHAR(2), W VARCHAR(20), N INTEGER)");
    Exec(cursor_, "CREATE UNIQUE INDEX O_U ON O (K, N)");
    const struct {
        const char* k;
        const char* w;
        int n;
    } rows[] = {{"h", "dáma", 1}, {"h", "čas", 2}, {"ch", "cesta", 3}, {"ch", "hora", 4}, {"h", "chata", 5}, {"ch", "dáma", 6}};
    // The rows are written as literals; N is different in each and serves to recognise the rows in
    // the expected lists.
    for (const auto& r : rows)
        Exec(cursor_, std::string("INSERT INTO O VALUES ('") + r.k + "', '" + r.w + "', " + std::to_string(r.n) + ")");
    auto column = [&](const std::string& sql, int index) {
        std::vector<std::string> out;
        for (const Row& r : Select(cursor_, sql))
            out.push_back(r[static_cast<std::size_t>(index)].value_or("<NULL>"));
        return out;
    };
    // Two cases turn on names. "W AS N ... ORDER BY N" sorts by the text item, not by the number
    // column N. "K AS W ... WHERE W = 'dáma' ORDER BY W" holds the column W to one value but sorts
    // by K, so rows 1 (h) and 6 (ch) must come in that order; byte order would give 6, 1.
    const struct Case {
        const char* sql;
        int column;
        std::vector<std::string> expected;
    } cases[] = {
        {"SELECT W FROM O WHERE K = 'h' ORDER BY K, N", 0, {"dáma", "čas", "chata"}},
        {"SELECT W FROM O WHERE K = 'h' ORDER BY K, W", 0, {"čas", "dáma", "chata"}},
        {"SELECT N FROM O WHERE N > 1 AND K = 'ch' ORDER BY K, N DESC", 0, {"6", "4", "3"}},
        // "h" before "ch" in Czech, the other way round in bytes.
        {"SELECT K, N FROM O WHERE K = 'h' OR K = 'ch' ORDER BY K, N", 1, {"1", "2", "5", "3", "4", "6"}},
        {"SELECT K, N FROM O WHERE N > 0 ORDER BY K, N", 1, {"1", "2", "5", "3", "4", "6"}},
        {"SELECT W AS N FROM O WHERE K = 'h' ORDER BY N", 0, {"čas", "dáma", "chata"}},
        {"SELECT K AS W, N FROM O WHERE W = 'dáma' ORDER BY W", 1, {"1", "6"}},
        {"SELECT N FROM O WHERE K = 'h' UNION SELECT N FROM O WHERE K = 'ch' ORDER BY N", 0, {"1", "2", "3", "4", "5", "6"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column(c.sql, c.column), c.expected) << c.sql;
    // Bound, as the lists of one series bind it.
    ASSERT_EQ(TryPrepare(cursor_, "SELECT W FROM O WHERE K = :1 ORDER BY K, W"), 0);
    // While the statement is prepared the value of :1 is unknown; that K is held to one value is
    // all there is to go by. W still differs from row to row, so "chata" must come after "dáma".
    BindNumber(cursor_, 1, "h");
    BindText(cursor_);
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    std::vector<std::string> bound;
    Row row;
    while (Fetch(cursor_, row) == kBryFetchRow)
        bound.push_back(row[0].value_or("<NULL>"));
    EXPECT_EQ(bound, (std::vector<std::string>{"čas", "dáma", "chata"}));
}

// Texts longer than the comparison's buffers on the stack, in Windows-1250
// and in UTF-8 (a Czech letter takes two bytes there), sort as short ones do:
// each pair shares a long start and differs only near its end.
TEST_P(SqlBaseTest, OrderByLongTextsKeepsTheCzechOrder) {
    // The longest text is 300 letters and a five-letter ending, 305 in all, which the column's 400
    // takes uncut.
    Exec(cursor_, "CREATE TABLE L (T VARCHAR(400))");
    struct Case {
        const char* name;
        std::string start;
    };
    // A Czech letter takes one byte in Windows-1250 and two in UTF-8, so 200 of them are 200 bytes
    // in one form and 400 in the other. None of the starts ends in "c": followed by an ending such
    // as "hora" it would form the letter "ch" and change the expected order.
    const Case starts[] = {
        {"ascii, over the stack in both encodings", std::string(300, 'a')},
        {"Czech, on the stack in Windows-1250 only", std::string(200, '\xE8')},  // č
        {"Czech, over the stack in both encodings", std::string(280, '\x9E')},  // ž
        {"just under the stack", std::string(250, 'x')},
    };
    const std::vector<std::string> ends = {"hora", "chata", "ikona", "Chrám", "dáma", "dama", "Dama", "čas", "cas", "h"};
    std::vector<std::string> texts;
    for (const Case& c : starts)
        for (const std::string& end : ends)
            texts.push_back(c.start + end);
    for (const std::string& t : texts) {
        ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO L VALUES (:1)"), 0) << t;
        BindNumber(cursor_, 1, t);
        std::int32_t err = -1;
        Bry().gfSqlExecute(err, cursor_);
        ASSERT_EQ(err, 0);
    }
    std::vector<std::string> expected = texts;
    // Again the program's own comparison gives the expected order, here on the full long texts.
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return CzCompareText(a.c_str(), b.c_str(), TCzCollation::SqlBase) < 0;
    });
    // Fetched into buffers wider than the longest text.
    ASSERT_EQ(TryPrepare(cursor_, "SELECT T FROM L ORDER BY T"), 0);
    // Room for 600 characters, nearly twice the longest text, so no fetched value is cut and each
    // can be compared whole.
    BindText(cursor_, 600);
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    std::vector<std::string> sorted;
    for (Row row; Fetch(cursor_, row) == kBryFetchRow;)
        sorted.push_back(row[0].value_or("<NULL>"));
    // Stops the test on a different count, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(sorted.size(), expected.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        EXPECT_EQ(sorted[i], expected[i]) << "row " << i;
    // A second check that does not rely on comparing long texts: the endings found behind one
    // start, taken in fetched order, must stand as the endings alone do when sorted as short
    // texts.
    for (const Case& c : starts) {
        std::vector<std::string> ofStart;
        for (const std::string& t : sorted)
            for (const std::string& end : ends)
                if (t == c.start + end)
                    ofStart.push_back(end);
        std::vector<std::string> endsSorted = ends;
        std::stable_sort(endsSorted.begin(), endsSorted.end(), [](const std::string& a, const std::string& b) {
            return CzCompareText(a.c_str(), b.c_str(), TCzCollation::SqlBase) < 0;
        });
        EXPECT_EQ(ofStart, endsSorted) << c.name;
    }
}

// The system reads table, column and foreign-key descriptions from SQLBase's own catalogue tables,
// which the bridge offers as views over what SQLite knows. The queries differ in letter case and
// in the SYSADM prefix, and both must make no difference.
TEST_P(SqlBaseTest, CatalogueViewsAnswerTheSystemsQueries) {
    Exec(cursor_, "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, N VARCHAR(30), A DECIMAL(15,2))");
    // C1 names no delete rule and C2 cascades, so that the query on deleterule below can tell them
    // apart.
    Exec(cursor_, "CREATE TABLE C1 (ID INTEGER, P INTEGER REFERENCES P (ID))");
    Exec(cursor_, "CREATE TABLE C2 (ID INTEGER, P INTEGER REFERENCES P (ID) ON DELETE CASCADE)");
    Commit(cursor_);
    EXPECT_EQ(One("SELECT LENGTH FROM SYSCOLUMNS WHERE TBCREATOR='SYSADM' AND TBNAME='P' AND NAME = 'N'"), "30");
    // LENGTH is 4 for the INTEGER column, the declared size for the VARCHAR and the precision for
    // the DECIMAL, whose decimal places stand in SCALE. NULLS is "N" just for the column declared
    // NOT NULL.
    EXPECT_EQ(Select(cursor_, "SELECT NAME, COLTYPE, LENGTH, SCALE, NULLS FROM SYSADM.SYSCOLUMNS WHERE TBNAME = 'P' "
                              "ORDER BY COLNO"),
              (std::vector<Row>{{"ID", "INTEGER", "4", "0", "N"},
                                {"N", "VARCHAR", "30", "0", "Y"},
                                {"A", "DECIMAL", "15", "2", "Y"}}));
    EXPECT_EQ(Select(cursor_, "select NAME from SYSCOLUMNS  where TBNAME = 'C1'"), (std::vector<Row>{{"ID"}, {"P"}}));
    // The foreign keys were declared without a name of their own; the catalogue answers with the
    // referencing column's name, P, for both tables.
    EXPECT_EQ(Select(cursor_, "select CONSTRAINT from sysfkconstraints where refdtbname = 'P' and REFDCOLUMN = 'ID' "
                              "ORDER BY NAME"),
              (std::vector<Row>{{"P"}, {"P"}}));
    EXPECT_EQ(Select(cursor_, "select NAME, REFSCOLUMN, REFDCOLUMN from sysfkconstraints  where constraint = 'P' "
                              "ORDER BY NAME"),
              (std::vector<Row>{{"C1", "P", "ID"}, {"C2", "P", "ID"}}));
    // "= NULL" has SQLBase's meaning here and finds a missing rule. C2, with its cascade,
    // satisfies neither half of the condition, which leaves C1.
    EXPECT_EQ(Select(cursor_, "select distinct b.CONSTRAINT, b.NAME from systabconstraints a, sysfkconstraints b "
                              "where b.refdtbname = 'P' and a.name = b.name and ( a.deleterule = NULL or "
                              "a.deleterule = 'R' ) and REFDCOLUMN = 'ID'"),
              (std::vector<Row>{{"P", "C1"}}));
    EXPECT_EQ(Select(cursor_, "select distinct tbname from syscolumns where TBNAME LIKE 'C%' and name = 'P' "
                              "ORDER BY 1"),
              (std::vector<Row>{{"C1"}, {"C2"}}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM SYSADM.SYSTABLES WHERE NAME IN ('P', 'C1', 'C2', 'ONE')"), "4");
    // The views live in the connection only; the file holds the tables.
    EXPECT_EQ(testkit::Sqlite3Cli(File().File(), ".tables\n"), "C1   C2   ONE  P  \n");
}

TEST_P(SqlBaseTest, CreateTableTakesSqlBaseForms) {
    // N and Q are NOT NULL WITH DEFAULT and are left out of the insert below: Q then reads 0, and
    // N fetches as NULL, as an empty text does. PCTFREE, CLUSTERED HASHED and SIZE are SQLBase's
    // storage clauses, which SQLite's grammar does not have.
    Exec(cursor_, "CREATE TABLE T (K CHAR(3) NOT NULL, N VARCHAR(5) NOT NULL WITH DEFAULT, "
                  "Q INTEGER NOT NULL WITH DEFAULT, M LONG, D DATE) PCTFREE 10");
    Exec(cursor_, "CREATE UNIQUE CLUSTERED HASHED INDEX TK ON T (K) SIZE 100 ROWS");
    Exec(cursor_, "INSERT INTO T (K, M) VALUES ('abc', '0012')");
    // '0012' must keep its leading zeros in the LONG column; treated as a number it would come
    // back as 12.
    EXPECT_EQ(Select(cursor_, "SELECT K, N, Q, M FROM T"), (std::vector<Row>{{"abc", std::nullopt, "0", "0012"}}));
    // SQLite itself does not enforce a declared text length, so the error for four letters in a
    // CHAR(3) shows that the limit is carried over into the created table.
    EXPECT_EQ(TryExec(cursor_, "INSERT INTO T (K) VALUES ('abcd')"), kBryErrOutOfRange);
    EXPECT_EQ(TryExec(cursor_, "INSERT INTO T (K) VALUES ('abc')"), kBryErrDuplicateKey);
    EXPECT_EQ(TypeOf("SELECT M FROM T"), bctLongSqlBase);
}

// ADJUSTING names the cursor whose result the new row is to join. The browsing cursor takes its
// name and enters result-set mode before its select is prepared.
TEST_P(SqlBaseTest, AdjustingInsertJoinsTheNamedResultSet) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
    Exec(cursor_, "INSERT INTO T VALUES (1)");
    Exec(cursor_, "INSERT INTO T VALUES (2)");
    Commit(cursor_);
    TBryCursor browser = Connect();
    std::int32_t err = -1;
    Bry().gfSetCursorName(err, browser, "CENIKY");
    Bry().gfStartResultSetAndRestriction(err, browser);
    ASSERT_EQ(TryPrepare(browser, "SELECT ID FROM T ORDER BY ID"), 0);
    BindText(browser);
    Bry().gfSqlExecute(err, browser);
    Row row;
    ASSERT_EQ(Fetch(browser, row), kBryFetchRow);
    // Sent on another cursor and not committed, yet the browsing cursor has to see the row: the
    // count goes from 2 to 3 while its position stays on the first row.
    Exec(cursor_, "INSERT INTO T VALUES (3) ADJUSTING CENIKY");
    std::int32_t rows = 0;
    Bry().gfGetResultSetRowCount(err, browser, rows);
    EXPECT_EQ(rows, 3);
    ASSERT_EQ(Fetch(browser, row), kBryFetchRow);
    EXPECT_EQ(row[0], "2") << "the position stays";
    ASSERT_EQ(Fetch(browser, row), kBryFetchRow);
    EXPECT_EQ(row[0], "3");
}

TEST_P(SqlBaseTest, AdjustingInsertGoesAfterTheRowsOfTheResult) {
    // As on SQLBase the inserted row is read last, wherever it sorts; a
    // select without the row numbers of one table is read again instead.
    const struct Case {
        const char* name;
        const char* select;
        const char* insert;
        std::vector<std::string> after;  // the rows from the second on
    } Cases[] = {
        {"between the rows", "SELECT ID FROM T ORDER BY ID", "INSERT INTO T VALUES (15) ADJUSTING CENIKY",
         {"20", "30", "15"}},
        {"before the first", "SELECT ID FROM T ORDER BY ID", "INSERT INTO T VALUES (5) ADJUSTING CENIKY",
         {"20", "30", "5"}},
        {"two rows at once", "SELECT ID FROM T ORDER BY ID", "INSERT INTO T SELECT ID + 1 FROM T ADJUSTING CENIKY",
         {"11", "20", "21", "30", "31"}},
        {"a join", "SELECT T.ID FROM T, ONE ORDER BY T.ID", "INSERT INTO T VALUES (15) ADJUSTING CENIKY",
         {"15", "20", "30"}},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        Exec(cursor_, "CREATE TABLE T (ID INTEGER)");
        for (const char* id : {"10", "20", "30"})
            Exec(cursor_, std::string("INSERT INTO T VALUES (") + id + ")");
        Commit(cursor_);
        TBryCursor browser = Connect();
        std::int32_t err = -1;
        Bry().gfSetCursorName(err, browser, "CENIKY");
        Bry().gfStartResultSetAndRestriction(err, browser);
        ASSERT_EQ(TryPrepare(browser, c.select), 0);
        BindText(browser);
        Bry().gfSqlExecute(err, browser);
        Row row;
        ASSERT_EQ(Fetch(browser, row), kBryFetchRow);
        EXPECT_EQ(row[0], "10");
        Exec(cursor_, c.insert);
        std::int32_t rows = 0;
        Bry().gfGetResultSetRowCount(err, browser, rows);
        // The list holds the rows from the second on, so one is added for the row fetched before
        // the insert.
        EXPECT_EQ(rows, static_cast<std::int32_t>(c.after.size()) + 1);
        std::vector<std::string> after;
        while (Fetch(browser, row) == kBryFetchRow)
            after.push_back(row[0].value_or("<NULL>"));
        EXPECT_EQ(after, c.after) << "the position stays";
        // The next case's cursor takes the name; this one lets go of T.
        Bry().gfSetCursorName(err, browser, "");
        // Preparing another statement replaces the select on T, which the browsing cursor still
        // has open, before T is dropped below.
        ASSERT_EQ(TryPrepare(browser, "SELECT X FROM ONE"), 0);
        // Takes back the uncommitted insert, so that the drop starts from the committed state and
        // the next case can create T afresh.
        Exec(cursor_, "ROLLBACK");
        Exec(cursor_, "DROP TABLE T");
        Commit(cursor_);
    }
}

// SQLite has no WHERE CURRENT OF, so the bridge has to know the row number of the row a named
// cursor stands on. The test runs it with a plain cursor and in result-set mode.
TEST_P(SqlBaseTest, WhereCurrentOfNamesTheRowOfANamedCursor) {
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, N VARCHAR(10))");
    for (int i = 1; i <= 3; ++i)
        Exec(cursor_, "INSERT INTO T VALUES (" + std::to_string(i) + ", 'n')");
    Exec(cursor_, "CREATE VIEW V AS SELECT ID FROM T");
    TBryCursor list = Connect();
    std::int32_t err = -1;
    Bry().gfSetCursorName(err, list, "SEZNAM");
    for (bool resultSet : {false, true}) {
        if (resultSet)
            Bry().gfStartResultSetAndRestriction(err, list);
        ASSERT_EQ(TryPrepare(list, "SELECT ID, N FROM T ORDER BY ID"), 0);
        std::uint8_t count = 0;
        // The bridge selects the row number along with the columns; a caller who sized its buffers
        // by this count must not meet a third column.
        Bry().gfGetColumnsCount(err, list, count);
        EXPECT_EQ(count, 2) << "the row number stays hidden";
        BindText(list);
        Bry().gfSqlExecute(err, list);
        Row row;
        ASSERT_EQ(Fetch(list, row), kBryFetchRow);
        // The second fetch puts the cursor on the row with ID 2, the one the update must hit.
        ASSERT_EQ(Fetch(list, row), kBryFetchRow);
        EXPECT_EQ(row[0], "2");
        // A different mark in each pass: with the same one, the second pass would succeed on what
        // the first had written.
        const std::string mark = resultSet ? "r" : "f";
        Exec(cursor_, "UPDATE T SET N = '" + mark + "' WHERE CURRENT OF SEZNAM");
        EXPECT_EQ(One("SELECT N FROM T WHERE ID = 2"), mark);
    }
    // SEZNAM still stands on row 2 from the last pass. Deleting the row does not move the cursor,
    // so the same statement below meets a row that is gone, which is another error than a name no
    // cursor bears.
    Exec(cursor_, "DELETE FROM T WHERE CURRENT OF SEZNAM");
    EXPECT_EQ(One("SELECT COUNT(*) FROM T"), "2");
    EXPECT_EQ(TryExec(cursor_, "DELETE FROM T WHERE CURRENT OF SEZNAM"), kBryErrRowChanged) << "the row is gone";
    EXPECT_EQ(TryExec(cursor_, "UPDATE T SET N = 'x' WHERE CURRENT OF NIKDO"), kBryErrResultSet);
    // A view has no row numbers; its select still runs.
    EXPECT_EQ(Select(list, "SELECT ID FROM V ORDER BY ID"), (std::vector<Row>{{"1"}, {"3"}}));
}

TEST_P(SqlBaseTest, UnloadAndLoadThroughClientFiles) {
    // Holds a single and a double quote, and the second row a semicolon: characters that could end
    // a value too early in a text file.
    const std::string czech = "Žluťoučký kůň's \"úl\"";
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, N VARCHAR(40), A DECIMAL(10,2), B LONG VARCHAR)");
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T VALUES (:1, :2, :3, :4)"), 0);
    BindNumber(cursor_, 1, "1", bbtInteger);
    BindNumber(cursor_, 2, czech);
    BindNumber(cursor_, 3, "12.5", bbtDecimal);
    // The length is given because the value has a zero byte inside; from the literal alone the
    // string would end after "a".
    BindNumber(cursor_, 4, std::string("a\0b", 3), bbtBinary);
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0);
    Exec(cursor_, "INSERT INTO T (ID, N) VALUES (2, 'řádek;dva')");

    ASSERT_EQ(TryPrepare(cursor_, "UNLOAD DATA 'export.unl' ON CLIENT T"), 0);
    // The command type is compared in its low byte alone.
    EXPECT_EQ(Bry().gfGetCommandType(err, cursor_) & 0xFF, kBryCmdUnload);
    char buffer[1025] = {};
    std::uint16_t length = sizeof buffer;
    ASSERT_EQ(Bry().gfsqlget(cursor_, kBryGetHasClientFile, buffer, length), 0);
    EXPECT_EQ(buffer[0], 1);
    // The length goes in as the room in the buffer and is passed by reference, so it is set to the
    // full size again before the second question.
    length = sizeof buffer;
    ASSERT_EQ(Bry().gfsqlget(cursor_, kBryGetClientFileName, buffer, length), 0);
    EXPECT_STREQ(buffer, "export.unl");
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    std::string file;
    // The unloaded file arrives as fetched rows with one long column. Each is read in pieces until
    // a piece of zero length, and the long read is closed before the next fetch.
    while (Bry().gfSqlFetch(err, cursor_) == kBryFetchRow) {
        std::int32_t got = 0;
        do {
            Bry().gfReadLong(err, cursor_, 1, buffer, 1025, got);
            file.append(buffer, static_cast<std::size_t>(got));
        } while (got > 0);
        Bry().gfEndLong(err, cursor_);
    }
    // Looks for the first eight letters, which end before the quotes, so the check does not depend
    // on how the file writes a quote.
    EXPECT_NE(file.find(czech.substr(0, 8)), std::string::npos);
    // Empties the table, so that the rows compared after the load can have come from the file
    // alone.
    Exec(cursor_, "DELETE FROM T");

    ASSERT_EQ(TryPrepare(cursor_, "LOAD DATA 'export.unl' ON CLIENT T"), 0);
    EXPECT_EQ(Bry().gfGetCommandType(err, cursor_) & 0xFF, kBryCmdLoad);
    // For a client file the bridge does not open anything: the caller binds the whole content as
    // the first parameter, here exactly the bytes gathered above.
    BindNumber(cursor_, 1, file, bbtTypedBinary);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(Select(cursor_, "SELECT ID, N, A FROM T ORDER BY ID"),
              (std::vector<Row>{{"1", czech, "12.5"}, {"2", "řádek;dva", std::nullopt}}));
    auto blob = Select(cursor_, "SELECT B FROM T WHERE ID = 1");
    ASSERT_EQ(blob.size(), 1u);

    // On the server the bridge writes and reads the file itself.
    std::string path = (File().Folder() / "server.unl").string();
    Exec(cursor_, "UNLOAD DATA '" + path + "' ON SERVER T");
    Exec(cursor_, "DELETE FROM T");
    // No table is named this time, so the file itself has to say where its rows belong.
    Exec(cursor_, "LOAD DATA '" + path + "' ON SERVER");
    EXPECT_EQ(One("SELECT COUNT(*) FROM T"), "2");
    // A load file adds rows and does nothing else.
    testkit::WriteFile(File().Folder() / "evil.unl", "DROP TABLE T;\r\n");
    EXPECT_EQ(TryExec(cursor_, "LOAD DATA '" + (File().Folder() / "evil.unl").string() + "' ON SERVER"),
              kBryErrSyntax);
    // The rows being still there shows that the statement in the file was refused and not run.
    EXPECT_EQ(One("SELECT COUNT(*) FROM T"), "2");
}

TEST_P(SqlBaseTest, DatabaseNamesMapToFilesInTheDatabaseFolder) {
    // Created in upper case and opened below as "druha" and "DRUHA": the case of a name does not
    // matter.
    File().AddDatabase("DRUHA");
    struct Case {
        const char* name;
        // A name of ten letters has its own error. A path, an empty name and an unknown one all
        // end as a failed login, so "../x" does not lead out of the database folder.
        int err;
    } cases[] = {{"druha", 0}, {"DRUHA", 0}, {"DEVITZNAKU", kBryErrDbNameTooLong}, {"../x", kBryErrLogin},
                 {"", kBryErrLogin}, {"NENI", kBryErrLogin}};
    for (const Case& c : cases) {
        std::int32_t err = -1;
        TBryCursor cursor = 0;
        Bry().gfSqlConnect(err, cursor, c.name, "SYSADM", "QUELTR");
        EXPECT_EQ(err, c.err) << c.name;
        // Just a successful connect has left a cursor to give back.
        if (err == 0)
            Bry().gfSqlDisConnect(err, cursor);
    }
}

TEST_P(SqlBaseTest, FileReadsBackWithTheSqliteToolAndTheToolsRowsReadBack) {
    const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
    Exec(cursor_, "CREATE TABLE T (ID INTEGER, N VARCHAR(60), D DATE, A DECIMAL(15,2))");
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO T VALUES (1, :1, :2, 12.5)"), 0);
    BindNumber(cursor_, 1, czech);
    BindNumber(cursor_, 2, "05.03.2004", bbtDate);
    std::int32_t err = -1;
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0);
    // The command-line tool is another connection and sees committed rows alone.
    Commit(cursor_);
    std::string out = testkit::Sqlite3Cli(File().File(), "SELECT ID, N, D, A FROM T;\n");
    // The file holds UTF-8 while the bridge speaks Windows-1250, so the expected line is converted
    // before the comparison. The tool separates columns by "|".
    EXPECT_EQ(out, text::Cp1250ToUtf8("1|" + czech + "|2004-03-05|12.5\n"));

    const std::string otherCp = "Ďábelské ódy — ne";
    testkit::Sqlite3Cli(File().File(), text::Cp1250ToUtf8("INSERT INTO T VALUES (2, '" + otherCp + "', '2024-01-31', 1);\n"));
    EXPECT_EQ(Select(cursor_, "SELECT N, D FROM T WHERE ID = 2"), (std::vector<Row>{{otherCp, "2024-01-31"}}));
    // Text the code page lacks comes back marked, not cut.
    testkit::Sqlite3Cli(File().File(), "INSERT INTO T (ID, N) VALUES (3, 'a\xE2\x82\xAC\xE2\x86\x92z');\n");
    // The tool wrote "a", the euro sign, an arrow and "z" in UTF-8. Windows-1250 has the euro sign
    // as 0x80 but no arrow, which becomes one "?" with the "z" still behind it.
    EXPECT_EQ(One("SELECT N FROM T WHERE ID = 3"), "a\x80?z");
}

TEST_P(SqlBaseTest, ClientStandInCarriesItsVersion) {
    std::string version;
    int error = 0;
    ASSERT_TRUE(GetFileVersion((testkit::BinDir() / "libSqlWntm.so").string(), version, error)) << error;
    // rfind from position 0 finds the text just at the very start, so this asks whether the
    // version begins with the expected one; anything may follow.
    EXPECT_EQ(version.rfind(KEL_SQLWNTM_VERSION, 0), 0u) << version;
}

TEST_P(SqlBaseTest, StatementsTheSystemSendsRun) {
    Exec(cursor_, "CREATE TABLE CFDX (IDG INTEGER, RP CHAR(40), DF CHAR(1), VE INTEGER, DX VARCHAR(100), "
                  "PRIMARY KEY (IDG, RP, DF))");
    Exec(cursor_, "CREATE TABLE CFLOCK (Lock INTEGER)");
    Exec(cursor_, "CREATE TABLE LUMOXSYS (X INTEGER)");
    Exec(cursor_, "INSERT INTO LUMOXSYS VALUES (1)");
    Exec(cursor_, "CREATE TABLE AD (AD INTEGER, instituce VARCHAR(40), mesto VARCHAR(40), ulice VARCHAR(40), "
                  "csulice VARCHAR(10), psc VARCHAR(6), ico VARCHAR(10), dic VARCHAR(14), FLOR INTEGER)");
    Exec(cursor_, "INSERT INTO AD (AD, instituce, mesto, psc) VALUES (1, 'Kovárna', 'Brno', '60200')");
    Exec(cursor_, "CREATE TABLE SEOZ (OZ VARCHAR(10), K INTEGER)");
    Exec(cursor_, "INSERT INTO SEOZ VALUES ('0100', 1)");
    Exec(cursor_, "INSERT INTO SEOZ VALUES (NULL, 2)");

    // The lock row, then a value written the store's way.
    Exec(cursor_, "UPDATE CFLOCK SET Lock=@if(Lock,0,1)");
    // The table is still empty, so the update succeeds but changes no row. The count of 0 is how
    // the caller learns that it has to insert the lock row first.
    std::int32_t err = -1, changed = -1;
    Bry().gfNumberOfRow(err, cursor_, changed);
    EXPECT_EQ(changed, 0);
    Exec(cursor_, "INSERT INTO CFLOCK(Lock) VALUES(0)");
    // @if(Lock,0,1) flips the value: 0 counts as false and gives 1.
    Exec(cursor_, "UPDATE CFLOCK SET Lock=@if(Lock,0,1)");
    EXPECT_EQ(One("SELECT Lock FROM CFLOCK"), "1");
    ASSERT_EQ(TryPrepare(cursor_, "INSERT INTO CFDX  VALUES (:1,:2,:3,:4,:5)"), 0);
    // Exactly fills the CHAR(40) column, so it reads back with nothing added or cut.
    const std::string rp(40, '*');
    BindNumber(cursor_, 1, "12", bbtInteger);
    BindNumber(cursor_, 2, rp);
    BindNumber(cursor_, 3, "N", bbtBoolean);
    BindNumber(cursor_, 4, "9", bbtInteger);
    // A text that looks like a date, bound as binary: it must come back letter for letter and not
    // as an ISO date.
    BindNumber(cursor_, 5, "31.1.2024", bbtBinary);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    // Runs the same prepared statement with the same bound values again, which meets the primary
    // key over IDG, RP and DF.
    Bry().gfSqlExecute(err, cursor_);
    EXPECT_EQ(err, kBryErrDuplicateKey) << "the store then updates";
    ASSERT_EQ(TryPrepare(cursor_, "SELECT * FROM CFDX WHERE IDG=:1 AND RP=:3 ORDER BY DF"), 0);
    BindNumber(cursor_, 1, "12", bbtInteger);
    // The statement uses :1 and :3 and no :2; values are bound by the number in the name, not by
    // the order of appearance.
    BindNumber(cursor_, 3, rp);
    BindText(cursor_);
    Bry().gfSqlExecute(err, cursor_);
    Row row;
    ASSERT_EQ(Fetch(cursor_, row), kBryFetchRow);
    EXPECT_EQ(row, (Row{"12", rp, "N", "9", "31.1.2024"}));

    EXPECT_NE(One("SELECT CURRENT DATETIME FROM LUMOXSYS"), "<no row>");
    // Each ", " depends on the length of the part after it. The street is NULL, so its comma falls
    // away too and the town is followed directly by the post code.
    EXPECT_EQ(One("SELECT @UPPER( @NULLVALUE(instituce, '') || @if( @length( @NULLVALUE(mesto, '') ), ', ', '' ) "
                  "|| @NULLVALUE(mesto, '') || @if( @length( @NULLVALUE(ulice, '') ), ', ', '' ) || "
                  "@NULLVALUE(ulice, '') || @if( @length( @NULLVALUE(psc, '') ), ', ', '' ) || "
                  "@NULLVALUE(psc, '')) as ADUP, AD, FLOR FROM AD"),
              "KOVÁRNA, BRNO, 60200");
    // Row marks: position :1 of OZ set to :2, the marks padded to :4 with :3.
    ASSERT_EQ(TryPrepare(cursor_, "UPDATE SEOZ SET OZ = @IF(:4-@LENGTH(OZ),@REPLACE(@REPEAT(:3,:4),:1,1,:2),"
                                  "@REPLACE(oz,:1,1,:2)) WHERE K = 1"),
              0);
    // OZ is '0100', so :4 - @LENGTH(OZ) is 4 - 4 = 0 and @IF takes its third argument: one
    // character at position 2 is replaced by '1', giving "0110". For a NULL OZ the second argument
    // would build '0000' first.
    BindNumber(cursor_, 1, "2", bbtInteger);
    BindNumber(cursor_, 2, "1");
    BindNumber(cursor_, 3, "0");
    BindNumber(cursor_, 4, "4", bbtInteger);
    Bry().gfSqlExecute(err, cursor_);
    ASSERT_EQ(err, 0) << ErrorText(err);
    EXPECT_EQ(One("SELECT OZ FROM SEOZ WHERE K = 1"), "0110");
    EXPECT_EQ(One("SELECT 'X' || @REPEAT('0',4 - @LENGTH('12')) || '12' AS DERR FROM ONE"), "X0012");
    EXPECT_EQ(One("SELECT COUNT(*) FROM SEOZ WHERE OZ = NULL"), "1") << "SQLBase's = NULL";
    EXPECT_EQ(One("SELECT COUNT(*) FROM SEOZ WHERE OZ <> NULL"), "1");
    // The "=" of a SET clause must stay an assignment while the one in a condition is read as IS
    // NULL.
    Exec(cursor_, "UPDATE SEOZ SET OZ = NULL WHERE K = 1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM SEOZ WHERE OZ IS NULL"), "2") << "SET assigns NULL";
}

// SQLBase takes a zero-length text for NULL: the system writes an empty
// value as '' into a column with a foreign key, an update empties a value
// with it, and a condition on '' finds the rows without a value.
TEST_P(SqlBaseTest, AZeroLengthTextIsNull) {
    // '001' is the one parent key, so an empty text stored as such in a child column would break
    // its foreign key, whereas a NULL passes it.
    Exec(cursor_, "CREATE TABLE II (II VARCHAR(3) NOT NULL PRIMARY KEY)");
    Exec(cursor_, "INSERT INTO II VALUES ('001')");
    Exec(cursor_, "CREATE TABLE RD (RD VARCHAR(2) NOT NULL, II VARCHAR(3) REFERENCES II (II), "
                  "IIJDU VARCHAR(3) REFERENCES II (II), NZRD VARCHAR(30), N INTEGER)");
    Exec(cursor_, "INSERT INTO RD (RD, II, IIJDU, NZRD, N) VALUES ('01', '001', '', '', 1)");
    Exec(cursor_, "INSERT INTO RD VALUES ('02', '001', '001', 'Druhá', 2), ('03', '', '', 'Třetí', 3)");
    // The empty texts in the select list of an INSERT ... SELECT need the same treatment as those
    // in VALUES.
    Exec(cursor_, "INSERT INTO RD (RD, II, IIJDU, NZRD, N) SELECT '04', '', '', NZRD, 4 FROM RD WHERE RD = '02'");
    // IIJDU is empty in rows 01, 03 and 04. NZRD is empty in 01 alone, since 04 copied its value
    // from 02.
    EXPECT_EQ(One("SELECT COUNT(*) FROM RD WHERE IIJDU IS NULL"), "3");
    EXPECT_EQ(One("SELECT COUNT(*) FROM RD WHERE NZRD IS NULL"), "1");
    EXPECT_EQ(TryExec(cursor_, "INSERT INTO RD (RD, IIJDU) VALUES ('05', 'XYZ')"), kBryErrNoParent)
        << "a value that is not empty keeps its foreign key";
    // The other side of the rule: a column that refuses NULL refuses an empty text as well.
    EXPECT_EQ(TryExec(cursor_, "INSERT INTO II VALUES ('')"), kBryErrNotNull);

    Exec(cursor_, "UPDATE RD SET IIJDU = '', NZRD = 'Změněná' WHERE RD = '02'");
    // A condition on '' looks for NULL, which RD cannot hold, so no row changes. Had any row
    // matched, the count below would be less than 4.
    Exec(cursor_, "UPDATE RD SET II = '001', IIJDU = '001' WHERE RD = ''");
    EXPECT_EQ(One("SELECT COUNT(*) FROM RD WHERE IIJDU IS NULL"), "4") << "no row has an empty code";
    EXPECT_EQ(One("SELECT NZRD FROM RD WHERE RD = '02'"), "Změněná");

    // A zero-length text from a function, or a row written before the rule,
    // compares as NULL too; a text of blanks is a value.
    Commit(cursor_);
    // Written past the bridge, so row 6 really holds a zero-length text, which the bridge itself
    // would have stored as NULL. Row 7 holds one blank.
    testkit::Sqlite3Cli(File().File(), "INSERT INTO RD (RD, NZRD, N) VALUES ('06', '', 6), ('07', ' ', 7);");
    // The cases try '' on either side, with = and both forms of unequal, under NOT and OR, in CASE
    // and against function results. A plain rewrite to IS NULL would miss row 6. An empty list of
    // rows means that nothing may match.
    const struct {
        const char* Condition;
        const char* Rows;
    } cases[] = {
        {"IIJDU = ''", "1,2,3,4,6,7"},
        {"'' = IIJDU", "1,2,3,4,6,7"},
        {"IIJDU <> ''", ""},
        {"II != ''", "1,2"},
        {"NZRD = ''", "1,6"},
        {"NOT NZRD = ''", "2,3,4,7"},
        {"(N = 2 OR NZRD = '') AND N < 6", "1,2"},
        {"@NULLVALUE(NZRD, '') = ''", "1,6"},
        {"NZRD || '' = ''", "1,6"},
        {"RD = '01' || ''", "1"},
        {"@LENGTH(NZRD) = 0 AND NZRD <> ''", ""},
        {"CASE WHEN NZRD = '' THEN 1 ELSE 0 END = 1", "1,6"},
        {"@UPPER(@SUBSTRING(NZRD, 0, 1)) <> ''", "2,3,4,7"},
    };
    for (const auto& c : cases) {
        // Sorted by N and joined with commas, the rows found make one text, in which a missing row
        // shows as clearly as one too many.
        auto rows = Select(cursor_, std::string("SELECT N FROM RD WHERE ") + c.Condition + " ORDER BY N");
        std::string found;
        for (const Row& row : rows)
            found += (found.empty() ? "" : ",") + row[0].value_or("<NULL>");
        EXPECT_EQ(found, c.Rows) << c.Condition;
    }
    EXPECT_EQ(One("SELECT @LENGTH(@NULLVALUE(NZRD, '')) FROM RD WHERE N = 1"), "0") << "a function's '' stays text";
    // In SQLite a NULL makes the whole concatenation NULL, so the '' here must not be turned into
    // one.
    EXPECT_EQ(One("SELECT 'a' || '' || 'b' FROM ONE"), "ab");
    EXPECT_EQ(One("SELECT COUNT(*) FROM ONE WHERE X = 'jedna' AND '' = ''"), "1");
}

// The tests above are parameterised and run through this line alone. A further engine added here
// must have a CreateDatabase that makes a SqliteDatabase, or File() throws.
INSTANTIATE_TEST_SUITE_P(SqlBase75, SqlBaseTest, ::testing::Values(SqlBase75()), EngineName);

}  // namespace brytest
