#pragma once
// The accounting periods of the current company (table RR) with their names
// as document numbers carry them, and document keys shown and read back.
//
// Document key: kind (3 characters), two-digit year, series (2), number (6),
// as VFA24FV000123; shown as the kind, a blank, the period's name, the
// series and "/" with the number: VFA 24FV/123.

#include "DateTime.h"

#include <string>
#include <vector>

// An accounting period of a company.
struct TPeriod {
    int RRRR = 0;  // the calendar year
    int RR = 0;
    TDateTime UCOBOD = 0;  // first day
    TDateTime UCOBDO = 0;  // last day
    std::string OZUCOB;    // the name in document numbers
};

// A period name that no period of the company has (the text is the name).
inline constexpr int errUnknownPeriod = 24532;

// Reads the periods of the current company unless they are read already;
// every function below calls it first and takes the first period that
// matches. A failure leaves the periods read before.
void LoadPeriodList();
// The periods as read last, ordered by year.
const std::vector<TPeriod>& PeriodList();
// Forgets the periods (the library's end; the next call reads them again).
void FreePeriodList();

// The name of the period of the year; empty when there is none.
std::string YearToPeriodName(int Year);
std::string ShortYearToPeriodName(int TwoDigitYear);
// As above, but "??" when there is none.
std::string ShortYearToPeriodNameOrMark(int TwoDigitYear);
// The two-digit year of the period of the name; -1 when there is none.
int PeriodNameToShortYear(const std::string& PeriodName);
// The year of the period of the name; -1 when there is none.
int PeriodNameToYear(const std::string& PeriodName);

// Characters 5 to 8 of the code, a year, become the name of its period
// (nothing when it has none); the empty code stays empty.
std::string ReplaceCodeYearByPeriodName(const std::string& Code);
std::string CodeYearToPeriodName(const std::string& Code);
// Characters 5 and 6 of the code, a period's name, become its year; codes
// shorter than 6 stay as they are. EKel errUnknownPeriod for a name no
// period has.
std::string ReplaceCodePeriodByYear(const std::string& Code);
std::string CodePeriodToYear(const std::string& Code);

// The key as shown; the key "XXX" gives message text 573, the empty key the
// empty text, a year or number that is no number the conversion error.
std::string DocKeyToDisplay(const std::string& Key);
std::string FormatDocKey(const std::string& Key);
// The key of a shown number; texts shorter than 6 stay as they are. EKel
// errUnknownPeriod for a period name no period has.
std::string DocDisplayToKey(const std::string& Text);
std::string ParseDocDisplay(const std::string& Text);
