// Edit masks read once for FormatMaskText and for typing: the fields, the
// positions, which characters fit, the text and the edit text of a value,
// and typing with the caret jumping over literals. The format settings'
// separators are the Czech ones: '.' for dates, ':' for times.
#include "MaskUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The positions as a line: a kind letter for a position to fill, a literal
// in brackets.
std::string Shape(const TEditMask& mask) {
    // Length counts positions, not mask characters, so case switches, escapes and the fields after
    // a ';' add nothing here: ">LL<ll<>cc" comes out as the six kinds "LLllcc".
    std::string shape;
    for (int i = 0; i < mask.Length(); ++i) {
        const TMaskPosition& p = mask.Position(i);
        if (p.IsLiteral())
            shape += std::string("[") + p.Literal + "]";
        else
            shape += p.Kind;
    }
    return shape;
}

// Each row reads a mask once and checks positions and fields together. In "9\;9;0;#" the escaped
// ';' becomes the literal at position 1; the next ';' opens the save field, "0" for literals not
// kept, and the last one gives '#' as the blank.
TEST(EditMask, ReadsTheFieldsAndThePositions) {
    struct Case {
        const char* name;
        const char* mask;
        const char* shape;
        bool save;
        // A missing blank field leaves '_', even when the save field before it is given, as in
        // "99;0".
        char blank;
        // Set by a leading '!', which takes no position of its own.
        bool reverse;
    } cases[] = {
        {"date, right-aligned, literals kept", "!99/99/00;1;_", "99[.]99[.]00", true, '_', true},
        {"literals not kept, own blank", "000;0;*", "000", false, '*', false},
        {"no fields: kept, underscore", "00:00", "00[:]00", true, '_', false},
        {"save field without blank field", "99;0", "99", false, '_', false},
        {"case switches take no place", ">LL<ll<>cc", "LLllcc", true, '_', false},
        {"escaped kinds are literals", "\\A\\0a", "[A][0]a", true, '_', false},
        {"underscore is a blank literal", "c_c", "c[ ]c", true, '_', false},
        {"escaped field separator", "9\\;9;0;#", "9[;]9", false, '#', false},
        {"other characters are literals", "(000) 0", "[(]000[)][ ]0", true, '_', false},
    };
    for (const Case& c : cases) {
        const TEditMask mask(c.mask);
        EXPECT_EQ(Shape(mask), c.shape) << c.name;
        EXPECT_EQ(mask.SaveLiterals(), c.save) << c.name;
        EXPECT_EQ(mask.Blank(), c.blank) << c.name;
        EXPECT_EQ(mask.Reverse(), c.reverse) << c.name;
    }
    EXPECT_TRUE(TEditMask("").Empty());
    // Fields without a position still make an empty mask.
    EXPECT_TRUE(TEditMask(";0;_").Empty());
}

// Accept is asked about position 0 alone, which is the letter itself in ">L" because the case
// switch takes no place. It returns the character to store, and that differs from the typed one
// only where a case rule applies.
TEST(EditMask, AcceptsOnlyWhatThePositionTakes) {
    struct Case {
        const char* name;
        const char* mask;
        char typed;
        char stored;  // 0: refused
    } cases[] = {
        {"letter", "L", 'a', 'a'},
        {"Czech letter", "L", '\xC8', '\xC8'},
        {"digit for a letter", "L", '1', 0},
        {"blank for a required letter", "L", ' ', 0},
        {"blank for an optional letter", "l", ' ', ' '},
        {"upper case rule, Czech", ">L", '\xE8', '\xC8'},
        {"lower case rule", "<L", 'A', 'a'},
        {"digit for letter or digit", "A", '5', '5'},
        {"sign for letter or digit", "a", '-', 0},
        {"digit", "0", '5', '5'},
        {"letter for a digit", "0", 'x', 0},
        {"blank for a required digit", "0", ' ', 0},
        {"blank for an optional digit", "9", ' ', ' '},
        {"plus for digit or sign", "#", '+', '+'},
        {"minus for digit or sign", "#", '-', '-'},
        {"letter for digit or sign", "#", 'x', 0},
        {"any character", "C", '%', '%'},
        {"literal position", "\\A", 'A', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TEditMask(c.mask).Accept(0, c.typed), c.stored) << c.name;
}

// Positions without a character are shown as spaces here, not as the mask's blank. "12" in
// "000-000" fills from the left to "12 -   "; with '!' it fills from the right, so the two digits
// land in the last two positions and give "   - 12".
TEST(EditMask, FormatMaskTextLaysTheValueIntoTheMask) {
    struct Case {
        const char* name;
        const char* mask;
        const char* value;
        const char* shown;
    } cases[] = {
        {"literals inserted", "!99/99/00;0;_", "311299", "31.12.99"},
        {"short value, blanks trail", "000-000;0", "12", "12 -   "},
        {"short value right-aligned", "!000-000;0", "12", "   - 12"},
        {"value holding the literals", "00/00;1", "12.34", "12.34"},
        {"kept literals missing from the value", "00/00;1", "1234", "12.34"},
        {"characters beyond the mask stay", "00;0", "1234", "1234"},
        {"no case rule applied to a value", ">LL;0", "ab", "ab"},
        {"no mask", "", "abc", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMaskText(c.mask, c.value), c.shown) << c.name;
}

// EditTextOf shows blanks in unfilled positions and cuts a value to the mask, where FormatMaskText
// keeps the surplus. TextOf turns blanks into spaces and, when literals are not kept, cuts them at
// the open end: "1**" gives "1", and "__7" of a right-aligned mask gives "7".
TEST(EditMask, TextAndEditTextOfEachOther) {
    struct Case {
        const char* name;
        const char* mask;
        const char* text;
        const char* editText;
        const char* textBack;
    } cases[] = {
        {"empty, literals kept", "!99/99/00;1;_", "", "__.__.__", "  .  .  "},
        {"date, literals not kept", "00/00/0000;0;_", "31122024", "31.12.2024", "31122024"},
        {"own blank, end cut", "000;0;*", "1", "1**", "1"},
        {"blank inside stays a space", "000;0;*", "1 2", "1*2", "1 2"},
        {"right-aligned, start cut", "!999;0;_", "7", "__7", "7"},
        {"too long cut to the mask", "00;0;_", "1234", "12", "12"},
    };
    for (const Case& c : cases) {
        const TEditMask mask(c.mask);
        const std::string editText = mask.EditTextOf(c.text);
        EXPECT_EQ(editText, c.editText) << c.name;
        // TextOf gets what EditTextOf made, so a row is a round trip. It gives the value back
        // except for the empty date, which keeps its dots and spaces, and the value that was too
        // long.
        EXPECT_EQ(mask.TextOf(editText), c.textBack) << c.name;
    }
}

// A typed separator moves the caret past the next matching literal. In "1.5.2024" the '1' fills
// position 0, the '.' moves the caret from 1 to 3, the '5' and second '.' move it to 6, and the
// year fills 6 to 9. The skipped positions stay blank and come back as spaces in "1 5 2024".
TEST(EditMask, TypingFillsPositionsAndJumpsOverLiterals) {
    struct Case {
        const char* name;
        const char* mask;
        const char* typed;
        const char* editText;
        const char* text;
        // The caret after the last key; with the last position filled it stands one past the end,
        // 10 for the ten positions of the date.
        int caret;
        int refused;
    } cases[] = {
        {"whole date", "00/00/0000;0;_", "31122024", "31.12.2024", "31122024", 10, 0},
        {"separators typed skip ahead", "00/00/0000;0;_", "1.5.2024", "1_.5_.2024", "1 5 2024", 10, 0},
        {"case rule while typing", ">LL-00;1;_", "ab12", "AB-12", "AB-12", 5, 0},
        {"wrong character refused", "00;0;_", "1x2", "12", "12", 2, 1},
        {"nothing beyond the mask", "00;0;_", "123", "12", "12", 2, 1},
    };
    for (const Case& c : cases) {
        const TEditMask mask(c.mask);
        std::string editText = mask.EditTextOf("");
        // NextInput counts the position it is given, so 0 is the start here; a mask opening with a
        // literal would start behind it.
        int caret = mask.NextInput(0);
        int refused = 0;
        for (const char* p = c.typed; *p; ++p) {
            // Type writes into editText and returns the new caret, or a negative number for a
            // refused key. The caret must then stay: in "1x2" the 'x' is refused at position 1 and
            // the '2' still lands there.
            const int next = mask.Type(editText, caret, *p);
            if (next < 0)
                ++refused;
            else
                caret = next;
        }
        EXPECT_EQ(editText, c.editText) << c.name;
        EXPECT_EQ(mask.TextOf(editText), c.text) << c.name;
        EXPECT_EQ(caret, c.caret) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
    }
}

TEST(EditMask, ClearedRequiredPositionsLeaveTheTextIncomplete) {
    const TEditMask mask("00/99;1;_");
    std::string editText = mask.EditTextOf("12.3");
    EXPECT_EQ(editText, "12.3_");
    EXPECT_TRUE(mask.Complete(editText));  // the optional digit may stay empty
    // Covers positions 0 to 2, so the '3' at position 3 survives.
    mask.Clear(editText, 0, 3);
    EXPECT_EQ(editText, "__.3_");  // the literal stays
    EXPECT_FALSE(mask.Complete(editText));
    // PreviousInput looks strictly before the given position and steps over the literal at 2; with
    // nothing to fill before it the answer is -1.
    EXPECT_EQ(mask.PreviousInput(3), 1);
    EXPECT_EQ(mask.NextInput(2), 3);
    EXPECT_EQ(mask.PreviousInput(0), -1);
}

}  // namespace
