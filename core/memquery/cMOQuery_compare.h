#pragma once
// Comparisons that filter and sort make for every row, in place and without
// copies: the common case is decided on the fly, and only what that cannot
// decide goes to the library's comparison on copies. Both give the same
// answers (their sign).

#include "CzCollation.h"

#include <array>
#include <cstdint>
#include <string>

namespace memquery {

// The collation's order of the upper-cased texts' letters without their
// accents, read letter by letter ("ch" is one letter).
class TCzStream {
public:
    explicit TCzStream(TCzCollation Collation);
    // The library's CzCollationCompare of the upper-cased texts (accents
    // count), decided while the letters without accents differ or the
    // lengths do; false when the texts are equal so.
    bool Compare(const char* A, int LenA, const char* B, int LenB, int& Result) const;
    TCzCollation Collation() const { return FCollation; }

    // The stream for the collation of this run.
    static const TCzStream& Current();

private:
    TCzCollation FCollation;
    std::array<std::uint8_t, 256> FUpper{};     // upper-case letter of a byte
    std::array<std::uint8_t, 256> FBaseRank{};  // rank of a letter's base letter
    std::uint8_t FDigraphRank = 0;
    std::uint8_t FZeroRank = 0;
    // Letters whose rank does not keep the order of their base letter
    // against some other letter (Firebird's Ă and Ę): where the texts first
    // differ in one of them, the library decides.
    std::array<bool, 256> FUnsure{};
};

// CzCompareText of two texts given with their lengths.
int CzCompareTexts(const char* A, int LenA, const char* B, int LenB);
// CzCollationCompare of the upper-cased texts (accents count).
int CzCompareUpper(const char* A, int LenA, const char* B, int LenB);

// A number text with "." as the decimal point, read in place; false when it
// is no such text and the caller's conversion must read it.
bool ReadSqlNumber(const char* Text, int Length, double& Value);
bool ReadInteger(const char* Text, int Length, int& Value);

}  // namespace memquery
