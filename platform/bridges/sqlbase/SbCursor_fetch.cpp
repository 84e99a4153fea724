// Results: the rows of a select read forward from the statement, or kept
// for result-set mode, by position, backward and read through again.

#include "SbEngine.h"
#include "SbFunctions.h"
#include "SbText.h"

#include "BryUGFncTypes.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace sb {
namespace {

// Writes an integer as text; answers its length.
std::size_t IntegerText(char* out, long long v) {
    // A long long takes at most 20 characters with its sign, so the 24 bytes suffice and the error
    // code can be ignored. No terminating zero is written; callers go by the length.
    auto [end, ec] = std::to_chars(out, out + 24, v);
    (void)ec;
    return static_cast<std::size_t>(end - out);
}

// A number of a DECIMAL column at its scale (5 as 5.00); answers its
// length. A real too large for the digits of a DECIMAL reads as it comes.
std::size_t ScaledIntegerText(char* out, long long v, int scale) {
    // The room in out is not checked here: sign, digits and point take up to 21 bytes, so the
    // callers' 48 leave space for a scale of at most 27. Working on the digits keeps integers
    // beyond 2^53 exact, which a double would not.
    std::size_t n = IntegerText(out, v);
    out[n++] = '.';
    std::memset(out + n, '0', static_cast<std::size_t>(scale));
    return n + static_cast<std::size_t>(scale);
}

std::size_t ScaledRealText(char* out, std::size_t room, double v, int scale) {
    // Written as a negation so that NaN, for which the comparison is false, goes this way too.
    // Below 1e18 at most 18 digits stand before the point.
    if (!(std::fabs(v) < 1e18)) {
        const std::string text = FormatReal(v);
        const std::size_t n = std::min(text.size(), room);
        std::memcpy(out, text.data(), n);
        return n;
    }
    // The exact binary value is rounded: 2.5 at two decimals is 2.50, but 1.005 is 1.00, because
    // its double lies just below.
    auto [end, ec] = std::to_chars(out, out + room, v, std::chars_format::fixed, scale);
    (void)ec;
    // What rounds to nothing has no sign: -0.001 at two decimals is 0.00.
    if (*out == '-' && std::all_of(out + 1, end, [](char c) { return c == '0' || c == '.'; })) {
        std::memmove(out, out + 1, static_cast<std::size_t>(end - out - 1));
        --end;
    }
    return static_cast<std::size_t>(end - out);
}

// The internal date value of a text or number.
bool InternalDate(const char* text, std::size_t length, double& value) {
    // value is left alone when no date is recognised; the delivering methods then write no bytes
    // for the column.
    DateParts parts;
    DateKind kind = ParseAny(std::string_view(text, length), parts);
    if (kind == DateKind::None)
        return false;
    value = ToDayNumber(parts, kind);
    return true;
}

}  // namespace

// Puts the cursor before the first row: positions count from 0 and a current_ of -1 means no row
// yet. store_ is not cleared here, so it must be empty already, as Refresh sees to, or its rows
// would pass for the first ones of the new result.
void Cursor::StartResult() {
    active_ = true;
    resultMadeInSetMode_ = resultSetMode;
    live_ = true;
    stepped_ = false;
    next_ = 0;
    current_ = -1;
    cacheBase_ = 0;
}

bool Cursor::Step() {
    // The statement already stands on a row that was not handed out; it is given once without
    // stepping, or it would be skipped.
    if (stepped_) {
        stepped_ = false;
        return true;
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    // After SQLITE_DONE another sqlite3_step would run the select from its start again, so callers
    // check live_ before they step. The reset also takes away the column values, hence
    // currentLive_.
    live_ = false;
    currentLive_ = false;
    if (rc != SQLITE_DONE) {
        // The error is built before the reset, while the connection still describes this step.
        SbError e = MapSqliteError(db_->Handle(), rc, StatementKind::Select);
        sqlite3_reset(stmt_);
        throw e;
    }
    sqlite3_reset(stmt_);
    return false;
}

// Reads forward until the row at this position is kept. With rows 0 to 2 in the store,
// CacheUpTo(5) appends 3, 4 and 5; if the select ends sooner, the answer is false and what was
// read stays kept.
bool Cursor::CacheUpTo(long long row) {
    while (CachedEnd() <= row && live_ && Step())
        store_.Append(stmt_, stride_);
    return row < CachedEnd();
}

void Cursor::ForgetRows() {
    store_.Clear();
    // With the store empty, the next row appended will be the one at next_, so the base must move
    // there to keep row - cacheBase_ a valid index.
    cacheBase_ = next_;
}

// Reads the rest of a running select into the store, so that the statement is no longer needed for
// it. BeginWrite calls this before it takes the write lock.
void Cursor::Drain() {
    if (!live_)
        return;
    if (!resultSetMode && store_.Empty()) {
        // In forward mode rows already delivered are not kept; the current
        // row stays readable (long values) from the store.
        cacheBase_ = next_;
        // The current row goes in first, so the base is its position: with row 4 delivered and
        // next_ at 5, cacheBase_ becomes 4 and rows 4, 5, 6 and on are kept without a gap. This
        // must precede Step, which moves the statement off the row.
        if (currentLive_) {
            cacheBase_ = current_;
            store_.Append(stmt_, stride_);
        }
    }
    currentLive_ = false;
    while (Step())
        store_.Append(stmt_, stride_);
}

// Runs the select again with its bindings and keeps the whole new result, while the cursor stays
// at the same position numbers. The row found at a position may therefore be another one than
// before.
void Cursor::Refresh() {
    if (!active_ || !stmt_)
        return;
    long long next = next_, current = current_;
    store_.Clear();
    BindAll();
    StartResult();
    // Set mode is switched on just for Drain, to pass by its forward branch: currentLive_ may
    // still be true from the old run, and a row would be appended that is not part of the new one.
    // StartResult has by then recorded the cursor's own mode.
    bool keepMode = resultSetMode;
    resultSetMode = true;
    Drain();
    resultSetMode = keepMode;
    next_ = next;
    current_ = current;
}

void Cursor::TransactionEnded(bool commit) {
    (void)commit;
    if (!compiled_)
        return;
    // EndTransaction calls this before COMMIT or ROLLBACK runs, so the remaining rows are read
    // while the transaction still stands.
    if (preservation) {
        Drain();
        return;
    }
    // Without preservation the end of a transaction destroys compiled
    // statements and their result sets.
    Finalize();
}

long long Cursor::RowCount() {
    if (!InResultSetMode())
        throw Error(kBryErrResultSet, "kurzor není v režimu výsledkové sady");
    if (!active_)
        return 0;
    // The count is known once the select has been read to its end, so asking for it costs the
    // whole read. The end is a position in the result, so rows no longer kept are counted too.
    Drain();
    return CachedEnd();
}

long long Cursor::NumberOfRows() const {
    // For a select this is the position of the next row, thus the rows fetched so far when reading
    // forward: 3 after rows 0 to 2. MoveTo and FetchBack change it.
    if (tr_.command == Command::Select)
        return next_;
    return changes_;
}

void Cursor::MoveTo(long long row) {
    if (!InResultSetMode())
        throw Error(kBryErrResultSet, "kurzor není v režimu výsledkové sady");
    if (!active_)
        throw Error(kBryErrNoStatement);
    // Positions start at 0. A row ahead is reached by reading up to it; one before cacheBase_ is
    // no longer kept and cannot be had again.
    if (row < 0 || row < cacheBase_ || !CacheUpTo(row))
        throw Error(kBryErrResultSet, "řádek " + std::to_string(row));
    // No row is delivered yet: current_ stays where it is until the next Fetch.
    next_ = row;
}

// Fills the bound buffers straight from the row the statement stands on. Deliver does the same
// from the store, and the two must agree on formats and status, as a program cannot tell which of
// them served a row.
void Cursor::DeliverLive() {
    for (int i = 0; i < columns_; ++i) {
        FetchBuffer& b = buffers_[static_cast<std::size_t>(i)];
        if (!b.bound)
            continue;
        int type = sqlite3_column_type(stmt_, i);
        std::int32_t written = 0;
        std::uint8_t status = 0;
        auto cap = static_cast<std::size_t>(b.length);
        if (type == SQLITE_NULL) {
            // Dates go out as the bytes of a double, not as text. A numeric value is taken as the
            // internal date itself. For text that is no date, or a buffer shorter than the double,
            // the written length stays 0, since a part of a double would be useless.
            written = 0;
        } else if (b.code == bfcDateTime || b.code == bfcTime) {
            double value = 0;
            bool ok = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
            if (ok) {
                value = sqlite3_column_double(stmt_, i);
            } else {
                // The text is asked for before its byte count: sqlite3_column_text may convert the
                // value, and the count must be that of the converted form.
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
                ok = InternalDate(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)), value);
            }
            if (ok && cap >= sizeof value) {
                std::memcpy(b.buffer, &value, sizeof value);
                written = sizeof value;
            }
        } else if (type == SQLITE_INTEGER) {
            char text[48];
            const long long v = sqlite3_column_int64(stmt_, i);
            std::size_t n = b.scale >= 0 ? ScaledIntegerText(text, v, b.scale) : IntegerText(text, v);
            written = static_cast<std::int32_t>(std::min(n, cap));
            std::memcpy(b.buffer, text, static_cast<std::size_t>(written));
            // Status 2 tells of a value cut to the buffer: 123456 in a buffer of length 4 gives
            // 1234 with status 2.
            status = n > cap ? 2 : 0;
        } else if (type == SQLITE_FLOAT && b.scale >= 0) {
            char text[48];
            std::size_t n = ScaledRealText(text, sizeof text, sqlite3_column_double(stmt_, i), b.scale);
            written = static_cast<std::int32_t>(std::min(n, cap));
            std::memcpy(b.buffer, text, static_cast<std::size_t>(written));
            status = n > cap ? 2 : 0;
        } else if (type == SQLITE_FLOAT) {
            std::string text = FormatReal(sqlite3_column_double(stmt_, i));
            written = static_cast<std::int32_t>(std::min(text.size(), cap));
            std::memcpy(b.buffer, text.data(), static_cast<std::size_t>(written));
            status = text.size() > cap ? 2 : 0;
        } else if (type == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i));
            // WriteCp1250 is given the room and its result is taken as the length of the whole
            // converted text, so a cut shows as whole > cap.
            std::size_t whole = WriteCp1250(b.buffer, cap, text, n);
            written = static_cast<std::int32_t>(std::min(whole, cap));
            status = whole > cap ? 2 : 0;
        } else {
            const void* bytes = sqlite3_column_blob(stmt_, i);
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i));
            written = static_cast<std::int32_t>(std::min(n, cap));
            std::memcpy(b.buffer, bytes, static_cast<std::size_t>(written));
            status = n > cap ? 2 : 0;
        }
        // The zero comes after the data and is not part of the written length. A full buffer gets
        // it at index b.length, so the memory bound must be one byte longer than that.
        b.buffer[written] = '\0';
        if (b.fetched)
            *b.fetched = written;
        if (b.status)
            *b.status = status;
    }
}

// The row must be in the store. Text is copied as stored, without the conversion DeliverLive
// makes, so the store has to hold it converted already.
void Cursor::Deliver(long long row) {
    // stride_ counts the stored values of a row, including a hidden row number after the visible
    // columns; the loop stops at columns_, so that number is not delivered.
    values_.resize(static_cast<std::size_t>(stride_));
    store_.Read(row - cacheBase_, values_);
    for (int i = 0; i < columns_; ++i) {
        FetchBuffer& b = buffers_[static_cast<std::size_t>(i)];
        if (!b.bound)
            continue;
        const StoredValue& value = values_[static_cast<std::size_t>(i)];
        std::int32_t written = 0;
        std::uint8_t status = 0;
        auto cap = static_cast<std::size_t>(b.length);
        auto put = [&](const char* data, std::size_t n) {
            written = static_cast<std::int32_t>(std::min(n, cap));
            if (written)
                std::memcpy(b.buffer, data, static_cast<std::size_t>(written));
            status = n > cap ? 2 : 0;
        };
        if (value.type == SQLITE_NULL) {
            written = 0;
        } else if (b.code == bfcDateTime || b.code == bfcTime) {
            double internal = 0;
            bool ok = true;
            if (value.type == SQLITE_INTEGER)
                internal = static_cast<double>(value.integer);
            else if (value.type == SQLITE_FLOAT)
                internal = value.real;
            else
                ok = InternalDate(value.bytes, value.length, internal);
            if (ok && cap >= sizeof internal) {
                std::memcpy(b.buffer, &internal, sizeof internal);
                written = sizeof internal;
            }
        } else if (value.type == SQLITE_INTEGER) {
            char text[48];
            put(text, b.scale >= 0 ? ScaledIntegerText(text, value.integer, b.scale) : IntegerText(text, value.integer));
        } else if (value.type == SQLITE_FLOAT && b.scale >= 0) {
            char text[48];
            put(text, ScaledRealText(text, sizeof text, value.real, b.scale));
        } else if (value.type == SQLITE_FLOAT) {
            std::string text = FormatReal(value.real);
            put(text.data(), text.size());
        } else {
            put(value.bytes, value.length);
        }
        b.buffer[written] = '\0';
        if (b.fetched)
            *b.fetched = written;
        if (b.status)
            *b.status = status;
    }
}

// Serves the row at next_ from the store if it is kept, else from the running statement: directly
// in forward mode with an empty store, through the store otherwise. When a row is delivered,
// current_ takes its position and next_ goes one further.
int Cursor::Fetch() {
    if (!compiled_ || !active_)
        throw Error(kBryErrNoStatement, "kurzor nemá výsledek");
    // A long value loaded before belongs to the row being left; 0 makes LongSize load afresh, as
    // columns count from 1.
    longColumn_ = 0;
    // Forward mode keeps drained rows only until they are delivered.
    if (!resultSetMode && !store_.Empty() && next_ >= CachedEnd())
        ForgetRows();
    if (next_ >= cacheBase_ && next_ < CachedEnd()) {
        if (fetchThrough && resultSetMode)
            return FetchThrough(next_);
        Deliver(next_);
        currentLive_ = false;
        current_ = next_++;
        return kBryFetchRow;
    }
    if (next_ < cacheBase_)
        throw Error(kBryErrResultSet, "řádek " + std::to_string(next_) + " už kurzor nedrží");
    if (!resultSetMode && store_.Empty()) {
        // Forward fetching reads straight from the statement.
        if (live_ && Step()) {
            // Nothing is kept of this row, so the base goes past it. Should Drain or set mode
            // begin to keep rows next, the first one has the right position.
            cacheBase_ = next_ + 1;
            DeliverLive();
            currentLive_ = true;
            current_ = next_++;
            return kBryFetchRow;
        }
        currentLive_ = false;
        return kBryFetchEnd;
    }
    // CacheUpTo may step the statement off the row delivered last, so long values must no longer
    // be read from it.
    currentLive_ = false;
    if (!CacheUpTo(next_))
        return kBryFetchEnd;
    Deliver(next_);
    current_ = next_++;
    return kBryFetchRow;
}

namespace {

// Types must match too: an integer 1 replaced by a real 1.0 counts as a change. Two NULLs are
// equal by the default case.
bool SameValue(const StoredValue& a, const StoredValue& b) {
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case SQLITE_INTEGER:
        return a.integer == b.integer;
    case SQLITE_FLOAT:
        return a.real == b.real;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return a.length == b.length && (a.length == 0 || std::memcmp(a.bytes, b.bytes, a.length) == 0);
    default:
        return true;
    }
}

// Finalizes the statement on every way out, exceptions included. sqlite3_finalize does nothing
// with a null pointer, so an empty closer is fine.
struct StatementCloser {
    sqlite3_stmt* stmt = nullptr;
    ~StatementCloser() { sqlite3_finalize(stmt); }
};

}  // namespace

sqlite3_stmt* Cursor::PrepareAgain() {
    StatementCloser again;
    int rc = sqlite3_prepare_v2(db_->Handle(), tr_.sql.c_str(), static_cast<int>(tr_.sql.size()), &again.stmt,
                                nullptr);
    if (rc != SQLITE_OK)
        Fail(rc);
    BindAllTo(again.stmt);
    // Ownership passes to the caller; the closer is emptied first, or it would finalize the
    // statement being returned.
    return std::exchange(again.stmt, nullptr);
}

int Cursor::FetchThrough(long long row) {
    // The held row is read again by a statement of its own: the running one
    // may still have rows to hand out. A row of a table is found by its row
    // number, any other by its place in the result.
    StatementCloser again{PrepareAgain()};
    int rc = SQLITE_OK;
    // A vector of its own, because values_ is filled again below and by Deliver while the old
    // values are still needed.
    std::vector<StoredValue> before(static_cast<std::size_t>(stride_));
    store_.Read(row - cacheBase_, before);
    const bool byRowid = tr_.hiddenRowid;
    // The hidden row number is the last value of a stored row, the same column as stride_ - 1 in
    // the statement.
    const long long rowid = byRowid ? before.back().integer : 0;
    bool found = false;
    for (long long place = 0; (rc = sqlite3_step(again.stmt)) == SQLITE_ROW; ++place) {
        if (byRowid ? sqlite3_column_int64(again.stmt, stride_ - 1) == rowid : place == row) {
            found = true;
            break;
        }
    }
    // Leaving the loop without a match means a deleted row only if the select ran to its end; any
    // other code is an error, thrown before the position changes.
    if (!found && rc != SQLITE_DONE)
        throw MapSqliteError(db_->Handle(), rc, StatementKind::Select);
    longColumn_ = 0;
    currentLive_ = false;
    current_ = row;
    next_ = row + 1;
    // The position has moved past the missing row, so a loop of fetches goes on: with row 3
    // deleted, next_ is 4. The buffers keep their former contents.
    if (!found)
        return kBryFetchRowDeleted;
    // The old record stays in the store, so before still points at it.
    store_.Replace(row - cacheBase_, again.stmt, stride_);
    values_.resize(static_cast<std::size_t>(stride_));
    store_.Read(row - cacheBase_, values_);
    bool changed = false;
    // All stored values are compared, so a change in a column without a bound buffer is reported
    // as well.
    for (std::size_t i = 0; i < values_.size(); ++i)
        changed = changed || !SameValue(before[i], values_[i]);
    Deliver(row);
    return changed ? kBryFetchRowUpdated : kBryFetchRow;
}

// Brings a newly inserted row into the result if the select finds it. Without a hidden row number
// it cannot be recognised, and the whole result is read again.
void Cursor::AddInsertedRow(long long rowid) {
    if (!active_ || !stmt_)
        return;
    if (!tr_.hiddenRowid) {
        Refresh();
        return;
    }
    // A select still running when the insert came may have read the row.
    Drain();
    values_.resize(static_cast<std::size_t>(stride_));
    for (long long row = cacheBase_; row < CachedEnd(); ++row) {
        store_.Read(row - cacheBase_, values_);
        if (values_.back().integer == rowid)
            return;
    }
    StatementCloser again{PrepareAgain()};
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(again.stmt)) == SQLITE_ROW) {
        if (sqlite3_column_int64(again.stmt, stride_ - 1) == rowid) {
            // The row goes to the end whatever the order of the select, so the positions of the
            // rows already kept do not shift. If the select does not find it, nothing is added.
            store_.Append(again.stmt, stride_);
            return;
        }
    }
    if (rc != SQLITE_DONE)
        throw MapSqliteError(db_->Handle(), rc, StatementKind::Select);
}

// Steps next_ back and lets Fetch deliver: on row 5 it sets next_ to 4, and after the fetch
// current_ is 4 and next_ is 5 again.
int Cursor::FetchBack() {
    if (!compiled_ || !active_)
        throw Error(kBryErrNoStatement, "kurzor nemá výsledek");
    if (!InResultSetMode())
        throw Error(kBryErrResultSet, "zpětné čtení jen v režimu výsledkové sady");
    longColumn_ = 0;
    long long row = current_ - 1;
    // No row is current yet, as after MoveTo on a fresh result, so the row before next_ is meant:
    // MoveTo(10) and then back gives row 9.
    if (current_ < 0)
        row = next_ - 1;
    // Before the first row both positions return to the start, so a following Fetch gives row 0.
    if (row < 0) {
        next_ = 0;
        current_ = -1;
        return kBryFetchEnd;
    }
    next_ = row;
    return Fetch();
}

// Answers the size of the whole value, not of what is left to read. The value is loaded on the
// first call for a column and then held, so repeated calls keep the reading offset; asking for
// another column starts that one at 0. A NULL has size 0.
long long Cursor::LongSize(int column) {
    if (!active_ || current_ < 0)
        throw Error(kBryErrNoStatement, "kurzor nestojí na řádku");
    if (column < 1 || column > columns_)
        throw Error(kBryErrNoColumn, "sloupec " + std::to_string(column));
    if (!long_[static_cast<std::size_t>(column - 1)])
        throw Error(kBryErrLongValue, "sloupec " + std::to_string(column) + " nemá dlouhou hodnotu");
    if (longColumn_ != column) {
        longValue_.clear();
        int i = column - 1;
        if (currentLive_) {
            int type = sqlite3_column_type(stmt_, i);
            if (type == SQLITE_BLOB) {
                const char* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
                longValue_.assign(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
            } else if (type != SQLITE_NULL) {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
                // Text from the statement is converted here, whereas stored text is taken as it
                // is, so both ways give the same bytes.
                AppendCp1250(longValue_, text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
            }
        } else {
            values_.resize(static_cast<std::size_t>(stride_));
            store_.Read(current_ - cacheBase_, values_);
            const StoredValue& value = values_[static_cast<std::size_t>(i)];
            if (value.type == SQLITE_TEXT || value.type == SQLITE_BLOB)
                longValue_.assign(value.bytes, value.length);
            else if (value.type == SQLITE_INTEGER)
                longValue_ = std::to_string(value.integer);
            else if (value.type == SQLITE_FLOAT)
                longValue_ = FormatReal(value.real);
        }
        longColumn_ = column;
        longOffset_ = 0;
    }
    return static_cast<long long>(longValue_.size());
}

std::int32_t Cursor::ReadLong(int column, char* buffer, std::int32_t length) {
    // Called for its checks and for loading the value; the size is not needed. Successive calls
    // continue: a value of 10000 bytes read by 4096 gives 4096, 4096, 1808 and then 0. A negative
    // length reads nothing.
    LongSize(column);
    std::size_t n = std::min(longValue_.size() - longOffset_, static_cast<std::size_t>(std::max(length, 0)));
    std::memcpy(buffer, longValue_.data() + longOffset_, n);
    longOffset_ += n;
    return static_cast<std::int32_t>(n);
}

// Drops the held value, so a later read of the same column loads it again and starts from its
// beginning.
void Cursor::EndLong() {
    longColumn_ = 0;
    longValue_.clear();
    longOffset_ = 0;
}

// Answers false, with id untouched, when there is no current row, the select carries no hidden row
// number, or the row is no longer kept.
bool Cursor::CurrentRowId(long long& id) const {
    if (!active_ || current_ < 0 || !tr_.hiddenRowid)
        return false;
    if (currentLive_) {
        id = sqlite3_column_int64(stmt_, stride_ - 1);
        return true;
    }
    if (current_ < cacheBase_ || current_ >= CachedEnd())
        return false;
    values_.resize(static_cast<std::size_t>(stride_));
    store_.Read(current_ - cacheBase_, values_);
    id = values_.back().integer;
    return true;
}

}  // namespace sb
