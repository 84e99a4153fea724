/*
 * Answers what an action code stands for: its name, its ordinal for a given name, and the editing
 * and display properties of a field of that kind. The names and property rows are constant tables
 * generated from two include files, and a compile-time index leads from an ordinal to its row.
 * Display formats are not stored ready-made but worked out on each query, so they follow the
 * current format variables and date masks.
 */
#include "ActionCode.h"

#include "FormatSettings.h"
#include "KelDates.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

// These are variables, not constants: a new value shows in the next GetActionCodeInfo call, while
// information fetched earlier keeps its old format.
std::string AmountDisplayFormat = "0.00";
std::string WholeNumberDisplayFormat = "0";
std::string ExchangeRateDisplayFormat = "0.0000000";

namespace {

// Where a row's display format comes from.
enum TFormatSource : std::uint8_t {
    fsNone,
    fsLiteral,
    fsAmount,
    fsWholeNumber,
    fsExchangeRate,
    fsDateMask,
    fsShortDateMask,
    fsDateTimeMask,
    fsShortDateTimeMask,
    fsMonthYearMask,
    fsTimeMask,
    fsDayMonth,  // "DD" + date separator + "MM", built by the row itself
};

// A maximum length equal to the length of the row's display format.
constexpr int kLenOfFormat = -1;

struct TRow {
    TActionCode Kind;
    std::uint8_t CharClass;
    TEditCharCase CharCase;
    TDataType DataType;
    TFormatSource Source;
    const char* Format;
    bool Required;
    const char* FieldName;
    int MaxLength;
    const char* Title;
    const char* Description;
    bool HasCodeList;
    TAlignment Alignment;
};

// The include file is expanded with KEL_ROW defined as one initialiser, so its arguments must
// follow the field order of TRow. The rows themselves may stand in any order, since they are found
// through kRowOf.
constexpr TRow kRows[] = {
#define KEL_ROW(kind, cls, chcase, type, source, format, required, field, length, title, description, list, align) \
    {TActionCode::ac##kind, cls, chcase, type, source, format, required, field, length, title, description, list, align},
#include "ActionCodeTable.inc"
#undef KEL_ROW
};

// EnumName uses the ordinal as an index here, so the list must follow the order of the
// enumeration. The assertion below catches a missing or extra name, but not two that are swapped.
constexpr std::string_view kNames[] = {
#define KEL_AC(name) "ac" #name,
#include "ActionCodeList.inc"
#undef KEL_AC
};
static_assert(std::size(kNames) == ActionCodeCount);

// Row of each ordinal, -1 where the kind has none.
constexpr auto kRowOf = [] {
    std::array<std::int16_t, ActionCodeCount> index{};
    // Zero is a valid row number, so the entries need -1 to mark kinds without a row. If a kind
    // had two rows, the later one would win.
    index.fill(-1);
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        index[static_cast<std::size_t>(kRows[i].Kind)] = static_cast<std::int16_t>(i);
    return index;
}();

std::string FormatOf(const TRow& row) {
    switch (row.Source) {
    case fsNone: return {};
    case fsLiteral: return row.Format;
    case fsAmount: return AmountDisplayFormat;
    case fsWholeNumber: return WholeNumberDisplayFormat;
    case fsExchangeRate: return ExchangeRateDisplayFormat;
    case fsDateMask: return DateMask();
    case fsShortDateMask: return ShortDateMask();
    case fsDateTimeMask: return DateTimeMask();
    case fsShortDateTimeMask: return ShortDateTimeMask();
    case fsMonthYearMask: return MonthYearMask();
    case fsTimeMask: return TimeMask();
    case fsDayMonth: return std::string("DD") + FormatSettings.DateSeparator + "MM";
    }
    // Reached only if Source holds a value outside the enumeration, as each named source returns
    // above.
    return {};
}

// Folds ASCII letters alone and ignores the locale, so the sort order and the search in
// ActionCodeValue cannot drift apart.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool LessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return UpperAscii(x) < UpperAscii(y); });
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

}  // namespace

std::string_view EnumName(TActionCode Value) {
    const auto i = static_cast<std::size_t>(Value);
    // An ordinal beyond the table gives an empty name instead of reading past its end.
    return i < std::size(kNames) ? kNames[i] : std::string_view();
}

int ActionCodeValue(std::string_view Name) {
    // The ordinals are sorted by name once, on the first call, and the names themselves stay in
    // place. The sort and the binary search must use the same comparison, or existing names could
    // be missed.
    static const std::vector<std::uint16_t> order = [] {
        std::vector<std::uint16_t> v(std::size(kNames));
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<std::uint16_t>(i);
        std::sort(v.begin(), v.end(), [](std::uint16_t a, std::uint16_t b) { return LessIgnoringCase(kNames[a], kNames[b]); });
        return v;
    }();
    const auto it = std::lower_bound(order.begin(), order.end(), Name,
                                     [](std::uint16_t a, std::string_view n) { return LessIgnoringCase(kNames[a], n); });
    // lower_bound gives the first name not less than the one sought, which may be a different
    // name, so equality is checked separately. A match returns the ordinal stored at that
    // position, not the position: "acpassword" gives the ordinal of acPASSWORD.
    if (it == order.end() || !EqualIgnoringCase(kNames[*it], Name))
        return -1;
    return *it;
}

bool GetActionCodeInfo(TActionCode Kind, std::uint8_t& CharClass, TEditCharCase& CharCase,
                       TDataType& DataType, std::string& DisplayFormat, bool& Required,
                       std::string& FieldName, int& MaxLength, std::string& Title,
                       std::string& Description, bool& HasCodeList, TAlignment& Alignment) {
    // All outputs are reset before the lookup, so a caller that reuses its variables finds neutral
    // values, not those of the previous kind, when the result is false.
    CharClass = 0;
    CharCase = ecNormal;
    DataType = dtString;
    DisplayFormat.clear();
    Required = false;
    FieldName.clear();
    MaxLength = 0;
    Title.clear();
    Description.clear();
    HasCodeList = false;
    Alignment = taLeftJustify;

    const auto ordinal = static_cast<std::size_t>(Kind);
    // The range test must come first, since the second condition uses the ordinal as an index.
    if (ordinal >= kRowOf.size() || kRowOf[ordinal] < 0)
        return false;
    const TRow& row = kRows[kRowOf[ordinal]];
    CharClass = row.CharClass;
    CharCase = row.CharCase;
    DataType = row.DataType;
    DisplayFormat = FormatOf(row);
    Required = row.Required;
    FieldName = row.FieldName;
    // DisplayFormat has to be set before this line, because a length of kLenOfFormat is measured
    // from it: a day and month format "DD.MM" gives 5.
    MaxLength = row.MaxLength == kLenOfFormat ? static_cast<int>(DisplayFormat.size()) : row.MaxLength;
    Title = row.Title;
    Description = row.Description;
    HasCodeList = row.HasCodeList;
    Alignment = row.Alignment;
    return true;
}

bool GetActionCodeInfo(TActionCode Kind, TActionCodeInfo& Info) {
    return GetActionCodeInfo(Kind, Info.CharClass, Info.CharCase, Info.DataType, Info.DisplayFormat, Info.Required,
                             Info.FieldName, Info.MaxLength, Info.Title, Info.Description, Info.HasCodeList,
                             Info.Alignment);
}

// The decision rests on this fixed pair of kinds and not on the property table, so a further kind
// with hidden input has to be added here.
bool ActionCodeHidesInput(TActionCode Kind) {
    return Kind == TActionCode::acPASSWORD || Kind == TActionCode::acEMAIL_ZAL_HESLO;
}
