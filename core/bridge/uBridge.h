#pragma once
// The bridge library: chosen by the database kind, loaded on the first call
// of any export, each export bound by its name on its own first call. Every
// wrapper carries the export's name and its arguments after Err; a non-zero
// Err is raised as an ESqlError (or its numbered class) unless the export's
// Err is not checked. The wrappers ending in Code answer Err instead.
// Texts are Windows-1250.

#include "uDbKind.h"

#include <cstdint>
#include <string>

using TSqlCursor = std::uint16_t;

// The export's address; loads the library when needed. EKel 20730 when the
// library cannot be loaded, 20731 when it lacks the export.
void* BindBridgeExport(const std::string& ExportName);
// Frees the library (at shut-down); the next call loads it again.
void UnloadBridge();
// The file name of the library of the run's kind ("BryUGFnc75.dll" ...).
std::string BridgeLibraryName();

// The adjustment of a column description by kind: the 7.5 and 11 clients
// report a long value as type 6, the 10 client counts text lengths in
// characters of two bytes.
void AdjustColumnDescription(TDbKind Kind, std::uint8_t& Type, std::int32_t& Length);

// The error dispatch: raises the ESqlError of Code with the bridge's text,
// and for a cursor the statement with the error position marked.
void RaiseSqlError(int Code, TSqlCursor Cursor);
// While on, RaiseSqlError returns without raising (set by the restart on a
// database).
void SetSqlErrorsSuppressed(bool Suppressed);
bool SqlErrorsSuppressed();

// The isolation level the configuration store sets on its lock query.
int DefaultIsolationLevel();
// The SQL server named by the connect message of error 130.
void SetDefaultSqlServerName(const std::string& Name);
std::string DefaultSqlServerName();

// Connections and statements.
void gfSqlConnect(TSqlCursor& Cursor, const std::string& Database, const std::string& User,
                  const std::string& Password);
void gfSqlDisConnect(TSqlCursor Cursor);
// Runs the dialect rewrite on a copy of Sql first.
void gfSqlPrepare(TSqlCursor Cursor, const std::string& Sql);
void gfSqlExecute(TSqlCursor Cursor);
int gfSqlExecuteCode(TSqlCursor Cursor);
std::uint8_t gfGetCommandType(TSqlCursor Cursor);
void gfGetColumnsCount(TSqlCursor Cursor, std::uint8_t& Count);
void gfNumberInto(TSqlCursor Cursor, std::uint16_t& Count);
void gfDescriptInto(TSqlCursor Cursor, std::int32_t Index, std::string& Name);
void gfGetColumnDescription(TSqlCursor Cursor, std::uint8_t Column, std::uint8_t& Type, std::int32_t& Length,
                            std::string& Name, std::uint16_t& Precision, std::uint16_t& Scale);
void gfSetFetchBuffer(TSqlCursor Cursor, std::uint8_t Column, std::uint8_t Type, void* Buffer, std::int32_t Length,
                      std::int32_t* FetchedLength, std::uint8_t* Status);
// 0 a row, 1 end of data, 2 and 3 the bridge's statuses; above them raised.
int gfSqlFetch(TSqlCursor Cursor);
int gfSqlFetchBk(TSqlCursor Cursor);

// Result-set mode.
void gfStartResultSetAndRestriction(TSqlCursor Cursor);
void gfStopRestriction(TSqlCursor Cursor);
void gfStopResultSetAndRestriction(TSqlCursor Cursor);
void gfGetResultSetRowCount(TSqlCursor Cursor, std::int32_t& Rows);
void gfNumberOfRow(TSqlCursor Cursor, std::int32_t& Rows);
void gfMovePrtResultSet(TSqlCursor Cursor, std::int32_t Row);

// Cursor settings.
void gfSetCursorName(TSqlCursor Cursor, const std::string& Name);
int gfSetCursorPreservationMode(TSqlCursor Cursor, bool On);
int gfSetFetchThrough(TSqlCursor Cursor, bool On);
int gfGetIsolationLevel(TSqlCursor Cursor);
void gfSetIsolationLevel(TSqlCursor Cursor, int Level);
void gfTimeOut(TSqlCursor Cursor, std::int32_t Timeout);
// False for the errors that tell the statement is gone (135, 201, 1301).
bool gfIfCompiled(TSqlCursor Cursor);
void gfSqlCommit(TSqlCursor Cursor);
void gfRollBack(TSqlCursor Cursor);

// Bind variables.
int gfBindDataByName(TSqlCursor Cursor, const std::string& Name, const void* Data, std::int32_t Length,
                     std::uint8_t Type);
void gfBindDataByNummber(TSqlCursor Cursor, std::int32_t Number, const void* Data, std::int32_t Length,
                         std::uint8_t Type);
void gfClearBindVariables(TSqlCursor Cursor);

// Long values.
void gfGetLongSize(TSqlCursor Cursor, std::int32_t Column, std::int32_t& Size);
void gfReadLong(TSqlCursor Cursor, std::int32_t Column, void* Buffer, std::int32_t BufferLength,
                std::int32_t& ReadLength);
int gfReadLongCode(TSqlCursor Cursor, std::int32_t Column, void* Buffer, std::int32_t BufferLength,
                   std::int32_t& ReadLength);
void gfEndLong(TSqlCursor Cursor);
int gfEndLongCode(TSqlCursor Cursor);
void gfRetErrCode(TSqlCursor Cursor, std::uint16_t& Code);

// Date and time pictures.
void gfDateTimeToServerPicture(std::string& Result, const std::string& Value, const std::string& Picture,
                               std::uint8_t Type);
void gfSqlExtDateToPicture(std::string& Result, const void* Value, std::int32_t ValueLength,
                           const std::string& Picture);
void gfSqlExtTimeToPicture(std::string& Result, const void* Value, std::int32_t ValueLength,
                           const std::string& Picture);

void gfCopyTable(TSqlCursor FromCursor, TSqlCursor ToCursor, const std::string& SelectSql,
                 const std::string& InsertSql);

// Server processes.
void gfBackendInformation(TSqlCursor Cursor, std::uint16_t& ProcessId, std::uint16_t& Unused);
void gfBreakServerProcess(std::uint16_t ServerHandle, std::uint16_t ProcessId);
void gfConnectServer(std::uint16_t& ServerHandle, const std::string& ServerName, const std::string& ServerPassword);
void gfDisConnectServer(std::uint16_t ServerHandle);

// Error texts and positions, answered as the bridge answers them.
int gfsqltem(TSqlCursor Cursor, std::int32_t& Extended, std::uint16_t Kind, char* Buffer, std::uint16_t BufferSize,
             std::uint16_t& TextLength);
int gfsqletx(std::uint16_t ErrorNumber, std::uint16_t Kind, char* Buffer, std::uint16_t BufferSize,
             std::uint16_t& TextLength);
int gfsqlepo(TSqlCursor Cursor, std::uint16_t& Position);
std::string GetSQLText();
void SetSQLText(const std::string& Sql);
bool GetUPDATE_STATISTICS_ERR_MSG();
bool GetACTIVE_TRANSACTION();
bool GetQUERY_DISABLED();

int gfsqlxpd(void* Dest, std::int32_t& DestLength, const char* Source, const std::string& Picture,
             std::uint16_t PictureLength);
int gfsqlget(TSqlCursor Cursor, std::uint16_t Parameter, char* Buffer, std::uint16_t& Length);
int gfAdjusting_Row(TSqlCursor Cursor, const std::string& Key);
void gfGetBirdSQL(TSqlCursor Cursor, std::string& Sql);
