// TConfig: the accounting year, the installation code, the current series,
// the payroll dates of the company and the generated component names.

#include "cConfig.h"

#include "KelTexts.h"
#include "cQueryG.h"
#include "uSqlClause.h"

namespace {

// Works out the year, series and dates on demand and keeps most of them in fields, where -1, an
// empty string or 0 means not read yet. A configured value comes first; the year and the series
// fall back to their tables. The statements share the one ConfigQuery(), so a fetched column must
// be copied before the next SetSQL.
bool RowFetched(std::uint8_t status) { return status == fsRow || status == fsRowStatus2; }

}  // namespace

int TConfig::GetAccountingYear() {
    if (FAccountingYear != -1)
        return FAccountingYear;
    // A configured -1 counts as no setting and leads on to the year table.
    FAccountingYear = Param(&IDG119, 0, "", -1, "", "").GetAsInteger();
    if (FAccountingYear != -1)
        return FAccountingYear;

    std::string physical;
    PhysicalTableName("RR", -1, physical);
    TGuptaQuery& query = ConfigQuery();
    // A work date in March 2024 asks for RRRR =2024.
    query.SetSQL("SELECT * FROM " + physical + " WHERE RRRR =" + FormatDateTime("yyyy", GetWorkDate()));
    if (RowFetched(query.Execute())) {
        FAccountingYear = query.FieldByName("RRRR").AsInteger();
        if (FAccountingYear == -1)
            throw ERRNotExist(20091);
        return FAccountingYear;
    }
    // Without a row for the work date's year the highest year wins: with 2021 and 2022 in the
    // table and a work date in 2024 the result is 2022. An empty table raises, and the field stays
    // -1, so the next call tries again.
    query.SetSQL("SELECT * FROM " + physical + " ORDER BY RRRR DESC");
    if (!RowFetched(query.Execute()))
        throw EConfigError(20089);
    FAccountingYear = query.FieldByName("RRRR").AsInteger();
    return FAccountingYear;
}

void TConfig::GetInstallationCode(std::string& Code) { Code = Param(&IDG197, 0, "", -1, "", "").GetAsString(); }

void TConfig::GetAddressSeries(std::string& Code) {
    // Kind 4 has its own setting and cache but shares table RA with the others.
    if (GetApplicationKind() == 4) {
        if (FPayrollAddressSeries.empty())
            ResolveSeries("RA", &IDG262, FPayrollAddressSeries, FPayrollAddressSeriesName, 30);
        Code = FPayrollAddressSeries;
        return;
    }
    if (FAddressSeries.empty())
        ResolveSeries("RA", &IDG130, FAddressSeries, FAddressSeriesName, 30);
    Code = FAddressSeries;
}

void TConfig::GetStockSeries(std::string& Code) {
    if (FStockSeries.empty())
        ResolveSeries("RS", &IDG129, FStockSeries, FStockSeriesName, 31);
    Code = FStockSeries;
}

// The first series by code, with its name; false for an empty table. The
// columns are taken by name: the tables hold further columns between them.
bool TConfig::ReadSeriesTable(const std::string& Table, const std::string& Physical, std::string& Code,
                              std::string& Name) {
    TGuptaQuery& query = ConfigQuery();
    query.SetSQL("SELECT * FROM " + Physical + " ORDER BY " + Table);
    if (!RowFetched(query.Execute()))
        return false;
    Code = query.FieldByName(Table).GetAsString();
    // The name column is the table's name with NZ in front: NZRA for RA, NZRS for RS.
    Name = query.FieldByName("NZ" + Table).GetAsString();
    return true;
}

void TConfig::InsertDefaultSeries(const std::string& Table, const std::string& Physical, const std::string& Code,
                                  const std::string& Name, bool& Inserted) {
    TGuptaQuery& query = ConfigQuery();
    std::string iiTable;
    PhysicalTableName("II", -1, iiTable);
    query.SetSQL("SELECT II FROM " + iiTable);
    const bool hasII = RowFetched(query.Execute());
    // Copied out now, since the insert below reuses this query.
    const std::string ii = hasII ? SqlStringLiteral(query.Columns(0)->GetAsString()) : std::string();
    std::string insert;
    if (Table == "RS") {
        // A warehouse series needs a code of II; without one nothing is made.
        if (!hasII) {
            Inserted = false;
            return;
        }
        insert = "INSERT INTO " + Physical + "(RS,NZRS,FIFO,II) VALUES (:1,:2,'N'," + ii + ")";
    } else if (hasII) {
        // The address-book series refers to II as well and cannot do without it.
        insert = "INSERT INTO " + Physical + "(RA,NZRA,II)VALUES (:1,:2," + ii + ")";
    } else {
        insert = "INSERT INTO " + Physical + "(RA,NZRA)VALUES (:1,:2)";
    }
    query.SetSQL(insert);
    query.Prepare();
    query.ParamByNumber(1).SetAsString(Code);
    query.ParamByNumber(2).SetAsString(Name);
    query.Execute();
    // The commit makes the row visible to other workstations.
    query.Commit();
    Inserted = true;
}

// Keeps the configured code if its row exists, else takes the first series, else creates "01".
// With "05" configured but only "02" and "03" in the table, "02" is chosen and stored.
void TConfig::ResolveSeries(const std::string& Table, PIDG Desc, std::string& Code, std::string& Name,
                            int DefaultNameText) {
    try {
        Code = Param(Desc, -1, "", -1, "", "").GetAsString();
        std::string physical;
        PhysicalTableName(Table, -1, physical);
        if (!Code.empty() &&
            ConfigQuery().ExecDirect("SELECT * FROM " + physical + " WHERE " + Table + " = " + SqlStringLiteral(Code)))
            return;
        // Another workstation may make the default series at the same time:
        // its row is read after the first duplicate key.
        for (bool retried = false;;) {
            if (ReadSeriesTable(Table, physical, Code, Name))
                break;
            Code = "01";
            Name = GetText(DefaultNameText);
            try {
                bool inserted = false;
                InsertDefaultSeries(Table, physical, Code, Name, inserted);
                // "01" is still handed out, but not stored in the configuration.
                if (!inserted)
                    return;
                break;
            } catch (const ESql805&) {
                // A second duplicate key means the reread found no row either; raising it keeps
                // the loop from running forever.
                if (retried)
                    throw;
                retried = true;
            }
        }
        // Stored so that the next program start finds the code at the first check.
        Param(Desc, -1, "", -1, "", "").SetAsString(Code);
    } catch (const ESql601&) {
        // The callers cache this "01", so the lookup is not repeated in this process.
        Code = "01";
        Name.clear();
    }
}

TDateTime TConfig::GetPayrollMonth() {
    if (FPayrollMonth == 0)
        FPayrollMonth = Param(&IDG132, 0, "", -1, "", "").GetAsDate();
    return FPayrollMonth;
}

// Column becomes part of the SQL text, so it must be a fixed column name, as in the three getters
// below. Nothing is cached: a date changed in SB shows at the next call.
TDateTime TConfig::CompanyDate(const char* Column) {
    TGuptaQuery& query = ConfigQuery();
    query.SetSQL(std::string("SELECT ") + Column + " FROM SB WHERE SB=:1");
    query.Prepare();
    query.ParamByNumber(1).SetAsInteger(GetCompanyId());
    if (!RowFetched(query.Execute()))
        throw EConfigError(20169);
    return query.Columns(0)->AsDate();
}

TDateTime TConfig::GetDMMZZA() { return CompanyDate("DMMZZA"); }

TDateTime TConfig::GetDMMZUZ() { return CompanyDate("DMMZUZ"); }

TDateTime TConfig::GetDMMZPO() { return CompanyDate("DMMZPO"); }
