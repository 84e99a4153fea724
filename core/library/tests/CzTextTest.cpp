/*
 * Tests the small text helpers: Czech upper case, lists split at a delimiter, removals and
 * replacements, and writing into raw buffers. Upper case exists for a string, for a buffer changed
 * in place and for a single character, and the tests hold the three forms to the same result. The
 * other cases mostly fix what happens at the edges, with empty texts, missing items and full
 * buffers.
 */
#include "CzText.h"
#include "KelErrorCode.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Only letters of the pair table change. Others from the same code page, such as ł, ą and đ, stay
// small even inside a word that is raised: "łódź" becomes "łÓDŹ".
TEST(CzUpperCase, PairTableAndAscii) {
    struct Case {
        const char* text;
        const char* upper;
    } const cases[] = {
        {"žluťoučký kůň", "ŽLUŤOUČKÝ KŮŇ"},
        {"łódź", "łÓDŹ"},
        {"ěéëęšśčçřŕžźďťţňńíîýáâäăóôöőúůüűĺľ", "ĚÉËĘŠŚČÇŘŔŽŹĎŤŢŇŃÍÎÝÁÂÄĂÓÔÖŐÚŮÜŰĹĽ"},
        {"ąşżćđ", "ąşżćđ"},
        {"abc xyz 123 ABC", "ABC XYZ 123 ABC"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CzUpperCase(c.text), c.upper) << c.text;
        std::string buffer = c.text;
        EXPECT_EQ(std::string(CzUpperBuffer(buffer.data())), c.upper);
    }
}

TEST(CzUpperCase, EveryByteAgreesWithTheCharacterForm) {
    std::string all;
    // Byte 0 is left out, so byte b stands at index b - 1 below.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string upper = CzUpperCase(all);
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(upper[b - 1], CzUpCaseChar(static_cast<char>(b))) << b;
    // Capitals and other bytes are left as they are.
    EXPECT_EQ(CzUpCaseChar('\xC8'), '\xC8');  // Č
    EXPECT_EQ(CzUpCaseChar('\xB3'), '\xB3');  // ł
    EXPECT_EQ(CzUpCaseChar('\xFF'), '\xFF');
}

// Items count from 0. The item starts as "old" to show that a search without success empties it
// instead of leaving the previous value.
TEST(ListItems, PiecesBetweenDelimiters) {
    struct Case {
        int n;
        const char* text;
        bool found;
        const char* item;
    } const cases[] = {
        {0, "a,,b", true, "a"},   {1, "a,,b", true, ""},  {2, "a,,b", true, "b"}, {3, "a,,b", false, ""},
        {0, "", true, ""},        {1, "", false, ""},     {1, "a,", true, ""},    {0, " a ,b", true, " a "},
        {-1, "a", false, ""},
    };
    for (const auto& c : cases) {
        std::string item = "old";
        EXPECT_EQ(GetListItem(c.n, ',', c.text, item), c.found) << c.n << " of " << c.text;
        EXPECT_EQ(item, c.item) << c.n << " of " << c.text;
    }
    // An empty text counts no items, though GetListItem finds an empty item 0 in it. A loop up to
    // the count therefore never sees that item.
    EXPECT_EQ(ListItemCount(',', ""), 0);
    EXPECT_EQ(ListItemCount(',', "a,"), 2);
    EXPECT_EQ(ListItemCount(',', "a"), 1);
    EXPECT_EQ(ListItemCount(';', "a;b;;c"), 4);
}

TEST(TextHelpers, ReplacementsAndRemovals) {
    std::string s = "a-b-c";
    EXPECT_TRUE(ReplaceFirst(s, "-", "+"));
    EXPECT_EQ(s, "a+b-c");
    EXPECT_FALSE(ReplaceFirst(s, "x", "y"));
    EXPECT_EQ(s, "a+b-c");
    EXPECT_EQ(RemoveSpaces(" a b  c "), "abc");
    EXPECT_EQ(RemoveBlanks(" a b "), "ab");
    EXPECT_EQ(RemoveApostrophes("O'Neil''s"), "ONeils");
    // The first text loses its outer blanks only when something is appended; with an empty second
    // text it comes back as it was.
    EXPECT_EQ(AppendWithBlank("  a  ", "b"), "a b");
    EXPECT_EQ(AppendWithBlank("  a  ", ""), "  a  ");
    EXPECT_TRUE(StringsContainExact("Ab", {"ab", "Ab"}));
    EXPECT_FALSE(StringsContainExact("AB", {"ab", "Ab"}));
    EXPECT_EQ(MinInt(-3, 2), -3);
    EXPECT_EQ(MaxInt(-3, 2), 2);
}

TEST(TextHelpers, Buffers) {
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    // The limit 5 does not include the closing NUL, so the buffer needs 6 bytes.
    EXPECT_EQ(StrToBufferChecked("abcde", buffer, 5), buffer);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(testkit::ErrorCode([&] { StrToBufferChecked("abcdef", buffer, 5); }), 20059);
    EXPECT_STREQ(buffer, "abcde");  // untouched by the refused text
    StrToBuffer(buffer, "");
    EXPECT_EQ(buffer[0], '\0');
    std::uint32_t words[4] = {0, 0, 0, 0};
    // The 2 is the last index written, since words[2] is filled, while the 3 given to FillBytes is
    // a count. The order of value and size differs as well.
    FillLongs(words, 2, 7);
    EXPECT_EQ(words[2], 7u);
    EXPECT_EQ(words[3], 0u);
    unsigned char bytes[4] = {0, 0, 0, 0};
    FillBytes(bytes, 0xAB, 3);
    EXPECT_EQ(bytes[2], 0xAB);
    EXPECT_EQ(bytes[3], 0);
}

}  // namespace
