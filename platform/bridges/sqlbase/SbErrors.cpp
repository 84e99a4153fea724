/*
 * Turns failures into SbError values: a number the program can test and a detail saying what was
 * affected. For SQLite failures the message is reduced to the object it names, then the number is
 * chosen from the result code, or from the message wording when the code is only the general
 * SQLITE_ERROR. With a connection given, both come from its last error, so the mapping must run
 * before another call on that connection replaces it.
 */
#include "SbErrors.h"

#include "BryErrorTexts.h"
#include "BryUGFncTypes.h"
#include "SbText.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace sb {

SbError Error(int number, const std::string& detail) {
    SbError e;
    e.number = number;
    e.detail = detail;
    return e;
}

std::string ErrorText(int number) {
    return bry::ErrorText(number);
}

namespace {

// What an engine message names: the table, column or constraint after its
// colon, the quoted name of a check, the word a syntax error is near.
std::string NamedInMessage(const std::string& m) {
    // Tested before the colon, because near "FORM": syntax error also holds a colon and would
    // otherwise yield "syntax error" instead of FORM.
    std::size_t near = m.find("near \"");
    if (near != std::string::npos) {
        std::size_t end = m.find('"', near + 6);
        return end == std::string::npos ? std::string() : m.substr(near + 6, end - near - 6);
    }
    std::size_t colon = m.find(": ");
    if (colon == std::string::npos)
        return {};
    // "UNIQUE constraint failed: person.id" gives person.id, and "no such table: main.person"
    // gives person.
    std::string named = m.substr(colon + 2);
    if (named.rfind("main.", 0) == 0)
        named.erase(0, 5);
    if (m.rfind("CHECK constraint failed", 0) == 0) {
        std::size_t open = named.find('"');
        std::size_t close = open == std::string::npos ? open : named.find('"', open + 1);
        if (close != std::string::npos)
            return named.substr(open + 1, close - open - 1);
    }
    return named;
}

}  // namespace

// With a connection, code is ignored in favour of the connection's extended code; without one,
// code and its general text are all there is.
SbError MapSqliteError(sqlite3* db, int code, StatementKind kind) {
    SbError e;
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    std::string m = message ? message : "";
    // The engine's words where they name nothing; else what they name.
    std::string named = NamedInMessage(m);
    e.detail = ToCp1250(named.empty() ? m : named);
    int extended = db ? sqlite3_extended_errcode(db) : code;
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, gives
    // 19, SQLITE_CONSTRAINT.
    switch (extended & 0xFF) {
    case SQLITE_CONSTRAINT:
        e.detail = ToCp1250(named);  // the English words add nothing to the number
        switch (extended) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            e.number = kBryErrDuplicateKey;
            break;
        case SQLITE_CONSTRAINT_NOTNULL:
            e.number = kBryErrNotNull;
            break;
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            // SQLite reports both sides of a foreign key with the same code, so the statement kind
            // decides; all kinds but Delete, updates included, answer a missing parent.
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
    case SQLITE_READONLY:
        e.number = kBryErrIo;
        e.detail = "databáze je jen pro čtení";
        break;
    case SQLITE_NOTADB:
        e.number = kBryErrIo;
        e.detail = "soubor není databáze";
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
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
        // The bridge's own functions report "#number text".
        if (m.size() > 1 && m[0] == '#') {
            // "#805 bad date" gives number 805 and detail "bad date"; without a blank the detail
            // is empty.
            e.number = std::atoi(m.c_str() + 1);
            std::size_t blank = m.find(' ');
            e.detail = ToCp1250(blank == std::string::npos ? "" : m.substr(blank + 1));
            break;
        }
        // SQLITE_ERROR has no finer code for these cases, so the English wording decides;
        // unmatched wording stays a general engine error.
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
