// The menu item catalogue: names, captions, group indexes, shortcuts.

#include "uMenu.h"

#include "KelErrors.h"
#include "KelTexts.h"
#include "Menus.h"
#include "SysStrings.h"

#include <array>

namespace {

struct TItemRow {
    Word Ordinal;
    const char* Name;
    const char* Caption;
    Byte GroupIndex;
    const char* ShortCut;
    bool Disabled;
    bool Given;  // the caption is the system's own
};
constexpr TItemRow kItems[] = {
#include "uMenuItems.inc"
};

// Rows by ordinal; the free ordinal stays empty.
const std::array<const TItemRow*, kItemTypeHigh + 1>& RowsByOrdinal() {
    static const auto rows = [] {
        std::array<const TItemRow*, kItemTypeHigh + 1> byOrdinal{};
        for (const TItemRow& row : kItems)
            byOrdinal[row.Ordinal] = &row;
        return byOrdinal;
    }();
    return rows;
}

const TItemRow* RowOf(Word Kind) { return Kind <= kItemTypeHigh ? RowsByOrdinal()[Kind] : nullptr; }

}  // namespace

void SetupItem(TMenuItem& Item, Word Kind) {
    const TItemRow* row = RowOf(Kind);
    if (!row)
        return;
    // The one caption that is a message text rather than a fixed one.
    Item.SetCaption(Kind == itDoplnInfo ? GetText(1019) : std::string(row->Caption));
    if (row->GroupIndex)
        Item.SetGroupIndex(row->GroupIndex);
    if (*row->ShortCut)
        Item.SetShortCut(TextToShortCut(row->ShortCut));
    if (row->Disabled)
        Item.SetEnabled(false);
}

void ItemName(Word Kind, std::string& Name) {
    const TItemRow* row = RowOf(Kind);
    Name = row ? row->Name : "";
}

std::string ItemName(Word Kind) {
    std::string name;
    ItemName(Kind, name);
    return name;
}

Word ItemByName(const std::string& Name) {
    // Type information compares enumeration names without regard to case.
    for (const TItemRow& row : kItems)
        if (SameText(Name, row.Name))
            return row.Ordinal;
    throw EKel(20156);
}

std::string ItemShortCutText(Word Kind) {
    const TItemRow* row = RowOf(Kind);
    return row ? row->ShortCut : "";
}
