/*
 * Drives one bridge cursor through the gf functions, so that tests can work with strings and
 * exceptions instead of buffers and error codes. Prepare describes the columns of a SELECT and
 * registers a buffer for each one that is not a long; Next and Back fetch into those buffers, and
 * Collect copies them into a Row. Every call but the disconnect passes its error code to Check,
 * which throws BridgeFailure. Each Prepare replaces the columns, so rows must be read before the
 * next statement is prepared.
 */
#include "FbBridgeClient.h"

namespace fbtest {

namespace {

std::string TextOf(int code) {
    char buffer[1025];
    std::uint16_t length = 0;
    gfsqletx(static_cast<std::uint16_t>(code), 1, buffer, sizeof(buffer), length);
    return std::string(buffer, length);
}

// Buffer sizes as the query lays out its columns.
std::int32_t BufferSizeOf(std::uint8_t type, std::int32_t length, std::uint16_t precision) {
    // Sizes are without the extra byte Prepare adds. A decimal of precision 10 gets 12; types not
    // listed take the length the bridge described.
    switch (type) {
    case bctInteger:
        return 16;
    case bctSmallint:
        return 6;
    case bctFloat:
        return 32;
    case bctDecimal:
        return precision + 2;
    case bctDate:
        return 30;
    case bctTime:
        return 12;
    case bctDateTime:
        return 32;
    default:
        return length;
    }
}

}  // namespace

// Zero is success; anything else is thrown with the bridge's own message for the code.
void Client::Check(std::int32_t err) {
    if (err != 0)
        throw BridgeFailure(err, TextOf(err));
}

Client::Client(const std::string& database, const std::string& user, const std::string& password) {
    std::int32_t err = 0;
    gfSqlConnect(err, cursor_, database.c_str(), user.c_str(), password.c_str());
    Check(err);
}

// The error is dropped here, since an exception leaving a destructor would end the test program.
Client::~Client() {
    if (cursor_) {
        std::int32_t err = 0;
        gfSqlDisConnect(err, cursor_);
    }
}

void Client::Prepare(const std::string& sql) {
    // Emptied first, so a statement other than a SELECT, or a failed prepare, leaves no columns of
    // the previous one behind.
    columns_.clear();
    std::int32_t err = 0;
    gfSqlPrepare(err, cursor_, sql.c_str());
    Check(err);
    // Only the low byte holds the command type to compare. Anything but a SELECT has no columns to
    // set up.
    if ((gfGetCommandType(err, cursor_) & 0xFF) != kBryCmdSelect) {
        Check(err);
        return;
    }
    std::uint8_t count = 0;
    gfGetColumnsCount(err, cursor_, count);
    Check(err);
    for (std::uint8_t i = 1; i <= count; ++i) {
        // Each column lives in its own heap object because the bridge is given the addresses of
        // its Fetched and Status; they must stay put while columns_ grows.
        auto column = std::make_unique<Column>();
        gfGetColumnDescription(err, cursor_, i, column->Type, column->Length, column->Name, column->Precision,
                               column->Scale);
        Check(err);
        // Long columns get no buffer; Collect reads them piece by piece after the fetch.
        if (column->Type != bctLong) {
            std::int32_t size = BufferSizeOf(column->Type, column->Length, column->Precision);
            column->Buffer.assign(static_cast<std::size_t>(size) + 1, 0);
            gfSetFetchBuffer(err, cursor_, i, column->Type == bctInteger ? bfcNumber : bfcText, column->Buffer.data(),
                             size & 0xFF, &column->Fetched, &column->Status);
            Check(err);
        }
        columns_.push_back(std::move(column));
    }
}

void Client::Execute() {
    std::int32_t err = 0;
    gfSqlExecute(err, cursor_);
    Check(err);
}

// Leaves no gap for binding between the two steps; a test with bind variables calls Prepare,
// binds, then calls Execute itself.
void Client::Run(const std::string& sql) {
    Prepare(sql);
    Execute();
}

// Reads what the last fetch left, so it is valid only right after a fetch that delivered a row.
Row Client::Collect() {
    Row row;
    std::int32_t err = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        Column& column = *columns_[i];
        if (column.Type == bctLong) {
            std::int32_t size = 0;
            auto number = static_cast<std::int32_t>(i + 1);
            gfGetLongSize(err, cursor_, number, size);
            Check(err);
            // A long of size 0 counts as null, so an empty long value cannot be told from a null
            // one.
            if (size == 0) {
                row.push_back(std::nullopt);
                continue;
            }
            std::string value(static_cast<std::size_t>(size), 0);
            std::int32_t offset = 0;
            while (offset < size) {
                std::int32_t got = 0;
                // Pieces are at most 32000 bytes: a value of 70000 takes reads of 32000, 32000 and
                // 6000.
                std::int32_t piece = size - offset > 32000 ? 32000 : size - offset;
                gfReadLong(err, cursor_, number, value.data() + offset, piece, got);
                Check(err);
                // A read that brings nothing ends the loop, which would otherwise never finish;
                // the resize below then cuts the value to what arrived.
                if (got == 0)
                    break;
                offset += got;
            }
            gfEndLong(err, cursor_);
            Check(err);
            value.resize(static_cast<std::size_t>(offset));
            row.push_back(value);
            continue;
        }
        // As with longs, nothing fetched is taken as null, so an empty text also comes back as
        // nullopt.
        if (column.Fetched == 0)
            row.push_back(std::nullopt);
        else
            row.push_back(std::string(column.Buffer.data(), static_cast<std::size_t>(column.Fetched)));
    }
    return row;
}

// Returns nullopt both at the end and on a deleted row; lastAnswer_ tells the two apart. It is set
// after Check, so a failed fetch leaves the earlier answer in place.
std::optional<Row> Client::Next() {
    std::int32_t err = 0;
    std::int32_t answer = gfSqlFetch(err, cursor_);
    Check(err);
    lastAnswer_ = answer;
    if (answer == kBryFetchEnd || answer == kBryFetchRowDeleted)
        return std::nullopt;
    return Collect();
}

std::optional<Row> Client::Back() {
    std::int32_t err = 0;
    std::int32_t answer = gfSqlFetchBk(err, cursor_);
    Check(err);
    lastAnswer_ = answer;
    if (answer == kBryFetchEnd || answer == kBryFetchRowDeleted)
        return std::nullopt;
    return Collect();
}

// Reads from the current position, not from the first row, and stops at a deleted row just as at
// the end.
std::vector<Row> Client::Rows() {
    std::vector<Row> rows;
    while (std::optional<Row> row = Next())
        rows.push_back(*row);
    return rows;
}

std::vector<Row> Client::Query(const std::string& sql) {
    Run(sql);
    return Rows();
}

// Throws unless the result is exactly one row of one column; a null in it is returned as nullopt.
std::optional<std::string> Client::Value(const std::string& sql) {
    std::vector<Row> rows = Query(sql);
    if (rows.size() != 1 || rows[0].size() != 1)
        throw BridgeFailure(-1, "not one value: " + sql);
    return rows[0][0];
}

// The length is passed along, so a value may contain zero bytes.
void Client::BindNumber(int number, const std::string& value, std::uint8_t type) {
    std::int32_t err = 0;
    gfBindDataByNummber(err, cursor_, number, value.data(), static_cast<std::int32_t>(value.size()), type);
    Check(err);
}

void Client::BindName(const std::string& name, const std::string& value, std::uint8_t type) {
    std::int32_t err = 0;
    gfBindDataByName(err, cursor_, name.c_str(), value.data(), static_cast<std::int32_t>(value.size()), type);
    Check(err);
}

void Client::Commit() {
    std::int32_t err = 0;
    gfSqlCommit(err, cursor_);
    Check(err);
}

void Client::Rollback() {
    std::int32_t err = 0;
    gfRollBack(err, cursor_);
    Check(err);
}

void Client::Preserve(bool on) {
    std::int32_t err = 0;
    gfSetCursorPreservationMode(err, cursor_, on ? 1 : 0);
    Check(err);
}

void Client::FetchThrough(bool on) {
    std::int32_t err = 0;
    gfSetFetchThrough(err, cursor_, on ? 1 : 0);
    Check(err);
}

// The adjusting tests switch this and Preserve on before they run the SELECT.
void Client::ResultSetMode(bool on) {
    std::int32_t err = 0;
    if (on)
        gfStartResultSetAndRestriction(err, cursor_);
    else
        gfStopResultSetAndRestriction(err, cursor_);
    Check(err);
}

std::int32_t Client::RowCount() {
    std::int32_t err = 0;
    std::int32_t rows = 0;
    gfGetResultSetRowCount(err, cursor_, rows);
    Check(err);
    return rows;
}

// Rows count from 0, and the next call of Next returns the row named: after MoveTo(0) it is the
// first.
void Client::MoveTo(std::int32_t row) {
    std::int32_t err = 0;
    gfMovePrtResultSet(err, cursor_, row);
    Check(err);
}

}  // namespace fbtest
