// The Czech order SQLite sorts by: the comparison of UTF-8 texts, which
// settles most pairs letter by letter from the start, orders every pair as
// the comparison of their Windows-1250 forms does.

#include "Cp1250.h"
#include "SbCollation.h"
#include "SbText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

// Texts in UTF-8, compared as SQLite hands them over and as their
// Windows-1250 forms.
void ExpectSameOrder(const std::string& ua, const std::string& ub) {
    const std::string a = sb::ToCp1250(ua), b = sb::ToCp1250(ub);
    EXPECT_EQ(Sign(sb::CzCompareUtf8(ua.data(), ua.size(), ub.data(), ub.size())),
              Sign(sb::CzCompare(a.data(), a.size(), b.data(), b.size())))
        << "'" << ua << "' against '" << ub << "'";
}

TEST(CzechCollation, Utf8TextsSortAsTheirWindows1250Forms) {
    // Letters where the order has its turns: "ch" in any case and split,
    // accents that count only where the base letters agree, Czech letters
    // of their own, upper before lower, digits, blanks and characters the
    // order does not list.
    std::vector<std::string> letters = {
        "c", "C", "h", "H", "ch", "Ch", "cH", "CH", "a", "A", "á", "Á", "ä", "e", "é", "ě", "É", "Ě", "i", "í",
        "u", "ú", "ů", "Ů", "y", "ý", "o", "ó", "ô", "č", "Č", "ř", "Ř", "š", "ž", "Ž", "ď", "ň", "ť", "ţ", "b",
        "z", "1", "9", " ", "-", "\x01", "\x1F", "ß", "?"};
    for (std::string& letter : letters)
        letter = text::Cp1250ToUtf8(letter);
    // UTF-8 of no Windows-1250 character, a sequence cut short, a lone
    // continuation byte, and a character of three bytes.
    for (const char* raw : {"\xCF\x89", "\xC3", "\x80", "\xE2\x82\xAC"})
        letters.push_back(raw);
    std::mt19937 random(20261217);
    auto word = [&] {
        std::string text;
        const int count = static_cast<int>(random() % 13);
        for (int i = 0; i < count; ++i)
            text += letters[random() % letters.size()];
        return text;
    };
    for (int pair = 0; pair < 200000; ++pair) {
        const std::string a = word();
        // Half the pairs share a beginning, where the later letters decide.
        std::string b = pair % 2 ? a.substr(0, random() % (a.size() + 1)) + word() : word();
        ExpectSameOrder(a, b);
        ExpectSameOrder(b, a);
        if (HasFailure())
            return;
    }
}

TEST(CzechCollation, LongAndUnconvertibleUtf8Texts) {
    const std::string longCzech = text::Cp1250ToUtf8(std::string(300, '\xE8'));  // č, over the room on the stack
    ExpectSameOrder(longCzech, longCzech + "a");
    ExpectSameOrder(longCzech + "b", longCzech + "a");
    // Characters Windows-1250 lacks compare as its '?'.
    const std::string omega = "\xCF\x89", question = "?";
    EXPECT_EQ(sb::CzCompareUtf8(omega.data(), omega.size(), question.data(), question.size()), 0);
    // A malformed sequence is one unknown character, as the conversion reads it.
    const std::string cut = "a\xC3", unknown = "a?";
    EXPECT_EQ(sb::CzCompareUtf8(cut.data(), cut.size(), unknown.data(), unknown.size()), 0);
    // A sequence cut short by the end of one text reads as one letter more
    // there than in a longer text of the same bytes.
    ExpectSameOrder("\xF0\x80 ", "\xF0\x80 x");
    EXPECT_EQ(sb::CzCompareUtf8(nullptr, 0, nullptr, 0), 0);
    EXPECT_LT(sb::CzCompareUtf8(nullptr, 0, "a", 1), 0);
}

}  // namespace
