// The table register: which naming kind a table has in which data version.
// The base version 0 holds almost every table; later versions hold only the
// tables they added or whose kind they changed.

#include "uScrDf.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace {

struct TRegisterEntry {
    TTblNameType Table;
    std::uint8_t Kind;
    const char* Description;
};

#include "uScrDf_register.inc"

struct TRegisterVersion {
    int Version;
    std::span<const TRegisterEntry> Entries;
};

// Highest version first, as the downward search meets them.
constexpr TRegisterVersion kVersions[] = {
    {565, kRegister565}, {503, kRegister503}, {440, kRegister440}, {432, kRegister432}, {0, kRegister0},
};

constexpr bool SortedByOrdinal(std::span<const TRegisterEntry> entries) {
    return std::is_sorted(entries.begin(), entries.end(),
                          [](const TRegisterEntry& a, const TRegisterEntry& b) { return a.Table < b.Table; });
}
static_assert(SortedByOrdinal(kRegister0) && SortedByOrdinal(kRegister432) && SortedByOrdinal(kRegister440) &&
              SortedByOrdinal(kRegister503) && SortedByOrdinal(kRegister565));
static_assert(std::size(kRegister0) == 569);

std::string& Description() {
    static std::string text;
    return text;
}

}  // namespace

const std::string& TableDescription() { return Description(); }

std::uint8_t TableKindOfType(int Version, TTblNameType Table) {
    if (Version == -1)
        Version = LatestDataVersion;
    if (Version < 0)
        return nkPlain;
    for (const TRegisterVersion& version : kVersions) {
        if (version.Version > Version)
            continue;
        const auto it = std::lower_bound(version.Entries.begin(), version.Entries.end(), Table,
                                         [](const TRegisterEntry& e, TTblNameType t) { return e.Table < t; });
        if (it != version.Entries.end() && it->Table == Table) {
            Description() = it->Description;
            return it->Kind;
        }
    }
    return nkPlain;
}
