/*
 * Checks Czech bank account numbers from the whole IBAN down to its arithmetic. CheckIban answers
 * with a number for the first check that fails, and the tables below fix both those numbers and
 * their order. The two sums it stands on, the remainder modulo 97 and the weighted sum modulo 11,
 * are also tested alone, as is the grouping for display.
 */
#include "KelAccounts.h"
#include "KelErrorCode.h"

#include <gtest/gtest.h>

namespace {

// 0 is a sound IBAN, 1 wrong check digits, 2 no bank code, 3 a bad prefix, 4 a bad account.
// Results 2 to 4 need IBANs whose check digits are right: for CZ79 the number is 123579, which
// leaves 1 modulo 97.
TEST(Accounts, CzechIbans) {
    struct Case {
        const char* Name;
        const char* Iban;
        int Result;
    } const cases[] = {
        {"sound", "CZ6508000000192000145399", 0},
        {"check digit changed", "CZ6608000000192000145399", 1},
        {"account digit changed", "CZ6508000000192000145398", 1},
        {"letter in the bank code fails the check digits first", "CZ65080A000000192000145399", 1},
        {"no national part: no bank code", "CZ79", 2},
        {"prefix fails its weighted sum", "CZ3008000000182000145399", 3},
        {"account fails its weighted sum", "CZ9208000000192000145398", 4},
        {"account above 32 bits", "CZ0603000000002147483659", 0},
        {"account without prefix", "CZ7908000000002000145399", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckIban(c.Iban, "CZ"), c.Result) << c.Name;
}

// The IBAN is sound, so the error comes from the country alone, which must match in case and
// length.
TEST(Accounts, OnlyCzechIbansAreChecked) {
    for (const char* country : {"SK", "cz", "", "CZ "})
        EXPECT_EQ(testkit::ErrorCode([&] { CheckIban("CZ6508000000192000145399", country); }), 23119) << country;
}

// The first case is the sound IBAN above, rearranged: the national part, then C as 12, Z as 35 and
// the check digits 65. Remainder 1 means sound. A text that does not convert gives 0, which can
// never pass for 1.
TEST(Accounts, RemaindersModulo97InPieces) {
    struct Case {
        const char* Digits;
        int Remainder;
    } const cases[] = {
        {"08000000192000145399123565", 1}, {"97", 0}, {"98", 1}, {"123456789", 123456789 % 97},
        {"1234567890123456", 29}, {"", 0}, {"12A4", 0},
        // The last piece, 17 digits behind the remainder, does not convert.
        {"9999999999999999999999999999999999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IbanMod97(c.Digits), c.Remainder) << c.Digits;
}

// From the right the weights are 1, 2, 4, 8, 5, 10 and so on, and the sum must divide by 11: "19"
// gives 9 + 2 = 11, "11" gives 3. An empty number has the sum 0 and passes.
TEST(Accounts, AccountNumberWeights) {
    struct Case {
        const char* Digits;
        bool Sound;
    } const cases[] = {
        {"", true},          {"000019", true},   {"2000145399", true}, {"2000145398", false}, {"19", true},
        {"2000 145399", false}, {"20001453-9", false}, {"0", true}, {"11", false},
        // Past the twelfth digit the weights go on as powers of 2 modulo 11.
        {"10000100000", true}, {"1000010000000", true}, {"1000000000000", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountNumberMod11(c.Digits), c.Sound) << c.Digits;
}

TEST(Accounts, GroupsOfFour) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"CZ65", "CZ65"}, {"CZ650", "CZ65 0"}, {"CZ6508000000192000145399", "CZ65 0800 0000 1920 0014 5399"},
    };
    for (const auto& [text, grouped] : cases)
        EXPECT_EQ(FormatInGroupsOfFour(text), grouped) << text;
}

}  // namespace
