/*
 * Translates between calendar years and period names by searching one process-wide list, and uses
 * that to rewrite codes and document keys. The lookups pass through FindYear or FindName, which
 * load the list first, so a change of company is noticed at the next lookup. Names, years and keys
 * are cut out by fixed character positions counted from 1, hence a period name inside a code has
 * to be exactly two characters long.
 */
#include "uPeriods.h"

#include "Conversions.h"
#include "KelConvert.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelTexts.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uCfgHooks.h"
#include "uRequiredHook.h"
#include "uSqlBuild.h"

namespace {

struct TPeriodList {
    int Company = -1;  // -1: read for no company yet
    std::vector<TPeriod> Entries;
};

TPeriodList& List() {
    static TPeriodList list;
    return list;
}

int CurrentCompany() { return RequiredHook(CompanyIdHook, "CompanyIdHook")(); }

// The pointer leads into the shared list and holds only until the next reload or FreePeriodList,
// so callers copy what they need at once.
const TPeriod* FindYear(int year) {
    LoadPeriodList();
    for (const TPeriod& period : List().Entries)
        if (period.RRRR == year)
            return &period;
    return nullptr;
}

const TPeriod* FindName(const std::string& name) {
    LoadPeriodList();
    for (const TPeriod& period : List().Entries)
        if (period.OZUCOB == name)
            return &period;
    return nullptr;
}

}  // namespace

void LoadPeriodList() {
    TPeriodList& list = List();
    const int company = CurrentCompany();
    // An empty list never counts as read: a company without periods is queried again at each
    // lookup.
    if (!list.Entries.empty() && company == list.Company)
        return;
    RequireTableNameHook();
    std::string physical;
    PhysicalTableNameHook("RR", -1, physical);
    // Read whole before the list takes it, so that a failure midway leaves
    // no half list that would pass for the company's.
    std::vector<TPeriod> entries;
    TqrWrk work;
    work.Query->SetSQL(" SELECT * FROM " + physical + " ORDER BY RRRR");
    // Both row statuses deliver a row; any other status ends the reading.
    for (std::uint8_t status = work.Query->Execute(); status == fsRow || status == fsRowStatus2;
         status = work.Query->Fetch())
        entries.push_back({work.Query->FieldByName("RRRR").AsInteger(), work.Query->FieldByName("RR").AsInteger(),
                           work.Query->FieldByName("UCOBOD").AsDate(), work.Query->FieldByName("UCOBDO").AsDate(),
                           work.Query->FieldByName("OZUCOB").GetAsString()});
    // List and company change together, after the last fetch, so the company number always tells
    // whose periods are held.
    list.Entries = std::move(entries);
    list.Company = company;
}

// Does not load anything itself: the list is empty before the first lookup and may still be that
// of the previous company until LoadPeriodList runs.
const std::vector<TPeriod>& PeriodList() { return List().Entries; }

void FreePeriodList() { List() = TPeriodList(); }

std::string YearToPeriodName(int Year) {
    const TPeriod* period = FindYear(Year);
    return period ? period->OZUCOB : std::string();
}

std::string ShortYearToPeriodName(int TwoDigitYear) { return YearToPeriodName(ExpandYear(TwoDigitYear)); }

std::string ShortYearToPeriodNameOrMark(int TwoDigitYear) {
    const std::string name = ShortYearToPeriodName(TwoDigitYear);
    return name.empty() ? "??" : name;
}

int PeriodNameToShortYear(const std::string& PeriodName) {
    const TPeriod* period = FindName(PeriodName);
    return period ? YearToTwoDigits(period->RRRR) : -1;
}

// The period's own year: going through two digits would turn a period of
// 2050 into 1950.
int PeriodNameToYear(const std::string& PeriodName) {
    const TPeriod* period = FindName(PeriodName);
    return period ? period->RRRR : -1;
}

// With a period named 24 for 2024, "ABCD2024XY" becomes "ABCD24XY". A year part that is no number
// is looked up as -1.
std::string ReplaceCodeYearByPeriodName(const std::string& Code) {
    if (Code.empty())
        return Code;
    const int year = StrToIntDef(Copy(Code, 5, 4), -1);
    return Copy(Code, 1, 4) + YearToPeriodName(year) + Copy(Code, 9, static_cast<int>(Code.size()));
}

std::string CodeYearToPeriodName(const std::string& Code) { return ReplaceCodeYearByPeriodName(Code); }

// The reverse direction: "ABCD24XY" becomes "ABCD2024XY" when the period named 24 belongs to 2024,
// so the code grows by two characters.
std::string ReplaceCodePeriodByYear(const std::string& Code) {
    if (Code.size() < 6)
        return Code;
    const std::string name = Copy(Code, 5, 2);
    const int year = PeriodNameToYear(name);
    // A -1 in place of the year would make a code of no period at all.
    if (year == -1)
        throw EKel(errUnknownPeriod, name);
    return Copy(Code, 1, 4) + IntToStr(year) + Copy(Code, 7, static_cast<int>(Code.size()));
}

std::string CodePeriodToYear(const std::string& Code) { return ReplaceCodePeriodByYear(Code); }

std::string DocKeyToDisplay(const std::string& Key) {
    if (Key == "XXX")
        return GetText(573);
    if (Key.empty())
        return Key;
    // In VFA24FV000123 the year is at 4, the series at 6 and the number at 8; reading the number
    // as an integer drops its leading zeros, which gives VFA 24FV/123.
    const int year = StrToInt(Copy(Key, 4, 2));
    const int number = StrToInt(Copy(Key, 8, 6));
    return Copy(Key, 1, 3) + " " + ShortYearToPeriodNameOrMark(year) + Trim(Copy(Key, 6, 2)) + "/" + IntToStr(number);
}

std::string FormatDocKey(const std::string& Key) { return DocKeyToDisplay(Key); }

std::string DocDisplayToKey(const std::string& Text) {
    if (Text.size() < 6)
        return Text;
    const std::string name = Copy(Text, 5, 2);
    const int year = PeriodNameToShortYear(name);
    // Written as -01 the key would name a year that is none.
    if (year == -1)
        throw EKel(errUnknownPeriod, name);
    // From VFA 24FV/123 this takes VFA, the year found for 24, and FV; the blank at 4 and the
    // slash at 9 are skipped. The year is padded to two digits, so 2005 is written as 05.
    std::string key = Copy(Text, 1, 3) + FormatFloat("00", year) + Copy(Text, 7, 2);
    // A text that ends before position 10 has no number and gives a key without one, as VFA24FV;
    // otherwise 123 is padded back to 000123.
    if (Text.size() >= 10)
        key += FormatFloat("000000", StrToIntSafe(Copy(Text, 10, 6)));
    return key;
}

std::string ParseDocDisplay(const std::string& Text) { return DocDisplayToKey(Text); }
