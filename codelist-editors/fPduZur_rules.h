#pragma once
// The chart-of-accounts types: which account types each class and group may
// have, and what the window's info panel says about it.

#include <string>

// The row of the rules for a chart type: 0, 1, 2 from the year 2001 with
// company variant 0, 2 otherwise, 3, 4 give 0 to 5; -1 for any other type.
int ChartRuleRow(int ChartType, int Year, int CompanyVariant);

// Whether the type letter is admissible for the account in that row of the
// rules; no row admits nothing.
bool AccountTypeAdmissible(int RuleRow, const std::string& Account, char Type);

// The info panel of a row of the rules: the numbered text of the chart
// type's name, the suffix of the balance-sheet types and the texts of the
// cost, revenue and other types.
struct TChartInfo {
    int NameText;
    const char* BalanceSuffix;
    const char* Costs;
    const char* Revenues;
    const char* Other;
};
// nullptr for no row.
const TChartInfo* ChartInfo(int RuleRow);
