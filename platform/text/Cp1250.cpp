/*
 * Converts between Windows-1250 and Unicode through one table built from iconv on first use.
 * Decoding looks up each byte and passes the code point to an emitter that appends UTF-8 or
 * UTF-16; encoding reads one code point at a time from either form and looks up its byte. Both
 * directions share a strict flag: strict conversion throws EncodingError with the position, lossy
 * conversion puts in a substitute and goes on. The public functions at the end only choose
 * direction and strictness.
 */
#include "Cp1250.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <unordered_map>

namespace text {

EncodingError::EncodingError(const std::string& what, std::size_t position)
    : std::runtime_error(what + " at byte " + std::to_string(position)), position_(position) {}

namespace {

struct CodePage {
    // Held as int so that -1 can mark an undefined byte; such bytes have no entry in fromUnicode.
    std::array<int, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;

    CodePage() {
        // Naming the byte order keeps iconv from writing a byte order mark, and fixes the layout
        // that the shifts below put together on any host.
        iconv_t cd = iconv_open("UTF-32LE", "CP1250");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv has no CP1250 converter");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            unsigned char out[4] = {};
            char* inPtr = &in;
            std::size_t inLeft = 1;
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t outLeft = sizeof out;
            // Returns the converter to its initial state, so that a byte that failed cannot affect
            // the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // A byte counts as defined only if it filled exactly one four-byte unit; success with
            // less output is treated as undefined too.
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 0) {
                toUnicode[b] = -1;
                continue;
            }
            // Lowest byte first: 0x9E comes out as 7E 01 00 00, which gives 0x17E.
            char32_t cp = out[0] | (out[1] << 8) | (out[2] << 16) | (char32_t(out[3]) << 24);
            toUnicode[b] = static_cast<int>(cp);
            fromUnicode.emplace(cp, static_cast<unsigned char>(b));
        }
        iconv_close(cd);
    }
};

const CodePage& Page() {
    // Built once, on the first call, even with several threads, and only read afterwards. If the
    // constructor throws, the next call tries again.
    static const CodePage page;
    return page;
}

// Picks the length by range and does no validation: 0x17E takes two bytes, 0xC0 | 5 and 0x80 |
// 0x3E, that is C5 BE.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns false on malformed input.
bool NextUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
    // Needs i < s.size(). On failure i stays where it was, and cp may hold a partial value that
    // must not be used.
    const auto c0 = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t min;
    if (c0 < 0x80) {
        cp = c0;
        ++i;
        return true;
    } else if ((c0 & 0xE0) == 0xC0) {
        extra = 1, cp = c0 & 0x1F, min = 0x80;
    } else if ((c0 & 0xF0) == 0xE0) {
        extra = 2, cp = c0 & 0x0F, min = 0x800;
    } else if ((c0 & 0xF8) == 0xF0) {
        extra = 3, cp = c0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // i + extra is the index of the last byte needed, so a sequence cut off by the end of the
    // input is malformed.
    if (i + extra >= s.size())
        return false;
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    // min rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes must
    // reach. Surrogates and values past U+10FFFF are refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    i += extra + 1;
    return true;
}

bool NextUtf16(std::u16string_view s, std::size_t& i, char32_t& cp) {
    const char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF)
            return false;
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A high
        // half without a low one after it was refused above.
        cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
        i += 2;
        return true;
    }
    if (c >= 0xDC00 && c <= 0xDFFF)
        return false;
    cp = c;
    ++i;
    return true;
}

// In strict mode the exception can come after earlier characters were emitted; the callers here
// collect into a local string, so no partial result gets out.
template <typename Emit>
void DecodeCp1250(std::string_view in, bool strict, Emit emit) {
    const auto& page = Page();
    for (std::size_t i = 0; i < in.size(); ++i) {
        const int cp = page.toUnicode[static_cast<unsigned char>(in[i])];
        if (cp < 0) {
            if (strict)
                throw EncodingError("byte undefined in Windows-1250", i);
            emit(U'\uFFFD');
        } else {
            emit(static_cast<char32_t>(cp));
        }
    }
}

void EncodeOne(std::string& out, char32_t cp, std::size_t pos, bool strict, char replacement) {
    const int b = Cp1250ByteOf(cp);
    if (b < 0) {
        if (strict)
            throw EncodingError("character not in Windows-1250", pos);
        out += replacement;
    } else {
        out += static_cast<char>(b);
    }
}

namespace {

// Decodes code points with Next (false on a malformed unit) and encodes each
// in Windows-1250; a malformed unit raises or stands as one replacement.
template <class Units, class Next>
std::string EncodeUnits(Units in, Next next, const char* malformed, bool strict, char replacement) {
    std::string out;
    // Enough for the whole result, since each step consumes at least one unit and appends one
    // byte.
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const std::size_t start = i;
        char32_t cp;
        if (!next(in, i, cp)) {
            if (strict)
                throw EncodingError(malformed, start);
            out += replacement;
            // Resumes one unit after the start, not after the whole damaged sequence: C3 28
            // becomes the replacement followed by "(", while E0 80 80 becomes three replacements.
            i = start + 1;
            continue;
        }
        EncodeOne(out, cp, start, strict, replacement);
    }
    return out;
}

}  // namespace

std::string FromUtf8(std::string_view in, bool strict, char replacement) {
    return EncodeUnits(in, NextUtf8, "malformed UTF-8", strict, replacement);
}

std::string FromUtf16(std::u16string_view in, bool strict, char replacement) {
    return EncodeUnits(in, NextUtf16, "malformed UTF-16", strict, replacement);
}

std::string ToUtf8(std::string_view in, bool strict) {
    std::string out;
    // The extra quarter is only an estimate and the string grows when needed: 13 bytes reserve 16,
    // but with six accented letters they take 19.
    out.reserve(in.size() + in.size() / 4);
    DecodeCp1250(in, strict, [&](char32_t cp) { AppendUtf8(out, cp); });
    return out;
}

std::u16string ToUtf16(std::string_view in, bool strict) {
    std::u16string out;
    out.reserve(in.size());
    // Every Windows-1250 character lies in the basic multilingual plane.
    DecodeCp1250(in, strict, [&](char32_t cp) { out += static_cast<char16_t>(cp); });
    return out;
}

}  // namespace

int Cp1250CodePoint(unsigned char byte) { return Page().toUnicode[byte]; }

int Cp1250ByteOf(char32_t codePoint) {
    // ASCII is the same in both encodings, so it skips the table.
    if (codePoint < 0x80)
        return static_cast<int>(codePoint);
    const auto& map = Page().fromUnicode;
    const auto it = map.find(codePoint);
    return it == map.end() ? -1 : it->second;
}

std::string Cp1250ToUtf8(std::string_view cp1250) { return ToUtf8(cp1250, true); }
std::string Cp1250ToUtf8Lossy(std::string_view cp1250) { return ToUtf8(cp1250, false); }
std::u16string Cp1250ToUtf16(std::string_view cp1250) { return ToUtf16(cp1250, true); }
std::u16string Cp1250ToUtf16Lossy(std::string_view cp1250) { return ToUtf16(cp1250, false); }
// The '?' is only a filler argument: in strict mode EncodeUnits and EncodeOne throw before they
// would use it.
std::string Utf8ToCp1250(std::string_view utf8) { return FromUtf8(utf8, true, '?'); }
std::string Utf8ToCp1250Lossy(std::string_view utf8, char replacement) { return FromUtf8(utf8, false, replacement); }
std::string Utf16ToCp1250(std::u16string_view utf16) { return FromUtf16(utf16, true, '?'); }
std::string Utf16ToCp1250Lossy(std::u16string_view utf16, char replacement) {
    return FromUtf16(utf16, false, replacement);
}

}  // namespace text
