#pragma once
// The bridge calls of the query classes, in the form the binding layer
// offers them: a non-zero error of the export is raised as the database error.

#include <cstdint>
#include <string>

using TQueryCursor = std::uint16_t;

namespace bridge {

void gfSqlConnect(TQueryCursor& Cursor, const std::string& Database, const std::string& User,
                  const std::string& Password);
void gfSqlDisConnect(TQueryCursor Cursor);
void gfSqlPrepare(TQueryCursor Cursor, const std::string& Sql);
void gfSqlExecute(TQueryCursor Cursor);
int gfGetCommandType(TQueryCursor Cursor);
std::uint8_t gfGetColumnsCount(TQueryCursor Cursor);
std::uint16_t gfNumberInto(TQueryCursor Cursor);
std::string gfDescriptInto(TQueryCursor Cursor, int Index);
void gfGetColumnDescription(TQueryCursor Cursor, std::uint8_t Column, std::uint8_t& Type, std::int32_t& Length,
                            std::string& Name, std::uint16_t& Precision, std::uint16_t& Scale);
void gfSetFetchBuffer(TQueryCursor Cursor, std::uint8_t Column, std::uint8_t Type, void* Buffer,
                      std::int32_t Length, std::int32_t* FetchedLength, std::uint8_t* Status);
int gfSqlFetch(TQueryCursor Cursor);
int gfSqlFetchBk(TQueryCursor Cursor);
void gfStartResultSetAndRestriction(TQueryCursor Cursor);
void gfStopRestriction(TQueryCursor Cursor);
void gfStopResultSetAndRestriction(TQueryCursor Cursor);
std::int32_t gfGetResultSetRowCount(TQueryCursor Cursor);
std::int32_t gfNumberOfRow(TQueryCursor Cursor);
void gfMovePrtResultSet(TQueryCursor Cursor, std::int32_t Row);
void gfSetCursorName(TQueryCursor Cursor, const std::string& Name);
int gfSetCursorPreservationMode(TQueryCursor Cursor, bool On);
int gfSetFetchThrough(TQueryCursor Cursor, bool On);
int gfGetIsolationLevel(TQueryCursor Cursor);
void gfSetIsolationLevel(TQueryCursor Cursor, int Level);
void gfTimeOut(TQueryCursor Cursor, std::int32_t Timeout);
bool gfIfCompiled(TQueryCursor Cursor);
void gfSqlCommit(TQueryCursor Cursor);
void gfRollBack(TQueryCursor Cursor);
int gfBindDataByName(TQueryCursor Cursor, const std::string& Name, const void* Data, std::int32_t Length,
                     std::uint8_t Type);
void gfBindDataByNummber(TQueryCursor Cursor, std::int32_t Number, const void* Data, std::int32_t Length,
                         std::uint8_t Type);
void gfClearBindVariables(TQueryCursor Cursor);
std::int32_t gfGetLongSize(TQueryCursor Cursor, std::int32_t Column);
std::int32_t gfReadLong(TQueryCursor Cursor, std::int32_t Column, void* Buffer, std::int32_t BufferLength);
void gfEndLong(TQueryCursor Cursor);
int gfReadLongCode(TQueryCursor Cursor, std::int32_t Column, void* Buffer, std::int32_t BufferLength,
                   std::int32_t& ReadLength);
int gfEndLongCode(TQueryCursor Cursor);
std::string gfDateTimeToServerPicture(const std::string& Value, const std::string& Picture, std::uint8_t Type);
std::string gfSqlExtDateToPicture(const void* Value, std::int32_t ValueLength, const std::string& Picture);
std::string gfSqlExtTimeToPicture(const void* Value, std::int32_t ValueLength, const std::string& Picture);
void gfCopyTable(TQueryCursor FromCursor, TQueryCursor ToCursor, const std::string& SelectSql,
                 const std::string& InsertSql);
// Result 0 and the answer in Buffer/Length, else an error number.
int gfsqlget(TQueryCursor Cursor, std::uint16_t Parameter, std::string& Value);
void gfAdjusting_Row(TQueryCursor Cursor, const std::string& Key);
std::string gfGetBirdSQL(TQueryCursor Cursor);
[[noreturn]] void RaiseSqlError(int Code, TQueryCursor Cursor);

}  // namespace bridge
