/*
 * Tests characters against one 256-entry set per input kind. The sets are built from the rows of
 * the included table at the first test and shared by later calls; a text is checked character by
 * character through the same test.
 */
#include "KelInputKinds.h"

#include "KelErrors.h"

#include <array>
#include <bitset>
#include <string_view>

namespace {

constexpr std::string_view kCzechLetters = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž";

struct TInputKindRow {
    int Kinds[6];  // ended by -1
    std::string_view Ranges;
    std::string_view Refused;
    bool Czech;
};

// The kinds arrive as a parenthesised list; the macro unpacks them and appends the -1 that ends
// the loop in MakeClasses. Kinds has room for five of them besides that mark.
#define KEL_EXPAND_KINDS(...) {__VA_ARGS__, -1}
#define KEL_INPUT_KIND(kinds, ranges, refused, czech) {KEL_EXPAND_KINDS kinds, ranges, refused, czech},
const TInputKindRow kRows[] = {
#include "KelInputKinds.inc"
};
#undef KEL_INPUT_KIND
#undef KEL_EXPAND_KINDS

using TCharacterSet = std::bitset<256>;

// A plain char may be signed, so letters above 127 would otherwise turn into huge indexes.
unsigned Code(char c) { return static_cast<unsigned char>(c); }

std::array<TCharacterSet, kHighestInputKind + 1> MakeClasses() {
    std::array<TCharacterSet, kHighestInputKind + 1> classes{};
    for (const TInputKindRow& row : kRows) {
        TCharacterSet set;
        // Ranges holds pairs of first and last character: "09" stands for the ten digits. The
        // refused characters are taken out afterwards, and the Czech letters come last, so they
        // stay accepted even if refused.
        for (std::size_t i = 0; i + 1 < row.Ranges.size(); i += 2)
            for (unsigned c = Code(row.Ranges[i]); c <= Code(row.Ranges[i + 1]); ++c)
                set.set(c);
        for (char c : row.Refused)
            set.reset(Code(c));
        if (row.Czech)
            for (char c : kCzechLetters)
                set.set(Code(c));
        for (const int* kind = row.Kinds; *kind >= 0; ++kind)
            classes[static_cast<std::size_t>(*kind)] = set;
    }
    return classes;
}

const std::array<TCharacterSet, kHighestInputKind + 1>& Classes() {
    static const auto classes = MakeClasses();
    return classes;
}

}  // namespace

char CharAllowedForKind(char Character, int InputKind) {
    if (InputKind < 0 || InputKind > kHighestInputKind)
        throw EKel(24282);
    return Classes()[static_cast<std::size_t>(InputKind)].test(Code(Character)) ? Character : '\0';
}

bool TextAllowedForKind(const std::string& Text, int InputKind) {
    // An empty text returns true without its kind being checked; a character 0 is refused by every
    // kind, since it equals the refusal mark.
    for (char c : Text)
        if (CharAllowedForKind(c, InputKind) == '\0')
            return false;
    return true;
}
