#pragma once
// The configuration definitions: parameter descriptors with their scope
// records, the grid-column record, the configuration errors, the option texts
// of the print parameters and the application kind.
//
// The descriptors are constants; the configuration store is handed one (PIDG)
// with every read and write. Grid-column records are the one exception to
// constness: the default-column selection marks the record it hands out.

#include "KelErrors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// Data type codes of a descriptor.
enum : std::uint8_t {
    cfgBoolean = 0,       // stored as "A"/"N"
    cfgText = 1,          // no descriptor has it; read like cfgString
    cfgFloat = 2,         // number with decimals, "." as decimal point
    cfgDate = 3,          // day count; 0 stands for no date
    cfgInteger = 4,
    cfgString = 5,        // at most 100 characters
    cfgLongText = 6,      // table CFLONGDX
    cfgPicture = 7,       // no accessor takes it
    cfgColumnLayout = 8,  // table CFDXGRID, one TCfgColumnRec per column
};

// The 12 scope parts in key order.
enum : int {
    cfgPartIDM, cfgPartWS, cfgPartUZ, cfgPartSB, cfgPartDE, cfgPartRR,
    cfgPartRD, cfgPartOP, cfgPartRA, cfgPartRS, cfgPartTPDK, cfgPartUN,
    cfgPartCount
};

using TCfgScopeFlags = std::array<bool, cfgPartCount>;

struct TCfgScopeDesc {
    char Kind;                             // 'A' or 'B'; read by nothing
    const TCfgScopeFlags* Permitted;       // parts that may key the value
    const TCfgScopeFlags* AlwaysKeyed;     // parts in the key whatever the pattern
    const TCfgScopeFlags* DefaultPattern;  // pattern while CFPT and CFDF hold none
    std::int32_t TypeNumber;               // TP of CFPT and CFDF
};

// A short string of at most N characters: a length byte, then the characters.
template <std::size_t N>
struct TCfgShortString {
    std::uint8_t Length = 0;
    char Chars[N] = {};

    constexpr TCfgShortString() = default;
    constexpr TCfgShortString(std::string_view text) { Set(text); }

    // A text longer than N is cut, as a short-string assignment cuts it.
    constexpr void Set(std::string_view text) {
        const std::size_t n = text.size() < N ? text.size() : N;
        Length = static_cast<std::uint8_t>(n);
        for (std::size_t i = 0; i < N; ++i)
            Chars[i] = i < n ? text[i] : '\0';
    }
    constexpr std::string_view Get() const { return {Chars, Length <= N ? Length : N}; }
    constexpr void Clear() { Length = 0; }
};

// Edit modes of a grid column.
enum : std::uint8_t {
    cfgEditNormal = 0,
    cfgEditReadOnly = 1,
    cfgEditSkipped = 'S',
};

// The grid-column record: 100 bytes, the layout of a CFDXGRID value.
struct TCfgColumnRec {
    std::uint32_t Width = 0;
    std::int32_t Position = 0;      // -1: none
    std::uint8_t Visible = 0;       // 1 shown
    TCfgShortString<32> Title;      // its length byte is the flag after Visible
    std::uint8_t EditMode = cfgEditNormal;
    TCfgShortString<32> ColumnName;
    TCfgShortString<20> DisplayFormat;  // "Default": title and format from the column kind
    std::uint8_t Reserved[3] = {};
};

static_assert(sizeof(TCfgColumnRec) == 100);
static_assert(offsetof(TCfgColumnRec, Position) == 4);
static_assert(offsetof(TCfgColumnRec, Visible) == 8);
static_assert(offsetof(TCfgColumnRec, Title) == 9);
static_assert(offsetof(TCfgColumnRec, EditMode) == 42);
static_assert(offsetof(TCfgColumnRec, ColumnName) == 43);
static_assert(offsetof(TCfgColumnRec, DisplayFormat) == 76);
static_assert(offsetof(TCfgColumnRec, Reserved) == 97);

using TCfgColumnBytes = std::array<std::uint8_t, sizeof(TCfgColumnRec)>;

// The stored form of a record, little-endian whatever the host.
TCfgColumnBytes ColumnRecToBytes(const TCfgColumnRec& rec);
TCfgColumnRec ColumnRecFromBytes(const TCfgColumnBytes& bytes);

constexpr TCfgColumnRec MakeColumnRec(std::uint32_t width, std::int32_t position, std::uint8_t visible,
                                      std::uint8_t editMode, std::string_view columnName) {
    TCfgColumnRec rec;
    rec.Width = width;
    rec.Position = position;
    rec.Visible = visible;
    rec.EditMode = editMode;
    rec.ColumnName.Set(columnName);
    return rec;
}

// The default of every column-layout descriptor: width 64, no position,
// shown, column name "Default". Writable: the default-column selection marks it.
extern TCfgColumnRec StandardColumnRec;

// A descriptor's compiled default, in the form its data type gives:
// bool (cfgBoolean), double (cfgFloat, cfgDate), int32 (cfgInteger,
// cfgPicture), text (cfgText, cfgString, cfgLongText), record (cfgColumnLayout).
using TCfgDefaultValue = std::variant<bool, double, std::int32_t, std::string_view, TCfgColumnRec*>;

constexpr TCfgDefaultValue CfgDefBool(bool v) { return TCfgDefaultValue(std::in_place_type<bool>, v); }
constexpr TCfgDefaultValue CfgDefFloat(double v) { return TCfgDefaultValue(std::in_place_type<double>, v); }
constexpr TCfgDefaultValue CfgDefInt(std::int32_t v) { return TCfgDefaultValue(std::in_place_type<std::int32_t>, v); }
constexpr TCfgDefaultValue CfgDefText(std::string_view v) { return TCfgDefaultValue(std::in_place_type<std::string_view>, v); }
constexpr TCfgDefaultValue CfgDefColumn(TCfgColumnRec* v) { return TCfgDefaultValue(std::in_place_type<TCfgColumnRec*>, v); }

// Colours of the display fields, as the VCL's clPurple and clWindowText.
constexpr std::int32_t cfgColorPurple = 0x800080;
constexpr std::int32_t cfgColorWindowText = static_cast<std::int32_t>(0xFF000008u);

struct TIDG;
using PIDG = const TIDG*;

// One configuration parameter.
struct TIDG {
    std::uint32_t Id = 0;                   // IDG of the value tables
    const TCfgScopeDesc* Scope = nullptr;
    std::string_view Name{};
    TCfgDefaultValue DefaultValue{};
    std::uint8_t DataType = cfgBoolean;
    PIDG Related = nullptr;                 // followed by nothing
    // Display fields, read by nothing: the column kind by its TActionCode
    // name, a caption, a colour and an auxiliary number.
    std::string_view ColumnKind = "acUnknown";
    std::string_view Caption{};
    std::int32_t Color = 0;
    std::int32_t Aux = 0;
    // A login name or password: its value is never logged or shown.
    bool Secret = false;
};

// Every descriptor in declaration order, both of 140 included.
std::span<const PIDG> CfgDescriptorList();

// Configuration errors.
class EConfigError : public EKel {
public:
    using EKel::EKel;
};

// No company chosen (20085), or the company-bound variant missing (20342).
class ESbNotSet : public EConfigError {
public:
    using EConfigError::EConfigError;
};

// An accounting-year row reads no year (20091).
class ERRNotExist : public EConfigError {
public:
    using EConfigError::EConfigError;
};

// The display text of an option value ("1" to "4") of the print parameters
// 653 to 659; empty for any other parameter or value.
std::string GetParamOptionText(int paramNo, const std::string& value);

// The application kind; nothing in this system sets it, so it is 0 unless
// a host program (or a test) does.
std::uint8_t GetApplicationKind();
void SetApplicationKind(std::uint8_t Kind);

#include "uCfgDef_changes.h"
#include "uCfgDef_params.h"
