/*
 * Implements text helpers on single bytes, with positions counted from 1 and converted to offsets
 * from 0 at the std::string calls. Plain case functions change ASCII letters by arithmetic, while
 * the Ansi ones look bytes up in tables built on first use. Comparison and search are layered:
 * SameText rests on CompareText and that on CompareStr, and Pos rests on PosEx.
 */
#include "SysStrings.h"

#include "Cp1250.h"

#include <array>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace {

struct TCaseTables {
    std::array<unsigned char, 256> Upper{};
    std::array<unsigned char, 256> Lower{};
};

// Built once from the Unicode case mapping of the C library's UTF-8 locale,
// keeping only pairs that Windows-1250 holds.
const TCaseTables& CaseTables() {
    // A function-local static is initialized once, even when several threads make the first call.
    static const TCaseTables tables = [] {
        TCaseTables t;
        locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        for (int b = 0; b < 256; ++b) {
            // Each byte starts as its own pair, so one without a mapping passes through unchanged.
            t.Upper[b] = t.Lower[b] = static_cast<unsigned char>(b);
            if (b >= 'a' && b <= 'z')
                t.Upper[b] = static_cast<unsigned char>(b - 32);
            if (b >= 'A' && b <= 'Z')
                t.Lower[b] = static_cast<unsigned char>(b + 32);
            const int cp = text::Cp1250CodePoint(static_cast<unsigned char>(b));
            // ASCII is already done above, bytes without a code point have no case, and if the
            // locale could not be created only ASCII letters change case.
            if (b < 128 || cp < 0 || !utf8)
                continue;
            const int upper = text::Cp1250ByteOf(static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), utf8)));
            const int lower = text::Cp1250ByteOf(static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), utf8)));
            // A negative result means the counterpart has no byte in the code page, so the
            // identity entry stays.
            if (upper >= 0)
                t.Upper[b] = static_cast<unsigned char>(upper);
            if (lower >= 0)
                t.Lower[b] = static_cast<unsigned char>(lower);
        }
        if (utf8)
            freelocale(utf8);
        return t;
    }();
    return tables;
}

// Without the unsigned cast, bytes from 128 up would be negative where char is signed and accented
// letters would be trimmed as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string TrimLeft(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

std::string TrimRight(const std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::string UpperCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        c = AsciiUpper(c);
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return r;
}

// The unsigned cast keeps the index within 0..255 for bytes above 127.
char AnsiUpperChar(char c) { return static_cast<char>(CaseTables().Upper[static_cast<unsigned char>(c)]); }
char AnsiLowerChar(char c) { return static_cast<char>(CaseTables().Lower[static_cast<unsigned char>(c)]); }

std::string AnsiUpperCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        c = AnsiUpperChar(c);
    return r;
}

std::string AnsiLowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        c = AnsiLowerChar(c);
    return r;
}

// Compares bytes as unsigned, so accented letters sort after ASCII; when one text is a prefix of
// the other, the shorter comes first.
int CompareStr(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        if (d != 0)
            return d;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

// Both sides are folded to upper case, which also settles order against the characters between Z
// and a: "_" sorts after letters.
int CompareText(const std::string& a, const std::string& b) { return CompareStr(UpperCase(a), UpperCase(b)); }

bool SameText(const std::string& a, const std::string& b) { return CompareText(a, b) == 0; }

int Pos(const std::string& sub, const std::string& s) { return PosEx(sub, s, 1); }

int PosEx(const std::string& sub, const std::string& s, int offset) {
    // An empty sub or an offset outside the text counts as not found. Otherwise the result is
    // counted from the start of s, not from offset: "a" in "banana" from 3 gives 4.
    if (sub.empty() || offset < 1 || offset > static_cast<int>(s.size()))
        return 0;
    const auto at = s.find(sub, static_cast<std::size_t>(offset - 1));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Copy(const std::string& s, int index, int count) {
    // Moving the index up does not shorten count: Copy of "abc" from 0 with count 2 gives "ab".
    if (index < 1)
        index = 1;
    if (count <= 0 || index > static_cast<int>(s.size()))
        return std::string();
    // A count past the end is cut by substr.
    return s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

void Delete(std::string& s, int index, int count) {
    // Unlike Copy, an index below 1 is not clamped; the text stays as it is.
    if (index < 1 || index > static_cast<int>(s.size()) || count <= 0)
        return;
    s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

void Insert(const std::string& what, std::string& s, int index) {
    if (index < 1)
        index = 1;
    // One past the last character is allowed and appends.
    if (index > static_cast<int>(s.size()) + 1)
        index = static_cast<int>(s.size()) + 1;
    s.insert(static_cast<std::size_t>(index - 1), what);
}

std::string StringOfChar(char c, int count) { return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string(); }

std::string StringReplace(const std::string& s, const std::string& from, const std::string& to, bool all) {
    // An empty text is found at every position without moving start, so the loop below would never
    // end.
    if (from.empty())
        return s;
    std::string r;
    std::size_t start = 0;
    while (true) {
        const auto at = s.find(from, start);
        if (at == std::string::npos)
            break;
        r.append(s, start, at - start);
        r += to;
        // The search goes on after the match in the source, so inserted text is not searched
        // again: "aaa" with "aa" replaced by "a" gives "aa".
        start = at + from.size();
        if (!all)
            break;
    }
    // Appends what follows the last replacement, or the whole text when nothing matched.
    r.append(s, start, std::string::npos);
    return r;
}
