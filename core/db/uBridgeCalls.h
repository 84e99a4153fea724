/*
 * Each wrapper hands its arguments to the global binding function of the same name. Where the
 * binding answers through an output parameter, the wrapper supplies a local variable and returns
 * it, so query code can use the call as an expression. Wrappers returning int or bool pass the
 * binding's own answer on unchanged, and the caller has to look at it. Nothing is kept between
 * calls: the state belongs to the cursor, which gfSqlConnect takes by reference and the others by
 * value.
 */
#pragma once
// The bridge calls of the query classes as values they answer: a thin layer
// over the binding, which raises a non-zero error of an export as the
// database error.

#include "uBridge.h"

#include <cstdint>
#include <string>

using TQueryCursor = TSqlCursor;

namespace bridge {

// The cursor is a reference here so that the binding can write to the caller's variable. The
// leading :: matters in every wrapper: inside this namespace the plain name finds the wrapper
// itself before the binding's function.
inline void gfSqlConnect(TQueryCursor& Cursor, const std::string& Database, const std::string& User,
                         const std::string& Password) {
    ::gfSqlConnect(Cursor, Database, User, Password);
}
inline void gfSqlDisConnect(TQueryCursor Cursor) { ::gfSqlDisConnect(Cursor); }
inline void gfSqlPrepare(TQueryCursor Cursor, const std::string& Sql) { ::gfSqlPrepare(Cursor, Sql); }
inline void gfSqlExecute(TQueryCursor Cursor) { ::gfSqlExecute(Cursor); }
inline int gfGetCommandType(TQueryCursor Cursor) { return ::gfGetCommandType(Cursor); }
inline std::uint8_t gfGetColumnsCount(TQueryCursor Cursor) {
    // Starting at zero gives a defined answer even where the call leaves the variable untouched;
    // the other wrappers with a local number do the same. The 8-bit type limits the answer to 255.
    std::uint8_t count = 0;
    ::gfGetColumnsCount(Cursor, count);
    return count;
}
inline std::uint16_t gfNumberInto(TQueryCursor Cursor) {
    std::uint16_t count = 0;
    ::gfNumberInto(Cursor, count);
    return count;
}
inline std::string gfDescriptInto(TQueryCursor Cursor, int Index) {
    std::string name;
    ::gfDescriptInto(Cursor, Index, name);
    return name;
}
// Five values come back at once, so they stay output parameters instead of becoming a return
// value.
inline void gfGetColumnDescription(TQueryCursor Cursor, std::uint8_t Column, std::uint8_t& Type,
                                   std::int32_t& Length, std::string& Name, std::uint16_t& Precision,
                                   std::uint16_t& Scale) {
    ::gfGetColumnDescription(Cursor, Column, Type, Length, Name, Precision, Scale);
}
// The wrapper copies nothing: Buffer, FetchedLength and Status reach the binding as the caller's
// own pointers, and the caller keeps ownership of that memory.
inline void gfSetFetchBuffer(TQueryCursor Cursor, std::uint8_t Column, std::uint8_t Type, void* Buffer,
                             std::int32_t Length, std::int32_t* FetchedLength, std::uint8_t* Status) {
    ::gfSetFetchBuffer(Cursor, Column, Type, Buffer, Length, FetchedLength, Status);
}
// The fetch status is returned as it comes, not turned into a TFetchStatus; that translation is
// left to the caller.
inline int gfSqlFetch(TQueryCursor Cursor) { return ::gfSqlFetch(Cursor); }
inline int gfSqlFetchBk(TQueryCursor Cursor) { return ::gfSqlFetchBk(Cursor); }
inline void gfStartResultSetAndRestriction(TQueryCursor Cursor) { ::gfStartResultSetAndRestriction(Cursor); }
inline void gfStopRestriction(TQueryCursor Cursor) { ::gfStopRestriction(Cursor); }
inline void gfStopResultSetAndRestriction(TQueryCursor Cursor) { ::gfStopResultSetAndRestriction(Cursor); }
inline std::int32_t gfGetResultSetRowCount(TQueryCursor Cursor) {
    std::int32_t rows = 0;
    ::gfGetResultSetRowCount(Cursor, rows);
    return rows;
}
inline std::int32_t gfNumberOfRow(TQueryCursor Cursor) {
    std::int32_t rows = 0;
    ::gfNumberOfRow(Cursor, rows);
    return rows;
}
inline void gfMovePrtResultSet(TQueryCursor Cursor, std::int32_t Row) { ::gfMovePrtResultSet(Cursor, Row); }
inline void gfSetCursorName(TQueryCursor Cursor, const std::string& Name) { ::gfSetCursorName(Cursor, Name); }
inline int gfSetCursorPreservationMode(TQueryCursor Cursor, bool On) {
    return ::gfSetCursorPreservationMode(Cursor, On);
}
inline int gfSetFetchThrough(TQueryCursor Cursor, bool On) { return ::gfSetFetchThrough(Cursor, On); }
inline int gfGetIsolationLevel(TQueryCursor Cursor) { return ::gfGetIsolationLevel(Cursor); }
inline void gfSetIsolationLevel(TQueryCursor Cursor, int Level) { ::gfSetIsolationLevel(Cursor, Level); }
inline void gfTimeOut(TQueryCursor Cursor, std::int32_t Timeout) { ::gfTimeOut(Cursor, Timeout); }
inline bool gfIfCompiled(TQueryCursor Cursor) { return ::gfIfCompiled(Cursor); }
inline void gfSqlCommit(TQueryCursor Cursor) { ::gfSqlCommit(Cursor); }
inline void gfRollBack(TQueryCursor Cursor) { ::gfRollBack(Cursor); }
// Returns the binding's answer, while gfBindDataByNummber below returns nothing; code that
// switches from one to the other gains or loses a result to check.
inline int gfBindDataByName(TQueryCursor Cursor, const std::string& Name, const void* Data, std::int32_t Length,
                            std::uint8_t Type) {
    return ::gfBindDataByName(Cursor, Name, Data, Length, Type);
}
// The spelling of the name follows the binding, so a search for the call has to use it too.
inline void gfBindDataByNummber(TQueryCursor Cursor, std::int32_t Number, const void* Data, std::int32_t Length,
                                std::uint8_t Type) {
    ::gfBindDataByNummber(Cursor, Number, Data, Length, Type);
}
inline void gfClearBindVariables(TQueryCursor Cursor) { ::gfClearBindVariables(Cursor); }
inline std::int32_t gfGetLongSize(TQueryCursor Cursor, std::int32_t Column) {
    std::int32_t size = 0;
    ::gfGetLongSize(Cursor, Column, size);
    return size;
}
// Returns the length read into Buffer; BufferLength is the room the caller offers.
inline std::int32_t gfReadLong(TQueryCursor Cursor, std::int32_t Column, void* Buffer, std::int32_t BufferLength) {
    std::int32_t read = 0;
    ::gfReadLong(Cursor, Column, Buffer, BufferLength, read);
    return read;
}
inline void gfEndLong(TQueryCursor Cursor) { ::gfEndLong(Cursor); }
// Unlike gfReadLong, this returns the binding's int answer and delivers the length through
// ReadLength, which the wrapper does not reset first.
inline int gfReadLongCode(TQueryCursor Cursor, std::int32_t Column, void* Buffer, std::int32_t BufferLength,
                          std::int32_t& ReadLength) {
    return ::gfReadLongCode(Cursor, Column, Buffer, BufferLength, ReadLength);
}
inline int gfEndLongCode(TQueryCursor Cursor) { return ::gfEndLongCode(Cursor); }
// The binding takes its result string first; here it becomes the return value and the remaining
// arguments keep their order. The two picture functions below work the same way.
inline std::string gfDateTimeToServerPicture(const std::string& Value, const std::string& Picture,
                                             std::uint8_t Type) {
    std::string result;
    ::gfDateTimeToServerPicture(result, Value, Picture, Type);
    return result;
}
inline std::string gfSqlExtDateToPicture(const void* Value, std::int32_t ValueLength, const std::string& Picture) {
    std::string result;
    ::gfSqlExtDateToPicture(result, Value, ValueLength, Picture);
    return result;
}
inline std::string gfSqlExtTimeToPicture(const void* Value, std::int32_t ValueLength, const std::string& Picture) {
    std::string result;
    ::gfSqlExtTimeToPicture(result, Value, ValueLength, Picture);
    return result;
}
inline void gfCopyTable(TQueryCursor FromCursor, TQueryCursor ToCursor, const std::string& SelectSql,
                        const std::string& InsertSql) {
    ::gfCopyTable(FromCursor, ToCursor, SelectSql, InsertSql);
}
// 0 and the answer in Value, else the error number.
inline int gfsqlget(TQueryCursor Cursor, std::uint16_t Parameter, std::string& Value) {
    // 1024 bytes for the answer plus one that stays zero behind it.
    char buffer[1025] = {};
    // Passed in as the room available, 1024, and used afterwards as the length of the answer.
    std::uint16_t length = sizeof buffer - 1;
    const int code = ::gfsqlget(Cursor, Parameter, buffer, length);
    // On an error Value keeps what it held before. On success the length is capped at 1024, so a
    // reported 2000 copies 1024 bytes and never reads past the buffer, while a reported 10 copies
    // exactly 10.
    if (code == 0)
        Value.assign(buffer, length < sizeof buffer ? length : sizeof buffer - 1);
    return code;
}
inline void gfAdjusting_Row(TQueryCursor Cursor, const std::string& Key) {
    ::gfAdjusting_Row(Cursor, Key);  // its answer is not checked
}
inline std::string gfGetBirdSQL(TQueryCursor Cursor) {
    std::string sql;
    ::gfGetBirdSQL(Cursor, sql);
    return sql;
}
// Returns only while raising is switched off (during a restart).
inline void RaiseSqlError(int Code, TQueryCursor Cursor) { ::RaiseSqlError(Code, Cursor); }

}  // namespace bridge
