// The statement around the caret, and the console's result buffers.
#include "fTalk.h"
#include "uMemResult.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Line and Column count from 0, and Column is the number of characters before the caret, so in
// "select A from T;" column 16 is right after the semicolon. Name also becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
struct CaretCase {
    const char* Name;
    Lines Editor;
    int Line;
    int Column;
    std::string Expected;
};

// GoogleTest finds this overload by the argument's type and prints the name for a failing row, not
// the raw bytes of the struct.
void PrintTo(const CaretCase& row, std::ostream* out) { *out << row.Name; }

class StatementAtCaretCases : public ::testing::TestWithParam<CaretCase> {};

TEST_P(StatementAtCaretCases, Extracts) {
    const CaretCase& c = GetParam();
    EXPECT_EQ(StatementAtCaret(c.Editor, c.Line, c.Column), c.Expected);
}

// One line of 328 characters (27 before the x's, 300 x's and the closing apostrophe), so that a
// cut at a shorter fixed length would show.
const std::string kLong = "select A from T where B = '" + std::string(300, 'x') + "'";

// An expected text that begins with a line break comes from a semicolon ending the line before:
// the statement starts at that line's end, column 16 after "select A from T;", and the join adds
// the break. In "select 1; select 2;" only position 9 is recorded, so with the caret at 19 the
// statement runs from column 9 to the end of the text and keeps its last semicolon.
INSTANTIATE_TEST_SUITE_P(
    Editor, StatementAtCaretCases,
    ::testing::Values(
        CaretCase{"EmptyEditor", {}, 0, 0, ""},
        CaretCase{"OneLineWithoutSemicolon", {"select 1"}, 0, 3, "select 1"},
        CaretCase{"CaretOnTheSecondOfTwo",
                  {"select A from T;", "select B from U;"}, 1, 5, "\r\nselect B from U"},
        CaretCase{"CaretRightAfterTheSemicolonStaysWithItsStatement",
                  {"select A from T;", "select B from U;"}, 0, 16, "select A from T"},
        CaretCase{"CaretBeforeTheSemicolonAtTen", {"select 1 ;", "select 2", "from U;"}, 0, 4, "select 1 "},
        CaretCase{"CaretPastTheSemicolonAtTen",
                  {"select 1 ;  x", "select 2", "from U;"}, 0, 12, "  x\r\nselect 2\r\nfrom U"},
        CaretCase{"LinesAreJoinedByLineBreaks", {"select A", "from T"}, 1, 0, "select A\r\nfrom T"},
        CaretCase{"OnlyTheFirstSemicolonOfALineCounts", {"select 1; select 2;"}, 0, 19, " select 2;"},
        CaretCase{"SemicolonInALiteralEndsNothing",
                  {"select A from T where B = 'a;b';", "select 2"}, 0, 3, "select A from T where B = 'a;b'"},
        CaretCase{"DoubledApostropheStaysInTheLiteral",
                  {"select 'it''s;' from T;", "x"}, 0, 0, "select 'it''s;' from T"},
        CaretCase{"LiteralOverTwoLines", {"select 'a", ";b' from T;", "next"}, 1, 0, "select 'a\r\n;b' from T"},
        CaretCase{"LastLineIsNotCut", {kLong}, 0, 0, kLong},
        CaretCase{"LastLineAfterASemicolonIsNotCut", {"x;" + kLong}, 0, 5, kLong},
        CaretCase{"LongLineBetweenOthersIsWhole", {"a;", kLong, "b;"}, 1, 0, "\r\n" + kLong + "\r\nb"},
        CaretCase{"CaretBelowTheLastLine", {"select A;", "select B"}, 2, 0, "\r\nselect B"},
        CaretCase{"SemicolonAsLastCharacterBeforeTheCaretLine", {"select A;", "", "select B;"}, 2, 0,
                  "\r\n\r\nselect B"},
        CaretCase{"ApostropheInALineComment", {"-- don't forget", "select 1;", "select 2;", "select 3;"}, 2, 3,
                  "\r\nselect 2"},
        CaretCase{"SemicolonInALineComment", {"-- a; b", "select 1;"}, 1, 0, "-- a; b\r\nselect 1"},
        CaretCase{"BlockCommentOverLines", {"/* x;", " y; */ select 1;", "select 2"}, 2, 0, "\r\nselect 2"},
        CaretCase{"CommentMarksInALiteral", {"select '--' from T;", "x"}, 0, 0, "select '--' from T"},
        CaretCase{"SemicolonInAQuotedName", {"select \"a;b\" from T;", "x"}, 0, 0, "select \"a;b\" from T"},
        CaretCase{"StrayApostropheSwallowsNothing", {"select 'a;", "select 2;"}, 1, 0, "\r\nselect 2"},
        // After a stray apostrophe, comments are no longer known either.
        CaretCase{"AfterAStrayApostropheTheFirstSemicolonOfEachLineCounts",
                  {"select 'x from T;", "-- c; d", "select 3;"}, 2, 0, " d\r\nselect 3"}),
    [](const ::testing::TestParamInfo<CaretCase>& row) { return std::string(row.param.Name); });

// Callers pass one more than the block's size, which also checks the zero byte kept behind the
// content.
bool AllZero(const char* memory, int size) {
    for (int i = 0; i < size; ++i) {
        if (memory[i] != 0)
            return false;
    }
    return true;
}

TEST(MemResult, FirstBlockIsNewAndZeroEveryTime) {
    TSetMemResult result;
    EXPECT_EQ(result.Memory(), nullptr);
    result.SetSize(10);
    // Stops the test here on null, because AllZero reads through the pointer.
    ASSERT_NE(result.Memory(), nullptr);
    EXPECT_EQ(result.Size(), 10);
    EXPECT_TRUE(AllZero(result.Memory(), 11));
    // Dirties the block, so that the zeros found after the next SetSize can't be left over from
    // the first one.
    std::memset(result.Memory(), 'x', 10);
    result.SetSize(4);
    EXPECT_EQ(result.Size(), 4);
    EXPECT_TRUE(AllZero(result.Memory(), 5));
    result.SetSize(0);
    EXPECT_EQ(result.Memory(), nullptr);
    EXPECT_EQ(result.Size(), 0);
    result.SetSize(-3);
    EXPECT_EQ(result.Memory(), nullptr);
}

TEST(MemResult, SecondBlockKeepsItsContentWhenResized) {
    TSetMemResult result;
    result.SetSize2(3);
    std::memcpy(result.Memory2(), "abc", 3);
    result.SetSize2(6);
    EXPECT_EQ(result.Size2(), 6);
    // Seven bytes are the three kept, the three added and the zero behind them. The explicit
    // length is needed because a string built from the bare literal would end at its first zero.
    EXPECT_EQ(std::string(result.Memory2(), 7), std::string("abc\0\0\0\0", 7));
    result.SetSize2(2);
    // The zero now stands where "c" was, so shrinking also ends the content anew.
    EXPECT_EQ(std::string(result.Memory2(), 3), std::string("ab\0", 3));
    result.SetSize2(0);
    EXPECT_EQ(result.Memory2(), nullptr);

    // Both blocks exist before Clear, so the checks can tell the one it drops from the one it
    // leaves.
    result.SetSize(5);
    result.SetSize2(5);
    result.Clear();
    EXPECT_EQ(result.Memory2(), nullptr);
    EXPECT_EQ(result.Size2(), 0);
    EXPECT_EQ(result.BlockCount(), 0);
    EXPECT_EQ(result.Current(), nullptr);
    EXPECT_NE(result.Memory(), nullptr);  // the first block is not part of the list
}

}  // namespace
