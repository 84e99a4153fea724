// One keystroke of the quick find over a database grid of 100,000 rows
// sorted by a Czech name: the search in the query's order and the grid
// following to the row found, beside the query's binary search alone.
//
//   ./bin/kel_quickfind_bench --benchmark_enable_random_interleaving=true
//
// The rows come from the SQLBase-kind bridge over SQLite, sorted with the
// bridge's Czech collation; the grid shows a window of records and fetches
// the rest as it moves. Before every keystroke the processor's caches are
// flushed and the next text of a cycle of prefixes is typed, so that no
// search starts where the one before ended.

#include "BenchFixture.h"
#include "CGDataS.h"
#include "CGDbGrid.h"
#include "CGuptaEd.h"
#include "Cp1250.h"
#include "DialogRecorder.h"
#include "OffscreenBench.h"
#include "SqliteTestDb.h"
#include "WinDirs.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fFind.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int RowCount() { return std::getenv("KEL_BENCH_SMOKE") ? 2000 : 100000; }

// CARDS: NAME of a Czech noun and adjective and a number, spread over the rows.
std::string CardScript() {
    const char* nouns[] = {"čaj", "chléb", "hrnec", "ikona", "žehlička", "řetěz", "šroub", "sůl", "cukr", "cihla",
                           "čep", "dům", "ocel", "okno", "pánev", "rohlík", "tác", "uzel", "vidlička", "zámek"};
    const char* adjectives[] = {"červený", "bílý", "modrý", "žlutý", "černý", "šedý", "hnědý", "zelený", "malý", "nový"};
    std::string script = "CREATE TABLE CARDS (ID INTEGER NOT NULL, NAME VARCHAR(40), N INTEGER);"
                         "CREATE TABLE W1 (N INTEGER, T VARCHAR(20)); CREATE TABLE W2 (N INTEGER, T VARCHAR(20));";
    for (int i = 0; i < 20; ++i)
        script += "INSERT INTO W1 VALUES (" + std::to_string(i) + ", '" + nouns[i] + "');";
    for (int i = 0; i < 10; ++i)
        script += "INSERT INTO W2 VALUES (" + std::to_string(i) + ", '" + adjectives[i] + "');";
    script += "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < " +
              std::to_string(RowCount()) +
              ") INSERT INTO CARDS SELECT I, upper(W1.T) || ' ' || upper(W2.T) || ' ' || ((I * 7919) % 10007), I % 7 "
              "FROM N JOIN W1 ON W1.N = (I * 7) % 20 JOIN W2 ON W2.N = ((I / 20) * 3 + I) % 10;";
    return text::Cp1250ToUtf8(script);
}

// What is typed, one keystroke after another: prefixes of growing length
// over the whole alphabet of the names.
const std::vector<std::string>& Keystrokes() {
    static const std::vector<std::string> texts = {"Š", "ŠR", "ŠRO", "C", "CH", "CHL", "Ž", "ŽE", "ŽEH", "O",
                                                   "OC", "OCE", "T", "TÁ", "TÁC", "Č", "ČE", "ČEP", "H", "HR"};
    return texts;
}

void FlushCaches() {
    static std::vector<char> junk(64 << 20);
    for (std::size_t i = 0; i < junk.size(); i += 64)
        junk[i] = static_cast<char>(junk[i] + 1);
    benchmark::ClobberMemory();
}

// The database, and a grid on a form over the sorted cards with the quick
// find open on it, made once.
struct Bench {
    Bench() {
        SetProgramArguments({"-GUPTA"});
        db = std::make_unique<testkit::SqliteTestDb>("QFBENCH");
        testkit::Sqlite3Cli(db->File(), CardScript());
        GetSharedDatabase().SetSqlDatabase(db->Name());
        kel = std::make_unique<TKelDatabase>(nullptr);
        query = std::make_unique<TGuptaQuery>(nullptr);
        query->SetDatabase(kel.get());
        query->SetResultSetMode(true);
        form.reset(Create<TForm>(nullptr));
        form->SetBounds(10, 10, 600, 500);
        grid = new TGDbGrid(form.get());
        grid->SetName("grd");
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 600, 500);
        grid->Loaded();
        grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goForgetRows});
        source.reset(Create<TGuptaDataSource>(nullptr));
        source->SetQuery(query.get());
        grid->SetDataSource(source.get());
        form->Show();
        query->SetSQL("SELECT ID, NAME, N FROM CARDS ORDER BY NAME");
        query->Execute();
        grid->Populate();
        if (query->RowCount() != RowCount())
            throw std::runtime_error("not every row is in the result");
        ShowQuickFind(grid);
        if (!FrmFind)
            throw std::runtime_error("no quick find");
    }
    ~Bench() {
        if (FrmFind)
            FrmFind->Free();
        form.reset();
        source.reset();
        query.reset();
        kel.reset();
    }
    testkit::DialogRecorder boxes;
    std::unique_ptr<testkit::SqliteTestDb> db;
    std::unique_ptr<TKelDatabase> kel;
    std::unique_ptr<TGuptaQuery> query;
    TUniquePtr<TForm> form;
    TGDbGrid* grid = nullptr;
    TUniquePtr<TGuptaDataSource> source;
};

// A keystroke as the user makes it: the edit's text changes, the query is
// searched and the grid moves to the row found.
void BM_QuickFindKeystroke(benchmark::State& state) {
    Bench& b = ::bench::Fixture<Bench>();
    std::size_t next = 0;
    int moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FlushCaches();
        const std::string& text = Keystrokes()[next++ % Keystrokes().size()];
        const int before = b.query->RowNo;
        state.ResumeTiming();
        FrmFind->geFind->SetText(text);
        state.PauseTiming();
        moved += b.query->RowNo != before;
        if (b.grid->GridRowToRecNo(b.grid->Row()) != b.query->RowNo - 1)
            throw std::runtime_error("the grid did not follow");
        state.ResumeTiming();
    }
    state.counters["moved"] = benchmark::Counter(moved, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuickFindKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// The query's binary search for the same texts, without the window and the grid.
void BM_QueryFindValueAlone(benchmark::State& state) {
    Bench& b = ::bench::Fixture<Bench>();
    TGuptaColumn& name = b.query->FieldByName("NAME");
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FlushCaches();
        const std::string& text = Keystrokes()[next++ % Keystrokes().size()];
        state.ResumeTiming();
        benchmark::DoNotOptimize(b.query->FindValue(name, text, false, true, false, true));
    }
}
BENCHMARK(BM_QueryFindValueAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::TOffscreenBenchmarks benchmarks(argc, argv);
    if (!benchmarks.ArgumentsTaken())
        return 1;
    benchmarks.Run();
    ::bench::FreeFixture<Bench>();
    return 0;
}
