/*
 * Checks the rules for typed characters, whole values and display formats by data type. Most tests
 * walk a local table and print the failing input with its type or format, so one bad row does not
 * hide the next. The expected values rest on the global FormatSettings: a decimal comma and
 * day.month.year dates, which is why the test that changes the separator uses a saver.
 */
#include "uTypeCheck.h"

#include "FormatSettings.h"
#include "KelErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(IsCharValidForType, ByType) {
    struct Case {
        char ch;
        TDataType type;
        bool valid;
    } cases[] = {
        {'x', dtString, true},     {'x', dtLongVarChar, true}, {'5', dtInteger, true},   {'-', dtSmallint, true},
        {'+', dtInteger, true},    {'x', dtInteger, false},    {',', dtInteger, false},  {'5', dtFloat, true},
        {'e', dtDecimal, false},   {'A', dtBoolean, true},     {'n', dtBoolean, true},   {'B', dtBoolean, false},
        {'1', dtDate, true},       {'.', dtDate, true},        {':', dtDate, false},     {':', dtTime, true},
        {'.', dtTime, false},      {':', dtDateTime, true},    {'.', dtDateTime, true},  {' ', dtDateTime, false},
        {'1', dtBinary, false},    {'1', dtTypedBinary, false}, {'1', static_cast<TDataType>(12), false},
    };
    for (const Case& c : cases) {
        // The function takes the character by reference and may replace it, so it gets a copy. No
        // row pairs a point or comma with dtFloat or dtDecimal, hence the check that the copy
        // comes back unchanged.
        char ch = c.ch;
        EXPECT_EQ(IsCharValidForType(ch, c.type), c.valid) << c.ch << " type " << int(c.type);
        EXPECT_EQ(ch, c.ch);
    }
}

TEST(IsCharValidForType, DecimalPointBecomesTheSeparator) {
    // Has to stand before the first write to FormatSettings, since other tests here expect the
    // comma.
    TFormatSettingsSaver saved;
    for (char separator : {',', '.'}) {
        FormatSettings.DecimalSeparator = separator;
        // Both keys are accepted under either setting: with '.' as separator a typed ',' comes
        // back as '.', and with ',' a typed '.' comes back as ','.
        for (char typed : {'.', ','}) {
            char ch = typed;
            EXPECT_TRUE(IsCharValidForType(ch, dtFloat));
            EXPECT_EQ(ch, separator);
        }
    }
    FormatSettings.DecimalSeparator = '/';
    char ch = '/';
    EXPECT_TRUE(IsCharValidForType(ch, dtDecimal)) << "the separator itself";
}

TEST(CheckValueByType, ByType) {
    struct Case {
        const char* text;
        TDataType type;
        // Lets a date pass that the strict check refuses: 31.13.2024 is invalid with false and
        // valid with true.
        bool lenient;
        bool valid;
    } cases[] = {
        {"anything", dtString, false, true}, {"123", dtInteger, false, true},   {"-12", dtSmallint, false, true},
        {"12a", dtInteger, false, false},    {"1,5", dtFloat, false, true},     {"1.5", dtDecimal, false, false},
        {"x", dtFloat, false, false},        {"A", dtBoolean, false, true},     {"N", dtBoolean, false, true},
        {"a", dtBoolean, false, false},      {"Ano", dtBoolean, false, false},  {"31.1.2024", dtDate, false, true},
        {"31.13.2024", dtDate, false, false}, {"31.13.2024", dtDate, true, true}, {"x", dtDateTime, false, false},
        {"5.3.2004", dtDateTime, false, true}, {"10:20:30", dtTime, false, true}, {"25:00:00", dtTime, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckValueByType(c.text, c.type, c.lenient), c.valid) << c.text << " type " << int(c.type);
}

TEST(CheckValueByType, TypesWithoutACheckRaise24160) {
    for (TDataType type : {dtLongVarChar, dtTypedBinary, dtBinary}) {
        try {
            CheckValueByType("x", type, false);
            // Reached only when nothing was thrown. FAIL returns from the test, so the remaining
            // types are then not tried.
            FAIL() << int(type);
        } catch (const EKel& e) {
            EXPECT_EQ(e.Code, 24160);
        }
    }
}

// A value that does not convert comes back as it was: "12x" under "0000" stays "12x", while "12"
// becomes "0012". An empty format or empty text also changes nothing, and neither do dtString and
// dtBoolean, whatever the format.
TEST(FormatValueByType, FormatsWhatConvertsAndKeepsTheRest) {
    struct Case {
        const char* format;
        const char* text;
        TDataType type;
        const char* expected;
    } cases[] = {
        {"", "12", dtInteger, "12"},
        {"0000", "", dtInteger, ""},
        {"0000", "12", dtInteger, "0012"},
        {"0000", "12x", dtInteger, "12x"},
        {"0.00", "3,14159", dtFloat, "3,14"},
        {"0.00", "pi", dtDecimal, "pi"},
        {"yyyy-mm-dd", "5.3.2004", dtDate, "2004-03-05"},
        {"yyyy", "5.3.2004 10:00:00", dtDateTime, "2004"},
        {"hh:nn", "10:20:30", dtTime, "10:20"},
        {"0000", "12", dtString, "12"},
        {"0000", "12", dtBoolean, "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValueByType(c.format, c.text, c.type), c.expected) << c.format << " " << c.text;
}

}  // namespace
