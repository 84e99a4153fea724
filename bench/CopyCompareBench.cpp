// KelTester's copy plus compare against cp, sync and cmp on the same folder.
//
// Both sides start each run alike: the copy does not exist yet (a fresh file
// is written) and the test file is not in the system's cache. KelTester's
// copy is on the medium before it is reported made, and its compare reads
// both files from the medium; cp leaves its copy in the cache, where cmp
// reads it.
//
//   KEL_BENCH_DIR   folder to test in (default: a fresh temporary folder)
//   KEL_BENCH_MB    sizes of the test file in MB, comma-separated
//                   (default 256,1024; 4 in a smoke run)
// Each side reports the milliseconds of its copy (copy_ms) and of its
// compare (compare_ms) beside the whole run.
// The runs of both sides are interleaved at random unless the command line
// turns it off.
#include "BenchRatios.h"
#include "ChildProcess.h"
#include "DiskImage.h"
#include "TempDir.h"
#include "uTester.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TBenchFolder {
    TBenchFolder() {
        if (const char* folder = std::getenv("KEL_BENCH_DIR")) {
            path = fs::path(folder) / "keltester-bench";
            fs::create_directories(path);
        } else {
            temp = std::make_unique<testkit::TempDir>();
            path = temp->Path();
        }
    }
    ~TBenchFolder() {
        std::error_code ignored;  // a folder of our own, gone or not
        if (!temp)
            fs::remove_all(path, ignored);
    }
    // The folder of one size, with its test file made once.
    fs::path Of(int mb) const {
        const fs::path folder = path / (std::to_string(mb) + "MB");
        if (!fs::exists(folder / TestFileName))
            TTestFolder(folder.string()).CreateTestFile(mb, {});
        return folder;
    }
    std::unique_ptr<testkit::TempDir> temp;
    fs::path path;
};

TBenchFolder& Bench() {
    static TBenchFolder folder;
    return folder;
}

std::vector<int> Sizes() {
    std::string list = std::getenv("KEL_BENCH_SMOKE") ? "4" : "256,1024";
    if (const char* sizes = std::getenv("KEL_BENCH_MB"))
        list = sizes;
    std::vector<int> sizes;
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ',');)
        if (int mb = std::atoi(item.c_str()); mb > 0)
            sizes.push_back(mb);
    return sizes;
}

// Seconds of the two halves of a run, reported beside the whole.
class THalves {
public:
    void Start() { start_ = Clock::now(); }
    void FirstDone() { first_ += Seconds(); }
    void SecondDone() { second_ += Seconds(); }
    void Report(benchmark::State& state, const char* first, const char* second) const {
        const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters[first] = benchmark::Counter(first_ * 1000 / runs);
        state.counters[second] = benchmark::Counter(second_ * 1000 / runs);
    }

private:
    using Clock = std::chrono::steady_clock;
    double Seconds() {
        const Clock::time_point now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - start_).count();
        start_ = now;
        return seconds;
    }
    Clock::time_point start_;
    double first_ = 0, second_ = 0;
};

// No copy yet, and the test file to be read from the medium.
void ColdStart(benchmark::State& state, const fs::path& folder) {
    state.PauseTiming();
    fs::remove(folder / CopyFileName);
    testkit::DropFromCache(folder / TestFileName);
    state.ResumeTiming();
}

void KelTesterCopyCompare(benchmark::State& state, int mb) {
    const fs::path path = Bench().Of(mb);
    TTestFolder folder(path.string());
    THalves halves;
    for (auto _ : state) {
        ColdStart(state, path);
        halves.Start();
        if (!folder.CopyTestFile().Copied)
            state.SkipWithError("copy failed");
        halves.FirstDone();
        if (!folder.CompareTestFiles(1, {}).Passed)
            state.SkipWithError("compare failed");
        halves.SecondDone();
    }
    halves.Report(state, "copy_ms", "compare_ms");
    state.SetBytesProcessed(state.iterations() * std::int64_t{mb} * BytesPerMB);
}

void CpSyncCmp(benchmark::State& state, int mb) {
    const fs::path path = Bench().Of(mb);
    const fs::path test = path / TestFileName;
    const fs::path copy = path / CopyFileName;
    testkit::ProgramOptions cp, sync, cmp;
    cp.Arguments = {test.string(), copy.string()};
    sync.Arguments = {copy.string()};
    cmp.Arguments = {test.string(), copy.string()};
    cp.TimeoutSeconds = sync.TimeoutSeconds = cmp.TimeoutSeconds = 600;
    THalves halves;
    for (auto _ : state) {
        ColdStart(state, path);
        halves.Start();
        if (testkit::RunProgram("/bin/cp", cp).ExitCode != 0)
            state.SkipWithError("cp failed");
        if (testkit::RunProgram("/bin/sync", sync).ExitCode != 0)
            state.SkipWithError("sync failed");
        halves.FirstDone();
        state.PauseTiming();
        testkit::DropFromCache(test);
        testkit::DropFromCache(copy);
        state.ResumeTiming();
        halves.Start();
        if (testkit::RunProgram("/usr/bin/cmp", cmp).ExitCode != 0)
            state.SkipWithError("cmp failed");
        halves.SecondDone();
    }
    halves.Report(state, "copy_ms", "compare_ms");
    state.SetBytesProcessed(state.iterations() * std::int64_t{mb} * BytesPerMB);
}

}  // namespace

int main(int argc, char** argv) {
    bench::InitializeInterleaved(argc, argv);
    std::vector<bench::TRatio> ratios;
    for (int mb : Sizes()) {
        Bench().Of(mb);  // the test files are made before any timing
        const std::string size = "/" + std::to_string(mb) + "MB";
        benchmark::RegisterBenchmark(("KelTesterCopyCompare" + size).c_str(), KelTesterCopyCompare, mb)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("CpSyncCmp" + size).c_str(), CpSyncCmp, mb)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        ratios.push_back({"KelTesterCopyCompare" + size, "CpSyncCmp" + size});
    }
    bench::RunWithRatios(ratios);
    benchmark::Shutdown();
    return 0;
}
