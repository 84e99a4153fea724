// Fetch of a table through the Firebird bridge beside the same fetch through
// Firebird's object API, on a database of the embedded engine.
//
//   ./bin/kel_firebird_fetch_bench --benchmark_enable_random_interleaving=true
//
// Besides, 100,000 or 1,000,000 rows on a new cursor each time, in forward
// and in result-set mode, with the database file out of the system's cache.
//
// The bridge's rows arrive as texts in the column buffers the query laid
// out; the direct fetch leaves them in Firebird's message buffer.

#include "BridgeFetch.h"
#include "FirebirdTestDb.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

bool Smoke() { return std::getenv("KEL_BENCH_SMOKE") != nullptr; }

// Rows of the table, and of the fetches on one statement.
long TableRows() { return Smoke() ? 2000 : 1000000; }
long WarmRows() { return Smoke() ? 2000 : 50000; }

// One database with the table, made once per run.
const testkit::FirebirdTestDb& Database() {
    static std::unique_ptr<testkit::FirebirdTestDb> db = [] {
        auto created = std::make_unique<testkit::FirebirdTestDb>("BENCH");
        created->IsqlOrThrow(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), AMOUNT NUMERIC(15,2), D DATE, "
            "F DOUBLE PRECISION); COMMIT;"
            "SET TERM ^ ;"
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " +
            std::to_string(TableRows()) +
            ") DO BEGIN INSERT INTO T VALUES (:I, 'Příliš žluťoučký kůň ' || :I, :I * 1.25, "
            "DATEADD(MOD(:I, 3000) DAY TO DATE '2000-01-01'), :I / 7.0); I = I + 1; END END^"
            "SET TERM ; ^ COMMIT;");
        return created;
    }();
    return *db;
}

void FetchThroughBridge(benchmark::State& state, bool resultSetMode) {
    bench::FetchThroughBridge(state, Database().File().c_str(), "SYSDBA", "vorpaldun", bench::FetchSelect(WarmRows()),
                              resultSetMode);
}

// The same rows straight from the object API into its message buffer.
void FetchDirect(benchmark::State& state, bool scrollable) {
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&status, isc_dpb_lc_ctype, "WIN1250");
    IAttachment* attachment = master->getDispatcher()->attachDatabase(
        &status, Database().File().c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    dpb->dispose();
    ITransaction* transaction = attachment->startTransaction(&status, 0, nullptr);
    IStatement* statement = attachment->prepare(&status, transaction, 0, bench::FetchSelect(WarmRows()).c_str(), 3, 0);
    IMessageMetadata* output = statement->getOutputMetadata(&status);
    std::vector<unsigned char> row(output->getMessageLength(&status));
    unsigned fields = output->getCount(&status);
    std::vector<unsigned> nullOffsets(fields);
    for (unsigned i = 0; i < fields; ++i)
        nullOffsets[i] = output->getNullOffset(&status, i);
    std::int64_t rows = 0;
    for (auto _ : state) {
        IResultSet* result = statement->openCursor(&status, transaction, nullptr, nullptr, output,
                                                   scrollable ? IStatement::CURSOR_TYPE_SCROLLABLE : 0);
        std::int64_t nulls = 0;
        while (result->fetchNext(&status, row.data()) == IStatus::RESULT_OK) {
            for (unsigned offset : nullOffsets)
                nulls += *reinterpret_cast<const std::int16_t*>(row.data() + offset);
            ++rows;
        }
        result->close(&status);
        benchmark::DoNotOptimize(nulls);
    }
    state.SetItemsProcessed(rows);
    output->release();
    statement->free(&status);
    transaction->commit(&status);
    attachment->detach(&status);
}

void BM_FirebirdBridgeFetch(benchmark::State& state) {
    FetchThroughBridge(state, false);
}
void BM_FirebirdDirectFetch(benchmark::State& state) {
    FetchDirect(state, false);
}
void BM_FirebirdBridgeFetchResultSet(benchmark::State& state) {
    FetchThroughBridge(state, true);
}
void BM_FirebirdDirectFetchScrollable(benchmark::State& state) {
    FetchDirect(state, true);
}

// A new cursor for state.range(0) rows (the smoke run's table has fewer).
void FetchOnNewCursors(benchmark::State& state, bool resultSetMode) {
    const long rows = std::min<long>(state.range(0), TableRows());
    bench::FetchOnNewCursors(state, Database().File().c_str(), "SYSDBA", "vorpaldun", bench::FetchSelect(rows),
                             resultSetMode, Database().File());
}
void BM_FirebirdNewCursorFetch(benchmark::State& state) {
    FetchOnNewCursors(state, false);
}
void BM_FirebirdNewCursorFetchResultSet(benchmark::State& state) {
    FetchOnNewCursors(state, true);
}

BENCHMARK(BM_FirebirdBridgeFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirebirdDirectFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirebirdBridgeFetchResultSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirebirdDirectFetchScrollable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirebirdNewCursorFetch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirebirdNewCursorFetchResultSet)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
