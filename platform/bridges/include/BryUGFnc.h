#pragma once
// The exports of the database bridge libraries (BryUGFnc75, BryUGFnc10,
// BryUGFncBRD). Every bridge exports all of them under these exact names, with
// C linkage and this argument order; the program binds them by name at run
// time.
//
// Conventions:
// - Err, where present, is set by the export: 0 success, else the engine's
//   error number (SQLBase numbers on every engine).
// - Cursors are 16-bit handles; 0 is never a valid cursor.
// - Texts handed in are zero-terminated Windows-1250 strings the caller owns.
// - Texts handed back are std::string out-parameters the library assigns.
// - Values cross as text; numbers with "." as the decimal point.

#include <cstdint>
#include <string>

using TBryCursor = std::uint16_t;

// Type codes of bound values: the program's column data types.
enum TBryBindType : std::uint8_t {
    bbtString = 0,
    bbtSmallint = 1,
    bbtInteger = 2,
    bbtFloat = 3,
    bbtDecimal = 4,
    bbtBoolean = 5,
    bbtDate = 6,
    bbtTime = 7,
    bbtTypedBinary = 8,
    bbtLongVarChar = 9,
    bbtDateTime = 10,
    bbtBinary = 11,
};

// Column types the column description reports.
enum TBryColumnType : std::uint8_t {
    bctInteger = 1,
    bctSmallint = 2,
    bctFloat = 3,
    bctChar = 4,
    bctVarChar = 5,
    bctLongSqlBase = 6,  // long value as the 7.5 and 11 clients report it
    bctDecimal = 7,
    bctDate = 8,
    bctTime = 9,
    bctDateTime = 10,
    bctLong = 18,
    bctNChar = 20,
    bctNVarChar = 21,
};

// Fetch codes: how a column's value is written into its fetch buffer.
enum TBryFetchCode : std::uint8_t {
    bfcText = 1,      // zero-terminated text; dates as YYYY-MM-DD (SQLBase kinds)
    bfcDateTime = 12, // the internal date-time value
    bfcTime = 16,     // the internal value of a time
    bfcNumber = 20,   // a number as zero-terminated text with "."
};

// The internal date and time value: a little-endian IEEE double counting days
// since 30 December 1899, the time of day as the fraction.
inline constexpr int kBryInternalDateSize = 8;

// Answers of gfSqlFetch and gfSqlFetchBk.
inline constexpr int kBryFetchRow = 0;
inline constexpr int kBryFetchEnd = 1;

// Command types of gfGetCommandType (low byte).
inline constexpr int kBryCmdSelect = 1;
inline constexpr int kBryCmdLoad = 2;
inline constexpr int kBryCmdUnload = 3;
inline constexpr int kBryCmdOther = 4;

// Parameters of gfsqlget.
inline constexpr std::uint16_t kBryGetHasClientFile = 3031;  // one byte, 1 or 0
inline constexpr std::uint16_t kBryGetClientFileName = 3032;

// Error numbers every bridge answers with (SQLBase's where the system
// catches them by class).
inline constexpr int kBryErrDbNameTooLong = 130;   // more than 8 characters
inline constexpr int kBryErrNotCompiled = 201;     // gfIfCompiled: no statement
inline constexpr int kBryErrOutOfRange = 321;      // value too long or out of range
inline constexpr int kBryErrNotNull = 341;         // a NOT NULL column got no value
inline constexpr int kBryErrNoParent = 382;        // foreign key without its parent row
inline constexpr int kBryErrRowInUse = 383;        // parent row still referenced
inline constexpr int kBryErrLogin = 401;           // no such database, or login refused
inline constexpr int kBryErrNoTable = 601;         // table or view not found
inline constexpr int kBryErrNoColumn = 602;        // column not found
inline constexpr int kBryErrDuplicateKey = 805;
inline constexpr int kBryErrRowChanged = 806;      // ROWID of a row changed since read
inline constexpr int kBryErrSyntax = 1001;
inline constexpr int kBryErrBind = 1002;           // bind variable without a value, bad type
inline constexpr int kBryErrInvalidCursor = 1003;
inline constexpr int kBryErrNoStatement = 1004;    // nothing prepared or no result
inline constexpr int kBryErrResultSet = 1005;      // not in result-set mode, row out of range
inline constexpr int kBryErrLongValue = 1006;
inline constexpr int kBryErrClientFile = 1007;     // LOAD/UNLOAD file
inline constexpr int kBryErrLocked = 1008;         // another process holds the database
inline constexpr int kBryErrIo = 1009;             // database file unreadable or unwritable
inline constexpr int kBryErrPicture = 1010;        // a value that does not fit its picture
inline constexpr int kBryErrEngine = 1099;         // any other engine failure

extern "C" {

// Connections and statements.
void gfSqlConnect(std::int32_t& Err, TBryCursor& Cursor, const char* Database, const char* User,
                  const char* Password);
void gfSqlDisConnect(std::int32_t& Err, TBryCursor Cursor);
void gfSqlPrepare(std::int32_t& Err, TBryCursor Cursor, const char* Sql);
void gfSqlExecute(std::int32_t& Err, TBryCursor Cursor);
std::int32_t gfGetCommandType(std::int32_t& Err, TBryCursor Cursor);
void gfGetColumnsCount(std::int32_t& Err, TBryCursor Cursor, std::uint8_t& Count);
void gfNumberInto(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& Count);
void gfDescriptInto(std::int32_t& Err, TBryCursor Cursor, std::int32_t Index, std::string& Name);
// Column from 1. Length is 32-bit on every engine.
void gfGetColumnDescription(std::int32_t& Err, TBryCursor Cursor, std::uint8_t Column, std::uint8_t& Type,
                            std::int32_t& Length, std::string& Name, std::uint16_t& Precision,
                            std::uint16_t& Scale);
// Binds a fetch buffer of Length bytes plus the terminating zero. Each fetch
// writes the value, its length (0: NULL) and the column's status there.
void gfSetFetchBuffer(std::int32_t& Err, TBryCursor Cursor, std::uint8_t Column, std::uint8_t Type, void* Buffer,
                      std::int32_t Length, std::int32_t* FetchedLength, std::uint8_t* Status);
// 0 a row, 1 end of data, 2 and 3 statuses of the engine, 4 and above an
// error number (also left in Err).
std::int32_t gfSqlFetch(std::int32_t& Err, TBryCursor Cursor);
// 0 a row, 1 the start was reached, 2 and 3 as above.
std::int32_t gfSqlFetchBk(std::int32_t& Err, TBryCursor Cursor);

// Result-set mode.
void gfStartResultSetAndRestriction(std::int32_t& Err, TBryCursor Cursor);
void gfStopRestriction(std::int32_t& Err, TBryCursor Cursor);
void gfStopResultSetAndRestriction(std::int32_t& Err, TBryCursor Cursor);
void gfGetResultSetRowCount(std::int32_t& Err, TBryCursor Cursor, std::int32_t& Rows);
void gfNumberOfRow(std::int32_t& Err, TBryCursor Cursor, std::int32_t& Rows);
// Row from 0: the next fetch returns that row.
void gfMovePrtResultSet(std::int32_t& Err, TBryCursor Cursor, std::int32_t Row);

// Cursor settings.
void gfSetCursorName(std::int32_t& Err, TBryCursor Cursor, const char* Name);
std::int32_t gfSetCursorPreservationMode(std::int32_t& Err, TBryCursor Cursor, std::uint8_t On);
std::int32_t gfSetFetchThrough(std::int32_t& Err, TBryCursor Cursor, std::uint8_t On);
std::int32_t gfGetIsolationLevel(std::int32_t& Err, TBryCursor Cursor);
void gfSetIsolationLevel(std::int32_t& Err, TBryCursor Cursor, std::int32_t Level);
void gfTimeOut(std::int32_t& Err, TBryCursor Cursor, std::int32_t Timeout);
// Err 0: the statement is still compiled; 201: it is not.
void gfIfCompiled(std::int32_t& Err, TBryCursor Cursor);

// Transactions: one for every cursor of a database in this process.
void gfSqlCommit(std::int32_t& Err, TBryCursor Cursor);
void gfRollBack(std::int32_t& Err, TBryCursor Cursor);

// Bind variables: ":1", ":2"... by number, ":bNAME" (or ":NAME") by name.
std::int32_t gfBindDataByName(std::int32_t& Err, TBryCursor Cursor, const char* Name, const void* Data,
                              std::int32_t Length, std::uint8_t Type);
void gfBindDataByNummber(std::int32_t& Err, TBryCursor Cursor, std::int32_t Number, const void* Data,
                         std::int32_t Length, std::uint8_t Type);
void gfClearBindVariables(std::int32_t& Err, TBryCursor Cursor);

// Long values of the current row; Column from 1.
void gfGetLongSize(std::int32_t& Err, TBryCursor Cursor, std::int32_t Column, std::int32_t& Size);
void gfReadLong(std::int32_t& Err, TBryCursor Cursor, std::int32_t Column, void* Buffer,
                std::int32_t BufferLength, std::int32_t& ReadLength);
void gfEndLong(std::int32_t& Err, TBryCursor Cursor);
void gfRetErrCode(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& Code);

// Date and time pictures ("dd.mm.yyyy", "hh:mi:ss", "999" for milliseconds).
void gfDateTimeToServerPicture(std::string& Result, std::int32_t& Err, const char* Value, const char* Picture,
                               std::uint8_t Type);
void gfSqlExtDateToPicture(std::string& Result, std::int32_t& Err, const void* Value, std::int32_t ValueLength,
                           const char* Picture);
void gfSqlExtTimeToPicture(std::string& Result, std::int32_t& Err, const void* Value, std::int32_t ValueLength,
                           const char* Picture);

// Copies the rows of SelectSql through InsertSql (":1", ":2"... per column)
// on ToCursor.
void gfCopyTable(std::int32_t& Err, TBryCursor FromCursor, TBryCursor ToCursor, const char* SelectSql,
                 const char* InsertSql);

// Server processes, for stopping a running statement.
void gfBackendInformation(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& ProcessId, std::uint16_t& Unused);
void gfBreakServerProcess(std::int32_t& Err, std::uint16_t ServerHandle, std::uint16_t ProcessId);
void gfConnectServer(std::int32_t& Err, std::uint16_t& ServerHandle, const char* ServerName,
                     const char* ServerPassword);
void gfDisConnectServer(std::int32_t& Err, std::uint16_t ServerHandle);

// Error texts and positions; result 0 means the answer is valid. The buffers
// get zero-terminated texts of at most BufferSize - 1 bytes.
std::int32_t gfsqltem(TBryCursor Cursor, std::int32_t& Extended, std::uint16_t Kind, char* Buffer,
                      std::uint16_t BufferSize, std::uint16_t& TextLength);
std::int32_t gfsqletx(std::uint16_t ErrorNumber, std::uint16_t Kind, char* Buffer, std::uint16_t BufferSize,
                      std::uint16_t& TextLength);
// Position counts characters from 0 within the last statement text.
std::int32_t gfsqlepo(TBryCursor Cursor, std::uint16_t& Position);
// The library's copy of the last statement text.
void GetSQLText(std::string& Sql);
void SetSQLText(const char* Sql);

// Flags in the low byte.
std::int32_t GetUPDATE_STATISTICS_ERR_MSG();
std::int32_t GetACTIVE_TRANSACTION();
std::int32_t GetQUERY_DISABLED();

// Reads a date or time text by a picture into the internal value (Dest has
// room for kBryInternalDateSize bytes); result 0 on success.
std::int32_t gfsqlxpd(void* Dest, std::int32_t& DestLength, const char* Source, const char* Picture,
                      std::uint16_t PictureLength);
// Length: in, the size of Buffer; out, the length of the value. Result 0 on
// success, else an error number.
std::int32_t gfsqlget(TBryCursor Cursor, std::uint16_t Parameter, char* Buffer, std::uint16_t& Length);

// Firebird's statement forms.
std::int32_t gfAdjusting_Row(std::int32_t& Err, TBryCursor Cursor, const char* Key);
void gfGetBirdSQL(std::int32_t& Err, TBryCursor Cursor, std::string& Sql);

}  // extern "C"

// Every export, for binding by name: X(name).
#define BRY_EXPORTS(X)                                                                                    \
    X(gfSqlConnect) X(gfSqlDisConnect) X(gfSqlPrepare) X(gfSqlExecute) X(gfGetCommandType)               \
    X(gfGetColumnsCount) X(gfNumberInto) X(gfDescriptInto) X(gfGetColumnDescription) X(gfSetFetchBuffer) \
    X(gfSqlFetch) X(gfSqlFetchBk) X(gfStartResultSetAndRestriction) X(gfStopRestriction)                 \
    X(gfStopResultSetAndRestriction) X(gfGetResultSetRowCount) X(gfNumberOfRow) X(gfMovePrtResultSet)    \
    X(gfSetCursorName) X(gfSetCursorPreservationMode) X(gfSetFetchThrough) X(gfGetIsolationLevel)       \
    X(gfSetIsolationLevel) X(gfTimeOut) X(gfIfCompiled) X(gfSqlCommit) X(gfRollBack)                    \
    X(gfBindDataByName) X(gfBindDataByNummber) X(gfClearBindVariables) X(gfGetLongSize) X(gfReadLong)   \
    X(gfEndLong) X(gfRetErrCode) X(gfDateTimeToServerPicture) X(gfSqlExtDateToPicture)                   \
    X(gfSqlExtTimeToPicture) X(gfCopyTable) X(gfBackendInformation) X(gfBreakServerProcess)            \
    X(gfConnectServer) X(gfDisConnectServer) X(gfsqltem) X(gfsqletx) X(gfsqlepo) X(GetSQLText)          \
    X(SetSQLText) X(GetUPDATE_STATISTICS_ERR_MSG) X(GetACTIVE_TRANSACTION) X(GetQUERY_DISABLED)         \
    X(gfsqlxpd) X(gfsqlget) X(gfAdjusting_Row) X(gfGetBirdSQL)

// Function pointer types, TBry_<name>.
#define BRY_DECLARE_POINTER(name) using TBry_##name = decltype(&name);
BRY_EXPORTS(BRY_DECLARE_POINTER)
#undef BRY_DECLARE_POINTER
