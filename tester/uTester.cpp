#include "uTester.h"

#include "Conversions.h"
#include "FileFind.h"
#include "FormatSettings.h"
#include "SysExceptions.h"
#include "SysStrings.h"
#include "WinError.h"
#include "WinFile.h"
#include "WinShell.h"
#include "WinVolume.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int BlockSize = 1024;
// Work goes in chunks of this many blocks, with one look at the window's
// input after each: often enough for STOP, rare enough for the disk's speed.
constexpr int ChunkBlocks = 1024;
constexpr std::size_t ChunkSize = std::size_t{BlockSize} * ChunkBlocks;
constexpr int PatternSize = 500;
constexpr std::size_t Align = NoBufferingAlignment;

// Buffers for reads and writes that pass the file cache.
struct TAlignedDelete {
    void operator()(unsigned char* bytes) const { ::operator delete[](bytes, std::align_val_t{Align}); }
};
using TAlignedBytes = std::unique_ptr<unsigned char[], TAlignedDelete>;
TAlignedBytes AlignedBytes(std::size_t size) {
    return TAlignedBytes(static_cast<unsigned char*>(::operator new[](size, std::align_val_t{Align})));
}
std::int64_t AlignDown(std::int64_t value) { return value - value % static_cast<std::int64_t>(Align); }
std::int64_t AlignUp(std::int64_t value) { return AlignDown(value + static_cast<std::int64_t>(Align) - 1); }

std::string Reason(DWORD error) { return SysErrorMessage(error); }

[[noreturn]] void RaiseIo(const std::string& what, DWORD error) {
    throw EInOutError(what + ": " + Reason(error), static_cast<int>(error));
}

// Closes the handle when the work leaves early; Close() reports the result.
class TFileGuard {
public:
    explicit TFileGuard(HANDLE file) : file_(file) {}
    ~TFileGuard() {
        if (file_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(file_);
    }
    TFileGuard(const TFileGuard&) = delete;
    TFileGuard& operator=(const TFileGuard&) = delete;
    HANDLE Get() const { return file_; }
    bool Valid() const { return file_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        const HANDLE file = file_;
        file_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(file);
    }

private:
    HANDLE file_;
};

// Removes a file that its writer did not finish, however the writer ends.
class TUnfinishedFile {
public:
    explicit TUnfinishedFile(std::string path) : path_(std::move(path)) {}
    ~TUnfinishedFile() {
        if (!path_.empty())
            ::DeleteFile(path_);
    }
    TUnfinishedFile(const TUnfinishedFile&) = delete;
    TUnfinishedFile& operator=(const TUnfinishedFile&) = delete;
    void Keep() { path_.clear(); }

private:
    std::string path_;
};

std::string MBText(std::uint64_t bytes) {
    return FormatFloat("0.00", static_cast<double>(bytes) / static_cast<double>(BytesPerMB));
}

void Call(const std::function<void()>& f) {
    if (f)
        f();
}
void Call(const std::function<void(int)>& f, std::int64_t value) {
    if (f)
        f(static_cast<int>(std::clamp<std::int64_t>(value, 0, 0x7FFFFFFF)));
}
bool IsStopped(const TTestEvents& events) { return events.Stopped && events.Stopped(); }

std::string NoFolderText() { return "Není zadána testovaná složka."; }

std::string MissingText(const std::string& path) { return "Soubor " + path + " neexistuje."; }

std::int64_t CountDifferences(const unsigned char* a, const unsigned char* b, std::size_t size) {
    if (std::memcmp(a, b, size) == 0)
        return 0;
    std::int64_t count = 0;
    for (std::size_t i = 0; i < size; ++i)
        count += a[i] != b[i];
    return count;
}

// The result line of a finished test.
std::string OutcomeText(const TTestResult& result) {
    if (!result.Error.empty())
        return result.Error;
    if (result.Stopped)
        return result.Differences > 0
                   ? "nalezeno rozdílů - " + IntToStr(result.Differences) + ". Test byl přerušen."
                   : "test byl přerušen.";
    if (result.Differences > 0)
        return "nalezeno rozdílů - " + IntToStr(result.Differences) + ".";
    return "OK.";
}

void Finish(TTestResult& result, int testNumber) {
    result.Passed = result.Error.empty() && !result.Stopped && result.Differences == 0;
    result.Line = ResultPrefix(testNumber) + OutcomeText(result);
}

}  // namespace

void TRandom::Randomize() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    RandSeed = static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32);
}

int TRandom::Random(int range) {
    RandSeed = RandSeed * 134775813u + 1u;
    if (range <= 0)
        return 0;
    return static_cast<int>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(range)) >> 32);
}

void TRandom::FillNonZero(unsigned char* bytes, std::size_t count) {
    // The seed in a local: stores through bytes could alias the member.
    std::uint32_t seed = RandSeed;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 134775813u + 1u;
        bytes[i] = static_cast<unsigned char>(((static_cast<std::uint64_t>(seed) * 255u) >> 32) + 1);
    }
    RandSeed = seed;
}

bool TTestFolder::ForceFolder() const {
    std::string dir = folder_;
    if (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (dir.empty() || dir == "/" || DirectoryExists(dir))
        return true;
    const std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !TTestFolder(dir.substr(0, slash)).ForceFolder())
        return false;
    // Another program may have made it meanwhile.
    return CreateDirectory(dir) || DirectoryExists(dir);
}

TCreateOutcome TTestFolder::CreateTestFile(int MB, const TTestEvents& events) {
    if (folder_.empty())
        throw EInOutError(NoFolderText(), static_cast<int>(ERROR_PATH_NOT_FOUND));
    if (!ForceFolder())
        RaiseIo("Složku " + folder_ + " se nepodařilo vytvořit", GetLastError());
    const std::string path = PathOf(TestFileName);
    const std::int64_t blocks = std::max<std::int64_t>(MB, 0) * 1024;
    // A file that cannot fit is refused before a byte is written; the old
    // test file's room counts, as the new one replaces it.
    std::uint64_t available = 0, total = 0, totalFree = 0;
    if (GetDiskFreeSpaceEx(folder_, available, total, totalFree)) {
        const std::int64_t old = std::max<std::int64_t>(FileSizeOf(path), 0);
        const std::uint64_t room = available + static_cast<std::uint64_t>(old);
        if (static_cast<std::uint64_t>(blocks * BlockSize) > room)
            throw EInOutError("Soubor o velikosti " + IntToStr(MB) + " MB se do složky " + folder_ +
                                  " nevejde: volné místo je jen " + MBText(room) + " MB" +
                                  (old > 0 ? " (i s místem dosavadního testovacího souboru)." : "."),
                              static_cast<int>(ERROR_DISK_FULL));
    }
    TUnfinishedFile unfinished(path);
    // Written from start to end: the blocks go to the medium behind the
    // writer, and the flush at the end waits for the last of them.
    TFileGuard file(::CreateFile(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS,
                                 FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        unfinished.Keep();  // nothing was made, an old file is not ours to remove
        RaiseIo("Soubor " + path + " se nepodařilo vytvořit", error);
    }
    TRandom random;
    random.Randomize();

    Call(events.SetProgress, 0);
    Call(events.SetProgressMax, RoundDiv(blocks, 1024));
    const TAlignedBytes buffer = AlignedBytes(ChunkSize);
    for (std::int64_t k = 0; k < blocks;) {
        const std::int64_t count = std::min<std::int64_t>(ChunkBlocks, blocks - k);
        const std::size_t bytes = static_cast<std::size_t>(count) * BlockSize;
        random.FillNonZero(buffer.get(), bytes);
        DWORD written = 0;
        if (!::WriteFile(file.Get(), buffer.get(), static_cast<DWORD>(bytes), written))
            RaiseIo("Do souboru " + path + " se nepodařilo zapsat", GetLastError());
        k += count;
        Call(events.SetProgress, RoundDiv(k - 1, 1024));
        Call(events.Pump);
        if (IsStopped(events) && k < blocks) {
            Call(events.SetProgress, 0);
            return TCreateOutcome::Stopped;  // the part written goes with the guard
        }
    }
    // Created means on the medium, not in the system's cache.
    if (!::FlushFileBuffers(file.Get()) || !file.Close())
        RaiseIo("Do souboru " + path + " se nepodařilo zapsat", GetLastError());
    unfinished.Keep();
    Call(events.SetProgress, 0);
    return TCreateOutcome::Created;
}

std::string TCopyResult::Message() const { return Reason.empty() ? Text : Text + "\n\r" + Reason; }

TCopyResult TTestFolder::CopyTestFile() {
    TCopyResult result;
    if (folder_.empty()) {
        result.Text = "Soubor se nepodařilo zkopírovat.";
        result.Reason = NoFolderText();
        return result;
    }
    SHFILEOPSTRUCT operation;
    operation.wFunc = FO_COPY;
    operation.pFrom = PathOf(TestFileName) + '\0' + '\0';
    operation.pTo = PathOf(CopyFileName) + '\0' + '\0';
    operation.fFlags = FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
    const int error = SHFileOperation(operation);
    result.Copied = error == 0 && !operation.fAnyOperationsAborted;
    result.Text = result.Copied ? "Soubor byl zkopírován." : "Soubor se nepodařilo zkopírovat.";
    if (error != 0)
        result.Reason = Reason(static_cast<DWORD>(error));
    return result;
}

TTestResult TTestFolder::CompareTestFiles(int testNumber, const TTestEvents& events) {
    TTestResult result;
    const std::string testPath = PathOf(TestFileName);
    const std::string copyPath = PathOf(CopyFileName);
    const std::int64_t size = FileSizeOf(testPath);
    const std::int64_t copySize = FileSizeOf(copyPath);
    if (folder_.empty())
        result.Error = NoFolderText();
    else if (size < 0)
        result.Error = MissingText(testPath);
    else if (copySize < 0)
        result.Error = MissingText(copyPath);
    if (!result.Error.empty() || size != copySize) {
        if (result.Error.empty())
            result.Line = ResultPrefix(testNumber) + "soubory nejsou stejně veliké.";
        else
            Finish(result, testNumber);
        return result;
    }

    // Both files are read from the medium: what the system still holds of
    // them in its cache tells nothing of the disk.
    const DWORD flags = FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_NO_BUFFERING;
    TFileGuard test(::CreateFile(testPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, flags));
    TFileGuard copy(::CreateFile(copyPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, flags));
    if (!test.Valid() || !copy.Valid()) {
        result.Error = "Soubor " + (test.Valid() ? copyPath : testPath) + " se nepodařilo otevřít: " +
                       Reason(GetLastError());
        Finish(result, testNumber);
        return result;
    }
    Call(events.SetProgress, 0);
    Call(events.SetProgressMax, RoundDiv(size, BytesPerMB));
    const TAlignedBytes a = AlignedBytes(ChunkSize);
    const TAlignedBytes b = AlignedBytes(ChunkSize);
    std::int64_t done = 0;
    while (done < size) {
        const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(ChunkSize, size - done));
        // The last read asks for whole sectors; the end of the file cuts it.
        const DWORD ask = static_cast<DWORD>(AlignUp(want));
        DWORD gotA = 0, gotB = 0;
        const bool readTest = ::ReadFile(test.Get(), a.get(), ask, gotA);
        if (!readTest || !::ReadFile(copy.Get(), b.get(), ask, gotB)) {
            result.Error = "Ze souboru " + (readTest ? copyPath : testPath) + " se nepodařilo číst: " +
                           Reason(GetLastError());
            break;
        }
        // A file that shrank meanwhile reads as zeros past its end.
        gotA = std::min(gotA, want);
        gotB = std::min(gotB, want);
        std::memset(a.get() + gotA, 0, want - gotA);
        std::memset(b.get() + gotB, 0, want - gotB);
        result.Differences += CountDifferences(a.get(), b.get(), want);
        done += want;
        Call(events.SetProgress, RoundDiv((done + BlockSize - 1) / BlockSize - 1, 1024));
        Call(events.Pump);
        if (IsStopped(events) && done < size) {
            result.Stopped = true;
            break;
        }
    }
    test.Close();  // read only: nothing to lose on a failed close
    copy.Close();
    Call(events.SetProgress, 0);
    Finish(result, testNumber);
    return result;
}

TTestResult TTestFolder::WriteTest(int testNumber, TRandom& random, const TTestEvents& events) {
    TTestResult result;
    random.Randomize();
    unsigned char pattern[PatternSize];
    random.FillNonZero(pattern, PatternSize);
    const int n = PatternSize + random.Random(500);
    const std::string path = PathOf(TestFileName);
    const std::int64_t size = FileSizeOf(path);
    if (folder_.empty() || size < 0) {
        result.Error = folder_.empty() ? NoFolderText() : MissingText(path);
        Finish(result, testNumber);
        return result;
    }
    const std::int64_t step = RoundDiv(size, n);

    auto fail = [&](const std::string& what) {
        result.Error = what + ": " + Reason(GetLastError());
        Finish(result, testNumber);
        return result;
    };
    {
        TFileGuard file(::CreateFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     OPEN_EXISTING));
        if (!file.Valid())
            return fail("Soubor " + path + " se nepodařilo otevřít");
        for (int i = 1; i < n; ++i) {
            DWORD written = 0;
            if (!::SetFilePointerEx(file.Get(), step * i, nullptr, FILE_BEGIN) ||
                !::WriteFile(file.Get(), pattern, PatternSize, written))
                return fail("Do souboru " + path + " se nepodařilo zapsat");
        }
        // The patterns go to the medium, where the read back looks for them.
        if (!::FlushFileBuffers(file.Get()) || !file.Close())
            return fail("Do souboru " + path + " se nepodařilo zapsat");
    }
    Call(events.Pump);
    // Places closer than a pattern overlap and the later write wins: what
    // each place must hold then comes from replaying the writes.
    std::vector<unsigned char> expected;
    if (step < PatternSize) {
        expected.resize(static_cast<std::size_t>(step * (n - 1) + PatternSize));
        for (int i = 1; i < n; ++i)
            std::memcpy(expected.data() + step * i, pattern, PatternSize);
    }
    {
        TFileGuard file(::CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                     FILE_FLAG_NO_BUFFERING));
        if (!file.Valid())
            return fail("Soubor " + path + " se nepodařilo otevřít");
        // Each place is read from the medium as the whole sectors around it.
        constexpr std::size_t window = 2 * Align;
        static_assert(PatternSize < Align, "a pattern spans at most two sectors");
        const TAlignedBytes read = AlignedBytes(window);
        for (int i = 1; i < n; ++i) {
            const std::int64_t place = step * i;
            const std::int64_t start = AlignDown(place);
            // Bytes the read does not bring stay zero, which no pattern holds.
            std::memset(read.get(), 0, window);
            DWORD got = 0;
            if (!::SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN) ||
                !::ReadFile(file.Get(), read.get(), static_cast<DWORD>(AlignUp(place + PatternSize) - start), got))
                return fail("Ze souboru " + path + " se nepodařilo číst");
            const unsigned char* want = expected.empty() ? pattern : expected.data() + place;
            result.Differences += CountDifferences(read.get() + (place - start), want, PatternSize);
        }
    }
    Finish(result, testNumber);
    return result;
}

std::int64_t TTestFolder::FileSizeOf(const std::string& path) const {
    TSearchRec found;
    if (FindFirst(path, faAnyFile, found) != 0)
        return -1;
    const std::int64_t size = found.Size;
    FindClose(found);
    return size;
}

bool TTestFolder::TestFileHasRequestedSize(int MB) const {
    return FileSizeOf(PathOf(TestFileName)) == std::int64_t{MB} * BytesPerMB;
}

void TTestFolder::SaveLog(const std::vector<std::string>& lines) const {
    const std::string path = PathOf(LogFileName);
    if (folder_.empty())
        throw EInOutError(NoFolderText(), static_cast<int>(ERROR_PATH_NOT_FOUND));
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    // The new log is written beside the old one and takes its place in one
    // step, so a failed write leaves the old log whole.
    const std::string fresh = PathOf(NewLogFileName);
    TUnfinishedFile unfinished(fresh);
    TFileGuard file(::CreateFile(fresh, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        unfinished.Keep();
        RaiseIo("Soubor " + path + " se nepodařilo zapsat", error);
    }
    DWORD written = 0;
    if (!::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), written) ||
        !::FlushFileBuffers(file.Get()) || !file.Close() ||
        !::MoveFileEx(fresh, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        RaiseIo("Soubor " + path + " se nepodařilo zapsat", GetLastError());
    unfinished.Keep();
}

TFolderName LocalFolderOf(const std::string& typed, const std::string& home) {
    TFolderName name;
    std::string path = Trim(typed);
    if (path.empty()) {
        name.Error = NoFolderText();
        return name;
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        if (path[0] != 'C' && path[0] != 'c') {
            name.Error = "Jednotka " + path.substr(0, 2) + " tu není: disk C: je kořenový systém souborů \"/\".";
            return name;
        }
        path = "/" + path.substr(2);  // "C:KELTest" also starts at the root
    } else if (path.rfind("//", 0) == 0) {
        name.Error = "Síťová cesta " + Trim(typed) +
                     " se tu nezadává: zadejte složku, do které je síťová složka připojena.";
        return name;
    } else if (path == "~" || path.rfind("~/", 0) == 0) {
        path = home + "/" + path.substr(1);
    } else if (path[0] != '/') {
        path = home + "/" + path;
    }
    // One "/" between names and none at the end, as a full path is shown.
    std::string tidy;
    for (char c : path)
        if (c != '/' || tidy.empty() || tidy.back() != '/')
            tidy += c;
    if (tidy.size() > 1 && tidy.back() == '/')
        tidy.pop_back();
    name.Path = tidy;
    return name;
}

int ReadCount(const std::string& text) { return StrToIntDef(text, 1); }

std::string ResultPrefix(int testNumber) { return "T" + IntToStr(testNumber) + "\t\t"; }

std::string ElapsedTimeText(TDateTime span) {
    int hour = 0, min = 0, sec = 0, msec = 0;
    DecodeTime(span, hour, min, sec, msec);
    const std::string sep(1, FormatSettings.TimeSeparator);
    return IntToStr(hour) + sep + IntToStr(min) + sep + IntToStr(sec) + sep + IntToStr(msec);
}

std::int64_t RoundDiv(std::int64_t a, std::int64_t b) {
    if (b <= 0)
        return 0;
    if (a < 0)
        return -RoundDiv(-a, b);
    std::int64_t q = a / b;
    const std::int64_t r2 = (a % b) * 2;
    if (r2 > b || (r2 == b && (q & 1)))
        ++q;
    return q;
}
