/*
 * Tests settings that are kept as text. Flags are strings with one character a place, read by
 * mask, by place or as a digit, and price column flags are strings filled up to a fixed length.
 * Card search parameters are a list of NAME=value items, which the tests write, read back and
 * write again, and whose malformed forms must be refused.
 */
#include "KelErrorCode.h"
#include "KelFlags.h"

#include <gtest/gtest.h>

namespace {

// The masks 1, 2 and 4 stand for the first, second and third character from the left. Only '1' is
// set: in "2x1" the 2 is a digit but no flag, and x reads as 0. Places past the end of the text
// are not set.
TEST(Flags, FlagTexts) {
    struct Case {
        const char* Text;
        bool Mask1, Mask2, Mask4, Place0, Place1;
        int Digit0, Digit1;
    } const cases[] = {
        {"101", true, false, true, true, false, 1, 0},
        {"011", false, true, true, false, true, 0, 1},
        {"1", true, false, false, true, false, 1, 0},
        {"", false, false, false, false, false, 0, 0},
        {"2x1", false, false, true, false, false, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskFlagSet(c.Text, kFlag1), c.Mask1) << c.Text;
        EXPECT_EQ(MaskFlagSet(c.Text, kFlag2), c.Mask2) << c.Text;
        EXPECT_EQ(MaskFlagSet(c.Text, kFlag4), c.Mask4) << c.Text;
        // A mask must name exactly one flag. Two together give false even for "101", where both
        // are set.
        EXPECT_FALSE(MaskFlagSet(c.Text, kFlag1 | kFlag4)) << c.Text;
        EXPECT_FALSE(MaskFlagSet(c.Text, 0)) << c.Text;
        EXPECT_EQ(FlagSet(c.Text, 0), c.Place0) << c.Text;
        EXPECT_EQ(FlagSet(c.Text, 1), c.Place1) << c.Text;
        // By place only 0 and 1 can be read. The third character of "101" is reachable through its
        // mask alone.
        EXPECT_FALSE(FlagSet(c.Text, 2)) << c.Text;
        EXPECT_EQ(FlagDigit(c.Text, 0), c.Digit0) << c.Text;
        EXPECT_EQ(FlagDigit(c.Text, 1), c.Digit1) << c.Text;
        EXPECT_EQ(FlagDigit(c.Text, 2), 0) << c.Text;
    }
    // All eight combinations are written and read back. The lowest bit comes first, so 3 is "110",
    // the reverse of binary notation.
    for (int flags = 0; flags < 8; ++flags) {
        const std::string text = FlagBitsToText(static_cast<std::uint8_t>(flags));
        EXPECT_EQ(text.size(), 3u);
        EXPECT_EQ(MaskFlagSet(text, kFlag1), (flags & 1) != 0) << text;
        EXPECT_EQ(MaskFlagSet(text, kFlag2), (flags & 2) != 0) << text;
        EXPECT_EQ(MaskFlagSet(text, kFlag4), (flags & 4) != 0) << text;
    }
    EXPECT_EQ(FlagBitsToText(kFlag1 | kFlag4), "101");
}

// Short texts are filled with N up to nine characters; longer ones are not cut. The old content of
// the target is replaced.
TEST(Flags, PriceColumnFlagsFilledToNine) {
    struct Case {
        const char* Text;
        const char* Padded;
    } const cases[] = {
        {"AN", "ANNNNNNNN"},
        {"", "NNNNNNNNN"},
        {"AAAAAAAAA", "AAAAAAAAA"},
        {"AAAAAAAAAA", "AAAAAAAAAA"},
    };
    for (const Case& c : cases) {
        std::string padded = "stale";
        PadFlagString(c.Text, padded);
        EXPECT_EQ(padded, c.Padded) << c.Text;
    }
}

TEST(CardSearchParams, WrittenInTheStoredPattern) {
    TCardSearchParams p;
    p.DOHLKAR = true;
    p.DOHLVAL[cscKDSK] = p.DOHLVAL[cscNZKA] = p.DOHLVAL[cscPNKA] = true;
    p.PZKDSK = 1;
    p.PZNZKA = -3;
    p.POUZERS = "01";
    p.ZOBRCISKAR = true;
    const std::string text = CardSearchParamsToText(p);
    EXPECT_EQ(text,
              "DOHLKAR=1;DOHLVAL=KDSK,NZKA,PNKA;PZKDSK=1;PZTIKA0=0;PZTIKA1=0;PZNZKA=-3;PZCK=0;PZPNKA=0;POUZERS=01;"
              "POUZEKDSK=;NOVAKAR=0;POTVRNOVAKAR=0;PRIDCN=0;ZOBRCISKAR=1");
    // The texts are compared instead of the fields, so a field lost in writing or reading shows as
    // a difference in the second text.
    TCardSearchParams back;
    TextToCardSearchParams(text, back);
    EXPECT_EQ(CardSearchParamsToText(back), text);

    TCardSearchParamsEx ex;
    // The cast assigns the base part only, leaving the two directories of ex to be set on their
    // own.
    static_cast<TCardSearchParams&>(ex) = p;
    ex.DIREXP = "/exp";
    ex.DIRIMP = "/imp";
    const std::string exText = CardSearchParamsExToText(ex);
    // The blank before DIRIMP belongs to the stored pattern. Reading still works because outer
    // blanks of an item are removed.
    EXPECT_EQ(exText, text + ";DIREXP=/exp; DIRIMP=/imp");
    TCardSearchParamsEx exBack;
    TextToCardSearchParamsEx(exText, exBack);
    EXPECT_EQ(CardSearchParamsExToText(exBack), exText);
}

// The fields start with other values, so that those missing from the text prove to be cleared and
// not just untouched.
TEST(CardSearchParams, ReadClearsEveryFieldFirst) {
    TCardSearchParams p;
    p.PZCK = 9;
    p.POUZEKDSK = "X";
    p.NOVAKAR = true;
    p.DOHLVAL[cscCK] = true;
    TextToCardSearchParams("DOHLKAR=1;DOHLVAL=KDSK,NZKA", p);
    EXPECT_TRUE(p.DOHLKAR);
    const bool expected[cscCount] = {true, false, false, true, false, false};
    for (int i = 0; i < cscCount; ++i)
        EXPECT_EQ(p.DOHLVAL[i], expected[i]) << i;
    EXPECT_EQ(p.PZCK, 0);
    EXPECT_EQ(p.POUZEKDSK, "");
    EXPECT_FALSE(p.NOVAKAR);

    // Items have their outer blanks removed; a number that does not convert is 0.
    TextToCardSearchParams(" PZCK=12 ; PZNZKA=x;POUZERS= 02 ; NOVAKAR=2", p);
    EXPECT_EQ(p.PZCK, 12);
    EXPECT_EQ(p.PZNZKA, 0);
    // Only the item as a whole is trimmed, so the blank behind the equals sign stays in the value
    // while the one at the end goes.
    EXPECT_EQ(p.POUZERS, " 02");
    // The 2 does not count as true, and it raises no error either.
    EXPECT_FALSE(p.NOVAKAR);
    TextToCardSearchParams("", p);
    EXPECT_EQ(p.PZCK, 0);
}

// A semicolon at the start, at the end or doubled leaves an empty item, which is refused, while a
// wholly empty text is accepted above. Names must match in case, and DIREXP is known only to the
// extended form.
TEST(CardSearchParams, BadItemsAreRefused) {
    const char* texts[] = {"DOHLKAR=1;", ";DOHLKAR=1", "DOHLKAR", "DOHLKAR=1;; PZCK=1", "dohlkar=1", "DIREXP=/x", "X=1"};
    for (const char* text : texts) {
        TCardSearchParams p;
        EXPECT_EQ(testkit::ErrorCode([&] { TextToCardSearchParams(text, p); }), 24489) << text;
    }
    TCardSearchParamsEx ex;
    TextToCardSearchParamsEx("DIREXP=/x;DIRIMP=/y", ex);
    EXPECT_EQ(ex.DIREXP, "/x");
    EXPECT_EQ(ex.DIRIMP, "/y");
    EXPECT_EQ(testkit::ErrorCode([&] { TextToCardSearchParamsEx("DIREXP=/x;", ex); }), 24489);
}

}  // namespace
