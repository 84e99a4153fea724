#pragma once
// The types of the exports of the database bridge libraries (BryUGFnc75, BryUGFnc10,
// BryUGFncBRD). Every bridge exports all of them under these exact names, with
// C linkage and this argument order; the program binds them by name at run
// time. BryUGFnc.h declares the exports themselves; a program that binds
// them at run time needs only this header.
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
// With fetch-through in result-set mode: the row read again differs from the
// one read before, or is gone (no row taken).
inline constexpr int kBryFetchRowUpdated = 2;
inline constexpr int kBryFetchRowDeleted = 3;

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

// The exports, as function types TBryFn_<name>.
// Connections and statements.
using TBryFn_gfSqlConnect = void(std::int32_t& Err, TBryCursor& Cursor, const char* Database, const char* User,
                                 const char* Password);
using TBryFn_gfSqlDisConnect = void(std::int32_t& Err, TBryCursor Cursor);
using TBryFn_gfSqlPrepare = void(std::int32_t& Err, TBryCursor Cursor, const char* Sql);
using TBryFn_gfSqlExecute = void(std::int32_t& Err, TBryCursor Cursor);
using TBryFn_gfGetCommandType = std::int32_t(std::int32_t& Err, TBryCursor Cursor);
using TBryFn_gfGetColumnsCount = void(std::int32_t& Err, TBryCursor Cursor, std::uint8_t& Count);
using TBryFn_gfNumberInto = void(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& Count);
using TBryFn_gfDescriptInto = void(std::int32_t& Err, TBryCursor Cursor, std::int32_t Index, std::string& Name);
// Column from 1. Length is 32-bit on every engine.
using TBryFn_gfGetColumnDescription = void(std::int32_t& Err, TBryCursor Cursor, std::uint8_t Column,
                                           std::uint8_t& Type, std::int32_t& Length, std::string& Name,
                                           std::uint16_t& Precision, std::uint16_t& Scale);
// Binds a fetch buffer of Length bytes plus the terminating zero. Each fetch
// writes the value, its length (0: NULL) and the column's status there.
using TBryFn_gfSetFetchBuffer = void(std::int32_t& Err, TBryCursor Cursor, std::uint8_t Column, std::uint8_t Type,
                                     void* Buffer, std::int32_t Length, std::int32_t* FetchedLength,
                                     std::uint8_t* Status);
// 0 a row, 1 end of data, 2 and 3 statuses of the engine, 4 and above an
// error number (also left in Err).
using TBryFn_gfSqlFetch = std::int32_t(std::int32_t& Err, TBryCursor Cursor);
// 0 a row, 1 the start was reached, 2 and 3 as above.
using TBryFn_gfSqlFetchBk = std::int32_t(std::int32_t& Err, TBryCursor Cursor);

// Result-set mode.
using TBryFn_gfStartResultSetAndRestriction = void(std::int32_t& Err, TBryCursor Cursor);
using TBryFn_gfStopRestriction = void(std::int32_t& Err, TBryCursor Cursor);
using TBryFn_gfStopResultSetAndRestriction = void(std::int32_t& Err, TBryCursor Cursor);
using TBryFn_gfGetResultSetRowCount = void(std::int32_t& Err, TBryCursor Cursor, std::int32_t& Rows);
using TBryFn_gfNumberOfRow = void(std::int32_t& Err, TBryCursor Cursor, std::int32_t& Rows);
// Row from 0: the next fetch returns that row.
using TBryFn_gfMovePrtResultSet = void(std::int32_t& Err, TBryCursor Cursor, std::int32_t Row);

// Cursor settings.
using TBryFn_gfSetCursorName = void(std::int32_t& Err, TBryCursor Cursor, const char* Name);
using TBryFn_gfSetCursorPreservationMode = std::int32_t(std::int32_t& Err, TBryCursor Cursor, std::uint8_t On);
using TBryFn_gfSetFetchThrough = std::int32_t(std::int32_t& Err, TBryCursor Cursor, std::uint8_t On);
using TBryFn_gfGetIsolationLevel = std::int32_t(std::int32_t& Err, TBryCursor Cursor);
using TBryFn_gfSetIsolationLevel = void(std::int32_t& Err, TBryCursor Cursor, std::int32_t Level);
using TBryFn_gfTimeOut = void(std::int32_t& Err, TBryCursor Cursor, std::int32_t Timeout);
// Err 0: the statement is still compiled; 201: it is not.
using TBryFn_gfIfCompiled = void(std::int32_t& Err, TBryCursor Cursor);

// Transactions: one for every cursor of a database in this process.
using TBryFn_gfSqlCommit = void(std::int32_t& Err, TBryCursor Cursor);
using TBryFn_gfRollBack = void(std::int32_t& Err, TBryCursor Cursor);

// Bind variables: ":1", ":2"... by number, ":bNAME" (or ":NAME") by name.
using TBryFn_gfBindDataByName = std::int32_t(std::int32_t& Err, TBryCursor Cursor, const char* Name, const void* Data,
                                             std::int32_t Length, std::uint8_t Type);
using TBryFn_gfBindDataByNummber = void(std::int32_t& Err, TBryCursor Cursor, std::int32_t Number, const void* Data,
                                        std::int32_t Length, std::uint8_t Type);
using TBryFn_gfClearBindVariables = void(std::int32_t& Err, TBryCursor Cursor);

// Long values of the current row; Column from 1.
using TBryFn_gfGetLongSize = void(std::int32_t& Err, TBryCursor Cursor, std::int32_t Column, std::int32_t& Size);
using TBryFn_gfReadLong = void(std::int32_t& Err, TBryCursor Cursor, std::int32_t Column, void* Buffer,
                               std::int32_t BufferLength, std::int32_t& ReadLength);
using TBryFn_gfEndLong = void(std::int32_t& Err, TBryCursor Cursor);
using TBryFn_gfRetErrCode = void(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& Code);

// Date and time pictures ("dd.mm.yyyy", "hh:mi:ss", "999" for milliseconds).
using TBryFn_gfDateTimeToServerPicture = void(std::string& Result, std::int32_t& Err, const char* Value,
                                              const char* Picture, std::uint8_t Type);
using TBryFn_gfSqlExtDateToPicture = void(std::string& Result, std::int32_t& Err, const void* Value,
                                          std::int32_t ValueLength, const char* Picture);
using TBryFn_gfSqlExtTimeToPicture = void(std::string& Result, std::int32_t& Err, const void* Value,
                                          std::int32_t ValueLength, const char* Picture);

// Copies the rows of SelectSql through InsertSql (":1", ":2"... per column)
// on ToCursor.
using TBryFn_gfCopyTable = void(std::int32_t& Err, TBryCursor FromCursor, TBryCursor ToCursor, const char* SelectSql,
                                const char* InsertSql);

// Server processes, for stopping a running statement.
using TBryFn_gfBackendInformation = void(std::int32_t& Err, TBryCursor Cursor, std::uint16_t& ProcessId,
                                         std::uint16_t& Unused);
using TBryFn_gfBreakServerProcess = void(std::int32_t& Err, std::uint16_t ServerHandle, std::uint16_t ProcessId);
using TBryFn_gfConnectServer = void(std::int32_t& Err, std::uint16_t& ServerHandle, const char* ServerName,
                                    const char* ServerPassword);
using TBryFn_gfDisConnectServer = void(std::int32_t& Err, std::uint16_t ServerHandle);

// Error texts and positions; result 0 means the answer is valid. The buffers
// get zero-terminated texts of at most BufferSize - 1 bytes.
using TBryFn_gfsqltem = std::int32_t(TBryCursor Cursor, std::int32_t& Extended, std::uint16_t Kind, char* Buffer,
                                     std::uint16_t BufferSize, std::uint16_t& TextLength);
using TBryFn_gfsqletx = std::int32_t(std::uint16_t ErrorNumber, std::uint16_t Kind, char* Buffer,
                                     std::uint16_t BufferSize, std::uint16_t& TextLength);
// Position counts characters from 0 within the last statement text.
using TBryFn_gfsqlepo = std::int32_t(TBryCursor Cursor, std::uint16_t& Position);
// The library's copy of the last statement text.
using TBryFn_GetSQLText = void(std::string& Sql);
using TBryFn_SetSQLText = void(const char* Sql);

// Flags in the low byte.
using TBryFn_GetUPDATE_STATISTICS_ERR_MSG = std::int32_t();
using TBryFn_GetACTIVE_TRANSACTION = std::int32_t();
using TBryFn_GetQUERY_DISABLED = std::int32_t();

// Reads a date or time text by a picture into the internal value (Dest has
// room for kBryInternalDateSize bytes); result 0 on success.
using TBryFn_gfsqlxpd = std::int32_t(void* Dest, std::int32_t& DestLength, const char* Source, const char* Picture,
                                     std::uint16_t PictureLength);
// Length: in, the size of Buffer; out, the length of the value. Result 0 on
// success, else an error number.
using TBryFn_gfsqlget = std::int32_t(TBryCursor Cursor, std::uint16_t Parameter, char* Buffer, std::uint16_t& Length);

// Firebird's statement forms.
using TBryFn_gfAdjusting_Row = std::int32_t(std::int32_t& Err, TBryCursor Cursor, const char* Key);
using TBryFn_gfGetBirdSQL = void(std::int32_t& Err, TBryCursor Cursor, std::string& Sql);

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
#define BRY_DECLARE_POINTER(name) using TBry_##name = TBryFn_##name*;
BRY_EXPORTS(BRY_DECLARE_POINTER)
#undef BRY_DECLARE_POINTER
