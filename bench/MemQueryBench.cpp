// The in-memory query over 100,000 rows of five columns with Czech names:
// loading them from the SQLBase-kind bridge, sorting them by the name and
// filtering them locally, beside the same ORDER BY that SQLite runs with
// the bridge's Czech collation over the same rows.
//
//   ./bin/kel_memquery_bench --benchmark_enable_random_interleaving=true
//
// Before every timed run the processor's caches are flushed, and a sort
// starts from the rows in the order they were loaded.

#include "Cp1250.h"
#include "CzCollation.h"
#include "SqliteTestDb.h"
#include "WinDirs.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cMOQuery.h"
#include "cQueryG.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Without ORDER BY, so the same text loads the rows and, with the clause appended, gives SQLite's
// sort. NAZEV must stay the third column: the checks read it by position, as column 2.
constexpr const char* kSelect = "SELECT ID, KOD, NAZEV, CENA, DATUM FROM GOODS";

// Set to any value, even an empty one, KEL_BENCH_SMOKE selects the small table.
int RowCount() { return std::getenv("KEL_BENCH_SMOKE") ? 2000 : 100000; }

// GOODS: names of two Czech words and a number, spread over the rows.
std::string GoodsScript() {
    // The loops below and the % 30 and % 20 of the join rely on exactly 30 nouns and 20
    // adjectives; a word added or dropped must change all of them.
    const char* nouns[] = {"čaj", "chléb", "Chalupa", "hrnec", "ikona", "žehlička", "řetěz", "šroub", "sůl", "Ďábel",
                           "cukr", "cihla", "Čep", "dům", "ústa", "ocel", "Okno", "pánev", "Rohlík", "tác",
                           "uzel", "vidlička", "zámek", "Žárovka", "kabát", "lžíce", "mýdlo", "nůž", "Hák", "čočka"};
    const char* adjectives[] = {"červený", "Bílý", "modrý", "žlutý", "černý", "šedý", "hnědý", "zelený", "růžový", "fialový",
                                "Velký", "malý", "dlouhý", "krátký", "úzký", "široký", "ostrý", "tupý", "nový", "starý"};
    std::string script = "CREATE TABLE GOODS (ID INTEGER NOT NULL, KOD VARCHAR(10), NAZEV VARCHAR(40), "
                         "CENA DECIMAL(15,2), DATUM DATE);"
                         "CREATE TABLE W1 (N INTEGER, T VARCHAR(20)); CREATE TABLE W2 (N INTEGER, T VARCHAR(20));";
    for (int i = 0; i < 30; ++i)
        script += "INSERT INTO W1 VALUES (" + std::to_string(i) + ", '" + nouns[i] + "');";
    for (int i = 0; i < 20; ++i)
        script += "INSERT INTO W2 VALUES (" + std::to_string(i) + ", '" + adjectives[i] + "');";
    // N counts from 0 to RowCount() - 1. As 7 and 30 share no factor, 30 consecutive rows take
    // each noun once, and the I / 30 term shifts the adjectives from block to block, so that 600
    // rows give all 600 pairs. For I = 31: noun 217 % 30 = 7, adjective (13 + 31) % 20 = 4, number
    // 5321, hence "šroub černý 5321", with KOD K31, CENA 11.47 and DATUM 2000-02-01.
    script += "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < " +
              std::to_string(RowCount()) +
              ") INSERT INTO GOODS SELECT I, 'K' || (I % 1000), W1.T || ' ' || W2.T || ' ' || ((I * 7919) % 10007), "
              "(I * 37 % 100000) / 100.0, date('2000-01-01', '+' || (I % 3000) || ' days') "
              "FROM N JOIN W1 ON W1.N = (I * 7) % 30 JOIN W2 ON W2.N = ((I / 30) * 13 + I) % 20;";
    // The words are taken as Cp1250 bytes; the finished script is converted once, as a whole.
    return text::Cp1250ToUtf8(script);
}

// The database and the shared connection, made once.
struct Bench {
    // The connection object comes last, once the program arguments, the filled table and the
    // shared database's name are in place.
    Bench() {
        SetProgramArguments({"-GUPTA"});
        db = std::make_unique<testkit::SqliteTestDb>("MQBENCH");
        testkit::Sqlite3Cli(db->File(), GoodsScript());
        GetSharedDatabase().SetSqlDatabase(db->Name());
        kel = std::make_unique<TKelDatabase>(nullptr);
    }
    std::unique_ptr<testkit::SqliteTestDb> db;
    // Declared after db, so it is destroyed before the database it works on.
    std::unique_ptr<TKelDatabase> kel;
};

// Built by the first benchmark that asks for it and kept until the program ends, so the table is
// filled only once.
Bench& TheBench() {
    static Bench bench;
    return bench;
}

// Pushes the rows out of the processor's caches.
void FlushCaches() {
    // Static, so that only the first call allocates the 64 MB. One byte in every 64 is changed,
    // which touches each cache line of that size; the buffer has to be larger than the processor's
    // last cache to push the rows out.
    static std::vector<char> junk(64 << 20);
    for (std::size_t i = 0; i < junk.size(); i += 64)
        junk[i] = static_cast<char>(junk[i] + 1);
    // Makes the compiler treat the writes above as seen, so they are not dropped.
    benchmark::ClobberMemory();
}

// The in-memory query with every row loaded, in the order of the table.
struct Loaded {
    Loaded() {
        mem.SetDatabase(TheBench().kel.get());
        mem.PrepareSql(kSelect);
        Load();
        loadedOrder.assign(mem.GetStore().VisibleRows.Data(), mem.GetStore().VisibleRows.Data() + mem.RowCount());
    }
    // Runs the SELECT afresh each time, so a timed call covers the query as well as the copying.
    // The old rows are cleared first; otherwise a second call would add to them and fail the count
    // below.
    void Load() {
        TGuptaQuery source(nullptr);
        source.SetDatabase(TheBench().kel.get());
        source.SetSQL(kSelect);
        source.Execute();
        mem.ClearRows();
        mem.LoadRowsFrom(source);
        mem.Execute();
        if (mem.RowCount() != RowCount())
            throw std::runtime_error("not every row was loaded");
    }
    // Puts back the row numbers only, the rows themselves do not move. The filter has to go first,
    // so that VisibleRows again has room for every saved number.
    void BackToLoadedOrder() {
        mem.GetStore().Unfilter();
        std::memcpy(mem.GetStore().VisibleRows.Data(), loadedOrder.data(), loadedOrder.size() * sizeof(std::int32_t));
    }
    TQueryMemOnly mem{nullptr};
    std::vector<std::int32_t> loadedOrder;
};

// The rate is rows times iterations over the timed seconds: 100,000 rows in 10 iterations taking 2
// s give 500,000 rows/s.
void RowsPerSecond(benchmark::State& state, double rows) {
    state.counters["rows/s"] = benchmark::Counter(rows * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

void BM_LoadRows(benchmark::State& state) {
    Loaded loaded;
    for (auto _ : state) {
        state.PauseTiming();
        FlushCaches();
        state.ResumeTiming();
        loaded.Load();
    }
    RowsPerSecond(state, RowCount());
}

// Compares neighbours with the Czech collation; equal names pass in either order, and so does a
// table of fewer than two rows.
void CheckSortedByName(TQueryMemOnly& mem) {
    for (int row = 1; row < mem.RowCount(); ++row)
        if (CzCompareStrings(mem.GetCellText(row - 1, 2), mem.GetCellText(row, 2), CurrentCzCollation()) > 0)
            throw std::runtime_error("the rows are not in the order of their names");
}

void BM_LocalSortByName(benchmark::State& state) {
    Loaded loaded;
    loaded.mem.sOrderBy = "NAZEV";
    for (auto _ : state) {
        state.PauseTiming();
        // Without this every iteration after the first would sort rows already in order.
        loaded.BackToLoadedOrder();
        FlushCaches();
        state.ResumeTiming();
        loaded.mem.SortByKeyList();
    }
    CheckSortedByName(loaded.mem);
    RowsPerSecond(state, RowCount());
}

// SQLite's sort is done when the first row comes: that alone is timed, and
// in the second form every row fetched through the bridge as well.
void SqliteOrderBy(benchmark::State& state, bool allRows) {
    TGuptaQuery query(nullptr);
    query.SetDatabase(TheBench().kel.get());
    query.SetResultSetMode(false);
    std::string first;
    for (auto _ : state) {
        state.PauseTiming();
        // Closes the previous iteration's result while the clock is stopped.
        query.SetOpen(false);
        FlushCaches();
        state.ResumeTiming();
        query.SetSQL(std::string(kSelect) + " ORDER BY NAZEV");
        std::uint8_t status = query.Execute();
        if (status != fsRow)
            throw std::runtime_error("no row");
        // Kept as a copy, since the fetches below move the query on to other rows.
        first = query.Columns(2)->BufferText();
        while (allRows && status == fsRow)
            status = query.Fetch();
    }
    // Done after the loop, outside the timing. Only the text of the first name is compared, so
    // rows with equal names may come in a different order on the two sides.
    Loaded check;
    check.mem.sOrderBy = "NAZEV";
    check.mem.SortByKeyList();
    if (check.mem.GetCellText(0, 2) != first)
        throw std::runtime_error("SQLite and the local sort begin with different names");
    RowsPerSecond(state, RowCount());
}

void BM_SqliteOrderByName(benchmark::State& state) { SqliteOrderBy(state, false); }
void BM_SqliteOrderByNameAllRows(benchmark::State& state) { SqliteOrderBy(state, true); }

void Filter(benchmark::State& state, const char* where) {
    Loaded loaded;
    loaded.mem.sWhere = where;
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from all the rows, not from those the last one kept.
        loaded.mem.GetStore().Unfilter();
        FlushCaches();
        state.ResumeTiming();
        loaded.mem.ApplyLocalFilter();
        kept = loaded.mem.RowCount();
    }
    // A condition that was ignored or matched nothing would still give a time, so it is refused
    // here; a new filter must keep some rows and drop some.
    if (kept == 0 || kept == RowCount())
        throw std::runtime_error(std::string("the filter kept all rows or none: ") + where);
    state.counters["kept"] = kept;
    // Counts the rows the filter had to go through, not those it kept.
    RowsPerSecond(state, RowCount());
}

// Noun 0 falls on each row whose ID is a multiple of 30: 3,334 of the 100,000.
void BM_FilterNamePrefix(benchmark::State& state) { Filter(state, "NAZEV LIKE 'čaj%'"); }
// The word is stored as "červený", so rows are kept only if LIKE ignores case, accented letters
// included; otherwise the check in Filter throws.
void BM_FilterNameContains(benchmark::State& state) { Filter(state, "NAZEV LIKE '%ČERVENÝ%'"); }
// Over 100,000 rows I * 37 % 100000 takes each value once, so 50001 to 99999 pass: 49,999 rows,
// about half.
void BM_FilterPrice(benchmark::State& state) { Filter(state, "CENA > 500"); }
void BM_FilterPriceOrName(benchmark::State& state) {
    Filter(state, "(CENA > 400 OR NAZEV LIKE 'chléb%') AND KOD <> 'K1'");
}

BENCHMARK(BM_LoadRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalSortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteOrderByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteOrderByNameAllRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterNamePrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterNameContains)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterPrice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterPriceOrName)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
