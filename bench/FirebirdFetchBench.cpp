// Fetch of a table through the Firebird bridge beside the same fetch through
// Firebird's object API, on a database of the embedded engine.
//
//   ./bin/kel_firebird_fetch_bench --benchmark_enable_random_interleaving=true
//
// Besides, 100,000 or 1,000,000 rows on a new cursor each time, in forward
// and in result-set mode, with the database file out of the system's cache.
//
// The bridge's rows arrive as texts in the column buffers the query laid
// out; the direct fetch leaves them in Firebird's message buffer, and its
// text form (the anchor of the bridge's figures) turns each value into the
// same text the bridge hands out, in column buffers of the same sizes.

#include "BenchRatios.h"
#include "BridgeFetch.h"
#include "FbValues.h"
#include "FirebirdTestDb.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// One value of the message as the bridge's text of it, in a column buffer
// of the query's size; answers its length.
int TextOfValue(const unsigned char* data, unsigned type, int scale, char* out, int capacity) {
    char text[64];
    const char* source = text;
    int length = 0;
    switch (type) {
    case SQL_VARYING: {
        std::uint16_t used = 0;
        std::memcpy(&used, data, sizeof used);
        source = reinterpret_cast<const char*>(data + sizeof used);
        length = used;
        break;
    }
    case SQL_LONG: {
        std::int32_t value = 0;
        std::memcpy(&value, data, sizeof value);
        length = fbbridge::FormatScaled(value, scale, text);
        break;
    }
    case SQL_INT64: {
        std::int64_t value = 0;
        std::memcpy(&value, data, sizeof value);
        length = fbbridge::FormatScaled(value, scale, text);
        break;
    }
    case SQL_DOUBLE: {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        length = fbbridge::FormatDouble(value, text);
        break;
    }
    case SQL_TYPE_DATE: {
        std::int32_t value = 0;
        std::memcpy(&value, data, sizeof value);
        length = fbbridge::FormatDate(value, text);
        break;
    }
    default: break;
    }
    length = std::min(length, capacity);
    std::memcpy(out, source, static_cast<std::size_t>(length));
    out[length] = 0;
    return length;
}

// The same rows straight from the object API into its message buffer, and
// with texts also into column buffers.
void FetchDirect(benchmark::State& state, bool scrollable, bool texts = false) {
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
    struct TField {
        unsigned Offset, NullOffset, Type;
        int Scale;
        std::vector<char> Buffer;
        int Length = 0;
    };
    std::vector<TField> layout;
    for (unsigned i = 0; i < fields; ++i) {
        const unsigned type = output->getType(&status, i) & ~1u;
        const int scale = output->getScale(&status, i);
        // The query's sizes: numbers 16, 32 or precision + 2, dates 30, texts their length.
        const unsigned size = type == SQL_VARYING ? output->getLength(&status, i)
                              : type == SQL_TYPE_DATE ? 30
                              : type == SQL_DOUBLE    ? 32
                              : scale < 0             ? 17
                                                      : 16;
        layout.push_back({output->getOffset(&status, i), output->getNullOffset(&status, i), type, scale,
                          std::vector<char>(size + 1)});
    }
    std::int64_t rows = 0;
    for (auto _ : state) {
        IResultSet* result = statement->openCursor(&status, transaction, nullptr, nullptr, output,
                                                   scrollable ? IStatement::CURSOR_TYPE_SCROLLABLE : 0);
        std::int64_t nulls = 0;
        while (result->fetchNext(&status, row.data()) == IStatus::RESULT_OK) {
            for (TField& field : layout) {
                const bool null = *reinterpret_cast<const std::int16_t*>(row.data() + field.NullOffset) != 0;
                nulls += null;
                if (texts)
                    field.Length = null ? 0
                                        : TextOfValue(row.data() + field.Offset, field.Type, field.Scale,
                                                      field.Buffer.data(), static_cast<int>(field.Buffer.size()) - 1);
            }
            ++rows;
        }
        result->close(&status);
        benchmark::DoNotOptimize(nulls);
        benchmark::DoNotOptimize(layout.data());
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
void BM_FirebirdDirectFetchTexts(benchmark::State& state) {
    FetchDirect(state, false, true);
}
void BM_FirebirdDirectFetchTextsScrollable(benchmark::State& state) {
    FetchDirect(state, true, true);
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
BENCHMARK(BM_FirebirdDirectFetchTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirebirdDirectFetchTextsScrollable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirebirdNewCursorFetch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirebirdNewCursorFetchResultSet)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RunWithRatios({{"BM_FirebirdBridgeFetch", "BM_FirebirdDirectFetchTexts"},
                          {"BM_FirebirdBridgeFetch", "BM_FirebirdDirectFetch"},
                          {"BM_FirebirdBridgeFetchResultSet", "BM_FirebirdDirectFetchTextsScrollable"},
                          {"BM_FirebirdBridgeFetchResultSet", "BM_FirebirdDirectFetchScrollable"}});
    benchmark::Shutdown();
    return 0;
}
