/*
 * Checks the search for folder entries by pattern and attribute mask, and the tests for existing
 * files and folders. The fixture fills a temporary folder with one entry for each kind that
 * matters: plain, empty, without extension, hidden, read-only and a folder with a file-like name.
 * Its Find helper runs a whole search and returns the sorted names, which the pattern table
 * compares with the expected lists.
 */
#include "FileFind.h"
#include "TempDir.h"
#include "WinError.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class FileFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::WriteFile(dir.File("a.txt"), "12345");
        testkit::WriteFile(dir.File("B.TXT"), "");
        testkit::WriteFile(dir.File("readme"), "");
        testkit::WriteFile(dir.File(".hidden.txt"), "");
        testkit::WriteFile(dir.File("locked.txt"), "");
        ::chmod(dir.File("locked.txt").c_str(), 0444);
        std::filesystem::create_directory(dir.File("sub.txt"));
    }

    // Collects the names from FindFirst and then FindNext until a nonzero result. It gives the
    // same empty list for no match and for an error, so error codes are tested separately.
    std::vector<std::string> Find(const std::string& pattern, int attr) {
        std::vector<std::string> names;
        TSearchRec rec;
        int result = FindFirst((dir.Path() / pattern).string(), attr, rec);
        while (result == 0) {
            names.push_back(rec.Name);
            result = FindNext(rec);
        }
        FindClose(rec);
        // A folder is listed in no fixed order. Sorting goes by byte value, with the dot before
        // capitals and capitals before small letters, and the expected lists follow that order.
        std::sort(names.begin(), names.end());
        return names;
    }

    testkit::TempDir dir;
};

using Names = std::vector<std::string>;

TEST_F(FileFindTest, PatternsAndAttributeMasks) {
    // A mask adds kinds of entries to the plain files: folders need faDirectory or faAnyFile,
    // while read-only files appear even with mask 0. Case is ignored, "*.*" also finds "readme"
    // without a dot, and "*e*e*" needs two separate letters e.
    struct Case {
        const char* Pattern;
        int Attr;
        Names Expected;
    } cases[] = {
        {"*.txt", 0, {"B.TXT", "a.txt", "locked.txt"}},
        {"*.txt", faReadOnly, {"B.TXT", "a.txt", "locked.txt"}},
        {"*.txt", faAnyFile, {".hidden.txt", "B.TXT", "a.txt", "locked.txt", "sub.txt"}},
        {"*.txt", faDirectory, {"B.TXT", "a.txt", "locked.txt", "sub.txt"}},
        {"?.TXT", 0, {"B.TXT", "a.txt"}},
        {"*.*", 0, {"B.TXT", "a.txt", "locked.txt", "readme"}},
        {"READ*", 0, {"readme"}},
        {"sub.txt", 0, {}},
        {"SUB.TXT", faAnyFile, {"sub.txt"}},
        {"*e*e*", 0, {"readme"}},
        {"", faAnyFile, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.Pattern, c.Attr), c.Expected) << c.Pattern << " mask " << c.Attr;
}

TEST_F(FileFindTest, EntryDetailsAndEnd) {
    TSearchRec rec;
    ASSERT_EQ(FindFirst((dir.Path() / "a.txt").string(), faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, "a.txt");
    EXPECT_EQ(rec.Size, 5);
    // An exact comparison: an ordinary file has the archive attribute and no other.
    EXPECT_EQ(rec.Attr, faArchive);
    EXPECT_NE(rec.Time, 0);
    // The pattern is a full name, so the second step already meets the end. After FindClose the
    // same call reports an invalid handle instead.
    EXPECT_EQ(FindNext(rec), static_cast<int>(ERROR_NO_MORE_FILES));
    FindClose(rec);
    EXPECT_EQ(FindNext(rec), static_cast<int>(ERROR_INVALID_HANDLE));

    ASSERT_EQ(FindFirst((dir.Path() / "locked.txt").string(), faAnyFile, rec), 0);
    EXPECT_EQ(rec.Attr, faArchive | faReadOnly);
    ASSERT_EQ(FindFirst((dir.Path() / "sub.txt").string(), faAnyFile, rec), 0);
    EXPECT_EQ(rec.Attr, faDirectory);
}

TEST_F(FileFindTest, MissingFolderAndNoMatch) {
    TSearchRec rec;
    // A missing folder and a folder without a match have different errors.
    EXPECT_EQ(FindFirst((dir.Path() / "none" / "*").string(), faAnyFile, rec), static_cast<int>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(FindFirst((dir.Path() / "*.doc").string(), faAnyFile, rec), static_cast<int>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileFindTest, ExistenceOfFilesAndFolders) {
    EXPECT_TRUE(FileExists(dir.File("a.txt").string()));
    EXPECT_FALSE(FileExists(dir.File("sub.txt").string()));
    EXPECT_FALSE(FileExists(dir.File("nothing").string()));
    // An empty name is neither a file nor a folder.
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirectoryExists(dir.File("sub.txt").string()));
    EXPECT_FALSE(DirectoryExists(dir.File("a.txt").string()));
    EXPECT_FALSE(DirectoryExists(""));
}

}  // namespace
