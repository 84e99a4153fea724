#include "Cp1250.h"
#include "TempDir.h"
#include "WinError.h"
#include "WinFile.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class FileTest : public ::testing::Test {
protected:
    std::string Name(const std::string& file) const { return dir.File(file).string(); }
    testkit::TempDir dir;
};

TEST_F(FileTest, WritesSeeksAndReadsBack) {
    HANDLE file = CreateFile(Name("data.bin"), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, done));
    EXPECT_EQ(done, 10u);
    std::int64_t at = -1;
    ASSERT_TRUE(SetFilePointerEx(file, 3, &at, FILE_BEGIN));
    EXPECT_EQ(at, 3);
    ASSERT_TRUE(WriteFile(file, "ab", 2, done));
    ASSERT_TRUE(SetFilePointerEx(file, -4, &at, FILE_END));
    EXPECT_EQ(at, 6);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, done));
    EXPECT_EQ(std::string(buffer, done), "6789");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, done));
    EXPECT_EQ(done, 0u) << "the end of the file reads nothing";
    ASSERT_TRUE(CloseHandle(file));
    EXPECT_EQ(testkit::ReadFile(dir.File("data.bin")), "012ab56789");

    // CREATE_ALWAYS truncates what was there.
    file = CreateFile(Name("data.bin"), GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(file));
    EXPECT_EQ(std::filesystem::file_size(dir.File("data.bin")), 0u);
}

TEST_F(FileTest, EndOfFileCutsAtThePosition) {
    HANDLE file = CreateFile(Name("cut.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, done));
    ASSERT_TRUE(SetFilePointerEx(file, 4, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    ASSERT_TRUE(CloseHandle(file));
    EXPECT_EQ(testkit::ReadFile(dir.File("cut.bin")), "0123");
}

// Two handles of one file stand for two programs: the lock of one keeps the
// other out until it is released or its handle closed.
TEST_F(FileTest, ExclusiveLockKeepsOtherHandlesOut) {
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    HANDLE first = CreateFile(Name("shared.pch"), access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    HANDLE second = CreateFile(Name("shared.pch"), access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    const DWORD tryExclusive = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;

    ASSERT_TRUE(LockFileEx(first, LOCKFILE_EXCLUSIVE_LOCK));
    EXPECT_FALSE(LockFileEx(second, tryExclusive));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_FALSE(LockFileEx(second, LOCKFILE_FAIL_IMMEDIATELY)) << "a shared lock waits for an exclusive one";

    ASSERT_TRUE(UnlockFileEx(first));
    ASSERT_TRUE(LockFileEx(second, tryExclusive));
    EXPECT_FALSE(LockFileEx(first, tryExclusive));
    ASSERT_TRUE(CloseHandle(second));
    EXPECT_TRUE(LockFileEx(first, tryExclusive)) << "closing a handle releases its lock";
    ASSERT_TRUE(CloseHandle(first));
}

TEST_F(FileTest, PositionsAndSizesBeyondFourGigabytes) {
    HANDLE file = CreateFile(Name("sparse.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::int64_t far = (std::int64_t{5} << 30) + 7;
    std::int64_t at = 0;
    ASSERT_TRUE(SetFilePointerEx(file, far, &at, FILE_BEGIN));
    EXPECT_EQ(at, far);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "x", 1, done));
    std::int64_t size = 0;
    ASSERT_TRUE(GetFileSizeEx(file, size));
    EXPECT_EQ(size, far + 1);
    ASSERT_TRUE(CloseHandle(file));
}

TEST_F(FileTest, ErrorsOfOpeningAndCreating) {
    testkit::WriteFile(dir.File("there.txt"), "x");
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        const char* Name;
        DWORD Access;
        DWORD Disposition;
        DWORD Error;
    } cases[] = {
        {"missing.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"missing.txt", GENERIC_WRITE, TRUNCATE_EXISTING, ERROR_FILE_NOT_FOUND},
        {"no/such/new.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"there.txt", GENERIC_WRITE, CREATE_NEW, ERROR_FILE_EXISTS},
        {"folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"there.txt", GENERIC_READ, 99, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateFile(Name(c.Name), c.Access, 0, c.Disposition), INVALID_HANDLE_VALUE) << c.Name;
        EXPECT_EQ(GetLastError(), c.Error) << c.Name;
    }
    EXPECT_EQ(testkit::ReadFile(dir.File("there.txt")), "x") << "a refused create keeps the file";
}

TEST_F(FileTest, FullDeviceReportsDiskFull) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    HANDLE file = CreateFile("/dev/full", GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 99;
    EXPECT_FALSE(WriteFile(file, "abc", 3, done));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(SysErrorMessage(ERROR_DISK_FULL), "Na disku není dost místa.");
    CloseHandle(file);
}

TEST_F(FileTest, ClosedHandlesAreInvalid) {
    DWORD done = 0;
    char buffer[4];
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, buffer, 4, done));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileTest, FoldersAndDeletion) {
    EXPECT_TRUE(CreateDirectory(Name("new")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("new")));
    EXPECT_FALSE(CreateDirectory(Name("new")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectory(Name("no/parent")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    EXPECT_FALSE(DeleteFile(Name("new")));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("new")));
    EXPECT_FALSE(DeleteFile(Name("missing")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, NamesAreWindows1250) {
    const std::string name = "Žluťoučký.txt";  // Windows-1250 bytes
    HANDLE file = CreateFile(Name(name), GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / text::Cp1250ToUtf8(name)));
    EXPECT_TRUE(DeleteFile(Name(name)));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / text::Cp1250ToUtf8(name)));
}

}  // namespace
