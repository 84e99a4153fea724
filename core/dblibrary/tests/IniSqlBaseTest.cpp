// The application's database object on a kind other than Firebird, with a
// TORVAN.INI beside the program that holds server settings.

#include "KelErrorCode.h"
#include "KelErrors.h"
#include "TempDir.h"
#include "WinDirs.h"
#include "cKelDb.h"
#include "uAppStart.h"
#include "uDbKind.h"
#include "uSysDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct IniFileScope {
    explicit IniFileScope(const std::string& content) : path(ProgramDirectory() + "TORVAN.INI") {
        testkit::WriteFile(path, content);
    }
    ~IniFileScope() { std::filesystem::remove(path); }
    std::string path;
};

int asked = 0;

TEST(AppStartDatabase, NamedOnceAndWithoutServerSettingsOnSqlBase) {
    IniFileScope ini("[BRYINTERB]\r\nIP=10.0.0.5\r\nDBDIR=/srv/fdb\r\n");
    SetProgramArguments({"-GUPTA"});
    ASSERT_NE(GetDbKind(), dbkFirebird);
    asked = 0;
    AppStartDatabaseNameHook = [](std::string& name) {
        ++asked;
        name = "UCTO";
    };
    TAppStart context;
    TKelDatabase& db = context.GetDatabase();
    EXPECT_EQ(&db, &context.GetDatabase());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(db.GetIP(), "");
    EXPECT_EQ(db.GetDbDir(), "");
    EXPECT_EQ(db.GetSqlDatabase(), "UCTO");
    AppStartDatabaseNameHook = nullptr;
}

// The object is kept before the name is asked: after a failure the next
// call answers the same object, unnamed, and asks nothing.
TEST(AppStartDatabase, AFailedNameLeavesTheObjectUnnamed) {
    SetProgramArguments({"-GUPTA"});
    asked = 0;
    AppStartDatabaseNameHook = [](std::string&) {
        ++asked;
        throw EKel(20085);
    };
    TAppStart context;
    EXPECT_EQ(testkit::ErrorCode([&] { context.GetDatabase(); }), 20085);
    TKelDatabase& db = context.GetDatabase();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(&db, &context.GetDatabase());
    AppStartDatabaseNameHook = nullptr;
}

}  // namespace
