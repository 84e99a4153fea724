#include "cMOQuery_compare.h"

#include "CzText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace memquery {

namespace {

// A byte's place in the collation: by its order, then by its code, as the
// library breaks ties between two bytes.
std::array<int, 256> Ranks(TCzCollation collation) {
    std::vector<int> bytes(256);
    for (int b = 0; b < 256; ++b)
        bytes[static_cast<std::size_t>(b)] = b;
    std::sort(bytes.begin(), bytes.end(), [&](int x, int y) {
        const int ox = CollationIndex(static_cast<char>(x), collation);
        const int oy = CollationIndex(static_cast<char>(y), collation);
        return ox != oy ? ox < oy : x < y;
    });
    std::array<int, 256> rank{};
    for (int i = 0; i < 256; ++i)
        rank[static_cast<std::size_t>(bytes[static_cast<std::size_t>(i)])] = i;
    return rank;
}

char Base(char c) {
    StripDiacritic(c);
    return c;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

TCzStream::TCzStream(TCzCollation Collation) : FCollation(Collation) {
    const std::array<int, 256> rank = Ranks(Collation);
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        FUpper[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(CzUpCaseChar(c));
        FBaseRank[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(rank[static_cast<unsigned char>(Base(c))]);
    }
    FDigraphRank = static_cast<std::uint8_t>(rank[static_cast<unsigned char>(ChDigraphPlaceholder)]);
    FZeroRank = static_cast<std::uint8_t>(rank[0]);
    // Where the library compares two letters of different base letters with
    // their accents, the accents must not change the answer. Only what an
    // upper-cased text holds matters: the upper-case letters, the other
    // characters that upper-casing keeps, the digraph's placeholder and the
    // zeros behind a text shortened by it.
    std::vector<bool> inUpperText(256, false);
    for (int b = 0; b < 256; ++b)
        inUpperText[static_cast<std::size_t>(FUpper[static_cast<std::size_t>(b)])] = true;
    inUpperText[static_cast<unsigned char>(ChDigraphPlaceholder)] = true;
    inUpperText[0] = true;
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y) {
            const char cx = static_cast<char>(x), cy = static_cast<char>(y);
            if (!inUpperText[static_cast<std::size_t>(x)] || !inUpperText[static_cast<std::size_t>(y)] ||
                !DiffersWithoutDiacritics(cx, cy))
                continue;
            const int withAccents = Sign(rank[static_cast<std::size_t>(x)] - rank[static_cast<std::size_t>(y)]);
            const int without = Sign(rank[static_cast<unsigned char>(Base(cx))] - rank[static_cast<unsigned char>(Base(cy))]);
            if (withAccents != without)
                FUnsure[static_cast<std::size_t>(x)] = FUnsure[static_cast<std::size_t>(y)] = true;
        }
}

bool TCzStream::Compare(const char* A, int LenA, const char* B, int LenB, int& Result) const {
    // The next letter of a text, upper-cased, and the rank of its base letter.
    const auto next = [this](const char* s, int len, int& i, std::uint8_t& letter) -> std::uint8_t {
        if (i >= len) {
            letter = 0;  // a text shortened by its digraphs ends in zeros
            return FZeroRank;
        }
        letter = FUpper[static_cast<unsigned char>(s[i])];
        if (letter == 'C' && i + 1 < len && FUpper[static_cast<unsigned char>(s[i + 1])] == 'H') {
            i += 2;
            letter = static_cast<std::uint8_t>(ChDigraphPlaceholder);
            return FDigraphRank;
        }
        ++i;
        return FBaseRank[letter];
    };
    const int n = LenA < LenB ? LenA : LenB;
    int ia = 0, ib = 0;
    for (int position = 0; position < n; ++position) {
        std::uint8_t la = 0, lb = 0;
        const std::uint8_t ra = next(A, LenA, ia, la);
        const std::uint8_t rb = next(B, LenB, ib, lb);
        if (ra != rb) {
            if (FUnsure[la] || FUnsure[lb])
                return false;
            Result = ra < rb ? -1 : 1;
            return true;
        }
    }
    if (LenA == LenB)
        return false;
    Result = LenA < LenB ? -1 : 1;
    return true;
}

const TCzStream& TCzStream::Current() {
    static const TCzStream sqlBase(TCzCollation::SqlBase);
    static const TCzStream firebird(TCzCollation::Firebird);
    return CurrentCzCollation() == TCzCollation::Firebird ? firebird : sqlBase;
}

int CzCompareTexts(const char* A, int LenA, const char* B, int LenB) {
    const TCzStream& stream = TCzStream::Current();
    int result = 0;
    if (stream.Compare(A, LenA, B, LenB, result))
        return result;
    return KelCzCompareCp1250(A, LenA, B, LenB, stream.Collation() == TCzCollation::Firebird);
}

int CzCompareUpper(const char* A, int LenA, const char* B, int LenB) {
    int result = 0;
    if (TCzStream::Current().Compare(A, LenA, B, LenB, result))
        return result;
    // Equal letters without accents: the library decides by the accents, on
    // upper-cased copies.
    std::string a(A, static_cast<std::size_t>(LenA)), b(B, static_cast<std::size_t>(LenB));
    CzUpperBuffer(a.data());
    CzUpperBuffer(b.data());
    return CzCollationCompare(a.data(), b.data(), LenA, false, LenB);
}

bool ReadSqlNumber(const char* Text, int Length, double& Value) {
    if (Length <= 0 || Text[0] == '+')
        return false;
    // Digits, sign, point and exponent only: names such as "inf" are left
    // to the conversion, which refuses them.
    for (int i = 0; i < Length; ++i) {
        const char c = Text[i];
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    }
    const char* end = Text + Length;
    const auto [ptr, ec] = std::from_chars(Text, end, Value, std::chars_format::general);
    return ec == std::errc() && ptr == end;
}

bool ReadInteger(const char* Text, int Length, int& Value) {
    const char* end = Text + Length;
    const auto [ptr, ec] = std::from_chars(Text, end, Value);
    return ec == std::errc() && ptr == end && Length > 0;
}

}  // namespace memquery
