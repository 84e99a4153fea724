/*
 * Converts between UTF-8 and Windows-1250 through lookup tables built on first use, and prepares
 * names for SQL. Towards Windows-1250, ASCII bytes pass unchanged, while other sequences are
 * decoded to a code point and looked up. Each decoding step consumes at least one byte and yields
 * one, so the output never outgrows the input; the callers' buffer sizes rest on this. Towards
 * UTF-8, each byte is looked up on its own.
 */
#include "SbText.h"

#include "Cp1250.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace sb {
namespace {

// The reverse table uses 0 for "absent". The zero byte itself needs no entry, because the
// conversions pass ASCII on without a lookup.
struct Tables {
    std::array<std::string, 256> toUtf8;
    std::array<bool, 256> defined{};
    std::vector<unsigned char> fromUnicode;  // by code point, 0 when absent

    Tables() {
        for (int b = 0; b < 256; ++b) {
            int cp = text::Cp1250CodePoint(static_cast<unsigned char>(b));
            defined[b] = cp >= 0;
            if (cp < 0)
                continue;
            std::string one(1, static_cast<char>(b));
            toUtf8[b] = text::Cp1250ToUtf8(one);
            // The table grows to the highest code point met: the euro sign, byte 0x80 and U+20AC,
            // needs 8365 entries. Lookups must therefore compare with its size first.
            if (static_cast<std::size_t>(cp) >= fromUnicode.size())
                fromUnicode.resize(static_cast<std::size_t>(cp) + 1, 0);
            fromUnicode[static_cast<std::size_t>(cp)] = static_cast<unsigned char>(b);
        }
    }
};

const Tables& T() {
    // A local static is built once, on the first call, even when several threads arrive together.
    static const Tables tables;
    return tables;
}

// Decodes the sequence at s[i] (non-ASCII lead byte); malformed input counts
// as one unknown character.
char32_t Decode(const unsigned char* s, std::size_t length, std::size_t& i) {
    unsigned char c = s[i];
    // The number of continuation bytes the lead byte announces; -1 for a byte that cannot lead,
    // such as a stray continuation byte.
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut off by the end gives up its lead byte only; the rest is decoded byte by byte,
    // so 0xE2 0x82 at the end yields two unknown characters.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= length) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload of the lead byte: five, four or three bits for one, two or three
    // bytes to follow. For 0xC4 0x8D that is 4, and the loop makes it 0x10D, the letter č.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = s[i + static_cast<std::size_t>(k)];
        if ((n & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence so that it is read afresh: 0xC4 followed
            // by A gives an unknown character and then A.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

unsigned char ByteOf(char32_t cp) {
    const auto& from = T().fromUnicode;
    // U+FFFD from Decode lies beyond the table and so ends as a question mark as well.
    if (cp < from.size() && from[cp] != 0)
        return from[cp];
    return '?';
}

}  // namespace

void AppendCp1250(std::string& out, const char* utf8, std::size_t length) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t i = 0;
    while (i < length) {
        std::size_t start = i;
        while (i < length && s[i] < 0x80)
            ++i;
        out.append(utf8 + start, i - start);
        if (i < length)
            out += static_cast<char>(ByteOf(Decode(s, length, i)));
    }
}

char NextCp1250Wide(const char* utf8, std::size_t length, std::size_t& i) {
    return static_cast<char>(ByteOf(Decode(reinterpret_cast<const unsigned char*>(utf8), length, i)));
}

std::string ToCp1250(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendCp1250(out, utf8.data(), utf8.size());
    return out;
}

namespace {

// The Windows-1250 byte of the sequence at s[i] (i < length, a lead byte);
// i moves past it. Two-byte letters, most of Czech text, are taken inline.
inline unsigned char WideByte(const unsigned char* s, std::size_t length, std::size_t& i,
                              const std::vector<unsigned char>& from) {
    const unsigned char c = s[i];
    char32_t cp;
    // Has to give the same result as Decode for a well-formed pair; everything else, broken pairs
    // included, goes there.
    if ((c & 0xE0) == 0xC0 && i + 1 < length && (s[i + 1] & 0xC0) == 0x80) {
        cp = static_cast<char32_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
        i += 2;
    } else {
        cp = Decode(s, length, i);
    }
    return cp < from.size() && from[cp] != 0 ? from[cp] : static_cast<unsigned char>('?');
}

}  // namespace

std::size_t WriteCp1250(char* out, std::size_t capacity, const char* utf8, std::size_t length) {
    // Every text value of a result comes through here.
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    // Fetched once for the whole text, so the loops do not go through T() for each character.
    const auto& from = T().fromUnicode;
    std::size_t i = 0, n = 0;
    if (capacity >= length) {
        // Windows-1250 is never longer than its UTF-8: everything fits, and
        // no byte needs a check of the room.
        const unsigned char* p = s;
        const unsigned char* const end = s + length;
        char* o = out;
        while (p < end) {
            if (*p < 0x80) {
                *o++ = static_cast<char>(*p++);
                continue;
            }
            std::size_t at = static_cast<std::size_t>(p - s);
            *o++ = static_cast<char>(WideByte(s, length, at, from));
            p = s + at;
        }
        return static_cast<std::size_t>(o - out);
    }
    while (i < length) {
        // Runs of ASCII are copied as they are.
        const std::size_t start = i;
        while (i < length && s[i] < 0x80)
            ++i;
        const std::size_t run = i - start;
        // n goes on counting past the capacity while only what fits is copied: "abcdef" with room
        // for 4 writes abcd and answers 6. The test of n also keeps capacity - n from wrapping
        // below zero.
        if (n < capacity && run)
            std::memcpy(out + n, utf8 + start, std::min(run, capacity - n));
        n += run;
        if (i < length) {
            const unsigned char b = WideByte(s, length, i, from);
            if (n < capacity)
                out[n] = static_cast<char>(b);
            ++n;
        }
    }
    return n;
}

std::size_t Cp1250Length(const char* utf8, std::size_t length) {
    // With no capacity nothing is written, so the null buffer is never touched; an empty text
    // leaves by the first branch with 0.
    return WriteCp1250(nullptr, 0, utf8, length);
}

std::string ToUtf8(std::string_view cp1250) {
    const auto& t = T();
    std::string out;
    out.reserve(cp1250.size() + cp1250.size() / 4);
    for (char c : cp1250) {
        auto b = static_cast<unsigned char>(c);
        // A byte the code page does not define becomes U+FFFD, so it does not survive the way
        // back: there it turns into a question mark.
        if (b < 0x80)
            out += c;
        else if (t.defined[b])
            out += t.toUtf8[b];
        else
            out += "\xEF\xBF\xBD";
    }
    return out;
}

bool IsCp1250Text(std::string_view bytes) {
    const auto& t = T();
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b == 0 || !t.defined[b])
            return false;
    }
    return true;
}

std::string Upper(std::string s) {
    // Bytes outside a to z stay as they are, so the function suits Windows-1250 and UTF-8 alike
    // and does not depend on the locale.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

std::string QuoteName(const std::string& name) {
    std::string out = "\"";
    // A doubled quote stands for one inside a quoted name: a"b becomes "a""b".
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

}  // namespace sb
