// The rights catalogues compiled into the program: the modules with their
// titles, the titles of the right numbers, the scope of every (right,
// module) pair, and the fixed rights of the built-in administrator.

#include "uPravo.h"

#include "cMOQuery.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

struct TModuleRow {
    const char* DE;
    const char* NZDE;
};
constexpr TModuleRow kModules[] = {
#include "uPravoModules.inc"
};

struct TRightRow {
    int IDP;
    const char* Title;
};
constexpr TRightRow kRights[] = {
#include "uPravoRights.inc"
};

struct TScopeRow {
    int IDP;
    const char* DE;
    int IDRP;
};
constexpr TScopeRow kScopes[] = {
#include "uPravoScopes.inc"
};

struct TAdminPair {
    int IDP;
    const char* DE;
};
// The pairs that let the administrator set up users, groups, rights,
// companies, years and series in a database whose rights table is empty.
constexpr TAdminPair kAdminPairs[] = {
    {1, "PRA"},  {1, "SDB"},  {1, "SSE"},  {1, "SEU"},  {1, "WS"},  {1, "II"},  {5, "RD"},   {5, "RR"},
    {5, "SB"},   {5, "SES"},  {5, "SEU"},  {5, "II"},   {7, "PRA"}, {7, "RD"},  {7, "RR"},   {7, "SB"},
    {7, "SDB"},  {7, "SES"},  {7, "SEU"},  {7, "II"},   {11, "RD"}, {11, "SES"}, {11, "SEU"}, {11, "WS"},
    {11, "II"},  {31, "AKD"}, {31, "KFT"},
};

void DescribeModuleColumn(int ColumnNo, TDataType& Type, int& Length, std::string& Name, int& Precision,
                          int& Scale) {
    Type = dtString;
    Length = ColumnNo == 1 ? 3 : 80;
    Name = ColumnNo == 1 ? "DE" : "NZDE";
    Precision = 0;
    Scale = 0;
}

}  // namespace

std::unique_ptr<TQueryMemOnly> CreateModuleTable() {
    auto table = std::make_unique<TQueryMemOnly>(nullptr);
    CreateModuleTable(*table);
    return table;
}

TQueryMemOnly& CreateModuleTable(TQueryMemOnly& Table) {
    Table.SetOpen(false);
    Table.ClearRows();
    Table.GetColumnDescriptionProc = DescribeModuleColumn;
    Table.DefineColumns(2);
    for (const TModuleRow& row : kModules)
        Table.AppendRow({row.DE, row.NZDE});
    Table.sOrderBy = "DE";
    Table.SortByKeyList();
    Table.Execute();
    return Table;
}

void TPravo::GetRightTitle(int IDP, std::string& Title) {
    const auto row = std::find_if(std::begin(kRights), std::end(kRights), [&](const TRightRow& r) { return r.IDP == IDP; });
    Title = row == std::end(kRights) ? std::string() : row->Title;
}

int TPravo::GetScope(int IDP, const std::string& DE, std::string& Title) const {
    GetRightTitle(IDP, Title);
    for (const TScopeRow& row : kScopes)
        if (row.IDP == IDP && DE == row.DE)
            return row.IDRP;
    return -1;
}

bool TPravo::AdminRight(int IDP, const std::string& DE) {
    return std::any_of(std::begin(kAdminPairs), std::end(kAdminPairs),
                       [&](const TAdminPair& p) { return p.IDP == IDP && DE == p.DE; });
}
