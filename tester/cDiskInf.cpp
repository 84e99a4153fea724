/*
 * Gathers the serial number, label, file system, type and space of one volume into the fields of a
 * component. SetDisk and SetFolder each turn their argument into a root path and hand it to Query,
 * which overwrites all the volume fields, so values of two volumes never mix.
 */
#include "cDiskInf.h"

#include "FileFind.h"
#include "WinVolume.h"

std::string ByteToHex(BYTE value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 0x0F]};
}

std::string WordToHex(WORD value) {
    return ByteToHex(static_cast<BYTE>(value >> 8)) + ByteToHex(static_cast<BYTE>(value & 0xFF));
}

std::string DWordToHex(DWORD value) { return WordToHex(HIWORD(value)) + WordToHex(LOWORD(value)); }

TDiskInfo::TDiskInfo(TComponent* AOwner) : TComponent(AOwner) { SetDisk('C'); }

void TDiskInfo::SetDisk(char value) {
    if (value >= 'a' && value <= 'z')
        value = static_cast<char>(value - 'a' + 'A');
    if (value < 'A' || value > 'Z')
        return;
    FDisk = value;
    FFolder.clear();
    Query(std::string(1, value) + ":\\");
}

void TDiskInfo::SetFolder(const std::string& folder) {
    if (folder.empty())
        return;
    // A folder still to be made lives on the file system of its parent.
    std::string existing = folder;
    // Cuts one level off per turn: with only /a there, /a/b/c becomes /a/b and then /a. A relative
    // name with no slash left ends empty, and the current folder is queried instead.
    while (!existing.empty() && !DirectoryExists(existing)) {
        const std::size_t slash = existing.find_last_of('/');
        existing = slash == std::string::npos ? "" : slash == 0 ? "/" : existing.substr(0, slash);
    }
    FFolder = folder;
    Query(existing.empty() ? "." : existing);
}

void TDiskInfo::Query(const std::string& rootPath) {
    TVolumeInformation info;
    if (GetVolumeInformation(rootPath, info)) {
        FSerialNumber = static_cast<std::int32_t>(info.SerialNumber);
        FVolumeLabel = info.VolumeName;
        FFileSystem = info.FileSystemName;
    } else {
        // No medium or no drive: nothing to tell of a volume.
        FSerialNumber = 0;
        FVolumeLabel.clear();
        FFileSystem.clear();
    }
    std::string serial = DWordToHex(static_cast<DWORD>(FSerialNumber));
    // DWordToHex gives eight digits for any value, so the dash falls in the middle: 0x1A2B3C4D
    // reads 1A2B-3C4D, and a failed query 0000-0000.
    serial.insert(4, "-");
    FSerialNumberStr = serial;
    FDriveType = static_cast<TDriveType>(GetDriveType(rootPath));
    std::uint64_t available = 0, total = 0, totalFree = 0;
    if (GetDiskFreeSpaceEx(rootPath, available, total, totalFree)) {
        FDiskSize = static_cast<std::int64_t>(total);
        FDiskFree = static_cast<std::int64_t>(available);
    } else {
        FDiskSize = -1;
        FDiskFree = -1;
    }
}
