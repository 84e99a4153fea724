/*
 * Decides from compile-time tables whether an account may carry a type letter, and hands out the
 * info texts that belong to the same row. A caller first turns chart type, year and company
 * variant into a row number with ChartRuleRow, then passes that number to AccountTypeAdmissible or
 * ChartInfo. Both range-check the row, so the -1 of an unknown chart type can be passed on without
 * a test. The two tables share the row number as index and have to be kept in the same order.
 */
#include "fPduZur_rules.h"

#include <iterator>
#include <cstring>
#include <string_view>

namespace {

struct TRuleColumn {
    const char* Types;
    const char* Accounts;
};

struct TRuleRow {
    TRuleColumn Columns[5];
};

constexpr TRuleRow kRules[] = {
#include "fPduZur_rules.inc"
};

constexpr TChartInfo kInfo[] = {
#include "fPduZur_info.inc"
};

constexpr int kRows = static_cast<int>(std::size(kRules));
// This compares the row counts; a wrong order within either table still compiles.
static_assert(std::size(kInfo) == std::size(kRules));

// Whether the account's class or group is in the item: "7", "70" or a
// range "0-4", "75-79" of codes of one length.
bool InItem(std::string_view item, const std::string& account) {
    const std::size_t dash = item.find('-');
    const std::string_view from = item.substr(0, dash);
    const std::string_view to = dash == std::string_view::npos ? from : item.substr(dash + 1);
    if (account.size() < from.size())
        return false;
    const std::string_view code = std::string_view(account).substr(0, from.size());
    // Text comparison orders codes correctly because they have equal length: for "75-79" and
    // account "770100" the code is "77", which lies between "75" and "79".
    return code >= from && code <= to;
}

bool InColumn(const char* accounts, const std::string& account) {
    std::string_view rest = accounts;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        if (InItem(rest.substr(0, comma), account))
            return true;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

int ChartRuleRow(int ChartType, int Year, int CompanyVariant) {
    switch (ChartType) {
    case 0: return 0;
    case 1: return 1;
    case 2: return Year >= 2001 && CompanyVariant == 0 ? 2 : 3;
    case 3: return 4;
    case 4: return 5;
    default: return -1;
    }
}

bool AccountTypeAdmissible(int RuleRow, const std::string& Account, char Type) {
    if (RuleRow < 0 || RuleRow >= kRows || Type == '\0')
        return false;
    // A first character that is no digit is in no class.
    const bool digit = !Account.empty() && Account[0] >= '0' && Account[0] <= '9';
    // The first column that contains the account decides alone, so a type missing there is refused
    // even if a later column lists it.
    for (const TRuleColumn& column : kRules[RuleRow].Columns)
        if (digit && InColumn(column.Accounts, Account))
            return std::strchr(column.Types, Type) != nullptr;
    return Type == 'X';
}

const TChartInfo* ChartInfo(int RuleRow) {
    if (RuleRow < 0 || RuleRow >= kRows)
        return nullptr;
    return &kInfo[RuleRow];
}
