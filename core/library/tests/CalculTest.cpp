#include "Calcul.h"
#include "KelErrorCode.h"
#include "KelErrors.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using testkit::ErrorCode;

TEST(TCalcul, RoundingCodes) {
    struct Case {
        int code;
        double value;
        double result;
    } const cases[] = {
        {-2, 1234.5, 1200},  {-2, 1250, 1300},    {-2, -1250, -1300}, {-1, 1234.5, 1230}, {-1, 1235, 1240},
        {-1, -1235, -1240},  {0, 2.5, 3},         {0, -2.5, -3},      {1, 2.45, 2.5},     {2, 2.675, 2.68},
        {2, 1.005, 1.01},    {2, 0.1 + 0.2, 0.3}, {10, 1.01, 2},      {10, -1.01, -2},    {10, 3, 3},
        {20, 1.99, 1},       {20, -1.99, -1},     {50, 0, 0},         {50, 0.1, 0.5},     {50, -0.1, -0.5},
        {50, 0.25, 0.5},     {50, -0.25, -0.5},   {50, 0.24, 0.5},    {50, 1.3, 1.5},     {50, 1.2, 1},
        {50, 1.25, 1.5},     {50, -1.25, -1.5},   {55, 1.01, 1.5},    {55, 1.5, 1.5},     {55, -1.01, -1.5},
        {55, 0, 0},
    };
    TCalcul& c = Calculator();
    for (const auto& k : cases)
        EXPECT_EQ(c.RoundByCode(k.code, k.value), k.result) << "code " << k.code << " value " << k.value;
    EXPECT_EQ(&Calculator(), &c);
}

TEST(TCalcul, HalfUnitsAroundAQuarter) {
    // Below a quarter the amount is forced to a half; from a quarter on, the
    // doubled value is rounded (0.25 * 2 = 0.5 rounds up to 1, i.e. 0.5).
    TCalcul& c = Calculator();
    EXPECT_EQ(c.RoundHalf(0.2499), 0.5);
    EXPECT_EQ(c.RoundHalf(0.25), 0.5);
    EXPECT_EQ(c.RoundHalf(0.74), 0.5);
    EXPECT_EQ(c.RoundHalf(0.75), 1);
}

TEST(TCalcul, UnknownCodesAndFailures) {
    TCalcul& c = Calculator();
    for (int code : {-3, 3, 5, 100, 11, 56})
        EXPECT_EQ(ErrorCode([&] { c.RoundByCode(code, 1.0); }), 24118) << code;
    const double inf = std::numeric_limits<double>::infinity();
    // Through ordinal 2 a failure is 24109 chained to the invalid operation.
    try {
        c.RoundDecimals(2, inf);
        ADD_FAILURE() << "no error";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 24109);
        ASSERT_EQ(e.Entries.size(), 2u);
        EXPECT_EQ(e.Entries[0].Code, 19236);
    }
    EXPECT_EQ(ErrorCode([&] { c.RoundByCode(-1, inf); }), 24109);
    // Codes 10, 20 and 55 pass their failures on as they are.
    EXPECT_THROW(c.RoundByCode(10, inf), EConvertError);
    EXPECT_THROW(c.RoundByCode(55, -inf), EConvertError);
}

}  // namespace
