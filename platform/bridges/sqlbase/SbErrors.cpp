#include "SbErrors.h"

#include "BryUGFncTypes.h"
#include "SbText.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace sb {

std::string ErrorText(int number) {
    static const std::map<int, std::string> texts = {
        {kBryErrDbNameTooLong, "Database name is longer than 8 characters"},
        {kBryErrNotCompiled, "Command is not compiled"},
        {kBryErrOutOfRange, "Value is out of range or too long for its column"},
        {kBryErrNotNull, "Column defined NOT NULL has no value"},
        {kBryErrNoParent, "Foreign key value has no matching primary key in the parent table"},
        {kBryErrRowInUse, "Row is referenced by rows of a dependent table"},
        {kBryErrLogin, "Database does not exist or the login was refused"},
        {kBryErrNoTable, "Table or view not found"},
        {kBryErrNoColumn, "Column not found"},
        {kBryErrDuplicateKey, "Duplicate value in a unique index"},
        {kBryErrRowChanged, "Row has been changed or deleted since it was read (ROWID mismatch)"},
        {kBryErrSyntax, "SQL syntax error"},
        {kBryErrBind, "Bind variable error"},
        {kBryErrInvalidCursor, "Invalid cursor"},
        {kBryErrNoStatement, "No command compiled or no result set"},
        {kBryErrResultSet, "Cursor is not in result set mode or the row is out of range"},
        {kBryErrLongValue, "Long value error"},
        {kBryErrClientFile, "Load or unload file cannot be read or written"},
        {kBryErrLocked, "Timeout: the database is locked by another user"},
        {kBryErrIo, "Database file cannot be read or written"},
        {kBryErrPicture, "Value does not match its picture"},
        {kBryErrEngine, "Database engine error"},
    };
    auto found = texts.find(number);
    return found == texts.end() ? std::string() : found->second;
}

SbError MapSqliteError(sqlite3* db, int code, StatementKind kind) {
    SbError e;
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    e.detail = ToCp1250(message ? message : "");
    int extended = db ? sqlite3_extended_errcode(db) : code;
    switch (extended & 0xFF) {
    case SQLITE_CONSTRAINT:
        switch (extended) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            e.number = kBryErrDuplicateKey;
            break;
        case SQLITE_CONSTRAINT_NOTNULL:
            e.number = kBryErrNotNull;
            break;
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            e.number = kind == StatementKind::Delete ? kBryErrRowInUse : kBryErrNoParent;
            break;
        case SQLITE_CONSTRAINT_CHECK:
            e.number = kBryErrOutOfRange;
            break;
        default:
            e.number = kBryErrEngine;
        }
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        e.number = kBryErrLocked;
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM:
        e.number = kBryErrIo;
        break;
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
    case SQLITE_MISMATCH:
        e.number = kBryErrOutOfRange;
        break;
    case SQLITE_ERROR: {
        std::string m = message ? message : "";
        // The bridge's own functions report "#number text".
        if (m.size() > 1 && m[0] == '#') {
            e.number = std::atoi(m.c_str() + 1);
            std::size_t blank = m.find(' ');
            e.detail = ToCp1250(blank == std::string::npos ? "" : m.substr(blank + 1));
            break;
        }
        if (m.rfind("no such table", 0) == 0 || m.rfind("no such view", 0) == 0)
            e.number = kBryErrNoTable;
        else if (m.rfind("no such column", 0) == 0)
            e.number = kBryErrNoColumn;
        else if (m.find("syntax error") != std::string::npos || m.rfind("incomplete input", 0) == 0 ||
                 m.rfind("unrecognized token", 0) == 0 || m.rfind("no such function", 0) == 0 ||
                 m.find("wrong number of arguments") != std::string::npos)
            e.number = kBryErrSyntax;
        else
            e.number = kBryErrEngine;
        break;
    }
    default:
        e.number = kBryErrEngine;
    }
    return e;
}

}  // namespace sb
