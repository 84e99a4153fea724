/*
 * Keeps the other variant's KDZKDP kind out of a lookup, finding by plain text search whether the
 * condition is already there.
 */
#include "cVariantFilter.h"

#include "KelErrors.h"
#include "cConfig.h"

std::string WithCompanyVariantCondition(const std::string& Where, int UnknownVariantError) {
    std::string Condition;
    switch (Config()->GetCompanyVariant()) {
        case 0: Condition = "KDZKDP != 2"; break;
        case 1: Condition = "KDZKDP != 1"; break;
        default: throw EKel(UnknownVariantError);
    }
    if (Where.find(Condition) != std::string::npos)
        return Where;
    // An empty Where takes no AND.
    return Where.empty() ? Condition : Where + " AND " + Condition;
}
