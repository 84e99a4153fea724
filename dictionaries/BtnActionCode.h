#pragma once
// Button kinds (TBtnActionCode) and the button-kind table: the click mode,
// caption, glyph, hint, enabled state and toggle group that a coded speed
// button takes from its kind.

#include "BitmapResources.h"
#include "Colors.h"

#include <cstdint>
#include <string>
#include <string_view>

// Every button kind; the names are "bac" and a Czech verb or noun.
enum class TBtnActionCode : std::uint16_t {
#define KEL_BAC(name) name,
#include "BtnActionCodeList.inc"
#undef KEL_BAC
};

inline constexpr int BtnActionCodeCount = 272;

// The value's name as form files store it ("bacOK"); empty outside the enumeration.
std::string_view BtnActionCodeName(TBtnActionCode kind);
// The ordinal of the kind of that name, letter case ignored; -1 if none.
int BtnActionCodeValue(std::string_view name);

// How a row differs from a full row.
enum : std::uint16_t {
    bfShort = 1,             // steps 1 to 3 only: hint, enabled state and group stay
    bfKeepClickMode = 2,     // no step 1
    bfDisabled = 4,          // step 5 with false
    bfHintDisplayOnly = 8,   // step 5 only switches the hint display on
    bfKeepHint = 16,         // no step 4
    bfToggle = 32,           // AllowAllUp before the hint; group index 1
    bfRed = 64,              // the control's colour becomes red before the glyph
};

struct TBtnKindRow {
    TBtnActionCode Kind;
    std::uint8_t ClickMode;
    const char* Caption;
    const char* Glyph;  // bitmap resource, or null for none
    const char* Hint;
    std::uint16_t Flags;
};

// The row of the kind, or null (bacZaraditZp, an ordinal above 271).
const TBtnKindRow* BtnKindRow(TBtnActionCode kind);

// What a row sets, in the order it sets it. The coded speed button is one.
class TBtnKindTarget {
public:
    virtual ~TBtnKindTarget() = default;
    virtual void SetClickMode(std::uint8_t mode) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetColor(TColor color) = 0;
    // The picture resource of that name (registered, and found); null sets no glyph.
    virtual void SetGlyph(const char* resource) = 0;
    virtual void SetAllowAllUp(bool on) = 0;
    virtual void SetHint(const std::string& hint) = 0;
    // Enabled state, hint display and the linked menu item together.
    virtual void SetActive(bool on) = 0;
    virtual void SetShowHint(bool on) = 0;
    virtual void SetGroupIndex(int index) = 0;
};

// Makes the row's settings on the button; false, with nothing set, for a kind
// without a row. A glyph resource that is missing raises EResNotFound before
// anything is set.
bool ApplyBtnKind(TBtnKindTarget& button, TBtnActionCode kind);
void ApplyBtnKindRow(TBtnKindTarget& button, const TBtnKindRow& row);

// Makes the glyph bitmaps of the table known as the program's resources.
void RegisterBtnGlyphs();
// The dictionaries' part of the program's start: the glyphs are registered.
void InitializeDictionaries();

// Full paths of the two files a new button kind is written into: the
// enumeration and the table.
std::string BtnKindListFile();
std::string BtnKindTableFile();
