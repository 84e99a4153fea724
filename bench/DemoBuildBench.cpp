// The demo database built on SQLite by kelbuilddb beside the engine's own
// replay of the builder's result: sqlite3 running the dump of a database the
// builder made (one transaction) into a new file, in the builder's journal
// mode (WAL) and in the rollback journal sqlite3 gives a new file. Each run starts from no database, as a first start of the system
// does; the ratio of the two is printed at the end.
//
//   ./bin/kel_demo_build_bench --benchmark_repetitions=9
//
//   KEL_BENCH_DIR   folder for the databases (default: a fresh temporary one)

#include "BenchRatios.h"
#include "ChildProcess.h"
#include "TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() { return fs::canonical("/proc/self/exe").parent_path(); }

void RemoveDatabase(const fs::path& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(file.string() + suffix);
}

testkit::ProgramRun Run(const fs::path& program, std::vector<std::string> arguments) {
    testkit::ProgramOptions options;
    options.Arguments = std::move(arguments);
    options.TimeoutSeconds = 300;
    return testkit::RunProgram(program, options);
}

struct TFolders {
    TFolders() {
        if (const char* folder = std::getenv("KEL_BENCH_DIR")) {
            path = fs::path(folder) / "kel-demo-build-bench";
            fs::create_directories(path);
        } else {
            temp = std::make_unique<testkit::TempDir>();
            path = temp->Path();
        }
        // The builder's result once, dumped as the script the replay runs.
        const testkit::ProgramRun built = Run(Builder(), {"--dir", path.string(), "--demo", "--replace", "DEMO"});
        if (built.ExitCode != 0)
            throw std::runtime_error("kelbuilddb failed: " + built.Err);
        const testkit::ProgramRun dump = Run("/usr/bin/sqlite3", {(path / "DEMO.db").string(), ".dump"});
        if (dump.ExitCode != 0)
            throw std::runtime_error("sqlite3 .dump failed: " + dump.Err);
        script = path / "DEMO.sql";
        std::ofstream(script, std::ios::binary) << dump.Out;
        RemoveDatabase(path / "DEMO.db");
    }
    ~TFolders() {
        std::error_code ignored;  // a folder of our own, gone or not
        if (!temp)
            fs::remove_all(path, ignored);
    }
    static fs::path Builder() { return ProgramFolder() / "kelbuilddb"; }

    std::unique_ptr<testkit::TempDir> temp;
    fs::path path, script;
};

TFolders& Folders() {
    static TFolders folders;
    return folders;
}

// Runs the program on each iteration, the database file gone before.
void TimeRuns(benchmark::State& state, const fs::path& file, const fs::path& program,
              const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        state.PauseTiming();
        RemoveDatabase(file);
        state.ResumeTiming();
        if (Run(program, arguments).ExitCode != 0)
            state.SkipWithError((program.filename().string() + " failed").c_str());
    }
}

void BM_BuilderSqlite(benchmark::State& state) {
    const TFolders& folders = Folders();
    TimeRuns(state, folders.path / "DEMO.db", TFolders::Builder(), {"--dir", folders.path.string(), "--demo", "DEMO"});
}
BENCHMARK(BM_BuilderSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplaySqlite(benchmark::State& state) {
    const TFolders& folders = Folders();
    const fs::path file = folders.path / "REPLAY.db";
    TimeRuns(state, file, "/usr/bin/sqlite3",
             {file.string(), "PRAGMA journal_mode=WAL", ".read " + folders.script.string()});
}
BENCHMARK(BM_ReplaySqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same replay into a file as sqlite3 makes it, with a rollback journal:
// each page written once, where the log of WAL mode holds it before the
// file does.
void BM_ReplaySqliteRollbackJournal(benchmark::State& state) {
    const TFolders& folders = Folders();
    const fs::path file = folders.path / "REPLAYRJ.db";
    TimeRuns(state, file, "/usr/bin/sqlite3", {file.string(), ".read " + folders.script.string()});
}
BENCHMARK(BM_ReplaySqliteRollbackJournal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::InitializeInterleaved(argc, argv);
    bench::RunWithRatios(
        {{"BM_BuilderSqlite", "BM_ReplaySqlite"}, {"BM_BuilderSqlite", "BM_ReplaySqliteRollbackJournal"}});
    benchmark::Shutdown();
    return 0;
}
