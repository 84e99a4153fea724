// The SQL services of the common library on the work database: catalogue
// queries and existence checks in the physical tables of the context.

#include "WorkContext.h"

#include "KelErrorCode.h"
#include "cQueryG.h"
#include "uAppStart.h"
#include "uSqlBuild.h"

#include <gtest/gtest.h>

namespace {

using namespace testkit;

class SqlBuildWork : public WorkContextTest {};

TEST_F(SqlBuildWork, ColumnLengthsFromTheCatalogue) {
    struct Case {
        const char* Table;
        int Year;
        const char* Column;
        int Length;
    } const cases[] = {
        {"SKLKARS", -1, "NZKA", 32}, {"UR", 124, "UC", 6},     {"RR", -1, "OZUCOB", 2},  {"KDME", -1, "KDME", 3},
        {"AD", -1, "INSTITUCE", 50}, {"SKLKARS", -1, "NIC", 0}, {"AD", -1, "AD' OR 'A'='A", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetColumnLength(c.Table, c.Year, c.Column), c.Length) << c.Table << "." << c.Column;
}

TEST_F(SqlBuildWork, RowsAndAccountsOfTheContextsCompany) {
    EXPECT_FALSE(SelectRowByKeyValues("AD", -1, {"RA", "AD"}, {"01", "200001"}));
    EXPECT_TRUE(AccountExists(24, "311000"));
    EXPECT_FALSE(AccountExists(24, "311"));
    ScopedWorkContext second({.Company = 2, .Year = 2023});
    EXPECT_TRUE(SelectRowByKeyValues("AD", -1, {"RA", "AD"}, {"01", "200001"}));
    EXPECT_TRUE(AccountExists(23, "311000"));
    EXPECT_FALSE(AccountExists(23, "x' OR 'a'='a"));
}

TEST_F(SqlBuildWork, InsertsRowsIntoTheContextsTables) {
    ScopedWorkContext second({.Company = 2});
    BuildInsertSql("AD", -1, {"RA", "AD", "INSTITUCE"}, {"02", "900001", "O'Brien & syn"}, true);
    EXPECT_EQ(WorkRows("SELECT INSTITUCE FROM AD002 WHERE AD = '900001'"), "O'Brien & syn");
    EXPECT_TRUE(SelectRowByKeyValues("AD", -1, {"RA", "AD"}, {"02", "900001"}));
    EXPECT_EQ(testkit::ErrorCode([] { BuildInsertSql("AD", -1, {"RA", "AD", "MESTO"}, {"02", "900002", ""}, true); }),
              errInsertIncomplete);
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM AD002 WHERE AD = '900002'"), "0");
    WorkExec("DELETE FROM AD002 WHERE AD = '900001'");
}

// Only the price list named gets the stamp, in the company of the context.
TEST_F(SqlBuildWork, StampsOnePriceList) {
    ScopedWorkContext second({.Company = 2});
    StampPriceListChange("01", 1, true);
    TqrWrk work;
    work.Query->SetSQL("SELECT DMAKCN FROM SKLCN002 WHERE IDCN = 1");
    ASSERT_EQ(work.Query->Execute(), fsRow);
    EXPECT_EQ(work.Query->Columns(0)->AsDate(), Date());
    work.Query->SetOpen(false);
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM SKLCN002 WHERE DMAKCN IS NULL"), "1");
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM SKLCN001 WHERE RS = '01' AND DMAKCN IS NULL"), "2");
    WorkExec("UPDATE SKLCN002 SET DMAKCN = NULL");
}

// The search lists as the engine computes them from one address and one
// stock card of company 2.
// Firebird gives both branches of iif the type of the longer literal, so an
// empty separator comes back as blanks: there the texts are compared
// without their blanks.
std::string AsTheEngineSpaces(const std::string& text) {
    if (!WorkOnFirebird())
        return text;
    std::string words;
    for (char c : text)
        if (c != ' ')
            words += c;
    return words;
}

TEST_F(SqlBuildWork, SearchListsOnTheEngine) {
    const std::string address =
        WorkRows("SELECT " + GetAddressSearchExpr() + " FROM AD002 WHERE RA = '01' AND AD = '200001'");
    EXPECT_EQ(AsTheEngineSpaces(address),
              AsTheEngineSpaces("DŘEVOVÝROBA ŠŤASTNÝ S.R.O., ŽĎÁR NAD SÁZAVOU, NÁDRAŽNÍ, 591 01, 25596641, CZ25596641,"
                                "Dřevovýroba Šťastný s.r.o., Žďár nad Sázavou, Nádražní, 591 01, 25596641, "
                                "CZ25596641,200001,"));
    const std::string card = WorkRows("SELECT " + GetCardSearchExpr() + " FROM SKLKARS002 WHERE RS = '01' AND IDKA = 1");
    EXPECT_EQ(AsTheEngineSpaces(card.substr(0, card.find(','))), AsTheEngineSpaces("ŽIDLE DUBOVÁ"));
    EXPECT_NE(AsTheEngineSpaces(card).find(AsTheEngineSpaces(",Židle dubová, 0")), std::string::npos) << card;
}

// The start level gates the services the level asks for, whatever engine.
TEST_F(SqlBuildWork, StartLevelsOfTheContext) {
    struct Case {
        std::int8_t Level;
        bool Above7, Above11;
    } const cases[] = {{0, false, false}, {7, false, false}, {8, true, false}, {11, true, true}, {-3, false, false}};
    for (const Case& c : cases) {
        ScopedWorkContext context({.Level = c.Level});
        EXPECT_EQ(AppStart().IsLevel(7), c.Above7) << int(c.Level);
        EXPECT_EQ(AppStart().IsLevel(11), c.Above11) << int(c.Level);
    }
    EXPECT_FALSE(AppStart().IsLevel(7));
}

}  // namespace
