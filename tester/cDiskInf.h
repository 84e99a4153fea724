#pragma once
// TDiskInfo: the facts of one drive, queried when Disk is written.
//
// Drive letters follow the Windows layer: C is the root file system, other
// letters name no drive. Folder asks for the file system that holds a folder
// of this platform instead, whatever its form.

#include "Classes.h"
#include "WinTypes.h"

#include <cstdint>
#include <string>

// Ordinals are the platform's drive-type codes.
enum TDriveType : unsigned char { dtUnknown, dtNoDrive, dtFloppy, dtFixed, dtNetwork, dtCDROM, dtRAM };

std::string ByteToHex(BYTE value);
std::string WordToHex(WORD value);
std::string DWordToHex(DWORD value);

class TDiskInfo : public TComponent {
public:
    // Starts on drive C, queried at once.
    explicit TDiskInfo(TComponent* AOwner);

    char Disk() const { return FDisk; }
    // A letter (either case) selects and queries its drive, also the current
    // one again; any other character changes nothing.
    void SetDisk(char value);

    // The folder last queried by SetFolder; empty after a drive letter.
    const std::string& Folder() const { return FFolder; }
    // Queries the file system of the folder, or of the nearest existing
    // folder above it when it does not exist yet; Disk keeps its letter.
    // Nothing changes for an empty text.
    void SetFolder(const std::string& folder);

    const std::string& SerialNumberStr() const { return FSerialNumberStr; }
    std::int32_t SerialNumber() const { return FSerialNumber; }
    const std::string& VolumeLabel() const { return FVolumeLabel; }
    const std::string& FileSystem() const { return FFileSystem; }
    TDriveType DriveType() const { return FDriveType; }
    // Bytes of the drive; -1 when the space query fails.
    std::int64_t DiskSize() const { return FDiskSize; }
    std::int64_t DiskFree() const { return FDiskFree; }

    // The other properties are read only: writing them changes nothing.
    void SetSerialNumberStr(const std::string& value) { SetNothing(value); }
    void SetSerialNumber(std::int32_t) {}
    void SetVolumeLabel(const std::string& value) { SetNothing(value); }
    void SetFileSystem(const std::string& value) { SetNothing(value); }
    void SetDriveType(TDriveType) {}
    void SetDiskSize(std::int64_t value) { SetNothingSize(value); }
    void SetDiskFree(std::int64_t value) { SetNothingSize(value); }

private:
    void Query(const std::string& rootPath);
    static void SetNothing(const std::string&) {}
    static void SetNothingSize(std::int64_t) {}

    char FDisk = 'C';
    std::string FFolder;
    std::string FSerialNumberStr;
    std::int32_t FSerialNumber = 0;
    std::string FVolumeLabel;
    std::string FFileSystem;
    TDriveType FDriveType = dtUnknown;
    std::int64_t FDiskSize = -1;
    std::int64_t FDiskFree = -1;
};
