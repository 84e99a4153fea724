/*
 * Checks the file calls against real files in a temporary folder: reading, writing, seeking,
 * locking, moving, deleting and the error codes of refused requests. Many tests write through a
 * handle and then read the result back through the test kit, so that the content on disk is
 * compared and not what the handle reports. Failures are checked in pairs, first the result and
 * then GetLastError, before another call can change it. Two tests use devices, /dev/full and a
 * pseudo terminal, to provoke write errors that an ordinary file hardly gives.
 */
#include "Cp1250.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "WinError.h"
#include "WinFile.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <random>
#include <unistd.h>

namespace {

// Gives the tests a temporary folder, and Name turns a short name into the full path in it as the
// string the file calls take.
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
    // Writing "ab" at position 3 replaces "34", so the ten bytes become 012ab56789. Four back from
    // the end is position 6, where "6789" is left to read.
    ASSERT_TRUE(SetFilePointerEx(file, 3, &at, FILE_BEGIN));
    EXPECT_EQ(at, 3);
    ASSERT_TRUE(WriteFile(file, "ab", 2, done));
    ASSERT_TRUE(SetFilePointerEx(file, -4, &at, FILE_END));
    EXPECT_EQ(at, 6);
    char buffer[16] = {};
    // Asks for 16 bytes with 4 left: a short read is a success, and done tells the true count.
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
    // The position, not the amount written, decides the new length: of ten bytes the first four
    // stay.
    ASSERT_TRUE(SetFilePointerEx(file, 4, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    ASSERT_TRUE(CloseHandle(file));
    EXPECT_EQ(testkit::ReadFile(dir.File("cut.bin")), "0123");
}

// Two handles of one file stand for two programs: the lock of one keeps the
// other out until it is released or its handle closed.
TEST_F(FileTest, ExclusiveLockKeepsOtherHandlesOut) {
    // Both handles belong to this one process, so the lock must belong to the open handle. Classic
    // POSIX record locks belong to the process and would let the second handle in.
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    HANDLE first = CreateFile(Name("shared.pch"), access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    HANDLE second = CreateFile(Name("shared.pch"), access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    const DWORD tryExclusive = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;

    // Without the flag to fail at once this call may wait, which is harmless here as nobody holds
    // a lock yet.
    ASSERT_TRUE(LockFileEx(first, LOCKFILE_EXCLUSIVE_LOCK));
    // The second handle must ask to fail at once; a waiting request would block this single thread
    // for ever, since the same thread has to release the lock.
    EXPECT_FALSE(LockFileEx(second, tryExclusive));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_FALSE(LockFileEx(second, LOCKFILE_FAIL_IMMEDIATELY)) << "a shared lock waits for an exclusive one";

    ASSERT_TRUE(UnlockFileEx(first));
    ASSERT_TRUE(LockFileEx(second, tryExclusive));
    // The roles are now reversed: the second handle holds the lock, and closing it without an
    // unlock must let the first one in.
    EXPECT_FALSE(LockFileEx(first, tryExclusive));
    ASSERT_TRUE(CloseHandle(second));
    EXPECT_TRUE(LockFileEx(first, tryExclusive)) << "closing a handle releases its lock";
    ASSERT_TRUE(CloseHandle(first));
}

TEST_F(FileTest, PositionsAndSizesBeyondFourGigabytes) {
    HANDLE file = CreateFile(Name("sparse.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // 5 * 2^30 + 7 = 5368709127, above the 4294967296 that 32 bits can count. The 64-bit literal
    // is needed because the shift would overflow an int.
    const std::int64_t far = (std::int64_t{5} << 30) + 7;
    std::int64_t at = 0;
    ASSERT_TRUE(SetFilePointerEx(file, far, &at, FILE_BEGIN));
    EXPECT_EQ(at, far);
    DWORD done = 0;
    // One byte behind a gap makes the size far + 1, while the gap takes no disk space on file
    // systems with sparse files.
    ASSERT_TRUE(WriteFile(file, "x", 1, done));
    std::int64_t size = 0;
    ASSERT_TRUE(GetFileSizeEx(file, size));
    EXPECT_EQ(size, far + 1);
    ASSERT_TRUE(CloseHandle(file));
}

TEST_F(FileTest, ErrorsOfOpeningAndCreating) {
    testkit::WriteFile(dir.File("there.txt"), "x");
    std::filesystem::create_directory(dir.File("folder"));
    // One row for each refused request. A missing file and a missing folder on the way to it have
    // different errors, and a disposition of 99 is none of the known ones.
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
        // Resets the error, so that a code left by the previous row can't make this one pass.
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
    // Starts at 99 to show that a failed write sets the count to 0 instead of leaving it.
    DWORD done = 99;
    // On Linux /dev/full can be opened like a file but refuses writes with ENOSPC, which gives a
    // full disk without filling one.
    EXPECT_FALSE(WriteFile(file, "abc", 3, done));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(SysErrorMessage(ERROR_DISK_FULL), "Na disku není dost místa.");
    CloseHandle(file);
}

// A device that fails a write with EIO (a terminal whose other side went)
// reports a write fault, not a read one.
TEST_F(FileTest, AnInputOutputErrorOfAWriteIsAWriteFault) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The other side of a pseudo terminal can be opened after grantpt and unlockpt have prepared
    // it.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    // The terminal may become this process's own: its hangup must not end it.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGHUP, &ignore, &previous);
    // Opened while the master still exists. The master is closed right afterwards, so the write
    // below meets a terminal that has hung up and fails with EIO.
    HANDLE file = CreateFile(slave, GENERIC_WRITE, 0, OPEN_EXISTING);
    ::close(master);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 99;
    EXPECT_FALSE(WriteFile(file, "abc", 3, done));
    EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
    EXPECT_EQ(SysErrorMessage(ERROR_WRITE_FAULT), "Na zadané zařízení nelze zapisovat.");
    // Closed while SIGHUP is still ignored; the previous handling comes back last.
    CloseHandle(file);
    ::sigaction(SIGHUP, &previous, nullptr);
}

TEST_F(FileTest, ClosedHandlesAreInvalid) {
    DWORD done = 0;
    char buffer[4];
    // INVALID_HANDLE_VALUE is what a failed CreateFile returns, so passing it on must give an
    // error and not touch a descriptor.
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, buffer, 4, done));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileTest, FoldersAndDeletion) {
    EXPECT_TRUE(CreateDirectory(Name("new")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("new")));
    // An existing folder is an error, told apart from a missing parent folder by its code.
    EXPECT_FALSE(CreateDirectory(Name("new")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectory(Name("no/parent")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // Deleting a file must not remove a folder, even an empty one, and the refusal is an access
    // error.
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
    // The file is looked up under the UTF-8 form of its name, which shows that CreateFile
    // converted the name and did not write the bytes as they were.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / text::Cp1250ToUtf8(name)));
    EXPECT_TRUE(DeleteFile(Name(name)));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / text::Cp1250ToUtf8(name)));
}

// A buffer that suits transfers past the cache.
struct AlignedDelete {
    void operator()(char* bytes) const { ::operator delete[](bytes, std::align_val_t{NoBufferingAlignment}); }
};
// The memory is not initialised; the test fills it before writing from it.
std::unique_ptr<char[], AlignedDelete> Aligned(std::size_t size) {
    return std::unique_ptr<char[], AlignedDelete>(
        static_cast<char*>(::operator new[](size, std::align_val_t{NoBufferingAlignment})));
}

// Requests that suit a direct transfer and requests that do not, mixed on
// one handle, with direct transfers allowed and turned off.
TEST_F(FileTest, UnbufferedHandlesTakeAnyRequest) {
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 generator(7);
    // Three full blocks and 1000 bytes more, so the end of the file does not fall on a block
    // boundary.
    std::string data(3 * NoBufferingAlignment + 1000, '\0');
    for (char& c : data)
        c = static_cast<char>(generator());
    for (const char* setting : {"1", "0"}) {
        // Set before the file is opened and kept until the end of the pass, so opening, writing
        // and reading see the same setting.
        testkit::ScopedEnv directIo("KEL_DIRECT_IO", setting);
        const std::string name = Name(std::string("unbuffered") + setting);
        HANDLE file = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_NO_BUFFERING);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << setting;
        auto buffer = Aligned(data.size() + NoBufferingAlignment);
        std::copy(data.begin(), data.end(), buffer.get());
        DWORD done = 0;
        // Two whole sectors, then the rest from an odd place of the buffer.
        ASSERT_TRUE(WriteFile(file, buffer.get(), 2 * NoBufferingAlignment, done)) << setting;
        // The length of this second write is one block and 1000 bytes, no multiple of the
        // alignment that a direct transfer needs.
        ASSERT_TRUE(WriteFile(file, buffer.get() + 2 * NoBufferingAlignment, data.size() - 2 * NoBufferingAlignment,
                              done))
            << setting;
        // The comparison below reads the file by its name and not through this handle, so the data
        // is flushed first.
        ASSERT_TRUE(FlushFileBuffers(file)) << setting;
        EXPECT_EQ(testkit::ReadFile(name), data) << setting;

        // The rows are one aligned block, two aligned blocks, an odd place and length, 20 bytes
        // across a block boundary, and an aligned request that reaches past the end of the file.
        const struct {
            std::int64_t At;
            DWORD Size;
        } reads[] = {{0, NoBufferingAlignment}, {NoBufferingAlignment, 2 * NoBufferingAlignment},
                     {5, 700}, {NoBufferingAlignment - 10, 20}, {2 * NoBufferingAlignment, 2 * NoBufferingAlignment}};
        for (const auto& r : reads) {
            // Clears the bytes of the previous read, so that old data can't pass for a new result.
            std::fill(buffer.get(), buffer.get() + data.size(), '\0');
            ASSERT_TRUE(SetFilePointerEx(file, r.At, nullptr, FILE_BEGIN));
            ASSERT_TRUE(ReadFile(file, buffer.get(), r.Size, done)) << setting << " at " << r.At;
            // The last row asks for two blocks at the start of the third, where one block and 1000
            // bytes are left, so that is the count expected.
            const std::size_t expected = std::min<std::size_t>(r.Size, data.size() - r.At);
            EXPECT_EQ(done, expected) << setting << " at " << r.At;
            EXPECT_EQ(std::string(buffer.get(), done), data.substr(r.At, expected)) << setting << " at " << r.At;
        }
        ASSERT_TRUE(CloseHandle(file));
    }
}

TEST_F(FileTest, MoveReplacesInOneStep) {
    testkit::WriteFile(dir.File("new.log"), "new");
    testkit::WriteFile(dir.File("old.log"), "old");
    // Without the replace flag an existing target is refused and keeps its content.
    EXPECT_FALSE(MoveFileEx(Name("new.log"), Name("old.log"), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(testkit::ReadFile(dir.File("old.log")), "old");
    // The target takes the new content and the old name is gone, so nothing is left to clean up
    // after a move.
    EXPECT_TRUE(MoveFileEx(Name("new.log"), Name("old.log"), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(testkit::ReadFile(dir.File("old.log")), "new");
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.log")));

    std::filesystem::create_directory(dir.File("folder"));
    testkit::WriteFile(dir.File("file"), "x");
    // Moves that must fail even with the replace flag: no source, a folder in the target's place,
    // and a target in a missing folder.
    const struct {
        const char* From;
        const char* To;
        DWORD Error;
    } refused[] = {
        {"missing", "target", ERROR_FILE_NOT_FOUND},
        {"file", "folder", ERROR_ACCESS_DENIED},
        {"file", "no/such/target", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(MoveFileEx(Name(r.From), Name(r.To), MOVEFILE_REPLACE_EXISTING)) << r.From << " " << r.To;
        EXPECT_EQ(GetLastError(), r.Error) << r.From << " " << r.To;
    }
    // The source of the refused moves is still there with its content.
    EXPECT_EQ(testkit::ReadFile(dir.File("file")), "x");
}

}  // namespace
