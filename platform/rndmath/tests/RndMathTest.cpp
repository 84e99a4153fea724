/*
 * Checks the three exports of the rounding library against tables of values. The results are
 * compared exactly, not within a tolerance, because the library promises the double nearest to the
 * decimal result, the same one the compiler makes of the literal.
 */
#include "RndMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RndMath, DecimalsRoundHalvesAwayFromZero) {
    // Among the edges: 5.5e-14 to 13 places keeps no digit but rounds up on its first, giving
    // 1e-13; 0.0004 to 2 places lies wholly below the rounding place and gives 0; 1e20 has no
    // digit to cut and comes back unchanged.
    struct Case {
        double value;
        int decimals;
        double result;
    } const cases[] = {
        {0.5, 0, 1},         {-0.5, 0, -1},      {1.5, 0, 2},         {2.5, 0, 3},       {-2.5, 0, -3},
        {0.49, 0, 0},        {2.675, 2, 2.68},   {1.005, 2, 1.01},    {-1.005, 2, -1.01}, {0.125, 2, 0.13},
        {0.3, 1, 0.3},       {1234.5678, 2, 1234.57}, {1234.5678, 3, 1234.568}, {99.995, 2, 100},
        {999.5, 0, 1000},    {0.0004, 2, 0},     {0.005, 2, 0.01},    {123.45, 0, 123},  {0, 2, 0},
        {1e20, 2, 1e20},     {123456789.125, 2, 123456789.13}, {5.5e-14, 13, 1e-13}, {7, 13, 7},
        {0.1 + 0.2, 1, 0.3}, {1.45, 1, 1.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RndRoundDecimals(c.value, c.decimals), c.result) << c.value << " / " << c.decimals;
}

TEST(RndMath, UnitsUpAndDown) {
    struct Case {
        double value;
        int up;
        double result;
    } const cases[] = {
        {0.01, 1, 1}, {-0.01, 1, -1}, {1.0, 1, 1},   {1.5, 1, 2},   {2.000001, 1, 3},
        {1.99, 0, 1}, {-1.99, 0, -1}, {0.99, 0, 0},  {5, 0, 5},     {123456.7, 0, 123456},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RndRoundUnits(c.value, c.up), c.result) << c.value << " / " << c.up;
}

TEST(RndMath, AwayFromZero) {
    EXPECT_EQ(RndRoundAway(2.02, 0), 3);
    EXPECT_EQ(RndRoundAway(-2.02, 0), -3);
    EXPECT_EQ(RndRoundAway(2.0, 0), 2);
    EXPECT_EQ(RndRoundAway(1.231, 2), 1.24);
    // The digit lies two places below the last one kept, yet any remainder counts, so the result
    // is a whole 0.01.
    EXPECT_EQ(RndRoundAway(0.0001, 2), 0.01);
    // Noise below the 15th digit is no remainder.
    EXPECT_EQ(RndRoundAway(0.1 + 0.2, 1), 0.3);
}

// Each export is tried once, with both infinities and NaN among the inputs.
TEST(RndMath, ValuesThatAreNotFiniteGiveNaN) {
    EXPECT_TRUE(std::isnan(RndRoundDecimals(std::numeric_limits<double>::infinity(), 2)));
    EXPECT_TRUE(std::isnan(RndRoundUnits(std::numeric_limits<double>::quiet_NaN(), 1)));
    EXPECT_TRUE(std::isnan(RndRoundAway(-std::numeric_limits<double>::infinity(), 0)));
}

}  // namespace
