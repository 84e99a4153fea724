#pragma once
// The tester's work on a folder: the test file, its copy, the compare, the
// write test and the log, with the memo lines they report. Texts and paths
// are Windows-1250; a path is the folder as typed, "/" and the file name.

#include "DateTime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr const char* TestFileName = "Test.tsp";
inline constexpr const char* CopyFileName = "Test_.tsp";
inline constexpr const char* LogFileName = "Log.txt";
// The log being written, until it replaces the old one.
inline constexpr const char* NewLogFileName = "Log.txt.new";
inline constexpr std::int64_t BytesPerMB = 1048576;

// What the work asks of the window between its blocks.
struct TTestEvents {
    std::function<void()> Pump;                 // process pending input once
    std::function<bool()> Stopped;              // the STOP button was pressed
    std::function<void(int)> SetProgressMax;    // progress bar from 0 to this
    std::function<void(int)> SetProgress;
};

enum class TCreateOutcome { Created, Stopped };

struct TCopyResult {
    bool Copied = false;
    std::string Text;    // "Soubor byl zkopírován." or "Soubor se nepodařilo zkopírovat."
    std::string Reason;  // why a copy failed, when the system tells
    // Text with the reason on a line of its own.
    std::string Message() const;
};

// One compare or write test.
struct TTestResult {
    bool Passed = false;            // done to the end, no difference, no error
    bool Stopped = false;           // ended early by STOP
    std::int64_t Differences = 0;
    std::string Line;               // the memo line
    std::string Error;              // what failed; empty when nothing did
};

// The run time's pseudo-random generator.
class TRandom {
public:
    void Randomize();               // seeds from the clock
    int Random(int range);          // 0 .. range - 1
    // Each byte 1 + Random(255), as many draws as bytes.
    void FillNonZero(unsigned char* bytes, std::size_t count);
    std::uint32_t RandSeed = 0;
};

class TTestFolder {
public:
    explicit TTestFolder(std::string folder) : folder_(std::move(folder)) {}

    const std::string& Folder() const { return folder_; }
    std::string PathOf(const std::string& name) const {
        return folder_.empty() || folder_.back() != '/' ? folder_ + "/" + name : folder_ + name;
    }

    // Writes MB megabytes of random bytes 1..255 to the test file, creating
    // the folder with its parents, and flushes them to the medium. A size
    // beyond the free space is refused before anything is written. A stopped
    // or failed creation removes what it wrote. EInOutError when the folder
    // or the file cannot be made or written, or does not fit.
    TCreateOutcome CreateTestFile(int MB, const TTestEvents& events);
    // The copy is on the medium when it is reported made.
    TCopyResult CopyTestFile();
    // Compare and write test read the files from the medium, never from the
    // system's cache.
    TTestResult CompareTestFiles(int testNumber, const TTestEvents& events);
    TTestResult WriteTest(int testNumber, TRandom& random, const TTestEvents& events);
    // -1 when the file does not exist.
    std::int64_t FileSizeOf(const std::string& path) const;
    bool TestFileHasRequestedSize(int MB) const;
    // Every line followed by CR LF. EInOutError when the log cannot be
    // written; the old log then stays as it was.
    void SaveLog(const std::vector<std::string>& lines) const;
    // Makes the folder and its missing parents; false with the last error set.
    bool ForceFolder() const;

private:
    std::string folder_;
};

// The folder of this platform that a folder typed in the window names: a
// Windows form maps as "C:" for the root file system and "\" for "/", a
// relative folder lies in the home folder, and the result is the full path
// without a closing "/". Path is empty and Error tells why for a folder that
// names no place here (another drive letter, a network path, no text).
struct TFolderName {
    std::string Path;
    std::string Error;
};
TFolderName LocalFolderOf(const std::string& typed, const std::string& home);

// A decimal integer, or 1 for a text that is none.
int ReadCount(const std::string& text);
// "T" and the test number, two TABs.
std::string ResultPrefix(int testNumber);
// Hours, minutes, seconds and milliseconds of the span with the time
// separator, without leading zeros; whole days are dropped.
std::string ElapsedTimeText(TDateTime span);
// a / b rounded to the nearest integer, halves to even (a >= 0, b > 0).
std::int64_t RoundDiv(std::int64_t a, std::int64_t b);
