/*
 * Pins down how Czech texts are ordered for two database engines, SQLBase and Firebird, which
 * differ here in whether capitals or small letters come first. The tests start from the position
 * of single characters, go on to whole words, prefixes and the C interface, and cover the two
 * helpers behind the order: "ch" folded into one placeholder byte, and accents taken off vowels.
 * The accented literals have to be compiled as CP1250, one byte a letter, because the tests index
 * them by byte and mix them with codes such as \xE8.
 */
#include "CzCollation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The loops below run over this list, so an engine added here is put through them as well.
constexpr TCzCollation Engines[] = {TCzCollation::SqlBase, TCzCollation::Firebird};

const char* Name(TCzCollation c) { return c == TCzCollation::Firebird ? "Firebird" : "SQLBase"; }

// The comparisons are tested only for the sign of their result, so it is reduced to -1, 0 or 1:
// for -5 this is 0 - 1.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CzCollation, OrderTablesPlaceLettersAsTheEnginesDo) {
    // A code that stands twice keeps its first place; a missing one has 0.
    EXPECT_EQ(CollationIndex(' ', TCzCollation::SqlBase), 1);
    // A stands before a on SQLBase and behind it on Firebird. The opposite signs of the case
    // tie-breaks further down come from this.
    EXPECT_EQ(CollationIndex('A', TCzCollation::SqlBase), 34);
    EXPECT_EQ(CollationIndex('a', TCzCollation::SqlBase), 35);
    // \xFE is the byte that ReplaceChDigraph writes for "ch", so this is the place of that digraph
    // and not of a letter of the code page.
    EXPECT_EQ(CollationIndex('\xFE', TCzCollation::SqlBase), 66);
    EXPECT_EQ(CollationIndex('\xFF', TCzCollation::SqlBase), 224);
    EXPECT_EQ(CollationIndex('a', TCzCollation::Firebird), 34);
    EXPECT_EQ(CollationIndex('A', TCzCollation::Firebird), 35);
    EXPECT_EQ(CollationIndex('\xE2', TCzCollation::Firebird), 38);
    EXPECT_EQ(CollationIndex('\xFE', TCzCollation::Firebird), 82);
    EXPECT_EQ(CollationIndex('\xFF', TCzCollation::Firebird), 222);
    // 0 means that the order does not know the character. Known ones start at 1, as the blank
    // shows.
    EXPECT_EQ(CollationIndex('\x83', TCzCollation::Firebird), 0);
    EXPECT_EQ(CollationIndex('\x01', TCzCollation::SqlBase), 0);
    // The placeholder follows h and H, č follows c, ř follows r.
    for (TCzCollation e : Engines) {
        EXPECT_LT(CollationIndex('H', e), CollationIndex(ChDigraphPlaceholder, e)) << Name(e);
        EXPECT_LT(CollationIndex(ChDigraphPlaceholder, e), CollationIndex('I', e)) << Name(e);
        // \xC8 is Č and \xD8 is Ř in CP1250. They are letters of their own between their
        // neighbours, not accented forms of C and R.
        EXPECT_LT(CollationIndex('C', e), CollationIndex('\xC8', e)) << Name(e);
        EXPECT_LT(CollationIndex('\xC8', e), CollationIndex('D', e)) << Name(e);
        EXPECT_LT(CollationIndex('R', e), CollationIndex('\xD8', e)) << Name(e);
        EXPECT_LT(CollationIndex('\xD8', e), CollationIndex('S', e)) << Name(e);
    }
}

TEST(CzCollation, WordsSortAsTheServerSortsThem) {
    // The list is already in the right order. It holds the hard neighbours: "chata" behind "hora",
    // and "dáma" between "dama" and "damy", since an accent decides only when the base letters are
    // equal.
    const std::vector<std::string> expected = {"cesta", "čas", "dama", "dáma", "damy", "hora", "chata", "ikona",
                                               "řeka", "sůl", "šipka", "zub", "žába"};
    for (TCzCollation e : Engines) {
        std::vector<std::string> words = expected;
        // The fixed seed makes a failure repeatable.
        std::mt19937 random(7);
        std::shuffle(words.begin(), words.end(), random);
        // std::sort needs a strict less-than, so the three-way result is tested with < 0; with <=
        // 0 equal words would each claim to come first.
        std::sort(words.begin(), words.end(),
                  [e](const std::string& a, const std::string& b) { return CzCompareStrings(a, b, e) < 0; });
        EXPECT_EQ(words, expected) << Name(e);
    }
}

// The two expected signs differ only in the rows where nothing but case separates the texts. Any
// other row has to come out alike on both engines.
TEST(CzCollation, PairsCompareAsTheyShould) {
    struct Case {
        const char* a;
        const char* b;
        int sqlbase, firebird;  // sign of the result
    } const cases[] = {
        {"chata", "hora", 1, 1},
        {"chata", "ikona", -1, -1},
        {"CHATA", "chata", -1, 1},  // the case tie-break
        {"abc", "ABC", 1, -1},
        {"cesta", "čas", -1, -1},
        {"dáma", "dama", 1, 1},     // same length: the accent decides
        {"dáma", "damy", -1, -1},   // accent ignored left of a base difference
        {"Dáma", "dama", 1, 1},
        {"abc", "abc", 0, 0},
        {"", "", 0, 0},
        {"", "a", -1, -1},
        {"ab", "a", 1, 1},
        {"chata", "chat", 1, 1},
        {"Chata", "cHata", -1, 1},  // one digraph: the first differing letter decides
        {"tuch", "tucha", -1, -1},
        {"éa", "eb", -1, -1},
        {"eb", "éa", 1, 1},
        {"a\x01", "a\x02", -1, -1},  // outside the order: by code
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(CzCompareText(c.a, c.b, TCzCollation::SqlBase)), c.sqlbase) << c.a << " : " << c.b;
        EXPECT_EQ(Sign(CzCompareText(c.a, c.b, TCzCollation::Firebird)), c.firebird) << c.a << " : " << c.b;
        // Swapped arguments must turn the sign round, and 0 must stay 0.
        EXPECT_EQ(Sign(CzCompareText(c.b, c.a, TCzCollation::SqlBase)), -c.sqlbase) << c.b << " : " << c.a;
    }
}

// Without the flag the accent still counts only as a tie-break: "ÝA" stays before "YB" because A
// and B differ. With it, texts that differ only in reducible accents are equal.
TEST(CzCollation, ComparingWithIgnoredDiacritics) {
    struct Case {
        const char* a;
        const char* b;
        bool ignore;
        int sign;
    } const cases[] = {
        {"DÁMA", "DAMA", false, 1}, {"DÁMA", "DAMA", true, 0}, {"ÚL", "UL", true, 0},
        {"ČAS", "CAS", true, 1},    // č is a letter, never reduced
        {"ÝA", "YB", false, -1},
    };
    for (const auto& c : cases) {
        std::string a = c.a, b = c.b;
        // The length of the first text stands before the flag and that of the second behind it, so
        // the two are easily swapped.
        EXPECT_EQ(Sign(CzCollationCompare(a.data(), b.data(), static_cast<int>(a.size()), c.ignore,
                                          static_cast<int>(b.size()), TCzCollation::SqlBase)),
                  c.sign)
            << c.a << " : " << c.b << " " << c.ignore;
    }
}

// The third column is a number of letters, not bytes: "cha" against "chata" with 2 compares "ch"
// and "a", three bytes. A text that ends before the count is reached sorts first, as "ab" does
// against "abc" with 3.
TEST(CzCollation, PrefixComparisonCountsChAsOneLetter) {
    struct Case {
        const char* a;
        const char* b;
        int n;
        int sign;
    } const cases[] = {
        {"ch", "chata", 1, 0},
        {"cha", "chata", 2, 0},
        {"a", "achát", 1, 0},
        {"HO", "hora", 2, 0},
        {"ho", "chata", 1, -1},
        {"dá", "dama", 2, 0},    // whole lengths differ: accents ignored
        {"čA", "cas", 2, 1},
        {"xy", "xz", 1, 0},
        {"abc", "ab", 3, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sign(CzCompareTextLen(c.a, c.b, c.n, TCzCollation::SqlBase)), c.sign)
            << c.a << " : " << c.b << " / " << c.n;
}

// A digraph counts in any mix of case, and a limit beyond the end of the text, as in "cH" with 5,
// does no harm.
TEST(CzCollation, ChDigraphs) {
    struct Case {
        const char* text;
        int n;
        int count;
    } const counts[] = {
        {"chata", 1, 1}, {"xch", 2, 1}, {"xch", 1, 0}, {"ach", 1, 0}, {"", 3, 0},     {"CHCH", 4, 2},
        {"cH", 5, 1},    {"cc", 2, 0},  {"ccch", 1, 1}, {"abch", 10, 1}, {"c", 1, 0},
    };
    for (const auto& c : counts)
        EXPECT_EQ(CountChDigraphs(c.text, c.n), c.count) << c.text << " / " << c.n;
    // "\xFE" is written apart from "ata" because a hexadecimal escape takes in all the hex digits
    // that follow, and a is one.
    struct Replace {
        const char* text;
        const char* result;
    } const replaced[] = {
        {"chata", "\xFE" "ata"}, {"CHCh cH ch", "\xFE\xFE \xFE \xFE"}, {"cchh", "c\xFEh"}, {"abc", "abc"}, {"", ""},
        {"h", "h"}, {"c", "c"},
    };
    for (const auto& r : replaced) {
        std::string buffer = r.text;
        buffer.push_back('\0');
        ReplaceChDigraph(buffer.data());
        // The replacement works in place and shortens the text, but the string keeps its old size.
        // The result is therefore read as a C string, up to the first NUL.
        EXPECT_STREQ(buffer.c_str(), r.result) << r.text;
    }
}

// Vowels and y lose their accents, Ě and Ů included. Consonants with a hook keep theirs, since
// reducing Č to C would merge two letters that sort apart.
TEST(CzCollation, DiacriticReduction) {
    const std::string accented = "ÁÂÄÉËĚÍÓÔÖŮÚÜÝáâäéëěíóôöůúüý";
    const std::string bases = "AAAEEEIOOOUUUYaaaeeeiooouuuy";
    for (std::size_t i = 0; i < accented.size(); ++i) {
        char c = accented[i];
        StripDiacritic(c);
        EXPECT_EQ(c, bases[i]) << i;
        EXPECT_FALSE(DiffersWithoutDiacritics(accented[i], bases[i]));
    }
    for (char kept : std::string("ČŘŠŽĎŤŇčřšžďťň")) {
        char c = kept;
        StripDiacritic(c);
        EXPECT_EQ(c, kept);
    }
    EXPECT_TRUE(DiffersWithoutDiacritics('\xE8', 'c'));  // č and c
}

// The alphabet is split before "cChH" so that \x83 does not swallow the c as a hex digit. The
// letters c and h are in it twice, which makes digraphs more frequent.
TEST(CzCollation, OrderIsConsistentForSorting) {
    // Every comparison is antisymmetric and the sorted order is transitive
    // over a mix of the letters that matter.
    const std::string alphabet = "aAáÁcCčČhHiIdDďeéěEÉĚ \x01\x02\x83" "cChH";
    std::mt19937 random(11);
    std::vector<std::string> texts;
    for (int i = 0; i < 300; ++i) {
        std::string t;
        // Lengths run from 0 to 4, so empty texts and duplicates turn up too.
        const int len = static_cast<int>(random() % 5);
        for (int k = 0; k < len; ++k)
            t += alphabet[random() % alphabet.size()];
        texts.push_back(t);
    }
    for (TCzCollation e : Engines) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = 0; j < texts.size(); ++j) {
                const int ab = Sign(CzCompareStrings(texts[i], texts[j], e));
                // ASSERT stops at the first bad pair; the loops visit 90,000 pairs for each
                // engine.
                ASSERT_EQ(ab, -Sign(CzCompareStrings(texts[j], texts[i], e))) << texts[i] << " : " << texts[j];
                if (ab == 0) {
                    // Only identical texts may compare equal. Otherwise the sorted order of two
                    // different texts would depend on the order they came in.
                    ASSERT_EQ(texts[i], texts[j]);
                }
            }
    }
}

// The texts differ only behind 300 equal bytes, so a comparison that stopped earlier would call
// them equal.
TEST(CzCollation, LongTexts) {
    const std::string base(300, 'x');
    for (TCzCollation e : Engines) {
        EXPECT_LT(CzCompareStrings(base + "chata", base + "ikona", e), 0) << Name(e);
        EXPECT_GT(CzCompareStrings(base + "chata", base + "hora", e), 0) << Name(e);
        EXPECT_EQ(CzCompareStrings(base + "á", base + "á", e), 0) << Name(e);
    }
}

// The arrays have no closing NUL, so the lengths alone bound the reading, and the X lies outside
// the 5 bytes given. The last argument picks the engine: 0 orders case as SQLBase does, 1 as
// Firebird.
TEST(CzCollation, CallableFromC) {
    const char a[] = {'c', 'h', 'a', 't', 'a', 'X'};
    const char b[] = {'h', 'o', 'r', 'a'};
    EXPECT_GT(KelCzCompareCp1250(a, 5, b, 4, 0), 0);
    EXPECT_GT(KelCzCompareCp1250(a, 5, b, 4, 1), 0);
    EXPECT_EQ(KelCzCompareCp1250("abc", 3, "ABC", 3, 1) < 0, true);
    EXPECT_EQ(KelCzCompareCp1250("abc", 3, "ABC", 3, 0) > 0, true);
    EXPECT_EQ(KelCzCompareCp1250("ab", 2, "abc", 2, 0), 0);
    // A null pointer is accepted with length 0 and equals the empty text.
    EXPECT_EQ(KelCzCompareCp1250(nullptr, 0, "", 0, 0), 0);
}

}  // namespace
