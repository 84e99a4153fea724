// A cell's text: its room in the item, a heap room past it, and a text
// written from a part of itself.
#include "Grids__celltext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks a text cell by round trips: each test assigns a text, then compares what the cell reports
// with a string or literal kept beside it. The lengths around kInline matter most, because texts
// up to that length must lie inside the object and longer ones outside it. The later tests check
// when a room is kept, when it is given back, and what happens if the source lies in the cell
// itself.
constexpr std::size_t kInline = TCellText::kInlineRoom;

TEST(CellText, EachLengthReadsBackAndLiesWhereItsSizeSays) {
    struct TCase {
        std::size_t Size;
        bool InItem;
    };
    const std::vector<TCase> Cases = {
               {0, true}, {1, true}, {kInline - 1, true}, {kInline, true}, {kInline + 1, false}, {5000, false}};
    for (const TCase& Case : Cases) {
        std::string Text(Case.Size, 'a');
        for (std::size_t I = 0; I < Text.size(); ++I)
            Text[I] = static_cast<char>('a' + I % 26);
        TCellText Cell;
        Cell.assign(Text);
        // The cell's own bytes run from Item to Item + sizeof Cell, so a data pointer outside that
        // range means the text has a room elsewhere.
        const auto* Item = reinterpret_cast<const char*>(&Cell);
        const bool InItem = Cell.data() >= Item && Cell.data() < Item + sizeof Cell;
        EXPECT_EQ(Cell.view(), Text) << Case.Size;
        EXPECT_EQ(Cell.str(), Text) << Case.Size;
        EXPECT_EQ(Cell.size(), Case.Size);
        EXPECT_EQ(Cell.empty(), Case.Size == 0);
        EXPECT_EQ(InItem, Case.InItem) << Case.Size;
        EXPECT_GE(Cell.capacity(), Case.Size);
    }
}

TEST(CellText, AViewOfNoTextEmptiesTheCell) {
    TCellText Cell("před");
    // A default string_view has a null data pointer as well as length zero, so this differs from
    // assigning "".
    Cell.assign(std::string_view());
    EXPECT_TRUE(Cell.empty());
    EXPECT_EQ(Cell.view(), "");
}

TEST(CellText, AShorterTextKeepsTheRoomAndShrinkGivesItBack) {
    TCellText Cell;
    Cell.assign(std::string(300, 'x'));
    const char* Room = Cell.data();
    Cell.assign("kratší");
    EXPECT_EQ(Cell.data(), Room) << "a shorter text is written in the room it had";
    EXPECT_EQ(Cell.view(), "kratší");
    Cell.shrink_to_fit();
    EXPECT_EQ(Cell.view(), "kratší");
    EXPECT_EQ(Cell.capacity(), kInline) << "a text that fits the item goes back into it";

    Cell.assign(std::string(300, 'y'));
    Cell.assign(std::string(100, 'z'));
    Cell.shrink_to_fit();
    EXPECT_EQ(Cell.view(), std::string(100, 'z'));
    // Shrinking leaves exactly the text's length: 300 goes down to 100, with no spare room.
    EXPECT_EQ(Cell.capacity(), 100u);

    Cell.clear();
    EXPECT_TRUE(Cell.empty());
    EXPECT_EQ(Cell.capacity(), 100u) << "a cleared text keeps its room for the next";
}

TEST(CellText, ATextWrittenFromAPartOfItselfIsWhole) {
    // In the item and in a heap room.
    for (std::size_t Size : {kInline, std::size_t{200}}) {
        std::string Text(Size, ' ');
        for (std::size_t I = 0; I < Size; ++I)
            Text[I] = static_cast<char>('A' + I % 26);
        TCellText Cell;
        Cell.assign(Text);
        // The source points into the cell's own buffer, three characters in, so source and target
        // overlap. The room must not be freed or overwritten before the text is read.
        Cell.assign(Cell.view().substr(3));
        EXPECT_EQ(Cell.view(), Text.substr(3)) << Size;
        Cell.assign(Cell.view());
        EXPECT_EQ(Cell.view(), Text.substr(3)) << Size;
    }
}

}  // namespace
