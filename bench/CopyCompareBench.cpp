// KelTester's copy plus compare against cp plus cmp on the same folder.
//
//   KEL_BENCH_DIR   folder to test in (default: a fresh temporary folder)
//   KEL_BENCH_MB    size of the test file in MB (default 256; 4 in a smoke run)
#include "ChildProcess.h"
#include "TempDir.h"
#include "uTester.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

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
        int mb = std::getenv("KEL_BENCH_SMOKE") ? 4 : 256;
        if (const char* size = std::getenv("KEL_BENCH_MB"))
            mb = std::atoi(size);
        TTestFolder(path.string()).CreateTestFile(mb, {});
    }
    ~TBenchFolder() {
        std::error_code ignored;  // a folder of our own, gone or not
        if (!temp)
            fs::remove_all(path, ignored);
    }
    std::unique_ptr<testkit::TempDir> temp;
    fs::path path;
};

TBenchFolder& Folder() {
    static TBenchFolder folder;
    return folder;
}

void KelTesterCopyCompare(benchmark::State& state) {
    TTestFolder folder(Folder().path.string());
    for (auto _ : state) {
        if (!folder.CopyTestFile().Copied)
            state.SkipWithError("copy failed");
        if (!folder.CompareTestFiles(1, {}).Passed)
            state.SkipWithError("compare failed");
    }
    state.SetBytesProcessed(state.iterations() * folder.FileSizeOf(folder.PathOf(TestFileName)));
}

void CpCmp(benchmark::State& state) {
    const fs::path test = Folder().path / TestFileName;
    const fs::path copy = Folder().path / CopyFileName;
    testkit::ProgramOptions cp, cmp;
    cp.Arguments = {test.string(), copy.string()};
    cmp.Arguments = {test.string(), copy.string()};
    cp.TimeoutSeconds = cmp.TimeoutSeconds = 600;
    for (auto _ : state) {
        if (testkit::RunProgram("/bin/cp", cp).ExitCode != 0)
            state.SkipWithError("cp failed");
        if (testkit::RunProgram("/usr/bin/cmp", cmp).ExitCode != 0)
            state.SkipWithError("cmp failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(test)));
}

BENCHMARK(KelTesterCopyCompare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CpCmp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Folder();  // the test file is made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
