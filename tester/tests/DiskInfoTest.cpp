/*
 * Checks TDiskInfo against other readings of the same file systems: findmnt for the type name,
 * std::filesystem for the sizes. The fixture builds a new object for each test, which steers it
 * with SetDisk or SetFolder and then reads the properties that the query filled in. Shared helpers
 * compare size, free space and serial text. Checks that need findmnt or /dev/shm are left out on
 * machines without them.
 */
#include "ChildProcess.h"
#include "TempDir.h"
#include "cDiskInf.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The mount's type as util-linux sees it; empty without findmnt.
std::string FindmntType(const std::string& path) {
    // Callers take the empty result as "unknown" and leave out the comparison, so the other checks
    // still run.
    if (!fs::exists("/usr/bin/findmnt"))
        return {};
    testkit::ProgramOptions options;
    options.Arguments = {"-n", "-o", "FSTYPE", "--target", path};
    std::string out = testkit::RunProgram("/usr/bin/findmnt", options).Out;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    // Only the last line counts: "ext4\ntmpfs" gives "tmpfs". Without a newline, npos + 1 wraps to
    // 0 and the whole text is returned. The trailing newlines must be gone before this, or the
    // result would be empty.
    return out.substr(out.find_last_of('\n') + 1);
}

// Free bytes as the C++ library reads them; others may write meanwhile.
void ExpectFreeSpaceOf(const TDiskInfo& info, const fs::path& folder) {
    const fs::space_info space = fs::space(folder);
    EXPECT_EQ(info.DiskSize(), static_cast<std::int64_t>(space.capacity));
    // The tolerance is 64 MiB either way. The comparison uses available, the space an unprivileged
    // process may fill, which can be less than the free blocks.
    EXPECT_NEAR(static_cast<double>(info.DiskFree()), static_cast<double>(space.available), 64.0 * 1048576);
}

void ExpectSerialText(const TDiskInfo& info) {
    // The cast keeps the bits of a negative serial number, so eight digits always come out:
    // 0x1234ABCD must read "1234-ABCD".
    std::string hex = DWordToHex(static_cast<DWORD>(info.SerialNumber()));
    EXPECT_EQ(info.SerialNumberStr(), hex.substr(0, 4) + "-" + hex.substr(4));
}

class DiskInfoTest : public ::testing::Test {
protected:
    TUniquePtr<TDiskInfo> info = CreateUnique<TDiskInfo>(nullptr);
};

TEST(DiskInfoHex, DigitsHighNibbleFirst) {
    EXPECT_EQ(ByteToHex(0x00), "00");
    EXPECT_EQ(ByteToHex(0x05), "05");
    EXPECT_EQ(ByteToHex(0xAB), "AB");
    EXPECT_EQ(WordToHex(0x1234), "1234");
    EXPECT_EQ(WordToHex(0xF00D), "F00D");
    EXPECT_EQ(DWordToHex(0x1234ABCD), "1234ABCD");
    EXPECT_EQ(DWordToHex(0), "00000000");
    EXPECT_EQ(DWordToHex(0x80000001u), "80000001");
}

TEST_F(DiskInfoTest, StartsOnDriveC) {
    EXPECT_EQ(info->Disk(), 'C');
    const std::string expected = FindmntType("/");
    if (!expected.empty()) {
        EXPECT_EQ(info->FileSystem(), expected);
    }
    EXPECT_NE(info->DriveType(), dtNoDrive);
    ExpectFreeSpaceOf(*info, "/");
    ExpectSerialText(*info);
}

TEST_F(DiskInfoTest, LettersOfDrives) {
    info->SetDisk('d');
    EXPECT_EQ(info->Disk(), 'D');
    // A drive that does not exist answers -1 for both sizes, which keeps it apart from a full disk
    // with 0 bytes free.
    EXPECT_EQ(info->DriveType(), dtNoDrive);
    EXPECT_EQ(info->DiskSize(), -1);
    EXPECT_EQ(info->DiskFree(), -1);
    EXPECT_EQ(info->FileSystem(), "");
    EXPECT_EQ(info->SerialNumberStr(), "0000-0000");

    // Going back to C has to refill everything the missing drive had emptied.
    info->SetDisk('c');
    EXPECT_EQ(info->Disk(), 'C');
    EXPECT_NE(info->DriveType(), dtNoDrive);
    EXPECT_GT(info->DiskSize(), 0);
}

TEST_F(DiskInfoTest, NoLetterChangesNothing) {
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "no /dev/shm";
    // The RAM folder serves as a marker: a query of drive C would replace "tmpfs" and dtRAM, so
    // their survival shows that the rejected character started none.
    info->SetFolder("/dev/shm");
    const std::int64_t size = info->DiskSize();
    // '[' comes right after 'Z' in ASCII and catches a letter check that reaches one too far.
    for (char c : {'1', '\\', ' ', '/', '\0', '['}) {
        info->SetDisk(c);
        EXPECT_EQ(info->Disk(), 'C') << c;
        EXPECT_EQ(info->FileSystem(), "tmpfs") << "no query ran for " << c;
        EXPECT_EQ(info->DriveType(), dtRAM) << c;
        EXPECT_EQ(info->DiskSize(), size) << c;
    }
    // The same letter again queries again.
    info->SetDisk('C');
    // A new object starts on drive C, so its file system is the answer expected once SetDisk('C')
    // has left the RAM folder.
    EXPECT_EQ(info->FileSystem(), TUniquePtr<TDiskInfo>(Create<TDiskInfo>(nullptr))->FileSystem());
    EXPECT_NE(info->DriveType(), dtRAM);
}

TEST_F(DiskInfoTest, ReadOnlyPropertiesKeepTheirValues) {
    const std::string serialText = info->SerialNumberStr(), label = info->VolumeLabel(), system = info->FileSystem();
    const std::int32_t serial = info->SerialNumber();
    const TDriveType type = info->DriveType();
    const std::int64_t size = info->DiskSize(), free = info->DiskFree();
    info->SetSerialNumberStr("FFFF-FFFF");
    info->SetSerialNumber(serial + 1);
    info->SetVolumeLabel("label");
    info->SetFileSystem("NTFS");
    // Each value set here should differ from the current one, or a setter that took effect would
    // go unnoticed; hence the choice between two types.
    info->SetDriveType(type == dtCDROM ? dtRAM : dtCDROM);
    info->SetDiskSize(size + 1);
    info->SetDiskFree(free + 1);
    EXPECT_EQ(info->SerialNumberStr(), serialText);
    EXPECT_EQ(info->SerialNumber(), serial);
    EXPECT_EQ(info->VolumeLabel(), label);
    EXPECT_EQ(info->FileSystem(), system);
    EXPECT_EQ(info->DriveType(), type);
    EXPECT_EQ(info->DiskSize(), size);
    EXPECT_EQ(info->DiskFree(), free);
}

TEST_F(DiskInfoTest, RamFileSystemFolder) {
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "no /dev/shm";
    // A folder still to be made counts as the file system above it.
    for (const char* folder : {"/dev/shm", "/dev/shm/KELTest/not/yet"}) {
        info->SetFolder(folder);
        // The folder is kept as it was given, even where the figures come from an existing folder
        // above it.
        EXPECT_EQ(info->Folder(), folder);
        EXPECT_EQ(info->Disk(), 'C');
        EXPECT_EQ(info->FileSystem(), "tmpfs") << folder;
        EXPECT_EQ(info->DriveType(), dtRAM) << folder;
        ExpectFreeSpaceOf(*info, "/dev/shm");
        ExpectSerialText(*info);
    }
}

TEST_F(DiskInfoTest, DiskFolder) {
    testkit::TempDir dir;
    info->SetFolder(dir.Path().string());
    const std::string expected = FindmntType(dir.Path().string());
    if (!expected.empty()) {
        EXPECT_EQ(info->FileSystem(), expected);
    }
    if (info->FileSystem() == "tmpfs") {
        EXPECT_EQ(info->DriveType(), dtRAM);
    } else {
        EXPECT_TRUE(info->DriveType() == dtFixed || info->DriveType() == dtFloppy ||
                    info->DriveType() == dtNetwork)
            << static_cast<int>(info->DriveType());
    }
    ExpectFreeSpaceOf(*info, dir.Path());
    // Free space past 2 GiB stays whole.
    if (fs::space(dir.Path()).available > (std::uintmax_t{4} << 30)) {
        EXPECT_GT(info->DiskFree(), std::int64_t{0xFFFFFFFF});
    }

    info->SetFolder("");
    EXPECT_EQ(info->Folder(), dir.Path().string()) << "an empty text changes nothing";
}

}  // namespace
