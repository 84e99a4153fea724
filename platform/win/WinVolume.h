#pragma once
// Volume information, drive type and free space of a drive or folder.
//
// A root path is either a drive ("C:\", "C:" or "C:/") or a folder of this
// platform. Drive C is the root file system "/"; no other letter names a
// drive. A folder answers for the mounted file system that holds it:
//   volume name     the file system's label (/dev/disk/by-label), else empty
//   serial number   from the file system's UUID (/dev/disk/by-uuid): a FAT
//                   serial as it stands, the low half of an NTFS serial, the
//                   first eight digits of a longer UUID; without one, the low
//                   32 bits of the file-system id
//   file system     the mount's type as the kernel names it ("ext4", "tmpfs")
//   drive type      network file systems are DRIVE_REMOTE, RAM file systems
//                   DRIVE_RAMDISK, CD file systems and drives DRIVE_CDROM,
//                   block devices with removable media DRIVE_REMOVABLE, other
//                   disks and disk file systems DRIVE_FIXED, the rest (proc,
//                   sysfs...) DRIVE_UNKNOWN; a path that does not exist
//                   DRIVE_NO_ROOT_DIR
// Paths and texts are Windows-1250. Failures set the last error.

#include "WinTypes.h"

#include <cstdint>
#include <string>

using UINT = unsigned int;

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

inline constexpr DWORD FILE_CASE_SENSITIVE_SEARCH = 0x00000001;
inline constexpr DWORD FILE_CASE_PRESERVED_NAMES = 0x00000002;
inline constexpr DWORD FILE_READ_ONLY_VOLUME = 0x00080000;

struct TVolumeInformation {
    std::string VolumeName;
    DWORD SerialNumber = 0;
    DWORD MaximumComponentLength = 0;
    DWORD FileSystemFlags = 0;
    std::string FileSystemName;
};

// false with ERROR_PATH_NOT_FOUND when the path names no drive or folder.
bool GetVolumeInformation(const std::string& rootPath, TVolumeInformation& info);
UINT GetDriveType(const std::string& rootPath);
// Bytes free to this user, total bytes and free bytes of the file system;
// false with the last error set when the path names no drive or folder.
bool GetDiskFreeSpaceEx(const std::string& directory, std::uint64_t& freeBytesAvailable, std::uint64_t& totalBytes,
                        std::uint64_t& totalFreeBytes);
