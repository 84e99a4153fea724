/*
 * Converts typed text to dates and numbers, and dates and numbers to text. StrToDateDmy reads its
 * numbers one after another with ReadDigitRun, checks their ranges and leaves the month's length
 * to EncodeDate. A date of 0 stands for no date in both directions: empty text gives 0, and the
 * text writers give empty text for it.
 */
#include "KelConvert.h"

#include "Conversions.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "SqlLiterals.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips what is no digit, then reads the run of digits; EKel 36711 when none
// follows.
int ReadDigitRun(const std::string& text, std::size_t& at) {
    while (at < text.size() && !IsDigit(text[at]))
        ++at;
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    if (at == start)
        throw EKel(36711);
    return StrToIntSafe(text.substr(start, at - start));
}

}  // namespace

TDateTime StrToDateDmy(const std::string& text) {
    if (text.empty())
        return 0;
    std::size_t at = 0;
    // The three reads must stay separate statements in this order, since each moves at past its
    // run. "1. 2. 03" gives 1, 2 and 3, and the year becomes 2003; text after the third run is
    // ignored.
    const int day = ReadDigitRun(text, at);
    const int month = ReadDigitRun(text, at);
    int year = ReadDigitRun(text, at);
    if (year < 100)
        year = ExpandYear(year);
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1 || year > 9999)
        throw EKel(36712);
    return EncodeDate(year, month, day);
}

std::string DateToTextY4(TDateTime date) { return date > 0 ? FormatDateTime(DateMask(), date) : std::string(); }

std::string DateToTextY2(TDateTime date) { return date > 0 ? FormatDateTime(ShortDateMask(), date) : std::string(); }

std::string DateToSqlText(TDateTime date) { return date > 0 ? DateToSqlLiteral(date) : std::string(); }

int TwoDigitYear(TDateTime date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return YearToTwoDigits(y);
}

double StrToFloatSafe(const std::string& text) {
    double value = 0;
    return TryStrToFloat(text, value) ? value : 0.0;
}

int StrToIntSafe(const std::string& text) {
    int value = 0;
    return TryStrToInt(text, value) ? value : 0;
}

std::string IntToText(int value) { return IntToStr(value); }

std::string FloatToText(double value) { return FloatToStr(value); }
