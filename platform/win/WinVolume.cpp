/*
 * Answers what volume a path lies on, what kind of drive that is and how much room it has, from
 * the Linux mount table, /sys and /dev/disk. Resolve turns a root path into a canonical local path
 * and finds its mount; GetVolumeInformation and GetDriveType build on that result.
 * GetDiskFreeSpaceEx goes straight to statvfs and needs no mount. The mount table is read anew for
 * each lookup, so nothing is cached between calls. Helpers report a missing item as an empty
 * string or nullopt, and the code that resolves the path sets the last error.
 */
#include "WinVolume.h"

#include "WinError.h"
#include "WinInternal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <vector>

namespace {

// One line of the mount table. Major 0 means that the mount has no block device number;
// DriveTypeOf and GetVolumeInformation both branch on it.
struct TMount {
    unsigned Major = 0;
    unsigned Minor = 0;
    std::string MountPoint;
    std::string FsType;
    std::string Source;
};

// mountinfo writes blanks, tabs, new lines and backslashes as octal escapes.
std::string Unescape(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The bound makes sure that three characters follow the backslash. "\040" gives 0 * 64 + 4
        // * 8 + 0 = 32, a blank; a backslash without three digits stays as it is.
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::isdigit(static_cast<unsigned char>(field[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(field[i + 3]))) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// udev writes characters outside its safe set in link names as \xHH.
std::string UnescapeUdev(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // "\x20" becomes the character 32, a blank. Anything that is not a full escape is copied
        // unchanged.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            out += static_cast<char>(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

// Keeps the order of the table, which MountOf needs to tell a later mount from an earlier one. A
// line such as "36 25 8:1 / /home rw - ext4 /dev/sda1 rw" gives device 8:1, mount point /home,
// type ext4 and source /dev/sda1. Lines that lack a field are skipped, and a table that can't be
// opened gives an empty list.
std::vector<TMount> ReadMounts() {
    std::vector<TMount> mounts;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint, field;
        if (!(fields >> id >> parent >> device >> root >> mountPoint))
            continue;
        // Optional fields run up to a lone "-"; type and source follow it.
        while (fields >> field && field != "-") {
        }
        TMount mount;
        if (!(fields >> mount.FsType >> mount.Source))
            continue;
        const std::size_t colon = device.find(':');
        if (colon == std::string::npos)
            continue;
        // strtoul stops at the colon, so "8:1" gives 8 here and 1 from the text behind the colon.
        mount.Major = static_cast<unsigned>(std::strtoul(device.c_str(), nullptr, 10));
        mount.Minor = static_cast<unsigned>(std::strtoul(device.c_str() + colon + 1, nullptr, 10));
        // Escapes are undone after the line was split at blanks; done earlier, a blank in a name
        // would break the field in two.
        mount.MountPoint = Unescape(mountPoint);
        mount.Source = Unescape(mount.Source);
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

// The character after the prefix must be a slash or the end: "/home" holds "/home" and "/home/x"
// but not "/homework". The root needs its own case, because its slash is already part of the
// prefix.
bool IsUnder(const std::string& path, const std::string& mountPoint) {
    if (mountPoint == "/")
        return true;
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The mount that holds path: of the mounts of its device the deepest, the
// later one of two on the same place (it hides the earlier).
std::optional<TMount> MountOf(const std::string& path, dev_t device) {
    std::optional<TMount> best;
    // The fallback when no mount has the device number that stat gave. Btrfs subvolumes, for
    // example, report a number other than the one in the mount table.
    std::optional<TMount> bestAnyDevice;
    for (TMount& mount : ReadMounts()) {
        if (!IsUnder(path, mount.MountPoint))
            continue;
        // Copied rather than moved, because the test below still reads this mount and may move it
        // into best.
        if (!bestAnyDevice || mount.MountPoint.size() >= bestAnyDevice->MountPoint.size())
            bestAnyDevice = mount;
        if (makedev(mount.Major, mount.Minor) == device &&
            (!best || mount.MountPoint.size() >= best->MountPoint.size()))
            best = std::move(mount);
    }
    return best ? best : bestAnyDevice;
}

// The local folder that a root path stands for; empty when there is none.
std::string LocalRoot(const std::string& rootPath) {
    // Takes "C:", "C:\" and "C:/" as a drive. A longer text such as "C:\x" is no drive form and
    // goes on to ToLocalName.
    if (rootPath.size() >= 2 && rootPath[1] == ':' && std::isalpha(static_cast<unsigned char>(rootPath[0])) &&
        (rootPath.size() == 2 || ((rootPath[2] == '\\' || rootPath[2] == '/') && rootPath.size() == 3))) {
        return (rootPath[0] == 'C' || rootPath[0] == 'c') ? "/" : "";
    }
    return winimpl::ToLocalName(rootPath);
}

struct TResolved {
    std::string Path;  // canonical local path
    struct stat Stat {};
    TMount Mount;
};

// Gives nullopt with the last error set on failure. Success leaves the last error alone, so a
// caller that wants ERROR_SUCCESS sets it itself.
std::optional<TResolved> Resolve(const std::string& rootPath) {
    const std::string local = LocalRoot(rootPath);
    if (local.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    std::array<char, PATH_MAX> buffer{};
    // Mount points are compared as text, so symbolic links must be resolved first; a link in / to
    // a folder on another disk would otherwise match the wrong mount point.
    if (!::realpath(local.c_str(), buffer.data())) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : winimpl::ErrorOfErrno(errno));
        return std::nullopt;
    }
    TResolved resolved;
    resolved.Path = buffer.data();
    if (::stat(resolved.Path.c_str(), &resolved.Stat) != 0) {
        SetLastError(winimpl::ErrorOfErrno(errno));
        return std::nullopt;
    }
    std::optional<TMount> mount = MountOf(resolved.Path, resolved.Stat.st_dev);
    if (mount)
        resolved.Mount = std::move(*mount);
    else  // no mount table (a bare chroot): the device alone
        resolved.Mount.Major = major(resolved.Stat.st_dev), resolved.Mount.Minor = minor(resolved.Stat.st_dev);
    return resolved;
}

bool OneOf(const std::string& value, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// Tells a network file system by its type, or failing that by the form of its source. The rfind
// with position 0 tests just the beginning of the text.
bool IsNetworkMount(const TMount& mount) {
    if (OneOf(mount.FsType, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "ncp", "afs", "coda", "ceph", "9p",
                             "lustre", "davfs", "glusterfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs",
                             "fuse.glusterfs", "fuse.davfs2", "fuse.curlftpfs"}))
        return true;
    // "//server/share" or "host:/path" sources of types not listed above.
    return mount.Source.rfind("//", 0) == 0 || mount.Source.find(":/") != std::string::npos;
}

std::string ReadLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Follows the device number to its folder in /sys, where 8:1 may lead to a path ending in
// "sda/sda1". The last part is the device name, whose beginning tells CD drives and RAM disks; the
// removable flag decides the rest.
UINT BlockDeviceType(const TMount& mount) {
    const std::string link = "/sys/dev/block/" + std::to_string(mount.Major) + ":" + std::to_string(mount.Minor);
    std::array<char, PATH_MAX> buffer{};
    if (!::realpath(link.c_str(), buffer.data()))
        return DRIVE_FIXED;  // a device the system does not show us (a container's host disk)
    const std::string dir = buffer.data();
    const std::string name = dir.substr(dir.find_last_of('/') + 1);
    if (name.rfind("sr", 0) == 0 || mount.Major == 11)
        return DRIVE_CDROM;
    if (name.rfind("ram", 0) == 0 || name.rfind("zram", 0) == 0)
        return DRIVE_RAMDISK;
    // A partition has no flag of its own; its disk is the folder above.
    std::string removable = ReadLine(dir + "/removable");
    // An empty line means that the flag file is missing, as for a partition: for "sda/sda1" the
    // flag is then read from "sda". If that is missing too, the drive counts as fixed.
    if (removable.empty())
        removable = ReadLine(dir.substr(0, dir.find_last_of('/')) + "/removable");
    return removable == "1" ? DRIVE_REMOVABLE : DRIVE_FIXED;
}

// The order of the tests matters. The file system type goes before the device, so an ISO image
// mounted through a loop device is a CD and not a fixed disk. The type list at the end is reached
// just for mounts with major 0.
UINT DriveTypeOf(const TMount& mount) {
    if (IsNetworkMount(mount))
        return DRIVE_REMOTE;
    if (OneOf(mount.FsType, {"tmpfs", "ramfs", "devtmpfs", "hugetlbfs"}))
        return DRIVE_RAMDISK;
    if (OneOf(mount.FsType, {"iso9660", "udf"}))
        return DRIVE_CDROM;
    if (mount.Major != 0)
        return BlockDeviceType(mount);
    // File systems whose device number is no block device.
    if (OneOf(mount.FsType, {"btrfs", "zfs", "overlay", "bcachefs", "ext2", "ext3", "ext4", "xfs", "f2fs",
                             "fuseblk", "aufs", "unionfs"}))
        return DRIVE_FIXED;
    return DRIVE_UNKNOWN;
}

// Name of the entry of a /dev/disk folder that links to the device.
std::string DiskLinkName(const std::string& folder, dev_t device) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return {};
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        // stat follows the link, so st_rdev is the number of the device it points to, to be
        // compared with the mount's device.
        struct stat st {};
        if (::stat((folder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISBLK(st.st_mode) &&
            st.st_rdev == device) {
            found = UnescapeUdev(entry->d_name);
            // Leaves the loop instead of returning, so that the folder is closed on this path too.
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Drops everything but hex digits: "1234-ABCD" becomes 0x1234ABCD, the 16 digits
// "0123456789ABCDEF" give 0x89ABCDEF, and a UUID of 32 digits gives its first eight. Fewer than
// eight digits give no serial.
std::optional<DWORD> SerialOfUuid(const std::string& uuid) {
    std::string digits;
    for (char c : uuid)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    if (digits.size() < 8)
        return std::nullopt;
    // FAT "1234-ABCD" as it stands; NTFS's 64-bit serial shows its low half.
    const std::string part = digits.size() == 16 ? digits.substr(8) : digits.substr(0, 8);
    // The part has exactly eight hex digits, so the value fits a DWORD.
    return static_cast<DWORD>(std::stoul(part, nullptr, 16));
}

}  // namespace

bool GetVolumeInformation(const std::string& rootPath, TVolumeInformation& info) {
    std::optional<TResolved> resolved = Resolve(rootPath);
    if (!resolved)
        return false;
    struct statvfs fs {};
    if (::statvfs(resolved->Path.c_str(), &fs) != 0) {
        SetLastError(winimpl::ErrorOfErrno(errno));
        return false;
    }
    const TMount& mount = resolved->Mount;
    const dev_t device = makedev(mount.Major, mount.Minor);
    // Cleared after the last step that can fail, so a failed call leaves the caller's structure as
    // it was.
    info = TVolumeInformation{};
    // Without a block device no link in /dev/disk can match, so the search is left out.
    if (mount.Major != 0) {
        info.VolumeName = winimpl::FromLocalName(DiskLinkName("/dev/disk/by-label", device));
        if (std::optional<DWORD> serial = SerialOfUuid(DiskLinkName("/dev/disk/by-uuid", device)))
            info.SerialNumber = *serial;
    }
    // Zero stands for no serial here: a UUID whose serial comes out as 0 also falls back to the
    // file-system id.
    if (info.SerialNumber == 0)
        info.SerialNumber = static_cast<DWORD>(fs.f_fsid & 0xFFFFFFFFu);
    info.MaximumComponentLength = static_cast<DWORD>(fs.f_namemax);
    // For msdos neither branch applies, so it has no case flags at all.
    if (OneOf(mount.FsType, {"vfat", "exfat"}))
        info.FileSystemFlags = FILE_CASE_PRESERVED_NAMES;
    else if (mount.FsType != "msdos")
        info.FileSystemFlags = FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES;
    if (fs.f_flag & ST_RDONLY)
        info.FileSystemFlags |= FILE_READ_ONLY_VOLUME;
    info.FileSystemName = winimpl::FromLocalName(mount.FsType);
    SetLastError(ERROR_SUCCESS);
    return true;
}

// Any failure of Resolve gives DRIVE_NO_ROOT_DIR, not just a missing path; the last error tells
// which it was.
UINT GetDriveType(const std::string& rootPath) {
    std::optional<TResolved> resolved = Resolve(rootPath);
    return resolved ? DriveTypeOf(resolved->Mount) : DRIVE_NO_ROOT_DIR;
}

bool GetDiskFreeSpaceEx(const std::string& directory, std::uint64_t& freeBytesAvailable, std::uint64_t& totalBytes,
                        std::uint64_t& totalFreeBytes) {
    const std::string local = LocalRoot(directory);
    if (local.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    struct statvfs fs {};
    // statvfs follows links itself, so no canonical path is needed. On failure the three results
    // keep their old values.
    if (::statvfs(local.c_str(), &fs) != 0) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : winimpl::ErrorOfErrno(errno));
        return false;
    }
    // statvfs counts blocks in units of f_frsize; f_bsize steps in where that is 0. With a unit of
    // 4096, 1000 blocks are 4096000 bytes.
    const std::uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    // f_bavail leaves out the blocks reserved for the superuser, which f_bfree below includes, so
    // this value can be the smaller one. Widening before the multiplication keeps large disks from
    // overflowing.
    freeBytesAvailable = static_cast<std::uint64_t>(fs.f_bavail) * unit;
    totalBytes = static_cast<std::uint64_t>(fs.f_blocks) * unit;
    totalFreeBytes = static_cast<std::uint64_t>(fs.f_bfree) * unit;
    SetLastError(ERROR_SUCCESS);
    return true;
}
