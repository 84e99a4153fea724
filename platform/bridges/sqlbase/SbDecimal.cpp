#include "SbDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace sb {
namespace {

// More digits than this overflow Int128.
constexpr std::size_t kMaxDigits = 36;

Int128 Power10(int n) {
    Int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

}  // namespace

bool UnitsOfText(std::string_view text, int scale, Int128& units) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The digits, and where the point stands among them.
    std::string digits;
    int exponent = 0;
    bool point = false, any = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (digits.empty() && c == '0') {
                if (point)
                    --exponent;
                continue;
            }
            digits += c;
            if (point)
                --exponent;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return false;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E')
            return false;
        int e = 0;
        std::string_view rest = text.substr(i + 1);
        if (!rest.empty() && rest.front() == '+')
            rest.remove_prefix(1);
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), e);
        if (ec != std::errc() || end != rest.data() + rest.size() || e > 400 || e < -400)
            return false;
        exponent += e;
    }
    // value = digits * 10^exponent; units = value * 10^scale.
    int shift = exponent + scale;
    bool up = false;
    if (shift < 0) {
        std::size_t drop = static_cast<std::size_t>(-shift);
        if (drop > digits.size()) {
            digits.clear();
        } else {
            // Half away from zero: the first dropped digit decides.
            up = digits[digits.size() - drop] >= '5';
            digits.resize(digits.size() - drop);
        }
        shift = 0;
    }
    if (digits.size() + static_cast<std::size_t>(shift) > kMaxDigits)
        return false;
    Int128 value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    value = value * Power10(shift) + (up ? 1 : 0);
    units = negative ? -value : value;
    return true;
}

bool UnitsOfDouble(double value, int scale, Int128& units) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return false;
    return UnitsOfText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), scale, units);
}

double DoubleOfUnits(Int128 units, int scale) {
    bool negative = units < 0;
    Int128 magnitude = negative ? -units : units;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text = (negative ? "-" : "") + digits + "e-" + std::to_string(scale);
    return std::strtod(text.c_str(), nullptr);
}

int WholeDigits(Int128 units, int scale) {
    Int128 whole = units / Power10(scale);
    if (whole < 0)
        whole = -whole;
    int n = 0;
    while (whole != 0) {
        whole /= 10;
        ++n;
    }
    return n;
}

Int128 Rescaled(Int128 units, int from, int to) {
    return to >= from ? units * Power10(to - from) : units / Power10(from - to);
}

bool FitsInt64(Int128 units) {
    return units >= -Int128(9223372036854775807LL) - 1 && units <= Int128(9223372036854775807LL);
}

bool HeldExactly(Int128 units, int scale) {
    if (scale == 0 && FitsInt64(units))
        return true;  // a whole number, kept as one
    const double value = DoubleOfUnits(units, scale);
    // Larger numbers read with 15 digits, whatever their scale.
    if (!(std::fabs(value) < 1e18))
        return false;
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, scale);
    Int128 back = 0;
    if (ec != std::errc() ||
        !UnitsOfText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), scale, back) ||
        back != units)
        return false;
    // A whole amount is kept as a whole number; any other reads as text
    // with 15 significant digits.
    if (units % Power10(scale) == 0)
        return true;
    Int128 digits = units < 0 ? -units : units;
    while (digits % 10 == 0)
        digits /= 10;
    return digits < Power10(15);
}

bool DoubleKeepsText(std::string_view text, double value) {
    int significant = 0, decimals = 0;
    bool point = false;
    for (char c : text) {
        if (c == 'e' || c == 'E')
            return true;  // written by a program, as a binary number
        if (c == '.' || c == ',') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (significant > 0 || c != '0')
                ++significant;
            if (point)
                ++decimals;
        }
    }
    if (significant <= 15)
        return true;
    Int128 exact = 0, kept = 0;
    const int scale = std::min(decimals, 18);
    return UnitsOfText(text, scale, exact) && UnitsOfDouble(value, scale, kept) && exact == kept;
}

}  // namespace sb
