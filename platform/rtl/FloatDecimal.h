#pragma once
// Decimal digits of a floating-point value, shared by the number formatters.
//
// A double carries 15 significant decimal digits: values are taken as
// FloatToStr shows them and then rounded half away from zero, so that 2.675
// formatted with two decimals gives 2.68 wherever it is formatted.

#include <string>

namespace rtl_detail {

struct TFloatDecimal {
    bool Negative = false;
    bool NaN = false;
    bool Infinite = false;
    // Value = 0.Digits * 10^Exponent; no trailing zeros; empty for zero.
    int Exponent = 0;
    std::string Digits;
};

// At most precision significant digits and at most decimals digits after the
// decimal point.
TFloatDecimal FloatToDecimal(double value, int precision, int decimals);

// "NAN", "INF", "-INF" for the special values.
std::string SpecialText(const TFloatDecimal& d);

// Inserts the thousand separator every three digits from the right.
std::string GroupThousands(const std::string& digits, char separator);

}  // namespace rtl_detail
