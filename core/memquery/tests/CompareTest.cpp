// The in-place comparisons of filter and sort answer as the library's
// comparisons on copies do.

#include "CzCollation.h"
#include "CzText.h"
#include "cMOQuery_compare.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Reduces a result to -1, 0 or 1, so that two comparisons agree when their direction does,
// whatever the size of their numbers.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Texts built from the pieces where Czech order is subtle: ch in every case,
// accented and separate letters, case, blanks, digits and punctuation.
std::vector<std::string> Texts() {
    const char* pieces[] = {"ch", "Ch", "CH", "cH", "c",  "h", "a",  "A", "á", "Á", "ä", "e", "ě", "é", "É",
                            "i",  "í",  "d",  "ď",  "Ď",  "t", "ť", "n", "ň", "r", "ř", "Ř", "s", "š", "Š",
                            "z",  "ž",  "u",  "ů",  "ú",  "o", "ó", "ô", " ", "-", "1", "9", "ł", "ß", "ţ", "ă", "Ę", "ë"};
    // The fixed seed repeats the same sequence in each run, so a failing pair can be met again.
    std::mt19937 random(1250);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    // Zero pieces are allowed, so further empty texts can turn up among the random ones.
    std::uniform_int_distribution<int> length(0, 6);
    // Near twins on purpose: "dáma" and "dama" differ by an accent, "chata" and "Chata" by case,
    // "chata" and "chata " by a trailing blank.
    std::vector<std::string> texts = {"", "hora", "chata", "ikona", "Chata", "chata ", "cesta", "čas", "dáma", "dama",
                                      "damy"};
    for (int i = 0; i < 400; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += pieces[piece(random)];
        texts.push_back(text);
    }
    return texts;
}

// Pairs each of the 411 texts with every one of them, itself included and in both orders, which
// makes 168921 pairs for each collation.
TEST(InPlaceCompare, DecidesAsTheLibraryDoesOnEveryEngine) {
    const std::vector<std::string> texts = Texts();
    for (TCzCollation collation : {TCzCollation::SqlBase, TCzCollation::Firebird}) {
        const memquery::TCzStream stream(collation);
        int decided = 0, pairs = 0;
        for (const std::string& a : texts)
            for (const std::string& b : texts) {
                ++pairs;
                std::string ua = CzUpperCase(a), ub = CzUpperCase(b);
                // CzCollationCompare is handed writable buffers here, so it gets copies of its
                // own.
                std::string ca = ua, cb = ub;
                const int upperPass = CzCollationCompare(ca.data(), cb.data(), static_cast<int>(ca.size()), false,
                                                         static_cast<int>(cb.size()), collation);
                int result = 0;
                // False means that the stream leaves the pair open. Such a pair is skipped but
                // stays counted in pairs, so leaving too many open fails the check after the
                // loops.
                if (!stream.Compare(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                    result))
                    continue;
                ++decided;
                // An assertion ends the test at the first mismatch instead of reporting thousands
                // of them.
                ASSERT_EQ(Sign(result), Sign(upperPass)) << a << " / " << b;
                // Where the upper-case pass decides, it is CzCompareText's answer.
                ASSERT_EQ(Sign(result), Sign(CzCompareStrings(a, b, collation))) << a << " / " << b;
            }
        // Only texts equal without accents and case are left to the copies.
        EXPECT_GT(decided, pairs * 3 / 4);
    }
}

TEST(InPlaceCompare, NumberTextsReadAsTheConversionReadsThem) {
    struct Case {
        const char* text;
        // Whether ReadSqlNumber must accept the text itself; when false, the value beside it is
        // not checked.
        bool inPlace;
        double value;
    } cases[] = {
        {"12.34", true, 12.34}, {"-2.5", true, -2.5}, {"1e-05", true, 1e-05}, {"0", true, 0},
        {"", false, 0},         {"+1", false, 0},     {"1,5", false, 0},     {"inf", false, 0},
        {" 7", false, 0},       {"1.2.3", false, 0},
    };
    for (const Case& c : cases) {
        // No accepted case expects -1, so a reader that reports success without storing a number
        // fails, even for "0".
        double value = -1;
        EXPECT_EQ(memquery::ReadSqlNumber(c.text, static_cast<int>(std::char_traits<char>::length(c.text)), value),
                  c.inPlace)
            << c.text;
        if (c.inPlace) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    int n = 0;
    EXPECT_TRUE(memquery::ReadInteger("-2147483648", 11, n));
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so it cannot simply
    // be negated as one.
    EXPECT_EQ(n, -2147483647 - 1);
    // One above the largest 32-bit int must be refused, not wrapped round to a negative number.
    EXPECT_FALSE(memquery::ReadInteger("2147483648", 10, n));
    EXPECT_FALSE(memquery::ReadInteger("0x10", 4, n));
}

}  // namespace
