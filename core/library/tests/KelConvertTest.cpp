/*
 * Checks conversions between text and dates or numbers against fixed results. The shared fixture
 * supplies Czech formats, and the expected dots and decimal commas depend on them. Date reading
 * reports bad input through coded errors or EConvertError, while the safe number readers fall back
 * to zero.
 */
#include "CzechFormatTest.h"
#include "FormatSettings.h"
#include "KelConvert.h"
#include "KelErrorCode.h"
#include "SqlLiterals.h"
#include "SysExceptions.h"

#include <gtest/gtest.h>

namespace {

class KelConvert : public testkit::CzechFormatTest {};

using testkit::ErrorCode;

TEST_F(KelConvert, DayMonthYearTexts) {
    // Digit runs are the parts and anything between them separates, so the minus signs in
    // "-1.-2.-2003" are not signs. Two-digit years split at 50: 49 gives 2049, 50 gives 1950.
    struct Case {
        const char* text;
        double date;
    } const good[] = {
        {"", 0},
        {"1.2.2003", EncodeDate(2003, 2, 1)},
        {"1.2.2003 10:15", EncodeDate(2003, 2, 1)},
        {"1/2/2003", EncodeDate(2003, 2, 1)},
        {" 01 - 02 -- 2003", EncodeDate(2003, 2, 1)},
        {"-1.-2.-2003", EncodeDate(2003, 2, 1)},
        {"1.2.49", EncodeDate(2049, 2, 1)},
        {"1.2.50", EncodeDate(1950, 2, 1)},
        {"1.2.0", EncodeDate(2000, 2, 1)},
        {"den 5, měsíc 6, rok 2010", EncodeDate(2010, 6, 5)},
    };
    for (const auto& c : good)
        EXPECT_EQ(StrToDateDmy(c.text), c.date) << c.text;
    // 36711 means fewer than three numbers were found; 36712 means a number is out of its range.
    struct Bad {
        const char* text;
        int code;
    } const bad[] = {
        {"15.3.", 36711}, {"15", 36711},          {"abc", 36711},   {"32.1.2003", 36712},
        {"0.1.2003", 36712}, {"1.13.2003", 36712}, {"1.0.2003", 36712}, {"99999999999.1.2003", 36712},
        {"1.1.10000", 36712},
    };
    for (const auto& b : bad)
        EXPECT_EQ(ErrorCode([&] { StrToDateDmy(b.text); }), b.code) << b.text;
    // Day 31 passes the plain range check, so the calendar refuses it with EConvertError instead
    // of a code.
    EXPECT_THROW(StrToDateDmy("31.4.2003"), EConvertError);
    EXPECT_THROW(StrToDateDmy("29.2.2003"), EConvertError);
}

TEST_F(KelConvert, DatesAsText) {
    const TDateTime d = EncodeDate(2003, 2, 1) + 0.5;
    EXPECT_EQ(DateToTextY4(d), "01.02.2003");
    EXPECT_EQ(DateToTextY2(d), "01.02.03");
    EXPECT_EQ(DateToTextY4(0), "");
    EXPECT_EQ(DateToTextY4(-5), "");
    EXPECT_EQ(DateToTextY2(-0.5), "");
    EXPECT_EQ(DateToSqlText(0), "");
    EXPECT_EQ(DateToSqlText(-1), "");
    FormatSettings.DateSeparator = '-';
    EXPECT_EQ(DateToTextY4(d), "01-02-2003");
    EXPECT_EQ(TwoDigitYear(EncodeDate(2003, 5, 5)), 3);
    EXPECT_EQ(TwoDigitYear(EncodeDate(1999, 5, 5)), 99);
    EXPECT_EQ(TwoDigitYear(EncodeDate(100, 5, 5)), 100);
}

TEST_F(KelConvert, SafeNumberConversions) {
    EXPECT_EQ(StrToIntSafe("12a"), 0);
    EXPECT_EQ(StrToIntSafe(" 42"), 42);
    EXPECT_EQ(StrToIntSafe("$1F"), 31);
    EXPECT_EQ(StrToIntSafe("0x10"), 16);
    EXPECT_EQ(StrToIntSafe("99999999999"), 0);
    EXPECT_EQ(StrToIntSafe(""), 0);
    EXPECT_EQ(StrToFloatSafe(" 1,5 "), 1.5);
    // The dot is not the Czech decimal separator, so the text fails and yields 0, just as a real
    // zero would.
    EXPECT_EQ(StrToFloatSafe("1.5"), 0);
    EXPECT_EQ(StrToFloatSafe("2E3"), 2000);
    EXPECT_EQ(IntToText(-17), "-17");
    EXPECT_EQ(FloatToText(1234567.125), "1234567,125");
    EXPECT_EQ(FloatToText(0.1 + 0.2), "0,3");
}

}  // namespace
