/*
 * Converts between date-time values and calendar fields or text. A value is a double whose whole
 * part counts days and whose fraction is the time of day, and ToTimeStamp splits it for the
 * decoders. Formatting decodes the value once and walks a picture string, which may pull in
 * further pictures from FormatSettings. Parsing runs small scanners that share one position over
 * the text, then encodes the numbers with range checks. The current time comes from a replaceable
 * clock, which also supplies the year for dates written without a full one.
 */
#include "DateTime.h"

#include "FormatSettings.h"
#include "RtlConsts.h"
#include "SysExceptions.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <sys/time.h>

namespace {

// The static sits inside the function so that it is built on first use, even when another unit's
// static initialiser asks for the time. An empty function means the host clock.
std::function<TDateTime()>& Clock() {
    static std::function<TDateTime()> clock;
    return clock;
}

TDateTime HostNow() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm local{};
    const std::time_t seconds = tv.tv_sec;
    localtime_r(&seconds, &local);
    // A leap second is reported as 60, which EncodeTime refuses with an exception, so seconds are
    // held at 59.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(tv.tv_usec / 1000));
}

// Replaces only the first %s. The inserted text is not searched again, so user input containing %s
// stays as typed.
std::string WithText(const char* pattern, const std::string& text) {
    std::string message = pattern;
    const auto at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, text);
    return message;
}

// Day number counted from 1 January 0001 as day 1, and milliseconds of the day.
struct TTimeStamp {
    std::int64_t Date;
    int Time;
};

// The fraction counts away from zero on both sides: -1.25 is day -1 at 06:00, not day -2 at 18:00.
// TryStrToDateTime builds negative values the same way.
TTimeStamp ToTimeStamp(TDateTime value) {
    // A value no date can have (not a number, or past any year) is day 0,
    // which decodes as no date.
    if (!std::isfinite(value) || std::fabs(value) > 1e8)
        return {0, 0};
    const double whole = std::trunc(value);
    std::int64_t date = static_cast<std::int64_t>(whole) + DateDelta;
    // Rounding to the nearest millisecond absorbs the error of the double, so an encoded time
    // decodes to the same fields: 0.75 gives 64800000, which is 18:00.
    auto time = static_cast<std::int64_t>(std::llround(std::fabs(value - whole) * MSecsPerDay));
    // A fraction that rounds to a whole day is the next day's midnight.
    if (time >= MSecsPerDay) {
        time = 0;
        // Below zero the next whole day lies further from zero, so the carry follows the sign.
        date += value < 0 ? -1 : 1;
    }
    return {date, static_cast<int>(time)};
}

// Appends a number padded with zeros to digits places.
void AppendNumber(std::string& out, int value, int digits) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < digits)
        s.insert(0, digits - s.size(), '0');
    out += s;
}

// Changes ASCII letters only, whatever the locale, so the bytes of multibyte characters pass
// through unaltered.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool StartsWithNoCase(const std::string& s, std::size_t pos, const char* what) {
    for (std::size_t i = 0; what[i]; ++i) {
        if (pos + i >= s.size() || Upper(s[pos + i]) != Upper(what[i]))
            return false;
    }
    return true;
}

// Appends t to out as the picture says. The nested calls for c, ddddd, dddddd and t start with
// their own lastToken, so an hour in the outer picture does not turn an m in the inner one into
// minutes.
void AppendFormat(std::string& out, const std::string& format, const TSystemTime& t, int depth) {
    if (depth > 2)
        return;  // a format that names itself through c, ddddd or t
    char lastToken = ' ';
    std::size_t i = 0;
    const std::size_t n = format.size();
    // Measures the run of one letter in either case and moves i past it. The cases that use it
    // must not advance i again.
    auto count = [&](char token) {
        std::size_t k = i;
        while (k < n && Upper(format[k]) == token)
            ++k;
        const int c = static_cast<int>(k - i);
        i = k;
        return c;
    };
    while (i < n) {
        const char c = format[i];
        char token = Upper(c);
        if (token >= 'A' && token <= 'Z') {
            // An m whose last preceding letter token was an hour means minutes: in "hh:mm" the
            // colon leaves lastToken alone. The token is then stored as N, so a later m is the
            // month again.
            if (token == 'M' && lastToken == 'H')
                token = 'N';
            lastToken = token;
        }
        switch (token) {
        case 'Y': {
            const int k = count('Y');
            if (k <= 2)
                AppendNumber(out, t.Year % 100, 2);
            else
                AppendNumber(out, t.Year, 4);
            break;
        }
        case 'M': {
            const int k = count('M');
            if (k <= 2)
                AppendNumber(out, t.Month, k);
            else if (t.Month >= 1)
                out += k == 3 ? FormatSettings.ShortMonthNames[t.Month - 1] : FormatSettings.LongMonthNames[t.Month - 1];
            break;
        }
        case 'D': {
            const int k = count('D');
            // EncodeDate would throw for the zero fields of a value without a date, so such a
            // value takes the first day name.
            const int dow = t.Month >= 1 ? DayOfWeek(EncodeDate(t.Year, t.Month, t.Day)) : 1;
            switch (k) {
            case 1:
            case 2: AppendNumber(out, t.Day, k); break;
            case 3: out += FormatSettings.ShortDayNames[dow - 1]; break;
            case 4: out += FormatSettings.LongDayNames[dow - 1]; break;
            case 5: AppendFormat(out, FormatSettings.ShortDateFormat, t, depth + 1); break;
            default: AppendFormat(out, FormatSettings.LongDateFormat, t, depth + 1); break;
            }
            break;
        }
        case 'H': {
            const int k = count('H');
            // A 12-hour clock when an am/pm marker follows before the next hour.
            bool twelve = false;
            bool quoted = false;
            // Looks ahead without moving i. The first unquoted a settles the question even when it
            // starts no marker, and quoted letters are passed over so that literal text cannot
            // switch the clock.
            for (std::size_t p = i; p < n; ++p) {
                const char q = format[p];
                if (q == '\'' || q == '"') {
                    quoted = !quoted;
                } else if (!quoted && (q == 'a' || q == 'A')) {
                    twelve = StartsWithNoCase(format, p, "AM/PM") || StartsWithNoCase(format, p, "A/P") ||
                             StartsWithNoCase(format, p, "AMPM");
                    break;
                } else if (!quoted && (q == 'h' || q == 'H')) {
                    break;
                }
            }
            int h = t.Hour;
            if (twelve)
                h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
            AppendNumber(out, h, std::min(k, 2));
            break;
        }
        case 'N': {
            // "m" after an hour is the minute; count the original letter.
            const char letter = Upper(c);
            std::size_t k = i;
            while (k < n && Upper(format[k]) == letter)
                ++k;
            const int len = static_cast<int>(k - i);
            i = k;
            AppendNumber(out, t.Minute, std::min(len, 2));
            break;
        }
        case 'S': AppendNumber(out, t.Second, std::min(count('S'), 2)); break;
        case 'Z': AppendNumber(out, t.MSec, std::min(count('Z'), 3)); break;
        case 'T': {
            const int k = count('T');
            AppendFormat(out, k == 1 ? FormatSettings.ShortTimeFormat : FormatSettings.LongTimeFormat, t, depth + 1);
            break;
        }
        case 'C': {
            count('C');
            AppendFormat(out, FormatSettings.ShortDateFormat, t, depth + 1);
            // Midnight prints the date alone. Milliseconds do not count, so half a second past
            // midnight also prints no time.
            if (t.Hour != 0 || t.Minute != 0 || t.Second != 0) {
                out += ' ';
                AppendFormat(out, FormatSettings.LongTimeFormat, t, depth + 1);
            }
            break;
        }
        case 'A': {
            const bool pm = t.Hour >= 12;
            if (StartsWithNoCase(format, i, "AM/PM")) {
                // The marker is copied out of the picture to keep its letter case: "am/pm" gives
                // "pm", "AM/PM" gives "PM". Offset 3 skips the first half and the slash.
                const std::string part = format.substr(i + (pm ? 3 : 0), 2);
                out += part;
                i += 5;
            } else if (StartsWithNoCase(format, i, "A/P")) {
                out += format[i + (pm ? 2 : 0)];
                i += 3;
            } else if (StartsWithNoCase(format, i, "AMPM")) {
                out += pm ? FormatSettings.TimePMString : FormatSettings.TimeAMString;
                i += 4;
            } else {
                out += c;
                ++i;
            }
            break;
        }
        case '/':
            out += FormatSettings.DateSeparator;
            ++i;
            break;
        case ':':
            out += FormatSettings.TimeSeparator;
            ++i;
            break;
        case '\'':
        case '"': {
            // Only the same kind of quote closes the text, so the other kind can stand inside it.
            // Without a closing quote the rest of the picture is literal.
            const std::size_t end = format.find(c, i + 1);
            if (end == std::string::npos) {
                out += format.substr(i + 1);
                i = n;
            } else {
                out += format.substr(i + 1, end - i - 1);
                i = end + 1;
            }
            break;
        }
        default:
            out += c;
            ++i;
            break;
        }
    }
}

// The scanners of the run time's text-to-date conversion.
void ScanBlanks(const std::string& s, std::size_t& pos) {
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
}

// Skips blanks, then reads digits until the number reaches four places: "12345" yields 1234 and
// leaves the 5. Leading zeros do not use up places but do count in length. On failure number and
// length are untouched, though pos may have moved past blanks.
bool ScanNumber(const std::string& s, std::size_t& pos, int& number, int& length) {
    ScanBlanks(s, pos);
    std::size_t i = pos;
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 1000) {
        n = n * 10 + (s[i] - '0');
        ++i;
    }
    if (i == pos)
        return false;
    length = static_cast<int>(i - pos);
    pos = i;
    number = n;
    return true;
}

bool ScanChar(const std::string& s, std::size_t& pos, char ch) {
    ScanBlanks(s, pos);
    if (pos < s.size() && s[pos] == ch) {
        ++pos;
        return true;
    }
    return false;
}

bool ScanString(const std::string& s, std::size_t& pos, const std::string& what) {
    // An empty marker would match at every position and make each time look marked, so it never
    // matches.
    if (what.empty())
        return false;
    ScanBlanks(s, pos);
    if (StartsWithNoCase(s, pos, what.c_str())) {
        pos += what.size();
        return true;
    }
    return false;
}

enum class TDateOrder { MDY, DMY, YMD };

// The first of the letters e, y, m or d in the picture decides: "dd.mm.yyyy" reads day first. A
// picture with none of them also reads day first.
TDateOrder GetDateOrder(const std::string& format) {
    for (char c : format) {
        switch (Upper(c)) {
        case 'E':
        case 'Y': return TDateOrder::YMD;
        case 'M': return TDateOrder::MDY;
        case 'D': return TDateOrder::DMY;
        default: break;
        }
    }
    return TDateOrder::DMY;
}

bool ScanDate(const std::string& s, std::size_t& pos, TDateTime& date) {
    const char sep = FormatSettings.DateSeparator;
    const TDateOrder order = GetDateOrder(FormatSettings.ShortDateFormat);
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    int y = 0, m = 0, d = 0;
    if (!(ScanNumber(s, pos, n1, l1) && ScanChar(s, pos, sep) && ScanNumber(s, pos, n2, l2)))
        return false;
    if (ScanChar(s, pos, sep)) {
        if (!ScanNumber(s, pos, n3, l3))
            return false;
        int yearLen = l3;
        switch (order) {
        case TDateOrder::MDY: y = n3; m = n1; d = n2; break;
        case TDateOrder::DMY: y = n3; m = n2; d = n1; break;
        case TDateOrder::YMD: y = n1; m = n2; d = n3; yearLen = l1; break;
        }
        // The digits typed decide, not the value: "24" gets a century, while "0024" stays year 24.
        if (yearLen <= 2) {
            const int window = FormatSettings.TwoDigitYearCenturyWindow;
            // Two-digit years fall in the hundred years starting at base. With the current year
            // 2024 and a window of 50, base is 1974: 80 becomes 1980, while 30 first becomes 1930
            // and then moves to 2030. A window of 0 keeps the century of the current year.
            const int base = CurrentYear() - window;
            y += base / 100 * 100;
            if (window > 0 && y < base)
                y += 100;
        }
    } else {
        y = CurrentYear();
        if (order == TDateOrder::MDY) {
            d = n2;
            m = n1;
        } else {
            d = n1;
            m = n2;
        }
    }
    // Lets a full date end in a separator, as in "31.12.2024.". Blanks go too, because callers
    // take any character left over as a time or as an error.
    ScanChar(s, pos, sep);
    ScanBlanks(s, pos);
    return TryEncodeDate(y, m, d, date);
}

// Reads an hour with optional minutes, seconds and milliseconds; parts left out are 0, so "13" is
// 13:00. The am/pm marker may stand before or after the numbers, and the second place is tried
// only when the first had none.
bool ScanTime(const std::string& s, std::size_t& pos, TDateTime& time) {
    int baseHour = -1;
    if (ScanString(s, pos, FormatSettings.TimeAMString) || ScanString(s, pos, "AM"))
        baseHour = 0;
    else if (ScanString(s, pos, FormatSettings.TimePMString) || ScanString(s, pos, "PM"))
        baseHour = 12;
    if (baseHour >= 0)
        ScanBlanks(s, pos);
    int hour = 0, min = 0, sec = 0, msec = 0, junk = 0;
    if (!ScanNumber(s, pos, hour, junk))
        return false;
    if (ScanChar(s, pos, FormatSettings.TimeSeparator)) {
        if (!ScanNumber(s, pos, min, junk))
            return false;
        if (ScanChar(s, pos, FormatSettings.TimeSeparator)) {
            if (!ScanNumber(s, pos, sec, junk))
                return false;
            // The digits after the decimal separator are a count of milliseconds, not a fraction:
            // ".5" is 5 ms and ".500" is 500 ms.
            if (ScanChar(s, pos, FormatSettings.DecimalSeparator) && !ScanNumber(s, pos, msec, junk))
                return false;
        }
    }
    if (baseHour < 0) {
        if (ScanString(s, pos, FormatSettings.TimeAMString) || ScanString(s, pos, "AM"))
            baseHour = 0;
        else if (ScanString(s, pos, FormatSettings.TimePMString) || ScanString(s, pos, "PM"))
            baseHour = 12;
    }
    if (baseHour >= 0) {
        // With a marker only hours 1 to 12 are valid. 12 counts as 0 before baseHour is added, so
        // 12 AM is 0, 12 PM is 12 and 1 PM is 13.
        if (hour == 0 || hour > 12)
            return false;
        if (hour == 12)
            hour = 0;
        hour += baseHour;
    }
    ScanBlanks(s, pos);
    return TryEncodeTime(hour, min, sec, msec, time);
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Returns 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Accepts years 1 to 9999 and leaves date untouched on failure. The month is checked before
// DaysInMonth is asked for the day limit.
bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    std::int64_t days = day;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    const std::int64_t i = year - 1;
    // Adds the days of all full years before this one, with their leap days, then shifts to the
    // value's own zero day. For 1 March 2024 days is 1 + 31 + 29 = 61, and the 2023 earlier years
    // add 738395 + 505 - 20 + 5, giving day number 738946.
    days += i * 365 + i / 4 - i / 100 + i / 400 - DateDelta;
    date = static_cast<double>(days);
    return true;
}

// Hour 24 and second 60 are refused, so the result stays below one whole day and can be added to a
// date without changing the day.
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    time = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError(rtlconsts::SDateEncodeError);
    return date;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime time = 0;
    if (!TryEncodeTime(hour, min, sec, msec, time))
        throw EConvertError(rtlconsts::STimeEncodeError);
    return time;
}

// Peels off 400-, 100-, 4- and 1-year blocks, then walks the months. Values outside years 1 to
// 9999 give all zeros instead of an exception, and callers test for month 0.
void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    constexpr std::int64_t D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
    std::int64_t t = ToTimeStamp(date).Date;
    // 3652059 is the day number of 31 December 9999, the last date TryEncodeDate accepts.
    if (t <= 0 || t > 3652059) {
        year = month = day = 0;
        return;
    }
    --t;
    std::int64_t y = 1;
    y += (t / D400) * 400;
    t %= D400;
    std::int64_t i = t / D100, d = t % D100;
    // A 400-year block is one day longer than four centuries, so its last day divides to 4 and
    // must go back to the fourth century. 31 December 2000 leaves 146096 here: i becomes 3 and d
    // becomes 36524.
    if (i == 4) {
        --i;
        d += D100;
    }
    y += i * 100;
    i = d / D4;
    d %= D4;
    y += i * 4;
    i = d / D1;
    d %= D1;
    // The same correction for the leap day closing a four-year block: a remainder of 1460 gives 4,
    // which becomes year 3 with day index 365, the 366th day.
    if (i == 4) {
        --i;
        d += D1;
    }
    y += i;
    year = static_cast<int>(y);
    int m = 1;
    while (d >= DaysInMonth(year, m)) {
        d -= DaysInMonth(year, m);
        ++m;
    }
    month = m;
    day = static_cast<int>(d) + 1;
}

void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec) {
    int t = ToTimeStamp(time).Time;
    hour = t / 3600000;
    t %= 3600000;
    min = t / 60000;
    t %= 60000;
    sec = t / 1000;
    msec = t % 1000;
}

// Both halves round the value through ToTimeStamp, so a time that rounds up to midnight comes with
// the following date.
TSystemTime DecodeDateTime(TDateTime value) {
    TSystemTime t;
    DecodeDate(value, t.Year, t.Month, t.Day);
    DecodeTime(value, t.Hour, t.Minute, t.Second, t.MSec);
    return t;
}

// Sunday is 1 and Saturday 7: day number 1, a Monday, gives 2. The second remainder keeps the
// result in range for negative day numbers.
int DayOfWeek(TDateTime date) {
    const std::int64_t d = ToTimeStamp(date).Date;
    return static_cast<int>(((d % 7) + 7) % 7) + 1;
}

TDateTime Now() { return Clock() ? Clock()() : HostNow(); }
TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() {
    // The clock is read once, so the whole part and the fraction belong to the same moment.
    const TDateTime now = Now();
    return now - std::trunc(now);
}

// Goes through Now, so a replaced clock also shifts how ScanDate completes short years.
int CurrentYear() {
    int y = 0, m = 0, d = 0;
    DecodeDate(Now(), y, m, d);
    return y;
}

// Passing an empty function restores the host clock.
void SetNowFunction(std::function<TDateTime()> clock) { Clock() = std::move(clock); }

std::string FormatDateTime(const std::string& format, TDateTime value) {
    std::string out;
    AppendFormat(out, format.empty() ? std::string("c") : format, DecodeDateTime(value), 0);
    return out;
}

std::string DateToStr(TDateTime date) { return FormatDateTime(FormatSettings.ShortDateFormat, date); }
std::string TimeToStr(TDateTime time) { return FormatDateTime(FormatSettings.LongTimeFormat, time); }
// Prints no time at exact midnight, unlike TimeToStr, because of the c picture.
std::string DateTimeToStr(TDateTime value) { return FormatDateTime("c", value); }

// The whole text must be used up, so a date followed by a time is refused. The result goes through
// a local, leaving date unchanged on failure.
bool TryStrToDate(const std::string& text, TDateTime& date) {
    std::size_t pos = 0;
    TDateTime value = 0;
    if (!ScanDate(text, pos, value) || pos < text.size())
        return false;
    date = value;
    return true;
}

bool TryStrToTime(const std::string& text, TDateTime& time) {
    std::size_t pos = 0;
    TDateTime value = 0;
    if (!ScanTime(text, pos, value) || pos < text.size())
        return false;
    time = value;
    return true;
}

bool TryStrToDateTime(const std::string& text, TDateTime& value) {
    std::size_t pos = 0;
    TDateTime date = 0, time = 0;
    if (!ScanDate(text, pos, date)) {
        // A failed date scan may have moved pos, so the time scan starts again from the beginning.
        // This is how "10:30" alone is read, giving a value with day part 0.
        pos = 0;
        if (!ScanTime(text, pos, time) || pos < text.size())
            return false;
        value = time;
        return true;
    }
    if (pos < text.size() && !ScanTime(text, pos, time))
        return false;
    if (pos < text.size())
        return false;
    // Before day zero the time is subtracted, matching ToTimeStamp: day -1 at 06:00 is -1.25.
    // Adding would give -0.75, which decodes as day 0 at 18:00.
    value = date < 0 ? date - time : date + time;
    return true;
}

// Like the two functions below, turns a refused conversion into EConvertError carrying the given
// text.
TDateTime StrToDate(const std::string& text) {
    TDateTime date = 0;
    if (!TryStrToDate(text, date))
        throw EConvertError(WithText(rtlconsts::SInvalidDate, text));
    return date;
}

TDateTime StrToTime(const std::string& text) {
    TDateTime time = 0;
    if (!TryStrToTime(text, time))
        throw EConvertError(WithText(rtlconsts::SInvalidTime, text));
    return time;
}

TDateTime StrToDateTime(const std::string& text) {
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value))
        throw EConvertError(WithText(rtlconsts::SInvalidDateTime, text));
    return value;
}
