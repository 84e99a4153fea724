// LOAD and UNLOAD. The file is an SQL script of INSERT statements, one a
// line, in Windows-1250. With ON CLIENT the program reads and writes the
// file: LOAD gets its content as bind variable 1, UNLOAD hands out its lines
// as the rows of a one-column result whose value is read as a long value.

#include "SbEngine.h"
#include "SbFunctions.h"
#include "SbText.h"

#include "BryLoadScript.h"
#include "BryUGFncTypes.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace sb {
namespace {

// A value as an SQL literal of the script (Windows-1250).
std::string Literal(sqlite3_stmt* stmt, int i) {
    // The SQLite storage class of the value, not the declared type of its column, decides the
    // form, so one column may yield a number in one row and a quoted text in the next.
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT: {
        char buffer[40];
        // Seventeen significant digits bring a double back to the same bits: 0.1 is written as
        // 0.10000000000000001. The longest result, with sign, point and a three-digit exponent,
        // has 24 characters and fits the buffer.
        std::snprintf(buffer, sizeof buffer, "%.17g", sqlite3_column_double(stmt, i));
        return buffer;
    }
    case SQLITE_TEXT: {
        std::string text = ToCp1250(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))));
        std::string out = "'";
        // A quote inside the text is doubled so that it does not end the literal: it's becomes
        // 'it''s'.
        for (char c : text) {
            out += c;
            if (c == '\'')
                out += '\'';
        }
        return out + "'";
    }
    case SQLITE_BLOB: {
        static const char* hex = "0123456789ABCDEF";
        // Two digits a byte, the high half first: the byte 0x3F gives 3F. An empty blob gives X'',
        // and its pointer, which SQLite may return as null, is then never read.
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, i));
        std::string out = "X'";
        for (int k = 0; k < sqlite3_column_bytes(stmt, i); ++k) {
            out += hex[bytes[k] >> 4];
            out += hex[bytes[k] & 15];
        }
        return out + "'";
    }
    default:
        return "NULL";
    }
}

}  // namespace

// Collects the queries first, then turns all their rows into lines in memory, and only then
// delivers them. A query that fails therefore throws before the target file is truncated or the
// cursor's result replaced.
void Cursor::ExecuteUnload() {
    const LoadUnload& lu = tr_.loadUnload;
    std::vector<std::pair<std::string, std::string>> queries;  // (table, SQLite select)
    if (!lu.select.empty()) {
        Translation select = TranslateSql(lu.select, *db_);
        if (select.command != Command::Select || select.tables.empty())
            throw Error(kBryErrSyntax, "UNLOAD potřebuje SELECT jedné tabulky");
        // The first table of the translation becomes the target of the INSERT lines, which is why
        // an empty table list is refused above.
        queries.emplace_back(select.tables.front(), select.sql);
    } else {
        for (const std::string& table : lu.tables) {
            if (db_->TableColumns(table).empty())
                throw Error(kBryErrNoTable, table);
            // The select goes to SQLite and needs the name in UTF-8; the name kept beside it stays
            // as it was, because it goes straight into the Windows-1250 script.
            queries.emplace_back(table, "SELECT * FROM " + QuoteName(ToUtf8(table)));
        }
    }
    std::vector<std::string> lines;
    for (const auto& [table, sql] : queries) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_->Handle(), sql.c_str(), -1, &stmt, nullptr);
        if (rc != SQLITE_OK)
            throw MapSqliteError(db_->Handle(), rc, StatementKind::Select);
        // The part shared by the rows of one query is built once. With columns A and B a row (1,
        // NULL) of table T becomes INSERT INTO T (A, B) VALUES (1, NULL); and a line end.
        std::string head = "INSERT INTO " + table + " (";
        int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i)
            head += (i ? ", " : "") + ToCp1250(sqlite3_column_name(stmt, i));
        head += ") VALUES (";
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string line = head;
            for (int i = 0; i < n; ++i)
                line += (i ? ", " : "") + Literal(stmt, i);
            lines.push_back(line + ");\r\n");
        }
        if (rc != SQLITE_DONE) {
            // The error is built from the connection's state, so it is taken before the statement
            // is finalized.
            SbError e = MapSqliteError(db_->Handle(), rc, StatementKind::Select);
            sqlite3_finalize(stmt);
            throw e;
        }
        sqlite3_finalize(stmt);
    }
    if (!lu.client) {
        std::ofstream out(lu.file, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines)
            out << line;
        if (!out)
            throw Error(kBryErrClientFile, lu.file);
        return;
    }
    // The lines become the rows of the result, each one long value.
    columns_ = 1;
    stride_ = 1;
    buffers_.assign(1, FetchBuffer{});
    long_.assign(1, true);
    store_.Clear();
    for (const std::string& line : lines)
        store_.AppendText(line.data(), line.size());
    active_ = true;
    resultMadeInSetMode_ = resultSetMode;
    // The statements are finalized by now, so the rows exist only in store_.
    live_ = false;
    next_ = 0;
    current_ = -1;
    cacheBase_ = 0;
}

void Cursor::ExecuteLoad() {
    const LoadUnload& lu = tr_.loadUnload;
    std::string script;
    if (lu.client) {
        auto found = byNumber_.find(1);
        if (found == byNumber_.end())
            throw Error(kBryErrBind, "LOAD očekává obsah souboru jako proměnnou 1");
        const BoundValue& v = found->second;
        // RunScript expects Windows-1250. A value bound as text is converted to it; one of another
        // kind is taken as the raw bytes of the file.
        script = v.kind == BoundValue::Text ? ToCp1250(v.bytes) : v.bytes;
    } else {
        std::ifstream in(lu.file, std::ios::binary);
        if (!in)
            throw Error(kBryErrClientFile, lu.file);
        script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // BeginWrite answers whether this call opened the transaction. Only then does a failure
    // abandon it, taking back the INSERTs already run; a transaction open before is left to
    // whoever opened it. The exception goes on to the caller either way, and this method does not
    // commit on success.
    bool started = db_->BeginWrite();
    try {
        RunScript(script);
    } catch (...) {
        if (started)
            db_->AbandonTransaction();
        throw;
    }
}

// Statements are checked and run one by one, so those before a refused one have already been
// executed; undoing them is up to ExecuteLoad.
void Cursor::RunScript(const std::string& script) {
    for (const std::string& statement : bry::LoadScriptStatements(script)) {
        // A load file adds rows; any other statement in it is refused.
        std::size_t first = statement.find_first_not_of(" \r\n\t");
        // Leading blanks and line ends are skipped and case is ignored: after a line end, "insert
        // into T" still gives the word INSERT.
        std::string word = statement.substr(first, 6);
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word != "INSERT")
            throw Error(kBryErrSyntax, "soubor pro LOAD smí obsahovat jen příkazy INSERT");
        std::string utf8 = ToUtf8(statement);
        sqlite3_stmt* stmt = nullptr;
        // SQLite compiles just the first statement of the string it is given, so the script has to
        // arrive here already split.
        int rc = sqlite3_prepare_v2(db_->Handle(), utf8.c_str(), -1, &stmt, nullptr);
        if (rc != SQLITE_OK)
            throw MapSqliteError(db_->Handle(), rc, StatementKind::Insert);
        rc = sqlite3_step(stmt);
        // SQLITE_ROW counts as success too, since an INSERT with a RETURNING clause answers with
        // rows.
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            SbError e = MapSqliteError(db_->Handle(), rc, StatementKind::Insert);
            sqlite3_finalize(stmt);
            throw e;
        }
        // SQLite reports the rows of the latest statement alone, so they are added up after each
        // one.
        changes_ += sqlite3_changes64(db_->Handle());
        sqlite3_finalize(stmt);
    }
}

}  // namespace sb
