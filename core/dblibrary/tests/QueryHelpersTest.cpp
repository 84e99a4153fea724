/*
 * Runs the query helpers against a table made on the test engine, then checks how the application
 * context hands out its database object. The helpers build their statement from a table, a column
 * and an optional condition, where an empty condition means all rows. The context asks for a
 * database name once, through a global hook, and works on connection settings shared with other
 * tests, so both are put back at the end.
 */
#include "EngineDb.h"

#include "KelErrorCode.h"
#include "KelErrors.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "uAppStart.h"
#include "uQueryHelpers.h"

#include <gtest/gtest.h>

namespace {

using testkit::ErrorCode;

TEST(QueryHelpers, RowExistsAndMaxOfColumn) {
    const std::string t = dbtest::NewTable("ID INTEGER, S VARCHAR(10)");
    EXPECT_FALSE(RowExists(t, ""));
    EXPECT_EQ(MaxOfColumn(t, "ID", ""), 0);  // MAX of no rows is NULL
    dbtest::Exec("INSERT INTO " + t + " VALUES (7, 'a')");
    dbtest::Exec("INSERT INTO " + t + " VALUES (12, 'b')");
    EXPECT_TRUE(RowExists(t, ""));
    EXPECT_TRUE(RowExists(t, "S = 'a'"));
    EXPECT_FALSE(RowExists(t, "S = 'c'"));
    EXPECT_EQ(MaxOfColumn(t, "ID", ""), 12);
    EXPECT_EQ(MaxOfColumn(t, "ID", "S = 'a'"), 7);
    EXPECT_EQ(ErrorCode([&] { MaxOfColumn("", "ID", ""); }), 36701);
    EXPECT_EQ(ErrorCode([&] { MaxOfColumn(t, "", ""); }), 36701);
    EXPECT_THROW(RowExists("NO_SUCH_TABLE", ""), ESqlError);
    EXPECT_TRUE(RowExists(t, ""));  // a failure leaves nothing behind
}

TEST(QueryHelpers, TheApplicationsDatabaseObject) {
    // Static, because a lambda without captures can still count in it; it is zeroed separately,
    // since a static keeps its value when the test is repeated.
    static int asked = 0;
    asked = 0;
    AppStartDatabaseNameHook = [](std::string& name) {
        ++asked;
        name = "JINA";  // the shared connection keeps the name it has
    };
    // On Firebird the context sets the shared server settings from TORVAN.INI.
    const std::string dir = GetSharedDatabase().GetDbDir(), ip = GetSharedDatabase().GetIP();
    TAppStart context;
    TKelDatabase& db = context.GetDatabase();
    EXPECT_EQ(&db, &context.GetDatabase());
    EXPECT_EQ(asked, 1);
    EXPECT_NE(db.GetSqlDatabase(), "JINA");
    if (!dbtest::IsFirebird()) {
        EXPECT_EQ(db.GetIP(), "");
        EXPECT_EQ(db.GetDbDir(), "");
    }
    AppStartDatabaseNameHook = nullptr;
    GetSharedDatabase().SetDbDir(dir);
    GetSharedDatabase().SetIP(ip);
}

}  // namespace
