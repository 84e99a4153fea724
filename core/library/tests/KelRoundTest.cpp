/*
 * Checks rounding by digit codes and to significant digits, short exponent texts, and the
 * recalculation of linked amounts. The recalculating functions take their numbers by reference and
 * use a mode to decide which value follows from the others. When several answers are possible they
 * ask a global choice hook, and without one they raise a coded error. The tests set the hook
 * through a scope object, so it is gone again before the next case.
 */
#include "FormatSettings.h"
#include "KelErrorCode.h"
#include "KelRound.h"

#include <gtest/gtest.h>

namespace {

using testkit::ErrorCode;

// Sets a choice hook for the life of the object.
class HookScope {
public:
    HookScope(std::function<int()>& hook, std::function<int()> value) : hook_(hook) { hook_ = std::move(value); }
    // Clears the hook instead of restoring an earlier one, so two scopes on the same hook must not
    // be nested.
    ~HookScope() { hook_ = nullptr; }

private:
    // A reference to the global hook itself; a copy would leave the function under test without
    // the answer.
    std::function<int()>& hook_;
};

TEST(RoundValue, DigitsCodes) {
    // Codes 0 to 13 are decimals and negative ones go to tens, hundreds and thousands, with halves
    // away from zero: -150 at -2 gives -200. Codes 50 and 55 go up to a half, so 0.1 becomes 0.5.
    // The row 2.675 matters because its nearest double lies slightly below it, yet 2.68 is
    // expected.
    struct Case {
        int digits;
        double value, result;
    } const cases[] = {
        {-1, 1234, 1230},   {-3, 1499, 1000},  {-3, 1500, 2000},  {-2, -150, -200}, {0, 0.5, 1},
        {2, 2.675, 2.68},   {13, 1.00000000000005, 1.0000000000001}, {9, 1.0000000004, 1}, {50, 1.3, 1.5},
        {55, 1.01, 1.5},    {50, 0.1, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundValue(c.digits, c.value), c.result) << c.digits << " " << c.value;
    // 14 and -4 lie one step past the ends 13 and -3, and the others sit around or beyond the
    // special codes 50 and 55.
    for (int digits : {14, 51, -4, 54, 56, 100})
        EXPECT_EQ(ErrorCode([&] { RoundValue(digits, 1.0); }), 24317) << digits;
}

TEST(RoundValue, SignificantDigits) {
    // The larger the number, the fewer decimals are kept, since a double holds only about 15 to 17
    // significant digits.
    struct Case {
        double value, result;
    } const cases[] = {
        {123456.789012345, 123456.78901235},     // 8 decimals
        {12.3456789012345, 12.345678901},        // 9 decimals
        {-12.3456789012345, -12.345678901},
        {1e13, 1e13},                            // 0 decimals
        {12345678901234.5, 12345678901235},
        {99999.9, 99999.9},                      // not above the threshold: 9 decimals
        {0.1 + 0.2, 0.3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundSignificant(c.value), c.result) << c.value;
    EXPECT_TRUE(SameRoundedFloat(0.1 + 0.2, 0.3));
    EXPECT_TRUE(SameRoundedFloat(1.0 / 3 * 3, 1));
    // A difference in the eighth decimal survives rounding to nine decimals, while one in the
    // thirteenth below disappears.
    EXPECT_FALSE(SameRoundedFloat(1.00000001, 1));
    EXPECT_TRUE(SameRoundedFloat(1.0000000000001, 1));
}

TEST(RoundValue, ExponentTexts) {
    // This suite has no Czech fixture, so the test sets the format itself; the saver must exist
    // before the settings are changed.
    TFormatSettingsSaver saver;
    FormatSettings = CzechFormatSettings();
    EXPECT_EQ(FloatTextToExponent("12345"), "1E+4");
    EXPECT_EQ(FloatTextToExponent("0,00123"), "1E-3");
    // One digit is kept and halves go away from zero, so -2.5 hundreds become -3.
    EXPECT_EQ(FloatTextToExponent("-250"), "-3E+2");
    EXPECT_EQ(FloatTextToExponent(""), "");
    EXPECT_EQ(FloatTextToExponent("abc"), "abc");
    EXPECT_EQ(FloatTextToExponent("1.5"), "1.5");  // not a number with the Czech separator
}

TEST(LinkedAmounts, ProductOfThreeFactors) {
    // Modes 1 and 10 compute the total, 2 * 3 * 5 = 30. Mode 4 keeps the total and solves a single
    // zero factor, as in 30 / (2 * 5) = 3. Three zeros share the cube root, two zeros cannot be
    // solved and stay, and a zero total clears the factors.
    struct Case {
        const char* name;
        int mode;
        double a, b, c, total;
        double ra, rb, rc, rtotal;
    } const cases[] = {
        {"factor edited", 1, 2, 3, 5, 7, 2, 3, 5, 30},
        {"mode 10", 10, 2, 3, 5, 7, 2, 3, 5, 30},
        {"already equal", 4, 2, 3, 5, 30, 2, 3, 5, 30},
        {"cube root", 4, 0, 0, 0, 8, 2, 2, 2, 8},
        {"total zero", 4, 2, 3, 5, 0, 0, 0, 0, 0},
        {"second factor solved", 4, 2, 0, 5, 30, 2, 3, 5, 30},
        {"first factor solved", 4, 0, 3, 5, 30, 2, 3, 5, 30},
        {"third factor solved", 4, 2, 3, 0, 30, 2, 3, 5, 30},
        {"two zeros stay", 4, 2, 0, 0, 30, 2, 0, 0, 30},
        {"unknown mode", 7, 2, 3, 5, 7, 2, 3, 5, 7},
    };
    for (const auto& k : cases) {
        double a = k.a, b = k.b, c = k.c, total = k.total;
        RecalcQtyPriceAmount(k.mode, a, b, c, total);
        EXPECT_EQ((std::tuple{a, b, c, total}), (std::tuple{k.ra, k.rb, k.rc, k.rtotal})) << k.name;
    }
}

TEST(LinkedAmounts, ProductAsksWhichFactorToRecompute) {
    double a = 2, b = 3, c = 5, total = 60;
    // No factor is zero and 60 is not 30, so any of the three could change. Without a hook this is
    // an error, and the values must stay as they were.
    EXPECT_EQ(ErrorCode([&] { RecalcQtyPriceAmount(4, a, b, c, total); }), 20741);
    EXPECT_EQ((std::tuple{a, b, c}), (std::tuple{2.0, 3.0, 5.0}));
    // Answer 1 recomputes the second factor, 60 / (2 * 5) = 6; 2 the third, 60 / (2 * 3) = 10; 3
    // the first, 60 / (3 * 5) = 4. Answer 0 changes nothing.
    struct Case {
        int answer;
        double ra, rb, rc;
    } const cases[] = {{1, 2, 6, 5}, {2, 2, 3, 10}, {3, 4, 3, 5}, {0, 2, 3, 5}};
    for (const auto& k : cases) {
        HookScope scope(RecalcProductChoiceHook, [&] { return k.answer; });
        // The previous row may have changed a factor, so the starting values are set again.
        a = 2, b = 3, c = 5, total = 60;
        RecalcQtyPriceAmount(4, a, b, c, total);
        EXPECT_EQ((std::tuple{a, b, c}), (std::tuple{k.ra, k.rb, k.rc})) << k.answer;
    }
}

TEST(LinkedAmounts, SumOfTwoParts) {
    // Modes 1 and 2 add the parts. Mode 3 solves the zero part from the total, and with both zero
    // the second part takes it whole. Mode 10 recomputes the first part even if it is filled: 10 -
    // 4 = 6.
    struct Case {
        const char* name;
        int mode;
        double a, b, total;
        double ra, rb, rtotal;
    } const cases[] = {
        {"part edited", 1, 6, 4, 3, 6, 4, 10},  {"second part", 2, 6, 4, 3, 6, 4, 10},
        {"first solved", 3, 0, 4, 10, 6, 4, 10}, {"second solved", 3, 6, 0, 10, 6, 4, 10},
        {"total zero", 3, 6, 4, 0, 0, 0, 0},    {"both zero", 3, 0, 0, 10, 0, 10, 10},
        {"mode 10", 10, 1, 4, 10, 6, 4, 10},    {"already equal", 3, 6, 4, 10, 6, 4, 10},
        {"unknown mode", 4, 1, 4, 10, 1, 4, 10},
    };
    for (const auto& k : cases) {
        double a = k.a, b = k.b, total = k.total;
        RecalcTwoPartSum(k.mode, a, b, total);
        EXPECT_EQ((std::tuple{a, b, total}), (std::tuple{k.ra, k.rb, k.rtotal})) << k.name;
    }
    double a = 6, b = 4, total = 12;
    // 6 + 4 is not 12 and neither part is zero, so the function has to ask which one gives way.
    EXPECT_EQ(ErrorCode([&] { RecalcTwoPartSum(3, a, b, total); }), 20742);
    {
        HookScope scope(RecalcSumChoiceHook, [] { return 1; });
        RecalcTwoPartSum(3, a, b, total);
        // Answer 1 changes the first part, 12 - 4 = 8.
        EXPECT_EQ((std::tuple{a, b}), (std::tuple{8.0, 4.0}));
    }
    {
        // The block above left 8 and 4, which already add up to 12, so without this reset the hook
        // would not be needed.
        a = 6, b = 4;
        HookScope scope(RecalcSumChoiceHook, [] { return 2; });
        RecalcTwoPartSum(3, a, b, total);
        EXPECT_EQ((std::tuple{a, b}), (std::tuple{6.0, 6.0}));
    }
}

}  // namespace
