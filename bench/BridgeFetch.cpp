/*
 * Drives a bridge's cursor calls directly and times them for the fetch benchmarks. A cursor is
 * connected, its select prepared and a buffer bound to each result column; execute and fetch then
 * fill those same buffers row after row. One measurement repeats only execute and fetch on a
 * single prepared cursor, the other times the whole path from connect to disconnect after dropping
 * the database file from the page cache. Bridge errors checked on the way become exceptions.
 */
#include "BridgeFetch.h"

#include "BryUGFnc.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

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

// The bridge keeps pointers to all three members once they are bound, so a column must stay at its
// address until the last fetch.
struct Column {
    std::vector<char> buffer;
    std::int32_t length = 0;
    std::uint8_t status = 0;
};

TBryCursor Connect(const char* database, const char* user, const char* password, bool resultSetMode) {
    std::int32_t err = 0;
    TBryCursor cursor = 0;
    gfSqlConnect(err, cursor, database, user, password);
    Check(err, "connect");
    if (resultSetMode) {
        gfStartResultSetAndRestriction(err, cursor);
        Check(err, "result-set mode");
    }
    return cursor;
}

// Prepares select and lays out its column buffers as the query does.
std::vector<Column> Prepare(TBryCursor cursor, const std::string& select) {
    std::int32_t err = 0;
    gfSqlPrepare(err, cursor, select.c_str());
    Check(err, "prepare");
    std::uint8_t count = 0;
    gfGetColumnsCount(err, cursor, count);
    Check(err, "column count");
    // Sized once, before any address is handed out: growing the vector inside the loop would move
    // the length and status fields already bound. Returning it keeps the elements where they are.
    std::vector<Column> columns(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        std::uint8_t type = 0;
        std::int32_t length = 0;
        std::string name;
        std::uint16_t precision = 0, scale = 0;
        // The bridge counts columns from 1, the vector from 0.
        gfGetColumnDescription(err, cursor, static_cast<std::uint8_t>(i + 1), type, length, name, precision, scale);
        Check(err, "describe");
        // The query's layout: numbers 16, 32 or precision + 2, dates 30, texts their length.
        const std::int32_t size = type == bctInteger ? 16 : type == bctFloat ? 32 : type == bctDecimal ? precision + 2
                                                      : type == bctDate ? 30 : length;
        // One byte more than the size told to the bridge: a decimal of precision 15 is bound with
        // 17 bytes and gets a buffer of 18.
        columns[i].buffer.assign(static_cast<std::size_t>(size) + 1, 0);
        gfSetFetchBuffer(err, cursor, static_cast<std::uint8_t>(i + 1),
                         type == bctVarChar || type == bctDate ? bfcText : bfcNumber, columns[i].buffer.data(), size,
                         &columns[i].length, &columns[i].status);
        Check(err, "fetch buffer");
    }
    return columns;
}

// Executes and fetches every row; answers the rows and adds the bytes.
std::int64_t FetchAll(TBryCursor cursor, const std::vector<Column>& columns, std::int64_t& bytes) {
    std::int32_t err = 0;
    gfSqlExecute(err, cursor);
    Check(err, "execute");
    std::int64_t rows = 0;
    // Any result but a row ends the loop, so the error code is checked afterwards to tell the end
    // of the rows from a failed fetch.
    while (gfSqlFetch(err, cursor) == kBryFetchRow) {
        for (const Column& c : columns)
            bytes += c.length;
        ++rows;
    }
    Check(err, "fetch");
    return rows;
}

// The count runs from the start of the process, so callers take the difference of two readings.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

}  // namespace

std::string FetchSelect(long rows) {
    return "SELECT ID, NAME, AMOUNT, D, F FROM T WHERE ID < " + std::to_string(rows);
}

void FetchThroughBridge(benchmark::State& state, const char* database, const char* user, const char* password,
                        const std::string& select, bool resultSetMode) {
    TBryCursor cursor = Connect(database, user, password, resultSetMode);
    const std::vector<Column> columns = Prepare(cursor, select);
    std::int64_t rows = 0;
    for (auto _ : state) {
        std::int64_t bytes = 0;
        rows += FetchAll(cursor, columns, bytes);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(rows);
    std::int32_t err = 0;
    gfSqlDisConnect(err, cursor);
}

void DropFromPageCache(const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + file);
    // Dirty pages stay cached: written out first, every page can go.
    fdatasync(fd);
    // Offset 0 with length 0 covers the file to its end.
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

void FetchOnNewCursors(benchmark::State& state, const char* database, const char* user, const char* password,
                       const std::string& select, bool resultSetMode, const std::string& databaseFile) {
    std::int64_t rows = 0;
    double data = 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DropFromPageCache(databaseFile);
        // Read after the cache drop, so that the drop's own page faults are not counted.
        const long faultsBefore = MinorFaults();
        state.ResumeTiming();
        TBryCursor cursor = Connect(database, user, password, resultSetMode);
        const std::vector<Column> columns = Prepare(cursor, select);
        std::int64_t bytes = 0;
        rows += FetchAll(cursor, columns, bytes);
        data += static_cast<double>(bytes);
        std::int32_t err = 0;
        // Disconnects while the bound buffers still exist; they are freed at the end of the
        // iteration.
        gfSqlDisConnect(err, cursor);
        Check(err, "disconnect");
        faults += MinorFaults() - faultsBefore;
    }
    state.SetItemsProcessed(rows);
    // Gives the mean per iteration in millions of bytes: 3 iterations of 2,000,000 bytes each make
    // 6e6 / 3e6 = 2.
    const double n = static_cast<double>(state.iterations()) * 1e6;
    state.counters["data_MB"] = data / n;
    state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
}

}  // namespace bench
