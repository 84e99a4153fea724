/*
 * Checks date and time helpers: year expansion, masks, strict and lenient readers, packed codes
 * and the rules that correct a date or time while it is being typed. Most cases sit in tables
 * whose loops name the failing row. The typing functions take the text after the keystroke and
 * complete or cut it, and the "possible" checks judge whether such a text can still become a real
 * date or time. Separators come from the global FormatSettings, which several tests change midway,
 * so the order of statements inside those tests matters. A small in-memory edit stands in for the
 * control that the time rules work on.
 */
#include "CzechFormatTest.h"
#include "FormatSettings.h"
#include "KelDates.h"
#include "KelErrorCode.h"
#include "KelErrors.h"

#include <gtest/gtest.h>

namespace {

class KelDates : public testkit::CzechFormatTest {};

using testkit::ErrorCode;

TEST_F(KelDates, YearsAndMonthEnds) {
    // Years below 50 get 2000 added, 50 to 99 get 1900, and 100 stays as it is. The first rule
    // also takes negatives, so -5 becomes 1995.
    EXPECT_EQ(ExpandYear(49), 2049);
    EXPECT_EQ(ExpandYear(50), 1950);
    EXPECT_EQ(ExpandYear(99), 1999);
    EXPECT_EQ(ExpandYear(100), 100);
    EXPECT_EQ(ExpandYear(0), 2000);
    EXPECT_EQ(ExpandYear(-5), 1995);
    EXPECT_EQ(YearToTwoDigits(2000), 0);
    EXPECT_EQ(YearToTwoDigits(2003), 3);
    EXPECT_EQ(YearToTwoDigits(1999), 99);
    // 100 is kept whole while 101 becomes 1, so the remainder by 100 is taken only above 100.
    // Negative years pass through unchanged.
    EXPECT_EQ(YearToTwoDigits(100), 100);
    EXPECT_EQ(YearToTwoDigits(101), 1);
    EXPECT_EQ(YearToTwoDigits(-7), -7);
    EXPECT_EQ(EndOfMonth(EncodeDate(2004, 2, 15)), EncodeDate(2004, 2, 29));
    // The 0.75 is a time of 18:00; the result must be a whole day without it.
    EXPECT_EQ(EndOfMonth(EncodeDate(2003, 2, 15) + 0.75), EncodeDate(2003, 2, 28));
    // December is the case where stepping to the next month would also cross into the next year.
    EXPECT_EQ(EndOfMonth(EncodeDate(2004, 12, 3)), EncodeDate(2004, 12, 31));
}

TEST_F(KelDates, MasksFollowTheSeparators) {
    EXPECT_EQ(DateMask(), "DD.MM.YYYY");
    EXPECT_EQ(ShortDateMask(), "DD.MM.YY");
    EXPECT_EQ(MonthYearMask(), "MM.YYYY");
    EXPECT_EQ(DateTimeMask(), "DD.MM.YYYY HH:NN:SS");
    EXPECT_EQ(ShortDateTimeMask(), "DD.MM.YY HH:NN:SS");
    EXPECT_EQ(TimeMask(), "HH:NN:SS");
    EXPECT_EQ(ShortTimeMask(), "HH:NN");
    // The masks are built from the settings at the time of the call, so the change shows at once.
    FormatSettings.DateSeparator = '/';
    FormatSettings.TimeSeparator = '.';
    EXPECT_EQ(DateTimeMask(), "DD/MM/YYYY HH.NN.SS");
    EXPECT_EQ(ShortTimeMask(), "HH.NN");
}

TEST_F(KelDates, StrictAndLenientReaders) {
    // The strict reader wants the local separator and drops a time after the date. Two-digit years
    // are expanded, so 99 gives 1999.
    struct Case {
        const char* text;
        double date;
    } const good[] = {
        {"", 0},
        {"1.2.03", EncodeDate(2003, 2, 1)},
        {"1.2.2003", EncodeDate(2003, 2, 1)},
        {"01.02.2003 10:15", EncodeDate(2003, 2, 1)},
        {"1.2.03 10:15", EncodeDate(2003, 2, 1)},
        {"29.2.2004", EncodeDate(2004, 2, 29)},
        {"1.2.99", EncodeDate(1999, 2, 1)},
        {"1. 2. 2003", EncodeDate(2003, 2, 1)},
    };
    for (const auto& c : good)
        EXPECT_EQ(TextToDate(c.text), c.date) << c.text;
    // Near misses: wrong separator, missing part, letter, day or month that does not exist,
    // one-digit year before a time, trailing character.
    const char* bad[] = {"1/2/2003", "1.2", "x.2.2003", "29.2.2003", "1.13.2003", "1.2.3 10:15", "1.2.2003x"};
    for (const char* text : bad) {
        try {
            TextToDate(text);
            // A non-fatal failure, so the remaining texts are still tried when one is wrongly
            // accepted.
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            // The message is compared letter for letter, so its spelling is part of what callers
            // get.
            EXPECT_EQ(e.Message, "Input parametr is not date") << text;
        }
    }
    // Month 13 is taken as December and the day is kept.
    EXPECT_EQ(TextToDateLenient("15.13.2005"), EncodeDate(2005, 12, 15));
    // Day 32 is taken as the first day of the same month, not of the next one.
    EXPECT_EQ(TextToDateLenient("32.05.2005"), EncodeDate(2005, 5, 1));
    // Only one correction is made: day 32 of month 13 stays day 32.
    EXPECT_THROW(TextToDateLenient("32.13.2005"), EConvertError);
    // Leniency covers the numbers, not the separator.
    EXPECT_THROW(TextToDateLenient("32/05/2005"), EConvertError);
}

TEST_F(KelDates, DateTimeReader) {
    EXPECT_EQ(TextToDateTime(""), 0);
    // Date-times are fractions of a day in a double, so they are compared with a tolerance of 1e-9
    // day, under 0.1 ms.
    EXPECT_NEAR(TextToDateTime("1.2.2003 10:15:30"), EncodeDate(2003, 2, 1) + EncodeTime(10, 15, 30, 0), 1e-9);
    // The milliseconds are dropped: 250 ms is about 2.9e-6 day, far more than the tolerance would
    // hide.
    EXPECT_NEAR(TextToDateTime("1.2.2003 10:15:30,250"), EncodeDate(2003, 2, 1) + EncodeTime(10, 15, 30, 0), 1e-9);
    // Unlike the date reader, this one needs the time complete with seconds; a bare date is
    // refused.
    for (const char* text : {"1.2.2003 10:15", "1.2.2003", "1.2.2003 10:15:6x", "1/2/2003 10:15:30", "1.2.2003 25:00:00"}) {
        try {
            TextToDateTime(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "Input parametr is not DateTime") << text;
        }
    }
}

TEST_F(KelDates, PackedCodesAndTextChecks) {
    EXPECT_EQ(PackedDateCode(""), 0);
    // The code is (year - 1992) * 448 + month * 32 + day, so the first accepted day gives 0 + 32 +
    // 1 = 33.
    EXPECT_EQ(PackedDateCode("1.1.1992"), 33);
    // Month and day reach at most 12 * 32 + 31 = 415, below the 448 of a year, so codes keep the
    // order of the dates. Here the sum is 4928 + 384 + 31 = 5343.
    EXPECT_EQ(PackedDateCode("31.12.2003"), 11 * 448 + 12 * 32 + 31);
    // The last day before the base year is refused, since its year part would be negative.
    EXPECT_EQ(ErrorCode([] { PackedDateCode("31.12.1991"); }), 23014);
    EXPECT_EQ(ErrorCode([] { PackedDateCode("1.1.92"); }), 23014);  // no year expansion
    try {
        PackedDateCode("x.1.2000");
        ADD_FAILURE();
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 23030);
        // Fatal on purpose: the next line indexes the list, which must not be empty.
        ASSERT_EQ(e.Entries.size(), 2u);
        EXPECT_EQ(e.Entries[0].Code, 19237);  // the chained conversion error
    }
    EXPECT_EQ(ErrorCode([] { PackedDateCode("1.1"); }), 23030);
    // The accepted texts have six or eight characters. Eight characters with dots are still
    // refused, as are the five-character and seven-character texts.
    EXPECT_TRUE(IsCompactDateText("010203"));
    EXPECT_TRUE(IsCompactDateText("1/2/2003"));
    EXPECT_FALSE(IsCompactDateText("1.2.2003"));
    EXPECT_TRUE(IsCompactDateText("1/2/03"));
    EXPECT_FALSE(IsCompactDateText("1/2/3"));
    EXPECT_FALSE(IsCompactDateText("1.2.200"));
    // 1951 and 2049 are the inclusive ends of the range. A text that is not a number gives false
    // instead of an exception.
    EXPECT_TRUE(IsYearInRange("1951"));
    EXPECT_TRUE(IsYearInRange("2049"));
    EXPECT_FALSE(IsYearInRange("1950"));
    EXPECT_FALSE(IsYearInRange("2050"));
    EXPECT_FALSE(IsYearInRange("20x0"));
}

TEST_F(KelDates, SeparatorsAreUnified) {
    // The choice goes by a fixed preference and not by position: in "1-2.3" the dot wins although
    // the dash comes first. A space means that none was found.
    EXPECT_EQ(FindDateSeparator("1/2-3"), '/');
    EXPECT_EQ(FindDateSeparator("1-2.3"), '.');
    EXPECT_EQ(FindDateSeparator("1\\2"), '\\');
    EXPECT_EQ(FindDateSeparator("1,2"), ',');
    EXPECT_EQ(FindDateSeparator("123"), ' ');
    std::string t = "1/2/2003";
    FixDateSeparator(t);
    EXPECT_EQ(t, "1.2.2003");
    t = "1 2 2003";
    FixDateSeparator(t);
    EXPECT_EQ(t, "1 2 2003");
    // 82 characters is the first length left untouched, and 81 is the longest still replaced. The
    // new character is passed before the old one.
    std::string longText(82, '/');
    ReplaceDateSeparator(longText, '.', '/');
    EXPECT_EQ(longText, std::string(82, '/'));
    std::string shorter(81, '/');
    ReplaceDateSeparator(shorter, '.', '/');
    EXPECT_EQ(shorter, std::string(81, '.'));
    char buffer[] = "a-b-c";
    EXPECT_STREQ(ReplaceCharInBuffer(buffer, '+', '-'), "a+b+c");
}

// One row per rule of the date typing table; the text is what the edit holds
// with the character just typed at the caret.
TEST_F(KelDates, DateTypingRules) {
    // In the rule names P is the digit already standing and C the character just typed. A digit
    // that cannot open a two-digit part gets a zero before it, so "12.5" becomes "12.05"; one that
    // makes the part impossible is cut, so "32" becomes "3".
    struct Case {
        const char* rule;
        const char* text;
        // Counts the characters before the caret, so 1 means just after the first one. A caret
        // past the end leaves the text alone.
        int caret;
        // Lets day 32 and month 13 stand, the two values that TextToDateLenient corrects later.
        bool lenient;
        const char* result;
    } const cases[] = {
        {"day-first 0-3", "3", 1, false, "3"},
        {"day-first 4-9", "5", 1, false, "05"},
        {"day-first separator", ".", 1, false, ""},
        {"day-second P=0 C=0", "00", 2, false, "0"},
        {"day-second P=0 separator", "0.", 2, false, "0"},
        {"day-second P=1 separator", "1.", 2, false, "01"},
        {"day-second P=2 separator", "2.", 2, false, "02"},
        {"day-second P=3 C=0/1", "31", 2, false, "31"},
        {"day-second P=3 C=2", "32", 2, false, "3"},
        {"day-second P=3 C=2 lenient", "32", 2, true, "32"},
        {"day-second P=3 C=3-9", "33", 2, true, "3"},
        {"day-second P=3 separator", "3.", 2, false, "03"},
        {"month-first 0/1", "12.1", 4, false, "12.1"},
        {"month-first 2-9", "12.5", 4, false, "12.05"},
        {"month-first separator", "12..", 4, false, "12."},
        {"month-second C=0 P=0", "12.00", 5, false, "12.0"},
        {"month-second C=0 P=1", "12.10", 5, false, "12.10"},
        {"month-second C=1/2", "12.12", 5, false, "12.12"},
        {"month-second C=3 P=1", "12.13", 5, false, "12.1"},
        {"month-second C=3 P=1 lenient", "12.13", 5, true, "12.13"},
        {"month-second C=3 P=0", "12.03", 5, false, "12.03"},
        {"month-second C=4-9 P=1", "12.15", 5, true, "12.1"},
        {"month-second C=4-9 P=0", "12.05", 5, false, "12.05"},
        {"month-second separator P=0", "12.0.", 5, false, "12.0"},
        {"month-second separator P=1", "12.1.", 5, false, "12.01"},
        {"year separator", "12.05.2.", 8, false, "12.05.2"},
        {"separator position digit", "125", 3, false, "12.05"},
        {"separator position digit before year", "12.055", 6, false, "12.05.5"},
        {"separator position separator", "12.", 3, false, "12."},
        {"unlisted: day-second P=1 digit", "19", 2, false, "19"},
        {"caret beyond the text", "1", 3, false, "1"},
        {"year digit", "12.05.2", 7, false, "12.05.2"},
    };
    for (const auto& c : cases) {
        // The function edits its argument in place, so it gets a copy of the row's text.
        std::string text = c.text;
        // True is expected even for rows whose text stays the same, so the result does not tell
        // whether anything changed.
        EXPECT_TRUE(NormalizeDateEditText("DD.MM.YYYY", c.caret, text, c.lenient)) << c.rule;
        EXPECT_EQ(text, c.result) << c.rule;
    }
}

TEST_F(KelDates, DateTypingMasks) {
    std::string text = "5";
    // An empty mask or an empty text gives false: there is nothing to apply the rules to.
    EXPECT_FALSE(NormalizeDateEditText("", 1, text, false));
    std::string empty;
    EXPECT_FALSE(NormalizeDateEditText("DD.MM", 1, empty, false));
    // Masks are taken in any case and with any of the separators.
    for (const char* mask : {"dd/mm/yyyy", "DD-MM-YY", "DD.MM", "DD", "MM.YYYY", "YYYY"}) {
        // "0" can open a day, a month or a year, so it suits each of these masks and only the mask
        // itself is tested.
        std::string t = "0";
        EXPECT_TRUE(NormalizeDateEditText(mask, 1, t, false)) << mask;
    }
    std::string t = "5";
    EXPECT_TRUE(NormalizeDateEditText("mm/yyyy", 1, t, false));
    // With a month-first mask the opening digit follows the month rule: no month starts with 5, so
    // it is completed to 05.
    EXPECT_EQ(t, "05");
    t = "12.";
    EXPECT_TRUE(NormalizeDateEditText("MM.YYYY", 3, t, false));
    EXPECT_EQ(t, "12.");
    // The separator position before the year adds no further rule.
    t = "129";
    EXPECT_TRUE(NormalizeDateEditText("MM.YYYY", 3, t, false));
    // 9 becomes the first digit of the year after the inserted separator, so it gets no zero as a
    // month digit would.
    EXPECT_EQ(t, "12.9");
    // A lone "DD" is accepted above, but a lone "MM" is refused, like masks with a time, single
    // letters or a bare short year.
    for (const char* mask : {"YY", "DD.MM.YYYY HH:NN", "MM", "D.M.YYYY"}) {
        std::string x = "1";
        EXPECT_EQ(ErrorCode([&] { NormalizeDateEditText(mask, 1, x, false); }), 20052) << mask;
    }
    // With another local separator the typed separator is that one.
    FormatSettings.DateSeparator = '/';
    // The slash now closes the day, so "1/" is completed to "01" and the separator itself is not
    // kept.
    t = "1/";
    EXPECT_TRUE(NormalizeDateEditText("DD.MM.YYYY", 2, t, false));
    EXPECT_EQ(t, "01");
}

// A date typed so far that can still exist, part by part, and the keys the
// typing rules would cut or that would make a date that cannot be.
TEST_F(KelDates, TypedDatesThatCanStillExist) {
    // A part is judged as soon as it is complete. "29.02.2" may still become 2024, while
    // "29.02.23" is settled as a year without a leap day. With a four-digit mask "29.02.202" stays
    // open, and 2100 fails because a century year must divide by 400. In the lenient rows month 13
    // counts as December, so day 31 fits it.
    struct Case {
        const char* Mask;
        const char* Text;
        bool Lenient;
        bool Possible;
    } const cases[] = {
        {"DD.MM.YY", "3", false, true},          {"DD.MM.YY", "32", false, false},
        {"DD.MM.YY", "32", true, true},          {"DD.MM.YY", "00", false, false},
        {"DD.MM.YY", "31.04", false, false},     {"DD.MM.YY", "30.04", false, true},
        {"DD.MM.YY", "29.02", false, true},      {"DD.MM.YY", "30.02", false, false},
        {"DD.MM.YY", "29.02.2", false, true},    {"DD.MM.YY", "29.02.23", false, false},
        {"DD.MM.YY", "29.02.24", false, true},   {"DD.MM.YYYY", "29.02.202", false, true},
        {"DD.MM.YYYY", "29.02.2100", false, false}, {"DD.MM.YYYY", "29.02.2000", false, true},
        {"DD.MM.YYYY", "01.01.0000", false, false}, {"DD.MM.YY", "15.13", false, false},
        {"DD.MM.YY", "15.13", true, true},       {"DD.MM.YY", "31.13", true, true},
        {"DD.MM.YY", "32.04", true, true},       {"DD.MM.YY", "31.00", false, false},
        {"MM.YYYY", "13", false, false},         {"MM.YYYY", "02.2023", false, true},
        {"DD", "31", false, true},               {"DD.MM", "31.11", false, false},
        {"dd/mm/yy", "31.12.99", false, true},   {"DD.MM.YY", "1.2.3.4", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPossibleDateEditText(c.Mask, c.Text, c.Lenient), c.Possible)
            << c.Mask << " " << c.Text << (c.Lenient ? " lenient" : "");

    // Typed is not yet part of Text. The key is added and the typing rules run before the result
    // is judged, so "31." with 4 is tested as "31.04".
    struct Key {
        const char* Text;
        char Typed;
        bool Possible;
    } const keys[] = {
        {"3", '2', false},     // cut by the rules: day 32
        {"3", '.', true},      // completed to day 03
        {"3", '1', true},      {"31.", '4', false},  // completed to April, which has 30 days
        {"29.02.2", '3', false}, {"29.02.2", '4', true},
        {"", '.', false},      {"12", '5', true},    // the separator put in, then month 05
    };
    for (const Key& k : keys)
        EXPECT_EQ(IsPossibleDateKey("DD.MM.YY", k.Text, k.Typed, false), k.Possible) << k.Text << " + " << k.Typed;
    EXPECT_TRUE(IsPossibleDateKey("DD.MM.YY", "3", '2', true)) << "lenient: day 32 stands";
    // An unsupported mask raises the same code here as in NormalizeDateEditText.
    EXPECT_EQ(ErrorCode([] { IsPossibleDateKey("YY.MM.DD", "1", '2', false); }), 20052);

    // The first element spells out std::pair so that the type of the list can be deduced; the
    // others convert to it. "12:5" passes because the 5 may still grow into 50 to 59.
    for (const auto& [text, possible] : {std::pair{"23", true}, {"24", false}, {"2", true}, {"23:59:59", true},
                                         {"23:60", false}, {"12:5", true}, {"12:30:61", false}, {"123", true}})
        EXPECT_EQ(IsPossibleTimeEditText(text), possible) << text;
}

// In-memory edit that keeps text, caret and selection in public fields, so a test can place the
// caret and read back what the typing code did.
class FakeTimeEdit final : public TTimeEditAccess {
public:
    // The caret starts at the end, as after typing. Its initializer must read text_, because the
    // parameter has already been moved from; this works since text_ is declared before selStart_.
    explicit FakeTimeEdit(std::string text) : text_(std::move(text)), selStart_(static_cast<int>(text_.size())) {}
    std::string GetText() const override { return text_; }
    // Leaves the caret where it was, so the code under test has to move it after completing the
    // text.
    void SetText(const std::string& text) override { text_ = text; }
    int GetSelStart() const override { return selStart_; }
    void SetSelStart(int position) override {
        selStart_ = position;
        // Moving the caret drops the selection, so the flag stays set only if SelectAll came after
        // the last move.
        selectedAll_ = false;
    }
    void SelectAll() override { selectedAll_ = true; }

    std::string text_;
    int selStart_;
    bool selectedAll_ = false;
};

// One row per length of the time typing table.
TEST_F(KelDates, TimeTypingRules) {
    // Hours above 23 are cut to 23, and a digit that cannot open the minutes or seconds gets a
    // zero: "126" becomes "12:06". A letter acts as a separator and closes the part before it, so
    // "12:3x" becomes "12:03:" with seconds, but without them nothing can follow and the x is
    // dropped.
    struct Case {
        const char* text;
        bool seconds;
        const char* result;
    } const cases[] = {
        {"x", false, "00:"},        {"7", false, "07"},         {"2", false, "2"},
        {"7x", false, "07:"},       {"24", false, "23"},        {"29", true, "23"},      {"19", false, "19"},
        {"123", false, "12:3"},     {"126", false, "12:06"},    {"12x", false, "12:"},   {"12:", false, "12:"},
        {"12:7", false, "12:07"},   {"12:x", false, "12:"},     {"12:x", true, "12:00:"}, {"12:3", false, "12:3"},
        {"12:3x", true, "12:03:"},  {"12:3x", false, "12:3"},   {"12:34", false, "12:34"},
        {"12:345", true, "12:34:5"}, {"12:347", true, "12:34:07"}, {"12:34x", true, "12:34:"},
        {"12:34:7", true, "12:34:07"}, {"12:34:x", true, "12:34:"}, {"12:34:5", true, "12:34:5"},
        {"12:34:5x", true, "12:34:5"}, {"12:34:56", true, "12:34:56"},
    };
    for (const auto& c : cases) {
        FakeTimeEdit edit(c.text);
        // The last argument is the length of a full text under the mask: 8 with seconds, 5
        // without.
        const bool changed = NormalizeTimeEditText(edit, c.seconds ? "HH:NN:SS" : "HH:NN", c.seconds ? 8 : 5);
        EXPECT_EQ(edit.text_, c.result) << c.text;
        // Here true means that the text changed, unlike in NormalizeDateEditText.
        EXPECT_EQ(changed, std::string(c.text) != c.result) << c.text;
        // After a completion such as "7" to "07" the caret must follow to the new end, or the next
        // key would land inside the text.
        EXPECT_EQ(edit.selStart_, static_cast<int>(edit.text_.size())) << c.text;
    }
}

TEST_F(KelDates, TimeEditConditions) {
    EXPECT_EQ(ErrorCode([] {
                  FakeTimeEdit edit("1");
                  NormalizeTimeEditText(edit, "HH:NN:SS:ZZ", 5);
              }),
              24555);
    // "7" would be completed to "07" under a real mask, so an unchanged text shows that the empty
    // mask stops the rules.
    FakeTimeEdit none("7");
    EXPECT_FALSE(NormalizeTimeEditText(none, "", 5));
    // Typing inside the text, not at its end, changes nothing.
    FakeTimeEdit inside("7");
    inside.selStart_ = 0;
    EXPECT_FALSE(NormalizeTimeEditText(inside, "HH:NN", 5));
    EXPECT_EQ(inside.text_, "7");
    EXPECT_EQ(inside.selStart_, 0);
    // Nine characters exceed the full length of eight, so the text is left as it is.
    FakeTimeEdit tooLong("12:34:567");
    EXPECT_FALSE(NormalizeTimeEditText(tooLong, "HH:NN:SS", 8));
    // A full text is selected.
    FakeTimeEdit full("12:37");
    // False although the text gets selected: the result speaks of the text alone.
    EXPECT_FALSE(NormalizeTimeEditText(full, "HH:NN", 5));
    EXPECT_TRUE(full.selectedAll_);
    FakeTimeEdit completed("12:347");
    EXPECT_TRUE(NormalizeTimeEditText(completed, "HH:NN:SS", 8));
    EXPECT_EQ(completed.text_, "12:34:07");
    // The selection has to come after the text and caret are set, since the fake clears it on a
    // caret move.
    EXPECT_TRUE(completed.selectedAll_);
    // The separator is the local one.
    FormatSettings.TimeSeparator = '.';
    // The 6 cannot open the minutes, so the local separator and a zero are put in: "12.06".
    FakeTimeEdit dotted("126");
    EXPECT_TRUE(NormalizeTimeEditText(dotted, "HH.NN", 5));
    EXPECT_EQ(dotted.text_, "12.06");
}

}  // namespace
