// The accounting year, the current address-book and warehouse series, the
// payroll month and dates, and the installation code.

#include "StoreFixture.h"

#include "DateTime.h"
#include "DbfTable.h"
#include "KelTexts.h"
#include "SqlLiterals.h"
#include "uSqlClause.h"

namespace cfgtest {
namespace {

// Tests run against real tables: each one fills RR, II, RA, RS or SB with a few rows, calls the
// configuration object and compares the code, name, date or error number it gives. A configuration
// object keeps what it has found out, so a test that changes a value and wants it read again first
// builds a new object with FreshConfig. The helpers write the parent and child rows; every series
// row refers to installation 001, so AddII("001") comes before AddSeries. Table gives the physical
// name of a test table for the SQL text.
class YearSeries : public ConfigStore {
protected:
    void SetUp() override {
        ConfigStore::SetUp();
        // Parents before the tables that refer to them.
        testkit::CreateSystemTables({"JAVE", "SB", "II", "RR", "RA", "RS"}, false);
        ClearTextCache();
        FirstTextTable().Open(std::string(KEL_DBF_FIXTURES) + "/texts1.dbf");
    }
    void TearDown() override {
        FirstTextTable().Close();
        ClearTextCache();
    }
    static std::string Table(const char* name) { return testkit::TestPhysicalName(name); }
    static void AddYear(int year) {
        const std::string y = std::to_string(year);
        // RR takes the last two digits and OZUCOB the last one: 2023 gives RR 23, RRRR 2023,
        // OZUCOB '3' and a period from 1.1.2023 to 31.12.2023.
        testkit::Exec("INSERT INTO " + Table("RR") + " (RR, RRRR, UCOBOD, UCOBDO, OZUCOB) VALUES (" +
                      std::to_string(year % 100) + ", " + y + ", '1.1." + y + "', '31.12." + y + "', '" +
                      std::to_string(year % 10) + "')");
    }
    static void AddII(const std::string& code) {
        testkit::Exec("INSERT INTO " + Table("II") + " (II, NZII) VALUES (" + SqlStringLiteral(code) + ", 'Instalace')");
    }
    static void AddSeries(const char* table, const std::string& code, const std::string& name) {
        const std::string t = table;
        // The code and name columns take their names from the table, so RS with "05" fills RS,
        // NZRS, II and FIFO with '05', the name, '001' and 'A'. RA gets no FIFO column.
        testkit::Exec("INSERT INTO " + Table(table) + " (" + t + ", NZ" + t + ", II" + (t == "RS" ? ", FIFO" : "") +
                      ") VALUES (" + SqlStringLiteral(code) + ", " + SqlStringLiteral(name) + ", '001'" +
                      (t == "RS" ? ", 'A'" : "") + ")");
    }
    static std::string Configured(PIDG desc) {
        // A new object has an empty cache, so the text returned shows what was stored, not what
        // the previous object remembered.
        testkit::FreshConfig();
        return Config()->Param(desc, -1, "", -1, "", "").GetAsString();
    }
};

TEST_F(YearSeries, AccountingYearFromTheParameterElseTheWorkDateElseTheNewest) {
    AddYear(2022);
    AddYear(2023);
    // 1 May 2022 lies in the period of 2022, which wins although 2023 is newer.
    Cfg().SetWorkDate(EncodeDate(2022, 5, 1));
    EXPECT_EQ(Cfg().GetAccountingYear(), 2022);
    // Kept for the object's life.
    Cfg().SetWorkDate(EncodeDate(2023, 5, 1));
    EXPECT_EQ(AccountingYear(), 2022);

    // No year row covers 2030, so the newest year, 2023, is taken.
    testkit::FreshConfig().SetWorkDate(EncodeDate(2030, 1, 1));
    EXPECT_EQ(Config()->GetAccountingYear(), 2023);

    // 2019 has no row in RR and the work date points to 2022, yet the parameter wins. The value is
    // read by a new object because this one has already settled on 2023.
    Config()->Param(&IDG119, 0, "", -1, "", "").SetAsInteger(2019);
    testkit::FreshConfig().SetWorkDate(EncodeDate(2022, 5, 1));
    EXPECT_EQ(Config()->GetAccountingYear(), 2019);
}

TEST_F(YearSeries, AccountingYearWithoutYears) {
    Cfg().SetWorkDate(EncodeDate(2024, 1, 1));
    EXPECT_EQ(RaisedBy([&] { Cfg().GetAccountingYear(); }).Code, 20089);
    // Company 0 fails with a different number than a company that merely has no years.
    testkit::FreshConfig({.Company = 0});
    EXPECT_EQ(RaisedBy([] { Config()->GetAccountingYear(); }).Code, 20085);
}

TEST_F(YearSeries, ConfiguredSeriesThatExistsIsKeptWithoutItsName) {
    AddII("001");
    AddSeries("RA", "01", "První");
    AddSeries("RA", "02", "Druhá");
    // "02" is configured although "01" sorts first, so a fallback to the first series would show
    // up here.
    Cfg().Param(&IDG130, -1, "", -1, "", "").SetAsString("02");
    testkit::FreshConfig();
    std::string code;
    Config()->GetAddressSeries(code);
    EXPECT_EQ(code, "02");
    EXPECT_EQ(Config()->AddressSeriesName(), "");
}

TEST_F(YearSeries, MissingOrNoSeriesTakesTheFirstByCode) {
    AddII("001");
    // Inserted out of order, so "03" can only come from ordering by code, not by insertion.
    AddSeries("RS", "05", "Pátý sklad");
    AddSeries("RS", "03", "Třetí sklad");
    std::string code;
    StockSeries(code);
    EXPECT_EQ(code, "03");
    EXPECT_EQ(Cfg().StockSeriesName(), "Třetí sklad");
    // The series picked as a fallback is also stored as the configured one.
    EXPECT_EQ(Configured(&IDG129), "03");

    // "09" names no row, and with "03" deleted the first remaining code is "05", which then
    // replaces the stale value.
    Config()->Param(&IDG129, -1, "", -1, "", "").SetAsString("09");
    testkit::Exec("DELETE FROM " + Table("RS") + " WHERE RS = '03'");
    testkit::FreshConfig();
    Config()->GetStockSeries(code);
    EXPECT_EQ(code, "05");
    EXPECT_EQ(Config()->StockSeriesName(), "Pátý sklad");
    EXPECT_EQ(Configured(&IDG129), "05");
}

TEST_F(YearSeries, EmptyTablesGetTheDefaultSeries) {
    AddII("001");
    std::string code;
    Cfg().GetAddressSeries(code);
    EXPECT_EQ(code, "01");
    EXPECT_EQ(Cfg().AddressSeriesName(), "Text 30");
    EXPECT_EQ(testkit::Rows("SELECT RA, NZRA FROM " + Table("RA")), "01,Text 30");
    Cfg().GetStockSeries(code);
    EXPECT_EQ(code, "01");
    // The row created by default has FIFO 'N', unlike the 'A' of AddSeries, and refers to the
    // installation added above.
    EXPECT_EQ(testkit::Rows("SELECT RS, NZRS, FIFO, II FROM " + Table("RS")), "01,Text 31,N,001");
    EXPECT_EQ(Configured(&IDG130), "01");
    EXPECT_EQ(Configured(&IDG129), "01");
}

TEST_F(YearSeries, EmptyWarehouseSeriesWithoutInstallationCodeWritesNothing) {
    // With II empty, the code and name are still handed out, but neither an RS row nor a value of
    // parameter 129 is left behind.
    std::string code;
    Cfg().GetStockSeries(code);
    EXPECT_EQ(code, "01");
    EXPECT_EQ(Cfg().StockSeriesName(), "Text 31");
    EXPECT_EQ(testkit::Column0("SELECT COUNT(*) FROM " + Table("RS")), "0");
    EXPECT_EQ(CfdxRows(129), "");
}

TEST_F(YearSeries, PayrollApplicationUsesItsOwnSeries) {
    struct KindScope {
        // The destructor puts kind 0 back however the test ends, so later tests do not run as kind
        // 4.
        KindScope() { SetApplicationKind(4); }
        ~KindScope() { SetApplicationKind(0); }
    } kind;
    AddII("001");
    AddSeries("RA", "07", "Mzdová");
    std::string code;
    Cfg().GetAddressSeries(code);
    EXPECT_EQ(code, "07");
    EXPECT_EQ(Cfg().PayrollAddressSeriesName(), "Mzdová");
    EXPECT_EQ(Cfg().AddressSeriesName(), "");
    // Under kind 4 the choice is stored under parameter 262, and 130 stays without a row.
    EXPECT_NE(CfdxRows(262), "");
    EXPECT_EQ(CfdxRows(130), "");
}

TEST_F(YearSeries, MissingSeriesTableGivesTheFirstSeriesWithoutName) {
    testkit::DropConfig();
    testkit::DropSystemTable("RS");
    // Starts as "x" so that an untouched argument would fail the comparison.
    std::string code = "x";
    testkit::FreshConfig().GetStockSeries(code);
    EXPECT_EQ(code, "01");
    EXPECT_EQ(Config()->StockSeriesName(), "");
}

TEST_F(YearSeries, PayrollMonthAndDatesOfTheCompany) {
    // Without a stored value the month reads as date 0.
    EXPECT_EQ(PayrollMonth(), 0);
    Cfg().Param(&IDG132, 0, "", -1, "", "").SetAsDate(EncodeDate(2024, 4, 1));
    testkit::FreshConfig();
    EXPECT_EQ(PayrollMonth(), EncodeDate(2024, 4, 1));

    testkit::Exec("INSERT INTO SB (SB, IDUP, NZSB, DMMZZA, DMMZUZ, DMMZPO) VALUES (1, 0, 'Firma', " +
                  DateToSqlLiteral(EncodeDate(2024, 1, 1)) + ", " + DateToSqlLiteral(EncodeDate(2024, 3, 31)) + ", " +
                  DateToSqlLiteral(EncodeDate(2024, 4, 30)) + ")");
    EXPECT_EQ(SbDateDMMZZA(), EncodeDate(2024, 1, 1));
    EXPECT_EQ(SbDateDMMZUZ(), EncodeDate(2024, 3, 31));
    EXPECT_EQ(SbDateDMMZPO(), EncodeDate(2024, 4, 30));
    // Only company 1 has a row in SB, so company 2 raises 20169.
    testkit::FreshConfig({.Company = 2});
    EXPECT_EQ(RaisedBy([] { SbDateDMMZZA(); }).Code, 20169);
}

TEST_F(YearSeries, InstallationCode) {
    std::string code;
    InstallationCode(code);
    // Nothing is configured yet, so this is the default; "042" below replaces it once stored.
    EXPECT_EQ(code, "001");
    Cfg().Param(&IDG197, 0, "", -1, "", "").SetAsString("042");
    testkit::FreshConfig();
    Cfg().GetInstallationCode(code);
    EXPECT_EQ(code, "042");
}

}  // namespace
}  // namespace cfgtest
