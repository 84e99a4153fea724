// The exports of BryUGFncBRD: the bridge's functions as the system binds
// them by name, over the cursors and databases of this library.

#include "BryUGFnc.h"

#include "FbConnectName.h"
#include "FbCursor.h"
#include "FbDatabase.h"
#include "FbErrors.h"
#include "FbPicture.h"
#include "FbSettings.h"

#include "BryDates.h"
#include "BryErrorTexts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

using namespace fbbridge;

namespace {

// Everything but the stop of a running statement runs under this lock; the
// statement thread of a query holds it while its statement runs.
std::recursive_mutex& Lock() {
    // Recursive, so that a thread already inside an export can enter another without blocking
    // itself.
    static std::recursive_mutex lock;
    return lock;
}

// An open handle's cursor and its last failure. LastCode 0 means none so far; a later success does
// not reset it, since only Remember writes these fields. LastPosition is -1 when no place in the
// statement is known.
struct CursorState {
    std::unique_ptr<FbCursor> Cursor;
    int LastCode = 0;
    std::string LastText;
    int LastPosition = -1;
};

// Used only under Lock(). Map entries do not move when others come or go, so the references
// StateOf returns stay good until their own entry is erased.
std::map<TBryCursor, CursorState>& Cursors() {
    static std::map<TBryCursor, CursorState> cursors;
    return cursors;
}

// The last text of each error number, for gfsqletx.
std::map<int, std::string>& NumberTexts() {
    // Shared by all cursors: a new failure with the same number replaces the text, whichever
    // cursor it came from.
    static std::map<int, std::string> texts;
    return texts;
}

// One text for the whole library, not one per cursor: the last one given to gfSqlPrepare or
// SetSQLText.
std::string& LibrarySql() {
    static std::string sql;
    return sql;
}

// Server processes handed out by gfBackendInformation, for the stop.
std::mutex& ProcessLock() {
    // Separate from Lock() so that a stop can get in while a running statement holds that one.
    // Where both are needed, Lock() is taken first; the opposite order could make two threads wait
    // for each other.
    static std::mutex lock;
    return lock;
}
// The numbers are made up here and are not process ids of the system. The pointers do not own
// their databases, so entries must go before the database does.
std::map<std::uint16_t, FbDatabase*>& Processes() {
    static std::map<std::uint16_t, FbDatabase*> processes;
    return processes;
}
// The bool carries nothing; a handle is open when its key is present.
std::map<std::uint16_t, bool>& Servers() {
    static std::map<std::uint16_t, bool> servers;
    return servers;
}

// Must run before the last Release of the database. A stop holds ProcessLock() for its whole
// cancel, so once this returns no stop is using the database and none can find it any more.
void ForgetProcessesOf(FbDatabase* database) {
    std::lock_guard<std::mutex> guard(ProcessLock());
    for (auto it = Processes().begin(); it != Processes().end();) {
        if (it->second == database)
            it = Processes().erase(it);
        else
            ++it;
    }
}

// Gives the smallest free handle: with 1, 2 and 4 open the next is 3, and closed handles are used
// again. Nothing is reserved until the caller enters the handle in Cursors().
TBryCursor NewHandle() {
    TBryCursor handle = 1;
    while (Cursors().count(handle))
        ++handle;
    // 0 means "no cursor" throughout the exports, so it is not handed out.
    if (handle == 0)
        throw BridgeError(kBryErrInvalidCursor, SqlBaseText(kBryErrInvalidCursor));
    return handle;
}

// Looks up with find, since operator[] would create an empty entry for an unknown handle. The
// number goes into the error text.
CursorState& StateOf(TBryCursor cursor) {
    auto found = Cursors().find(cursor);
    if (cursor == 0 || found == Cursors().end())
        throw BridgeError(kBryErrInvalidCursor, SqlBaseText(kBryErrInvalidCursor) + " (" + std::to_string(cursor) + ")");
    return found->second;
}

FbCursor& CursorOf(TBryCursor cursor) {
    return *StateOf(cursor).Cursor;
}

// The last failure of a call without a cursor (a connect).
CursorState& Uncursored() {
    // Read by gfsqltem when it is asked for cursor 0.
    static CursorState state;
    return state;
}

// A handle that is not open falls back to the record for calls without a cursor, and the position
// is lost. A call on closed handle 7 is therefore found under cursor 0, not under 7.
void Remember(TBryCursor cursor, int code, const std::string& text, int position) {
    NumberTexts()[code] = text;
    auto found = cursor ? Cursors().find(cursor) : Cursors().end();
    if (found == Cursors().end()) {
        Uncursored().LastCode = code;
        Uncursored().LastText = text;
        Uncursored().LastPosition = -1;
    } else {
        found->second.LastCode = code;
        found->second.LastText = text;
        found->second.LastPosition = position;
    }
}

// Runs one export: Err is 0 on success, else the error number, which the
// cursor remembers with its text.
template <typename Body>
void Guarded(std::int32_t& Err, TBryCursor cursor, Body&& body) {
    // Held for the whole body, so exports that go through here run one at a time, a long statement
    // included.
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Err = 0;
    try {
        body();
        return;
    } catch (const BridgeError& error) {
        Err = error.Code;
        Remember(cursor, error.Code, error.what(), error.Position);
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to stand before the general one
        // to keep its own text.
        Err = kBryErrEngine;
        Remember(cursor, Err, SqlBaseText(Err) + " (nedostatek paměti)", -1);
    } catch (const std::exception& error) {
        Err = kBryErrEngine;
        Remember(cursor, Err, SqlBaseText(Err) + " (" + error.what() + ")", -1);
    }
}

// Copies what fits and ends it with a null byte: "abcdefg" into size 5 gives "abcd" and length 4.
// The cut is not reported. Without a buffer or with size 0 nothing is written and the length is 0.
void CopyOut(const std::string& text, char* buffer, std::uint16_t size, std::uint16_t& length) {
    length = 0;
    if (!buffer || size == 0)
        return;
    std::size_t n = std::min<std::size_t>(text.size(), size - 1u);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    length = static_cast<std::uint16_t>(n);
}

// The internal date-time value of a fetched raw value: a date or time text
// as the bridge writes them, or the internal value itself. A text that fills
// the bytes comes first: "10:20:30" has the internal value's size.
double InternalValue(const void* value, std::int32_t length) {
    const char* bytes = static_cast<const char*>(value);
    // A negative length means a text that ends at its null byte.
    std::size_t size = length < 0 ? std::strlen(bytes) : static_cast<std::size_t>(length);
    // Only a buffer of exactly the internal value's size holds one here.
    const std::size_t internalSize = length == kBryInternalDateSize ? kBryInternalDateSize : size + 1;
    // For any other length internalSize is size + 1, which cannot equal the size: 10 bytes are
    // passed with 11, so they are taken as text.
    const std::string text(bry::FetchedDateText(bytes, size, internalSize));
    double result = 0;
    // Bytes of the internal size that gave no text skip the parser and go straight to the copy
    // below.
    const bool onlyInternal = text.empty() && length == kBryInternalDateSize;
    if (!onlyInternal && ParseValueText(text, result))
        return result;
    if (length == kBryInternalDateSize) {
        // Copied rather than read through a double pointer, because the caller's buffer need not
        // be aligned for one.
        std::memcpy(&result, value, sizeof(result));
        // Arbitrary bytes also form some double; NaN, infinity and values of 3e6 or more are
        // refused as no date.
        if (std::isfinite(result) && std::fabs(result) < 3e6)
            return result;
    }
    throw BridgeError(kBryErrPicture, bry::ErrorMessage(kBryErrPicture, text));
}

}  // namespace

extern "C" {

// Opens a cursor and takes one count on its database, which gfSqlDisConnect gives back. Cursor
// stays 0 unless every step succeeded, and a failure is remembered without a cursor, as no handle
// exists yet.
void gfSqlConnect(std::int32_t& Err, TBryCursor& Cursor, const char* Database, const char* User,
                  const char* Password) {
    Cursor = 0;
    Guarded(Err, 0, [&] {
        std::string name = Database ? Database : "";
        if (name.empty())
            throw BridgeError(kBryErrLogin, SqlBaseText(kBryErrLogin));
        ConnectTarget target = ParseConnectName(name, CurrentSettings().DataFolder);
        if (target.FirebirdName().size() > 255)
            throw BridgeError(kBryErrDbNameTooLong, SqlBaseText(kBryErrDbNameTooLong));
        FbDatabase* database = FbDatabase::Acquire(target, User ? User : "", Password ? Password : "");
        TBryCursor handle;
        // From here the count taken by Acquire is this function's to return: without the Release
        // on failure the attachment would stay open for good.
        try {
            handle = NewHandle();
            // The right side of the assignment is evaluated first in C++17, so when the cursor
            // cannot be made no empty entry is left under the handle.
            Cursors()[handle].Cursor = std::make_unique<FbCursor>(database);
        } catch (...) {
            database->Release();
            throw;
        }
        Cursor = handle;
    });
}

void gfSqlDisConnect(std::int32_t& Err, TBryCursor Cursor) {
    Guarded(Err, Cursor, [&] {
        CursorState& state = StateOf(Cursor);
        // Fetched before the cursor is destroyed, as the later steps need it. The reference state
        // is dead once the entry has been erased.
        FbDatabase* database = state.Cursor->Database();
        state.Cursor.reset();
        Cursors().erase(Cursor);
        // Counted after the erase, so that this cursor does not find itself. Only when no other
        // cursor uses the database do its process numbers go.
        bool last = true;
        for (const auto& entry : Cursors()) {
            if (entry.second.Cursor && entry.second.Cursor->Database() == database)
                last = false;
        }
        if (last)
            ForgetProcessesOf(database);
        // Last, because it may delete the database; work still uncommitted is then rolled back by
        // its destructor.
        database->Release();
    });
}

void gfSqlPrepare(std::int32_t& Err, TBryCursor Cursor, const char* Sql) {
    Guarded(Err, Cursor, [&] {
        FbCursor& cursor = CursorOf(Cursor);
        // The library's copy is the statement as given; error positions
        // point into it.
        LibrarySql() = Sql ? Sql : "";
        // The library's copy is already set, so GetSQLText also returns a statement that fails to
        // prepare.
        cursor.Prepare(LibrarySql());
    });
}

void gfSqlExecute(std::int32_t& Err, TBryCursor Cursor) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).Execute(); });
}

// The answer is 0 when the call fails, so Err has to be looked at first.
std::int32_t gfGetCommandType(std::int32_t& Err, TBryCursor Cursor) {
    std::int32_t type = 0;
    Guarded(Err, Cursor, [&] {
        FbCursor& cursor = CursorOf(Cursor);
        if (!cursor.Compiled())
            throw BridgeError(kBryErrNoStatement, SqlBaseText(kBryErrNoStatement));
        switch (cursor.CommandType()) {
        case cmdtype::kSelect:
            type = kBryCmdSelect;
            break;
        case cmdtype::kLoad:
            type = kBryCmdLoad;
            break;
        case cmdtype::kUnload:
            type = kBryCmdUnload;
            break;
        default:
            type = kBryCmdOther;
            break;
        }
    });
    return type;
}

void gfGetColumnsCount(std::int32_t& Err, TBryCursor Cursor, std::uint8_t& Count) {
    Count = 0;
    Guarded(Err, Cursor, [&] {
        int count = CursorOf(Cursor).ColumnCount();
        // The count is one byte wide, so more than 255 columns are reported as 255; a bare cast
        // would turn 300 into 44.
        Count = static_cast<std::uint8_t>(count > 255 ? 255 : count);
    });
}

void gfNumberInto(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& Count) {
    Count = 0;
    Guarded(Err, Cursor, [&] { Count = static_cast<std::uint16_t>(CursorOf(Cursor).IntoCount()); });
}

void gfDescriptInto(std::int32_t& Err, TBryCursor Cursor, std::int32_t Index, std::string& Name) {
    Guarded(Err, Cursor, [&] { Name = CursorOf(Cursor).IntoName(Index); });
}

// On failure none of the outputs is written, so they keep whatever the caller had in them.
void gfGetColumnDescription(std::int32_t& Err, TBryCursor Cursor, std::uint8_t Column, std::uint8_t& Type,
                            std::int32_t& Length, std::string& Name, std::uint16_t& Precision,
                            std::uint16_t& Scale) {
    Guarded(Err, Cursor, [&] {
        const ColumnInfo& info = CursorOf(Cursor).Column(Column);
        Type = static_cast<std::uint8_t>(info.Type);
        Length = info.Length;
        Name = info.Name;
        Precision = static_cast<std::uint16_t>(info.Precision);
        Scale = static_cast<std::uint16_t>(info.Scale);
    });
}

void gfSetFetchBuffer(std::int32_t& Err, TBryCursor Cursor, std::uint8_t Column, std::uint8_t Type, void* Buffer,
                      std::int32_t Length, std::int32_t* FetchedLength, std::uint8_t* Status) {
    Guarded(Err, Cursor, [&] {
        CursorOf(Cursor).SetFetchBuffer(Column, Type, static_cast<char*>(Buffer), Length, FetchedLength, Status);
    });
}

std::int32_t gfSqlFetch(std::int32_t& Err, TBryCursor Cursor) {
    std::int32_t answer = kBryFetchEnd;
    Guarded(Err, Cursor, [&] { answer = CursorOf(Cursor).Fetch(); });
    // A failure is given twice, in Err and as the result, so a caller that looks only at the
    // result does not take it for the end of the rows.
    return Err != 0 ? Err : answer;
}

std::int32_t gfSqlFetchBk(std::int32_t& Err, TBryCursor Cursor) {
    std::int32_t answer = kBryFetchEnd;
    Guarded(Err, Cursor, [&] { answer = CursorOf(Cursor).FetchBack(); });
    return Err != 0 ? Err : answer;
}

void gfStartResultSetAndRestriction(std::int32_t& Err, TBryCursor Cursor) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).StartResultSet(); });
}

void gfStopRestriction(std::int32_t& Err, TBryCursor Cursor) {
    // Restriction mode narrows nothing on Firebird.
    Guarded(Err, Cursor, [&] { CursorOf(Cursor); });
}

void gfStopResultSetAndRestriction(std::int32_t& Err, TBryCursor Cursor) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).StopResultSet(); });
}

void gfGetResultSetRowCount(std::int32_t& Err, TBryCursor Cursor, std::int32_t& Rows) {
    Rows = 0;
    Guarded(Err, Cursor, [&] { Rows = CursorOf(Cursor).ResultSetRowCount(); });
}

void gfNumberOfRow(std::int32_t& Err, TBryCursor Cursor, std::int32_t& Rows) {
    Rows = 0;
    Guarded(Err, Cursor, [&] { Rows = CursorOf(Cursor).RowsAffected(); });
}

void gfMovePrtResultSet(std::int32_t& Err, TBryCursor Cursor, std::int32_t Row) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).MoveTo(Row); });
}

void gfSetCursorName(std::int32_t& Err, TBryCursor Cursor, const char* Name) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).SetCursorName(Name ? Name : ""); });
}

// Decides what the end of a transaction does to this cursor: with it off the statement is dropped
// at the next commit or rollback made on any cursor of the database.
std::int32_t gfSetCursorPreservationMode(std::int32_t& Err, TBryCursor Cursor, std::uint8_t On) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).SetPreserved(On != 0); });
    return Err;
}

std::int32_t gfSetFetchThrough(std::int32_t& Err, TBryCursor Cursor, std::uint8_t On) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).SetFetchThrough(On != 0); });
    return Err;
}

std::int32_t gfGetIsolationLevel(std::int32_t& Err, TBryCursor Cursor) {
    std::int32_t level = 0;
    Guarded(Err, Cursor, [&] { level = CursorOf(Cursor).Database()->IsolationLevel(); });
    return level;
}

// Set on the database, so it affects the other cursors sharing it too, from the next transaction
// on. The level is not checked here: 1 and 3 have cases of their own in FbDatabase::Transaction,
// and any other number is treated like 2.
void gfSetIsolationLevel(std::int32_t& Err, TBryCursor Cursor, std::int32_t Level) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).Database()->SetIsolationLevel(Level); });
}

// In seconds and, like the isolation level, shared by the cursors of the database; values below 1
// count as 1 when a transaction starts.
void gfTimeOut(std::int32_t& Err, TBryCursor Cursor, std::int32_t Timeout) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).Database()->SetLockTimeout(Timeout); });
}

// The answer is in Err alone: 0 when a statement is compiled, else kBryErrNotCompiled, which the
// cursor then remembers as its last failure.
void gfIfCompiled(std::int32_t& Err, TBryCursor Cursor) {
    Guarded(Err, Cursor, [&] {
        if (!CursorOf(Cursor).Compiled())
            throw BridgeError(kBryErrNotCompiled, SqlBaseText(kBryErrNotCompiled));
    });
}

// Ends the work of every cursor on the same database, not just of this one.
void gfSqlCommit(std::int32_t& Err, TBryCursor Cursor) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).Database()->Commit(); });
}

void gfRollBack(std::int32_t& Err, TBryCursor Cursor) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).Database()->Rollback(); });
}

std::int32_t gfBindDataByName(std::int32_t& Err, TBryCursor Cursor, const char* Name, const void* Data,
                              std::int32_t Length, std::uint8_t Type) {
    Guarded(Err, Cursor, [&] {
        CursorOf(Cursor).BindByName(Name ? Name : "", static_cast<const char*>(Data), Length, Type);
    });
    return Err;
}

void gfBindDataByNummber(std::int32_t& Err, TBryCursor Cursor, std::int32_t Number, const void* Data,
                         std::int32_t Length, std::uint8_t Type) {
    Guarded(Err, Cursor, [&] {
        // Bind numbers count from 1.
        if (Number < 1)
            throw BridgeError(kBryErrBind, SqlBaseText(kBryErrBind) + " (" + std::to_string(Number) + ")");
        CursorOf(Cursor).BindByNumber(Number, static_cast<const char*>(Data), Length, Type);
    });
}

void gfClearBindVariables(std::int32_t& Err, TBryCursor Cursor) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).ClearBinds(); });
}

void gfGetLongSize(std::int32_t& Err, TBryCursor Cursor, std::int32_t Column, std::int32_t& Size) {
    Size = 0;
    Guarded(Err, Cursor, [&] { Size = CursorOf(Cursor).LongSize(Column); });
}

void gfReadLong(std::int32_t& Err, TBryCursor Cursor, std::int32_t Column, void* Buffer,
                std::int32_t BufferLength, std::int32_t& ReadLength) {
    ReadLength = 0;
    Guarded(Err, Cursor,
            [&] { ReadLength = CursorOf(Cursor).ReadLong(Column, static_cast<char*>(Buffer), BufferLength); });
}

void gfEndLong(std::int32_t& Err, TBryCursor Cursor) {
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).EndLong(); });
}

void gfRetErrCode(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& Code) {
    Code = 0;
    // Gives the last failure, even if calls have succeeded since. With an unknown handle the call
    // itself fails and Code stays 0.
    Guarded(Err, Cursor, [&] { Code = static_cast<std::uint16_t>(StateOf(Cursor).LastCode); });
}

void gfDateTimeToServerPicture(std::string& Result, std::int32_t& Err, const char* Value, const char* Picture,
                               std::uint8_t /*Type*/) {
    Result.clear();
    Guarded(Err, 0, [&] {
        std::string text = Value ? Value : "";
        // No value is no error: the result stays empty and Err is 0.
        if (text.empty())
            return;
        // A text, never the internal value: "10:20:30" has that value's size.
        bry::DateParts parts;
        if (bry::ParseAny(text, parts) == bry::DateKind::None)
            throw BridgeError(kBryErrPicture, bry::ErrorMessage(kBryErrPicture, text));
        Result = bry::FormatPicture(parts, Picture ? Picture : "");
    });
}

void gfSqlExtDateToPicture(std::string& Result, std::int32_t& Err, const void* Value, std::int32_t ValueLength,
                           const char* Picture) {
    Result.clear();
    Guarded(Err, 0, [&] {
        // A null value or length 0 gives an empty result without an error; a negative length means
        // a null-terminated text.
        if (!Value || ValueLength == 0)
            return;
        Result = FormatByPicture(InternalValue(Value, ValueLength), Picture ? Picture : "");
    });
}

void gfSqlExtTimeToPicture(std::string& Result, std::int32_t& Err, const void* Value, std::int32_t ValueLength,
                           const char* Picture) {
    Result.clear();
    Guarded(Err, 0, [&] {
        if (!Value || ValueLength == 0)
            return;
        // The same steps as for a date: the picture alone decides which parts are shown.
        Result = FormatByPicture(InternalValue(Value, ValueLength), Picture ? Picture : "");
    });
}

// Copies by fetching from one cursor and inserting through the other. It does not commit or roll
// back itself, so after a failure halfway the rows inserted so far are left to the caller's
// transaction. An error of either cursor is remembered under FromCursor.
void gfCopyTable(std::int32_t& Err, TBryCursor FromCursor, TBryCursor ToCursor, const char* SelectSql,
                 const char* InsertSql) {
    Guarded(Err, FromCursor, [&] {
        FbCursor& from = CursorOf(FromCursor);
        FbCursor& to = CursorOf(ToCursor);
        from.Prepare(SelectSql ? SelectSql : "");
        // Checked before anything is executed, so a source statement that is no SELECT does not
        // run.
        if (from.CommandType() != cmdtype::kSelect)
            throw BridgeError(kBryErrNoStatement, SqlBaseText(kBryErrNoStatement));
        to.Prepare(InsertSql ? InsertSql : "");
        from.Execute();
        // The source is read whole before the first row goes in: a copy into
        // its own table would otherwise read the rows it inserts.
        int columns = from.ColumnCount();
        // All rows lie in one flat list, nullopt standing for null. Row r from 0 and column i from
        // 1 are at r * columns + i - 1: with 3 columns, row 1 and column 2 are at index 4.
        std::vector<std::optional<std::string>> values;
        std::string value;
        while (from.Fetch() == kBryFetchRow) {
            for (int i = 1; i <= columns; ++i) {
                if (from.ValueText(i, value))
                    values.emplace_back(value);
                else
                    values.emplace_back(std::nullopt);
            }
        }
        from.CloseResult();
        // The step is the number of columns, so with 0 columns the loop would not move on; the
        // first test prevents that.
        for (std::size_t row = 0; columns > 0 && row < values.size(); row += static_cast<std::size_t>(columns)) {
            // The binds of the previous row are removed first, so none of its values can slip into
            // this one.
            to.ClearBinds();
            for (int i = 1; i <= columns; ++i) {
                const std::optional<std::string>& v = values[row + static_cast<std::size_t>(i - 1)];
                if (v)
                    to.BindByNumber(i, v->data(), static_cast<int>(v->size()), bbtString);
                else
                    to.BindByNumber(i, nullptr, 0, bbtString);
            }
            to.Execute();
        }
    });
}

void gfBackendInformation(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& ProcessId, std::uint16_t& Unused) {
    ProcessId = 0;
    Unused = 0;
    Guarded(Err, Cursor, [&] {
        FbDatabase* database = CursorOf(Cursor).Database();
        // Asked for its side effect: the number is kept in the database object, where
        // CancelOnServer needs it at a time when the busy attachment can no longer be asked.
        database->ConnectionId();  // the attachment answers
        std::lock_guard<std::mutex> guard(ProcessLock());
        // A database keeps the number it was first given, so cursors that share it get the same
        // one.
        for (const auto& [id, known] : Processes()) {
            if (known == database) {
                ProcessId = id;
                return;
            }
        }
        // The smallest free number from 1 on; 0 stays the answer of a failed call.
        std::uint16_t id = 1;
        while (Processes().count(id))
            ++id;
        Processes()[id] = database;
        ProcessId = id;
    });
}

void gfBreakServerProcess(std::int32_t& Err, std::uint16_t ServerHandle, std::uint16_t ProcessId) {
    // Runs beside a statement that holds the export lock: only the table of
    // processes is locked here.
    Err = 0;
    try {
        // Held until the cancel has returned, so a disconnect waits in ForgetProcessesOf and
        // cannot delete the database meanwhile.
        std::lock_guard<std::mutex> guard(ProcessLock());
        auto server = Servers().find(ServerHandle);
        auto process = Processes().find(ProcessId);
        // Both numbers must be known, but they are not tied to each other: any open server handle
        // can stop any listed process.
        if (server == Servers().end() || process == Processes().end()) {
            Err = kBryErrInvalidCursor;
            return;
        }
        process->second->CancelRunningStatement();
    } catch (const BridgeError& error) {
        // Given back in Err only. Remember writes tables guarded by Lock(), which the running
        // statement may be holding.
        Err = error.Code;
    } catch (const std::exception&) {
        Err = kBryErrEngine;
    }
}

void gfConnectServer(std::int32_t& Err, std::uint16_t& ServerHandle, const char* /*ServerName*/,
                     const char* /*ServerPassword*/) {
    // A stop reaches only the attachments of this process, through the
    // numbers gfBackendInformation handed out; the server needs no login.
    Err = 0;
    std::lock_guard<std::mutex> guard(ProcessLock());
    std::uint16_t handle = 1;
    while (Servers().count(handle))
        ++handle;
    Servers()[handle] = true;
    ServerHandle = handle;
}

void gfDisConnectServer(std::int32_t& Err, std::uint16_t ServerHandle) {
    std::lock_guard<std::mutex> guard(ProcessLock());
    // erase returns how many entries it removed, so closing the same handle twice gives an error
    // the second time.
    Err = Servers().erase(ServerHandle) ? 0 : kBryErrInvalidCursor;
}

// The number goes to Extended and the text to Buffer; the return value only tells whether there
// was a failure to report. Reading does not clear it, so it can be asked for again.
std::int32_t gfsqltem(TBryCursor Cursor, std::int32_t& Extended, std::uint16_t /*Kind*/, char* Buffer,
                      std::uint16_t BufferSize, std::uint16_t& TextLength) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Extended = 0;
    TextLength = 0;
    // Cursor 0: the last call without a cursor, a connect.
    auto found = Cursors().find(Cursor);
    if (Cursor != 0 && found == Cursors().end())
        return kBryErrInvalidCursor;
    const CursorState& state = Cursor == 0 ? Uncursored() : found->second;
    // No failure recorded yet is answered with the same number as an unknown handle.
    if (state.LastCode == 0)
        return kBryErrInvalidCursor;
    Extended = state.LastCode;
    CopyOut(state.LastText, Buffer, BufferSize, TextLength);
    return 0;
}

std::int32_t gfsqletx(std::uint16_t ErrorNumber, std::uint16_t /*Kind*/, char* Buffer, std::uint16_t BufferSize,
                      std::uint16_t& TextLength) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    auto found = NumberTexts().find(ErrorNumber);
    // The text remembered last for the number carries the details of that failure; a number that
    // has not occurred yet gets its fixed text.
    CopyOut(found != NumberTexts().end() ? found->second : SqlBaseText(ErrorNumber), Buffer, BufferSize, TextLength);
    return 0;
}

std::int32_t gfsqlepo(TBryCursor Cursor, std::uint16_t& Position) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Position = 0;
    auto found = Cursors().find(Cursor);
    // Refuses a cursor whose last failure has no known place, stored as -1, so that it is not
    // mistaken for offset 0, the first character. Handle 0 has no entry and is refused too.
    if (found == Cursors().end() || found->second.LastPosition < 0)
        return kBryErrInvalidCursor;
    Position = static_cast<std::uint16_t>(found->second.LastPosition);
    return 0;
}

void GetSQLText(std::string& Sql) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Sql = LibrarySql();
}

// Replaces only the library's copy; no cursor is prepared with it.
void SetSQLText(const char* Sql) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    LibrarySql() = Sql ? Sql : "";
}

std::int32_t GetUPDATE_STATISTICS_ERR_MSG() {
    return 0;
}

std::int32_t GetACTIVE_TRANSACTION() {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    for (const auto& entry : Cursors()) {
        // Looks for work not yet committed rather than for an open transaction, so one started
        // merely for reading does not count. A single database with such work is enough.
        if (entry.second.Cursor && entry.second.Cursor->Database()->HasPendingWork())
            return 1;
    }
    return 0;
}

std::int32_t GetQUERY_DISABLED() {
    return 0;
}

std::int32_t gfsqlxpd(void* Dest, std::int32_t& DestLength, const char* Source, const char* Picture,
                      std::uint16_t PictureLength) {
    DestLength = 0;
    if (!Dest || !Source)
        return kBryErrPicture;
    // The picture need not end with a null byte: at most PictureLength bytes are read, so "dd.MM"
    // with length 2 is taken as "dd".
    std::string picture = Picture ? std::string(Picture, strnlen(Picture, PictureLength)) : std::string();
    double value = 0;
    if (!ParseByPicture(Source, picture, value))
        return kBryErrPicture;
    // Dest must have room for a double. It is written only after the text was parsed, so a failure
    // leaves it untouched with DestLength 0.
    std::memcpy(Dest, &value, sizeof(value));
    DestLength = kBryInternalDateSize;
    return 0;
}

std::int32_t gfsqlget(TBryCursor Cursor, std::uint16_t Parameter, char* Buffer, std::uint16_t& Length) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    // Length goes both ways: the size of the buffer on entry, the bytes written on return. It is
    // saved here because the next line clears it for the error returns.
    std::uint16_t size = Length;
    Length = 0;
    auto found = Cursors().find(Cursor);
    if (Cursor == 0 || found == Cursors().end())
        return kBryErrInvalidCursor;
    if (!Buffer || size == 0)
        return kBryErrBind;
    const FbCursor& cursor = *found->second.Cursor;
    if (Parameter == kBryGetHasClientFile) {
        // The answer is a single byte of value 1 or 0, not a digit as text, and no null byte
        // follows.
        Buffer[0] = cursor.HasClientFile() ? 1 : 0;
        Length = 1;
        return 0;
    }
    if (Parameter == kBryGetClientFileName) {
        const std::string& name = cursor.HasClientFile() ? cursor.ClientFileName() : std::string();
        // Equal is already too long, as the null byte needs a place: a name of 8 bytes needs a
        // buffer of 9. A name that does not fit is refused, where CopyOut would cut it.
        if (name.size() >= size)
            return kBryErrClientFile;
        std::memcpy(Buffer, name.data(), name.size());
        Buffer[name.size()] = 0;
        Length = static_cast<std::uint16_t>(name.size());
        return 0;
    }
    return kBryErrBind;
}

std::int32_t gfAdjusting_Row(std::int32_t& Err, TBryCursor Cursor, const char* Key) {
    // A Firebird result is fixed when it opens: the inserted row is read
    // by its key and kept after the rows of the result.
    Guarded(Err, Cursor, [&] { CursorOf(Cursor).AddInsertedRow(Key ? Key : ""); });
    return Err;
}

void gfGetBirdSQL(std::int32_t& Err, TBryCursor Cursor, std::string& Sql) {
    Sql.clear();
    // The text comes from the cursor itself, so unlike GetSQLText it does not change when another
    // cursor prepares a statement.
    Guarded(Err, Cursor, [&] { Sql = CursorOf(Cursor).PreparedSql(); });
}

}  // extern "C"
