/*
 * Compares Czech texts in one of two database orders, with "ch" counted as one letter.
 * CompareCopies makes writable copies because CzCollationCompare changes its buffers: it replaces
 * digraphs, strips accents where they must not count, then compares by rank. CompareWhole runs
 * this without case, then with case, then falls back to single bytes, while CzCompareTextLen makes
 * the caseless pass alone. Overloads without a collation take it from the current database kind.
 */
#include "CzCollation.h"

#include "CzText.h"
#include "KelErrors.h"
#include "uDbKind.h"

#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

#include "CzCollationTables.inc"

// Ranks indexed by byte value. 0 marks a byte that is not in the list, which therefore sorts
// before the listed ones.
struct TOrders {
    std::array<int, 256> SqlBase{};
    std::array<int, 256> Firebird{};
};

template <std::size_t N>
void Fill(std::array<int, 256>& order, const unsigned char (&list)[N]) {
    // The first place of a byte in the list counts and repeats are skipped. Adding 1 keeps 0 free
    // for unlisted bytes, so list[0] gets rank 1.
    for (std::size_t i = 0; i < N; ++i)
        if (order[list[i]] == 0)
            order[list[i]] = static_cast<int>(i) + 1;
}

const TOrders& Orders() {
    static const TOrders orders = [] {
        TOrders o;
        Fill(o.SqlBase, SqlBaseOrder);
        Fill(o.Firebird, FirebirdOrder);
        return o;
    }();
    return orders;
}

// Letters reduced to their base letter.
constexpr const char* Accented = "ÁÂÄÉËĚÍÓÔÖŮÚÜÝáâäéëěíóôöůúüý";
// Matches Accented byte for byte, so both must be edited together and compiled in a one-byte
// character set. Č, Ř, Š and Ž are left out on both sides: they stay letters of their own and are
// never reduced to C, R, S and Z.
constexpr const char* Bases = "AAAEEEIOOOUUUYaaaeeeiooouuuy";

const std::array<char, 256>& BaseLetters() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        // Each byte starts as its own base, so the ones not named in Accented pass through
        // unchanged.
        for (int b = 0; b < 256; ++b)
            t[b] = static_cast<char>(b);
        for (std::size_t i = 0; Accented[i]; ++i)
            t[static_cast<unsigned char>(Accented[i])] = Bases[i];
        return t;
    }();
    return table;
}

char BaseOf(char c) { return BaseLetters()[static_cast<unsigned char>(c)]; }

bool IsC(char c) { return c == 'c' || c == 'C'; }
bool IsH(char c) { return c == 'h' || c == 'H'; }

// A work copy of len bytes and the zero after them; short texts, the usual
// case in sorting, stay off the heap.
class TWorkCopy {
public:
    TWorkCopy(const char* text, std::size_t len) {
        // The closing zero needs a byte too, so 255 is the longest text kept inline and 256
        // already goes to the heap.
        if (len >= sizeof(FInline)) {
            try {
                FHeap.assign(len + 1, '\0');
            } catch (const std::bad_alloc& e) {
                throw EKel(24586, e);
            }
            FData = FHeap.data();
        }
        if (len > 0)  // an empty text may come as a null pointer
            std::memcpy(FData, text, len);
        FData[len] = '\0';
    }
    // FData may point into the object's own FInline; a copied pointer would still lead to the old
    // object.
    TWorkCopy(const TWorkCopy&) = delete;
    TWorkCopy& operator=(const TWorkCopy&) = delete;
    char* data() { return FData; }

private:
    char FInline[256];
    std::vector<char> FHeap;
    char* FData = FInline;
};

int CompareCopies(const char* a, std::size_t lenA, const char* b, std::size_t lenB, bool upper, bool ignoreDiacritics,
                  TCzCollation collation) {
    TWorkCopy ca(a, lenA), cb(b, lenB);
    if (upper) {
        CzUpperBuffer(ca.data());
        CzUpperBuffer(cb.data());
    }
    return CzCollationCompare(ca.data(), cb.data(), static_cast<int>(lenA), ignoreDiacritics, static_cast<int>(lenB),
                              collation);
}

// The first differing byte by its order, then by its code.
int ByOrderThenCode(char a, char b, TCzCollation collation) {
    const int d = CollationIndex(a, collation) - CollationIndex(b, collation);
    return d != 0 ? d : static_cast<unsigned char>(a) - static_cast<unsigned char>(b);
}

// Case decides only between texts that are equal without it. "Chata" and "cHata" come out equal
// from both comparisons, since either digraph becomes the same placeholder, and the byte loop then
// separates C from c.
int CompareWhole(const char* a, std::size_t lenA, const char* b, std::size_t lenB, TCzCollation collation) {
    const int withoutCase = CompareCopies(a, lenA, b, lenB, true, false, collation);
    if (withoutCase != 0)
        return withoutCase;
    const int withCase = CompareCopies(a, lenA, b, lenB, false, false, collation);
    if (withCase != 0)
        return withCase;
    // "Ch" and "cH" are both the digraph; different texts still never
    // compare equal, so that sorting and unique keys stay sound.
    const std::size_t n = std::min(lenA, lenB);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return ByOrderThenCode(a[i], b[i], collation);
    return lenA == lenB ? 0 : (lenA > lenB ? 1 : -1);
}

}  // namespace

int CollationIndex(char c, TCzCollation collation) {
    const auto& order = collation == TCzCollation::Firebird ? Orders().Firebird : Orders().SqlBase;
    return order[static_cast<unsigned char>(c)];
}

void StripDiacritic(char& c) { c = BaseOf(c); }

bool DiffersWithoutDiacritics(char a, char b) { return BaseOf(a) != BaseOf(b); }

// Works in place: out never gets ahead of p, and p[1] is at worst the closing zero. "Chach"
// shrinks from 5 characters to 3, while bytes past the new end keep their old content until the
// caller clears them.
void ReplaceChDigraph(char* buffer) {
    // The digraphs cannot overlap, so one pass replaces what the repeated
    // search would.
    char* out = buffer;
    for (const char* p = buffer; *p; ++p) {
        if (IsC(p[0]) && IsH(p[1])) {
            *out++ = ChDigraphPlaceholder;
            ++p;
        } else {
            *out++ = *p;
        }
    }
    *out = '\0';
}

// Lets CzCompareTextLen widen its cut so that a digraph is not split: a c in the nth place is
// still checked against the h after it. For "chata" and n = 1 the count is 1, so two bytes are
// compared.
int CountChDigraphs(const char* text, int n) {
    int count = 0;
    for (int i = 0; text[i]; ++i) {
        if (i + 1 >= n && !IsC(text[i]))
            break;
        if (IsC(text[i]) && IsH(text[i + 1]))
            ++count;
    }
    return count;
}

// Both buffers must be writable, with their zero at lenA and lenB. They are changed unless the
// bytes match at once. Callers can rely on the sign of the result, not on its size.
int CzCollationCompare(char* a, char* b, int lenA, bool ignoreDiacritics, int lenB, TCzCollation collation) {
    if (lenA == lenB && std::memcmp(a, b, static_cast<std::size_t>(lenA)) == 0)
        return 0;
    ReplaceChDigraph(a);
    ReplaceChDigraph(b);
    const int n = lenA < lenB ? lenA : lenB;
    // Past a text shortened by its digraphs lie zero characters.
    for (int i = static_cast<int>(std::strlen(a)); i < lenA; ++i)
        a[i] = '\0';
    for (int i = static_cast<int>(std::strlen(b)); i < lenB; ++i)
        b[i] = '\0';
    // Texts of different length are compared without accents over their common part.
    bool strip = lenA != lenB || ignoreDiacritics;
    // Running from the end, this keeps an accent only while no base letter to its right differs.
    // In "ÁB" and "AC" the pair B and C switches stripping on, Á becomes A, and B against C
    // decides. In "BÁ" and "BA" nothing is stripped, so the accent itself decides.
    for (int i = n - 1; i >= 0; --i) {
        if (!strip) {
            if (DiffersWithoutDiacritics(a[i], b[i]))
                strip = true;
        } else {
            StripDiacritic(a[i]);
            StripDiacritic(b[i]);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        // Two characters outside the order (control characters, undefined
        // bytes) go by their codes rather than comparing equal.
        return ByOrderThenCode(a[i], b[i], collation);
    }
    // The lengths are those from before the digraphs were replaced; when the common part is equal,
    // the shorter text comes first.
    if (lenA == lenB)
        return 0;
    return lenA > lenB ? 1 : -1;
}

int CzCompareText(const char* a, const char* b, TCzCollation collation) {
    return CompareWhole(a, std::strlen(a), b, std::strlen(b), collation);
}

int CzCompareTextLen(const char* a, const char* b, int n, TCzCollation collation) {
    const std::size_t fullA = std::strlen(a), fullB = std::strlen(b);
    // Taken from the full texts, not the cut ones. "MÁ" and "MAZAT" with n = 2 are cut to equal
    // lengths, but the full lengths 2 and 5 switch accents off, so the result is 0.
    const bool lengthsDiffer = fullA != fullB;
    const std::size_t want = n > 0 ? static_cast<std::size_t>(n) : 0;
    const std::size_t lenA = std::min(fullA, want + static_cast<std::size_t>(CountChDigraphs(a, n)));
    const std::size_t lenB = std::min(fullB, want + static_cast<std::size_t>(CountChDigraphs(b, n)));
    return CompareCopies(a, lenA, b, lenB, true, lengthsDiffer, collation);
}

int CzCompareStrings(const std::string& a, const std::string& b, TCzCollation collation) {
    // The lengths are measured again up to the first zero byte, so anything a std::string holds
    // after one is not compared.
    return CzCompareText(a.c_str(), b.c_str(), collation);
}

int KelCzCompareCp1250(const char* a, int lenA, const char* b, int lenB, int firebird) {
    // A length of zero or less means an empty text and the pointer is not read; otherwise the text
    // ends at its first zero byte or at the given length, whichever comes first.
    const std::size_t la = lenA > 0 ? strnlen(a, static_cast<std::size_t>(lenA)) : 0;
    const std::size_t lb = lenB > 0 ? strnlen(b, static_cast<std::size_t>(lenB)) : 0;
    try {
        return CompareWhole(a, la, b, lb, firebird ? TCzCollation::Firebird : TCzCollation::SqlBase);
    } catch (...) {
        // A C caller cannot take an exception; out of memory orders by bytes.
        const int d = std::memcmp(a, b, std::min(la, lb));
        return d != 0 ? d : static_cast<int>(la) - static_cast<int>(lb);
    }
}

// Each database kind other than dbkFirebird gets the SqlBase order.
TCzCollation CurrentCzCollation() { return GetDbKind() == dbkFirebird ? TCzCollation::Firebird : TCzCollation::SqlBase; }

// Like the overloads below, this asks for the database kind on every call and keeps no copy of it.
int CollationIndex(char c) { return CollationIndex(c, CurrentCzCollation()); }

int CzCollationCompare(char* a, char* b, int lenA, bool ignoreDiacritics, int lenB) {
    return CzCollationCompare(a, b, lenA, ignoreDiacritics, lenB, CurrentCzCollation());
}

int CzCompareText(const char* a, const char* b) { return CzCompareText(a, b, CurrentCzCollation()); }

int CzCompareTextLen(const char* a, const char* b, int n) { return CzCompareTextLen(a, b, n, CurrentCzCollation()); }
