/*
 * Checks TRegistry against an ini file whose sections act as registry keys and whose lines act as
 * values. The fixture writes hklm.ini to a temporary folder and points KEL_REGISTRY_FILE at it, so
 * its tests can open keys under HKEY_LOCAL_MACHINE. They cover lookup by path and name, the
 * refusal to create keys, relative opens, and another root or a missing file. A separate test
 * clears the variable to check the default path.
 */
#include "Registry.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

class RegistryFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The second section has mixed case and backslashes at both ends, so a lookup passes only
        // if it ignores both; the CRLF line ends must not show up in the values read.
        testkit::WriteFile(dir.File("hklm.ini"),
                           "[SOFTWARE\\TORVAN]\r\n"
                           "DATABASE=UCTO\r\n"
                           "[\\Software\\BryInterB\\]\r\n"
                           "Database=FIREBIRD_DB\r\n"
                           "[SOFTWARE\\Vendor\\Product\\Settings]\r\n"
                           "Mode=1\r\n");
    }
    testkit::TempDir dir;
    // Must stay declared after dir, because its initializer calls dir.File and members are built
    // in declaration order.
    testkit::ScopedEnv file{"KEL_REGISTRY_FILE", dir.File("hklm.ini").string()};
};

TEST_F(RegistryFile, ReadsStringValuesOfExistingKeys) {
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    struct Case {
        const char* Key;
        const char* Value;
        // An empty text means the value is absent, and ValueExists must then answer false.
        // SOFTWARE\Vendor opens because a deeper section implies it, yet it has no Mode of its
        // own.
        const char* Expected;
    } cases[] = {
        {"SOFTWARE\\TORVAN", "DATABASE", "UCTO"},
        {"\\software\\torvan\\", "database", "UCTO"},
        {"SOFTWARE\\BRYINTERB", "DATABASE", "FIREBIRD_DB"},
        {"SOFTWARE\\TORVAN", "IP", ""},
        {"SOFTWARE\\Vendor", "Mode", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(reg.OpenKey(c.Key, false)) << c.Key;
        EXPECT_EQ(reg.ReadString(c.Value), c.Expected) << c.Key << " " << c.Value;
        EXPECT_EQ(reg.ValueExists(c.Value), *c.Expected != '\0') << c.Key << " " << c.Value;
        reg.CloseKey();
        EXPECT_EQ(reg.CurrentPath(), "");
    }
}

TEST_F(RegistryFile, MissingKeysAreNeverCreated) {
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    std::string before = testkit::ReadFile(dir.File("hklm.ini"));
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\NEWKEY", true));
    EXPECT_FALSE(reg.OpenKeyReadOnly("SOFTWARE\\TORV"));
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\NEWKEY"));
    EXPECT_EQ(reg.ReadString("DATABASE"), "");
    EXPECT_EQ(testkit::ReadFile(dir.File("hklm.ini")), before);
}

TEST_F(RegistryFile, KeysWithSubkeysAndRelativePaths) {
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_TRUE(reg.KeyExists("SOFTWARE"));
    EXPECT_TRUE(reg.KeyExists("SOFTWARE\\Vendor"));
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Vendor", false));
    // Opened without closing the first key, so the path is taken relative to SOFTWARE\Vendor.
    ASSERT_TRUE(reg.OpenKey("Product\\Settings", false));
    EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\Vendor\\Product\\Settings");
    EXPECT_EQ(reg.ReadString("MODE"), "1");
}

TEST_F(RegistryFile, OtherRootsAndAMissingFileHaveNoKeys) {
    TRegistry user;
    EXPECT_EQ(user.RootKey, HKEY_CURRENT_USER);
    EXPECT_FALSE(user.OpenKey("SOFTWARE\\TORVAN", false));
    // Overrides the fixture's setting until the end of this test.
    testkit::ScopedEnv none("KEL_REGISTRY_FILE", dir.File("none.ini").string());
    TRegistry machine;
    machine.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(machine.OpenKey("SOFTWARE\\TORVAN", false));
    EXPECT_EQ(RegistryFileName(), dir.File("none.ini").string());
}

TEST(RegistryFileName, DefaultPlace) {
    testkit::ScopedEnv unset("KEL_REGISTRY_FILE", std::nullopt);
    EXPECT_EQ(RegistryFileName(), "/etc/torvan/HKEY_LOCAL_MACHINE.ini");
}

}  // namespace
