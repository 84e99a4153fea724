/*
 * Checks dates kept as floating serial numbers, with whole days before the point and the time of
 * day after it, together with the routines that format and parse them. Encoding and decoding are
 * compared in both directions, including negative serials and values outside the calendar. Tests
 * that depend on today pin the clock with FixedClock. Those that change the global FormatSettings
 * first create a TFormatSettingsSaver. Exact comparison serves whole days, and a small tolerance
 * serves values with a time part.
 */
#include "DateTime.h"
#include "FormatSettings.h"
#include "SysExceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pins the clock for the life of the object.
class FixedClock {
public:
    // The moment is captured by value, so the installed function does not depend on the
    // constructor's argument staying alive.
    explicit FixedClock(TDateTime now) { SetNowFunction([now] { return now; }); }
    // Clearing happens in the destructor so that a failed ASSERT, which returns early, does not
    // leave later tests with a pinned clock. An earlier function is not brought back, so an inner
    // object also ends the effect of an outer one.
    ~FixedClock() { SetNowFunction(nullptr); }
};

// Day 0 is 30 December 1899 and earlier days are negative. The step from 2 on 1 January 1900 to 61
// on 1 March is 31 + 28 days, which shows that 1900 is not taken as a leap year.
TEST(DateTime, SerialNumbersMatchTheRunTime) {
    struct Case {
        int y, m, d;
        double serial;
    } const cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1},   {1900, 1, 1, 2},     {1900, 3, 1, 61},
        {2000, 1, 1, 36526}, {2004, 2, 29, 38046}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
        {1899, 12, 29, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        int y = 0, m = 0, d = 0;
        DecodeDate(c.serial, y, m, d);
        EXPECT_EQ((std::tuple{y, m, d}), (std::tuple{c.y, c.m, c.d})) << c.serial;
    }
}

TEST(DateTime, EveryDayOfFourCenturiesRoundTrips) {
    const double first = EncodeDate(1800, 1, 1), last = EncodeDate(2200, 12, 31);
    // The day before the range starts the chain, so the first pass has a predecessor to compare
    // with.
    int py = 1799, pm = 12, pd = 31;
    // Whole numbers of this size are exact in a double, so counting up in steps of 1 does not
    // drift.
    for (double serial = first; serial <= last; ++serial) {
        int y = 0, m = 0, d = 0;
        DecodeDate(serial, y, m, d);
        // ASSERT rather than EXPECT stops at the first wrong day; the loop covers some 146,000 of
        // them, and one fault could repeat on each.
        ASSERT_EQ(EncodeDate(y, m, d), serial);
        // Each day follows the previous one.
        const bool next = (y == py && m == pm && d == pd + 1) || (y == py && m == pm + 1 && d == 1) ||
                          (y == py + 1 && m == 1 && d == 1);
        // A new month is accepted after any day of the old one. The month lengths themselves are
        // checked in the next test.
        ASSERT_TRUE(next) << y << "-" << m << "-" << d;
        py = y, pm = m, pd = d;
    }
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_FALSE(IsLeapYear(2003));
    EXPECT_EQ(DaysInMonth(2004, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2003, 4), 30);
    // An impossible month answers 0 here, whereas the encoding routines throw.
    EXPECT_EQ(DaysInMonth(2003, 13), 0);
}

// Each call breaks just one limit, so a missing check shows up by itself. Year 0 and year 10000
// lie directly outside the accepted range of 1 to 9999.
TEST(DateTime, EncodeRejectsValuesOutOfRange) {
    EXPECT_THROW(EncodeDate(2003, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeDate(10000, 1, 1), EConvertError);
    EXPECT_THROW(EncodeDate(2003, 0, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    try {
        EncodeDate(2003, 2, 30);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Invalid argument to date encode");
    }
}

TEST(DateTime, TimeOfDayDecodesToTheMillisecond) {
    const TDateTime t = EncodeTime(13, 45, 30, 250);
    int h = 0, n = 0, s = 0, ms = 0;
    // The date is added to show that the whole days do not leak into the time of day.
    DecodeTime(EncodeDate(2004, 5, 6) + t, h, n, s, ms);
    EXPECT_EQ((std::tuple{h, n, s, ms}), (std::tuple{13, 45, 30, 250}));
    // Negative values keep the time as the absolute fraction.
    DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(h, 6);
    int y = 0, m = 0, d = 0;
    // The day comes from the whole part: -1.25 is 6:00 on day -1, 29 December 1899, and not a
    // quarter of a day before that date.
    DecodeDate(-1.25, y, m, d);
    EXPECT_EQ((std::tuple{y, m, d}), (std::tuple{1899, 12, 29}));
    // A fraction just short of midnight rounds into the next day, not to 24:00.
    const TDateTime almost = 100.0 + (MSecsPerDay - 0.2) / MSecsPerDay;
    // The value lies 0.2 ms before midnight, so rounding to the millisecond reaches a full day.
    // DecodeTime then gives hour 0 and DecodeDate must move on to day 101; if only one of them
    // carried, the pair would be a whole day off.
    DecodeTime(almost, h, n, s, ms);
    EXPECT_EQ(h, 0);
    DecodeDate(almost, y, m, d);
    EXPECT_EQ(EncodeDate(y, m, d), 101.0);
}

// Values no date can have decode as no date and no time, whatever they are.
TEST(DateTime, ValuesPastEveryDateDecodeAsNone) {
    const TDateTime values[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), 1e300, -1e19, 4e18};
    for (TDateTime value : values) {
        // Starting from -1 reveals an output that the routines leave unwritten, since the expected
        // answer is all zeros.
        int y = -1, m = -1, d = -1, h = -1, n = -1, s = -1, ms = -1;
        DecodeDate(value, y, m, d);
        DecodeTime(value, h, n, s, ms);
        EXPECT_EQ((std::tuple{y, m, d, h, n, s, ms}), (std::tuple{0, 0, 0, 0, 0, 0, 0})) << value;
    }
}

TEST(DateTime, DayOfWeekCountsFromSunday) {
    EXPECT_EQ(DayOfWeek(EncodeDate(2004, 5, 2)), 1);  // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2004, 5, 3)), 2);
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // Saturday
    // Friday before day 0. A plain remainder of a negative serial would be negative, so this
    // guards the wrap back into 1 to 7.
    EXPECT_EQ(DayOfWeek(-1), 6);
}

TEST(DateTime, ClockCanBePinned) {
    // The inner block ends the pinning before the last check, which then reads the running clock.
    const TDateTime at = EncodeDate(2004, 3, 15) + EncodeTime(8, 30, 0, 0);
    {
        FixedClock clock(at);
        EXPECT_EQ(Now(), at);
        EXPECT_EQ(Date(), EncodeDate(2004, 3, 15));
        // Compared with a tolerance because a fraction taken from a serial near 38,000 has fewer
        // bits left than one encoded alone.
        EXPECT_NEAR(Time(), EncodeTime(8, 30, 0, 0), 1e-9);
        EXPECT_EQ(CurrentYear(), 2004);
    }
    EXPECT_GT(CurrentYear(), 2020);
}

TEST(FormatDateTime, FormatLetters) {
    TFormatSettingsSaver saver;
    FormatSettings = CzechFormatSettings();
    // Single-digit parts make padding visible: "d" gives 5 and "dd" gives 05, while 45
    // milliseconds give 45 for "z" and 045 for "zzz". Month and minute also differ, 3 against 8,
    // so the double meaning of "m" shows.
    const TDateTime v = EncodeDate(2004, 3, 5) + EncodeTime(7, 8, 9, 45);
    struct Case {
        const char* format;
        const char* expected;
    } const cases[] = {
        {"d.m.yyyy", "5.3.2004"},
        {"dd.mm.yy", "05.03.04"},
        {"yyyy-mm-dd", "2004-03-05"},
        {"YYYY-MM-DD", "2004-03-05"},
        {"ddd dddd", "pá pátek"},
        {"mmm mmmm", "bře březen"},
        {"h:nn:ss", "7:08:09"},
        {"hh:mm", "07:08"},  // m after h is the minute
        {"hh:nn:ss.zzz", "07:08:09.045"},
        {"z", "45"},
        {"dd/mm/yyyy hh:nn", "05.03.2004 07:08"},
        {"ddddd", "5.3.2004"},
        {"dddddd", "5. březen 2004"},
        {"t", "7:08"},
        {"tt", "7:08:09"},
        {"c", "5.3.2004 7:08:09"},
        {"", "5.3.2004 7:08:09"},
        {"'den' d", "den 5"},
        {"\"hh\" h", "hh 7"},
        {"h am/pm", "7 am"},
        {"h AMPM", "7 dop."},
        {"h a/p", "7 a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, v), c.expected) << c.format;
    // With no time part, "c" writes the date alone, without 0:00:00.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2004, 3, 5)), "5.3.2004");
    // The marker switches the hours to the 12-hour clock: 15:00 is 3 and half past midnight is 12.
    // "ampm" takes its words from the settings, while "am/pm" prints them literally.
    EXPECT_EQ(FormatDateTime("h:nn ampm", EncodeTime(15, 0, 0, 0)), "3:00 odp.");
    EXPECT_EQ(FormatDateTime("hh", EncodeTime(0, 0, 0, 0) + 1), "00");
    EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
}

// The slash and colon in a picture are placeholders, replaced by whatever separators are set.
TEST(FormatDateTime, SeparatorsFollowTheSettings) {
    TFormatSettingsSaver saver;
    FormatSettings.DateSeparator = '-';
    FormatSettings.TimeSeparator = '.';
    EXPECT_EQ(FormatDateTime("d/m/yyyy h:nn", EncodeDate(2004, 3, 5) + EncodeTime(7, 8, 0, 0)), "5-3-2004 7.08");
}

TEST(StrToDate, TextsInTheShortDateOrder) {
    TFormatSettingsSaver saver;
    FormatSettings = CzechFormatSettings();
    // The year must be fixed, because "5.3" takes the current year and two-digit years are placed
    // relative to it.
    FixedClock clock(EncodeDate(2004, 6, 1));
    struct Case {
        const char* text;
        int y, m, d;
    } const cases[] = {
        {"5.3.2004", 2004, 3, 5},
        {" 5 . 3 . 2004 ", 2004, 3, 5},
        {"05.03.2004.", 2004, 3, 5},
        {"5.3", 2004, 3, 5},
        {"5.3.04", 2004, 3, 5},
        {"5.3.53", 2053, 3, 5},  // window 50 from 2004: 1954..2053
        {"5.3.54", 1954, 3, 5},
        {"29.2.2004", 2004, 2, 29},
        {"1.1.0049", 49, 1, 1},
    };
    // Four digits are taken literally, so "0049" is the year 49 and no century is added. Blanks
    // around the numbers and one separator after the year are allowed.
    for (const auto& c : cases)
        EXPECT_EQ(StrToDate(c.text), EncodeDate(c.y, c.m, c.d)) << c.text;
    // A separator after the month asks for a year.
    const char* bad[] = {"", "5", "5.3.", "5.3.2004x", "29.2.2003", "32.1.2004", "5/3/2004", "a.b.c", "5.3.12345"};
    for (const char* text : bad)
        EXPECT_THROW(StrToDate(text), EConvertError) << text;
    try {
        StrToDate("x");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'x' is not a valid date");
    }
    // With the window at 0 a two-digit year stays in the century of the current year, so 99 is
    // 2099 instead of 1999.
    FormatSettings.TwoDigitYearCenturyWindow = 0;
    EXPECT_EQ(StrToDate("5.3.99"), EncodeDate(2099, 3, 5));
}

// Only the order of the letters changes the reading: with "m/d/yyyy" the text 3/5/2004 is 5 March,
// not 3 May.
TEST(StrToDate, OrderFollowsTheShortDateFormat) {
    TFormatSettingsSaver saver;
    FormatSettings.ShortDateFormat = "yyyy-mm-dd";
    FormatSettings.DateSeparator = '-';
    EXPECT_EQ(StrToDate("2004-03-05"), EncodeDate(2004, 3, 5));
    FormatSettings.ShortDateFormat = "m/d/yyyy";
    FormatSettings.DateSeparator = '/';
    EXPECT_EQ(StrToDate("3/5/2004"), EncodeDate(2004, 3, 5));
}

// The digits after the seconds are a count of milliseconds, not a decimal fraction, so ",5" is 5
// ms. A marker may stand before or after the time; 12:00 in the morning is hour 0, and 13:00 with
// a marker is refused.
TEST(StrToTime, HoursMinutesSecondsAndMarkers) {
    TFormatSettingsSaver saver;
    FormatSettings = CzechFormatSettings();
    struct Case {
        const char* text;
        int h, n, s, ms;
    } const cases[] = {
        {"7", 7, 0, 0, 0},         {"7:08", 7, 8, 0, 0},       {" 7 : 08 : 09 ", 7, 8, 9, 0},
        {"23:59:59,5", 23, 59, 59, 5}, {"7:08 PM", 19, 8, 0, 0}, {"12:00 dop.", 0, 0, 0, 0},
        {"odp. 1:30", 13, 30, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(StrToTime(c.text), EncodeTime(c.h, c.n, c.s, c.ms), 1e-12) << c.text;
    const char* bad[] = {"", "24:00", "7:60", "13:00 PM", "7.08", "7:08x"};
    for (const char* text : bad)
        EXPECT_THROW(StrToTime(text), EConvertError) << text;
    // The tolerance is wider than for bare times, since a large day number leaves fewer bits for
    // the fraction. 1e-9 of a day is still under 0.1 ms.
    EXPECT_NEAR(StrToDateTime("5.3.2004 7:08"), EncodeDate(2004, 3, 5) + EncodeTime(7, 8, 0, 0), 1e-9);
    // A time with no date stays on day 0, so the result is just the fraction.
    EXPECT_NEAR(StrToDateTime("7:08"), EncodeTime(7, 8, 0, 0), 1e-12);
    EXPECT_THROW(StrToDateTime("5.3.2004 x"), EConvertError);
}

TEST(DateTime, TextsRoundTripThroughTheShortFormats) {
    TFormatSettingsSaver saver;
    FormatSettings = CzechFormatSettings();
    // The milliseconds are 0 because the long time format stops at seconds, and anything finer
    // would be lost on the way back.
    const TDateTime v = EncodeDate(1999, 12, 31) + EncodeTime(23, 5, 7, 0);
    EXPECT_EQ(DateToStr(v), "31.12.1999");
    EXPECT_EQ(TimeToStr(v), "23:05:07");
    EXPECT_EQ(DateTimeToStr(v), "31.12.1999 23:05:07");
    EXPECT_NEAR(StrToDateTime(DateTimeToStr(v)), v, 1e-9);
}

}  // namespace
