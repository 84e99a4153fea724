#include "SbDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// The powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLastExactPower = 22;
constexpr std::uint64_t kExactIntegers = std::uint64_t(1) << 53;

std::uint64_t Power10U(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The number nearest to units * 10^-places, with the sign of value.
double DoubleOfRounded(std::uint64_t units, int places, double value) {
    double magnitude = 0;
    if (units == 0) {
        magnitude = 0;
    } else if (units < kExactIntegers && places >= -kLastExactPower && places <= kLastExactPower) {
        // Both exact: one correctly rounded operation.
        const double whole = static_cast<double>(units);
        magnitude = places >= 0 ? whole / kExactPowers[places] : whole * kExactPowers[-places];
    } else {
        char text[48];
        auto [end, ec] = std::to_chars(text, text + 24, units);
        *end++ = 'e';
        end = std::to_chars(end, text + sizeof text, -places).ptr;
        std::from_chars(text, end, magnitude);
    }
    return std::copysign(magnitude, value);
}

// The rounding where the binary number alone cannot tell it: on the digits
// of the number's shortest decimal, kept as an integer.
double RoundShortestDecimal(double value, int places) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    if (ec != std::errc())
        return value;
    // "-d.ddde+x": at most 17 digits.
    std::uint64_t digits = 0;
    int count = 0;
    const char* c = text;
    if (*c == '-')
        ++c;
    for (; c < end && *c != 'e'; ++c)
        if (*c != '.') {
            digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
            ++count;
        }
    int exponent = 0;
    ++c;
    if (c < end && *c == '+')
        ++c;
    std::from_chars(c, end, exponent);
    // value = digits * 10^(exponent - count + 1); the units of the places
    // are digits * 10^shift.
    const int shift = exponent - count + 1 + places;
    if (shift >= 0)
        return value;  // no digit beyond the places
    const int drop = -shift;
    std::uint64_t units = 0;
    if (drop <= count) {
        const std::uint64_t dropped = Power10U(drop);
        units = digits / dropped + (digits % dropped >= dropped / 2 ? 1 : 0);
    }
    return DoubleOfRounded(units, places, value);
}

// Whether the half (whole + 1/2) * 10^-places lies below the upper end of
// the numbers that read as magnitude, which is m * 2^q: then the decimal of
// magnitude is that half or above it. In integers: (2 whole + 1) * 2^-q
// against (2m + 1) * 10^places, both below 2^105.
bool HalfReadsAsNumber(double magnitude, double whole, int places) {
    int exponent = 0;
    const double mantissa = std::frexp(magnitude, &exponent);
    const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    const int q = exponent - 53;
    if (q >= 0 || -q > 120)
        return false;  // not reached: the caller's magnitudes lie between 2^-60 and 2^46
    __extension__ using UInt128 = unsigned __int128;
    const UInt128 half = (UInt128(static_cast<std::uint64_t>(whole)) * 2 + 1) << -q;
    const UInt128 upper = (UInt128(m) * 2 + 1) * static_cast<std::uint64_t>(kExactPowers[places]);
    return half < upper;
}

}  // namespace

double RoundDecimal(double value, int places) {
    if (!std::isfinite(value) || places > 15 || value == 0)
        return value;
    if (places < 0)
        return RoundShortestDecimal(value, places);
    const double magnitude = std::fabs(value);
    const double power = kExactPowers[places];
    const double scaled = magnitude * power;
    // Below 2^46 units the numbers next to this one lie less than a
    // sixtieth of a unit apart, so one decimal of places + 1 digits at most
    // reads as it; above, the shortest decimal's digits decide.
    if (!(scaled < 0x1p46))
        return RoundShortestDecimal(value, places);
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // scaled lies within scaled * 2^-52 of the decimal's units: only a
    // fraction that close to a half needs the exact look.
    const bool up = std::fabs(fraction - 0.5) > scaled * 0x1p-50 ? fraction > 0.5
                                                                 : HalfReadsAsNumber(magnitude, whole, places);
    return std::copysign((whole + (up ? 1 : 0)) / power, value);
}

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
