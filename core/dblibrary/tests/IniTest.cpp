// TORVAN.INI beside the program: the Firebird server settings and the login.

#include "TempDir.h"
#include "WinDirs.h"
#include "cKelDb.h"
#include "uAppStart.h"
#include "uDbKind.h"
#include "uGuptaDb.h"
#include "uSysDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The file exists for as long as the object does. The destructor deletes it even when a failed
// ASSERT leaves the test early.
struct IniFileScope {
    explicit IniFileScope(const std::string& content) : path(ProgramDirectory() + "TORVAN.INI") {
        testkit::WriteFile(path, content);
    }
    ~IniFileScope() { std::filesystem::remove(path); }
    std::string path;
};

TEST(TorvanIni, ServerSettingsAndLogin) {
    // A file left beside the program would hide the defaults checked next; removing one that isn't
    // there is no error.
    std::filesystem::remove(ProgramDirectory() + "TORVAN.INI");
    EXPECT_EQ(ReadIniIP(), "");
    EXPECT_EQ(ReadIniDbDir(), "C:\\FDB");
    // Both strings start non-empty to show that the call overwrites them even when there is no
    // file.
    std::string ip = "x", dir = "y";
    ReadIniServerSettings(ip, dir);
    EXPECT_EQ(ip, "");
    EXPECT_EQ(dir, "C:\\FDB");
    EXPECT_EQ(DefaultLogin(dbkFirebird).UserName, "SYSDBA");

    {
        // DBDIR has blanks on both sides and is read back without them, as "/srv/fdb".
        IniFileScope ini("[BRYINTERB]\r\nIP=10.0.0.5\r\nDBDIR=  /srv/fdb  \r\n[LOGIN]\r\nUSER=KELUSER\r\nPASSWORD=dlouhe\r\n");
        EXPECT_EQ(ReadIniIP(), "10.0.0.5");
        ReadIniServerSettings(ip, dir);
        EXPECT_EQ(ip, "10.0.0.5");
        EXPECT_EQ(dir, "/srv/fdb");
        const TDefaultLogin login = DefaultLogin(dbkSqlBase75);
        EXPECT_EQ(login.UserName, "KELUSER");
        EXPECT_EQ(login.Password, "dlouhe");

        // On Firebird the application's database object takes them.
        SetProgramArguments({"-FIREBIRD"});
        ASSERT_EQ(GetDbKind(), dbkFirebird);
        TKelDatabase& db = AppStart().GetDatabase();
        EXPECT_EQ(db.GetIP(), "10.0.0.5");
        EXPECT_EQ(db.GetDbDir(), "/srv/fdb");
        FreeAppStart();
    }
    {
        // Keys count only in their own section: this IP stands under OTHER, so the defaults come
        // back.
        IniFileScope ini("[OTHER]\nIP=1.2.3.4\n");
        EXPECT_EQ(ReadIniIP(), "");
        EXPECT_EQ(ReadIniDbDir(), "C:\\FDB");
    }
}

}  // namespace
