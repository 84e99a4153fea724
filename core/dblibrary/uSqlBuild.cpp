/*
 * Composes SQL statements and fragments for the tables of the current company, and runs some of
 * them on scratch queries. The functions ending in Sql only return text; their callers first turn
 * the logical table name into the physical one through PhysicalTableNameHook. String values are
 * quoted by SqlStringLiteral, while names used as identifiers go in as given and must therefore
 * come from the program itself. The last functions read settings through hooks that have to be
 * filled beforehand, and consult an edit-rights object that a host may install.
 */
#include "uSqlBuild.h"

#include "Conversions.h"
#include "CzText.h"
#include "KelErrors.h"
#include "cQueryG.h"
#include "uCfgDef_params.h"
#include "uCfgHooks.h"
#include "uDbKind.h"
#include "uRequiredHook.h"
#include "uScrDf.h"
#include "uSqlClause.h"

namespace {

// Year is -1 for tables that are not kept by year: AD with -1 gives AD002 in company 2.
std::string PhysicalName(const std::string& table, int year) {
    RequireTableNameHook();
    std::string result;
    PhysicalTableNameHook(table, year, result);
    return result;
}

bool AnyEmpty(const std::vector<std::string>& items) {
    for (const std::string& s : items)
        if (s.empty())
            return true;
    return false;
}

// A SELECT on a scratch query without result-set mode: it gave a row.
bool GivesRow(const std::string& sql, bool cursorPreservation) {
    TqrWrk work;
    work.Query->SetResultSetMode(false);
    work.Query->CursorPreservation = cursorPreservation;
    work.Query->SetSQL(sql);
    // Execute already positions on the first row, so no Fetch is needed to learn whether there is
    // one.
    return work.Query->Execute() == fsRow;
}

// The items of a list split at ",", as they stand.
std::vector<std::string> ListItems(const std::string& list) {
    std::vector<std::string> items;
    const int count = ListItemCount(',', list);
    for (int i = 0; i < count; ++i) {
        std::string item;
        GetListItem(i, ',', list, item);
        items.push_back(item);
    }
    return items;
}

bool NumberOf(const std::string& text, int& value) { return TryStrToInt(text, value); }

}  // namespace

// Never returns false: an empty hook ends in the exception.
bool RequireTableNameHook() {
    if (!PhysicalTableNameHook)
        throw EKel(20745);
    return true;
}

// Firebird keeps the length with the field definition that the column refers to, hence the join;
// SQLBase has it in the column's own catalogue row. Both names are compared as text here, so they
// must be spelled as the catalogue stores them, and a name it does not hold simply finds no row.
std::string ColumnLengthSql(const std::string& PhysicalName, const std::string& ColumnName, bool Firebird) {
    if (Firebird)
        return "SELECT F.RDB$FIELD_LENGTH  FROM RDB$RELATION_FIELDS R LEFT JOIN RDB$FIELDS F  ON R.RDB$FIELD_SOURCE = "
               "F.RDB$FIELD_NAME  WHERE R.RDB$RELATION_NAME = " +
               SqlStringLiteral(PhysicalName) + " AND " + " R.RDB$FIELD_NAME = " + SqlStringLiteral(ColumnName);
    return "SELECT LENGTH FROM SYSCOLUMNS WHERE TBCREATOR='SYSADM' AND TBNAME=" + SqlStringLiteral(PhysicalName) +
           " AND NAME = " + SqlStringLiteral(ColumnName);
}

// Pairs the lists up to the end of the shorter one, so the caller has to compare their lengths
// first, as BuildInsertSql does. RA, AD with 02, 900001 gives (RA, AD) VALUES ('02', '900001');
// numbers are quoted too and left to the engine to convert.
std::string InsertValuesSql(const std::string& PhysicalName, const std::vector<std::string>& Columns,
                            const std::vector<std::string>& Values) {
    std::string names, literals;
    for (std::size_t i = 0; i < Columns.size() && i < Values.size(); ++i) {
        if (i > 0) {
            names += ", ";
            literals += ", ";
        }
        names += Columns[i];
        literals += SqlStringLiteral(Values[i]);
    }
    return "INSERT INTO " + PhysicalName + " (" + names + ") VALUES (" + literals + ")";
}

// The first key column is selected only because a SELECT needs one; what counts is whether a row
// comes. Without key columns the text is no complete statement, so SelectRowByKeyValues turns that
// case away beforehand.
std::string KeyValuesSql(const std::string& PhysicalName, const std::vector<std::string>& KeyColumns,
                         const std::vector<std::string>& KeyValues) {
    std::string sql = "SELECT " + (KeyColumns.empty() ? std::string() : KeyColumns[0]) + " FROM " + PhysicalName +
                      " WHERE ";
    for (std::size_t i = 0; i < KeyColumns.size() && i < KeyValues.size(); ++i) {
        if (i > 0)
            sql += " AND ";
        sql += KeyColumns[i] + " = " + SqlStringLiteral(KeyValues[i]);
    }
    return sql;
}

std::string AccountSql(const std::string& PhysicalName, const std::string& Account) {
    return "SELECT UC FROM " + PhysicalName + " WHERE UC = " + SqlStringLiteral(Account) + " ORDER BY UC";
}

// The stamp stays open as parameter :1, which StampPriceListChange binds before it executes.
std::string PriceListStampSql(const std::string& PhysicalName, const std::string& Series, int PriceListId) {
    return "UPDATE " + PhysicalName + " SET DMAKCN = :1 WHERE RS = " + SqlStringLiteral(Series) +
           " AND IDCN = " + IntToStr(PriceListId);
}

int GetColumnLength(const std::string& TableName, int Year, const std::string& ColumnName) {
    const std::string sql = ColumnLengthSql(PhysicalName(TableName, Year), ColumnName, GetDbKind() == dbkFirebird);
    TqrWrk work;
    work.Query->SetSQL(sql);
    // No row means that the table or the column is unknown to the catalogue; the caller sees that
    // as length 0.
    if (work.Query->Execute() != fsRow)
        return 0;
    return work.Query->Columns(0)->AsInteger();
}

void BuildInsertSql(const std::string& TableName, int Year, const std::vector<std::string>& Columns,
                    const std::vector<std::string>& Values, bool Commit) {
    RequireTableNameHook();
    // An insert that left out what it was given would report success for a
    // row it never wrote.
    if (Columns.empty() || Columns.size() != Values.size())
        throw EKel(errInsertIncomplete, TableName);
    // An empty value is refused as well as an empty column name, so this function cannot write an
    // empty text. The error names the place, as AD.MESTO.
    for (std::size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i].empty() || Values[i].empty())
            throw EKel(errInsertIncomplete, TableName + "." + Columns[i]);
    TqrWrk work;
    work.Query->SetSQL(InsertValuesSql(PhysicalName(TableName, Year), Columns, Values));
    work.Query->Execute();
    // Without Commit the insert stays in the open transaction, which the caller then has to end.
    if (Commit)
        work.Query->Commit();
}

bool SelectRowByKeyValues(const std::string& TableName, int Year, const std::vector<std::string>& KeyColumns,
                          const std::vector<std::string>& KeyValues) {
    // Checked ahead of the keys, so a missing hook raises its error even where the answer would be
    // false anyway.
    RequireTableNameHook();
    // No row has an empty key: asking would find none.
    if (KeyColumns.empty() || KeyColumns.size() != KeyValues.size() || AnyEmpty(KeyColumns) ||
        AnyEmpty(KeyValues))
        return false;
    return GivesRow(KeyValuesSql(PhysicalName(TableName, Year), KeyColumns, KeyValues), false);
}

// Year selects the chart of accounts to search. The whole number must match: where 311000 exists,
// 311 alone is not found.
bool AccountExists(int Year, const std::string& Account) {
    if (Account.empty())
        return false;
    return GivesRow(AccountSql(PhysicalName("UR", Year), Account), true);
}

void StampPriceListChange(const std::string& Series, int PriceListId, bool Commit) {
    // DMAKCN holds a date: a time with it is dropped by SQLBase and refused
    // by Firebird.
    const TDateTime today = Date();
    TqrWrk work;
    work.Query->SetSQL(PriceListStampSql(PhysicalName("SKLCN", -1), Series, PriceListId));
    work.Query->Prepare();
    work.Query->ParamByNumber(1).SetAsDate(today);
    // The number of rows changed is not examined: a series and id that match no price list end
    // without an error.
    work.Query->Execute();
    if (Commit)
        work.Query->Commit();
}

// Picks the rows of the document kind, and rows without a kind only for an OP that has no row of
// that kind. If OP 1 has a row for VFA and a general one, and OP 2 only a general one, VFA gets
// the first row of OP 1 and the general row of OP 2. The result has a bare OR at its top level, so
// put it in parentheses before joining it with AND.
std::string BuildDEFilter(const std::string& TableName, const std::string& DocKind) {
    const std::string kind = SqlStringLiteral(DocKind);
    return "DE=" + kind + " OR " + "(DE IS NULL AND OP NOT IN (SELECT OP FROM " + TableName + " A " +
           "WHERE A.OP=OP AND DE=" + kind + "))";
}

// Applies the same fallback a second time, on ATMD, among the rows the kind filter lets through.
// The kind filter is repeated inside the subquery so that a row of another kind cannot displace
// the general one. With rows for ATMD 5 and for no ATMD under one OP, 5 picks the first and 7 the
// second.
std::string BuildDEAtmdFilter(const std::string& TableName, const std::string& DocKind, int Atmd) {
    const std::string f = BuildDEFilter(TableName, DocKind);
    const std::string n = IntToStr(Atmd);
    return "(" + f + ") AND (ATMD=" + n + " OR " + "(ATMD IS NULL AND OP NOT IN (SELECT OP FROM " + TableName +
           " A " + "WHERE A.OP=OP AND ATMD=" + n + " AND (" + f + "))))";
}

// A select list of four columns, to be put between SELECT and FROM, written with SQLBase
// functions. Each separator depends on the part after it, so an empty part leaves no stray comma:
// a name, a town, no street and a postcode give "name, town, postcode". The csulice part follows
// the street after a blank instead of a comma.
std::string GetAddressSearchExpr() {
    return "@UPPER( @NULLVALUE(instituce, '') || @if( @length( @NULLVALUE(mesto, '') ), ', ', '' ) || "
           "@NULLVALUE(mesto, '') || @if( @length( @NULLVALUE(ulice, '') ), ', ', '' ) || @NULLVALUE(ulice, '') || "
           "@if( @length( @NULLVALUE(csulice, '') ), ' ', '' ) || @NULLVALUE(csulice, '') || @if( @length( "
           "@NULLVALUE(psc, '') ), ', ', '' ) || @NULLVALUE(psc, '') || @if( @length( @NULLVALUE(ico, '') ), ', ', "
           "'' ) || @NULLVALUE(ico, '') || @if( @length( @NULLVALUE(dic, '') ), ', ', '' )) || @NULLVALUE(dic, '') "
           "as ADUP, instituce || @if( @length( @NULLVALUE(mesto, '') ), ', ', '' ) || @NULLVALUE(mesto, '') || "
           "@if( @length( @NULLVALUE(ulice, '') ), ', ', '' ) || @NULLVALUE(ulice, '') || @if( @length( "
           "@NULLVALUE(csulice, '') ), ' ', '' ) || @NULLVALUE(csulice, '') || @if( @length( @NULLVALUE(psc, '') ), "
           "', ', '' ) || @NULLVALUE(psc, '') || @if( @length( @NULLVALUE(ico, '') ), ', ', '' ) || "
           "@NULLVALUE(ico, '') || @if( @length( @NULLVALUE(dic, '') ), ', ', '' ) || @NULLVALUE(dic, '') as "
           "ADCOMP, AD"
           ", FLOR";
}

// Built like the address list, but KZFH falls back to 0, whose length is not zero, so its
// separator and number appear even for a null: "Židle dubová, 0".
std::string GetCardSearchExpr() {
    return "@UPPER( @NULLVALUE(NZKA, '') || @if( @length( @NULLVALUE(TIKA0, '') ), ', ', '' ) || "
           "@NULLVALUE(TIKA0, '') || @if( @length( @NULLVALUE(KZFH, 0) ), ', ', '' ) || @NULLVALUE(KZFH, 0)  ) AS "
           "KARTA, NZKA ||  @if( @length( @NULLVALUE(TIKA0, '') ), ', ', '' ) || @NULLVALUE(TIKA0, '') || @if( "
           "@length( @NULLVALUE(KZFH, 0) ), ', ', '' ) || @NULLVALUE(KZFH, 0)  AS SKLCOMPRESS, IDKA, KZMJ"
           ", FLOR";
}

// "RA,AD" gives ":bRA,:bAD". Items are not trimmed, so write the list without blanks after the
// commas.
std::string BindVariableList(const std::string& ColumnList) {
    std::string result;
    for (const std::string& item : ListItems(ColumnList)) {
        if (!result.empty())
            result += ",";
        result += ":b" + item;
    }
    return result;
}

// "RA,AD" gives "RA=:bRA AND AD=:bAD", the same variable names as in BindVariableList, so both
// fragments can stand for the same bound values.
std::string BindWhereList(const std::string& ColumnList) {
    std::string result;
    const std::vector<std::string> items = ListItems(ColumnList);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            result += " AND ";
        result += items[i] + "=:b" + items[i];
    }
    return result;
}

// Tries the longest table name first: the whole name, then a name with three company digits, then
// one with two more digits for the year. AD002 splits into AD and company 2, UR00224 into UR,
// company 2 and year 24, provided the version knows those tables. Company and Year are written
// only when the name carries them, so preset them; on false all arguments keep their values.
bool SplitPhysicalTableName(int Version, std::string& Name, int& Company, int& Kind, int& Year) {
    constexpr std::uint8_t unknown = nkUnknown;
    std::uint8_t kind = TryTableKindOfVersion(Version, Name);
    if (kind != unknown) {
        Kind = kind;
        return true;
    }
    const std::size_t n = Name.size();
    if (n > 3) {
        const std::string base = Name.substr(0, n - 3);
        int company = 0;
        kind = TryTableKindOfVersion(Version, base);
        // The digits go into a local first, so an attempt that fails leaves the caller's Company
        // alone.
        if (kind != unknown && NumberOf(Name.substr(n - 3), company)) {
            Kind = kind;
            Company = company;
            Name = base;
            return true;
        }
    }
    if (n > 5) {
        const std::string base = Name.substr(0, n - 5);
        int company = 0, year = 0;
        kind = TryTableKindOfVersion(Version, base);
        // The year stays as its two digits, without a century.
        if (kind != unknown && NumberOf(Name.substr(n - 5, 3), company) && NumberOf(Name.substr(n - 2), year)) {
            Kind = kind;
            Company = company;
            Year = year;
            Name = base;
            return true;
        }
    }
    return false;
}

int ChartOfAccountsType() {
    return RequiredHook(CfgGetIntegerHook, "CfgGetIntegerHook")(&IDG31, 107, "", -1, "", "");
}

bool OpenOrdersFromDate(TDateTime& Value) {
    try {
        // The hook check is inside the try block too, so an empty hook also reads as no date
        // instead of raising its error.
        Value = RequiredHook(CfgGetDateHook, "CfgGetDateHook")(&IDG866, 0, "", -1, "", "");
    } catch (...) {
        // Any failure reads as no date.
        Value = 0;
        return false;
    }
    return Value != 0;
}

bool UseDemands() { return RequiredHook(CfgGetBooleanHook, "CfgGetBooleanHook")(&IDG861, 0, "", -1, "", ""); }

void GetInstallationCode(std::string& Code) { RequiredHook(InstallationCodeHook, "InstallationCodeHook")(Code); }

namespace {
// Not owned: nothing here deletes it, so whoever installs the object must keep it alive until it
// is replaced or set to null.
TEditRights* InstalledEditRights = nullptr;
}

void SetEditRights(TEditRights* Rights) { InstalledEditRights = Rights; }

TEditRights* GetEditRights() { return InstalledEditRights; }

// The arguments play no part in the answer; the call can fail only through the company hook, when
// that is empty or throws.
bool CanCreateAddress(const std::string&, const std::string&, int) {
    RequiredHook(CompanyIdHook, "CompanyIdHook")();
    return true;
}

bool IsEditAllowed(const std::string& TableName, const std::string& Key, int Number) {
    // The company is asked for its failure alone.
    RequiredHook(CompanyIdHook, "CompanyIdHook")();
    // With no rights object installed, editing is allowed for every table and key.
    return !InstalledEditRights || InstalledEditRights->IsEditAllowed(TableName, Key, Number);
}
