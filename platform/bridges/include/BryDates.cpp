/*
 * Converts dates and times between text, separate calendar fields and a fractional day number. The
 * parsers move an index through the text with the small readers below, collect the fields in a
 * local DateParts and copy it to the caller's only on success, so a failed parse leaves the
 * caller's value as it was. DaysFromCivil and CivilFromDays are inverse integer conversions, and
 * the day number functions add the time of day to them. ParseAny tries the ISO forms, then the
 * local ones, then a plain number. No state is kept between calls.
 */
#include "BryDates.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <charconv>

namespace bry {
namespace {

// Days from 0000-03-01 (proleptic Gregorian) to 30 December 1899.
constexpr long kEpochOffset = 693899;

// Reads at most maxDigits digits, moves i past them and fails if there are none. Further digits
// stay in the text for the caller's next check to reject: "123:00" read with two digits gives 12,
// and the "3" is then not a colon. The callers pass 2 or 4, so the value cannot overflow an int.
// On failure value is already 0.
bool ReadInt(std::string_view text, std::size_t& i, int maxDigits, int& value) {
    std::size_t start = i;
    value = 0;
    // The cast matters for bytes above 127: isdigit is undefined for a negative char.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
           static_cast<int>(i - start) < maxDigits) {
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    return i > start;
}

// Fraction digits after a point, as milliseconds.
int ReadFraction(std::string_view text, std::size_t& i) {
    int ms = 0, digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // Digits after the third are passed over and not rounded: "1239" gives 123.
        if (digits < 3)
            ms = ms * 10 + (text[i] - '0');
        ++digits;
        ++i;
    }
    // Short fractions are scaled up, so "5" means 500 ms and "05" means 50 ms. No digits at all
    // give 0.
    for (; digits < 3; ++digits)
        ms *= 10;
    return ms;
}

// The upper bounds are exclusive, so neither 24:00 nor a leap second 60 is accepted.
bool ValidTime(const DateParts& p) {
    return p.hour >= 0 && p.hour < 24 && p.minute >= 0 && p.minute < 60 && p.second >= 0 && p.second < 60 &&
           p.millisecond >= 0 && p.millisecond < 1000;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// h:m[:s[.fff]] from i to the end of text.
bool ReadTime(std::string_view text, std::size_t& i, DateParts& p) {
    if (!ReadInt(text, i, 2, p.hour) || i >= text.size() || text[i] != ':')
        return false;
    ++i;
    if (!ReadInt(text, i, 2, p.minute))
        return false;
    if (i < text.size() && text[i] == ':') {
        ++i;
        if (!ReadInt(text, i, 2, p.second))
            return false;
        if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
            ++i;
            p.millisecond = ReadFraction(text, i);
        }
    }
    return ValidTime(p);
}

// Text whose first or second character is followed by ':' holds a time
// alone, never a date.
bool StartsAsTime(std::string_view text) {
    return text.size() >= 3 && (text[1] == ':' || text[2] == ':');
}

// The date fields keep their defaults, 30 December 1899, which is day 0. Anything left over after
// the time makes the whole text fail.
DateKind ParseTimeAlone(std::string_view text, DateParts& p) {
    DateParts r;
    std::size_t i = 0;
    if (!ReadTime(text, i, r) || i != text.size())
        return DateKind::None;
    p = r;
    return DateKind::Time;
}

}  // namespace

// Accepts years 1 to 9999 of the Gregorian calendar. The month is checked before it indexes the
// table. 1900 is no leap year, 2000 is one.
bool ValidDate(int year, int month, int day) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Counts years from 1 March, so that the leap day falls at the end of a year and month lengths
// follow one formula. For 1 January 1900: y is 1899, era 4, yoe 299, doy 306 and doe 109513; 4 *
// 146097 + 109513 - 693899 gives 2. The date is not checked here.
long DaysFromCivil(int year, int month, int day) {
    long y = year - (month <= 2 ? 1 : 0);
    long era = y / 400;
    long yoe = y - era * 400;
    long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - kEpochOffset;
}

// The reverse of DaysFromCivil, splitting the count into 400-year eras of 146097 days. Division
// truncates toward zero, so the result holds only while days + kEpochOffset is not negative.
void CivilFromDays(long days, int& year, int& month, int& day) {
    long z = days + kEpochOffset;
    long era = z / 146097;
    long doe = z - era * 146097;
    // Takes out the leap days gathered so far in the era, so that dividing by 365 gives the year
    // within it.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0: 0 to 9 are March to December, 10 and 11 are January and
    // February of the next calendar year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

double ToDayNumber(const DateParts& p, DateKind kind) {
    double days = kind == DateKind::Time ? 0.0 : static_cast<double>(DaysFromCivil(p.year, p.month, p.day));
    double time = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
    double fraction = time / 86400000.0;
    // Before day 0 the time is subtracted, so the whole part remains the day: day -1 at 06:00 is
    // -1.25, which FromDayNumber splits back into -1 and 0.25.
    return days < 0 ? days - fraction : days + fraction;
}

DateParts FromDayNumber(double value) {
    DateParts p;
    double whole = std::trunc(value);
    // Rounds to the nearest millisecond, because most times have no exact binary fraction and
    // truncation could lose one.
    long long ms = std::llround(std::fabs(value - whole) * 86400000.0);
    long days = static_cast<long>(whole);
    // Rounding can reach a full day: 1.9999999999 gives 86400000 ms, which becomes day 2 at 00:00.
    // For negative values the carry goes away from zero, as the fraction does.
    if (ms >= 86400000LL) {
        ms -= 86400000LL;
        days += value < 0 ? -1 : 1;
    }
    CivilFromDays(days, p.year, p.month, p.day);
    p.millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    p.second = static_cast<int>(ms % 60);
    ms /= 60;
    p.minute = static_cast<int>(ms % 60);
    p.hour = static_cast<int>(ms / 60);
    return p;
}

DateKind ParseIso(std::string_view text, DateParts& p) {
    text = Trim(text);
    if (StartsAsTime(text))
        return ParseTimeAlone(text, p);
    DateParts r;
    std::size_t i = 0;
    // The year must have exactly four digits, which also keeps d.m.y texts out. Month and day may
    // have one or two.
    if (!ReadInt(text, i, 4, r.year) || i != 4 || i >= text.size() || text[i] != '-')
        return DateKind::None;
    ++i;
    if (!ReadInt(text, i, 2, r.month) || i >= text.size() || text[i] != '-')
        return DateKind::None;
    ++i;
    if (!ReadInt(text, i, 2, r.day) || !ValidDate(r.year, r.month, r.day))
        return DateKind::None;
    if (i == text.size()) {
        p = r;
        return DateKind::Date;
    }
    // Besides the blank and "T", a "-" or "." may stand between date and time.
    if (text[i] != ' ' && text[i] != 'T' && text[i] != '-' && text[i] != '.')
        return DateKind::None;
    ++i;
    if (!ReadTime(text, i, r) || i != text.size())
        return DateKind::None;
    p = r;
    return DateKind::DateTime;
}

std::string FormatIso(const DateParts& p, DateKind kind) {
    char buffer[40];
    switch (kind) {
    case DateKind::Date:
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
        break;
    case DateKind::Time:
        if (p.millisecond)
            std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%03d", p.hour, p.minute, p.second, p.millisecond);
        else
            std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
        break;
    case DateKind::DateTime:
        if (p.millisecond)
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                          p.hour, p.minute, p.second, p.millisecond);
        else
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                          p.minute, p.second);
        break;
    case DateKind::None:
        return {};
    }
    return buffer;
}

DateKind ParseLocal(std::string_view text, DateParts& p) {
    text = Trim(text);
    if (StartsAsTime(text))
        return ParseTimeAlone(text, p);
    DateParts r;
    std::size_t i = 0;
    if (!ReadInt(text, i, 2, r.day) || i >= text.size() || text[i] != '.')
        return DateKind::None;
    ++i;
    if (!ReadInt(text, i, 2, r.month) || i >= text.size() || text[i] != '.')
        return DateKind::None;
    ++i;
    std::size_t yearStart = i;
    if (!ReadInt(text, i, 4, r.year))
        return DateKind::None;
    // The century depends on how many digits were written, not on the value: "24" becomes 2024 and
    // "75" becomes 1975, but "0024" stays year 24.
    if (i - yearStart <= 2)
        r.year += r.year < 50 ? 2000 : 1900;
    if (!ValidDate(r.year, r.month, r.day))
        return DateKind::None;
    if (i == text.size()) {
        p = r;
        return DateKind::Date;
    }
    if (text[i] != ' ' && text[i] != '-')
        return DateKind::None;
    // A run of blanks and dashes counts as one separator, as in "1.2.2024 - 10:30".
    while (i < text.size() && (text[i] == ' ' || text[i] == '-'))
        ++i;
    if (!ReadTime(text, i, r) || i != text.size())
        return DateKind::None;
    p = r;
    return DateKind::DateTime;
}

DateKind ParseAny(std::string_view text, DateParts& p) {
    DateKind kind = ParseIso(text, p);
    if (kind != DateKind::None)
        return kind;
    kind = ParseLocal(text, p);
    if (kind != DateKind::None)
        return kind;
    // Numbers come last, since they can begin like a date: "1.5" fails as d.m.y for want of a year
    // and is read here as day 1 at 12:00.
    std::string_view t = Trim(text);
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // "nan" and "inf" are read as numbers too, and no day.
    if (ec != std::errc() || end != t.data() + t.size() || t.empty() || !std::isfinite(value) ||
        std::fabs(value) > 3e6)
        return DateKind::None;
    DateParts day = FromDayNumber(value);
    // The limit above keeps the conversion to long in range but is wider than the calendar, so
    // years outside 1 to 9999 are turned away here.
    if (!ValidDate(day.year, day.month, day.day))
        return DateKind::None;
    p = day;
    // A number with a fraction is a DateTime even on day 0: "0.5" is 30 December 1899 12:00, not a
    // time alone.
    return value == std::trunc(value) ? DateKind::Date : DateKind::DateTime;
}

std::string_view FetchedDateText(const void* bytes, std::size_t length, std::size_t internalSize) {
    const char* text = static_cast<const char*>(bytes);
    std::size_t size = 0;
    while (size < length && text[size] != '\0')
        ++size;
    // With an internalSize of 8, "12:30" and a zero byte in a 6-byte buffer is a text, but in a
    // 26-byte buffer it gives an empty view.
    if (length >= internalSize && size < internalSize)
        return {};
    // The view points into the caller's bytes and is valid only as long as they are.
    return std::string_view(text, size);
}

std::string FormatPicture(const DateParts& p, std::string_view picture) {
    std::string out;
    char buffer[16];
    std::size_t i = 0;
    // Compares without regard to the picture's case, so tokens must be passed in lower case. i
    // never exceeds the picture's size, so the subtraction cannot wrap.
    auto starts = [&](const char* token) {
        std::size_t n = std::char_traits<char>::length(token);
        if (picture.size() - i < n)
            return false;
        for (std::size_t k = 0; k < n; ++k)
            if (std::tolower(static_cast<unsigned char>(picture[i + k])) != token[k])
                return false;
        return true;
    };
    while (i < picture.size()) {
        // "yyyy" has to be tried before "yy", or a four-digit year would be written as two short
        // ones.
        if (starts("yyyy")) {
            std::snprintf(buffer, sizeof buffer, "%04d", p.year);
            i += 4;
        } else if (starts("yy")) {
            std::snprintf(buffer, sizeof buffer, "%02d", p.year % 100);
            i += 2;
        } else if (starts("mm")) {
            std::snprintf(buffer, sizeof buffer, "%02d", p.month);
            i += 2;
        } else if (starts("dd")) {
            std::snprintf(buffer, sizeof buffer, "%02d", p.day);
            i += 2;
        } else if (starts("hh")) {
            std::snprintf(buffer, sizeof buffer, "%02d", p.hour);
            i += 2;
        } else if (starts("mi")) {
            std::snprintf(buffer, sizeof buffer, "%02d", p.minute);
            i += 2;
        } else if (starts("ss")) {
            std::snprintf(buffer, sizeof buffer, "%02d", p.second);
            i += 2;
        } else if (picture[i] == '9') {
            int nines = 0;
            while (i < picture.size() && picture[i] == '9') {
                ++nines;
                ++i;
            }
            std::snprintf(buffer, sizeof buffer, "%03d", p.millisecond);
            std::string digits = buffer;
            // Cuts or extends on the right, as fits a fraction: 7 ms is "007", so "99" gives "00"
            // and "99999" gives "00700".
            digits.resize(static_cast<std::size_t>(nines), '0');
            out += digits;
            continue;
        } else {
            out += picture[i++];
            continue;
        }
        out += buffer;
    }
    return out;
}

// Walks the picture with i and the text with t, and the text must end exactly where the picture
// does. Fields the picture lacks keep the DateParts defaults. Blanks are not trimmed.
bool ParsePicture(std::string_view text, std::string_view picture, DateParts& parts) {
    DateParts r;
    std::size_t i = 0, t = 0;
    auto starts = [&](const char* token) {
        std::size_t n = std::char_traits<char>::length(token);
        if (picture.size() - i < n)
            return false;
        for (std::size_t k = 0; k < n; ++k)
            if (std::tolower(static_cast<unsigned char>(picture[i + k])) != token[k])
                return false;
        return true;
    };
    bool hasDate = false;
    while (i < picture.size()) {
        int* target = nullptr;
        int digits = 2;
        if (starts("yyyy")) {
            target = &r.year, digits = 4, i += 4, hasDate = true;
        } else if (starts("yy")) {
            target = &r.year, i += 2, hasDate = true;
        } else if (starts("mm")) {
            target = &r.month, i += 2, hasDate = true;
        } else if (starts("dd")) {
            target = &r.day, i += 2, hasDate = true;
        } else if (starts("hh")) {
            target = &r.hour, i += 2;
        } else if (starts("mi")) {
            target = &r.minute, i += 2;
        } else if (starts("ss")) {
            target = &r.second, i += 2;
        } else if (picture[i] == '9') {
            while (i < picture.size() && picture[i] == '9')
                ++i;
            // Takes all digits present, whatever the number of nines, and gives 0 where there are
            // none.
            r.millisecond = ReadFraction(text, t);
            continue;
        } else {
            // Unlike the tokens, literal characters must match in case too.
            if (t >= text.size() || text[t] != picture[i])
                return false;
            ++i, ++t;
            continue;
        }
        std::size_t start = t;
        // The digit limit separates fields written without a divider: "20240315" with "yyyymmdd"
        // splits into 2024, 03 and 15.
        if (!ReadInt(text, t, digits, *target))
            return false;
        // Applies to "yyyy" as well when the text has only one or two digits there.
        if (target == &r.year && t - start <= 2)
            r.year += r.year < 50 ? 2000 : 1900;
    }
    if (t != text.size() || !ValidTime(r) || (hasDate && !ValidDate(r.year, r.month, r.day)))
        return false;
    parts = r;
    return true;
}

DateParts Now() {
    // One clock reading serves both the seconds and the milliseconds, so they belong to the same
    // moment.
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    DateParts p;
    // tm counts years from 1900 and months from 0.
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    p.second = local.tm_sec;
    p.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return p;
}

}  // namespace bry
