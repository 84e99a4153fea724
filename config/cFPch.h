#pragma once
// TFPch, the register of the change file: the notices this program records
// for the other programs on the same data, in a shared file of 144-byte
// change records beside the other workstations' ones.
//
// The file is read, purged of old records and written back as one
// operation under an exclusive lock of the file, so that two programs
// announcing at once keep each other's records. Opening never empties it.

#include "DateTime.h"
#include "WinFile.h"
#include "uCfgDef_changes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kPchRecordSize = 144;
using TPchRecord = std::array<std::uint8_t, kPchRecordSize>;

// Fields of a change record, little-endian.
inline constexpr int kPchSenderAt = 0;     // 32-bit: the writing program
inline constexpr int kPchTimeAt = 8;       // double: the server's date and time
inline constexpr int kPchKindNameAt = 16;  // the kind's name, zero-terminated
inline constexpr int kPchKindNameSize = 26;
inline constexpr int kPchPayloadAt = 42;   // the payload record's bytes
inline constexpr int kPchPayloadSize = 102;

class TFPch {
public:
    // Active only above start level 7 with the shared directory set
    // (parameter 426); the file is that folder + the database name + ".PCH".
    TFPch();
    ~TFPch();
    TFPch(const TFPch&) = delete;
    TFPch& operator=(const TFPch&) = delete;

    void Clear();
    void Add(const TPchRecord& Record);
    // Opens the file (creating it when missing), waits for its lock and reads
    // its records into the list; the file stays open and locked until Save.
    bool Load();
    // Writes the list over the file and cuts it behind the last record,
    // empties the list and releases the file.
    bool Save();
    // Removes the records older than one minute at Now.
    void Purge(TDateTime Now);
    // Records one notice in the file (only while Active): load, purge, add,
    // save, each step tried three times; EKel 24314 for an unknown kind.
    void Record(TParamChanged Kind);

    bool Active() const { return FActive; }
    const std::string& FileName() const { return FFileName; }
    int Count() const { return static_cast<int>(FRecords.size()); }
    const TPchRecord& Records(int Index) const { return *FRecords.at(static_cast<std::size_t>(Index)); }

    // Fields of a change record.
    static TPchRecord MakeRecord(std::uint32_t Sender, TDateTime Time, TParamChanged Kind);
    static TDateTime TimeOf(const TPchRecord& Record);
    static std::string KindNameOf(const TPchRecord& Record);
    static std::uint32_t SenderOf(const TPchRecord& Record);

private:
    // Unlocks and closes the file when it is open.
    void Release();
    bool OpenLocked();

    std::vector<std::unique_ptr<TPchRecord>> FRecords;
    std::string FFileName;
    HANDLE FHandle = INVALID_HANDLE_VALUE;
    bool FActive = false;
};

// What a change record names as its writer: this program's number.
std::uint32_t PchSenderId();
