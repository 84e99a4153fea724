#pragma once
// TDateTime: days since 30 December 1899 with the time of day as the fraction.
// A negative value keeps its date in the whole part and its time as the
// absolute fraction (-1.25 is 29 December 1899, 6:00), as the run time does.

#include <cstdint>
#include <functional>
#include <string>

using TDateTime = double;

struct TSystemTime {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

inline constexpr int MSecsPerDay = 24 * 60 * 60 * 1000;
// Day number of 30 December 1899 counted from 1 January 0001 as day 1.
inline constexpr int DateDelta = 693594;

bool IsLeapYear(int year);
// Days in the month of the year; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// EConvertError "Invalid argument to date/time encode" for a value out of range
// (years 1..9999).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);
// A date before 1 January 0001 decodes as 0.0.0.
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec);
TSystemTime DecodeDateTime(TDateTime value);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime date);

// The host's local clock, unless a test has set its own.
TDateTime Now();
TDateTime Date();
TDateTime Time();
int CurrentYear();
// Replaces the clock; an empty function restores the host's.
void SetNowFunction(std::function<TDateTime()> clock);

// Format letters of the run time (c d dd ddd dddd ddddd dddddd m mm mmm mmmm
// yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm / : and quoted text); an
// empty format is "c".
std::string FormatDateTime(const std::string& format, TDateTime value);
std::string DateToStr(TDateTime date);
std::string TimeToStr(TDateTime time);
std::string DateTimeToStr(TDateTime value);

// Texts in the order of the short date format with the date separator, and
// times with the time separator; blanks around the numbers are allowed. A
// date without a year takes the current year; a year of one or two digits
// falls in the century window. EConvertError with the run time's text.
TDateTime StrToDate(const std::string& text);
TDateTime StrToTime(const std::string& text);
TDateTime StrToDateTime(const std::string& text);
bool TryStrToDate(const std::string& text, TDateTime& date);
bool TryStrToTime(const std::string& text, TDateTime& time);
bool TryStrToDateTime(const std::string& text, TDateTime& value);
