// The database grid over 100,000 rows of five columns on the SQLBase-kind
// bridge, on Qt's offscreen platform:
// - the rows shown with the background fetch, from the statement's run to
//   the last row in the grid: in a window just opened, and in a window that
//   shows the rows of an earlier run; beside the same rows fetched through
//   the query and the bridge alone (no grid);
// - moving a windowed grid to record 99,999 and back to record 0 (with its
//   columns fitted to the values read, fit:1, and without, fit:0), each on
//   a statement just run, so that the first move finds the result uncounted,
//   and then once more over the counted result;
//   beside it SQLite stepping the same statement from its first row to its
//   last, the least a move to the last record of an uncounted result reads.
//
//   QT_QPA_PLATFORM=offscreen ./bin/kel_grid_fetch_bench
//       --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//
// A profile of one side: callgrind with --collect-atstart=no and
// --toggle-collect='*ShowEveryRow*' (the grid) or '*FetchEveryRow*' (the
// bridge); the window's making and freeing stay outside.
//
// Under KEL_BENCH_SMOKE the table has 5,000 rows.

#include "CGDataS.h"
#include "CGDbGrid.h"
#include "Cp1250.h"
#include "CQueryZ.h"
#include "ShippedTexts.h"
#include "OffscreenBench.h"
#include "SqliteTestDb.h"
#include "WinDirs.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"

#include "BenchRatios.h"

#include <QApplication>
#include <sqlite3.h>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

int Rows() { return std::getenv("KEL_BENCH_SMOKE") ? 5000 : 100000; }

constexpr const char* kSelect = "SELECT ID, KOD, NAZEV, CENA, N FROM BIG ORDER BY ID";

double Ms(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

long MinorFaults() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return Usage.ru_minflt;
}

// The page faults of the timed part per iteration: memory touched for the
// first time costs the system's time, which the real time holds.
class TFaultCount {
public:
    void Start() { FStart = MinorFaults(); }
    void Stop() { FFaults += MinorFaults() - FStart; }
    void Report(benchmark::State& state) const {
        state.counters["faults"] = static_cast<double>(FFaults) / static_cast<double>(state.iterations());
    }

private:
    long FStart = 0;
    long FFaults = 0;
};

std::string BigScript() {
    return text::Cp1250ToUtf8(
               "CREATE TABLE BIG (ID INTEGER NOT NULL, KOD VARCHAR(10), NAZEV VARCHAR(40), CENA DECIMAL(15,2), "
               "N INTEGER);"
               "WITH RECURSIVE S(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM S WHERE I + 1 < " +
               std::to_string(Rows()) +
               ") INSERT INTO BIG SELECT I, 'K' || (I % 1000), 'Příliš žluťoučký kůň ' || I, I * 1.25, I % 7 "
               "FROM S;");
}

// A grid on a shown form bound to a query of its own, as a window has it.
struct GridWindow {
    explicit GridWindow(TGuptaOptions Options)
        : Db(std::make_unique<TKelDatabase>(nullptr)),
          Query(std::make_unique<TGuptaQuery>(nullptr)),
          Form(CreateUnique<TForm>(nullptr)) {
        Query->SetDatabase(Db.get());
        Query->SetResultSetMode(true);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 800, 600);
        Grid = new TGDbGrid(Form.get());
        Grid->SetName("grd");
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 800, 600);
        Grid->Loaded();
        Grid->SetGuptaOptions(Options);
        Source.reset(Create<TGuptaDataSource>(nullptr));
        Source->SetQuery(Query.get());
        Grid->SetDataSource(Source.get());
        Form->Show();
        QApplication::processEvents();
    }
    ~GridWindow() {
        Form.reset();
        Source.reset();
        Query.reset();
        Db.reset();
    }
    // A fresh run of the statement, the first window shown.
    void Run() {
        Query->SetActive(false);
        Query->SetSQL(kSelect);
        Query->Execute();
        Grid->Populate();
    }

    std::unique_ptr<TKelDatabase> Db;
    std::unique_ptr<TGuptaQuery> Query;
    TUniquePtr<TForm> Form;
    TGDbGrid* Grid = nullptr;
    TUniquePtr<TGuptaDataSource> Source;
};

// The statement run and every row shown.
[[gnu::noinline]] void ShowEveryRow(GridWindow& W) {
    W.Run();
    while (W.Grid->BackgroundActive())
        QApplication::processEvents();
    if (W.Grid->RowCount() - W.Grid->FixedRows() != Rows())
        throw std::runtime_error("the grid did not get every row");
}

// In a window just opened, which is made and freed outside the time.
void BM_GridBackgroundFetch(benchmark::State& state) {
    std::unique_ptr<GridWindow> W;
    TFaultCount Faults;
    for (auto _ : state) {
        state.PauseTiming();
        W.reset();
        W = std::make_unique<GridWindow>(TGuptaOptions{goAutoCreateColumn, goBackgroundFetch});
        Faults.Start();
        state.ResumeTiming();
        ShowEveryRow(*W);
        Faults.Stop();
    }
    Faults.Report(state);
    state.counters["rows/s"] =
               benchmark::Counter(static_cast<double>(Rows()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GridBackgroundFetch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The statement run again in a window that shows its rows, as a user runs
// it once more; run twice before, so that the cells' items a fill gives
// back are kept in rooms grown already, as in a window used for a while.
void BM_GridBackgroundRefetch(benchmark::State& state) {
    GridWindow W({goAutoCreateColumn, goBackgroundFetch});
    for (int Before = 0; Before < 2; ++Before) {
        W.Run();
        while (W.Grid->BackgroundActive())
            QApplication::processEvents();
    }
    TFaultCount Faults;
    for (auto _ : state) {
        Faults.Start();
        ShowEveryRow(W);
        Faults.Stop();
    }
    Faults.Report(state);
    state.counters["rows/s"] =
               benchmark::Counter(static_cast<double>(Rows()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GridBackgroundRefetch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same statement on a new query, every row fetched through the query
// and the bridge, nothing shown.
[[gnu::noinline]] void FetchEveryRow() {
    TKelDatabase Db(nullptr);
    TGuptaQuery Query(nullptr);
    Query.SetDatabase(&Db);
    Query.SetResultSetMode(true);
    Query.SetSQL(kSelect);
    int Fetched = Query.Execute() == fsRow ? 1 : 0;
    while (Query.FetchNext() == fsRow)
        ++Fetched;
    if (Fetched != Rows())
        throw std::runtime_error("the query did not fetch every row");
    Query.SetActive(false);
}

void BM_BridgeFetch(benchmark::State& state) {
    TFaultCount Faults;
    for (auto _ : state) {
        Faults.Start();
        FetchEveryRow();
        Faults.Stop();
    }
    Faults.Report(state);
    state.counters["rows/s"] =
               benchmark::Counter(static_cast<double>(Rows()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BridgeFetch)->Unit(benchmark::kMillisecond)->UseRealTime();

// A windowed grid, as the console's: to the last record and back to the
// first, each move timed on its own; with fit:1 its columns widen to the
// values of the rows read, as the console's do.
void BM_MoveToLastAndBack(benchmark::State& state) {
    GridWindow W({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows});
    W.Grid->SetFitColumnsToValues(state.range(0) != 0);
    double ToLast = 0, Back = 0, ToLastCounted = 0, BackCounted = 0;
    const int Last = Rows() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        W.Run();
        state.ResumeTiming();
        const Clock::time_point Start = Clock::now();
        W.Grid->GoToRecord(Last);
        const Clock::time_point AtLast = Clock::now();
        W.Grid->GoToRecord(0);
        const Clock::time_point AtFirst = Clock::now();
        // Once more, now that the result is counted.
        W.Grid->GoToRecord(Last);
        const Clock::time_point AtLastAgain = Clock::now();
        W.Grid->GoToRecord(0);
        const Clock::time_point AtFirstAgain = Clock::now();
        ToLast += Ms(AtLast - Start);
        Back += Ms(AtFirst - AtLast);
        ToLastCounted += Ms(AtLastAgain - AtFirst);
        BackCounted += Ms(AtFirstAgain - AtLastAgain);
        state.PauseTiming();
        if (W.Grid->FirstRecNo() != 0 || W.Grid->CurrentRecNo() < 0)
            throw std::runtime_error("the grid did not come back to the first record");
        state.ResumeTiming();
    }
    const double N = static_cast<double>(state.iterations());
    state.counters["to_last_ms"] = ToLast / N;
    state.counters["back_ms"] = Back / N;
    state.counters["counted_to_last_ms"] = ToLastCounted / N;
    state.counters["counted_back_ms"] = BackCounted / N;
}
BENCHMARK(BM_MoveToLastAndBack)->ArgName("fit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string DatabaseFile;

// SQLite alone: the statement run to its first row outside the time (the
// sort is done there, as in the grid's run), then stepped to its last row,
// each value read as the bridge reads it.
void BM_EngineStepsToLast(benchmark::State& state) {
    sqlite3* Db = nullptr;
    if (sqlite3_open_v2(DatabaseFile.c_str(), &Db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("the database did not open");
    sqlite3_stmt* Stmt = nullptr;
    sqlite3_prepare_v2(Db, kSelect, -1, &Stmt, nullptr);
    long long Sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_reset(Stmt);
        int Rc = sqlite3_step(Stmt);
        state.ResumeTiming();
        int Stepped = 0;
        for (; Rc == SQLITE_ROW; Rc = sqlite3_step(Stmt), ++Stepped)
            for (int C = 0; C < 5; ++C)
                Sum += sqlite3_column_type(Stmt, C) == SQLITE_TEXT ? sqlite3_column_bytes(Stmt, C)
                                                                    : sqlite3_column_int64(Stmt, C);
        if (Stepped != Rows())
            throw std::runtime_error("the statement did not give every row");
    }
    benchmark::DoNotOptimize(Sum);
    sqlite3_finalize(Stmt);
    sqlite3_close(Db);
}
BENCHMARK(BM_EngineStepsToLast)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::TOffscreenBenchmarks Benchmarks(argc, argv);
    if (!Benchmarks.ArgumentsTaken())
        return 1;
    SetProgramArguments({"-GUPTA"});
    // The fetch indicator's text.
    testkit::OpenShippedTexts();
    auto Db = std::make_unique<testkit::SqliteTestDb>("GRIDBNCH");
    testkit::Sqlite3Cli(Db->File(), BigScript());
    GetSharedDatabase().SetSqlDatabase(Db->Name());
    DatabaseFile = Db->File();
    bench::RunWithRatios({{"BM_GridBackgroundFetch", "BM_BridgeFetch"},
                          {"BM_GridBackgroundRefetch", "BM_BridgeFetch"},
                          {"BM_MoveToLastAndBack", "BM_EngineStepsToLast"}});
    benchmark::Shutdown();
    FreeSharedDatabase();
    return 0;
}
