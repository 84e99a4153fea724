/*
 * Checks the lookups of system folders, the environment, the library search path and the program
 * arguments. ScopedEnv objects set a variable, or remove it with nullopt, for the block they stand
 * in, so defaults and overrides can be tried in one test. Several failure cases first put a known
 * text into the result to show that a failed call leaves it alone.
 */
#include "ScopedEnv.h"
#include "TempDir.h"
#include "WinDirs.h"
#include "WinError.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testkit::ScopedEnv;

TEST(SystemDirectories, SettingsDefaultsAndFailures) {
    std::string dir;
    {
        ScopedEnv windows("KEL_WINDOWS_DIR", std::nullopt);
        ScopedEnv system("KEL_SYSTEM_DIR", std::nullopt);
        ASSERT_TRUE(GetWindowsDirectory(dir));
        EXPECT_EQ(dir, "/usr/lib");
        ASSERT_TRUE(GetSystemDirectory(dir));
        // rfind with position 0 tests for a prefix: the system folder may be /usr/lib itself or
        // one below it, such as an architecture's own. The C library must lie in it.
        EXPECT_EQ(dir.rfind("/usr/lib", 0), 0u) << dir;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "libc.so.6")) << dir;
    }
    {
        ScopedEnv windows("KEL_WINDOWS_DIR", "/srv/win/");
        ScopedEnv system("KEL_SYSTEM_DIR", "/srv/system32");
        ASSERT_TRUE(GetWindowsDirectory(dir));
        // The slash at the end of the setting is dropped.
        EXPECT_EQ(dir, "/srv/win");
        ASSERT_TRUE(GetSystemDirectory(dir));
        EXPECT_EQ(dir, "/srv/system32");
    }
    {
        // A variable that is set but empty is an error and does not fall back to the default.
        ScopedEnv windows("KEL_WINDOWS_DIR", "");
        dir = "kept";
        EXPECT_FALSE(GetWindowsDirectory(dir));
        EXPECT_EQ(dir, "kept");
    }
}

TEST(SystemDirectories, CurrentAndTemporary) {
    std::string dir;
    ASSERT_TRUE(GetCurrentDirectory(dir));
    EXPECT_EQ(dir, std::filesystem::current_path().string());
    {
        ScopedEnv tmp("TMPDIR", "/var/tmp");
        ASSERT_TRUE(GetTempPath(dir));
        // Unlike the Windows folder, the temporary path ends in a slash, so a file name can be
        // appended directly.
        EXPECT_EQ(dir, "/var/tmp/");
    }
    {
        ScopedEnv tmp("TMPDIR", std::nullopt);
        ASSERT_TRUE(GetTempPath(dir));
        EXPECT_EQ(dir, "/tmp/");
    }
}

TEST(SystemDirectories, CurrentDirectoryThatWasRemovedFails) {
    auto previous = std::filesystem::current_path();
    {
        testkit::TempDir dir;
        std::filesystem::create_directory(dir.File("gone"));
        std::filesystem::current_path(dir.File("gone"));
        std::filesystem::remove(dir.File("gone"));
        std::string current = "kept";
        EXPECT_FALSE(GetCurrentDirectory(current));
        EXPECT_EQ(current, "kept");
        // Goes back before the temporary folder leaves its scope; later code in this process needs
        // a current directory that exists.
        std::filesystem::current_path(previous);
    }
}

TEST(Environment, VariablesAndComputerName) {
    ScopedEnv set("KEL_TEST_VARIABLE", "a:b");
    ScopedEnv unset("KEL_TEST_MISSING", std::nullopt);
    std::string value;
    ASSERT_TRUE(GetEnvironmentVariable("KEL_TEST_VARIABLE", value));
    EXPECT_EQ(value, "a:b");
    EXPECT_FALSE(GetEnvironmentVariable("KEL_TEST_MISSING", value));
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);

    char host[256] = {};
    // One byte less than the array keeps a closing zero even if the name is cut.
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    ASSERT_TRUE(GetComputerName(value));
    EXPECT_EQ(value, host);
}

TEST(LibrarySearchPath, LoaderVariableFirstThenSystemFolders) {
    {
        ScopedEnv ld("LD_LIBRARY_PATH", "/opt/a::/opt/b:/opt/a");
        ScopedEnv dirs("KEL_LIBRARY_DIRS", "/sys/lib:/opt/b");
        // The empty entry between the two colons is dropped, and a repeated folder keeps its first
        // place: /opt/a and /opt/b appear once, ahead of /sys/lib.
        EXPECT_EQ(GetLibrarySearchPath(), "/opt/a:/opt/b:/sys/lib");
    }
    {
        ScopedEnv ld("LD_LIBRARY_PATH", std::nullopt);
        ScopedEnv dirs("KEL_LIBRARY_DIRS", std::nullopt);
        // Colons at both ends let the searches below match whole entries, so /usr/lib is not found
        // inside /usr/lib64.
        std::string path = ":" + GetLibrarySearchPath() + ":";
        std::string system;
        ASSERT_TRUE(GetSystemDirectory(system));
        EXPECT_NE(path.find(":" + system + ":"), std::string::npos) << path;
        EXPECT_NE(path.find(":/usr/lib:"), std::string::npos) << path;
    }
}

TEST(ProgramArguments, ProcessOwnOrPinned) {
    // Drops arguments pinned earlier, so that own holds those of the process.
    ResetProgramArguments();
    std::vector<std::string> own = GetProgramArguments();
    SetProgramArguments({"-gupta", "x y"});
    EXPECT_EQ(GetProgramArguments(), (std::vector<std::string>{"-gupta", "x y"}));
    ResetProgramArguments();
    EXPECT_EQ(GetProgramArguments(), own);
    for (const std::string& argument : own)
        EXPECT_NE(argument.find("kel_win_tests"), 0u) << "argument 0 is no argument";
}

}  // namespace
