/*
 * Checks the volume calls against the file systems of the running host. Expected values come from
 * independent sources, findmnt for the type and std::filesystem::space for the sizes, since a test
 * cannot know what disk it runs on. Tests that need /dev/shm or /proc skip themselves when these
 * are absent. Other tests cover drive C as a name for the root file system and the error left
 * behind for places that do not exist.
 */
#include "ChildProcess.h"
#include "TempDir.h"
#include "WinError.h"
#include "WinVolume.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The mount's type as util-linux sees it, to check ours against; empty when
// findmnt is not installed.
std::string FindmntType(const std::string& path) {
    if (!std::filesystem::exists("/usr/bin/findmnt"))
        return {};
    testkit::ProgramOptions options;
    options.Arguments = {"-n", "-o", "FSTYPE", "--target", path};
    testkit::ProgramRun run = testkit::RunProgram("/usr/bin/findmnt", options);
    // The trailing newline has to go first, or the search for the last line break below would find
    // it and return an empty text. With "ext4\noverlay\n" the result is "overlay"; with a single
    // line find_last_of gives npos, and npos + 1 is 0, so the whole text is returned.
    while (!run.Out.empty() && (run.Out.back() == '\n' || run.Out.back() == ' '))
        run.Out.pop_back();
    // Over-mounted places list every mount; the last one is the visible one.
    return run.Out.substr(run.Out.find_last_of('\n') + 1);
}

// A failed ASSERT leaves this helper only; the calling test carries on.
void ExpectSpaceOf(const std::string& path) {
    std::uint64_t available = 0, total = 0, free = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx(path, available, total, free)) << path;
    const std::filesystem::space_info space = std::filesystem::space(path);
    EXPECT_EQ(total, space.capacity) << path;
    // Available space may be smaller than free space, as a file system can reserve blocks for
    // privileged users.
    EXPECT_LE(available, free) << path;
    EXPECT_LE(free, total) << path;
    // Others may write meanwhile; the two answers still lie close together.
    const auto diff = available > space.available ? available - space.available : space.available - available;
    // The larger value had the smaller one subtracted, so the unsigned difference cannot wrap. The
    // limit is 64 MiB.
    EXPECT_LT(diff, 64u << 20) << path;
}

TEST(VolumeTest, RamFileSystemIsARamDisk) {
    if (!std::filesystem::is_directory("/dev/shm"))
        GTEST_SKIP() << "no /dev/shm";
    TVolumeInformation info;
    ASSERT_TRUE(GetVolumeInformation("/dev/shm", info));
    EXPECT_EQ(info.FileSystemName, "tmpfs");
    EXPECT_EQ(GetDriveType("/dev/shm"), DRIVE_RAMDISK);
    EXPECT_GT(info.MaximumComponentLength, 0u);
    ExpectSpaceOf("/dev/shm");
}

TEST(VolumeTest, DiskFolderAnswersForItsFileSystem) {
    testkit::TempDir dir;
    std::filesystem::create_directories(dir.File("a/b"));
    const std::string path = dir.File("a/b").string();
    TVolumeInformation info;
    ASSERT_TRUE(GetVolumeInformation(path, info));
    const std::string expected = FindmntType(path);
    // Without findmnt there is nothing to compare with, so only the checks below apply.
    if (!expected.empty()) {
        EXPECT_EQ(info.FileSystemName, expected);
    }
    const UINT type = GetDriveType(path);
    if (info.FileSystemName == "tmpfs") {
        EXPECT_EQ(type, DRIVE_RAMDISK);
    } else {
        // The temporary folder may lie on different kinds of disk, so these three types are
        // accepted.
        EXPECT_TRUE(type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_REMOTE) << type;
    }
    ExpectSpaceOf(path);

    // Two folders of one file system share its volume.
    TVolumeInformation parent;
    ASSERT_TRUE(GetVolumeInformation(dir.Path().string(), parent));
    EXPECT_EQ(parent.SerialNumber, info.SerialNumber);
    EXPECT_EQ(parent.FileSystemName, info.FileSystemName);
    EXPECT_EQ(parent.VolumeName, info.VolumeName);
}

TEST(VolumeTest, DriveCIsTheRootFileSystem) {
    TVolumeInformation root, drive;
    ASSERT_TRUE(GetVolumeInformation("/", root));
    // The backslash, the bare lower-case letter and the forward slash must all lead to the same
    // place.
    for (const char* path : {"C:\\", "c:", "C:/"}) {
        ASSERT_TRUE(GetVolumeInformation(path, drive)) << path;
        EXPECT_EQ(drive.FileSystemName, root.FileSystemName) << path;
        EXPECT_EQ(drive.SerialNumber, root.SerialNumber) << path;
        EXPECT_EQ(GetDriveType(path), GetDriveType("/")) << path;
    }
    std::uint64_t a1 = 0, t1 = 0, f1 = 0, a2 = 0, t2 = 0, f2 = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx("C:\\", a1, t1, f1));
    ASSERT_TRUE(GetDiskFreeSpaceEx("/", a2, t2, f2));
    // Only the totals are compared, because available and free space may change between the two
    // calls.
    EXPECT_EQ(t1, t2);
}

TEST(VolumeTest, MissingDrivesAndFolders) {
    for (const char* path : {"D:\\", "Z:", "/no/such/folder/anywhere", ""}) {
        TVolumeInformation info;
        // Clears the error first, so that the code checked below must come from this call and not
        // from an earlier loop round.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(GetVolumeInformation(path, info)) << path;
        EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND) << path;
        EXPECT_EQ(GetDriveType(path), DRIVE_NO_ROOT_DIR) << path;
        std::uint64_t a = 7, t = 7, f = 7;
        EXPECT_FALSE(GetDiskFreeSpaceEx(path, a, t, f)) << path;
        EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND) << path;
    }
}

TEST(VolumeTest, KernelFileSystemsAreOfUnknownType) {
    if (!std::filesystem::is_directory("/proc/self"))
        GTEST_SKIP() << "no /proc";
    TVolumeInformation info;
    ASSERT_TRUE(GetVolumeInformation("/proc", info));
    EXPECT_EQ(info.FileSystemName, "proc");
    EXPECT_EQ(GetDriveType("/proc"), DRIVE_UNKNOWN);
}

}  // namespace
