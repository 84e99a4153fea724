/*
 * Tests what is derived from the three-letter code of a document kind: the sign of a cash
 * document, the letter of its side, and the group it belongs to. The cash functions ignore case,
 * whereas the other two compare exactly, so "pkv" has a sign but "pkp" has no side letter.
 */
#include "KelDocKinds.h"
#include "KelErrorCode.h"

#include <gtest/gtest.h>

namespace {

using testkit::ErrorCode;

// PKL is a cash kind without a sign, so a caller that has checked IsCashDocKind can still get the
// error from CashDocSign.
TEST(DocKinds, CashSignsAndTheTill) {
    struct Case {
        const char* Kind;
        int Sign;  // 0: EKel 20629
        bool Cash;
    } const cases[] = {
        {"PKP", -1, true}, {"pkv", 1, true}, {"Pkp", -1, true}, {"PKL", 0, true}, {"VFA", 0, false}, {"", 0, false},
    };
    for (const Case& c : cases) {
        if (c.Sign != 0)
            EXPECT_EQ(CashDocSign(c.Kind), c.Sign) << c.Kind;
        else
            EXPECT_EQ(ErrorCode([&] { CashDocSign(c.Kind); }), 20629) << c.Kind;
        EXPECT_EQ(IsCashDocKind(c.Kind), c.Cash) << c.Kind;
    }
}

// An empty kind, the kinds refused by name such as PKL, and unknown kinds have separate errors. A
// trailing blank makes a kind unknown.
TEST(DocKinds, SideLettersComparedExactly) {
    struct Case {
        const char* Kind;
        char Letter;  // 0: the error
        int Error;
    } const cases[] = {
        {"OPO", 'U', 0}, {"PKP", 'U', 0}, {"VFA", 'U', 0}, {"KAS", 'U', 0},     {"BVP", 'U', 0},
        {"JDP", 'U', 0}, {"OZA", 'P', 0}, {"PFA", 'P', 0}, {"PKV", 'P', 0},     {"BVV", 'P', 0},
        {"JDV", 'P', 0}, {"", 0, 24531}, {"PKL", 0, 24533}, {"BVY", 0, 24533}, {"JDU", 0, 24533},
        {"pkp", 0, 24065}, {"OBD", 0, 24065}, {"VFA ", 0, 24065},
    };
    for (const Case& c : cases) {
        if (c.Letter)
            EXPECT_EQ(DocKindSideLetter(c.Kind), c.Letter) << c.Kind;
        else
            EXPECT_EQ(ErrorCode([&] { DocKindSideLetter(c.Kind); }), c.Error) << c.Kind;
    }
}

// A kind without a group of its own is returned unchanged, and so is an unknown or empty one;
// there is no error.
TEST(DocKinds, GroupsOfKinds) {
    const std::pair<const char*, const char*> cases[] = {
        {"PKP", "PKL"}, {"PKV", "PKL"}, {"REZ", "OBD"}, {"PPT", "OBV"}, {"PRS", "PRE"},
        {"VFA", "VFA"}, {"pkp", "pkp"}, {"", ""},
    };
    for (const auto& [kind, group] : cases)
        EXPECT_EQ(DocKindGroup(kind), group) << kind;
}

}  // namespace
