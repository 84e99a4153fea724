/*
 * Turns numbers into text and text into numbers by the rules of the run time, with separators and
 * currency taken from the shared FormatSettings at each call. Output first goes through
 * FloatToDecimal, which gives digits, a sign and an exponent; the fixed, general, exponent and
 * picture forms are all laid out from those digits. Input is checked character by character, and
 * the Try functions report failure by their result, on which the others throw or take a default.
 */
#include "Conversions.h"

#include "FloatDecimal.h"
#include "FormatSettings.h"
#include "RtlConsts.h"
#include "SysExceptions.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>
#include <algorithm>

using rtl_detail::FloatToDecimal;
using rtl_detail::GroupThousands;
using rtl_detail::SpecialText;
using rtl_detail::TFloatDecimal;

namespace {

// Puts text in place of the first %s only; a pattern without one is returned as it is, and a %s
// inside text is not replaced again.
std::string WithText(const char* pattern, const std::string& text) {
    std::string message = pattern;
    const auto at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, text);
    return message;
}

// Text-to-integer of the run time, within bits of width.
bool ValInteger(const std::string& s, int bits, std::int64_t& result) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    // Only leading spaces are skipped. A trailing one reaches the digit loop and makes the text
    // invalid.
    while (i < n && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    // Hexadecimal is marked by $, x or 0x, after the sign if there is one: "-$10" gives -16.
    if (i < n && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Refuses empty text as well as a sign or prefix with no digit after it.
    if (i >= n)
        return false;
    std::uint64_t value = 0;
    // A shift by 64 is undefined, so the full width has its own case.
    const std::uint64_t limitUnsigned = bits == 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t(1) << bits) - 1;
    // Negative numbers reach one further: at 32 bits the limit is 2147483648 with a minus and
    // 2147483647 without.
    const std::uint64_t limitSigned = (std::uint64_t(1) << (bits - 1)) - (negative ? 0 : 1);
    for (; i < n; ++i) {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        const unsigned base = hex ? 16 : 10;
        // Tested before multiplying, so value can never overflow. At 32 bits a ninth hexadecimal
        // digit after 10000000 is refused, as that exceeds FFFFFFFF / 16.
        if (value > (limitUnsigned - digit) / base)
            return false;
        value = value * base + digit;
        // Decimal numbers must fit the signed range, while hexadecimal ones may fill every bit.
        if (!hex && value > limitSigned)
            return false;
    }
    // A set top bit makes a narrow hexadecimal number negative: $FFFFFFFF at 32 bits is 4294967295
    // - 4294967296 = -1. At 64 bits the plain cast does the same.
    if (hex && bits < 64 && ((value >> (bits - 1)) & 1))
        result = static_cast<std::int64_t>(value) - (std::int64_t(1) << bits);  // wraps into two's complement
    else
        result = static_cast<std::int64_t>(value);
    // Negated as unsigned, because the smallest 64-bit number has no positive counterpart and
    // negating it as signed would overflow.
    if (negative)
        result = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(result));
    return true;
}

// Exponent is the number of digits before the decimal point: digits 12345 with exponent 3 give
// 123, digits 12 with exponent 4 are filled up to 1200. Numbers below 1 give empty text, and the
// callers add the zero themselves.
std::string IntegerPart(const TFloatDecimal& d) {
    if (d.Exponent <= 0)
        return std::string();
    std::string s = d.Digits.substr(0, std::min<std::size_t>(d.Digits.size(), d.Exponent));
    if (static_cast<int>(s.size()) < d.Exponent)
        s.append(d.Exponent - s.size(), '0');
    return s;
}

// The digits after the point, with the zeros a negative exponent stands for: digit 5 with exponent
// -2 gives 005, that is 0.005. Whole numbers give empty text.
std::string FractionPart(const TFloatDecimal& d) {
    if (d.Digits.empty())
        return std::string();
    if (d.Exponent < 0)
        return std::string(-d.Exponent, '0') + d.Digits;
    if (static_cast<int>(d.Digits.size()) <= d.Exponent)
        return std::string();
    return d.Digits.substr(d.Exponent);
}

// A minus is always written, a plus only when forceSign asks for it: 5 with two digits and a
// forced sign gives E+05.
std::string ExponentText(int exponent, int minDigits, bool forceSign) {
    std::string s = "E";
    if (exponent < 0)
        s += '-';
    else if (forceSign)
        s += '+';
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    return s + digits;
}

std::string General(double value, int precision, int expDigits) {
    // 9999 decimals are beyond any double, so precision alone limits the digits.
    const TFloatDecimal d = FloatToDecimal(value, precision, 9999);
    if (d.NaN || d.Infinite)
        return SpecialText(d);
    if (d.Digits.empty())
        return "0";
    std::string out = d.Negative ? "-" : "";
    // Plain notation holds from 0.0001 (exponent -3) up to precision integer digits. At precision
    // 15, 1e14 is written out in full and 1e15 becomes 1E15; 0.00001 becomes 1E-5.
    if (d.Exponent > precision || d.Exponent < -3) {
        out += d.Digits[0];
        if (d.Digits.size() > 1) {
            out += FormatSettings.DecimalSeparator;
            out += d.Digits.substr(1);
        }
        // One less than d.Exponent, since here one digit stands before the separator.
        out += ExponentText(d.Exponent - 1, std::clamp(expDigits, 0, 4), false);
        return out;
    }
    const std::string whole = IntegerPart(d);
    out += whole.empty() ? "0" : whole;
    const std::string fraction = FractionPart(d);
    if (!fraction.empty()) {
        out += FormatSettings.DecimalSeparator;
        out += fraction;
    }
    return out;
}

std::string Exponent(double value, int precision, int expDigits) {
    precision = std::clamp(precision, 1, 18);
    const TFloatDecimal d = FloatToDecimal(value, precision, 9999);
    if (d.NaN || d.Infinite)
        return SpecialText(d);
    std::string digits = d.Digits.empty() ? std::string("0") : d.Digits;
    // Filled with zeros to exactly precision digits, so 1.5 at precision 4 shows 1.500 with its
    // exponent; zero gets the same form with exponent 0.
    digits.resize(precision, '0');
    std::string out = d.Negative ? "-" : "";
    out += digits[0];
    if (precision > 1) {
        out += FormatSettings.DecimalSeparator;
        out += digits.substr(1);
    }
    out += ExponentText(d.Digits.empty() ? 0 : d.Exponent - 1, std::clamp(expDigits, 0, 4), true);
    return out;
}

// The number as "-ddd.ddd" with digits decimals, grouped when thousands.
std::string Fixed(double value, int precision, int digits, bool thousands, bool& negative) {
    digits = std::clamp(digits, 0, 18);
    const TFloatDecimal d = FloatToDecimal(value, precision, digits);
    // The sign leaves through this parameter and not in the text, so the caller can place it, as
    // the currency formats need.
    negative = d.Negative;
    if (d.NaN || d.Infinite)
        return SpecialText(d);
    // More integer digits than precision covers would need invented zeros, so the general form is
    // used. That form writes its own sign, hence negative is cleared to keep the caller from
    // adding a second one.
    if (d.Exponent > precision) {
        negative = false;
        return General(value, precision, 0);
    }
    std::string whole = IntegerPart(d);
    if (whole.empty())
        whole = "0";
    std::string out = thousands ? GroupThousands(whole, FormatSettings.ThousandSeparator) : whole;
    if (digits > 0) {
        std::string fraction = FractionPart(d);
        // Fills up to the asked number of decimals: 1.5 with two gives the fraction 50.
        fraction.resize(digits, '0');
        out += FormatSettings.DecimalSeparator;
        out += fraction;
    }
    return out;
}

// Expects amount without a sign; the format codes decide the place of minus, symbol and space.
// Code 8 turns 5 into "-5 Kč" when the symbol is Kč. Codes not listed take the last form of each
// switch.
std::string Currency(const std::string& amount, bool negative) {
    const std::string& c = FormatSettings.CurrencyString;
    if (!negative) {
        switch (FormatSettings.CurrencyFormat) {
        case 0: return c + amount;
        case 1: return amount + c;
        case 2: return c + " " + amount;
        default: return amount + " " + c;
        }
    }
    switch (FormatSettings.NegCurrFormat) {
    case 0: return "(" + c + amount + ")";
    case 1: return "-" + c + amount;
    case 2: return c + "-" + amount;
    case 3: return c + amount + "-";
    case 4: return "(" + amount + c + ")";
    case 5: return "-" + amount + c;
    case 6: return amount + "-" + c;
    case 7: return amount + c + "-";
    case 8: return "-" + amount + " " + c;
    case 9: return "-" + c + " " + amount;
    case 10: return amount + " " + c + "-";
    case 11: return c + " " + amount + "-";
    case 12: return c + " -" + amount;
    case 13: return amount + "- " + c;
    case 14: return "(" + c + " " + amount + ")";
    default: return "(" + amount + " " + c + ")";
    }
}

// One section of a picture format.
struct TSection {
    std::string Text;
    // Counts the places marked # or 0, before and after the point together.
    int DigitCount = 0;
    // The number of digit places before the first point; -1 while no point has been met.
    int DecimalIndex = -1;
    // The index of the first 0 place; the large start value means that there is none.
    int FirstDigit = 32767;
    // One past the last 0 place. With FirstDigit it bounds the digits always shown: "#,##0.00" has
    // 6 places, the point at 4, the first 0 at 3 and the last ending at 6, so at least one integer
    // digit and two decimals appear.
    int LastDigit = 0;
    bool ThousandSep = false;
    bool Scientific = false;
};

TSection ScanSection(const std::string& text) {
    TSection s;
    s.Text = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '#': ++s.DigitCount; break;
        case '0':
            if (s.DigitCount < s.FirstDigit)
                s.FirstDigit = s.DigitCount;
            ++s.DigitCount;
            s.LastDigit = s.DigitCount;
            break;
        case '.':
            if (s.DecimalIndex == -1)
                s.DecimalIndex = s.DigitCount;
            break;
        case ',': s.ThousandSep = true; break;
        case '\'':
        case '"': {
            // Quoted text is jumped over, so that a # or 0 in it is not counted; an unclosed quote
            // runs to the end of the section.
            const auto end = text.find(c, i + 1);
            i = end == std::string::npos ? text.size() : end;
            break;
        }
        case 'E':
        case 'e':
            if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
                s.Scientific = true;
                // The zeros of the exponent are passed over because they are no digit places of
                // the number. The step back afterwards makes up for the loop's own ++i.
                i += 2;
                while (i < text.size() && text[i] == '0')
                    ++i;
                --i;
            }
            break;
        default: break;
        }
    }
    // Without a point all places belong to the integer part.
    if (s.DecimalIndex == -1)
        s.DecimalIndex = s.DigitCount;
    return s;
}

// Semicolons inside quotes do not split. The quotes stay in the pieces, as the later passes have
// to recognise the quoted text again. At least one section results, even an empty one.
std::vector<std::string> SplitSections(const std::string& format) {
    std::vector<std::string> sections(1);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            const auto end = format.find(c, i + 1);
            const std::size_t stop = end == std::string::npos ? format.size() - 1 : end;
            sections.back() += format.substr(i, stop - i + 1);
            i = stop;
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

// Must use the same section that ApplySection lays out. In scientific form the places count
// significant digits, at least one; otherwise the value is taken at 15 digits and rounded to the
// places after the point.
TFloatDecimal RoundFor(const TSection& s, double value) {
    if (s.Scientific)
        return FloatToDecimal(value, std::max(s.DigitCount, 1), 9999);
    return FloatToDecimal(value, 15, s.DigitCount - s.DecimalIndex);
}

std::string ApplySection(const TSection& s, const TFloatDecimal& d, bool minus) {
    const int intPlaces = s.DecimalIndex;
    const int minInt = s.FirstDigit < s.DecimalIndex ? s.DecimalIndex - s.FirstDigit : 0;
    const int minFrac = s.LastDigit > s.DecimalIndex ? s.LastDigit - s.DecimalIndex : 0;

    std::string whole, fraction, exponent;
    if (s.Scientific) {
        // The mantissa keeps intPlaces integer digits.
        std::string digits = d.Digits;
        // The exponent left once intPlaces digits stand before the point: 1234.5 in "0.00E+00" has
        // digits 123 and exponent 4, so 4 - 1 gives 1.23E+03.
        const int e = d.Digits.empty() ? 0 : d.Exponent - intPlaces;
        if (static_cast<int>(digits.size()) < intPlaces)
            digits.append(intPlaces - digits.size(), '0');
        whole = digits.substr(0, intPlaces);
        fraction = digits.substr(intPlaces);
        exponent = std::to_string(e);
    } else {
        whole = IntegerPart(d);
        fraction = FractionPart(d);
    }
    if (static_cast<int>(whole.size()) < minInt)
        whole.insert(0, minInt - whole.size(), '0');
    // Trailing zeros are dropped down to the last 0 place: in "0.0#" the value 1.5 stays 1.5,
    // while 1 still shows 1.0.
    while (static_cast<int>(fraction.size()) > minFrac && fraction.back() == '0')
        fraction.pop_back();
    if (static_cast<int>(fraction.size()) < minFrac)
        fraction.append(minFrac - fraction.size(), '0');

    std::string out = minus ? "-" : "";
    const std::string& t = s.Text;
    const int wholeLen = static_cast<int>(whole.size());
    int place = 0;  // digit places met so far
    bool pointDone = false;
    // Writes one integer digit and, when a multiple of three digits is left, the separator:
    // 1234567 gets one after the 1 and one after the 4.
    auto putWhole = [&](int index) {
        out += whole[index];
        const int left = wholeLen - 1 - index;
        if (s.ThousandSep && left > 0 && left % 3 == 0)
            out += FormatSettings.ThousandSeparator;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '0' || c == '#') {
            if (place < intPlaces) {
                // Lines the digits up from the right. A negative index means that the number is
                // shorter than the picture, and the place stays empty. A positive one at the first
                // place means surplus digits, written there at once: 12345 in "#0" puts out 123
                // before the 4, so nothing is cut off.
                const int index = wholeLen - intPlaces + place;
                if (place == 0)
                    for (int k = 0; k < index; ++k)
                        putWhole(k);
                if (index >= 0)
                    putWhole(index);
            } else {
                const int index = place - intPlaces;
                if (index < static_cast<int>(fraction.size()))
                    out += fraction[index];
            }
            ++place;
        } else if (c == '.') {
            if (!pointDone) {
                pointDone = true;
                // A picture such as ".00" has no integer place to write the digits at, so they go
                // out here: 12.5 gives 12.50.
                if (intPlaces == 0)
                    for (int k = 0; k < wholeLen; ++k)
                        putWhole(k);
                // No fraction, no separator: 5 in "0.##" is just 5.
                if (!fraction.empty())
                    out += FormatSettings.DecimalSeparator;
            }
        } else if (c == ',') {
            // placement of thousands comes from the digits
        } else if (c == '\'' || c == '"') {
            const auto end = t.find(c, i + 1);
            const std::size_t stop = end == std::string::npos ? t.size() : end;
            // The text between the quotes is copied without them.
            out += t.substr(i + 1, stop - i - 1);
            i = stop;
        } else if ((c == 'E' || c == 'e') && s.Scientific && i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-')) {
            // The zeros after the sign give the least number of exponent digits. E- writes only a
            // minus, E+ writes either sign.
            int zeros = 0;
            std::size_t k = i + 2;
            while (k < t.size() && t[k] == '0') {
                ++zeros;
                ++k;
            }
            const int e = std::stoi(exponent);
            out += c;
            if (e < 0)
                out += '-';
            else if (t[i + 1] == '+')
                out += '+';
            std::string digits = std::to_string(std::abs(e));
            if (static_cast<int>(digits.size()) < zeros)
                digits.insert(0, zeros - digits.size(), '0');
            out += digits;
            i = k - 1;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

std::string IntToHex(std::int64_t value, int digits) {
    static const char hex[] = "0123456789ABCDEF";
    // Shifting must be done unsigned: a negative value would keep its sign bits and the loop would
    // not end. So -1 gives sixteen F. The loop body runs at least once, which makes 0 give "0";
    // digits is only a minimum width.
    auto u = static_cast<std::uint64_t>(value);
    std::string s;
    do {
        s.insert(s.begin(), hex[u & 15]);
        u >>= 4;
    } while (u);
    if (static_cast<int>(s.size()) < digits)
        s.insert(0, digits - s.size(), '0');
    return s;
}

bool TryStrToInt64(const std::string& text, std::int64_t& value) { return ValInteger(text, 64, value); }

bool TryStrToInt(const std::string& text, int& value) {
    // Parsed into a wider variable first, so value stays untouched when the text is refused.
    std::int64_t v = 0;
    if (!ValInteger(text, 32, v))
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const std::string& text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(WithText(rtlconsts::SInvalidInteger, text));
    return value;
}

std::int64_t StrToInt64(const std::string& text) {
    std::int64_t value = 0;
    if (!TryStrToInt64(text, value))
        throw EConvertError(WithText(rtlconsts::SInvalidInteger, text));
    return value;
}

int StrToIntDef(const std::string& text, int defaultValue) {
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

bool TryStrToFloat(const std::string& text, double& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    // Only characters accepted here reach strtod, which keeps out forms it would take by itself,
    // such as inf, nan or hexadecimal floats. The separator must be the one in FormatSettings and
    // is replaced by a point.
    std::string c;  // the number in the C library's own form
    if (i < n && (text[i] == '-' || text[i] == '+'))
        c += text[i++];
    int mantissaDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        c += text[i++];
        ++mantissaDigits;
    }
    if (i < n && text[i] == FormatSettings.DecimalSeparator) {
        c += '.';
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            c += text[i++];
            ++mantissaDigits;
        }
    }
    // One digit on either side of the separator is enough: with a comma, ",5" and "5," pass and
    // "," alone does not.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+'))
            c += text[i++];
        int expDigits = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            c += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return false;
    // strtod sets errno on a range error but does not clear it, so an old value would be mistaken
    // for one.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(c.c_str(), &end);
    // Too large is a failure, too small is not: 1e999 is refused, 1e-999 is accepted as 0.
    if (errno == ERANGE && std::isinf(v))
        return false;
    value = (errno == ERANGE) ? 0.0 : v;
    return true;
}

double StrToFloat(const std::string& text) {
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError(WithText(rtlconsts::SInvalidFloat, text));
    return value;
}

double StrToFloatDef(const std::string& text, double defaultValue) {
    double value = 0;
    return TryStrToFloat(text, value) ? value : defaultValue;
}

// Fifteen digits hide binary noise, so 0.1 + 0.2 is shown as 0.3 with the separator in use.
std::string FloatToStr(double value) { return General(value, 15, 0); }

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    precision = std::clamp(precision, 1, 18);
    bool negative = false;
    switch (format) {
    case TFloatFormat::ffGeneral: return General(value, precision, digits);
    case TFloatFormat::ffExponent: return Exponent(value, precision, digits);
    case TFloatFormat::ffFixed: {
        const std::string s = Fixed(value, precision, digits, false, negative);
        return negative ? "-" + s : s;
    }
    case TFloatFormat::ffNumber: {
        const std::string s = Fixed(value, precision, digits, true, negative);
        return negative ? "-" + s : s;
    }
    case TFloatFormat::ffCurrency: {
        const std::string s = Fixed(value, precision, digits, true, negative);
        // Infinity and NaN are no amounts, so they get no currency symbol.
        if (s == "NAN" || s == "INF" || s == "-INF")
            return s;
        return Currency(s, negative);
    }
    }
    return std::string();
}

std::string FormatFloat(const std::string& format, double value) {
    if (format.empty())
        return FloatToStr(value);
    if (std::isnan(value) || std::isinf(value))
        return FloatToStr(value);
    const std::vector<std::string> sections = SplitSections(format);
    auto sectionText = [&](std::size_t index) -> const std::string* {
        // An empty section counts as one not given, so "0.00;;" uses the first section for
        // negative numbers and zero as well.
        return index < sections.size() && !sections[index].empty() ? &sections[index] : nullptr;
    };
    const bool negative = value < 0;
    const std::string* chosen = negative ? sectionText(1) : nullptr;
    // A section for negative numbers has to show the sign itself; a minus is added only when the
    // first section stands in for it.
    bool minus = negative && !chosen;
    if (!chosen)
        chosen = &sections[0];
    TSection s = ScanSection(*chosen);
    TFloatDecimal d = RoundFor(s, value);
    // Decided after rounding, not by the value: -0.001 in "0.00" rounds to nothing and shows 0.00.
    // The section may change here, so it is scanned and the zero rounded again to fit it.
    if (d.Digits.empty()) {
        // What rounds to zero is zero, without a sign.
        minus = false;
        const std::string* zero = sectionText(2);
        s = ScanSection(zero ? *zero : sections[0]);
        d = RoundFor(s, 0.0);
    } else if (!s.Scientific && d.Exponent > 18) {
        // Numbers with more than 18 integer digits are not laid out by the picture, only in the
        // general form.
        return FloatToStr(value);
    }
    return ApplySection(s, d, minus);
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    // The product of two 32-bit numbers fits 64 bits, so only the quotient needs a range check.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t q = product / denominator;
    const std::int64_t r = product % denominator;
    // Halves go away from zero: 5 * 1 / 2 leaves 2 with remainder 1, and 2 * 1 >= 2 makes it 3; -5
    // gives -3. The sign comes from product and denominator, because a quotient of 0 has none.
    if (2 * std::llabs(r) >= std::llabs(static_cast<std::int64_t>(denominator)))
        q += ((product < 0) != (denominator < 0)) ? -1 : 1;
    // The same -1 as for a zero denominator, so callers cannot tell it from a true result of -1.
    if (q > INT_MAX || q < INT_MIN)
        return -1;
    return static_cast<int>(q);
}
