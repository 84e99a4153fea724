/*
 * Turns Firebird's raw day numbers, clock ticks, scaled integers and doubles into text in a buffer
 * the caller provides. Dates pass through DateOfDayNumber, whose inverse is DayNumberOfDate, and
 * FormatTimestamp chains the date and time writers. FormatDouble first tries FormatFifteenDigits,
 * which lays out its digits with WriteG and answers 0 when it cannot be sure of them;
 * std::to_chars then does the work. Each writer ends its text with a zero byte that the returned
 * length leaves out.
 */
#include "FbValues.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace fbbridge {

namespace {

// Days between 17 November 1858 and 1 January 1970.
constexpr int kUnixEpochDay = 40587;

// Writes exactly two digits and returns the position after them; hundreds are dropped, so 123
// gives "23".
char* Two(char* out, unsigned value) {
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

}  // namespace

// Civil calendar from a day count (proleptic Gregorian).
CivilDate DateOfDayNumber(int dayNumber) {
    // Counts from 1 March of year 0, so that the leap day falls at the end of a counted year. Day
    // 40587 gives z = 719468, era 4, doe 135080, yoe 369 and doy 306, which is month 10 after
    // March, day 1: 1 January 1970.
    long z = static_cast<long>(dayNumber) - kUnixEpochDay + 719468;
    // Rounds down for days before year 0 too, where plain division would round towards zero and
    // make doe negative.
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // From March on, five months in a row have 153 days together, so this integer formula finds
    // the month without a table.
    long mp = (5 * doy + 2) / 153;
    long d = doy - (153 * mp + 2) / 5 + 1;
    long m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(m <= 2 ? y + 1 : y), static_cast<int>(m), static_cast<int>(d)};
}

// The same March-based count backwards: 17 November 1858 gives 0. Nothing is checked, and a day
// past the month's end runs on, so 31 April gets the number of 1 May.
int DayNumberOfDate(int year, int month, int day) {
    long y = month <= 2 ? year - 1 : year;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long mp = month > 2 ? month - 3 : month + 9;
    long doy = (153 * mp + 2) / 5 + day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int>(era * 146097 + doe - 719468 + kUnixEpochDay);
}

int FormatDate(int dayNumber, char* out) {
    CivilDate date = DateOfDayNumber(dayNumber);
    char* p = Two(out, static_cast<unsigned>(date.Day));
    *p++ = '.';
    p = Two(p, static_cast<unsigned>(date.Month));
    *p++ = '.';
    // Two pairs of digits suit only the years 0 to 9999; others are printed with their sign and
    // without padding.
    if (date.Year >= 0 && date.Year <= 9999) {
        p = Two(p, static_cast<unsigned>(date.Year / 100));
        p = Two(p, static_cast<unsigned>(date.Year % 100));
    } else {
        p += std::snprintf(p, 12, "%d", date.Year);
    }
    *p = 0;
    return static_cast<int>(p - out);
}

int FormatTime(unsigned timeOfDay, char* out) {
    unsigned seconds = timeOfDay / 10000;
    // Tenths of a millisecond are cut off, not rounded: 452967891 becomes 12:34:56.789, and a
    // remainder below 10 prints no fraction at all.
    unsigned millis = timeOfDay % 10000 / 10;
    char* p = Two(out, seconds / 3600);
    *p++ = ':';
    p = Two(p, seconds / 60 % 60);
    *p++ = ':';
    p = Two(p, seconds % 60);
    if (millis != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + millis / 100);
        p = Two(p, millis % 100);
    }
    *p = 0;
    return static_cast<int>(p - out);
}

int FormatTimestamp(int dayNumber, unsigned timeOfDay, char* out) {
    int length = FormatDate(dayNumber, out);
    // The space replaces the zero byte FormatDate wrote; FormatTime ends the joined text again.
    out[length++] = ' ';
    return length + FormatTime(timeOfDay, out + length);
}

int FormatScaled(int64_t value, int scale, char* out) {
    char digits[24];
    bool negative = value < 0;
    // Negating as unsigned keeps the lowest int64_t value right, whose magnitude has no signed
    // counterpart.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int places = scale < 0 ? -scale : 0;
    // Digits are stored lowest first, so zeros added here come out in front. Value 5 with scale -2
    // becomes "0.05": there is always a digit before the point.
    while (count <= places)
        digits[count++] = '0';
    char* p = out;
    if (negative)
        *p++ = '-';
    for (int i = count - 1; i >= 0; --i) {
        *p++ = digits[i];
        if (i == places && places > 0)
            *p++ = '.';
    }
    for (int i = 0; i < scale; ++i)
        *p++ = '0';
    *p = 0;
    return static_cast<int>(p - out);
}

namespace {

// Digits (no trailing zeros) of a number d.ddd × 10^exponent as "%G" writes
// them.
int WriteG(bool negative, const char* digits, int count, int exponent, char* out) {
    char* o = out;
    if (negative)
        *o++ = '-';
    // Plain notation covers exponents -4 to 14, as "%G" does with 15 digits. Digits "12" give
    // 0.00012 with exponent -4 and 1200 with exponent 3.
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            *o++ = '0';
            *o++ = '.';
            for (int i = -1; i > exponent; --i)
                *o++ = '0';
            std::memcpy(o, digits, static_cast<std::size_t>(count));
            o += count;
        } else {
            for (int i = 0; i <= exponent; ++i)
                *o++ = i < count ? digits[i] : '0';
            if (count > exponent + 1) {
                *o++ = '.';
                std::memcpy(o, digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
                o += count - exponent - 1;
            }
        }
    } else {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, static_cast<std::size_t>(count - 1));
            o += count - 1;
        }
        *o++ = 'E';
        *o++ = exponent < 0 ? '-' : '+';
        const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
        // The exponent has at least two digits, as in 1E+20, and a third only when needed.
        if (magnitude >= 100)
            *o++ = static_cast<char>('0' + magnitude / 100);
        o = Two(o, magnitude % 100);
    }
    *o = 0;
    return static_cast<int>(o - out);
}

// Powers of ten a long double holds exactly.
constexpr int kExactPowers = 28;

// Valid for n from 0 to 27 only; the index is not checked, so callers must test the range first.
long double PowerOfTen(int n) {
    static const auto kPowers = [] {
        std::array<long double, kExactPowers> powers{};
        long double power = 1;
        for (long double& p : powers) {
            p = power;
            power *= 10;
        }
        return powers;
    }();
    return kPowers[static_cast<std::size_t>(n)];
}

// The 15 digits of a normal number from one product (or quotient) by an
// exact power of ten in the 64 bits of a long double: its error lies far
// below the unit the digits are rounded to, unless the product falls nearly
// on the half between two, which answers 0 (as does a number out of range).
int FormatFifteenDigits(double value, char* out) {
    // Where long double is no wider than double, the quick way lacks the spare bits and
    // FormatDouble always falls back.
    if constexpr (std::numeric_limits<long double>::digits < 64)
        return 0;
    const long double magnitude = std::fabs(static_cast<long double>(value));
    // The binary exponent tells the decimal one within one.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int binary = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    // 78913 / 2^18 is close to log10(2). For 1000 the binary exponent 9 gives 2; scaling then
    // yields 1e15, so the loop below raises the exponent to 3.
    int exponent = (binary * 78913) >> 18;
    long double scaled = 0;
    for (int attempt = 0;; ++attempt) {
        const int shift = 14 - exponent;
        // Only decimal exponents -13 to 41 stay within the exact powers; the attempt limit
        // guarantees that the loop ends.
        if (shift >= kExactPowers || -shift >= kExactPowers || attempt == 3)
            return 0;
        scaled = shift >= 0 ? magnitude * PowerOfTen(shift) : magnitude / PowerOfTen(-shift);
        if (scaled < 1e14L)
            --exponent;
        else if (scaled >= 1e15L)
            ++exponent;
        else
            break;
    }
    const auto truncated = static_cast<std::uint64_t>(scaled);
    const auto whole = static_cast<long double>(truncated);
    const long double fraction = scaled - whole;
    // This close to a half, the error of the scaling could tip the rounding the wrong way, so the
    // slower exact conversion decides.
    if (fraction > 0.499L && fraction < 0.501L)
        return 0;
    std::uint64_t rounded = truncated + (fraction > 0.5L ? 1 : 0);
    // Rounding up can carry into a sixteenth digit: 999999999999999.875 becomes 1 followed by 15
    // zeros, is cut back to 15 digits, and is written as 1E+15.
    if (rounded == 1000000000000000ULL) {
        rounded = 100000000000000ULL;
        ++exponent;
    }
    char digits[15];
    for (int i = 14; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    }
    int count = 15;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return WriteG(std::signbit(value), digits, count, exponent, out);
}

}  // namespace

int FormatDouble(double value, char* out) {
    if (std::isnan(value) || std::isinf(value))
        return std::snprintf(out, 32, "%s", std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF"));
    // 15 significant digits, trailing zeros dropped, as "%.15G" writes it;
    // the general rounding to 15 digits costs several times the fetch of
    // the value.
    if (value == 0)
        return WriteG(std::signbit(value), "0", 1, 0, out);
    // Subnormal numbers are kept out because their exponent bits do not tell their size, which the
    // quick way relies on.
    if (std::fabs(value) >= std::numeric_limits<double>::min())
        if (const int length = FormatFifteenDigits(value, out))
            return length;
    // One byte of the 32 is held back for the closing zero, which to_chars does not write.
    std::to_chars_result done = std::to_chars(out, out + 31, value, std::chars_format::general, 15);
    *done.ptr = 0;
    for (char* p = out; p < done.ptr; ++p) {
        if (*p == 'e')
            *p = 'E';
    }
    return static_cast<int>(done.ptr - out);
}

// Bytes keep their order in memory, the high half of each first: 0x0A gives "0A". A length of 0
// gives an empty string.
std::string HexOf(const unsigned char* bytes, unsigned length) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

}  // namespace fbbridge
