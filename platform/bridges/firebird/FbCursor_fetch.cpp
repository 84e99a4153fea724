// Results: rows read forward, or by position from the rows kept here, read
// again (fetch-through), and the current row's values and long values.

#include "FbCursor.h"

#include "FbDatabase.h"
#include "FbErrors.h"
#include "FbValues.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>

namespace fbbridge {

namespace {

// Hands a result's rows to the caller forward, backward or by position, and turns the current row
// into text and long values. A scrollable cursor reads through store_, which CacheUpTo fills from
// the engine only as far as needed; any other reads straight into row_. position_ counts the
// current row from 1 and is -1 after the end, while nextRow_ is the zero-based index the next
// scrollable Fetch reads, so MoveTo changes no values until then. With linesResult_ set, the rows
// are the strings in lines_ and no engine result is used. A long value stays open between ReadLong
// calls until CloseLong.
constexpr unsigned kCharsetOctets = 1;

}  // namespace

void FbCursor::CloseResult() {
    CloseLong();
    if (result_) {
        try {
            Status status;
            result_->close(&status);
            // A successful close releases the interface itself, so the pointer is only dropped; a
            // second release would touch a freed object.
            result_ = nullptr;
        } catch (const Firebird::FbException&) {
            ReleaseQuietly(result_);  // a cursor the transaction's end closed already
        }
    }
    onRow_ = false;
    atEnd_ = false;
    store_.Clear();
    // Fetch rereads rows up to this position, so a new result must start again from none.
    readUpTo_ = 0;
    linesResult_ = false;
    lines_.clear();
    lineIndex_ = -1;
}

// Makes the row at a zero-based index available in store_ and tells whether it exists. Index 4
// with two rows stored fetches up to three more. Rows arrive in incoming_, not row_, so reading
// ahead leaves the current row's values alone. A negative index fetches nothing and gives false.
bool FbCursor::CacheUpTo(int32_t index) {
    if (incoming_.size() != row_.size())
        incoming_.resize(row_.size());
    while (store_.Rows() <= index && !exhausted_) {
        if (result_->fetchNext(&fetchStatus_, incoming_.data()) != Firebird::IStatus::RESULT_OK) {
            // Remembered so that later calls are answered from the stored rows and do not fetch
            // past the end.
            exhausted_ = true;
            break;
        }
        store_.Append(incoming_.data());
    }
    return index >= 0 && index < store_.Rows();
}

// Forward reads index nextRow_, backward the row before the current one: at position_ 3 that is
// index 1, the second row. If a scrollable cursor has no such row, position_ and row_ stay as they
// were, and the callers decide what the end means.
int FbCursor::FetchStep(int direction) {
    try {
        if (scrollable_) {
            int32_t index = direction > 0 ? nextRow_ : position_ - 2;
            if (!CacheUpTo(index))
                return Firebird::IStatus::RESULT_NO_DATA;
            store_.Read(index, row_.data());
            position_ = index + 1;
            return Firebird::IStatus::RESULT_OK;
        }
        return result_->fetchNext(&fetchStatus_, row_.data());
    } catch (const Firebird::FbException& error) {
        // row_ may no longer hold a whole row, so ValueText and OpenLong must not read from it.
        onRow_ = false;
        Raise(error);
    }
}

int FbCursor::Fetch() {
    if (linesResult_) {
        lineRead_ = 0;
        if (lineIndex_ + 1 >= static_cast<int32_t>(lines_.size())) {
            // Parked one past the last line, so LongSize and ReadLong give 0 and another Fetch
            // ends here again.
            lineIndex_ = static_cast<int32_t>(lines_.size());
            return 1;
        }
        ++lineIndex_;
        nextRow_ = lineIndex_ + 1;
        return 0;
    }
    if (!result_)
        throw BridgeError(kBryErrNoStatement, SqlBaseText(kBryErrNoStatement));
    CloseLong();
    if (!scrollable_ && atEnd_)
        return 1;
    if (FetchStep(1) != Firebird::IStatus::RESULT_OK) {
        onRow_ = false;
        atEnd_ = true;
        if (scrollable_)
            position_ = -1;  // after the end; the next fetch positions again
        return 1;
    }
    if (!scrollable_)
        ++position_;
    // The position counted from 1 equals the index of the following row: after the third row both
    // are 3, which is the fourth row's index.
    nextRow_ = position_;
    onRow_ = true;
    // Only rows handed out before are read again. With readUpTo_ at 5, going back to row 2 rereads
    // rows 2 to 5, and row 6 comes from store_ alone.
    if (fetchThrough_ && scrollable_ && position_ <= readUpTo_)
        return ReadThrough();
    readUpTo_ = std::max(readUpTo_, position_);
    FillBuffers();
    return 0;
}

// Compares field by field, not the whole buffers, because gaps between fields and the data behind
// a NULL may hold anything. Two NULLs count as equal. Both rows must have the layout described by
// fields_.
bool FbCursor::SameRow(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) const {
    for (const Field& field : fields_) {
        int16_t nullA = 0, nullB = 0;
        std::memcpy(&nullA, a.data() + field.NullOffset, sizeof nullA);
        std::memcpy(&nullB, b.data() + field.NullOffset, sizeof nullB);
        if ((nullA != 0) != (nullB != 0))
            return false;
        if (nullA != 0)
            continue;
        std::size_t length = field.Length;
        if (field.Type == SQL_VARYING) {
            uint16_t varying = 0;
            std::memcpy(&varying, a.data() + field.Offset, sizeof varying);
            // Only the length prefix and the used bytes count: 'abc' compares 5 bytes, not the
            // leftovers behind them. If b has another length, the prefix already differs.
            length = sizeof varying + varying;
        }
        if (std::memcmp(a.data() + field.Offset, b.data() + field.Offset, length) != 0)
            return false;
    }
    return true;
}

// Runs the statement a second time with the current input values and passes each row to take until
// it returns false or the rows end. The rows are read with output_, so they have the same layout
// as row_ and SameRow can compare them. The kept result_ is not moved by this.
void FbCursor::ReadAgain(const std::function<bool(const std::vector<unsigned char>&)>& take) {
    Firebird::IStatement* again = nullptr;
    Firebird::IResultSet* rows = nullptr;
    Firebird::IMessageMetadata* input = nullptr;
    std::vector<unsigned char> inputBuffer;
    std::vector<unsigned char> fresh(row_.size());
    try {
        Status status;
        again = database_->Attachment()->prepare(&status, database_->Transaction(), 0, translated_.Sql.c_str(), 3,
                                                 0);
        BuildInput(input, inputBuffer);
        rows = again->openCursor(&status, database_->Transaction(), input, input ? inputBuffer.data() : nullptr,
                                 output_, 0);
        while (rows->fetchNext(&status, fresh.data()) == Firebird::IStatus::RESULT_OK && take(fresh)) {
        }
        rows->close(&status);
        rows = nullptr;
        again->free(&status);
        again = nullptr;
    } catch (const Firebird::FbException& error) {
        ReleaseQuietly(input);
        ReleaseQuietly(rows);
        ReleaseQuietly(again);
        Raise(error);
    }
    ReleaseQuietly(input);
}

// Replaces the current row by what the engine gives now, and answers whether it is unchanged,
// changed or gone. The match is by place, not by key, so a row that now sorts elsewhere counts as
// a change here.
int FbCursor::ReadThrough() {
    // The row at the same position of the statement run again is taken.
    std::vector<unsigned char> fresh;
    int32_t place = 0;
    try {
        ReadAgain([&](const std::vector<unsigned char>& row) {
            if (++place < position_)
                return true;
            fresh = row;
            return false;
        });
    } catch (...) {
        onRow_ = false;
        throw;
    }
    // The second run ended before this position, so there is no row to show; the stored copy
    // stays.
    if (fresh.empty()) {
        onRow_ = false;
        return kBryFetchRowDeleted;
    }
    // Compared before row_ is overwritten, while the old values are still there.
    const bool changed = !SameRow(row_, fresh);
    row_ = fresh;
    store_.Replace(position_ - 1, fresh.data());
    FillBuffers();
    return changed ? kBryFetchRowUpdated : kBryFetchRow;
}

// Steps to the row before the current one. On the first row there is none: the result is 1 and the
// cursor stays where it is. nextRow_ follows the position, so a Fetch after going back from row 5
// to row 4 gives row 5 again.
int FbCursor::FetchBack() {
    if (!result_)
        throw BridgeError(kBryErrNoStatement, SqlBaseText(kBryErrNoStatement));
    if (!scrollable_ || !resultSetMode_)
        throw BridgeError(kBryErrResultSet, SqlBaseText(kBryErrResultSet));
    CloseLong();
    if (position_ < 0) {
        // After the end the row before is the last one.
        position_ = ResultSetRowCount() + 1;
    }
    if (FetchStep(-1) != Firebird::IStatus::RESULT_OK)
        return 1;
    nextRow_ = position_;
    onRow_ = true;
    if (fetchThrough_)
        return ReadThrough();
    FillBuffers();
    return 0;
}

// Takes a zero-based row, so ten rows allow 0 to 9 and MoveTo(0) makes the next Fetch give the
// first one. A refused row leaves nextRow_ unchanged.
void FbCursor::MoveTo(int32_t row) {
    if (!resultSetMode_ || (result_ && !scrollable_))
        throw BridgeError(kBryErrResultSet, SqlBaseText(kBryErrResultSet));
    if (!result_)
        throw BridgeError(kBryErrNoStatement, SqlBaseText(kBryErrNoStatement));
    // A row past the last is refused: the rows are kept as far as it (not
    // the whole count, so that a count taken in steps stays a step).
    bool exists = false;
    try {
        exists = row >= 0 && CacheUpTo(row);
    } catch (const Firebird::FbException& error) {
        Raise(error);
    }
    if (!exists)
        throw BridgeError(kBryErrResultSet, SqlBaseText(kBryErrResultSet) + " (" + std::to_string(row) + ")");
    nextRow_ = row;
}

// The engine gives no count here, so all remaining rows are fetched into store_ and counted. The
// number is kept in rowCount_, where a negative value means not counted yet. The first count also
// closes an open long value.
int32_t FbCursor::ResultSetRowCount() {
    if (!result_ || !scrollable_ || !resultSetMode_)
        throw BridgeError(kBryErrResultSet, SqlBaseText(kBryErrResultSet));
    if (rowCount_ >= 0)
        return rowCount_;
    CloseLong();
    try {
        CacheUpTo(INT32_MAX - 1);
    } catch (const Firebird::FbException& error) {
        Raise(error);
    }
    rowCount_ = store_.Rows();
    return rowCount_;
}

// A varying field starts with a two-byte length: for 'abc' the result points two bytes in and
// length is 3. A fixed field gives its full declared length, padding included, which callers strip
// themselves.
const unsigned char* FbCursor::StoredText(const Field& field, const unsigned char* data, unsigned& length) {
    if (field.Type != SQL_VARYING) {
        length = field.Length;
        return data;
    }
    uint16_t varying = 0;
    std::memcpy(&varying, data, sizeof(varying));
    length = varying;
    return data + sizeof(varying);
}

// Writes the current row's text into one column's form; the result is the
// length, -1 for NULL. Long values are read into longText.
int FbCursor::TextOf(const Reported& column, const unsigned char* row, char* out, std::string& longText,
                     const char** direct) const {
    const Field& field = fields_[static_cast<std::size_t>(column.Field)];
    // Tested before the type, since the data bytes of a NULL field mean nothing.
    if (*reinterpret_cast<const int16_t*>(row + field.NullOffset) != 0)
        return -1;
    const unsigned char* data = row + field.Offset;
    // Such a column shows a row identifier put together from this field, the version field and, if
    // there is one, the hash field, all of the same row.
    if (column.VersionField >= 0) {
        auto number = [&](int index) {
            const Field& f = fields_[static_cast<std::size_t>(index)];
            long long value = 0;
            if (f.Type == SQL_INT64) {
                int64_t stored = 0;
                std::memcpy(&stored, row + f.Offset, sizeof(stored));
                value = stored;
            }
            return value;
        };
        long long version = number(column.VersionField);
        long long hash = column.HashField >= 0 ? number(column.HashField) : 0;
        std::string id = FormatRowId(data, version, column.HashField >= 0 ? &hash : nullptr);
        std::memcpy(out, id.data(), id.size());
        return static_cast<int>(id.size());
    }
    switch (field.Type) {
    case SQL_TEXT:
    case SQL_VARYING: {
        unsigned length = 0;
        const unsigned char* text = StoredText(field, data, length);
        if (field.Charset == kCharsetOctets) {
            longText = HexOf(text, length);
            // Hex needs two characters a byte and can outgrow out, so -2 tells the caller to take
            // longText instead.
            return -2;
        }
        if (field.Type == SQL_TEXT) {
            // SQLBase keeps no padding.
            while (length > 0 && text[length - 1] == ' ')
                --length;
        }
        *direct = reinterpret_cast<const char*>(text);
        // The text is not copied: *direct points into row, so it holds only while that buffer is
        // unchanged, and it may be longer than out.
        return static_cast<int>(length);
    }
    case SQL_SHORT: {
        int16_t value;
        std::memcpy(&value, data, sizeof(value));
        return FormatScaled(value, field.Scale, out);
    }
    case SQL_LONG: {
        int32_t value;
        std::memcpy(&value, data, sizeof(value));
        return FormatScaled(value, field.Scale, out);
    }
    case SQL_INT64: {
        int64_t value;
        std::memcpy(&value, data, sizeof(value));
        return FormatScaled(value, field.Scale, out);
    }
    case SQL_FLOAT: {
        float value;
        std::memcpy(&value, data, sizeof(value));
        return FormatDouble(value, out);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double value;
        std::memcpy(&value, data, sizeof(value));
        return FormatDouble(value, out);
    }
    case SQL_TYPE_DATE: {
        int32_t value;
        std::memcpy(&value, data, sizeof(value));
        return FormatDate(value, out);
    }
    case SQL_TYPE_TIME: {
        uint32_t value;
        std::memcpy(&value, data, sizeof(value));
        return FormatTime(value, out);
    }
    case SQL_TIMESTAMP: {
        int32_t date;
        uint32_t time;
        std::memcpy(&date, data, sizeof(date));
        std::memcpy(&time, data + sizeof(date), sizeof(time));
        return FormatTimestamp(date, time, out);
    }
    case SQL_BOOLEAN:
        out[0] = *data ? 'A' : 'N';
        return 1;
    default:
        return -1;
    }
}

void FbCursor::FillBuffers() {
    char text[64];
    std::string longText;
    for (Reported& column : columns_) {
        Binding& bind = column.Bind;
        if (!bind.Buffer)
            continue;
        const char* source = text;
        int length = TextOf(column, text, longText, &source);
        if (length == -2) {
            source = longText.data();
            length = static_cast<int>(longText.size());
        }
        if (length < 0)
            length = 0;
        // Long text is cut to the capacity and the zero goes behind it, so Buffer needs Capacity +
        // 1 bytes. Twelve characters with a capacity of 8 give 8 characters, a zero at index 8 and
        // a length of 8. NULL gives an empty string.
        if (length > bind.Capacity)
            length = bind.Capacity;
        std::memcpy(bind.Buffer, source, static_cast<std::size_t>(length));
        bind.Buffer[length] = 0;
        if (bind.Length)
            *bind.Length = length;
        if (bind.Status)
            *bind.Status = 0;
    }
}

// Gives false for NULL or when there is no current row, and true for an empty value. A long value
// is read whole, in pieces, and closed again.
bool FbCursor::ValueText(int number, std::string& text) {
    Column(number);
    const Reported& column = columns_[static_cast<std::size_t>(number - 1)];
    if (!onRow_)
        return false;
    if (column.Info.Type == coltype::kLong) {
        int32_t size = LongSize(number);
        text.assign(static_cast<std::size_t>(size), 0);
        int32_t done = 0;
        while (done < size) {
            int32_t got = ReadLong(number, text.data() + done, size - done);
            if (got == 0)
                break;
            done += got;
        }
        text.resize(static_cast<std::size_t>(done));
        EndLong();
        // A size of 0 fits both an empty value and NULL, so the null flag decides.
        return size > 0 || !*reinterpret_cast<const int16_t*>(row_.data() + fields_[static_cast<std::size_t>(column.Field)].NullOffset);
    }
    char buffer[64];
    std::string longText;
    const char* source = buffer;
    int length = TextOf(column, buffer, longText, &source);
    if (length == -1)
        return false;
    if (length == -2)
        text = longText;
    else
        text.assign(source, static_cast<std::size_t>(length));
    return true;
}

void FbCursor::OpenLong(int number) {
    Column(number);
    const Reported& column = columns_[static_cast<std::size_t>(number - 1)];
    if (column.Info.Type != coltype::kLong)
        throw BridgeError(kBryErrLongValue, SqlBaseText(kBryErrLongValue) + " (sloupec " + std::to_string(number) +
                                                " nemá dlouhou hodnotu)");
    CloseLong();
    // Set even when no blob gets opened, for a NULL or without a row, so that repeated ReadLong
    // calls see the column as open and return 0 without trying again.
    blobColumn_ = number;
    blobRead_ = 0;
    if (!onRow_)
        return;
    const Field& field = fields_[static_cast<std::size_t>(column.Field)];
    if (*reinterpret_cast<const int16_t*>(row_.data() + field.NullOffset) != 0)
        return;
    ISC_QUAD id;
    std::memcpy(&id, row_.data() + field.Offset, sizeof(id));
    try {
        Status status;
        blob_ = database_->Attachment()->openBlob(&status, database_->Transaction(), &id, 0, nullptr);
    } catch (const Firebird::FbException& error) {
        ReleaseQuietly(blob_);
        Raise(error);
    }
}

void FbCursor::CloseLong() {
    if (blob_) {
        try {
            Status status;
            blob_->close(&status);
            blob_ = nullptr;
        } catch (const Firebird::FbException&) {
            ReleaseQuietly(blob_);  // reading is over either way
        }
    }
    // Columns count from 1, so 0 matches none and the next ReadLong opens its column afresh.
    blobColumn_ = 0;
    blobRead_ = 0;
}

int32_t FbCursor::LongSize(int number) {
    if (linesResult_) {
        Column(number);
        lineRead_ = 0;
        bool on = lineIndex_ >= 0 && lineIndex_ < static_cast<int32_t>(lines_.size());
        return on ? static_cast<int32_t>(lines_[static_cast<std::size_t>(lineIndex_)].size()) : 0;
    }
    // Opening again starts from the beginning, so asking for the size also rewinds a value that
    // was partly read.
    OpenLong(number);
    if (!blob_)
        return 0;
    const unsigned char items[] = {isc_info_blob_total_length};
    unsigned char buffer[32] = {};
    try {
        Status status;
        blob_->getInfo(&status, sizeof(items), items, sizeof(buffer), buffer);
    } catch (const Firebird::FbException& error) {
        Raise(error);
    }
    if (buffer[0] != isc_info_blob_total_length)
        return 0;
    // The answer is an item byte, a two-byte length and the value, low byte first. A total of 300
    // comes as 04 00 and then 2C 01 00 00.
    int length = isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(buffer + 1), 2);
    return isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(buffer + 3), static_cast<short>(length));
}

// Each call goes on where the last one for the same column stopped, and 0 means the end. A line of
// 100 characters read 64 at a time gives 64, 36 and 0.
int32_t FbCursor::ReadLong(int number, char* buffer, int32_t length) {
    if (!buffer && length > 0)
        throw BridgeError(kBryErrLongValue, SqlBaseText(kBryErrLongValue));
    if (linesResult_) {
        Column(number);
        if (lineIndex_ < 0 || lineIndex_ >= static_cast<int32_t>(lines_.size()) || length <= 0)
            return 0;
        const std::string& line = lines_[static_cast<std::size_t>(lineIndex_)];
        std::size_t piece = std::min<std::size_t>(static_cast<std::size_t>(length), line.size() - lineRead_);
        std::memcpy(buffer, line.data() + lineRead_, piece);
        lineRead_ += piece;
        return static_cast<int32_t>(piece);
    }
    if (blobColumn_ != number)
        OpenLong(number);
    if (!blob_ || length <= 0)
        return 0;
    int32_t done = 0;
    try {
        Status status;
        while (done < length) {
            unsigned got = 0;
            // A segment length is a 16-bit number in Firebird, so a longer request is split into
            // several calls.
            unsigned piece = static_cast<unsigned>(std::min<int32_t>(length - done, 65535));
            int answer = blob_->getSegment(&status, piece, buffer + done, &got);
            if (answer == Firebird::IStatus::RESULT_NO_DATA)
                break;
            // A segment may be shorter than the piece asked for, so only the bytes received count
            // and the loop goes on to fill the buffer.
            done += static_cast<int32_t>(got);
        }
    } catch (const Firebird::FbException& error) {
        Raise(error);
    }
    blobRead_ += done;
    return done;
}

void FbCursor::EndLong() {
    lineRead_ = 0;
    CloseLong();
}

}  // namespace fbbridge
