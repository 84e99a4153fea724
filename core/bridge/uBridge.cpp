/*
 * Forwards calls to a database client library that is loaded at run time, and turns its error
 * codes into exceptions. A typical wrapper binds its export through BRY_BOUND, calls it with a
 * local err and hands that to Check, which leads to RaiseSqlError and the message built by
 * SqlErrorText. The library handle, the list of bound slots, the suppression flag and the server
 * name are shared by the whole process. LoadLock guards loading, unloading, the slot list and the
 * server name, while bound calls themselves run without it. UnloadBridge empties the slots, so
 * later calls bind afresh.
 */
#include "uBridge.h"

#include "BryUGFncTypes.h"
#include "KelErrors.h"
#include "WinError.h"
#include "WinLibrary.h"
#include "uDbKind.h"
#include "uSqlDialect.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// Line feed comes first, then carriage return. Code that splits these messages has to look for the
// pair in this order.
const char* const kLineBreak = "\n\r";

// The shared objects are function-local statics, so they exist on first use even when a wrapper is
// called during static initialization. The mutex is not recursive: no function that takes it may
// be called while it is held.
std::mutex& LoadLock() {
    static std::mutex lock;
    return lock;
}

// Null means not loaded. The handle is atomic so that BindBridgeExport can test it without the
// lock.
std::atomic<HMODULE>& Library() {
    static std::atomic<HMODULE> library{nullptr};
    return library;
}

// One flag for the process: setting it silences errors for all cursors and threads.
std::atomic<bool>& Suppressed() {
    static std::atomic<bool> suppressed{false};
    return suppressed;
}

std::string& ServerName() {
    static std::string name = "server1";
    return name;
}

// Every slot filled so far, emptied when the library is freed (LoadLock).
std::vector<std::atomic<void*>*>& FilledSlots() {
    static std::vector<std::atomic<void*>*> slots;
    return slots;
}

// SQLBase 7.5 and 11 both fall to the default branch and share one library, as does a kind that
// has no case here.
std::string LibraryNameFor(TDbKind kind) {
    switch (kind) {
    case dbkSqlBase10:
        return "BryUGFnc10.dll";
    case dbkOracle:
        return "BryUGFncOCI.dll";
    case dbkFirebird:
        return "BryUGFncBRD.dll";
    default:
        return "BryUGFnc75.dll";
    }
}

// The export of a wrapper's own slot, bound on its first use.
template <class F>
F Bound(std::atomic<void*>& slot, const char* name) {
    // The acquire load pairs with the release store below, and once a slot is filled this path
    // takes no lock.
    void* address = slot.load(std::memory_order_acquire);
    if (!address) {
        // Must run before the lock is taken, because loading the library takes the same mutex and
        // would deadlock. If it throws, the slot stays empty and the next call tries again.
        address = BindBridgeExport(name);
        std::lock_guard<std::mutex> guard(LoadLock());
        slot.store(address, std::memory_order_release);
        // Two threads that both find the slot empty each add it. The duplicate is harmless, as
        // UnloadBridge just sets that slot to null twice.
        FilledSlots().push_back(&slot);
    }
    // Nothing checks the cast: F has to match the export's real signature and calling convention.
    return reinterpret_cast<F>(address);
}

// The one name selects the function type, names the static slot and, as text, is the export looked
// up. The slot belongs to the function the macro stands in, and the macro declares bry, so it can
// be used once per scope.
#define BRY_BOUND(name)                                  \
    static std::atomic<void*> slot_##name{nullptr};      \
    auto bry = Bound<TBry_##name>(slot_##name, #name)

// With the default cursor 0 the message carries no statement and no position. While errors are
// suppressed this returns even for a non-zero err, so the code after it still runs.
void Check(std::int32_t err, TSqlCursor cursor = 0) {
    if (err != 0)
        RaiseSqlError(err, cursor);
}

// The text of the bridge's buffer up to its first zero byte.
std::string BufferText(const char* buffer, std::size_t size) {
    // The size bounds the scan, so a buffer filled to the end without a zero byte is still read
    // within its limits.
    std::size_t n = 0;
    while (n < size && buffer[n])
        ++n;
    return std::string(buffer, n);
}

// Uses only wrappers that do not go through Check. Otherwise a failure while fetching the text
// would raise another error and come back here.
std::string SqlErrorText(int code, TSqlCursor cursor) {
    if (GetDbKind() == dbkFirebird) {
        char buffer[1025] = {};
        std::uint16_t length = 0;
        // The answer is not tested: the buffer starts zeroed, so if nothing is written the text is
        // empty. This branch adds no heading or position and leaves the bridge's statement text
        // alone.
        gfsqletx(static_cast<std::uint16_t>(code), 1, buffer, 1025, length);
        return BufferText(buffer, sizeof buffer);
    }
    std::string error;
    char buffer[1024] = {};
    std::uint16_t length = 0;
    if (GetUPDATE_STATISTICS_ERR_MSG() && cursor != 0) {
        std::int32_t extended = 0;
        // If this call fails the text stays empty; gfsqletx is not tried as a second source.
        if (gfsqltem(cursor, extended, 1, buffer, 1024, length) == 0)
            error = BufferText(buffer, sizeof buffer);
    } else if (gfsqletx(static_cast<std::uint16_t>(code), 1, buffer, 1024, length) == 0) {
        error = BufferText(buffer, sizeof buffer);
    }
    std::string position;
    std::uint16_t p = 0;
    if (cursor != 0 && gfsqlepo(cursor, p) == 0) {
        std::string sql = GetSQLText();
        // The position counts from zero and has to lie inside the text. For "SELECT x FROM T" and
        // p = 7 the message shows "SELECT <error>x FROM T"; with p = 15, the text's length, the
        // position part is left out.
        if (sql.size() > p)
            position = "Sql position = " + std::to_string(p) + kLineBreak + "Sql = '" + sql.substr(0, p) +
                       "<error>" + sql.substr(p) + "'" + kLineBreak;
    }
    // Runs for cursor 0 too. It has to follow GetSQLText above, or the statement would be gone
    // before it is quoted.
    SetSQLText("");
    return std::string("SQL ERROR") + kLineBreak + error + kLineBreak + "**  **" + kLineBreak + position;
}

}  // namespace

// Tests the handle once without the lock and again under it, so threads arriving together load the
// library once. The kind matters only while nothing is loaded: after a change of kind the old
// library stays in use until UnloadBridge.
void* BindBridgeExport(const std::string& ExportName) {
    TDbKind kind = GetDbKind();
    HMODULE library = Library().load(std::memory_order_acquire);
    if (!library) {
        std::lock_guard<std::mutex> guard(LoadLock());
        library = Library().load();
        if (!library) {
            std::string file = LibraryNameFor(kind);
            std::string fullPath;
            bool inProgramDir = false;
            // When the search finds nothing the bare file name is used, which leaves the search to
            // Windows.
            std::string name = FindFileOnSearchPath(file, fullPath, inProgramDir) ? fullPath : file;
            library = LoadLibrary(name);
            if (!library) {
                // Read straight after the failed load, before another system call can overwrite
                // it.
                DWORD error = GetLastError();
                throw EKel(20730, name + ". Systémová chyba(LoadLibrary LastError) č. " + std::to_string(error) +
                                      ": " + SysErrorMessage(error));
            }
            // Stored only after success, so a failed load is tried again on the next call.
            Library().store(library, std::memory_order_release);
        }
    }
    FARPROC address = GetProcAddress(library, ExportName);
    if (!address)
        throw EKel(20731, ExportName);
    return reinterpret_cast<void*>(address);
}

// The slots are emptied before the library is freed, so that later calls do not pick up addresses
// into unloaded code. No bridge call may be running meanwhile, because a wrapper does not hold the
// lock during its call. A second call finds a null handle and frees nothing.
void UnloadBridge() {
    std::lock_guard<std::mutex> guard(LoadLock());
    for (std::atomic<void*>* slot : FilledSlots())
        slot->store(nullptr, std::memory_order_release);
    FilledSlots().clear();
    if (HMODULE library = Library().exchange(nullptr))
        FreeLibrary(library);
}

// Answers for the current kind, whether or not a library is loaded.
std::string BridgeLibraryName() {
    return LibraryNameFor(GetDbKind());
}

void RaiseSqlError(int Code, TSqlCursor Cursor) {
    // Tested before the text is built, so a suppressed error makes no bridge calls and leaves the
    // bridge's statement text in place.
    if (Suppressed().load())
        return;
    ThrowSqlErrorByNumber(Code, SqlErrorText(Code, Cursor));
}

void SetSqlErrorsSuppressed(bool suppressed) {
    Suppressed().store(suppressed);
}

bool SqlErrorsSuppressed() {
    return Suppressed().load();
}

int DefaultIsolationLevel() {
    return 2;
}

void SetDefaultSqlServerName(const std::string& Name) {
    std::lock_guard<std::mutex> guard(LoadLock());
    ServerName() = Name;
}

// The copy is made while the lock is held. A reference would let the caller read the string during
// a change by SetDefaultSqlServerName.
std::string DefaultSqlServerName() {
    std::lock_guard<std::mutex> guard(LoadLock());
    return ServerName();
}

void gfSqlConnect(TSqlCursor& Cursor, const std::string& Database, const std::string& User,
                  const std::string& Password) {
    BRY_BOUND(gfSqlConnect);
    std::int32_t err = 0;
    bry(err, Cursor, Database.c_str(), User.c_str(), Password.c_str());
    if (err == 0)
        return;
    // The message names the database and the user, never the password.
    try {
        // Raised here only to be sorted by class: 130 and 401 are rethrown below with connect
        // details, and other exceptions pass through unchanged. Cursor 0 keeps statement and
        // position out of the message.
        RaiseSqlError(err, 0);
    } catch (const ESql130&) {
        // Replaces the bridge's text altogether, and the new exception carries number 301 instead
        // of 130.
        throw ESql130(301, std::string("Název databáze je příliš dlouhý!") + kLineBreak + "Databáze: '" + Database +
                               "'" + kLineBreak + "Připojuje se na SQL server '" + DefaultSqlServerName() + "'.");
    } catch (const ESql401& e) {
        // The bridge's own entry stays before it: it tells why the connect
        // failed (no such file, the file held by another process, the login).
        throw ESql401(401, "SqlDatabase: " + Database + "/" + User, e);
    }
}

void gfSqlDisConnect(TSqlCursor Cursor) {
    BRY_BOUND(gfSqlDisConnect);
    std::int32_t err = 0;
    bry(err, Cursor);
    Check(err);
}

void gfSqlPrepare(TSqlCursor Cursor, const std::string& Sql) {
    BRY_BOUND(gfSqlPrepare);
    // The rewrite works in place, so it runs on a copy and the caller's Sql stays as it was.
    std::string text = Sql;
    TranslateSqlDialect(text);
    std::int32_t err = 0;
    bry(err, Cursor, text.c_str());
    // The cursor is passed on so that the message can mark the error position. The statement
    // quoted there is read back from the bridge, not taken from Sql.
    Check(err, Cursor);
}

void gfSqlExecute(TSqlCursor Cursor) {
    Check(gfSqlExecuteCode(Cursor), Cursor);
}

// Hands err back so that the caller can treat some codes as normal outcomes. A missing library or
// export still throws.
int gfSqlExecuteCode(TSqlCursor Cursor) {
    BRY_BOUND(gfSqlExecute);
    std::int32_t err = 0;
    bry(err, Cursor);
    return err;
}

std::uint8_t gfGetCommandType(TSqlCursor Cursor) {
    BRY_BOUND(gfGetCommandType);
    std::int32_t err = 0;
    std::int32_t type = bry(err, Cursor);
    Check(err);
    // Only the low byte counts: an answer of 0x0103 gives 3.
    return static_cast<std::uint8_t>(type & 0xFF);
}

void gfGetColumnsCount(TSqlCursor Cursor, std::uint8_t& Count) {
    BRY_BOUND(gfGetColumnsCount);
    std::int32_t err = 0;
    bry(err, Cursor, Count);
    Check(err);
}

void gfNumberInto(TSqlCursor Cursor, std::uint16_t& Count) {
    BRY_BOUND(gfNumberInto);
    std::int32_t err = 0;
    bry(err, Cursor, Count);
    Check(err);
}

void gfDescriptInto(TSqlCursor Cursor, std::int32_t Index, std::string& Name) {
    BRY_BOUND(gfDescriptInto);
    std::int32_t err = 0;
    bry(err, Cursor, Index, Name);
    Check(err);
}

// Does its binding by hand because BRY_BOUND would give it a single slot. The kind is read once,
// so the slot and the later adjustment agree.
void gfGetColumnDescription(TSqlCursor Cursor, std::uint8_t Column, std::uint8_t& Type, std::int32_t& Length,
                            std::string& Name, std::uint16_t& Precision, std::uint16_t& Scale) {
    // One slot per kind family, all under the one export name.
    static std::atomic<void*> oracleSlot{nullptr}, firebirdSlot{nullptr}, sqlBaseSlot{nullptr};
    TDbKind kind = GetDbKind();
    std::atomic<void*>& slot = kind == dbkOracle ? oracleSlot : kind == dbkFirebird ? firebirdSlot : sqlBaseSlot;
    auto bry = Bound<TBry_gfGetColumnDescription>(slot, "gfGetColumnDescription");
    std::int32_t err = 0;
    // The length comes back whole on every kind: a text column may be longer
    // than 255 bytes.
    bry(err, Cursor, Column, Type, Length, Name, Precision, Scale);
    // Comes before the adjustment, so that values from a failed call are not adjusted when this
    // throws.
    Check(err);
    AdjustColumnDescription(kind, Type, Length);
}

// Kinds and types not named here pass unchanged. On SQLBase 10 a length of 20 with type 4 becomes
// 20 * 2 + 1 = 41. Apply it once per description: a second run would make that 83.
void AdjustColumnDescription(TDbKind Kind, std::uint8_t& Type, std::int32_t& Length) {
    if ((Kind == dbkSqlBase75 || Kind == dbkSqlBase11) && Type == 6)
        Type = 18;
    if (Kind == dbkSqlBase10 && (Type == 4 || Type == 5 || Type == 20 || Type == 21))
        Length = Length * 2 + 1;
}

// The three pointers go to the bridge as they are. The wrapper owns none of them, so their
// lifetime is the caller's concern.
void gfSetFetchBuffer(TSqlCursor Cursor, std::uint8_t Column, std::uint8_t Type, void* Buffer, std::int32_t Length,
                      std::int32_t* FetchedLength, std::uint8_t* Status) {
    BRY_BOUND(gfSetFetchBuffer);
    std::int32_t err = 0;
    bry(err, Cursor, Column, Type, Buffer, Length, FetchedLength, Status);
    Check(err);
}

int gfSqlFetch(TSqlCursor Cursor) {
    BRY_BOUND(gfSqlFetch);
    std::int32_t err = 0;
    std::int32_t answer = bry(err, Cursor);
    // The answer decides here, not err. Answers below 4 go back to the caller as statuses; while
    // errors are suppressed, higher ones are returned as well.
    if (answer >= 4)
        RaiseSqlError(answer, Cursor);
    return answer;
}

// Unlike gfSqlFetch it raises nothing for any answer, so the caller has to test for 4 and above
// itself.
int gfSqlFetchBk(TSqlCursor Cursor) {
    BRY_BOUND(gfSqlFetchBk);
    std::int32_t err = 0;
    return bry(err, Cursor);
}

void gfStartResultSetAndRestriction(TSqlCursor Cursor) {
    BRY_BOUND(gfStartResultSetAndRestriction);
    std::int32_t err = 0;
    bry(err, Cursor);
    Check(err);
}

void gfStopRestriction(TSqlCursor Cursor) {
    BRY_BOUND(gfStopRestriction);
    std::int32_t err = 0;
    bry(err, Cursor);
    Check(err);
}

void gfStopResultSetAndRestriction(TSqlCursor Cursor) {
    BRY_BOUND(gfStopResultSetAndRestriction);
    std::int32_t err = 0;
    bry(err, Cursor);
    Check(err);
}

void gfGetResultSetRowCount(TSqlCursor Cursor, std::int32_t& Rows) {
    BRY_BOUND(gfGetResultSetRowCount);
    std::int32_t err = 0;
    bry(err, Cursor, Rows);
    // A non-zero err throws here, so the caller should use Rows only after a normal return.
    Check(err);
}

void gfNumberOfRow(TSqlCursor Cursor, std::int32_t& Rows) {
    BRY_BOUND(gfNumberOfRow);
    std::int32_t err = 0;
    bry(err, Cursor, Rows);
    Check(err);
}

void gfMovePrtResultSet(TSqlCursor Cursor, std::int32_t Row) {
    BRY_BOUND(gfMovePrtResultSet);
    std::int32_t err = 0;
    bry(err, Cursor, Row);
    Check(err);
}

void gfSetCursorName(TSqlCursor Cursor, const std::string& Name) {
    BRY_BOUND(gfSetCursorName);
    std::int32_t err = 0;
    bry(err, Cursor, Name.c_str());
    Check(err);
}

// Returns the export's own answer and leaves err unread, so a failure shows only in the returned
// number. gfSetFetchThrough works the same way.
int gfSetCursorPreservationMode(TSqlCursor Cursor, bool On) {
    BRY_BOUND(gfSetCursorPreservationMode);
    std::int32_t err = 0;
    return bry(err, Cursor, On ? 1 : 0);
}

int gfSetFetchThrough(TSqlCursor Cursor, bool On) {
    BRY_BOUND(gfSetFetchThrough);
    std::int32_t err = 0;
    return bry(err, Cursor, On ? 1 : 0);
}

int gfGetIsolationLevel(TSqlCursor Cursor) {
    BRY_BOUND(gfGetIsolationLevel);
    std::int32_t err = 0;
    std::int32_t level = bry(err, Cursor);
    Check(err);
    return level;
}

void gfSetIsolationLevel(TSqlCursor Cursor, int Level) {
    BRY_BOUND(gfSetIsolationLevel);
    std::int32_t err = 0;
    bry(err, Cursor, Level);
    Check(err);
}

void gfTimeOut(TSqlCursor Cursor, std::int32_t Timeout) {
    BRY_BOUND(gfTimeOut);
    std::int32_t err = 0;
    bry(err, Cursor, Timeout);
    Check(err);
}

// Turns three error codes into a plain false. Any other non-zero code is raised.
bool gfIfCompiled(TSqlCursor Cursor) {
    BRY_BOUND(gfIfCompiled);
    std::int32_t err = 0;
    bry(err, Cursor);
    if (err == 0)
        return true;
    if (err == 135 || err == 201 || err == 1301)
        return false;
    RaiseSqlError(err, 0);
    // Reached when errors are suppressed: an unexpected error then also counts as not compiled.
    return false;
}

void gfSqlCommit(TSqlCursor Cursor) {
    BRY_BOUND(gfSqlCommit);
    std::int32_t err = 0;
    bry(err, Cursor);
    Check(err);
}

void gfRollBack(TSqlCursor Cursor) {
    BRY_BOUND(gfRollBack);
    std::int32_t err = 0;
    bry(err, Cursor);
    Check(err);
}

// Gives back the answer without raising, whereas gfBindDataByNummber raises and passes its cursor
// for the message.
int gfBindDataByName(TSqlCursor Cursor, const std::string& Name, const void* Data, std::int32_t Length,
                     std::uint8_t Type) {
    BRY_BOUND(gfBindDataByName);
    std::int32_t err = 0;
    return bry(err, Cursor, Name.c_str(), Data, Length, Type);
}

void gfBindDataByNummber(TSqlCursor Cursor, std::int32_t Number, const void* Data, std::int32_t Length,
                         std::uint8_t Type) {
    // The double m is part of the export's name, since the macro looks up exactly this text.
    // Another spelling here would end in EKel 20731.
    BRY_BOUND(gfBindDataByNummber);
    std::int32_t err = 0;
    bry(err, Cursor, Number, Data, Length, Type);
    Check(err, Cursor);
}

void gfClearBindVariables(TSqlCursor Cursor) {
    BRY_BOUND(gfClearBindVariables);
    std::int32_t err = 0;
    bry(err, Cursor);
    Check(err);
}

void gfGetLongSize(TSqlCursor Cursor, std::int32_t Column, std::int32_t& Size) {
    BRY_BOUND(gfGetLongSize);
    std::int32_t err = 0;
    bry(err, Cursor, Column, Size);
    Check(err);
}

// The raising form of gfReadLongCode. Both go through that function's one slot, so the export is
// bound once for the two.
void gfReadLong(TSqlCursor Cursor, std::int32_t Column, void* Buffer, std::int32_t BufferLength,
                std::int32_t& ReadLength) {
    Check(gfReadLongCode(Cursor, Column, Buffer, BufferLength, ReadLength));
}

int gfReadLongCode(TSqlCursor Cursor, std::int32_t Column, void* Buffer, std::int32_t BufferLength,
                   std::int32_t& ReadLength) {
    BRY_BOUND(gfReadLong);
    std::int32_t err = 0;
    bry(err, Cursor, Column, Buffer, BufferLength, ReadLength);
    return err;
}

void gfEndLong(TSqlCursor Cursor) {
    Check(gfEndLongCode(Cursor));
}

int gfEndLongCode(TSqlCursor Cursor) {
    BRY_BOUND(gfEndLong);
    std::int32_t err = 0;
    bry(err, Cursor);
    return err;
}

void gfRetErrCode(TSqlCursor Cursor, std::uint16_t& Code) {
    BRY_BOUND(gfRetErrCode);
    std::int32_t err = 0;
    bry(err, Cursor, Code);
    Check(err);
}

// The result comes before err in this call and in the two picture functions below, while most
// exports take err first. The order has to follow the TBry_ type.
void gfDateTimeToServerPicture(std::string& Result, const std::string& Value, const std::string& Picture,
                               std::uint8_t Type) {
    BRY_BOUND(gfDateTimeToServerPicture);
    std::int32_t err = 0;
    bry(Result, err, Value.c_str(), Picture.c_str(), Type);
    Check(err);
}

// Value is untyped data with no end mark that the wrapper could rely on, so its length travels
// with it.
void gfSqlExtDateToPicture(std::string& Result, const void* Value, std::int32_t ValueLength,
                           const std::string& Picture) {
    BRY_BOUND(gfSqlExtDateToPicture);
    std::int32_t err = 0;
    bry(Result, err, Value, ValueLength, Picture.c_str());
    Check(err);
}

void gfSqlExtTimeToPicture(std::string& Result, const void* Value, std::int32_t ValueLength,
                           const std::string& Picture) {
    BRY_BOUND(gfSqlExtTimeToPicture);
    std::int32_t err = 0;
    bry(Result, err, Value, ValueLength, Picture.c_str());
    Check(err);
}

// Both statements go out as given, without the dialect rewrite that gfSqlPrepare does. An error is
// raised without a cursor, so its message quotes neither statement.
void gfCopyTable(TSqlCursor FromCursor, TSqlCursor ToCursor, const std::string& SelectSql,
                 const std::string& InsertSql) {
    BRY_BOUND(gfCopyTable);
    std::int32_t err = 0;
    bry(err, FromCursor, ToCursor, SelectSql.c_str(), InsertSql.c_str());
    Check(err);
}

void gfBackendInformation(TSqlCursor Cursor, std::uint16_t& ProcessId, std::uint16_t& Unused) {
    BRY_BOUND(gfBackendInformation);
    std::int32_t err = 0;
    bry(err, Cursor, ProcessId, Unused);
    Check(err);
}

void gfBreakServerProcess(std::uint16_t ServerHandle, std::uint16_t ProcessId) {
    BRY_BOUND(gfBreakServerProcess);
    std::int32_t err = 0;
    bry(err, ServerHandle, ProcessId);
    Check(err);
}

// Fills the handle that gfBreakServerProcess and gfDisConnectServer take, so it has to come before
// them.
void gfConnectServer(std::uint16_t& ServerHandle, const std::string& ServerName, const std::string& ServerPassword) {
    BRY_BOUND(gfConnectServer);
    std::int32_t err = 0;
    bry(err, ServerHandle, ServerName.c_str(), ServerPassword.c_str());
    Check(err);
}

void gfDisConnectServer(std::uint16_t ServerHandle) {
    BRY_BOUND(gfDisConnectServer);
    std::int32_t err = 0;
    bry(err, ServerHandle);
    Check(err);
}

// This and the next two functions return the bridge's code, which SqlErrorText reads as success
// when it is 0. They must not raise, because the error path itself depends on them.
int gfsqltem(TSqlCursor Cursor, std::int32_t& Extended, std::uint16_t Kind, char* Buffer, std::uint16_t BufferSize,
             std::uint16_t& TextLength) {
    BRY_BOUND(gfsqltem);
    return bry(Cursor, Extended, Kind, Buffer, BufferSize, TextLength);
}

int gfsqletx(std::uint16_t ErrorNumber, std::uint16_t Kind, char* Buffer, std::uint16_t BufferSize,
             std::uint16_t& TextLength) {
    BRY_BOUND(gfsqletx);
    return bry(ErrorNumber, Kind, Buffer, BufferSize, TextLength);
}

int gfsqlepo(TSqlCursor Cursor, std::uint16_t& Position) {
    BRY_BOUND(gfsqlepo);
    return bry(Cursor, Position);
}

// Takes no cursor: the bridge keeps one current text, which SqlErrorText reads and then clears
// through SetSQLText.
std::string GetSQLText() {
    BRY_BOUND(GetSQLText);
    std::string sql;
    bry(sql);
    return sql;
}

void SetSQLText(const std::string& Sql) {
    BRY_BOUND(SetSQLText);
    bry(Sql.c_str());
}

bool GetUPDATE_STATISTICS_ERR_MSG() {
    BRY_BOUND(GetUPDATE_STATISTICS_ERR_MSG);
    // Only the low byte holds the truth value: 0x0100 reads as false and 0x0001 as true. The two
    // getters below mask in the same way.
    return (bry() & 0xFF) != 0;
}

bool GetACTIVE_TRANSACTION() {
    BRY_BOUND(GetACTIVE_TRANSACTION);
    return (bry() & 0xFF) != 0;
}

bool GetQUERY_DISABLED() {
    BRY_BOUND(GetQUERY_DISABLED);
    return (bry() & 0xFF) != 0;
}

// The picture's length is passed apart from its text, so the caller has to keep the two in step.
int gfsqlxpd(void* Dest, std::int32_t& DestLength, const char* Source, const std::string& Picture,
             std::uint16_t PictureLength) {
    BRY_BOUND(gfsqlxpd);
    return bry(Dest, DestLength, Source, Picture.c_str(), PictureLength);
}

int gfsqlget(TSqlCursor Cursor, std::uint16_t Parameter, char* Buffer, std::uint16_t& Length) {
    BRY_BOUND(gfsqlget);
    return bry(Cursor, Parameter, Buffer, Length);
}

// Returns the export's answer and does not look at err, so nothing is raised for a failed call.
int gfAdjusting_Row(TSqlCursor Cursor, const std::string& Key) {
    BRY_BOUND(gfAdjusting_Row);
    std::int32_t err = 0;
    return bry(err, Cursor, Key.c_str());
}

void gfGetBirdSQL(TSqlCursor Cursor, std::string& Sql) {
    BRY_BOUND(gfGetBirdSQL);
    std::int32_t err = 0;
    bry(err, Cursor, Sql);
    Check(err);
}
