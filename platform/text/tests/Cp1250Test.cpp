/*
 * Checks the Windows-1250 conversions in both directions: round trips of the defined bytes, known
 * Czech text, and the errors and substitutes for input that cannot be converted. Bytes are written
 * as hex escapes where the encoding itself is under test, so the expectations do not depend on how
 * the compiler encodes narrow literals.
 */
#include "Cp1250.h"

#include <gtest/gtest.h>

namespace {

const unsigned char kUndefined[] = {0x81, 0x83, 0x88, 0x90, 0x98};

bool IsUndefined(int b) {
    for (unsigned char u : kUndefined)
        if (u == b)
            return true;
    return false;
}

TEST(Cp1250, EveryDefinedByteRoundTripsThroughUtf8AndUtf16) {
    for (int b = 0; b < 256; ++b) {
        if (IsUndefined(b))
            continue;
        const std::string one(1, static_cast<char>(b));
        // The strict forms are used, so a byte without a mapping would throw instead of passing as
        // a substitute.
        EXPECT_EQ(text::Utf8ToCp1250(text::Cp1250ToUtf8(one)), one) << "byte " << b;
        EXPECT_EQ(text::Utf16ToCp1250(text::Cp1250ToUtf16(one)), one) << "byte " << b;
    }
}

TEST(Cp1250, UndefinedBytesAreErrorsWithTheirPosition) {
    for (unsigned char u : kUndefined) {
        const std::string s = std::string("ab") + static_cast<char>(u);
        try {
            text::Cp1250ToUtf8(s);
            ADD_FAILURE() << "no error for byte " << int(u);
        } catch (const text::EncodingError& e) {
            EXPECT_EQ(e.Position(), 2u);
        }
        // EF BF BD is U+FFFD in UTF-8.
        EXPECT_EQ(text::Cp1250ToUtf8Lossy(s), "ab\xEF\xBF\xBD");
        EXPECT_EQ(text::Cp1250CodePoint(u), -1);
    }
}

TEST(Cp1250, CzechTextMapsToTheCodePageBytes) {
    // "žluťoučký kůň" in UTF-8 source text, the same in Windows-1250 bytes.
    const std::string utf8 = reinterpret_cast<const char*>(u8"žluťoučký kůň");
    const std::string cp = "\x9e\x6c\x75\x9d\x6f\x75\xe8\x6b\xfd\x20\x6b\xf9\xf2";
    EXPECT_EQ(text::Utf8ToCp1250(utf8), cp);
    EXPECT_EQ(text::Cp1250ToUtf8(cp), utf8);
}

TEST(Cp1250, NarrowLiteralsCompileToWindows1250) {
    // An unprefixed literal takes the compiler's execution character set, so this tests the build
    // settings; under UTF-8 the first comparison would fail.
    const std::string literal = "Text číslo ";
    EXPECT_EQ(literal, "Text \xe8\xedslo ");
    EXPECT_EQ(text::Cp1250ToUtf8(literal), reinterpret_cast<const char*>(u8"Text číslo "));
}

TEST(Cp1250, CharactersOutsideTheCodePageAreErrors) {
    struct Case {
        const char8_t* utf8;
        // Counted in UTF-8 bytes, not characters: in the second case the euro sign takes three,
        // and with two spaces and "ok" one half starts at 7.
        std::size_t position;
    } cases[] = {
        {u8"abc中", 3},
        {u8"€ ok ½", 7},  // the euro sign is in the code page, one half is not
    };
    for (const auto& c : cases) {
        const std::string in = reinterpret_cast<const char*>(c.utf8);
        try {
            text::Utf8ToCp1250(in);
            ADD_FAILURE() << in;
        } catch (const text::EncodingError& e) {
            EXPECT_EQ(e.Position(), c.position) << in;
        }
    }
    // Kept out of the assertion macros: a stringised argument becomes a
    // narrow literal, and the code page has no such character.
    const std::string cjk = reinterpret_cast<const char*>(u8"a中b");
    const std::u16string polish = u"łódź中";
    // The three bytes of the CJK character give a single "?", because it is well formed and merely
    // absent from the code page.
    EXPECT_EQ(text::Utf8ToCp1250Lossy(cjk), "a?b");
    EXPECT_EQ(text::Utf16ToCp1250Lossy(polish), "\xb3\xf3\x64\x9f?");
}

TEST(Cp1250, MalformedUnicodeIsAnError) {
    // In order: a missing second byte, a wrong continuation byte, an overlong form, an encoded
    // surrogate (U+D800), and a lead byte that UTF-8 does not have.
    const std::string badUtf8[] = {"\xC3", "\xC3\x28", "\xE0\x80\x80", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80"};
    for (const auto& s : badUtf8)
        EXPECT_THROW(text::Utf8ToCp1250(s), text::EncodingError);
    EXPECT_THROW(text::Utf16ToCp1250(std::u16string(1, char16_t(0xD800))), text::EncodingError);
}

}  // namespace
