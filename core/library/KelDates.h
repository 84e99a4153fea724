#pragma once
// Dates and times of the common library: two-digit years, masks built from
// the format settings' separators, readers of typed date texts, the packed
// date code and the rules that complete a date or time while it is typed.

#include "DateTime.h"

#include <string>

// Below 50 plus 2000, below 100 plus 1900, else as it is.
int ExpandYear(int year);
// Above 100 the third and fourth digits (2003 gives 3), else as it is.
int YearToTwoDigits(int year);
// The month's last day, without the time of day.
TDateTime EndOfMonth(TDateTime date);

// Masks of the letters D M Y H N S with the current separators.
std::string DateMask();           // DD.MM.YYYY
std::string ShortDateMask();      // DD.MM.YY
std::string MonthYearMask();      // MM.YYYY
std::string DateTimeMask();       // DD.MM.YYYY HH:NN:SS
std::string ShortDateTimeMask();  // DD.MM.YY HH:NN:SS
std::string TimeMask();           // HH:NN:SS
std::string ShortTimeMask();      // HH:NN

// day.month.year with the date separator; a time after the year is ignored.
// 0 for the empty text; EConvertError "Input parametr is not date".
TDateTime TextToDate(const std::string& text);
// The date, a blank and hours:minutes:seconds; 0 for the empty text;
// EConvertError "Input parametr is not DateTime".
TDateTime TextToDateTime(const std::string& text);
// TextToDate that reads month 13 as 12 and day 32 as day 1.
TDateTime TextToDateLenient(const std::string& text);
// (year - 1992) * 448 + month * 32 + day; 0 for the empty text. EKel 23030
// when a part is no number, 23014 for a year before 1992.
int PackedDateCode(const std::string& text);
bool IsCompactDateText(const std::string& text);
// A whole number from 1951 to 2049.
bool IsYearInRange(const std::string& text);

// The first of . / - , \ in the text; a blank when there is none.
char FindDateSeparator(const std::string& text);
// Every oldSeparator becomes newSeparator, unless they are equal, the old
// one is a blank or the text has 82 characters or more.
void ReplaceDateSeparator(std::string& text, char newSeparator, char oldSeparator);
// The text's own separator becomes the current date separator.
void FixDateSeparator(std::string& text);
char* ReplaceCharInBuffer(char* buffer, char newChar, char oldChar);

// Completes and corrects a date while it is typed into an edit with the mask
// (DD.MM.YYYY, DD.MM.YY, DD.MM, DD, YYYY or MM.YYYY; EKel 20052 for another):
// caret is the 1-based place of the character just typed. Lenient lets day
// 32 and month 13 stand. False only for an empty mask or text.
bool NormalizeDateEditText(const std::string& mask, int caret, std::string& text, bool lenient);

// Whether a date typed so far into an edit with the date mask can still be a
// date that exists: every whole part within its range, the day within its
// month (29 in a February whose year is not typed yet) and, once the year is
// whole, within that year's month. Lenient lets day 32 and month 13 stand,
// as the lenient reader takes them. A text of another shape than the mask's
// is left to the reader.
bool IsPossibleDateEditText(const std::string& mask, const std::string& text, bool lenient);
// Whether a key typed at the end of a date edit's text can stand: the typing
// rules above keep it, and the date they make can still exist (EKel 20052
// for a mask the rules do not know).
bool IsPossibleDateKey(const std::string& mask, const std::string& text, char key, bool lenient);
// Whether a time typed so far (HH:NN or HH:NN:SS) can still exist: every
// whole part within 0..23 or 0..59.
bool IsPossibleTimeEditText(const std::string& text);

// What NormalizeTimeEditText needs of a masked edit.
class TTimeEditAccess {
public:
    virtual ~TTimeEditAccess() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual int GetSelStart() const = 0;
    virtual void SetSelStart(int position) = 0;
    virtual void SelectAll() = 0;
};

// Completes a time typed at the end of the edit with the mask HH:NN or
// HH:NN:SS (EKel 24555 for another); true when the edit's text changed.
bool NormalizeTimeEditText(TTimeEditAccess& edit, const std::string& mask, int maxLength);
// The same rules on a text alone: true when they changed it.
bool NormalizeTimeText(std::string& text, bool withSeconds);
