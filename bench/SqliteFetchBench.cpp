// Fetch of 100,000 rows of five columns through the SQLBase-kind bridge's
// exports beside the same rows through the SQLite C API.
//
//   ./bin/kel_sqlite_fetch_bench
//
// The bridge hands every value to column buffers as Windows-1250 text, as
// the query lays them out; the direct fetch reads SQLite's UTF-8 texts.

#include "BryUGFnc.h"
#include "Cp1250.h"
#include "SqliteTestDb.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kSelect = "SELECT ID, NAME, AMOUNT, D, F FROM T";

int RowCount() {
    return std::getenv("KEL_BENCH_SMOKE") ? 2000 : 100000;
}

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
                         std::to_string(RowCount()) +
                         ") INSERT INTO T SELECT I, 'Příliš žluťoučký kůň ' || I, I * 1.25, "
                         "date('2000-01-01', '+' || (I % 3000) || ' days'), I / 7.0 FROM N;");
        sqlite3_exec(handle, script.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(handle);
        return created;
    }();
    return *db;
}

void Check(std::int32_t err, const char* what) {
    if (err != 0)
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(err));
}

void FetchThroughBridge(benchmark::State& state, bool resultSetMode) {
    std::int32_t err = 0;
    TBryCursor cursor = 0;
    gfSqlConnect(err, cursor, Database().Name().c_str(), "SYSADM", "QUELTR");
    Check(err, "connect");
    if (resultSetMode) {
        gfStartResultSetAndRestriction(err, cursor);
        Check(err, "result-set mode");
    }
    gfSqlPrepare(err, cursor, kSelect);
    Check(err, "prepare");
    std::uint8_t count = 0;
    gfGetColumnsCount(err, cursor, count);
    struct Column {
        std::vector<char> buffer;
        std::int32_t length = 0;
        std::uint8_t status = 0;
    };
    std::vector<Column> columns(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        std::uint8_t type = 0;
        std::int32_t length = 0;
        std::string name;
        std::uint16_t precision = 0, scale = 0;
        gfGetColumnDescription(err, cursor, static_cast<std::uint8_t>(i + 1), type, length, name, precision, scale);
        Check(err, "describe");
        // The query's layout: numbers 16, 32 or precision + 2, dates 30, texts their length.
        std::int32_t size = type == bctInteger ? 16 : type == bctFloat ? 32 : type == bctDecimal ? precision + 2
                                                : type == bctDate ? 30 : length;
        columns[i].buffer.assign(static_cast<std::size_t>(size) + 1, 0);
        gfSetFetchBuffer(err, cursor, static_cast<std::uint8_t>(i + 1),
                         type == bctVarChar || type == bctDate ? bfcText : bfcNumber, columns[i].buffer.data(), size,
                         &columns[i].length, &columns[i].status);
        Check(err, "fetch buffer");
    }
    std::int64_t rows = 0;
    for (auto _ : state) {
        gfSqlExecute(err, cursor);
        Check(err, "execute");
        std::int64_t bytes = 0;
        while (gfSqlFetch(err, cursor) == kBryFetchRow) {
            for (const Column& c : columns)
                bytes += c.length;
            ++rows;
        }
        Check(err, "fetch");
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(rows);
    gfSqlDisConnect(err, cursor);
}

void FetchDirect(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Database().File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr);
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

BENCHMARK(BM_DirectFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeFetchResultSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
