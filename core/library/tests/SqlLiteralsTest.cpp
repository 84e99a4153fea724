/*
 * Checks how dates, timestamps, numbers and expressions are written as SQL text for several
 * database engines, and how such text is read back. Firebird differs from the others in most of
 * the engine tables, and Oracle has its own timestamp form. Number texts for SQL use a dot
 * whatever the local separator is, so some tests switch FormatSettings midway and repeat a call.
 * Readers take an empty text as zero, with the exception of the typed date conversion, which
 * refuses it.
 */
#include "CzechFormatTest.h"
#include "FormatSettings.h"
#include "SqlLiterals.h"
#include "SysExceptions.h"

#include <gtest/gtest.h>

namespace {

class SqlLiterals : public testkit::CzechFormatTest {};

constexpr TDbKind AllKinds[] = {dbkSqlBase75, dbkSqlBase10, dbkSqlBase11, dbkOracle, dbkFirebird};

TEST_F(SqlLiterals, DatesPerEngine) {
    // The time of 13:00 is there to show that a date literal drops it.
    const TDateTime d = EncodeDate(1999, 12, 31) + EncodeTime(13, 0, 0, 0);
    for (TDbKind kind : AllKinds) {
        // Date zero stands for no date, so it is written as NULL for each engine.
        EXPECT_EQ(DateToSqlLiteral(0, kind), "NULL") << kind;
        EXPECT_EQ(DateTimeToSqlLiteral(0, kind), "NULL") << kind;
        const char* expected = kind == dbkFirebird ? "cast('1999-12-31' AS DATE)" : "31.12.1999";
        EXPECT_EQ(DateToSqlLiteral(d, kind), expected) << kind;
    }
    EXPECT_EQ(DateToSqlLiteral(EncodeDate(2004, 3, 5), dbkFirebird), "cast('2004-03-05' AS DATE)");
    EXPECT_EQ(DateToSqlLiteral(EncodeDate(2004, 3, 5), dbkSqlBase10), "5.3.2004");
    // The year is padded to four digits, so year 33 cannot be taken for a short one.
    EXPECT_EQ(DateToSqlLiteral(EncodeDate(33, 1, 2), dbkFirebird), "cast('0033-01-02' AS DATE)");
}

TEST_F(SqlLiterals, TimestampsPerEngine) {
    // The 600 ms must be cut and not rounded: the expected seconds stay 9 and do not become 10.
    const TDateTime t = EncodeDate(2004, 3, 5) + EncodeTime(7, 5, 9, 600);
    // Firebird gets a padded date but an unpadded time, 7:5:9.
    struct Case {
        TDbKind kind;
        const char* text;
    } const cases[] = {
        {dbkSqlBase75, "5.3.2004 7:5:9"},
        {dbkSqlBase11, "5.3.2004 7:5:9"},
        {dbkOracle, "TO_TIMESTAMP('5.3.2004 7:5:9','DD.MM.RRRR HH24:MI:SS')"},
        {dbkFirebird, "cast('2004-03-05 7:5:9' AS TIMESTAMP)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeToSqlLiteral(t, c.kind), c.text) << c.kind;
    const TDateTime eight = EncodeDate(2005, 2, 1) + EncodeTime(8, 0, 0, 0);
    EXPECT_EQ(DateTimeToSqlLiteral(eight, dbkOracle), "TO_TIMESTAMP('1.2.2005 8:0:0','DD.MM.RRRR HH24:MI:SS')");
    EXPECT_EQ(DateTimeToSqlLiteral(eight, dbkSqlBase10), "1.2.2005 8:0:0");
}

TEST_F(SqlLiterals, TypedDateTexts) {
    // Any of the five separators gives the same literal as the local dot.
    for (const char* text : {"5.3.2004", "5/3/2004", "5-3-2004", "5,3,2004", "5\\3\\2004"})
        EXPECT_EQ(DateTextToSqlLiteral(text, dbkFirebird), "cast('2004-03-05' AS DATE)") << text;
    EXPECT_EQ(DateTextToSqlLiteral("5.3.2004", dbkSqlBase75), "5.3.2004");
    // A space is not taken as a separator.
    EXPECT_THROW(DateTextToSqlLiteral("5 3 2004", dbkSqlBase75), EConvertError);
    EXPECT_THROW(DateTextToSqlLiteral("31.2.2004", dbkSqlBase75), EConvertError);
    EXPECT_THROW(DateTextToSqlLiteral("", dbkSqlBase75), EConvertError);
}

TEST_F(SqlLiterals, ExpressionsPerEngine) {
    // The leading space is part of the result, so the text can be appended directly to a
    // statement.
    EXPECT_EQ(ExactEqualExpr("A", "B", dbkSqlBase75), " @exact( A, B )");
    EXPECT_EQ(ExactEqualExpr("A", "B", dbkOracle), " @exact( A, B )");
    EXPECT_EQ(ExactEqualExpr("A", "B", dbkFirebird), " iif( A = B, 1, 0 )");
    EXPECT_EQ(RowIdSelectPrefix(dbkFirebird), " IDROW, ");
    EXPECT_EQ(RowIdSelectPrefix(dbkSqlBase10), "");
}

TEST_F(SqlLiterals, NumberTexts) {
    EXPECT_EQ(FloatToSqlText(1234.5), "1234.5");
    EXPECT_EQ(FloatToSqlText(-0.25), "-0.25");
    // The text carries 15 significant digits, fewer than a double may need to be read back
    // exactly.
    EXPECT_EQ(FloatToSqlText(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(FloatToSqlText(1e20), "1E20");
    // Only the first separator is replaced, so a second one stays and the text remains invalid as
    // a number.
    EXPECT_EQ(DecimalSeparatorToDot("1,5,5"), "1.5,5");
    EXPECT_EQ(DotToDecimalSeparator("1.5.5"), "1,5.5");
    EXPECT_DOUBLE_EQ(SqlFloatTextToFloat("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(SqlFloatTextToFloat("1,5"), 1.5);  // the locale's separator passes too
    EXPECT_DOUBLE_EQ(SqlFloatTextToFloat("-12"), -12);
    EXPECT_THROW(SqlFloatTextToFloat("1.5.5"), EConvertError);
    FormatSettings.DecimalSeparator = '.';
    EXPECT_EQ(FloatToSqlText(1234.5), "1234.5");
    // With a dot as the local separator there is nothing to swap, and the comma is left alone.
    EXPECT_EQ(DecimalSeparatorToDot("1,5"), "1,5");
    EXPECT_EQ(DotToDecimalSeparator("1.5"), "1.5");
    EXPECT_THROW(SqlFloatTextToFloat("1,5"), EConvertError);
}

TEST_F(SqlLiterals, DateTextsFromTheServer) {
    EXPECT_EQ(SqlDateTextToDate(""), 0);
    // The word counts only in capitals; "null" is among the refused texts below.
    EXPECT_EQ(SqlDateTextToDate("NULL"), 0);
    EXPECT_EQ(SqlDateTextToDate("5.3.04"), EncodeDate(2004, 3, 5));
    // Two-digit years are expanded: 51 gives 1951, while 04 above gives 2004.
    EXPECT_EQ(SqlDateTextToDate("5.3.51"), EncodeDate(1951, 3, 5));
    EXPECT_EQ(SqlDateTextToDate("05.03.2004"), EncodeDate(2004, 3, 5));
    // The dot stands whatever the local separator is.
    FormatSettings.DateSeparator = '/';
    EXPECT_EQ(SqlDateTextToDate("5.3.2004"), EncodeDate(2004, 3, 5));
    // The slash is refused even though it is now the local separator, and a time after the date is
    // refused too.
    for (const char* text : {"5/3/2004", "31.2.2004", "5.3", "a.3.2004", "null", "5.3.2004 10:00"}) {
        try {
            SqlDateTextToDate(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "Input parametr is not date") << text;
        }
    }
}

TEST_F(SqlLiterals, TimeTexts) {
    EXPECT_EQ(TimeTextToTime(""), 0);
    // Any characters between the numbers separate them, so "7.30" and " 7h 5m" are read by the
    // same rule.
    EXPECT_NEAR(TimeTextToTime("14:05:09.250"), EncodeTime(14, 5, 9, 250), 1e-12);
    EXPECT_NEAR(TimeTextToTime("7.30"), EncodeTime(7, 30, 0, 0), 1e-12);
    EXPECT_NEAR(TimeTextToTime(" 7h 5m"), EncodeTime(7, 5, 0, 0), 1e-12);
    EXPECT_THROW(TimeTextToTime("25:00"), EConvertError);
    EXPECT_THROW(TimeTextToTime("12:60"), EConvertError);
    // Positions count from 1. A read takes at most three digits and moves the position past them:
    // 123 leaves it at 4, then 45 at 6, and past the end the result is 0.
    int position = 1;
    EXPECT_EQ(ReadNumberAt("12345", position), 123);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(ReadNumberAt("12345", position), 45);
    EXPECT_EQ(position, 6);
    EXPECT_EQ(ReadNumberAt("12345", position), 0);
    position = 1;
    EXPECT_EQ(ReadNumberAt("ab 099x", position), 99);
    // The letters and the space are skipped, the digits at 4 to 6 are read, and the position stops
    // on the x.
    EXPECT_EQ(position, 7);
    position = 1;
    EXPECT_EQ(ReadNumberAt("999", position), 999);
}

TEST_F(SqlLiterals, ConnectNames) {
    // For Firebird the name is built from server, folder and file with an extension; the other
    // engines take the bare name.
    EXPECT_EQ(ConnectName("DATA", "10.0.0.5", "C:\\FDB", dbkFirebird), "10.0.0.5:C:\\FDB\\DATA.FDB");
    EXPECT_EQ(ConnectName("DATA", "10.0.0.5", "C:\\FDB", dbkSqlBase10), "DATA");
    EXPECT_EQ(ConnectName("DATA", "10.0.0.5", "C:\\FDB", dbkOracle), "DATA");
    // An empty server or folder also drops its own separator.
    EXPECT_EQ(ConnectName("DATA", "", "", dbkFirebird), "DATA.FDB");
    // The backslash before the file name is added even if the folder already ends with one, so it
    // appears twice.
    EXPECT_EQ(ConnectName("DATA", "", "C:\\FDB\\", dbkFirebird), "C:\\FDB\\\\DATA.FDB");
    EXPECT_EQ(ConnectName("DATA", "srv", "", dbkFirebird), "srv:DATA.FDB");
}

}  // namespace
