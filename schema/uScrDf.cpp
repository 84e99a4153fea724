/*
 * Turns a logical table name into the physical one and finds enumeration values by name. The value
 * names are kept in ordinal order, and index arrays sorted at compile time let a binary search
 * find them in any letter case. A physical name comes from looking up the value, asking
 * TableKindOfType for its kind, and appending company and year digits as the kind demands. Bad
 * input raises EScript, and the Try forms turn some of those cases into an answer.
 */
#include "uScrDf.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// A name's position is the ordinal that EnumName indexes with, so the list must keep the order of
// the enumeration.
constexpr std::array kTblNames = {
#define KEL_TN(name) std::string_view("tn" #name),
#include "TblNameType.inc"
#undef KEL_TN
};

constexpr std::array kFldNames = {
#define KEL_FD(name) std::string_view("fd" #name),
#include "FldDf.inc"
#undef KEL_FD
};

// Compares the sizes only; a changed order with the same count still compiles.
static_assert(kTblNames.size() == TblNameTypeCount);
static_assert(kFldNames.size() == FldDfCount);

constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Sorting and searching must share this order. Folding to upper case puts '_' after the letters,
// and a name that begins another comes before it.
constexpr int CompareIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = UpperAscii(a[i]), y = UpperAscii(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Ordinals sorted by value name, letter case ignored, for a binary search.
template <std::size_t N>
constexpr std::array<std::uint16_t, N> CaseFreeOrder(const std::array<std::string_view, N>& names) {
    // Ordinals are held in 16 bits, so a list may have at most 65536 names.
    std::array<std::uint16_t, N> order{};
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::uint16_t a, std::uint16_t b) { return CompareIgnoringCase(names[a], names[b]) < 0; });
    return order;
}

constexpr auto kTblOrder = CaseFreeOrder(kTblNames);
constexpr auto kFldOrder = CaseFreeOrder(kFldNames);

template <std::size_t N>
int FindIgnoringCase(const std::array<std::string_view, N>& names, const std::array<std::uint16_t, N>& order,
                     std::string_view name) {
    const auto it = std::lower_bound(order.begin(), order.end(), name, [&](std::uint16_t ordinal, std::string_view key) {
        return CompareIgnoringCase(names[ordinal], key) < 0;
    });
    // lower_bound stops at the first name not below the key, which may be just a neighbour or the
    // end.
    if (it != order.end() && CompareIgnoringCase(names[*it], name) == 0)
        return *it;
    return -1;
}

void CheckVersion(int Version) {
    // -1 asks for the latest register; lower numbers have no meaning.
    if (Version < -1)
        throw EScript::CreateCodeText(errScrDataVersion, "Version = " + std::to_string(Version));
}

// Company as at least three digits; a company below 1 is no company.
std::string CompanyText(int Company) {
    if (Company < 1)
        throw EScript(errScrCompany);
    std::string text = std::to_string(Company);
    // 7 becomes 007, while 1234 keeps its four digits.
    if (text.size() < 3)
        text.insert(0, 3 - text.size(), '0');
    return text;
}

// Years since 1900 as a full year; far-off values stay outside the range.
int FullYearOf(int Year) { return static_cast<int>(std::clamp(Year + 1900LL, 1899LL, 3001LL)); }

}  // namespace

std::string_view EnumName(TTblNameType Value) { return kTblNames.at(static_cast<std::size_t>(Value)); }

std::string_view EnumName(TFldDf Value) { return kFldNames.at(static_cast<std::size_t>(Value)); }

int TblNameTypeValue(std::string_view Name) { return FindIgnoringCase(kTblNames, kTblOrder, Name); }

int FldDfValue(std::string_view Name) { return FindIgnoringCase(kFldNames, kFldOrder, Name); }

// Drops the "fd" prefix: fdPlKa gives PlKa, with the letter case kept.
std::string FieldNameOf(TFldDf Field) { return std::string(EnumName(Field).substr(2)); }

std::uint8_t TryTableKindOfVersion(int Version, const std::string& Name) {
    CheckVersion(Version);
    const int value = TblNameTypeValue("tn" + Name);
    if (value < 0)
        return nkUnknown;
    return TableKindOfType(Version, static_cast<TTblNameType>(value));
}

std::uint8_t TryTableKind(const std::string& Name) { return TryTableKindOfVersion(-1, Name); }

std::uint8_t TableKindOfVersion(int Version, const std::string& Name) {
    const std::uint8_t kind = TryTableKindOfVersion(Version, Name);
    if (kind == nkUnknown)
        throw EScript::CreateCodeText(errScrTableName, "TableName = '" + Name + "'");
    return kind;
}

std::uint8_t TableKind(const std::string& Name) { return TableKindOfVersion(-1, Name); }

// The checks run in the order version, name, company, year. The year is looked at only for a kind
// that uses it.
std::string MakePhysicalTableNameOfVersion(int Version, const std::string& Name, int Company, int FullYear) {
    const std::uint8_t kind = TableKindOfVersion(Version, Name);
    if (kind == nkPlain)
        return Name;
    std::string result = Name + CompanyText(Company);
    if (kind == nkCompanyYear) {
        if (FullYear < 1900 || FullYear > 3000)
            throw EScript(errScrYear);
        // The range check above guarantees four digits, so 2007 gives 07; the century is lost, and
        // 1907 gives the same.
        result += std::to_string(FullYear).substr(2, 2);
    }
    return result;
}

std::string MakePhysicalTableName(const std::string& Name, int Company, int FullYear) {
    return MakePhysicalTableNameOfVersion(-1, Name, Company, FullYear);
}

std::string PhysicalTableNameOf(const std::string& Name, int Company, int Year) {
    // Comes before the company check and before the conversion, which would turn -1 into 1899 and
    // report a year out of range instead of a missing one.
    if (TableKind(Name) == nkCompanyYear && Year == -1)
        throw EScript(errScrYearMissing);
    return MakePhysicalTableName(Name, Company, FullYearOf(Year));
}

std::string TryPhysicalTableNameOf(const std::string& Name, int Company, int Year) {
    const std::uint8_t kind = TryTableKind(Name);
    // Only an unknown name and a missing year become an empty string; a bad company or a year out
    // of range still raises below.
    if (kind == nkUnknown || (kind == nkCompanyYear && Year == -1))
        return std::string();
    return MakePhysicalTableName(Name, Company, FullYearOf(Year));
}
