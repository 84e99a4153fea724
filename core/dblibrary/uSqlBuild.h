#pragma once
// SQL services of the common library: statements built from names and
// values, catalogue and existence queries, filter fragments, bind lists, the
// splitting of physical table names, and readers of a few business settings.
//
// Values placed between apostrophes are SQL string literals (apostrophes
// doubled); table and column names are SQL text of the calling code and go
// in as they are. Database work runs on a scratch query freed within the
// call; configuration is reached through the procedure variables only.

#include "DateTime.h"

#include <string>
#include <vector>

// Error of BuildInsertSql: an empty column name or value, or lists of two
// lengths (the text names the table and the column).
inline constexpr int errInsertIncomplete = 20746;

// True; EKel 20745 when PhysicalTableNameHook is empty.
bool RequireTableNameHook();
// Declared length of the column in the catalogue, 0 when not found.
int GetColumnLength(const std::string& TableName, int Year, const std::string& ColumnName);
// One INSERT of the values as string literals, committed when asked.
// EKel errInsertIncomplete, before anything runs, for an empty column name
// or value, no column, or lists of two lengths.
void BuildInsertSql(const std::string& TableName, int Year, const std::vector<std::string>& Columns,
                    const std::vector<std::string>& Values, bool Commit);
// A row with these key values exists; false without asking for an empty key
// column or value, no key, or lists of two lengths.
bool SelectRowByKeyValues(const std::string& TableName, int Year, const std::vector<std::string>& KeyColumns,
                          const std::vector<std::string>& KeyValues);
// Account in the chart of accounts (UR) of the two-digit year; false for an
// empty one.
bool AccountExists(int Year, const std::string& Account);
// Stamps the price list's change date (SKLCN.DMAKCN) with today.
void StampPriceListChange(const std::string& Series, int PriceListId, bool Commit);

// Conditions for documents of a kind, also rows without a kind whose
// document has no row of that kind.
std::string BuildDEFilter(const std::string& TableName, const std::string& DocKind);
std::string BuildDEAtmdFilter(const std::string& TableName, const std::string& DocKind, int Atmd);
// Select lists of the address and stock-card searches (SQLBase functions,
// rewritten for Firebird when prepared).
std::string GetAddressSearchExpr();
std::string GetCardSearchExpr();
// "A,B" gives ":bA,:bB" and "A=:bA AND B=:bB".
std::string BindVariableList(const std::string& ColumnList);
std::string BindWhereList(const std::string& ColumnList);

// The logical name, company and year of a physical table name such as
// FAK00103, by the table catalogue of the data version; false when no form
// of the name is known.
bool SplitPhysicalTableName(int Version, std::string& Name, int& Company, int& Kind, int& Year);

// Business settings through the configuration procedure variables; an empty
// variable raises EKel 20745 with its name.
int ChartOfAccountsType();
bool OpenOrdersFromDate(TDateTime& Value);
bool UseDemands();
void GetInstallationCode(std::string& Code);
// Whether a new address may be made in the address series of the module
// and year: true in this system (a check of the series may take its place);
// the company is asked first, for its failure alone.
bool CanCreateAddress(const std::string& Module, const std::string& RA, int Year);
// Asks the company (and so fails as that does while none is chosen), then
// the rights check that the program's start installed; every edit is allowed
// while none is installed.
bool IsEditAllowed(const std::string& TableName, const std::string& Key, int Number);

// What decides IsEditAllowed: the shell's rights check, installed by the
// program's start (the library sits beneath the shell and cannot call it).
class TEditRights {
public:
    virtual ~TEditRights() = default;
    virtual bool IsEditAllowed(const std::string& TableName, const std::string& Key, int Number) = 0;
};
// Not owned; nullptr removes it.
void SetEditRights(TEditRights* Rights);
TEditRights* GetEditRights();

// The statements the functions above run, on a physical table name.
std::string ColumnLengthSql(const std::string& PhysicalName, const std::string& ColumnName, bool Firebird);
std::string InsertValuesSql(const std::string& PhysicalName, const std::vector<std::string>& Columns,
                            const std::vector<std::string>& Values);
std::string KeyValuesSql(const std::string& PhysicalName, const std::vector<std::string>& KeyColumns,
                         const std::vector<std::string>& KeyValues);
std::string AccountSql(const std::string& PhysicalName, const std::string& Account);
std::string PriceListStampSql(const std::string& PhysicalName, const std::string& Series, int PriceListId);
