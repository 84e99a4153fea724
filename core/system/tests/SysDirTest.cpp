/*
 * Checks the cache of system directories, the helpers for trailing slashes and file existence, and
 * the computer name. The cache is process-wide: it is filled explicitly or by the first question,
 * answers from its stored values, and stays so until cleared. Tests therefore set the environment
 * and current directory first, fill next, and clear at the end so that no temporary path outlives
 * its folder.
 */
#include "ScopedEnv.h"
#include "SysExceptions.h"
#include "TempDir.h"
#include "uSysDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testkit::ScopedEnv;

TEST(DirectoryCache, HoldsTheDirectoriesAsTheyWereWhenFilled) {
    testkit::TempDir windows, system, current;
    auto previous = std::filesystem::current_path();
    ScopedEnv w("KEL_WINDOWS_DIR", windows.Path().string());
    ScopedEnv s("KEL_SYSTEM_DIR", system.Path().string());
    ScopedEnv p("PATH", "/opt/one:/opt/two");
    ScopedEnv l("KEL_LIBRARY_DIRS", "/opt/lib");
    ScopedEnv ld("LD_LIBRARY_PATH", std::nullopt);
    ScopedEnv t("TMPDIR", "/var/tmp");
    std::filesystem::current_path(current.Path());
    FillDirectoryCache();
    // Leaving the folder before the checks shows that CurrentDirectory answers from the cache and
    // not from the system.
    std::filesystem::current_path(previous);

    EXPECT_EQ(WindowsDirectory(), windows.Path().string());
    EXPECT_EQ(SystemDirectory(), system.Path().string());
    EXPECT_EQ(CurrentDirectory(), current.Path().string());
    // The temporary and program directories end in a slash, while the Windows, system and current
    // ones are given without.
    EXPECT_EQ(TempDirectory(), "/var/tmp/");
    EXPECT_EQ(SearchPath(), "/opt/one:/opt/two");
    EXPECT_EQ(LibrarySearchPath(), "/opt/lib");
    EXPECT_EQ(ProgramDirectory(), std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
    ClearDirectoryCache();
}

// Clearing first makes the test independent of its predecessors. An unset PATH counts as an empty
// search path, not as a failure.
TEST(DirectoryCache, FirstUseFillsIt) {
    ClearDirectoryCache();
    ScopedEnv p("PATH", std::nullopt);
    EXPECT_FALSE(DirectoryCacheFilled());
    EXPECT_EQ(SearchPath(), "");
    EXPECT_TRUE(DirectoryCacheFilled());
    EXPECT_EQ(CurrentDirectory(), std::filesystem::current_path().string());
    ClearDirectoryCache();
}

TEST(DirectoryCache, FailuresStopWithTheirMessages) {
    struct Case {
        const char* Variable;
        const char* Message;
    } cases[] = {
        {"KEL_WINDOWS_DIR", "Nelze zjistit knihovnu WINDOWS"},
        {"KEL_SYSTEM_DIR", "Nelze zjistit knihovnu SYSTEM"},
    };
    for (const Case& c : cases) {
        // Lasts for one round only, so the second case fails on its own variable and not on the
        // first.
        ScopedEnv empty(c.Variable, "");
        try {
            FillDirectoryCache();
            ADD_FAILURE() << c.Variable;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, c.Message);
        }
    }
    auto previous = std::filesystem::current_path();
    {
        testkit::TempDir dir;
        std::filesystem::create_directory(dir.File("gone"));
        std::filesystem::current_path(dir.File("gone"));
        // Linux lets a process delete the directory it stands in, after which asking for the
        // current directory fails.
        std::filesystem::remove(dir.File("gone"));
        try {
            FillDirectoryCache();
            ADD_FAILURE() << "no current directory";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Nelze zjistit aktualni knihovnu");
        }
        // Steps out before TempDir removes the parent folder and before later tests need a valid
        // current directory.
        std::filesystem::current_path(previous);
    }
    // A fill that failed must not leave the cache marked as filled, or later questions would get
    // incomplete answers.
    EXPECT_FALSE(DirectoryCacheFilled());
}

// At most one slash is added or removed: "/opt/kel//" becomes "/opt/kel/". Deleting from the root
// "/" leaves an empty string.
TEST(PathHelpers, AddAndDelBackslash) {
    struct Case {
        const char* Path;
        const char* Added;
        const char* Deleted;
    } cases[] = {
        {"", "", ""},
        {"/opt/kel", "/opt/kel/", "/opt/kel"},
        {"/opt/kel/", "/opt/kel/", "/opt/kel"},
        {"/opt/kel//", "/opt/kel//", "/opt/kel/"},
        {"/", "/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddBackslash(c.Path), c.Added) << c.Path;
        EXPECT_EQ(DelBackslash(c.Path), c.Deleted) << c.Path;
    }
}

TEST(PathHelpers, PathExistsFindsFilesFoldersAndHiddenEntries) {
    testkit::TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_directory(dir.File(".hidden"));
    testkit::WriteFile(dir.File("file.txt"), "x");
    EXPECT_TRUE(PathExists(dir.File("folder").string()));
    EXPECT_TRUE(PathExists(dir.File(".hidden").string()));
    // The file was written as "file.txt", so this passes only if letter case is ignored.
    EXPECT_TRUE(PathExists(dir.File("FILE.TXT").string()));
    EXPECT_FALSE(PathExists(dir.File("missing").string()));
    EXPECT_FALSE(PathExists(dir.File("missing/deeper").string()));
    // The root is found by no search of a folder, yet it exists.
    EXPECT_TRUE(PathExists("/"));
}

TEST(ComputerName, IsTheHostName) {
    std::string name = GetComputerNameText();
    EXPECT_FALSE(name.empty());
    // A zero character inside the name would mean that unused buffer space was taken into the
    // string.
    EXPECT_EQ(name.find('\0'), std::string::npos);
}

}  // namespace
