/*
 * Turns a button kind into settings on a speed button. Names and rows are compile-time tables
 * built from two include files. BtnKindRow finds a row through an index made on first use, and
 * ApplyBtnKind hands that row to ApplyBtnKindRow, which calls the target's setters in a fixed
 * order. A kind without a row leaves the button untouched.
 */
#include "BtnActionCode.h"

#include "SysStrings.h"

#include <array>

namespace {

constexpr std::string_view Names[] = {
#define KEL_BAC(name) #name,
#include "BtnActionCodeList.inc"
#undef KEL_BAC
};
static_assert(std::size(Names) == BtnActionCodeCount);

constexpr TBtnKindRow Rows[] = {
#include "BtnActionCodeTable.inc"
};
// One kind has no row, so 272 kinds need exactly 271 rows.
static_assert(std::size(Rows) == BtnActionCodeCount - 1);

// Row of each ordinal, or -1.
std::array<int, BtnActionCodeCount> MakeIndex() {
    std::array<int, BtnActionCodeCount> index{};
    // -1 marks a kind without a row; 0 is the first row's index.
    index.fill(-1);
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        index[static_cast<std::size_t>(Rows[i].Kind)] = static_cast<int>(i);
    return index;
}

}  // namespace

std::string_view BtnActionCodeName(TBtnActionCode kind) {
    auto i = static_cast<std::size_t>(kind);
    return i < std::size(Names) ? Names[i] : std::string_view();
}

int BtnActionCodeValue(std::string_view name) {
    for (std::size_t i = 0; i < std::size(Names); ++i)
        if (SameText(std::string(Names[i]), std::string(name)))
            return static_cast<int>(i);
    return -1;
}

const TBtnKindRow* BtnKindRow(TBtnActionCode kind) {
    static const std::array<int, BtnActionCodeCount> index = MakeIndex();
    auto i = static_cast<std::size_t>(kind);
    if (i >= index.size() || index[i] < 0)
        return nullptr;
    return &Rows[index[i]];
}

void ApplyBtnKindRow(TBtnKindTarget& button, const TBtnKindRow& row) {
    // The glyph is looked up before anything is set, so that a missing one
    // leaves the button as it was rather than half of the new kind.
    if (row.Glyph) {
        RegisterBtnGlyphs();
        // The result is ignored: the call is made for the exception a missing resource raises.
        FindBitmapResource(row.Glyph);
    }
    if (!(row.Flags & bfKeepClickMode))
        button.SetClickMode(row.ClickMode);
    button.SetCaption(row.Caption);
    if (row.Flags & bfRed)
        button.SetColor(RGB(255, 0, 0));
    button.SetGlyph(row.Glyph);
    // A short row ends here, so hint, enabled state and group index keep what an earlier kind gave
    // them.
    if (row.Flags & bfShort)
        return;
    if (row.Flags & bfToggle)
        button.SetAllowAllUp(true);
    if (!(row.Flags & bfKeepHint))
        button.SetHint(row.Hint);
    if (row.Flags & bfHintDisplayOnly)
        button.SetShowHint(true);
    else
        button.SetActive(!(row.Flags & bfDisabled));
    button.SetGroupIndex(row.Flags & bfToggle ? 1 : 0);
}

bool ApplyBtnKind(TBtnKindTarget& button, TBtnActionCode kind) {
    const TBtnKindRow* row = BtnKindRow(kind);
    if (!row)
        return false;
    ApplyBtnKindRow(button, *row);
    return true;
}

std::string BtnKindListFile() { return KEL_DICTIONARIES_DIR "/BtnActionCodeList.inc"; }

std::string BtnKindTableFile() { return KEL_DICTIONARIES_DIR "/BtnActionCodeTable.inc"; }
