// @ROUND's rounding: half away from zero on the digits a number was written
// with, worked out in integers. The rounding through the number's text that
// it replaced is kept here as the reference for the amounts it got right.

#include "SbDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

namespace {

// The former rounding: the number to 16 digits and back, scaled by a power
// of ten, nudged by a millionth of a billionth and rounded.
double TextRoundDecimal(double x, int digits) {
    if (!std::isfinite(x) || digits > 15)
        return x;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15e", x);
    double exact = std::strtod(buffer, nullptr);
    double scale = std::pow(10.0, digits);
    double scaled = exact * scale;
    double rounded = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9) * std::fabs(scaled) * 1e-6);
    return rounded / scale;
}

// The rounding of the number's shortest decimal text, by the bridge's
// decimal amounts: the meaning the integer rounding must keep.
double ShortestTextRoundDecimal(double x, int places) {
    sb::Int128 units = 0;
    if (!sb::UnitsOfDouble(x, places, units))
        return std::nan("");
    return std::copysign(sb::DoubleOfUnits(units, places), x);
}

// The nearest number to a decimal amount of units at scale.
double Amount(std::int64_t units, int scale) { return sb::DoubleOfUnits(units, scale); }

std::string Shown(double d) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", d);
    return buffer;
}

struct RoundCase {
    const char* name;
    double value;
    int places;
    double expected;
};

TEST(RoundDecimal, RoundsHalvesAwayFromZeroOnTheWrittenDigits) {
    const RoundCase cases[] = {
        {"half below its binary number", 2.675, 2, 2.68},
        {"negative half", -2.675, 2, -2.68},
        {"whole half", 2.5, 0, 3},
        {"negative whole half", -2.5, 0, -3},
        {"half of one", 0.5, 0, 1},
        {"short of the half", 1.0049999, 2, 1.0},
        {"half of a hundredth", 1.005, 2, 1.01},
        {"half a thousandth", 0.125, 2, 0.13},
        {"negative half a thousandth", -0.125, 2, -0.13},
        {"small to nothing", 0.00004999, 4, 0},
        {"small half", 0.00005, 4, 0.0001},
        {"negative small to nothing", -0.4, 0, -0.0},
        {"scale 0", 3.14159265, 0, 3},
        {"scale 1", 3.14159265, 1, 3.1},
        {"scale 2", 3.14159265, 2, 3.14},
        {"scale 3", 3.14159265, 3, 3.142},
        {"scale 4", 3.14159265, 4, 3.1416},
        {"scale 5", 3.14159265, 5, 3.14159},
        {"scale 6", 3.14159265, 6, 3.141593},
        {"half a millionth", 1.0000005, 6, 1.000001},
        {"negative half a millionth", -1.0000005, 6, -1.000001},
        {"stock value at 4", 1234567.12345, 4, 1234567.1235},
        {"15 digits at 6", 12345.6789012345, 6, 12345.678901},
        {"15 digits to the next power of ten", 999999999999.995, 2, 1000000000000},
        {"15 digits kept", 123456789.123456, 6, 123456789.123456},
        {"largest decimal(15,2) at 2", 9999999999999.99, 2, 9999999999999.99},
        {"largest decimal(15,2) at 6", -9999999999999.99, 6, -9999999999999.99},
        {"whole amount at 6", 999999999999, 6, 999999999999},
        {"16 digits at 4", 123456789012.3456, 4, 123456789012.3456},
        {"16 digits to 3", 123456789012.3455, 3, 123456789012.346},
        {"sum of binary tenths", 0.1 + 0.2, 2, 0.3},
        {"hundreds", 1234.5678, -2, 1200},
        {"half of a hundred", 1250, -2, 1300},
        {"negative half of a hundred", -1250, -2, -1300},
        {"thousands to nothing", 499, -3, 0},
        {"more places than kept", 0.123456789, 16, 0.123456789},
        {"huge", 1e300, 2, 1e300},
    };
    for (const RoundCase& c : cases) {
        const double rounded = sb::RoundDecimal(c.value, c.places);
        EXPECT_TRUE(rounded == c.expected && std::signbit(rounded) == std::signbit(c.expected))
            << c.name << ": " << Shown(c.value) << " at " << c.places << " gave " << Shown(rounded);
    }
    EXPECT_TRUE(std::isnan(sb::RoundDecimal(std::nan(""), 2)));
    EXPECT_EQ(sb::RoundDecimal(-INFINITY, 2), -INFINITY);
}

// The former rounding's nudge grows with the amount: on amounts of 15
// digits it came near the last digit's unit and rounded a dropped 4 or 49
// up, and where it was as large as a unit of the places it moved the last
// digit of an amount that needed no rounding at all.
TEST(RoundDecimal, KeepsTheLastDigitOfLargeAmounts) {
    const RoundCase cases[] = {
        {"15 digits, a 4 dropped", -9024064337.52564, 4, -9024064337.5256},
        {"15 digits, a 4 dropped at 1", 8917021519863.84, 1, 8917021519863.8},
        {"15 digits, 49 dropped", -9934318120316.49, 0, -9934318120316},
        {"largest decimal(15,2) at 2", 9999999999999.99, 2, 9999999999999.99},
        {"largest decimal(15,2) at 4", 9999999999999.99, 4, 9999999999999.99},
        {"12 digits whole at 6", 999999999999, 6, 999999999999},
        {"16 digits at 4", 123456789012.3456, 4, 123456789012.3456},
    };
    for (const RoundCase& c : cases) {
        EXPECT_NE(TextRoundDecimal(c.value, c.places), c.expected) << c.name << ": the former rounding was right";
        EXPECT_EQ(sb::RoundDecimal(c.value, c.places), c.expected) << c.name;
    }
}

// Generated amounts of 1 to 15 digits at scales 0 to 6, rounded at 0 to 6
// places: the result of the shortest decimal's rounding everywhere, and
// that of the former rounding wherever its nudge stayed below a tenth of
// the last digit's unit (amounts of at most 14 digits, below 10^14 units of
// the places).
TEST(RoundDecimal, GeneratedAmountsRoundAsBefore) {
    std::mt19937_64 random(20081231);
    int compared = 0, differentFromShortest = 0, differentFromFormer = 0;
    std::ostringstream first;
    auto report = [&](int& count, const char* what, double value, int places, double rounded, double expected) {
        if (count++ < 5)
            first << what << ": " << Shown(value) << " at " << places << " gave " << Shown(rounded) << ", not "
                  << Shown(expected) << "\n";
    };
    for (int i = 0; i < 400000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 15);
        const int scale = static_cast<int>(random() % 7);
        const int places = static_cast<int>(random() % 7);
        std::int64_t units = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(std::pow(10, digits)));
        // Every fifth amount a half at the places, the cases rounding is about.
        if (i % 5 == 0 && scale > places)
            units = units / 10 * 10 + 5;
        if (random() % 2)
            units = -units;
        const double value = Amount(units, scale);
        const double rounded = sb::RoundDecimal(value, places);
        const double shortest = ShortestTextRoundDecimal(value, places);
        if (rounded != shortest)
            report(differentFromShortest, "shortest decimal", value, places, rounded, shortest);
        if (digits <= 14 && std::fabs(value) * std::pow(10, places) < 1e14) {
            const double former = TextRoundDecimal(value, places);
            if (rounded != former)
                report(differentFromFormer, "former rounding", value, places, rounded, former);
            ++compared;
        }
    }
    EXPECT_EQ(differentFromShortest, 0) << first.str();
    EXPECT_EQ(differentFromFormer, 0) << first.str();
    EXPECT_GT(compared, 250000);
}

// Binary numbers that no amount was written as (a seventh, products of
// tenths), of 16 and 17 digits: the shortest decimal decides.
TEST(RoundDecimal, NumbersOfSeventeenDigitsRoundOnTheirShortestDecimal) {
    std::mt19937_64 random(7);
    int different = 0;
    std::ostringstream first;
    for (int i = 0; i < 200000; ++i) {
        const int places = static_cast<int>(random() % 7);
        const double value = (static_cast<double>(random() % 2000000000) - 1e9) / (i % 2 ? 7.0 : 1000.0) * 1.1;
        const double rounded = sb::RoundDecimal(value, places);
        const double expected = ShortestTextRoundDecimal(value, places);
        if (rounded != expected && different++ < 5)
            first << Shown(value) << " at " << places << " gave " << Shown(rounded) << ", not " << Shown(expected)
                  << "\n";
    }
    EXPECT_EQ(different, 0) << first.str();
}

}  // namespace
