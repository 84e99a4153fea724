// The SQL services of the common library on the work database: catalogue
// queries and existence checks in the physical tables of the context.

#include "WorkContext.h"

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
        {"SKLKARS", -1, "NZKA", 25}, {"UR", 124, "UC", 6},     {"RR", -1, "OZUCOB", 2},  {"KDME", -1, "KDME", 3},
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

}  // namespace
