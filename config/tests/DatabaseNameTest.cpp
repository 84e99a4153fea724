// Where the database name of the run comes from: the command line, the
// registry, TORVAN.INI beside the program, else the product name. This
// program lives in a folder of its own, where it writes TORVAN.INI.

#include "TempDir.h"
#include "WinDirs.h"
#include "cConfig.h"
#include "uAppStart.h"
#include "uDbKind.h"
#include "uSysDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

#if KEL_TEST_FIREBIRD
constexpr bool kFirebird = true;
#else
constexpr bool kFirebird = false;
#endif

const char* const kSwitch = kFirebird ? "-FIREBIRD" : "-GUPTA";
const std::string kSection = kFirebird ? "BRYINTERB" : "TORVAN";
const std::string kOtherSection = kFirebird ? "TORVAN" : "BRYINTERB";
const std::string kKey = kFirebird ? "SOFTWARE\\BRYINTERB" : "SOFTWARE\\TORVAN";
const std::string kOtherKey = kFirebird ? "SOFTWARE\\TORVAN" : "SOFTWARE\\BRYINTERB";

TEST(DatabaseName, FirstSourceThatNamesOne) {
    SetProgramArguments({kSwitch});
    ASSERT_EQ(GetDbKind() == dbkFirebird, kFirebird);
    testkit::TempDir dir;
    const std::filesystem::path registry = dir.File("HKEY_LOCAL_MACHINE.ini");
    const std::string ini = ProgramDirectory() + "TORVAN.INI";
    setenv("KEL_REGISTRY_FILE", registry.c_str(), 1);

    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        std::optional<std::string> Registry;  // the file's text; none: no file
        std::optional<std::string> Ini;
        std::string Expected;
    };
    const Case cases[] = {
        {"command line first", {"-database=ucto-2004"}, "[" + kKey + "]\r\nDATABASE=REGDB\r\n",
         "[" + kSection + "]\r\nDATABASE=INIDB\r\n", "UCTO-2004"},
        {"command line in parts", {"-DATABASE", "=", "mzdy"}, std::nullopt, std::nullopt, "MZDY"},
        {"registry next", {}, "[" + kKey + "]\r\nDATABASE=REGDB\r\n", "[" + kSection + "]\r\nDATABASE=INIDB\r\n",
         "REGDB"},
        {"registry of the other kind", {}, "[" + kOtherKey + "]\r\nDATABASE=REGDB\r\n",
         "[" + kSection + "]\r\nDATABASE=INIDB\r\n", "INIDB"},
        {"key without the value", {}, "[" + kKey + "]\r\nOTHER=X\r\n", "[" + kSection + "]\r\nDATABASE=INIDB\r\n",
         "INIDB"},
        {"INI of the other kind", {}, std::nullopt, "[" + kOtherSection + "]\r\nDATABASE=INIDB\r\n", "TORVAN"},
        {"nothing", {}, std::nullopt, std::nullopt, "TORVAN"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{kSwitch};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        SetProgramArguments(arguments);
        std::filesystem::remove(registry);
        std::filesystem::remove(ini);
        if (c.Registry)
            testkit::WriteFile(registry, *c.Registry);
        if (c.Ini)
            testkit::WriteFile(ini, *c.Ini);
        std::string name = "x";
        Config()->GetDatabaseName(name);
        EXPECT_EQ(name, c.Expected) << c.Name;
    }
    // The start context of the query engine names its database the same way.
    SetProgramArguments({kSwitch, "-database=sklad"});
    std::filesystem::remove(ini);
    // Only the program's start fills the hook; linking the store does not.
    EXPECT_EQ(AppStartDatabaseNameHook, nullptr);
    InitializeConfig();
    ASSERT_NE(AppStartDatabaseNameHook, nullptr);
    std::string started;
    AppStartDatabaseNameHook(started);
    EXPECT_EQ(started, "SKLAD");
    // Nothing was written to the registry.
    EXPECT_FALSE(std::filesystem::exists(registry));
    unsetenv("KEL_REGISTRY_FILE");
    FinalizeConfig();
}

}  // namespace
