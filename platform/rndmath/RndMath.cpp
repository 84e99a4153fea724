/*
 * Rounds doubles by working on their decimal digits as text instead of scaling them in binary. The
 * three exports only choose a rule and a number of places; RoundDecimal does the work on the
 * absolute value, so every rule acts alike on both signs, and the sign is put back at the end.
 */
#include "RndMath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

enum class TRule { HalfAway, Away, TowardZero };

// The value's digits at 15 significant places, rounded at decimals places by
// the rule, read back as the nearest double.
double RoundDecimal(double value, int decimals, TRule rule) {
    if (!std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    if (value == 0)
        return 0.0;
    const bool negative = value < 0;
    char buf[64];
    // One digit before the point and 14 after it make 15 significant digits, which hides binary
    // noise: 2.675 becomes 2.67500000000000e+00.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    digits += buf[0];
    const char* p = buf + 2;
    while (*p && *p != 'e')
        digits += *p++;
    const int exp10 = std::atoi(p + 1);  // value = d.ddd * 10^exp10
    // How many leading digits survive. For 2.675 to 2 places it is 0 + 1 + 2 = 3, so digits[3],
    // the 5, decides, and 267 becomes 268, read back as 268e-2. From 15 up there is nothing to
    // cut.
    const long keep = static_cast<long>(exp10) + 1 + decimals;
    if (keep >= static_cast<long>(digits.size()))
        return value;
    bool up = false;
    if (keep >= 0) {
        switch (rule) {
        case TRule::HalfAway: up = digits[keep] >= '5'; break;
        case TRule::Away: up = digits.find_first_not_of('0', keep) != std::string::npos; break;
        case TRule::TowardZero: break;
        }
    } else {
        // Every digit lies below the rounding place.
        up = rule == TRule::Away;
    }
    std::string kept = keep > 0 ? digits.substr(0, keep) : std::string();
    int scale = -decimals;  // result = kept * 10^scale
    if (up) {
        // Carries through nines: 99.995 to 2 places keeps 9999, which turns into 0000 and then
        // 10000, giving 100. With nothing kept, as for 0.5 to 0 places, the carry alone makes the
        // 1.
        long i = static_cast<long>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i < 0)
            kept = "1" + kept;
        else
            ++kept[i];
    }
    // Returned without the sign, so a small negative value gives plain zero and not -0.
    if (kept.empty())
        return 0.0;
    const std::string text = kept + "e" + std::to_string(scale);
    const double result = std::strtod(text.c_str(), nullptr);
    return negative ? -result : result;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) double RndRoundDecimals(double value, int decimals) {
    return RoundDecimal(value, decimals, TRule::HalfAway);
}

__attribute__((visibility("default"))) double RndRoundUnits(double value, int up) {
    return RoundDecimal(value, 0, up ? TRule::Away : TRule::TowardZero);
}

__attribute__((visibility("default"))) double RndRoundAway(double value, int decimals) {
    return RoundDecimal(value, decimals, TRule::Away);
}
}
