#include "BridgeFetch.h"

#include "BryUGFnc.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

void Check(std::int32_t err, const char* what) {
    if (err != 0)
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(err));
}

struct Column {
    std::vector<char> buffer;
    std::int32_t length = 0;
    std::uint8_t status = 0;
};

}  // namespace

void FetchThroughBridge(benchmark::State& state, const char* database, const char* user, const char* password,
                        const char* select, bool resultSetMode) {
    std::int32_t err = 0;
    TBryCursor cursor = 0;
    gfSqlConnect(err, cursor, database, user, password);
    Check(err, "connect");
    if (resultSetMode) {
        gfStartResultSetAndRestriction(err, cursor);
        Check(err, "result-set mode");
    }
    gfSqlPrepare(err, cursor, select);
    Check(err, "prepare");
    std::uint8_t count = 0;
    gfGetColumnsCount(err, cursor, count);
    Check(err, "column count");
    std::vector<Column> columns(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        std::uint8_t type = 0;
        std::int32_t length = 0;
        std::string name;
        std::uint16_t precision = 0, scale = 0;
        gfGetColumnDescription(err, cursor, static_cast<std::uint8_t>(i + 1), type, length, name, precision, scale);
        Check(err, "describe");
        // The query's layout: numbers 16, 32 or precision + 2, dates 30, texts their length.
        const std::int32_t size = type == bctInteger ? 16 : type == bctFloat ? 32 : type == bctDecimal ? precision + 2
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

}  // namespace bench
