#pragma once
// Column kinds (unit uACodeDf) and the column-kind dictionary: what a column
// of each kind is typed, shown, checked, bound and captioned with.

#include "VclTypes.h"
#include "uDataType.h"

#include <cstdint>
#include <string>
#include <string_view>

// Every column kind. Value names are "ac" + (as a rule) the column's name.
enum class TActionCode : std::uint16_t {
#define KEL_AC(name) ac##name,
#include "ActionCodeList.inc"
#undef KEL_AC
};

// Values of the enumeration; the dictionary's table covers the first
// ActionCodeTableCount of them.
inline constexpr int ActionCodeCount = 2183;
inline constexpr int ActionCodeTableCount = 2182;

// Value names as the enumeration carries them ("acA1", "acSumaDO"); empty for
// a number outside the enumeration.
std::string_view EnumName(TActionCode Value);
// The ordinal of the kind of that name, letter case ignored; -1 if none.
// Callers build the name as "ac" + a column name.
int ActionCodeValue(std::string_view Name);

// The eleven values of a column kind, in the order of the lookup's outputs.
struct TActionCodeInfo {
    std::uint8_t CharClass = 0;
    TEditCharCase CharCase = ecNormal;
    TDataType DataType = dtString;
    std::string DisplayFormat;
    bool Required = false;
    std::string FieldName;
    int MaxLength = 0;
    std::string Title;
    std::string Description;
    bool HasCodeList = false;
    TAlignment Alignment = taLeftJustify;

    bool operator==(const TActionCodeInfo&) const = default;
};

// Describes a kind. True when the dictionary holds it; on false every output
// holds its default. Date masks and the shared display formats are taken as
// they stand at the call. Raises nothing.
bool GetActionCodeInfo(TActionCode Kind, std::uint8_t& CharClass, TEditCharCase& CharCase,
                       TDataType& DataType, std::string& DisplayFormat, bool& Required,
                       std::string& FieldName, int& MaxLength, std::string& Title,
                       std::string& Description, bool& HasCodeList, TAlignment& Alignment);
bool GetActionCodeInfo(TActionCode Kind, TActionCodeInfo& Info);

// True for the kinds whose values are secrets (passwords): an edit built on
// such a kind shows its text masked.
bool ActionCodeHidesInput(TActionCode Kind);

// The program-wide display formats of the core: money amounts, values in whole
// units and exchange rates. Nothing in the program assigns them.
extern std::string AmountDisplayFormat;        // "0.00"
extern std::string WholeNumberDisplayFormat;   // "0"
extern std::string ExchangeRateDisplayFormat;  // "0.0000000"
