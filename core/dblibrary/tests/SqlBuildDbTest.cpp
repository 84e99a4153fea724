// The SQL builders that run statements, against the engine.

#include "EngineDb.h"

#include "KelErrorCode.h"

#include "DateTime.h"
#include "uCfgHooks.h"
#include "uSqlBuild.h"

#include <gtest/gtest.h>

namespace {

// Physical names are the logical names followed by the year when one is given.
struct TableNames {
    // A negative year means none: "AD" with -1 becomes prefix + "AD", "UR" with 3 becomes prefix +
    // "UR3". The prefix is read at each call, so a test may set it after creating this object.
    TableNames() {
        PhysicalTableNameHook = [](const std::string& table, int year, std::string& result) {
            result = year < 0 ? prefix + table : prefix + table + std::to_string(year);
        };
    }
    ~TableNames() { PhysicalTableNameHook = nullptr; }
    static inline std::string prefix;
};

TEST(SqlBuildDb, ColumnLengthsFromTheCatalogue) {
    TableNames names;
    // Building the prefix on the name of a table just made keeps this test's tables apart from
    // those of the others.
    TableNames::prefix = "L" + dbtest::NewTable("X INTEGER") + "_";
    dbtest::Exec("CREATE TABLE " + TableNames::prefix + "UR3 (UC VARCHAR(12), NAZEV VARCHAR(40))");
    EXPECT_EQ(GetColumnLength("UR", 3, "UC"), 12);
    EXPECT_EQ(GetColumnLength("UR", 3, "NAZEV"), 40);
    // A column the catalogue doesn't know gives length 0, not an error.
    EXPECT_EQ(GetColumnLength("UR", 3, "NIC"), 0);
    // Were the quote to end the literal, the OR would match catalogue rows and a length would come
    // back instead of 0.
    EXPECT_EQ(GetColumnLength("UR", 3, "X' OR 'A'='A"), 0);
}

TEST(SqlBuildDb, InsertAndFindRowsByKeyValues) {
    TableNames names;
    TableNames::prefix = "K" + dbtest::NewTable("X INTEGER") + "_";
    const std::string table = TableNames::prefix + "AD";
    dbtest::Exec("CREATE TABLE " + table + " (RS VARCHAR(5), KOD VARCHAR(20))");
    BuildInsertSql("AD", -1, {"RS", "KOD"}, {"A1", "O'Hara"}, true);
    // An empty value is refused before anything runs.
    EXPECT_EQ(testkit::ErrorCode([] { BuildInsertSql("AD", -1, {"RS", "KOD"}, {"A2", ""}, true); }),
              errInsertIncomplete);
    EXPECT_EQ(dbtest::Column0("SELECT KOD FROM " + table), "O'Hara");
    EXPECT_TRUE(SelectRowByKeyValues("AD", -1, {"RS", "KOD"}, {"A1", "O'Hara"}));
    // Each pair has to match: RS fits the stored row here, but KOD doesn't.
    EXPECT_FALSE(SelectRowByKeyValues("AD", -1, {"RS", "KOD"}, {"A1", "Hara"}));
    EXPECT_FALSE(SelectRowByKeyValues("AD", -1, {"KOD"}, {"x' OR 'a'='a"}));
}

TEST(SqlBuildDb, AccountsAndPriceListStamps) {
    TableNames names;
    TableNames::prefix = "A" + dbtest::NewTable("X INTEGER") + "_";
    dbtest::Exec("CREATE TABLE " + TableNames::prefix + "UR5 (UC VARCHAR(12))");
    // The doubled quote is SQL spelling; the stored account is 311'00, which the next call passes
    // as plain text.
    dbtest::Exec("INSERT INTO " + TableNames::prefix + "UR5 VALUES ('311''00')");
    EXPECT_TRUE(AccountExists(5, "311'00"));
    // Accounts are compared whole, so the beginning of a stored one isn't enough.
    EXPECT_FALSE(AccountExists(5, "311"));
    EXPECT_FALSE(AccountExists(5, "x' OR 'a'='a"));

    const std::string cn = TableNames::prefix + "SKLCN";
    dbtest::Exec("CREATE TABLE " + cn + " (RS VARCHAR(5), IDCN INTEGER, DMAKCN " + dbtest::DateTimeType() + ")");
    // DMAKCN is left out and starts as NULL, so a stamped row can be told by its date. Both rows
    // share RS 'S1', which leaves IDCN alone to pick row 4 and spare row 5.
    dbtest::Exec("INSERT INTO " + cn + " (RS, IDCN) VALUES ('S1', 4)");
    dbtest::Exec("INSERT INTO " + cn + " (RS, IDCN) VALUES ('S1', 5)");
    StampPriceListChange("S1", 4, true);
    const std::string stamped = dbtest::Column0("SELECT IDCN FROM " + cn + " WHERE DMAKCN IS NOT NULL");
    EXPECT_EQ(stamped, "4");
}

}  // namespace
