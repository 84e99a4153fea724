/*
 * Expands a format string in one pass from left to right, copying plain text and turning each
 * specifier into a padded piece. Index, width and precision go through one reader, which can take
 * them from the arguments and so shares argIndex with the values themselves. The argument's kind
 * is checked before conversion. Errors leave through Invalid, which throws, so a caller never gets
 * partly built text.
 */
#include "Format.h"

#include "Conversions.h"
#include "FormatSettings.h"
#include "RtlConsts.h"
#include "SysExceptions.h"

#include <cstdlib>

namespace {

// The pattern must contain %s: without it find returns npos and replace throws std::out_of_range
// instead of the conversion error.
[[noreturn]] void Invalid(const char* pattern, const std::string& format) {
    std::string message = pattern;
    message.replace(message.find("%s"), 2, format);
    throw EConvertError(message);
}

// Zeros go between the sign and the digits and the sign is not counted, so -5 with precision 3
// gives -005.
std::string WithLeastDigits(std::string digits, int precision) {
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    if (precision > static_cast<int>(digits.size()))
        digits.insert(0, precision - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

}  // namespace

std::string Format(const std::string& format, const std::vector<TVarRec>& args) {
    std::string out;
    std::size_t argIndex = 0;
    const std::size_t n = format.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        ++i;
        // Reads digits or a star at i and reports whether there was a number; value stays
        // untouched when there was none. A star uses up an argument, so "%*.*f" takes width,
        // precision and value in that order.
        auto readNumber = [&](int& value) -> bool {
            if (i < n && format[i] == '*') {
                ++i;
                if (argIndex >= args.size())
                    Invalid(rtlconsts::SArgumentMissing, format);
                const TVarRec& a = args[argIndex++];
                if (a.VKind != TVarRec::Kind::Integer && a.VKind != TVarRec::Kind::Int64)
                    Invalid(rtlconsts::SInvalidFormat, format);
                value = static_cast<int>(a.VInt);
                return true;
            }
            if (i < n && format[i] >= '0' && format[i] <= '9') {
                value = 0;
                while (i < n && format[i] >= '0' && format[i] <= '9')
                    value = value * 10 + (format[i++] - '0');
                return true;
            }
            return false;
        };
        // The first number may be an index or a width; only a following colon tells which.
        int number = -1;
        const bool hadNumber = readNumber(number);
        if (hadNumber && i < n && format[i] == ':') {
            ++i;
            // Indexes count from 0 and move the running position: after "%1:s" a plain "%s" takes
            // argument 2. A negative index from a star becomes 0.
            argIndex = static_cast<std::size_t>(std::max(number, 0));
            number = -1;
        }
        bool left = false;
        int width = -1;
        if (i < n && format[i] == '-') {
            left = true;
            ++i;
            readNumber(width);
        } else if (hadNumber && number >= 0) {
            // The number already read was the width. After an index, number is -1 again, so the
            // last branch reads the width that follows the colon.
            width = number;
        } else {
            readNumber(width);
        }
        int precision = -1;
        if (i < n && format[i] == '.') {
            ++i;
            // A point without a number means precision 0, unlike no point at all, which leaves -1
            // and selects each type's default.
            if (!readNumber(precision))
                precision = 0;
        }
        // The text ended before a type letter, as with a single "%" at the end.
        if (i >= n)
            Invalid(rtlconsts::SInvalidFormat, format);
        // Folds the type letter to upper case, so "%d" and "%D" are the same.
        const char type = static_cast<char>(format[i] >= 'a' && format[i] <= 'z' ? format[i] - 32 : format[i]);
        ++i;
        if (argIndex >= args.size())
            Invalid(rtlconsts::SArgumentMissing, format);
        const TVarRec& a = args[argIndex++];
        const bool isInt = a.VKind == TVarRec::Kind::Integer || a.VKind == TVarRec::Kind::Int64;
        std::string piece;
        switch (type) {
        case 'D':
            if (!isInt)
                Invalid(rtlconsts::SInvalidFormat, format);
            piece = WithLeastDigits(std::to_string(a.VInt), precision);
            break;
        case 'U': {
            if (!isInt)
                Invalid(rtlconsts::SInvalidFormat, format);
            // A 32-bit argument is cut to 32 bits first, so -1 gives 4294967295 rather than a
            // 64-bit number.
            const std::uint64_t u = a.VKind == TVarRec::Kind::Integer ? static_cast<std::uint32_t>(a.VInt)
                                                                      : static_cast<std::uint64_t>(a.VInt);
            piece = WithLeastDigits(std::to_string(u), precision);
            break;
        }
        case 'X': {
            if (!isInt)
                Invalid(rtlconsts::SInvalidFormat, format);
            // The same narrowing keeps the sign extension of a negative 32-bit value out of the
            // hexadecimal digits.
            const std::int64_t v = a.VKind == TVarRec::Kind::Integer ? static_cast<std::uint32_t>(a.VInt) : a.VInt;
            piece = IntToHex(v, std::max(precision, 0));
            break;
        }
        case 'P':
            if (a.VKind != TVarRec::Kind::Pointer)
                Invalid(rtlconsts::SInvalidFormat, format);
            piece = IntToHex(a.VInt, 8);
            break;
        case 'S':
            if (a.VKind != TVarRec::Kind::String && a.VKind != TVarRec::Kind::Char)
                Invalid(rtlconsts::SInvalidFormat, format);
            piece = a.VString;
            // Precision only shortens text, counted in bytes; a larger one has no effect.
            if (precision >= 0 && precision < static_cast<int>(piece.size()))
                piece.resize(precision);
            break;
        case 'E':
        case 'F':
        case 'G':
        case 'N':
        case 'M': {
            // Integers are not converted to floating point here: an int passed for "%f" raises the
            // error.
            if (a.VKind != TVarRec::Kind::Extended)
                Invalid(rtlconsts::SInvalidFormat, format);
            const double v = a.VFloat;
            switch (type) {
            // For E and G the precision is the count of significant digits; for F, N and M it is
            // the count of decimals, with 18 passed as the digit limit.
            case 'E': piece = FloatToStrF(v, TFloatFormat::ffExponent, precision < 0 ? 15 : precision, 3); break;
            case 'F': piece = FloatToStrF(v, TFloatFormat::ffFixed, 18, precision < 0 ? 2 : precision); break;
            case 'G': piece = FloatToStrF(v, TFloatFormat::ffGeneral, precision < 0 ? 15 : precision, 3); break;
            case 'N': piece = FloatToStrF(v, TFloatFormat::ffNumber, 18, precision < 0 ? 2 : precision); break;
            default:
                // Only currency takes its default decimals from FormatSettings, read at the time
                // of the call.
                piece = FloatToStrF(v, TFloatFormat::ffCurrency, 18,
                                    precision < 0 ? FormatSettings.CurrencyDecimals : precision);
                break;
            }
            break;
        }
        default: Invalid(rtlconsts::SInvalidFormat, format);
        }
        // Width is a minimum and never cuts: 42 under "%-5d" gets three blanks after it, under
        // "%5d" three before it.
        if (width > static_cast<int>(piece.size())) {
            const std::string pad(width - piece.size(), ' ');
            piece = left ? piece + pad : pad + piece;
        }
        out += piece;
    }
    return out;
}
