#pragma once
// Firebird's stored values as the texts the bridge hands to its callers:
// dates as day.month.year, times as hh:mm:ss (with milliseconds when there
// are any), numbers with "." as the decimal point.

#include <cstdint>
#include <string>

namespace fbbridge {

struct CivilDate {
    int Year;
    int Month;
    int Day;
};

// Firebird's day number (days since 17 November 1858).
CivilDate DateOfDayNumber(int dayNumber);
int DayNumberOfDate(int year, int month, int day);

// Each writes into out (large enough: 32 bytes) and returns the length.
int FormatDate(int dayNumber, char* out);
int FormatTime(unsigned timeOfDay, char* out);  // ten-thousandths of a second
int FormatTimestamp(int dayNumber, unsigned timeOfDay, char* out);
int FormatScaled(int64_t value, int scale, char* out);  // scale <= 0: value * 10^scale
int FormatDouble(double value, char* out);              // 15 significant digits

// Upper-case hexadecimal digits of raw bytes.
std::string HexOf(const unsigned char* bytes, unsigned length);

}  // namespace fbbridge
