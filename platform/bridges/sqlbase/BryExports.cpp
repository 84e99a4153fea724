// The exports of the SQLBase-kind bridges over the SQLite engine of
// libSqlWntm. BRY_LONG_TYPE is the column type the library reports for long
// values: 6 as the 7.5 and 11 clients do, 18 as the 10 client does.

#include "BryUGFnc.h"

#include "BryErrorTexts.h"

#include "SbDates.h"
#include "SbEngine.h"
#include "SbErrors.h"

#include <cmath>
#include <cstring>
#include <mutex>

#ifndef BRY_LONG_TYPE
#error "BRY_LONG_TYPE must be defined"
#endif

namespace {

using sb::Engine;
using sb::SbError;

// Runs body under the engine's lock; failures become Err and are kept on the
// cursor for gfsqltem and gfsqlepo.
void Remember(TBryCursor cursor, const SbError& e) {
    // Guard calls this from its catch blocks, where its lock is still held, so the error slots and
    // numberTexts change under that lock. Each error number keeps only its latest text, whichever
    // cursor failed, and gfsqletx reads it from there.
    Engine& engine = Engine::Instance();
    engine.numberTexts[e.number] = bry::ErrorMessage(e.number, e.detail);
    // An error without a known cursor goes to lastError. This covers cursor 0, which connect and
    // disconnect pass, and a number that Find does not know; gfsqltem reads it back with cursor 0.
    if (sb::Cursor* c = cursor ? engine.Find(cursor) : nullptr)
        c->error = e;
    else
        engine.lastError = e;
}

// Keeps C++ exceptions derived from std::exception, and SbError, from leaving the extern "C"
// functions. Success sets err to 0 but does not itself clear the error kept on the cursor. Outputs
// assigned inside body keep their old value when it throws before reaching them, so functions that
// must answer something on failure set it before calling Guard.
template <class Body>
void Guard(std::int32_t& err, TBryCursor cursor, Body body) {
    // The lock lies outside the try so that the catch blocks run under it too. It is recursive, so
    // a body may call code that takes the same lock again on this thread.
    std::lock_guard<std::recursive_mutex> guard(Engine::Instance().Lock());
    try {
        body();
        err = 0;
    } catch (const SbError& e) {
        err = e.number;
        // The memory handler below must stay ahead of the one for std::exception, from which
        // std::bad_alloc derives; in the other order it would not be reached.
        Remember(cursor, e);
    } catch (const std::bad_alloc&) {
        err = kBryErrEngine;
        Remember(cursor, SbError{kBryErrEngine, "nedostatek paměti", -1});
    } catch (const std::exception& e) {
        err = kBryErrEngine;
        Remember(cursor, SbError{kBryErrEngine, e.what(), -1});
    }
}

// Looks the cursor up through Get, where gfsqltem and its like use Find and test for null
// themselves. Call it inside a Guard body: the reference is then used under the lock, and an
// SbError from the lookup becomes Err.
sb::Cursor& C(TBryCursor cursor) {
    return Engine::Instance().Get(cursor);
}

// A text into a caller's buffer of size bytes, cut and zero-terminated.
void PutText(const std::string& text, char* buffer, std::uint16_t size, std::uint16_t& length) {
    // length counts the bytes put, without the ending zero, and stays 0 when there is no room at
    // all. "abcdefg" into a buffer of 5 gives "abcd", a zero and length 4.
    length = 0;
    if (!buffer || size == 0)
        return;
    // The test for size 0 above keeps size - 1u from wrapping round to a huge count.
    std::size_t n = std::min<std::size_t>(text.size(), size - 1u);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    length = static_cast<std::uint16_t>(n);
}

// A null pointer from the caller counts as an empty text; building a std::string from null is
// undefined behaviour.
std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

// A fetched date or time: the internal value (a buffer of at least its size
// whose bytes are no date text), or a date or time text.
bool InternalValue(const void* value, std::int32_t length, sb::DateParts& parts) {
    // The text reading is tried first. Bytes that give no text, or a text ParseAny does not take,
    // fall through to the binary reading, which needs at least kBryInternalDateSize bytes.
    if (!value || length <= 0)
        return false;
    const std::string_view text =
        bry::FetchedDateText(value, static_cast<std::size_t>(length), kBryInternalDateSize);
    if (!text.empty() && sb::ParseAny(text, parts) != sb::DateKind::None)
        return true;
    if (length < kBryInternalDateSize)
        return false;
    double d = 0;
    // Copied rather than read through a cast pointer, since the caller's buffer need not be
    // aligned for a double. gfsqlxpd writes its day number the same way.
    std::memcpy(&d, value, sizeof d);
    // NaN, infinities and day numbers beyond three million either way are refused before
    // FromDayNumber has to turn them into a date.
    if (!std::isfinite(d) || std::fabs(d) > 3e6)
        return false;
    parts = sb::FromDayNumber(d);
    return true;
}

// Needs no cursor and no lock. A failure is told only through err and is not kept for gfsqltem. An
// empty result with err 0 can mean NULL, so callers must look at err to tell it from a value that
// could not be read.
void FormatByPicture(std::string& result, std::int32_t& err, const void* value, std::int32_t length, const char* picture) {
    result.clear();
    err = 0;
    if (!value || length <= 0)
        return;  // a NULL value has no text
    sb::DateParts parts;
    if (!InternalValue(value, length, parts)) {
        err = kBryErrPicture;
        return;
    }
    result = sb::FormatPicture(parts, Text(picture));
}

}  // namespace

extern "C" {

// Guard gets cursor 0 because no cursor exists yet; the text of a failed connect is read with
// gfsqltem on cursor 0. Cursor is assigned only when Connect returns.
void gfSqlConnect(std::int32_t& Err, TBryCursor& Cursor, const char* Database, const char*, const char*) {
    // SQLite keeps no logins: the user and password are not looked at.
    Guard(Err, 0, [&] { Cursor = Engine::Instance().Connect(Text(Database)); });
}

// A failure here is kept in lastError, not on the cursor that is being closed.
void gfSqlDisConnect(std::int32_t& Err, TBryCursor Cursor) {
    Guard(Err, 0, [&] { Engine::Instance().Disconnect(Cursor); });
}

void gfSqlPrepare(std::int32_t& Err, TBryCursor Cursor, const char* Sql) {
    Guard(Err, Cursor, [&] {
        sb::Cursor& c = C(Cursor);
        // Set before Prepare, so GetSQLText also gives a statement whose prepare failed.
        Engine::Instance().lastSql = Text(Sql);
        c.Prepare(Text(Sql));
    });
}

void gfSqlExecute(std::int32_t& Err, TBryCursor Cursor) {
    Guard(Err, Cursor, [&] { C(Cursor).Execute(); });
}

std::int32_t gfGetCommandType(std::int32_t& Err, TBryCursor Cursor) {
    std::int32_t type = 0;
    Guard(Err, Cursor, [&] {
        sb::Cursor& c = C(Cursor);
        // The same test as in gfIfCompiled, but answered with another error number. On failure the
        // function returns 0.
        if (!c.Compiled())
            throw SbError{kBryErrNoStatement, {}, -1};
        type = c.CommandType();
    });
    return type;
}

void gfGetColumnsCount(std::int32_t& Err, TBryCursor Cursor, std::uint8_t& Count) {
    Guard(Err, Cursor, [&] {
        int n = C(Cursor).ColumnCount();
        // The count goes out in one byte: 256 columns would wrap to 0, so more than 255 is an
        // error and Count stays as it was.
        if (n > 255)
            throw SbError{kBryErrOutOfRange, "více než 255 sloupců", -1};
        Count = static_cast<std::uint8_t>(n);
    });
}

void gfNumberInto(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& Count) {
    Guard(Err, Cursor, [&] { Count = static_cast<std::uint16_t>(C(Cursor).IntoNames().size()); });
}

void gfDescriptInto(std::int32_t& Err, TBryCursor Cursor, std::int32_t Index, std::string& Name) {
    Guard(Err, Cursor, [&] {
        const auto& names = C(Cursor).IntoNames();
        // Index counts from 1: with two INTO names, 1 and 2 are valid and read elements 0 and 1,
        // while 0 and 3 are refused.
        if (Index < 1 || Index > static_cast<std::int32_t>(names.size()))
            throw SbError{kBryErrBind, "proměnná INTO " + std::to_string(Index), -1};
        Name = names[static_cast<std::size_t>(Index - 1)];
    });
}

void gfGetColumnDescription(std::int32_t& Err, TBryCursor Cursor, std::uint8_t Column, std::uint8_t& Type,
                            std::int32_t& Length, std::string& Name, std::uint16_t& Precision, std::uint16_t& Scale) {
    Guard(Err, Cursor, [&] { C(Cursor).Describe(Column, BRY_LONG_TYPE, Type, Length, Name, Precision, Scale); });
}

void gfSetFetchBuffer(std::int32_t& Err, TBryCursor Cursor, std::uint8_t Column, std::uint8_t Type, void* Buffer,
                      std::int32_t Length, std::int32_t* FetchedLength, std::uint8_t* Status) {
    Guard(Err, Cursor, [&] { C(Cursor).SetFetchBuffer(Column, Type, Buffer, Length, FetchedLength, Status); });
}

std::int32_t gfSqlFetch(std::int32_t& Err, TBryCursor Cursor) {
    std::int32_t answer = kBryFetchEnd;
    Guard(Err, Cursor, [&] { answer = C(Cursor).Fetch(); });
    // The error number takes the place of the fetch answer, so a caller that looks only at the
    // returned value sees the failure too. The end of the rows is an answer, with Err 0.
    return Err != 0 ? Err : answer;
}

std::int32_t gfSqlFetchBk(std::int32_t& Err, TBryCursor Cursor) {
    std::int32_t answer = kBryFetchEnd;
    Guard(Err, Cursor, [&] { answer = C(Cursor).FetchBack(); });
    return Err != 0 ? Err : answer;
}

void gfStartResultSetAndRestriction(std::int32_t& Err, TBryCursor Cursor) {
    // Only sets the flag; no result is made or changed by this call.
    Guard(Err, Cursor, [&] { C(Cursor).resultSetMode = true; });
}

void gfStopRestriction(std::int32_t& Err, TBryCursor Cursor) {
    // Restriction mode narrows later selects to the result set; nothing here
    // turns it on for long, so ending it only checks the cursor.
    Guard(Err, Cursor, [&] { C(Cursor); });
}

void gfStopResultSetAndRestriction(std::int32_t& Err, TBryCursor Cursor) {
    Guard(Err, Cursor, [&] { C(Cursor).resultSetMode = false; });
}

void gfGetResultSetRowCount(std::int32_t& Err, TBryCursor Cursor, std::int32_t& Rows) {
    Guard(Err, Cursor, [&] { Rows = static_cast<std::int32_t>(C(Cursor).RowCount()); });
}

void gfNumberOfRow(std::int32_t& Err, TBryCursor Cursor, std::int32_t& Rows) {
    Guard(Err, Cursor, [&] { Rows = static_cast<std::int32_t>(C(Cursor).NumberOfRows()); });
}

void gfMovePrtResultSet(std::int32_t& Err, TBryCursor Cursor, std::int32_t Row) {
    Guard(Err, Cursor, [&] { C(Cursor).MoveTo(Row); });
}

void gfSetCursorName(std::int32_t& Err, TBryCursor Cursor, const char* Name) {
    Guard(Err, Cursor, [&] { C(Cursor).name = Text(Name); });
}

std::int32_t gfSetCursorPreservationMode(std::int32_t& Err, TBryCursor Cursor, std::uint8_t On) {
    Guard(Err, Cursor, [&] { C(Cursor).preservation = On != 0; });
    return Err;
}

std::int32_t gfSetFetchThrough(std::int32_t& Err, TBryCursor Cursor, std::uint8_t On) {
    Guard(Err, Cursor, [&] { C(Cursor).fetchThrough = On != 0; });
    return Err;
}

std::int32_t gfGetIsolationLevel(std::int32_t& Err, TBryCursor Cursor) {
    std::int32_t level = 0;
    Guard(Err, Cursor, [&] { level = C(Cursor).isolation; });
    return level;
}

void gfSetIsolationLevel(std::int32_t& Err, TBryCursor Cursor, std::int32_t Level) {
    Guard(Err, Cursor, [&] { C(Cursor).isolation = Level; });
}

void gfTimeOut(std::int32_t& Err, TBryCursor Cursor, std::int32_t Timeout) {
    // Timeout, commit and rollback go to the database object behind the cursor, not to the
    // cursor's own statement.
    Guard(Err, Cursor, [&] { C(Cursor).Db()->SetTimeout(Timeout); });
}

void gfIfCompiled(std::int32_t& Err, TBryCursor Cursor) {
    Guard(Err, Cursor, [&] {
        if (!C(Cursor).Compiled())
            throw SbError{kBryErrNotCompiled, {}, -1};
    });
}

void gfSqlCommit(std::int32_t& Err, TBryCursor Cursor) {
    Guard(Err, Cursor, [&] { C(Cursor).Db()->Commit(); });
}

void gfRollBack(std::int32_t& Err, TBryCursor Cursor) {
    Guard(Err, Cursor, [&] { C(Cursor).Db()->Rollback(); });
}

std::int32_t gfBindDataByName(std::int32_t& Err, TBryCursor Cursor, const char* Name, const void* Data,
                              std::int32_t Length, std::uint8_t Type) {
    Guard(Err, Cursor, [&] { C(Cursor).BindByName(Text(Name), Data, Length, Type); });
    return Err;
}

void gfBindDataByNummber(std::int32_t& Err, TBryCursor Cursor, std::int32_t Number, const void* Data,
                         std::int32_t Length, std::uint8_t Type) {
    Guard(Err, Cursor, [&] { C(Cursor).BindByNumber(Number, Data, Length, Type); });
}

void gfClearBindVariables(std::int32_t& Err, TBryCursor Cursor) {
    Guard(Err, Cursor, [&] { C(Cursor).ClearBinds(); });
}

void gfGetLongSize(std::int32_t& Err, TBryCursor Cursor, std::int32_t Column, std::int32_t& Size) {
    Guard(Err, Cursor, [&] { Size = static_cast<std::int32_t>(C(Cursor).LongSize(Column)); });
}

void gfReadLong(std::int32_t& Err, TBryCursor Cursor, std::int32_t Column, void* Buffer, std::int32_t BufferLength,
                std::int32_t& ReadLength) {
    // Set ahead of Guard so that a failed read reports no bytes.
    ReadLength = 0;
    Guard(Err, Cursor, [&] { ReadLength = C(Cursor).ReadLong(Column, static_cast<char*>(Buffer), BufferLength); });
}

void gfEndLong(std::int32_t& Err, TBryCursor Cursor) {
    Guard(Err, Cursor, [&] { C(Cursor).EndLong(); });
}

// Does without Guard so that asking for the code records no new error: an unknown cursor is
// reported in Err alone, and lastError keeps what it held.
void gfRetErrCode(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& Code) {
    std::lock_guard<std::recursive_mutex> guard(Engine::Instance().Lock());
    sb::Cursor* c = Engine::Instance().Find(Cursor);
    Err = c ? 0 : kBryErrInvalidCursor;
    Code = c ? static_cast<std::uint16_t>(c->error.number) : 0;
}

// Takes date text only; the internal binary value is handled by the two functions below.
void gfDateTimeToServerPicture(std::string& Result, std::int32_t& Err, const char* Value, const char* Picture,
                               std::uint8_t) {
    Result.clear();
    Err = 0;
    sb::DateParts parts;
    if (sb::ParseAny(Text(Value), parts) == sb::DateKind::None) {
        Err = kBryErrPicture;
        return;
    }
    Result = sb::FormatPicture(parts, Text(Picture));
}

void gfSqlExtDateToPicture(std::string& Result, std::int32_t& Err, const void* Value, std::int32_t ValueLength,
                           const char* Picture) {
    FormatByPicture(Result, Err, Value, ValueLength, Picture);
}

void gfSqlExtTimeToPicture(std::string& Result, std::int32_t& Err, const void* Value, std::int32_t ValueLength,
                           const char* Picture) {
    FormatByPicture(Result, Err, Value, ValueLength, Picture);
}

void gfCopyTable(std::int32_t& Err, TBryCursor FromCursor, TBryCursor ToCursor, const char* SelectSql,
                 const char* InsertSql) {
    // Failures of either side are kept on FromCursor: the text for a wrong InsertSql is read
    // there, not on ToCursor. Prepare is called directly, without setting lastSql as gfSqlPrepare
    // does.
    Guard(Err, FromCursor, [&] {
        sb::Cursor& from = C(FromCursor);
        sb::Cursor& to = C(ToCursor);
        from.Prepare(Text(SelectSql));
        to.Prepare(Text(InsertSql));
        from.CopyTo(to);
    });
}

void gfBackendInformation(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& ProcessId, std::uint16_t& Unused) {
    // The statement of a cursor is stopped by its cursor number.
    Guard(Err, Cursor, [&] {
        C(Cursor);
        // This number is what gfBreakServerProcess passes to Interrupt to find the statement.
        ProcessId = Cursor;
        Unused = 0;
    });
}

// Takes no lock here: Guard holds the engine's lock for as long as an execute or fetch runs, so
// waiting for it would delay the break until the statement had ended.
void gfBreakServerProcess(std::int32_t& Err, std::uint16_t ServerHandle, std::uint16_t ProcessId) {
    Err = ServerHandle == 0 ? kBryErrInvalidCursor : 0;
    if (Err == 0)
        Engine::Instance().Interrupt(ProcessId);
}

void gfConnectServer(std::int32_t& Err, std::uint16_t& ServerHandle, const char*, const char*) {
    // The engine runs in the process: any server name reaches it.
    ServerHandle = 1;
    Err = 0;
}

void gfDisConnectServer(std::int32_t& Err, std::uint16_t ServerHandle) {
    Err = ServerHandle == 0 ? kBryErrInvalidCursor : 0;
}

std::int32_t gfsqltem(TBryCursor Cursor, std::int32_t& Extended, std::uint16_t, char* Buffer, std::uint16_t BufferSize,
                      std::uint16_t& TextLength) {
    std::lock_guard<std::recursive_mutex> guard(Engine::Instance().Lock());
    Extended = 0;
    TextLength = 0;
    // Cursor 0: the last call without a cursor, a connect.
    sb::Cursor* c = Cursor ? Engine::Instance().Find(Cursor) : nullptr;
    // Returns 1 when there is no text to give, for an unknown cursor as for one without an error,
    // and leaves Buffer untouched.
    if (Cursor && !c)
        return 1;
    const SbError& error = c ? c->error : Engine::Instance().lastError;
    if (error.number == 0)
        return 1;
    Extended = error.number;
    PutText(bry::ErrorMessage(error.number, error.detail), Buffer, BufferSize, TextLength);
    return 0;
}

std::int32_t gfsqletx(std::uint16_t ErrorNumber, std::uint16_t, char* Buffer, std::uint16_t BufferSize,
                      std::uint16_t& TextLength) {
    std::lock_guard<std::recursive_mutex> guard(Engine::Instance().Lock());
    const auto& texts = Engine::Instance().numberTexts;
    auto found = texts.find(ErrorNumber);
    // The remembered text may carry the detail of a failure on another cursor, as texts are kept
    // by number alone. A number that has not failed yet gets its general text.
    PutText(found != texts.end() ? found->second : bry::ErrorText(ErrorNumber), Buffer, BufferSize, TextLength);
    return 0;
}

std::int32_t gfsqlepo(TBryCursor Cursor, std::uint16_t& Position) {
    std::lock_guard<std::recursive_mutex> guard(Engine::Instance().Lock());
    sb::Cursor* c = Engine::Instance().Find(Cursor);
    // A negative position means the error points at no place in the statement, as with the -1
    // given by the errors raised here; 0 is a valid position.
    if (!c || c->error.number == 0 || c->error.position < 0)
        return 1;
    Position = static_cast<std::uint16_t>(c->error.position);
    return 0;
}

void GetSQLText(std::string& Sql) {
    std::lock_guard<std::recursive_mutex> guard(Engine::Instance().Lock());
    Sql = Engine::Instance().lastSql;
}

void SetSQLText(const char* Sql) {
    std::lock_guard<std::recursive_mutex> guard(Engine::Instance().Lock());
    Engine::Instance().lastSql = Text(Sql);
}

std::int32_t GetUPDATE_STATISTICS_ERR_MSG() {
    // Messages take the cursor's own text, which names what failed.
    return 1;
}

std::int32_t GetACTIVE_TRANSACTION() {
    std::lock_guard<std::recursive_mutex> guard(Engine::Instance().Lock());
    // Asks about the whole engine, not about one cursor or connection.
    return Engine::Instance().AnyTransaction() ? 1 : 0;
}

std::int32_t GetQUERY_DISABLED() {
    return 0;
}

std::int32_t gfsqlxpd(void* Dest, std::int32_t& DestLength, const char* Source, const char* Picture,
                      std::uint16_t PictureLength) {
    DestLength = 0;
    if (!Dest || !Source || !Picture)
        return kBryErrPicture;
    // PictureLength may cut the picture short, but a length past the terminating zero is held to
    // the text's real end.
    std::string picture(Picture, std::min<std::size_t>(PictureLength, std::strlen(Picture)));
    sb::DateParts parts;
    if (!sb::ParsePicture(Source, picture, parts))
        return kBryErrPicture;
    // A letter d or y, in either case, makes the value a date with time: "dd.MM.yyyy" does,
    // "hh:mi" does not and is converted as a time alone. An M is not taken as a sign of a date.
    bool hasDate = picture.find_first_of("dDyY") != std::string::npos;
    double value = sb::ToDayNumber(parts, hasDate ? sb::DateKind::DateTime : sb::DateKind::Time);
    std::memcpy(Dest, &value, sizeof value);
    DestLength = kBryInternalDateSize;
    return 0;
}

std::int32_t gfsqlget(TBryCursor Cursor, std::uint16_t Parameter, char* Buffer, std::uint16_t& Length) {
    std::lock_guard<std::recursive_mutex> guard(Engine::Instance().Lock());
    sb::Cursor* c = Engine::Instance().Find(Cursor);
    // Length comes in as the buffer's size and goes out as the bytes written, so the size is saved
    // before it is zeroed. Errors are only returned, not kept on the cursor.
    std::uint16_t size = Length;
    Length = 0;
    if (!c)
        return kBryErrInvalidCursor;
    if (!Buffer || size == 0)
        return kBryErrBind;
    if (Parameter == kBryGetHasClientFile) {
        // The answer is one byte of value 0 or 1, not a digit character, and no zero follows it.
        Buffer[0] = c->HasClientFile() ? 1 : 0;
        Length = 1;
        return 0;
    }
    if (Parameter == kBryGetClientFileName) {
        std::string file = c->ClientFile();
        // PutText would cut a long name, and a cut name could point to another file, so it is
        // refused instead. A name of 12 bytes needs a size of at least 13.
        if (file.size() + 1 > size)
            return kBryErrOutOfRange;
        PutText(file, Buffer, size, Length);
        return 0;
    }
    return kBryErrBind;
}

std::int32_t gfAdjusting_Row(std::int32_t& Err, TBryCursor Cursor, const char*) {
    // SQLBase adjusts result sets by the ADJUSTING clause of the insert.
    Guard(Err, Cursor, [&] { C(Cursor); });
    return Err;
}

void gfGetBirdSQL(std::int32_t& Err, TBryCursor Cursor, std::string& Sql) {
    Guard(Err, Cursor, [&] {
        C(Cursor);
        // The answer is an empty text for a cursor that is found.
        Sql.clear();
    });
}

}  // extern "C"
