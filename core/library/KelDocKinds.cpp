/*
 * Classifies document kinds by fixed lists and plain comparisons, keeping no state between calls.
 * The cash functions fold letter case first, while the side letter and the group compare the text
 * as it stands. So "pkp" has the cash sign -1 but raises EKel 24065 when asked for its side.
 */
#include "KelDocKinds.h"

#include "KelErrors.h"
#include "SysStrings.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 6> kReceivableKinds = {"OPO", "PKP", "VFA", "KAS", "BVP", "JDP"};
constexpr std::array<std::string_view, 5> kPayableKinds = {"OZA", "PFA", "PKV", "BVV", "JDV"};
constexpr std::array<std::string_view, 3> kBothSidesKinds = {"PKL", "BVY", "JDU"};

template <std::size_t N>
bool OneOf(const std::string& kind, const std::array<std::string_view, N>& kinds) {
    for (std::string_view k : kinds)
        if (kind == k)
            return true;
    return false;
}

}  // namespace

int CashDocSign(const std::string& DocKind) {
    const std::string kind = UpperCase(DocKind);
    if (kind == "PKP")
        return -1;
    if (kind == "PKV")
        return 1;
    throw EKel(20629);
}

bool IsCashDocKind(const std::string& DocKind) {
    const std::string kind = UpperCase(DocKind);
    return kind == "PKP" || kind == "PKV" || kind == "PKL";
}

char DocKindSideLetter(const std::string& DocKind) {
    if (DocKind.empty())
        throw EKel(24531);
    // The three lists share no kind, so the order of these tests does not change an answer; a kind
    // put into two lists would get that of the first test.
    if (OneOf(DocKind, kBothSidesKinds))
        throw EKel(24533);
    if (OneOf(DocKind, kReceivableKinds))
        return 'U';
    if (OneOf(DocKind, kPayableKinds))
        return 'P';
    throw EKel(24065);
}

std::string DocKindGroup(const std::string& DocKind) {
    if (DocKind == "PKP" || DocKind == "PKV")
        return "PKL";
    if (DocKind == "REZ")
        return "OBD";
    if (DocKind == "PPT")
        return "OBV";
    if (DocKind == "PRS")
        return "PRE";
    return DocKind;
}
