// Fetch of 100,000 rows of five columns through the SQLBase-kind bridge's
// exports beside the same rows through the SQLite C API, on one prepared
// statement; and 100,000 or 1,000,000 rows on a new cursor each time, in
// forward and in result-set mode, with the database file out of the
// system's cache. And an amount column of 1,000,000 rows read as it is
// beside the same column through @ROUND(..., 4), as the stock-card list
// reads its stock values; the ratio of the two is printed at the end.
//
//   ./bin/kel_sqlite_fetch_bench --benchmark_enable_random_interleaving=true
//
// The bridge hands every value to column buffers as Windows-1250 text, as
// the query lays them out; the direct fetch reads SQLite's UTF-8 texts.

#include "BenchRatios.h"
#include "BridgeFetch.h"
#include "Cp1250.h"
#include "SqliteTestDb.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

bool Smoke() { return std::getenv("KEL_BENCH_SMOKE") != nullptr; }

// Rows of the table, and of the fetches on one statement.
long TableRows() { return Smoke() ? 2000 : 1000000; }
long WarmRows() { return Smoke() ? 2000 : 100000; }

const testkit::SqliteTestDb& Database() {
    static std::unique_ptr<testkit::SqliteTestDb> db = [] {
        auto created = std::make_unique<testkit::SqliteTestDb>("BENCH");
        sqlite3* handle = nullptr;
        sqlite3_open(created->File().c_str(), &handle);
        // SQLite keeps UTF-8; the source's literals are Windows-1250.
        std::string script = text::Cp1250ToUtf8(
                     "CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(40), AMOUNT DECIMAL(15,2), D DATE, "
                     "F DOUBLE PRECISION);"
                     "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < " +
                         std::to_string(TableRows()) +
                         ") INSERT INTO T SELECT I, 'Příliš žluťoučký kůň ' || I, I * 1.25, "
                         "date('2000-01-01', '+' || (I % 3000) || ' days'), I / 7.0 FROM N;");
        sqlite3_exec(handle, script.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(handle);
        return created;
    }();
    return *db;
}

void FetchThroughBridge(benchmark::State& state, bool resultSetMode) {
    bench::FetchThroughBridge(state, Database().Name().c_str(), "SYSADM", "QUELTR", bench::FetchSelect(WarmRows()),
                              resultSetMode);
}

void FetchDirect(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Database().File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, bench::FetchSelect(WarmRows()).c_str(), -1, &stmt, nullptr);
    std::int64_t rows = 0;
    for (auto _ : state) {
        std::int64_t bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < 5; ++i) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
                bytes += sqlite3_column_bytes(stmt, i);
            }
            ++rows;
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(rows);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void BM_BridgeFetch(benchmark::State& state) {
    FetchThroughBridge(state, false);
}
void BM_BridgeFetchResultSet(benchmark::State& state) {
    FetchThroughBridge(state, true);
}
void BM_DirectFetch(benchmark::State& state) {
    FetchDirect(state);
}

// One column of every row of the table, on one prepared statement.
void BM_PlainColumn(benchmark::State& state) {
    bench::FetchThroughBridge(state, Database().Name().c_str(), "SYSADM", "QUELTR", "SELECT AMOUNT FROM T", false);
}
void BM_RoundedColumn(benchmark::State& state) {
    bench::FetchThroughBridge(state, Database().Name().c_str(), "SYSADM", "QUELTR", "SELECT @ROUND(AMOUNT, 4) FROM T",
                              false);
}

// A new cursor for state.range(0) rows (the smoke run's table has fewer).
void FetchOnNewCursors(benchmark::State& state, bool resultSetMode) {
    const long rows = std::min<long>(state.range(0), TableRows());
    bench::FetchOnNewCursors(state, Database().Name().c_str(), "SYSADM", "QUELTR", bench::FetchSelect(rows),
                             resultSetMode, Database().File());
}
void BM_NewCursorFetch(benchmark::State& state) {
    FetchOnNewCursors(state, false);
}
void BM_NewCursorFetchResultSet(benchmark::State& state) {
    FetchOnNewCursors(state, true);
}

BENCHMARK(BM_DirectFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeFetchResultSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewCursorFetch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewCursorFetchResultSet)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundedColumn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::InitializeInterleaved(argc, argv);
    bench::RunWithRatios({{"BM_RoundedColumn", "BM_PlainColumn"}});
    benchmark::Shutdown();
    return 0;
}
