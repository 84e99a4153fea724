// The text of a floating-point number as the bridge hands it out: 15
// significant digits, laid out from the number's shortest digits where they
// are no more than 15, beside the 15-digit formatting that does it for all.

#include "SbFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

std::string FifteenDigitText(double d) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 15);
    std::replace(buffer, end, 'e', 'E');
    return std::string(buffer, end);
}

TEST(RealText, ShowsFifteenSignificantDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.25, "1.25"},
        {-2.68, "-2.68"},
        {100000, "100000"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.234e-7, "-1.234E-07"},
        {1e100, "1E+100"},
        {9999999999999.99, "9999999999999.99"},
        {0.1 + 0.2, "0.3"},                // 17 digits shortest: 15 shown
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.6, "123456789012346"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sb::FormatReal(c.value), c.text) << FifteenDigitText(c.value);
}

// Amounts, binary fractions and numbers of every size give the same text
// as the 15-digit formatting.
TEST(RealText, GeneratedNumbersShowAsFifteenDigitsShowThem) {
    std::mt19937_64 random(1250);
    int different = 0;
    std::ostringstream first;
    for (int i = 0; i < 300000; ++i) {
        double value = 0;
        switch (i % 3) {
        case 0:  // an amount of up to 15 digits at scale 0 to 6
            value = static_cast<double>(random() % 1000000000000000ULL) / std::pow(10.0, static_cast<int>(random() % 7));
            break;
        case 1:  // any bit pattern of a finite number
            do {
                const std::uint64_t bits = random();
                std::memcpy(&value, &bits, sizeof value);
            } while (!std::isfinite(value));
            break;
        default:  // quotients such as averages
            value = static_cast<double>(static_cast<std::int64_t>(random() % 2000000) - 1000000) / 7.0;
            break;
        }
        if (random() % 2)
            value = -value;
        if (sb::FormatReal(value) != FifteenDigitText(value) && different++ < 5)
            first << FifteenDigitText(value) << " shown as " << sb::FormatReal(value) << "\n";
    }
    EXPECT_EQ(different, 0) << first.str();
}

}  // namespace
