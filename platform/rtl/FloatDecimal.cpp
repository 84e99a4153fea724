/*
 * Turns a double into rounded decimal digits with an exponent, and offers helpers for special
 * values and thousand grouping. Rounding works on printed decimal text, not on the binary value.
 */
#include "FloatDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rtl_detail {

TFloatDecimal FloatToDecimal(double value, int precision, int decimals) {
    TFloatDecimal d;
    if (std::isnan(value)) {
        d.NaN = true;
        return d;
    }
    d.Negative = std::signbit(value);
    if (std::isinf(value)) {
        d.Infinite = true;
        return d;
    }
    if (value == 0) {
        d.Negative = false;
        return d;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // buf: "d.dddddddddddddde[+-]XX"
    std::string digits;
    // Drops the point and moves it before the first digit, hence the exponent plus one: 2.5 prints
    // as 2.5e+00 and becomes 0.25 * 10^1.
    digits += buf[0];
    const char* p = buf + 2;
    while (*p && *p != 'e')
        digits += *p++;
    const int exp10 = std::atoi(p + 1) + 1;

    if (precision < 1)
        precision = 1;
    long keep = precision;
    // Digits kept when counted from the decimal point; the stricter of the two limits wins.
    const long byDecimals = static_cast<long>(exp10) + decimals;
    if (byDecimals < keep)
        keep = byDecimals;
    int exponent = exp10;
    // The value is below a tenth of the last decimal place, so it becomes zero without a sign.
    if (keep < 0) {
        d.Negative = false;
        return d;
    }
    if (keep < static_cast<long>(digits.size())) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            // With two decimals 9.996 keeps "999", rounds up and carries past the front, giving
            // "1" with exponent 2, which is 10. When keep is 0, as for 0.006, the loop is skipped
            // and the same branch gives 0.01.
            long i = keep - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i < 0) {
                // All nines: the next power of ten; trailing zeros go anyway.
                digits.assign(1, '1');
                ++exponent;
            } else {
                ++digits[i];
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty()) {
        d.Negative = false;
        return d;
    }
    d.Digits = digits;
    d.Exponent = exponent;
    return d;
}

std::string SpecialText(const TFloatDecimal& d) {
    if (d.NaN)
        return "NAN";
    return d.Negative ? "-INF" : "INF";
}

std::string GroupThousands(const std::string& digits, char separator) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        // Digits still to come; testing for more than zero avoids a separator at the end. The
        // input must be bare digits, without sign or decimals.
        const std::size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += separator;
    }
    return out;
}

}  // namespace rtl_detail
