/*
 * Checks the string helpers and the file name helpers, two independent groups of plain functions.
 * Positions count from 1 and a result of 0 means not found. The plain case functions touch ASCII
 * letters only, while the Ansi ones cover the whole single-byte code page. Positions and lengths
 * outside the text are clipped instead of raising an error.
 */
#include "SysStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(SysStrings, TrimRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(Trim(" \t ab c\r\n "), "ab c");
    EXPECT_EQ(TrimLeft("  ab "), "ab ");
    // Control characters count as blanks too, so the trailing \x01 goes along with the space.
    EXPECT_EQ(TrimRight("  ab \x01"), "  ab");
    EXPECT_EQ(Trim("   "), "");
    // The no-break space (0xA0) is a character, not a blank.
    EXPECT_EQ(Trim("\xA0" "a"), "\xA0" "a");
}

TEST(SysStrings, AsciiCaseLeavesCzechLettersAlone) {
    EXPECT_EQ(UpperCase("žluťoučký kůň abc"), "žLUťOUčKý Kůň ABC");
    EXPECT_EQ(LowerCase("ŽLUŤOUČKÝ KŮŇ ABC"), "ŽluŤouČkÝ kŮŇ abc");
}

TEST(SysStrings, AnsiCaseCoversTheCodePage) {
    EXPECT_EQ(AnsiUpperCase("žluťoučký kůň"), "ŽLUŤOUČKÝ KŮŇ");
    EXPECT_EQ(AnsiUpperCase("łódź ąę śżź ľ"), "ŁÓDŹ ĄĘ ŚŻŹ Ľ");
    EXPECT_EQ(AnsiLowerCase("ŽLUŤOUČKÝ KŮŇ ŁÓDŹ"), "žluťoučký kůň łódź");
    // ß, µ and the division sign have no pair in the code page.
    EXPECT_EQ(AnsiUpperCase("ß\xB5\xF7"), "ß\xB5\xF7");
    EXPECT_EQ(AnsiLowerCase("\xD7"), "\xD7");
    // Every letter that changes changes back.
    for (int b = 0; b < 256; ++b) {
        // The loop counts in an int because a char could not reach 256 and the loop would not end.
        const char c = static_cast<char>(b);
        const char u = AnsiUpperChar(c);
        // Bytes with no upper-case form are left out, as there is nothing to map back.
        if (u != c) {
            EXPECT_EQ(AnsiLowerChar(u), c) << b;
        }
    }
}

TEST(SysStrings, Comparisons) {
    EXPECT_LT(CompareStr("ABC", "abc"), 0);
    EXPECT_EQ(CompareText("ABC", "abc"), 0);
    EXPECT_LT(CompareText("ab", "abc"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
    EXPECT_GT(CompareStr("\xE8", "z"), 0);  // bytes compare unsigned
    EXPECT_TRUE(SameText("Kel", "KEL"));
    // The comparison ignores case for ASCII letters only, so an accented pair counts as different.
    EXPECT_FALSE(SameText("č", "Č"));
}

TEST(SysStrings, PositionsCountFromOne) {
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    // The result still counts from the start of the text, not from the offset; searching "abcb"
    // from 3 finds 4.
    EXPECT_EQ(PosEx("b", "abcb", 3), 4);
    EXPECT_EQ(PosEx("b", "abcb", 5), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    // A start of 0 is treated as 1 and costs no characters, so two are still returned.
    EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
    EXPECT_EQ(Copy("abcdef", 5, 10), "ef");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");
    std::string s = "abcdef";
    Delete(s, 2, 2);
    EXPECT_EQ(s, "adef");
    // A start past the end deletes nothing, whereas Insert at such a position appends.
    Delete(s, 9, 1);
    EXPECT_EQ(s, "adef");
    Insert("XY", s, 2);
    EXPECT_EQ(s, "aXYdef");
    Insert("!", s, 99);
    EXPECT_EQ(s, "aXYdef!");
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', -3), "");
    // Inserted text is not searched again; otherwise doubling a quote would never finish.
    EXPECT_EQ(StringReplace("a'b'c", "'", "''"), "a''b''c");
    EXPECT_EQ(StringReplace("aaa", "a", "b", false), "baa");
    // An empty pattern matches nowhere and leaves the text as it was.
    EXPECT_EQ(StringReplace("abc", "", "x"), "abc");
}

}  // namespace

#include "FileNames.h"

namespace {

// Both slash and backslash end a directory. Only a dot in the last part starts an extension, so
// the one in "a.d/b" does not count, and of several dots the last one wins.
TEST(FileNames, Parts) {
    struct Case {
        const char* name;
        const char* path;
        const char* file;
        const char* ext;
    } const cases[] = {
        {"/tmp/a/b.txt", "/tmp/a/", "b.txt", ".txt"},
        {"b.tar.gz", "", "b.tar.gz", ".gz"},
        {"/tmp/a.d/b", "/tmp/a.d/", "b", ""},
        {"C:\\FDB\\DATA.FDB", "C:\\FDB\\", "DATA.FDB", ".FDB"},
        {"/tmp/", "/tmp/", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    }
    // With no extension to replace, the new one is added at the end, and the dot in the directory
    // stays untouched.
    EXPECT_EQ(ChangeFileExt("/tmp/a.d/b", ".ini"), "/tmp/a.d/b.ini");
    EXPECT_EQ(ChangeFileExt("/tmp/b.exe", ".ini"), "/tmp/b.ini");
    EXPECT_EQ(ChangeFileExt("/tmp/b.exe", ""), "/tmp/b");
}

}  // namespace
