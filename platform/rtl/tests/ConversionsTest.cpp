/*
 * Checks the number conversions in both directions: text to integer and floating number, numbers
 * to text, picture formatting and MulDiv. The fixture sets the global FormatSettings to the Czech
 * defaults before each of its tests, so the expected texts have a decimal comma and a no-break
 * space between thousands. Tests that need other separators change the global in place. Tables of
 * cases drive most checks, and the failing input is streamed into the message so that a broken row
 * can be found.
 */
#include "Conversions.h"
#include "FormatSettings.h"
#include "SysExceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Czech separators written visibly: "_" stands for the no-break space.
std::string Cz(std::string s) {
    // Every underscore is replaced, so an expected text passed through here cannot contain a real
    // one.
    for (char& c : s)
        if (c == '_')
            c = '\xA0';
    return s;
}

// The saver is a member and therefore exists before SetUp overwrites the global settings. Because
// SetUp assigns them again for each test, a test may leave its own separators behind without
// upsetting the next one in this fixture.
class Conversions : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings = CzechFormatSettings(); }
    TFormatSettingsSaver saver_;
};

TEST_F(Conversions, CzechDefaultsNeverComeFromTheHost) {
    const TFormatSettings cz = CzechFormatSettings();
    EXPECT_EQ(cz.DecimalSeparator, ',');
    EXPECT_EQ(cz.ThousandSeparator, '\xA0');
    EXPECT_EQ(cz.DateSeparator, '.');
    EXPECT_EQ(cz.TimeSeparator, ':');
    EXPECT_EQ(cz.ShortDateFormat, "d.M.yyyy");
    EXPECT_EQ(cz.LongTimeFormat, "H:mm:ss");
    // The month name is Windows-1250 bytes.
    EXPECT_EQ(cz.LongMonthNames[2], std::string("b\xF8" "ezen"));
}

// Leading blanks, a sign and the hex prefixes "$", "0x" and "x" are accepted, while a trailing
// blank or a blank after the sign is not. Eight hex digits fill the 32 bits as they stand, so
// "$FFFFFFFF" is -1, but "$1FFFFFFFF" needs a 33rd bit and fails.
TEST_F(Conversions, StrToIntReadsWhatTheRunTimeReads) {
    struct Case {
        const char* text;
        int value;
    } const good[] = {
        {"0", 0},           {"42", 42},          {"  42", 42},         {"-17", -17},
        {"+5", 5},          {"$FF", 255},         {"0x1f", 31},         {"x10", 16},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int>::min()},
        {"$FFFFFFFF", -1},  {"-$10", -16},        {"007", 7},
    };
    for (const auto& c : good) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    }
    const char* bad[] = {"", " ", "12a", "42 ", "2147483648", "-2147483649", "1.5", "$", "$1FFFFFFFF", "- 5", "1e3"};
    for (const char* text : bad) {
        EXPECT_THROW(StrToInt(text), EConvertError) << text;
        // The default of -99 is not the value of any text in the list, so it can only come from
        // the fallback.
        EXPECT_EQ(StrToIntDef(text, -99), -99) << text;
    }
    // The loop above already asserts that this text throws; here only the wording is compared.
    try {
        StrToInt("12a");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'12a' is not a valid integer value");
    }
    // Both ends of the 64-bit range must be readable, and one past the upper end must raise an
    // error, not wrap to a negative number.
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

// Blanks are accepted on both sides here, unlike in StrToInt. Thousands separators are not read,
// and "1e999" is refused rather than becoming infinity.
TEST_F(Conversions, StrToFloatUsesTheDecimalSeparator) {
    struct Case {
        const char* text;
        double value;
    } const good[] = {
        {"1,5", 1.5}, {" -1,5 ", -1.5}, {"+2", 2}, {",5", 0.5}, {"5,", 5}, {"1,5E3", 1500}, {"1e-2", 0.01},
        {"0", 0},
    };
    for (const auto& c : good)
        EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value) << c.text;
    const char* bad[] = {"", "1.5", "1 000", "1,5x", "e5", "1e", ",", "1e999", "abc"};
    for (const char* text : bad) {
        EXPECT_THROW(StrToFloat(text), EConvertError) << text;
        EXPECT_EQ(StrToFloatDef(text, -1), -1) << text;
    }
    // After the switch the two spellings trade places: the point is read and the comma raises the
    // error.
    FormatSettings.DecimalSeparator = '.';
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and
// shows as 0,3. A whole part of 15 digits still prints plainly, while 1e15 has 16 and takes the
// exponent form. At the small end 0.0001 stays plain and 0.00001 does not.
TEST_F(Conversions, FloatToStrShowsFifteenDigits) {
    struct Case {
        double value;
        const char* text;
    } const cases[] = {
        {0, "0"},
        {1, "1"},
        {-1.5, "-1,5"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {123456789012345, "123456789012345"},
        {1234567890123456, "1,23456789012346E15"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {1.5e-7, "1,5E-7"},
        {-0.0, "0"},
        {100, "100"},
        {12.345, "12,345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
}

// The first number after the format is the count of significant digits; the second is decimals, or
// exponent digits for ffExponent. So 1234.5 with 4 and 3 gives 1,235E+003. When the whole part
// needs more digits than allowed, as 1e20 does with 15, even ffFixed falls back to the exponent
// form. A negative value that rounds to zero loses its sign.
TEST_F(Conversions, FloatToStrFFormats) {
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffFixed, 15, 2), "1234,57");
    EXPECT_EQ(FloatToStrF(-0.004, TFloatFormat::ffFixed, 15, 2), "0,00");
    EXPECT_EQ(FloatToStrF(1234567.891, TFloatFormat::ffNumber, 15, 2), Cz("1_234_567,89"));
    EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffNumber, 15, 0), Cz("-1_235"));
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffExponent, 4, 3), "1,235E+003");
    EXPECT_EQ(FloatToStrF(0.00012, TFloatFormat::ffExponent, 3, 2), "1,20E-04");
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffCurrency, 15, 2), Cz("1_234,50 Kč"));
    EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2), Cz("-1_234,50 Kč"));
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffGeneral, 6, 0), "1234,57");
    EXPECT_EQ(FloatToStrF(1234.5678, TFloatFormat::ffGeneral, 3, 0), "1,23E3");
    EXPECT_EQ(FloatToStrF(1e20, TFloatFormat::ffFixed, 15, 2), "1E20");
}

// Sections split by semicolons serve positive, negative and zero values, and an empty negative
// section falls back to the first with a minus sign. Rounding works on decimal digits, not on the
// stored binary value: 2.675 is held slightly below itself and still gives 2,68. The section is
// chosen after rounding, so -0.001 with two decimals lands in "Zero". A carry may lengthen the
// number, as 99.96 becomes 100,0.
TEST_F(Conversions, FormatFloatPictures) {
    // The run time's own example table, with Czech separators.
    struct Case {
        const char* format;
        double value;
        const char* text;
    } const cases[] = {
        {"", 1234, "1234"},
        {"", -1234, "-1234"},
        {"", 0.5, "0,5"},
        {"", 0, "0"},
        {"0", 1234, "1234"},
        {"0", -1234, "-1234"},
        {"0", 0.5, "1"},
        {"0", 0, "0"},
        {"0.00", 1234, "1234,00"},
        {"0.00", -1234, "-1234,00"},
        {"0.00", 0.5, "0,50"},
        {"0.00", 0, "0,00"},
        {"#.##", 1234, "1234"},
        {"#.##", -1234, "-1234"},
        {"#.##", 0.5, ",5"},
        {"#.##", 0, ""},
        {"#,##0.00", 1234, "1_234,00"},
        {"#,##0.00", -1234, "-1_234,00"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00;(#,##0.00)", 1234, "1_234,00"},
        {"#,##0.00;(#,##0.00)", -1234, "(1_234,00)"},
        {"#,##0.00;(#,##0.00)", 0.5, "0,50"},
        {"#,##0.00;(#,##0.00)", 0, "0,00"},
        {"#,##0.00;;Zero", 1234, "1_234,00"},
        {"#,##0.00;;Zero", -1234, "-1_234,00"},
        {"#,##0.00;;Zero", 0.5, "0,50"},
        {"#,##0.00;;Zero", 0, "Zero"},
        {"0.000E+00", 1234, "1,234E+03"},
        {"0.000E+00", -1234, "-1,234E+03"},
        {"0.000E+00", 0.5, "5,000E-01"},
        {"0.000E+00", 0, "0,000E+00"},
        {"#.###E-0", 1234, "1,234E3"},
        {"#.###E-0", -1234, "-1,234E3"},
        {"#.###E-0", 0.5, "5E-1"},
        {"#.###E-0", 0, "0E0"},
        // Further pictures the system uses.
        {"0.00", 2.675, "2,68"},
        {"0.00", 1.005, "1,01"},
        {"0.00", -2.675, "-2,68"},
        {"0.00", 0.125, "0,13"},
        {"0.00", -0.001, "0,00"},
        {"#,##0.00;;Zero", -0.001, "Zero"},
        {"#,##0", 1234567.5, "1_234_568"},
        {"#,##0.###", 1234567.25, "1_234_567,25"},
        {"000000", 42, "000042"},
        {"00", 12345, "12345"},
        {"0.0", 99.96, "100,0"},
        {"\"Kč \"0.00", 5, "Kč 5,00"},
        {"0.00' Kč'", -5, "-5,00 Kč"},
        {"0 %", 12, "12 %"},
        {".00", 12.5, "12,50"},
        {"#", 7, "7"},
        {"0.##", 1, "1"},
        {"#,##0.00", 999999.999, "1_000_000,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), Cz(c.text)) << c.format << " " << c.value;
}

// In a picture the point and comma are fixed marks for the decimal and thousands places. Only the
// output takes the characters from FormatSettings.
TEST_F(Conversions, FormatFloatSeparatorsFollowTheSettings) {
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
    FormatSettings.ThousandSeparator = ' ';
    EXPECT_EQ(FormatFloat("#,##0.00", -1234.5), "-1 234.50");
}

TEST_F(Conversions, IntegerTexts) {
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(9223372036854775807LL), "9223372036854775807");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The second argument is a minimum width, so a negative number shows all its 16 digits even
    // when 2 are asked for.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(0, 0), "0");
}

// The product is formed in more than 32 bits: 2000000000 * 2 / 4 must give 1000000000. A zero
// divisor and a quotient too large for an int, such as 4000000000, both answer -1.
TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, result;
    } const cases[] = {
        {10, 3, 4, 8},      // 7.5
        {-10, 3, 4, -8},    // -7.5
        {10, -3, 4, -8},
        {7, 1, 3, 2},       // 2.33
        {8, 1, 3, 3},       // 2.67
        {96, 120, 96, 120},
        {2000000000, 2, 4, 1000000000},  // the product exceeds 32 bits
        {5, 5, 0, -1},
        {2000000000, 2, 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
