/*
 * Reads, builds and corrects dates and times as text, with separators taken from the global
 * FormatSettings at each call, so a change there affects masks and readers alike. The readers
 * split the text at the separators, convert the parts and turn conversion failures into one error
 * of their own. For typing, NormalizeDateEditText rewrites the text around the character just
 * typed, and IsPossibleDateEditText judges whether the outcome can still become a date;
 * IsPossibleDateKey runs the two in that order. Times follow the same pattern with
 * NormalizeTimeText, which NormalizeTimeEditText applies to an edit.
 */
#include "KelDates.h"

#include "Conversions.h"
#include "DateTime.h"
#include "FormatSettings.h"
#include "KelErrors.h"
#include "SysStrings.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* NotDate = "Input parametr is not date";
constexpr const char* NotDateTime = "Input parametr is not DateTime";

// The parts as typed, not yet converted or checked.
struct TDateParts {
    std::string Day, Month, Year;
};

// The parts before, between and after the first two separators; false when
// either separator is missing. A blank in the year beyond its second
// character ends the year.
bool SplitDate(const std::string& text, char separator, TDateParts& parts) {
    const auto first = text.find(separator);
    if (first == std::string::npos)
        return false;
    const auto second = text.find(separator, first + 1);
    if (second == std::string::npos)
        return false;
    parts.Day = text.substr(0, first);
    parts.Month = text.substr(first + 1, second - first - 1);
    parts.Year = text.substr(second + 1);
    const auto blank = parts.Year.find(' ');
    // blank counts from 0, so the cut needs at least two characters before it: "2003 10:15"
    // becomes "2003" and "03 10:15" becomes "03", while a blank at index 0 or 1 stays in the part.
    if (blank != std::string::npos && blank + 1 > 2)
        parts.Year.resize(blank);
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int ExpandYear(int year) {
    if (year < 50)
        return year + 2000;
    if (year < 100)
        return year + 1900;
    return year;
}

int YearToTwoDigits(int year) {
    if (year <= 100)
        return year;
    // Copy counts from 1, so 2003 gives "03" and then 3.
    return StrToIntDef(Copy(std::to_string(year), 3, 2), 0);
}

TDateTime EndOfMonth(TDateTime date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    // Takes the first of the following month and goes back one day, so leap years need no case
    // here: 15 February 2024 gives 1 March less a day, the 29th. December has to move on to
    // January of the next year.
    if (m == 12) {
        m = 1;
        ++y;
    } else {
        ++m;
    }
    return EncodeDate(y, m, 1) - 1;
}

std::string DateMask() {
    const char s = FormatSettings.DateSeparator;
    return std::string("DD") + s + "MM" + s + "YYYY";
}

std::string ShortDateMask() {
    const char s = FormatSettings.DateSeparator;
    return std::string("DD") + s + "MM" + s + "YY";
}

std::string MonthYearMask() { return std::string("MM") + FormatSettings.DateSeparator + "YYYY"; }

std::string TimeMask() {
    const char s = FormatSettings.TimeSeparator;
    // Minutes are NN because MM already means the month.
    return std::string("HH") + s + "NN" + s + "SS";
}

std::string ShortTimeMask() { return std::string("HH") + FormatSettings.TimeSeparator + "NN"; }

std::string DateTimeMask() { return DateMask() + " " + TimeMask(); }
std::string ShortDateTimeMask() { return ShortDateMask() + " " + TimeMask(); }

TDateTime TextToDate(const std::string& text) {
    if (text.empty())
        return 0;
    TDateParts parts;
    if (!SplitDate(text, FormatSettings.DateSeparator, parts))
        throw EConvertError(NotDate);
    try {
        const int day = StrToInt(parts.Day);
        const int month = StrToInt(parts.Month);
        const int year = ExpandYear(StrToInt(parts.Year));
        return EncodeDate(year, month, day);
    } catch (const EConvertError&) {
        throw EConvertError(NotDate);
    }
}

TDateTime TextToDateTime(const std::string& text) {
    if (text.empty())
        return 0;
    const auto blank = text.find(' ');
    if (blank == std::string::npos)
        throw EConvertError(NotDateTime);
    const std::string datePart = text.substr(0, blank);
    const std::string timePart = text.substr(blank + 1);
    const char sep = FormatSettings.TimeSeparator;
    const auto first = timePart.find(sep);
    if (first == std::string::npos)
        throw EConvertError(NotDateTime);
    const auto second = timePart.find(sep, first + 1);
    if (second == std::string::npos)
        throw EConvertError(NotDateTime);
    try {
        const int hour = StrToInt(timePart.substr(0, first));
        const int minute = StrToInt(timePart.substr(first + 1, second - first - 1));
        // Two characters at most are read for the seconds; what follows them is ignored.
        const int secondValue = StrToInt(timePart.substr(second + 1, 2));
        return TextToDate(datePart) + EncodeTime(hour, minute, secondValue, 0);
    } catch (const EConvertError&) {
        // Also catches the "not date" error of TextToDate, so the caller sees one message
        // whichever half was wrong.
        throw EConvertError(NotDateTime);
    }
}

TDateTime TextToDateLenient(const std::string& text) {
    std::string corrected = text;
    const char sep = FormatSettings.DateSeparator;
    const auto first = corrected.find(sep);
    if (first != std::string::npos) {
        const auto second = corrected.find(sep, first + 1);
        const std::string month =
            corrected.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        // Makes one correction at most, the month before the day. "05.13.2003" becomes
        // "05.12.2003", where first + 2 is the month's second digit; "32.05.2003" becomes
        // "01.05.2003" with the month unchanged.
        if (month == "13")
            corrected[first + 2] = '2';
        else if (corrected.compare(0, 2, "32") == 0)
            corrected.replace(0, 2, "01");
    }
    return TextToDate(corrected);
}

int PackedDateCode(const std::string& text) {
    if (text.empty())
        return 0;
    TDateParts parts;
    if (!SplitDate(text, FormatSettings.DateSeparator, parts)) {
        // The parts that are missing do not convert.
        const auto first = text.find(FormatSettings.DateSeparator);
        // Without a separator first is npos and the whole text becomes the day. The empty month
        // then fails to convert, which ends in EKel 23030.
        parts.Day = text.substr(0, first);
        parts.Month = parts.Year = std::string();
    }
    int day = 0, month = 0, year = 0;
    try {
        day = StrToInt(parts.Day);
        month = StrToInt(parts.Month);
        year = StrToInt(parts.Year);
    } catch (const EConvertError& e) {
        throw EKel(23030, e);
    }
    // The year is not expanded here, so a two-digit year such as 03 is refused as well.
    if (year < 1992)
        throw EKel(23014);
    // 448 is 14 * 32. Real months and days add at most 12 * 32 + 31 = 415, so a later date has a
    // greater code. 15.3.2003 gives 11 * 448 + 3 * 32 + 15 = 5039.
    return (year - 1992) * 448 + month * 32 + day;
}

bool IsCompactDateText(const std::string& text) {
    return text.size() == 6 || (text.size() >= 8 && text.find('/') != std::string::npos);
}

bool IsYearInRange(const std::string& text) {
    int year = 0;
    return TryStrToInt(text, year) && year >= 1951 && year <= 2049;
}

char FindDateSeparator(const std::string& text) {
    // The order of this list decides, not the place in the text: "1-2.3" gives the dot.
    for (char c : {'.', '/', '-', ',', '\\'})
        if (text.find(c) != std::string::npos)
            return c;
    return ' ';
}

char* ReplaceCharInBuffer(char* buffer, char newChar, char oldChar) {
    for (char* p = buffer; *p; ++p)
        if (*p == oldChar)
            *p = newChar;
    return buffer;
}

void ReplaceDateSeparator(std::string& text, char newSeparator, char oldSeparator) {
    if (oldSeparator == newSeparator || oldSeparator == ' ' || text.size() >= 82)
        return;
    std::string copy = text;
    ReplaceCharInBuffer(copy.data(), newSeparator, oldSeparator);
    // Assigning from c_str ends the text at an embedded zero byte, where the replacement stopped
    // too.
    text = copy.c_str();
}

// A text without a separator stays as it is: FindDateSeparator then returns a blank, which
// ReplaceDateSeparator declines.
void FixDateSeparator(std::string& text) { ReplaceDateSeparator(text, FormatSettings.DateSeparator, FindDateSeparator(text)); }

bool NormalizeDateEditText(const std::string& maskText, int caret, std::string& text, bool lenient) {
    if (maskText.empty() || text.empty())
        return false;
    std::string mask = UpperCase(maskText);
    // Brings the mask to the current separator, so that it can equal one of the known masks built
    // with it.
    FixDateSeparator(mask);
    const char sep = FormatSettings.DateSeparator;
    const std::string s(1, sep);
    const std::string known[] = {"DD" + s + "MM" + s + "YYYY", "DD" + s + "MM" + s + "YY", "DD" + s + "MM", "DD",
                                 "YYYY",                       "MM" + s + "YYYY"};
    bool isKnown = false;
    for (const auto& k : known)
        isKnown = isKnown || k == mask;
    if (!isKnown)
        throw EKel(20052);

    const int maskLength = static_cast<int>(mask.size());
    // A caret outside the mask or the text changes nothing, but the mask has been checked by then.
    if (caret < 1 || caret > maskLength || caret > static_cast<int>(text.size()))
        return true;
    // m is the mask letter at the caret and second tells that the letter before it is the same. c
    // is the character just typed and p the one before it.
    const char m = mask[caret - 1];
    const bool second = caret >= 2 && mask[caret - 2] == m;
    const char c = text[caret - 1];
    const char p = caret >= 2 ? text[caret - 2] : '\0';
    // Keeps the first caret - n characters: cut(1) drops the typed character and whatever follows
    // it, cut(2) the one before it too.
    auto cut = [&](int n) { text.resize(static_cast<std::size_t>(std::max(caret - n, 0))); };
    const bool digit = IsDigit(c);
    const bool p1to9 = p >= '1' && p <= '9';

    if (m == 'D' && !second) {
        // No day has a tens digit above 3, so 4 to 9 must be the whole day: "4" becomes "04". A
        // separator with no digit before it is dropped.
        if (c >= '4' && c <= '9') {
            cut(1);
            text += '0';
            text += c;
        } else if (c == sep) {
            cut(1);
        }
    } else if (m == 'D') {
        if (p == '0') {
            if (c == '0' || c == sep)
                cut(1);
        } else if (p == '1' || p == '2') {
            // A separator after one digit completes the day: "1." becomes "01". The separator is
            // not put back here; the branch for m == sep inserts it when the next digit comes.
            if (c == sep) {
                cut(2);
                text += '0';
                text += p;
            }
        } else if (p == '3') {
            // After a 3 the digits 0 and 1 stand, 2 stands only when lenient, and 3 to 9 are
            // dropped.
            if (c == '2') {
                if (!lenient)
                    cut(1);
            } else if (c >= '3' && c <= '9') {
                cut(1);
            } else if (c == sep) {
                cut(2);
                text += "03";
            }
        }
    } else if (m == 'M' && !second) {
        // Only 0 and 1 can begin a two-digit month, so "5" becomes "05".
        if (c >= '2' && c <= '9') {
            cut(1);
            text += '0';
            text += c;
        } else if (c == sep) {
            cut(1);
        }
    } else if (m == 'M') {
        // After a 0 the digits 1 to 9 stand. After a 1 the digits 0, 1 and 2 stand, and 3 only
        // when lenient; 1 and 2 need no branch, as they are left alone.
        if (c == '0') {
            if (p == '0')
                cut(1);
        } else if (c == '3') {
            if (!(lenient || !p1to9))
                cut(1);
        } else if (c >= '4' && c <= '9') {
            if (p1to9)
                cut(1);
        } else if (c == sep) {
            // "0." loses its separator because there is no month 0, while "1." becomes "01".
            if (p == '0') {
                cut(1);
            } else if (p == '1') {
                cut(2);
                text += "01";
            }
        }
    } else if (m == 'Y') {
        if (c == sep)
            cut(1);
    } else if (m == sep) {
        // A digit typed where the mask has a separator belongs to the next group. With DD.MM.YYYY,
        // "054" becomes "05.4", and the call for caret 4 makes it "05.04". mask[caret] is the
        // letter after the separator, since caret counts from 1; the test against maskLength keeps
        // it inside the mask. A year needs no second call, because its rule concerns separators
        // only.
        if (digit && caret < maskLength) {
            cut(1);
            text += sep;
            text += c;
            if (mask[caret] != 'Y')
                NormalizeDateEditText(maskText, caret + 1, text, lenient);
        }
    }
    return true;
}

namespace {

// Begins with one part, so n separators give n + 1 parts, empty ones included, and the empty text
// gives one empty part.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c); });
}

}  // namespace

bool IsPossibleDateEditText(const std::string& maskText, const std::string& text, bool lenient) {
    std::string mask = UpperCase(maskText);
    FixDateSeparator(mask);
    const std::vector<std::string> groups = SplitAt(mask, FormatSettings.DateSeparator);
    const std::vector<std::string> parts = SplitAt(text, FormatSettings.DateSeparator);
    // Parts are matched to mask groups by index below, so there may not be more parts than groups.
    if (parts.size() > groups.size())
        return true;
    // -1 marks a part not typed yet, which keeps it apart from a typed 0.
    int day = -1, month = -1, year = -1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& group = groups[i];
        const std::string& part = parts[i];
        // A part is whole at its width, or when a separator follows it.
        if (part.empty() || (part.size() < group.size() && i + 1 == parts.size()))
            continue;
        // With the length limited to the group's width, the number stays small enough for
        // std::stoi with the masks built here.
        if (!AllDigits(part) || part.size() > group.size() || group.empty())
            return true;
        const int value = std::stoi(part);
        switch (group[0]) {
        case 'D': day = value; break;
        case 'M': month = value; break;
        case 'Y':
            // A year counts only at its full width, even when a separator follows, so "20" under
            // YYYY is not taken for the year 20.
            if (part.size() == group.size())
                year = group.size() == 2 ? ExpandYear(value) : value;
            break;
        default: return true;
        }
    }
    if (day >= 0 && (day < 1 || day > (lenient ? 32 : 31)))
        return false;
    if (month >= 0 && (month < 1 || month > (lenient ? 13 : 12)))
        return false;
    // A two-digit "00" has become 2000 by now, so only "0000" gets here as 0.
    if (year == 0)
        return false;
    // Day 32 and month 13 come this far only when lenient, and no month length applies to them.
    // With both parts typed, "29.02." may stand but "29.02.2003" may not, since that February has
    // 28 days.
    if (day < 0 || month < 0 || day == 32 || month == 13)
        return true;
    // A year 2000 stands for one not typed yet: its February has 29 days.
    return day <= DaysInMonth(year > 0 ? year : 2000, month);
}

bool IsPossibleDateKey(const std::string& mask, const std::string& text, char key, bool lenient) {
    const std::string typed = text + key;
    std::string completed = typed;
    // typed is never empty, so false means an empty mask, for which any key may stand. With
    // DD.MM.YYYY, key 5 after "3" is cut back to "3" and refused; key 2 after "31.0" survives the
    // rules, but no February has 31 days.
    if (!NormalizeDateEditText(mask, static_cast<int>(typed.size()), completed, lenient))
        return true;
    // The rules cut a key whose day or month cannot be; they leave the text as it was.
    return completed != text && IsPossibleDateEditText(mask, completed, lenient);
}

bool IsPossibleTimeEditText(const std::string& text) {
    const std::vector<std::string> parts = SplitAt(text, FormatSettings.TimeSeparator);
    constexpr int last[] = {23, 59, 59};
    for (std::size_t i = 0; i < parts.size() && i < std::size(last); ++i) {
        // Judges the first two characters of a part and passes an unfinished one: "2" may stand,
        // "24" as the hour may not. Parts after the third are not looked at.
        const std::string whole = parts[i].substr(0, 2);
        if (whole.size() == 2 && AllDigits(whole) && std::stoi(whole) > last[i])
            return false;
    }
    return true;
}

bool NormalizeTimeText(std::string& text, bool withSeconds) {
    const std::string original = text;
    const char sep = FormatSettings.TimeSeparator;
    const std::size_t n = text.size();
    auto ch = [&](std::size_t i) { return text[i - 1]; };  // 1-based
    auto digitIn = [](char c, char low, char high) { return c >= low && c <= high; };
    // The length tells which place was typed last, so the text has to be normalized after each
    // character for the rules to fit.
    switch (n) {
    // A digit above 2 must be the whole hour and is left to the next key's separator: "7" becomes
    // "07". Something other than a digit gives hour 00 and a separator.
    case 1:
        if (!IsDigit(ch(1)))
            text = std::string("00") + sep;
        else if (digitIn(ch(1), '3', '9'))
            text = std::string("0") + ch(1);
        break;
    // "1:" becomes "01:", and an hour above 23 is lowered to it: "27" becomes "23".
    case 2:
        if (!IsDigit(ch(2)))
            text = std::string("0") + ch(1) + sep;
        else if (ch(1) == '2' && digitIn(ch(2), '4', '9'))
            text[1] = '3';
        break;
    case 3:
    // Places 3 and 6 belong to separators, so a digit there opens the next part: "124" becomes
    // "12:4" and "127" becomes "12:07". Another character is replaced by the separator.
    case 6: {
        const char c = ch(n);
        const std::string head = text.substr(0, n - 1);
        if (digitIn(c, '0', '5'))
            text = head + sep + c;
        else if (digitIn(c, '6', '9'))
            text = head + sep + '0' + c;
        else if (c != sep)
            text = head + sep;
        break;
    }
    // The tens of the minutes: "12:7" becomes "12:07". A character that is no digit gives "12:00:"
    // with seconds, and without them is dropped.
    case 4: {
        const char c = ch(4);
        const std::string head = text.substr(0, 3);
        if (digitIn(c, '6', '9'))
            text = head + '0' + c;
        else if (!IsDigit(c))
            text = withSeconds ? head + "00" + sep : head;
        break;
    }
    // A character other than a digit after one minute digit completes the minutes when seconds
    // follow, "12:3:" to "12:03:", and is dropped otherwise.
    case 5:
        if (!IsDigit(ch(5)))
            text = withSeconds ? text.substr(0, 3) + '0' + ch(4) + sep : text.substr(0, 4);
        break;
    // The tens of the seconds follow the minutes' rule, but a character that is no digit is
    // dropped.
    case 7: {
        const char c = ch(7);
        if (digitIn(c, '6', '9'))
            text = text.substr(0, 6) + '0' + c;
        else if (!digitIn(c, '0', '5'))
            text.resize(6);
        break;
    }
    case 8:
        if (!IsDigit(ch(8)))
            text.resize(7);
        break;
    default: break;
    }
    return text != original;
}

bool NormalizeTimeEditText(TTimeEditAccess& edit, const std::string& mask, int maxLength) {
    if (mask.empty())
        return false;
    const bool withSeconds = mask == TimeMask();
    if (!withSeconds && mask != ShortTimeMask())
        throw EKel(24555);
    std::string text = edit.GetText();
    // Acts only with the caret at the end of the text; a caret further left means an edit inside
    // it, which the rules by length do not fit.
    if (text.empty() || text.size() > 8 || static_cast<int>(text.size()) > edit.GetSelStart())
        return false;
    const bool changed = NormalizeTimeText(text, withSeconds);
    if (changed)
        edit.SetText(text);
    // Read again after SetText, so that the caret and the length test follow what the edit now
    // holds.
    const std::string now = edit.GetText();
    edit.SetSelStart(static_cast<int>(now.size()));
    // A full edit is selected whole, after the caret is placed, so that the next key starts a new
    // time.
    if (static_cast<int>(now.size()) == maxLength)
        edit.SelectAll();
    return changed;
}
