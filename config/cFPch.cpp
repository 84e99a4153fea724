// TFPch: the change file shared by the programs that work on one database.

#include "cFPch.h"

#include "KelErrors.h"
#include "WinError.h"
#include "WinProcess.h"
#include "cConfig.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "uAppStart.h"
#include "uCfgDef.h"

#include <bit>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Three tries mean at most two pauses, as Tried does not sleep after the last failure.
constexpr int kTries = 3;
constexpr auto kRetryPause = std::chrono::milliseconds(50);
// Another program holds the lock only while it rewrites the file; one that
// holds it longer is taken as gone astray and the notice is dropped.
constexpr auto kLockWait = std::chrono::seconds(10);
// The limit above holds for one OpenLocked call, so the three tries of Record can block the caller
// for about 30 seconds.
constexpr auto kLockPoll = std::chrono::milliseconds(1);
constexpr std::size_t kMaxPath = 255;

const TDateTime kRetention = EncodeTime(0, 1, 0, 0);

// Step must be repeatable after a failure: Load and Save both go back to the start of the file
// before they read or write.
template <class Step>
bool Tried(Step step) {
    for (int attempt = 1;; ++attempt) {
        if (step())
            return true;
        if (attempt == kTries)
            return false;
        std::this_thread::sleep_for(kRetryPause);
    }
}

// Lowest byte first whatever the machine's own order: 0x1234 in 4 bytes becomes 34 12 00 00. GetLe
// reverses it.
void PutLe(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetLe(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return value;
}

}  // namespace

std::uint32_t PchSenderId() { return GetCurrentProcessId(); }

TFPch::TFPch() {
    if (!AppStart().IsLevel(7))
        return;
    const std::string folder = Config()->Param(&IDG426, 0, "", -1, "", "").GetAsString();
    if (folder.empty())
        return;
    // The folder's text carries its own trailing separator; the name is that
    // of the one connection every database object shares.
    std::string name = folder + GetSharedDatabase().GetSqlDatabase() + ".PCH";
    // The path has room for 255 characters; a longer one records nothing.
    if (name.size() > kMaxPath)
        return;
    // FActive is set last, so each early return above leaves an inactive object whose Record does
    // nothing.
    FFileName = std::move(name);
    FActive = true;
}

TFPch::~TFPch() {
    FActive = false;
    Release();
    Clear();
}

void TFPch::Clear() { FRecords.clear(); }

void TFPch::Add(const TPchRecord& Record) { FRecords.push_back(std::make_unique<TPchRecord>(Record)); }

bool TFPch::OpenLocked() {
    // Sharing lets the other programs open the file at the same time; only the lock below keeps
    // them apart.
    HANDLE file = CreateFile(FFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY)) {
        // Only a lock held elsewhere is worth waiting for; any other error ends the attempt at
        // once.
        if (GetLastError() != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() > deadline) {
            CloseHandle(file);
            return false;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
    // Stored only once the lock is held, so a valid FHandle means open and locked. Load and Save
    // rely on this when they skip OpenLocked.
    FHandle = file;
    return true;
}

void TFPch::Release() {
    if (FHandle == INVALID_HANDLE_VALUE)
        return;
    // Closing the handle ends its lock as well.
    CloseHandle(FHandle);
    FHandle = INVALID_HANDLE_VALUE;
}

bool TFPch::Load() {
    if (FHandle == INVALID_HANDLE_VALUE && !OpenLocked())
        return false;
    if (!SetFilePointerEx(FHandle, 0, nullptr, FILE_BEGIN))
        return false;
    Clear();
    TPchRecord record{};
    DWORD read = 0;
    // A short read ends the loop, so an incomplete record at the end of the file is not taken over
    // and the next Save cuts it off.
    while (ReadFile(FHandle, record.data(), kPchRecordSize, read) && read == kPchRecordSize)
        Add(record);
    return true;
}

bool TFPch::Save() {
    if (FHandle == INVALID_HANDLE_VALUE && !OpenLocked())
        return false;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(FRecords.size() * kPchRecordSize);
    for (const auto& record : FRecords)
        bytes.insert(bytes.end(), record->begin(), record->end());
    DWORD written = 0;
    // SetEndOfFile cuts at the position the write has reached. With five records read, three
    // purged and one added, 3 * 144 = 432 bytes are written and the remaining 288 of the old 720
    // go. A failure keeps the list and the lock, so the next try can write everything again.
    if (!SetFilePointerEx(FHandle, 0, nullptr, FILE_BEGIN) ||
        !WriteFile(FHandle, bytes.data(), static_cast<DWORD>(bytes.size()), written) || written != bytes.size() ||
        !SetEndOfFile(FHandle))
        return false;
    Clear();
    Release();
    return true;
}

void TFPch::Purge(TDateTime Now) {
    // Runs from the back, so that erasing does not shift the records still to be visited. One
    // exactly a minute old stays.
    for (std::size_t i = FRecords.size(); i-- > 0;)
        if (TimeOf(*FRecords[i]) + kRetention < Now)
            FRecords.erase(FRecords.begin() + static_cast<std::ptrdiff_t>(i));
}

void TFPch::Record(TParamChanged Kind) {
    if (!FActive)
        return;
    // Whatever ends the notice, the file goes back to the other programs.
    struct TRelease {
        TFPch& Register;
        ~TRelease() { Register.Release(); }
    } release{*this};
    // A file that stays out of reach loses this notice; the windows have it.
    if (!Tried([this] { return Load(); }))
        return;
    TConfig& config = *Config();
    // The server's clock is used for the stamp and for the purge, so differing workstation clocks
    // do not matter.
    Purge(config.GetServerDateTime());
    if (Kind >= kPchKindCount)
        throw EKel(24314);
    // A kind without a payload leaves the file untouched; the purge above then affected only the
    // list in memory.
    if (!PchHasPayload(Kind))
        return;
    // Must precede MakeRecord, which copies the kind's payload into the record.
    StampPchWorkstation(Kind, config.GetWorkstationId());
    Add(MakeRecord(PchSenderId(), config.GetServerDateTime(), Kind));
    Tried([this] { return Save(); });
}

TPchRecord TFPch::MakeRecord(std::uint32_t Sender, TDateTime Time, TParamChanged Kind) {
    TPchRecord record{};
    PutLe(record.data() + kPchSenderAt, Sender, 4);
    PutLe(record.data() + kPchTimeAt, std::bit_cast<std::uint64_t>(Time), 8);
    // At most 25 characters, so the last of the 26 bytes stays zero from the initialisation and
    // ends the name.
    const std::string name = PchKindName(Kind).substr(0, kPchKindNameSize - 1);
    std::memcpy(record.data() + kPchKindNameAt, name.data(), name.size());
    const auto payload = PchPayload(Kind);
    std::memcpy(record.data() + kPchPayloadAt, payload.data(), payload.size());
    return record;
}

TDateTime TFPch::TimeOf(const TPchRecord& Record) {
    return std::bit_cast<TDateTime>(GetLe(Record.data() + kPchTimeAt, 8));
}

std::string TFPch::KindNameOf(const TPchRecord& Record) {
    const char* name = reinterpret_cast<const char*>(Record.data() + kPchKindNameAt);
    // The length is bounded by the field, as a record read from the file need not hold a
    // terminating zero.
    return std::string(name, strnlen(name, kPchKindNameSize));
}

std::uint32_t TFPch::SenderOf(const TPchRecord& Record) {
    return static_cast<std::uint32_t>(GetLe(Record.data() + kPchSenderAt, 4));
}
