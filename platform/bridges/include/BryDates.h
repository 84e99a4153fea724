#pragma once
// Dates and times as the bridges read and write them: the system's texts
// (d.m.y with an optional time, a time alone), the ISO texts SQLite keeps and
// Firebird takes (YYYY-MM-DD, YYYY-MM-DD HH:MM:SS[.fff], HH:MM:SS[.fff]),
// pictures, and the internal value: a day number since 30 December 1899
// with the time of day as the fraction.

#include <string>
#include <string_view>

namespace bry {

enum class DateKind { None, Date, Time, DateTime };

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool ValidDate(int year, int month, int day);
long DaysFromCivil(int year, int month, int day);  // from 30 December 1899
void CivilFromDays(long days, int& year, int& month, int& day);

double ToDayNumber(const DateParts& parts, DateKind kind);
DateParts FromDayNumber(double value);

// ISO forms as SQLite keeps them.
DateKind ParseIso(std::string_view text, DateParts& parts);
std::string FormatIso(const DateParts& parts, DateKind kind);

// The system's own forms: d.m.y with an optional time after a blank or "-",
// or a time h:m[:s[.fff]]. Two-digit years: below 50 add 2000, below 100 add 1900.
DateKind ParseLocal(std::string_view text, DateParts& parts);

// Any of the forms above, or a day number.
DateKind ParseAny(std::string_view text, DateParts& parts);

// The text in a fetched date's bytes, when they may hold one: the bytes up to
// the first zero byte. A buffer that can hold the internal value is a text
// only when its text fills the value's bytes: the bytes of a day number can
// read as a short text ("5" and a zero byte would be day 5).
std::string_view FetchedDateText(const void* bytes, std::size_t length, std::size_t internalSize);

// Pictures: yyyy yy mm dd hh mi ss and 999 (milliseconds, as many digits as
// nines); other characters stand for themselves.
std::string FormatPicture(const DateParts& parts, std::string_view picture);
bool ParsePicture(std::string_view text, std::string_view picture, DateParts& parts);

// The current local date and time.
DateParts Now();

}  // namespace bry
