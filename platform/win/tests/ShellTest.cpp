/*
 * Exercises SHFileOperation on real files in a temporary folder. Most tests go through Run, which
 * turns plain paths into the shell's zero-terminated lists, performs one operation and returns its
 * result code for comparison. The tests then look at the disk, because a refused or failed
 * operation must also leave the files as they were. The last test builds its lists by hand to pass
 * several names at once.
 */
#include "TempDir.h"
#include "WinError.h"
#include "WinShell.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace {

class ShellTest : public ::testing::Test {
protected:
    std::string Name(const std::string& file) const { return dir.File(file).string(); }

    // The shell's list form as the callers build it: a zero-filled buffer.
    static std::string ListOf(const std::string& path) {
        // A list ends with two zeros, so a path of up to 511 characters fits: 513 - 511 leaves
        // exactly two.
        std::string buffer(513, '\0');
        buffer.replace(0, path.size(), path);
        return buffer;
    }

    int Run(unsigned func, const std::string& from, const std::string& to, WORD flags) {
        SHFILEOPSTRUCT op;
        op.wFunc = func;
        op.pFrom = ListOf(from);
        // An empty target is passed as a truly empty string, not as 513 zeros, which is how the
        // tests express a call without a target.
        op.pTo = to.empty() ? std::string() : ListOf(to);
        op.fFlags = flags;
        const int result = SHFileOperation(op);
        // Expected of failing calls too: an error is reported through the result, not as an abort.
        EXPECT_FALSE(op.fAnyOperationsAborted);
        return result;
    }

    testkit::TempDir dir;
};

std::string RandomBytes(std::size_t size) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 generator(42);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

TEST_F(ShellTest, CopiesEveryByteAndReplacesTheTarget) {
    // Larger than one copy block and not a multiple of it.
    const std::string data = RandomBytes((17 << 20) + 123);
    testkit::WriteFile(dir.File("Test.tsp"), data);
    // The old target is shorter and differs in content, so leftovers or a skipped copy would show
    // in the comparison.
    testkit::WriteFile(dir.File("Test_.tsp"), "an older and different copy");
    EXPECT_EQ(Run(FO_COPY, Name("Test.tsp"), Name("Test_.tsp"), FOF_NOCONFIRMATION | FOF_ALLOWUNDO), 0);
    EXPECT_EQ(testkit::ReadFile(dir.File("Test_.tsp")), data);
    EXPECT_EQ(std::filesystem::last_write_time(dir.File("Test_.tsp")),
              std::filesystem::last_write_time(dir.File("Test.tsp")));
}

TEST_F(ShellTest, CopiesIntoAFolderAndEmptyFiles) {
    testkit::WriteFile(dir.File("empty"), "");
    std::filesystem::create_directory(dir.File("into"));
    // The target is an existing folder, so the file keeps its own name inside it and becomes
    // into/empty.
    EXPECT_EQ(Run(FO_COPY, Name("empty"), Name("into"), FOF_NOCONFIRMATION), 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(dir.File("into/empty")));
    EXPECT_EQ(std::filesystem::file_size(dir.File("into/empty")), 0u);
}

TEST_F(ShellTest, FailedCopiesLeaveNoTarget) {
    testkit::WriteFile(dir.File("a"), "abc");
    EXPECT_EQ(Run(FO_COPY, Name("missing"), Name("b"), FOF_NOCONFIRMATION), static_cast<int>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(std::filesystem::exists(dir.File("b")));
    // The source exists here and the target's folder does not, which gives a different code from
    // the missing source above.
    EXPECT_EQ(Run(FO_COPY, Name("a"), Name("no/such/b"), FOF_NOCONFIRMATION),
              static_cast<int>(ERROR_PATH_NOT_FOUND));
    // A file copied onto itself is refused and stays whole.
    EXPECT_EQ(Run(FO_COPY, Name("a"), Name("a"), FOF_NOCONFIRMATION), DE_SAMEFILE);
    EXPECT_EQ(testkit::ReadFile(dir.File("a")), "abc");
    EXPECT_EQ(Run(FO_COPY, Name("a"), "", FOF_NOCONFIRMATION), static_cast<int>(ERROR_INVALID_PARAMETER));
}

TEST_F(ShellTest, DeletesFilesOutright) {
    testkit::WriteFile(dir.File("Test.tsp"), "x");
    testkit::WriteFile(dir.File("keep"), "y");
    EXPECT_EQ(Run(FO_DELETE, Name("Test.tsp"), "", FOF_NOCONFIRMATION), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("Test.tsp")));
    // Deleting the same name again must report the missing file rather than succeed quietly.
    EXPECT_EQ(Run(FO_DELETE, Name("Test.tsp"), "", FOF_NOCONFIRMATION), static_cast<int>(ERROR_FILE_NOT_FOUND));
    // Without a recycle bin an undoable delete is refused, not done for good.
    EXPECT_EQ(Run(FO_DELETE, Name("keep"), "", FOF_NOCONFIRMATION | FOF_ALLOWUNDO),
              static_cast<int>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(std::filesystem::exists(dir.File("keep")));
    EXPECT_EQ(Run(FO_MOVE, Name("keep"), Name("moved"), 0), static_cast<int>(ERROR_INVALID_PARAMETER));
}

TEST_F(ShellTest, ListsOfSeveralNames) {
    testkit::WriteFile(dir.File("a"), "1");
    testkit::WriteFile(dir.File("b"), "2");
    std::filesystem::create_directory(dir.File("into"));
    SHFILEOPSTRUCT op;
    op.wFunc = FO_COPY;
    // The zeros are appended as single characters because a string literal would stop at its first
    // zero. The result is a, zero, b, zero, zero: one zero ends a name and the extra one ends the
    // list.
    op.pFrom = Name("a") + '\0' + Name("b") + '\0' + '\0';
    op.pTo = Name("into") + '\0' + '\0';
    EXPECT_EQ(SHFileOperation(op), 0);
    EXPECT_EQ(testkit::ReadFile(dir.File("into/a")), "1");
    EXPECT_EQ(testkit::ReadFile(dir.File("into/b")), "2");
    // The same structure is reused for the delete; pTo still holds the folder, which must survive
    // and end up empty.
    op.wFunc = FO_DELETE;
    op.pFrom = Name("into/a") + '\0' + Name("into/b") + '\0' + '\0';
    EXPECT_EQ(SHFileOperation(op), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("into")));
}

}  // namespace
