/*
 * Writes dates, times, numbers and small expressions as SQL text for a database kind, and reads
 * such dates, times and numbers back. The forms without a kind fetch the current one and pass it
 * to the overload that does the work. Number texts switch between the dot and the separator in
 * FormatSettings, so that shared setting must be the same one the float conversions use. Times are
 * read by a cursor that moves through the text from one number to the next.
 */
#include "SqlLiterals.h"

#include "Conversions.h"
#include "FormatSettings.h"
#include "KelDates.h"
#include "SysExceptions.h"

#include <cstring>

namespace {

// Fills up with zeros on the left, so 5 in two digits gives "05"; a longer number is not cut.
std::string Padded(int value, int digits) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < digits)
        s.insert(0, digits - s.size(), '0');
    return s;
}

std::string IsoDate(int y, int m, int d) { return Padded(y, 4) + "-" + Padded(m, 2) + "-" + Padded(d, 2); }

}  // namespace

std::string DateToSqlLiteral(TDateTime date) { return DateToSqlLiteral(date, GetDbKind()); }

std::string DateToSqlLiteral(TDateTime date, TDbKind kind) {
    // The value 0 stands for no date, and SqlDateTextToDate turns "NULL" back into 0.
    if (date == 0)
        return "NULL";
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    if (kind == dbkFirebird)
        return "cast('" + IsoDate(y, m, d) + "' AS DATE)";
    return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
}

std::string DateTimeToSqlLiteral(TDateTime value) { return DateTimeToSqlLiteral(value, GetDbKind()); }

std::string DateTimeToSqlLiteral(TDateTime value, TDbKind kind) {
    if (value == 0)
        return "NULL";
    const TSystemTime t = DecodeDateTime(value);
    // The parts go without leading zeros, so five past seven and nine seconds is 7:5:9 for each
    // database kind.
    const std::string time = std::to_string(t.Hour) + ":" + std::to_string(t.Minute) + ":" + std::to_string(t.Second);
    const std::string base =
        std::to_string(t.Day) + "." + std::to_string(t.Month) + "." + std::to_string(t.Year) + " " + time;
    if (kind == dbkOracle)
        return "TO_TIMESTAMP('" + base + "','DD.MM.RRRR HH24:MI:SS')";
    if (kind == dbkFirebird)
        return "cast('" + IsoDate(t.Year, t.Month, t.Day) + " " + time + "' AS TIMESTAMP)";
    return base;
}

std::string DateTextToSqlLiteral(const std::string& text) { return DateTextToSqlLiteral(text, GetDbKind()); }

std::string DateTextToSqlLiteral(const std::string& text, TDbKind kind) {
    std::string local = text;
    // The separators are put right on a copy before StrToDate, which expects the short date
    // format; the caller's text stays as typed.
    FixDateSeparator(local);
    return DateToSqlLiteral(StrToDate(local), kind);
}

std::string ExactEqualExpr(const std::string& a, const std::string& b) { return ExactEqualExpr(a, b, GetDbKind()); }

std::string ExactEqualExpr(const std::string& a, const std::string& b, TDbKind kind) {
    if (kind == dbkFirebird)
        return " iif( " + a + " = " + b + ", 1, 0 )";
    return " @exact( " + a + ", " + b + " )";
}

std::string RowIdSelectPrefix() { return RowIdSelectPrefix(GetDbKind()); }

// The trailing comma means that the prefix must stand directly before at least one further column
// of the select list.
std::string RowIdSelectPrefix(TDbKind kind) { return kind == dbkFirebird ? " IDROW, " : std::string(); }

// FloatToStr writes the separator of the current settings, which SQL text must not contain, so it
// is replaced afterwards.
std::string FloatToSqlText(double number) { return DecimalSeparatorToDot(FloatToStr(number)); }

std::string DecimalSeparatorToDot(const std::string& text) {
    const char sep = FormatSettings.DecimalSeparator;
    std::string result = text;
    // Just the first separator is replaced, enough for a single number; a list of numbers has to
    // be converted one by one.
    if (sep != '.') {
        const auto at = result.find(sep);
        if (at != std::string::npos)
            result[at] = '.';
    }
    return result;
}

void DotToDecimalSeparatorInPlace(char* text, std::size_t size) {
    const char sep = FormatSettings.DecimalSeparator;
    if (sep == '.')
        return;
    // The search is bounded by size, so the buffer needs no closing zero. One character replaces
    // another and the length stays the same.
    if (auto* at = static_cast<char*>(std::memchr(text, '.', size)))
        *at = sep;
}

void DotToDecimalSeparatorInPlace(std::string& text) { DotToDecimalSeparatorInPlace(text.data(), text.size()); }

std::string DotToDecimalSeparator(std::string text) {
    DotToDecimalSeparatorInPlace(text);
    return text;
}

double SqlFloatTextToFloat(const std::string& text) { return StrToFloat(DotToDecimalSeparator(text)); }

TDateTime SqlDateTextToDate(const std::string& text) {
    if (text.empty() || text == "NULL")
        return 0;
    constexpr const char* notDate = "Input parametr is not date";
    // Two dots are required: "5.3.2004" splits into 5, 3 and 2004. Whatever follows the second dot
    // goes to the year conversion, which also passes through ExpandYear.
    const auto first = text.find('.');
    const auto second = first == std::string::npos ? std::string::npos : text.find('.', first + 1);
    if (second == std::string::npos)
        throw EConvertError(notDate);
    try {
        const int day = StrToInt(text.substr(0, first));
        const int month = StrToInt(text.substr(first + 1, second - first - 1));
        const int year = ExpandYear(StrToInt(text.substr(second + 1)));
        return EncodeDate(year, month, day);
    } catch (const EConvertError&) {
        // A conversion error from a single part is replaced, so the caller gets the same message
        // as for missing dots.
        throw EConvertError(notDate);
    }
}

std::uint16_t ReadNumberAt(const std::string& text, int& position) {
    const int n = static_cast<int>(text.size());
    if (position < 1)
        position = 1;
    // Position counts from 1, hence the - 1 at each access. Anything that is not a digit is
    // skipped, so any separator will do.
    while (position <= n && !(text[position - 1] >= '0' && text[position - 1] <= '9'))
        ++position;
    unsigned value = 0;
    // Taking stops once the value reaches 100: "123456" gives 123 and leaves the position on the
    // 4, where the next call reads 456. The result stays at 999 or below and fits the return type.
    while (position <= n && text[position - 1] >= '0' && text[position - 1] <= '9' && value < 100) {
        value = value * 10 + static_cast<unsigned>(text[position - 1] - '0');
        ++position;
    }
    return static_cast<std::uint16_t>(value);
}

TDateTime TimeTextToTime(const std::string& text) {
    if (text.empty())
        return 0;
    int position = 1;
    // Each read moves position on, so the four must stay separate statements in this order; as
    // arguments of one call their order would not be fixed. "7:05" gives 7 and 5, then 0 twice at
    // the end of the text.
    const int hour = ReadNumberAt(text, position);
    const int minute = ReadNumberAt(text, position);
    const int second = ReadNumberAt(text, position);
    const int msec = ReadNumberAt(text, position);
    return EncodeTime(hour, minute, second, msec);
}

std::string ConnectName(const std::string& name, const std::string& address, const std::string& directory) {
    return ConnectName(name, address, directory, GetDbKind());
}

std::string ConnectName(const std::string& name, const std::string& address, const std::string& directory,
                        TDbKind kind) {
    if (kind != dbkFirebird)
        return name;
    // The address "srv", directory "C:\data" and name "kel" give srv:C:\data\kel.FDB. The
    // backslash is added here, so the directory is expected without one at its end; an empty
    // address or directory leaves out its separator too.
    std::string result;
    if (!address.empty())
        result += address + ":";
    if (!directory.empty())
        result += directory + "\\";
    return result + name + ".FDB";
}
