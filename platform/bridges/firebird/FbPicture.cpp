/*
 * Converts between date-time values, counted in days from 30 December 1899 with the time as a
 * fraction, and text. Formatting splits the value into calendar and clock fields and writes them
 * as the picture directs. Both parsers go the other way: they overwrite the fields found in the
 * text and leave the rest at their defaults, then Combine checks the ranges and builds the number.
 * A failed parse returns false and leaves the caller's value untouched.
 */
#include "FbPicture.h"

#include "FbValues.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace fbbridge {

namespace {

// Day number of 30 December 1899 in Firebird's count.
const int kBaseDay = DayNumberOfDate(1899, 12, 30);

// The defaults are the base date at midnight, which is value 0, so text holding only a time yields
// a bare fraction: 06:00 gives 0.25.
struct Parts {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Milli = 0;
};

Parts Split(double value) {
    Parts parts;
    // The day is the whole part towards zero, the time its distance from it,
    // as TDateTime keeps dates before 1899 too.
    double days = std::trunc(value);
    // The distance is taken without sign, so -1.25 is day -1 (29 December 1899) at 06:00, not
    // 18:00 of the day before.
    long long millis = std::llround(std::fabs(value - days) * 86400000.0);
    // Rounding can reach a full day: a time a fraction of a millisecond before midnight becomes
    // 86400000, which would print as hour 24. The carry moves away from zero, as the day count
    // does.
    if (millis >= 86400000) {
        days += value < 0 ? -1 : 1;
        millis -= 86400000;
    }
    CivilDate date = DateOfDayNumber(kBaseDay + static_cast<int>(days));
    parts.Year = date.Year;
    parts.Month = date.Month;
    parts.Day = date.Day;
    parts.Hour = static_cast<int>(millis / 3600000);
    parts.Minute = static_cast<int>(millis / 60000 % 60);
    parts.Second = static_cast<int>(millis / 1000 % 60);
    parts.Milli = static_cast<int>(millis % 1000);
    return parts;
}

// Only the text is lowered, so tokens must be given in lower case. Text that ends before the token
// does is no match.
bool StartsWith(const std::string& text, std::size_t at, const char* token) {
    for (std::size_t i = 0; token[i]; ++i) {
        if (at + i >= text.size() || std::tolower(static_cast<unsigned char>(text[at + i])) != token[i])
            return false;
    }
    return true;
}

bool ValidDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || year < 1 || year > 9999)
        return false;
    // Relies on the day count running on past a month's end: 31 April would come back as 1 May and
    // so be refused, with no table of month lengths needed here.
    CivilDate back = DateOfDayNumber(DayNumberOfDate(year, month, day));
    return back.Day == day && back.Month == month;
}

bool Combine(const Parts& p, double& value) {
    if (!ValidDate(p.Year, p.Month, p.Day) || p.Hour > 23 || p.Minute > 59 || p.Second > 59 || p.Milli > 999)
        return false;
    double days = DayNumberOfDate(p.Year, p.Month, p.Day) - kBaseDay;
    double time = ((p.Hour * 60.0 + p.Minute) * 60.0 + p.Second + p.Milli / 1000.0) / 86400.0;
    // Mirrors Split: before the base day the time is subtracted, so 29 December 1899 06:00 is -1 -
    // 0.25 = -1.25.
    value = days < 0 ? days - time : days + time;
    return true;
}

// Reads up to width digits at pos; false when there is none.
bool Digits(const std::string& text, std::size_t& pos, int width, int& out) {
    int count = 0;
    // Cleared even when no digit follows, so a failed read loses the field's default; callers must
    // give up on false.
    out = 0;
    while (count < width && pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        out = out * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count > 0;
}

}  // namespace

// Tokens match in any letter case, and the longer yyyy must be tried before yy, or a four-digit
// year would come out as two short ones. Months are mm and minutes mi. Whatever is no token is
// copied as it stands.
std::string FormatByPicture(double value, const std::string& picture) {
    Parts p = Split(value);
    std::string out;
    char buffer[16];
    for (std::size_t i = 0; i < picture.size();) {
        if (StartsWith(picture, i, "yyyy")) {
            std::snprintf(buffer, sizeof(buffer), "%04d", p.Year);
            i += 4;
        } else if (StartsWith(picture, i, "yy")) {
            std::snprintf(buffer, sizeof(buffer), "%02d", p.Year % 100);
            i += 2;
        } else if (StartsWith(picture, i, "mm")) {
            std::snprintf(buffer, sizeof(buffer), "%02d", p.Month);
            i += 2;
        } else if (StartsWith(picture, i, "dd")) {
            std::snprintf(buffer, sizeof(buffer), "%02d", p.Day);
            i += 2;
        } else if (StartsWith(picture, i, "hh")) {
            std::snprintf(buffer, sizeof(buffer), "%02d", p.Hour);
            i += 2;
        } else if (StartsWith(picture, i, "mi")) {
            std::snprintf(buffer, sizeof(buffer), "%02d", p.Minute);
            i += 2;
        } else if (StartsWith(picture, i, "ss")) {
            std::snprintf(buffer, sizeof(buffer), "%02d", p.Second);
            i += 2;
        } else if (picture[i] == '9') {
            // Milliseconds, as many digits as there are nines.
            std::size_t nines = 0;
            while (i < picture.size() && picture[i] == '9') {
                ++nines;
                ++i;
            }
            std::snprintf(buffer, sizeof(buffer), "%03d", p.Milli);
            std::string digits = buffer;
            // Cuts or pads on the right, without rounding: 45 ms is "045", which gives "0" for one
            // nine, "04" for two and "0450" for four.
            digits.resize(nines, '0');
            out += digits;
            continue;
        } else {
            buffer[0] = picture[i++];
            buffer[1] = 0;
        }
        out += buffer;
    }
    return out;
}

// Walks picture and text side by side, testing tokens in the same order as FormatByPicture. Widths
// are upper limits, so "5.3.2024" fits dd.mm.yyyy, while a picture without separators needs fields
// of full width.
bool ParseByPicture(const std::string& text, const std::string& picture, double& value) {
    Parts p;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < picture.size();) {
        bool ok = true;
        if (StartsWith(picture, i, "yyyy")) {
            ok = Digits(text, pos, 4, p.Year);
            i += 4;
        } else if (StartsWith(picture, i, "yy")) {
            ok = Digits(text, pos, 2, p.Year);
            // Two-digit years below 50 fall in this century's range: 49 becomes 2049, 50 becomes
            // 1950.
            p.Year += p.Year < 50 ? 2000 : 1900;
            i += 2;
        } else if (StartsWith(picture, i, "mm")) {
            ok = Digits(text, pos, 2, p.Month);
            i += 2;
        } else if (StartsWith(picture, i, "dd")) {
            ok = Digits(text, pos, 2, p.Day);
            i += 2;
        } else if (StartsWith(picture, i, "hh")) {
            ok = Digits(text, pos, 2, p.Hour);
            i += 2;
        } else if (StartsWith(picture, i, "mi")) {
            ok = Digits(text, pos, 2, p.Minute);
            i += 2;
        } else if (StartsWith(picture, i, "ss")) {
            ok = Digits(text, pos, 2, p.Second);
            i += 2;
        } else if (picture[i] == '9') {
            int nines = 0;
            while (i < picture.size() && picture[i] == '9') {
                ++nines;
                ++i;
            }
            // The count of digits read, not of nines, sets the scale: "5" under 999 becomes 500
            // ms, and "1234" under 9999 is cut to 123.
            std::size_t from = pos;
            int fraction = 0;
            ok = Digits(text, pos, nines, fraction);
            // The digits are a fraction of a second.
            for (std::size_t n = pos - from; n < 3; ++n)
                fraction *= 10;
            for (std::size_t n = pos - from; n > 3; --n)
                fraction /= 10;
            p.Milli = fraction;
        } else {
            // Unlike tokens, literal characters must match exactly, letter case included.
            ok = pos < text.size() && text[pos] == picture[i];
            ++pos;
            ++i;
        }
        if (!ok)
            return false;
    }
    // Text left over after the picture ends is a failure too.
    return pos == text.size() && Combine(p, value);
}

// Reads day.month.year, a time, or both parted by a blank, with no picture. Empty text leaves all
// the defaults and gives 0.
bool ParseValueText(const std::string& text, double& value) {
    std::size_t blank = text.find(' ');
    std::string date = blank == std::string::npos ? text : text.substr(0, blank);
    std::string time = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    // A colon marks a time standing alone, since a date is written with dots.
    if (date.find(':') != std::string::npos) {
        time = date;
        date.clear();
    }
    Parts p;
    if (!date.empty()) {
        std::size_t pos = 0;
        // The order inside the condition matters: pos is tested against the length before each
        // separator is read, and reading it steps past it. The year is taken as written, so "24"
        // means the year 24.
        if (!Digits(date, pos, 2, p.Day) || pos >= date.size() || date[pos++] != '.' ||
            !Digits(date, pos, 2, p.Month) || pos >= date.size() || date[pos++] != '.' ||
            !Digits(date, pos, 4, p.Year) || pos != date.size())
            return false;
    }
    if (!time.empty()) {
        std::size_t pos = 0;
        if (!Digits(time, pos, 2, p.Hour) || pos >= time.size() || time[pos++] != ':' ||
            !Digits(time, pos, 2, p.Minute))
            return false;
        // Seconds may be left out, but a fraction can only follow seconds.
        if (pos < time.size()) {
            if (time[pos++] != ':' || !Digits(time, pos, 2, p.Second))
                return false;
            if (pos < time.size() && (time[pos++] != '.' || !Digits(time, pos, 3, p.Milli)))
                return false;
        }
        if (pos != time.size())
            return false;
    }
    return Combine(p, value);
}

}  // namespace fbbridge
