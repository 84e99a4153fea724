// LOAD and UNLOAD, which the bridge runs itself: an UNLOAD writes rows as
// INSERT statements, a LOAD runs such statements again.

#include "FbCursor.h"

#include "BryLoadScript.h"
#include "FbDatabase.h"
#include "FbErrors.h"
#include "FbValues.h"

#include <ibase.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fbbridge {

namespace {

// Runs UNLOAD and LOAD on top of ordinary cursors. ExecuteUnload reads each table or select with a
// cursor of its own and has InsertLine turn every row into one INSERT statement; the lines go to a
// file, or into lines_, from where Fetch and ReadLong hand them to the client. ExecuteLoad goes
// the other way: it takes the script from a file or from bind variable 1, splits it into
// statements and runs each INSERT with a cursor of its own.
constexpr unsigned kCharsetOctets = 1;

// Doubles each quote inside the text, so that it cannot end the literal early: O'Brien becomes
// 'O''Brien'.
std::string Quoted(const char* text, std::size_t length) {
    std::string out = "'";
    for (std::size_t i = 0; i < length; ++i) {
        out += text[i];
        if (text[i] == '\'')
            out += '\'';
    }
    return out + "'";
}

}  // namespace

// An INSERT of the current row into table, with the values as literals
// both engines read: ISO dates and times, "." in numbers, X'..' for bytes.
std::string FbCursor::InsertLine(const std::string& table) {
    // Needs a fetched row in row_. Names and values grow side by side, one of each per field, so
    // both lists keep the same order and length.
    std::string names;
    std::string values;
    char buffer[64];
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& field = fields_[i];
        Status status;
        names += (i ? ", " : "") + std::string(output_->getAlias(&status, static_cast<unsigned>(i)));
        values += i ? ", " : "";
        const unsigned char* data = row_.data() + field.Offset;
        if (*reinterpret_cast<const int16_t*>(row_.data() + field.NullOffset) != 0) {
            values += "NULL";
            continue;
        }
        switch (field.Type) {
        case SQL_TEXT:
        case SQL_VARYING: {
            unsigned length = 0;
            const unsigned char* text = StoredText(field, data, length);
            if (field.Type == SQL_TEXT) {
                // The padding of a fixed-length field is dropped, also for bytes, where only
                // trailing 0x20 bytes go.
                while (length > 0 && text[length - 1] == ' ')
                    --length;
            }
            values += field.Charset == kCharsetOctets ? "X'" + HexOf(text, length) + "'"
                                                      : Quoted(reinterpret_cast<const char*>(text), length);
            break;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double value = 0;
            if (field.Type == SQL_FLOAT) {
                float f;
                std::memcpy(&f, data, sizeof(f));
                value = f;
            } else {
                std::memcpy(&value, data, sizeof(value));
            }
            // The shortest text that reads back as the same number.
            std::to_chars_result done = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
            // to_chars writes no closing zero, so the text is taken up to done.ptr. A float is
            // widened first: 0.1f is written as 0.10000000149011612, which still reads back as the
            // same float.
            values.append(buffer, done.ptr);
            break;
        }
        case SQL_TYPE_DATE: {
            int32_t day;
            std::memcpy(&day, data, sizeof(day));
            CivilDate date = DateOfDayNumber(day);
            std::snprintf(buffer, sizeof(buffer), "'%04d-%02d-%02d'", date.Year, date.Month, date.Day);
            values += buffer;
            break;
        }
        case SQL_TYPE_TIME: {
            uint32_t time;
            std::memcpy(&time, data, sizeof(time));
            FormatTime(time, buffer);
            values += "'" + std::string(buffer) + "'";
            break;
        }
        case SQL_TIMESTAMP: {
            int32_t day;
            uint32_t time;
            std::memcpy(&day, data, sizeof(day));
            // A timestamp is stored as a four-byte day number followed by a four-byte time, so the
            // time is read from behind the day.
            std::memcpy(&time, data + sizeof(day), sizeof(time));
            CivilDate date = DateOfDayNumber(day);
            char clock[32];
            FormatTime(time, clock);
            std::snprintf(buffer, sizeof(buffer), "'%04d-%02d-%02d %s'", date.Year, date.Month, date.Day, clock);
            values += buffer;
            break;
        }
        case SQL_BOOLEAN:
            values += *data ? "TRUE" : "FALSE";
            break;
        case SQL_BLOB: {
            std::string content;
            // ValueText counts columns from 1, hence the + 1. Its answer can be ignored, because a
            // NULL has already been handled above.
            ValueText(static_cast<int>(i) + 1, content);
            values += field.SubType == 1 ? Quoted(content.data(), content.size())
                                         : "X'" + HexOf(reinterpret_cast<const unsigned char*>(content.data()),
                                                        static_cast<unsigned>(content.size())) + "'";
            break;
        }
        default: {
            std::string ignored;
            const char* source = buffer;
            // Integers and the remaining types use the same text as a fetch, without quotes. This
            // relies on columns_ running parallel to fields_. A type that TextOf does not know
            // comes back as -1 and is written as NULL.
            int length = TextOf(columns_[i], buffer, ignored, &source);
            values += length < 0 ? "NULL" : std::string(source, static_cast<std::size_t>(length));
            break;
        }
        }
    }
    return "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ");\r\n";
}

void FbCursor::ExecuteUnload() {
    std::vector<std::pair<std::string, std::string>> queries;  // (table, select)
    if (!translated_.Select.empty()) {
        // Translated here only to learn the table that the INSERT lines must name; the reader gets
        // the untranslated select and translates it itself.
        TranslatedSql select = TranslateSql(translated_.Select);
        if (select.FirstTable.empty())
            throw BridgeError(kBryErrSyntax, SqlBaseText(kBryErrSyntax) + " (UNLOAD: select z jedné tabulky)");
        queries.emplace_back(select.FirstTable, translated_.Select);
    } else {
        for (const std::string& table : translated_.Tables) {
            if (database_->TableColumns(table).empty())
                throw BridgeError(kBryErrNoTable, SqlBaseText(kBryErrNoTable) + " (" + table + ")");
            // Quoted so that the name is taken exactly as written, with inner quotes doubled: a"b
            // becomes "a""b".
            std::string quoted = "\"";
            for (char c : table) {
                quoted += c;
                if (c == '"')
                    quoted += '"';
            }
            queries.emplace_back(table, "SELECT * FROM " + quoted + "\"");
        }
    }
    // All rows are collected before any output is opened, so a query that fails leaves an existing
    // file as it was. The whole unload is therefore held in memory.
    std::vector<std::string> lines;
    for (const auto& [table, sql] : queries) {
        FbCursor reader(database_);
        reader.Prepare(sql);
        reader.Execute();
        while (reader.Fetch() == 0)
            lines.push_back(reader.InsertLine(table));
    }
    if (!translated_.OnClient) {
        std::ofstream out(translated_.File, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines)
            out << line;
        if (!out)
            throw BridgeError(kBryErrClientFile, SqlBaseText(kBryErrClientFile) + " (" + translated_.File + ")");
        rowsAffected_ = static_cast<int32_t>(lines.size());
        return;
    }
    lines_ = std::move(lines);
    linesResult_ = true;
    // Before the first line, so the first Fetch moves to index 0.
    lineIndex_ = -1;
    lineRead_ = 0;
}

// Statements are checked and run one at a time, in script order. When one is refused or fails,
// those before it have already run in the transaction, and the rest are not reached.
void FbCursor::ExecuteLoad() {
    std::string script;
    if (translated_.OnClient) {
        auto found = byNumber_.find(1);
        if (found == byNumber_.end())
            throw BridgeError(kBryErrBind, SqlBaseText(kBryErrBind) + " (LOAD: obsah souboru jako proměnná 1)");
        script = found->second.Data;
    } else {
        std::ifstream in(translated_.File, std::ios::binary);
        if (!in)
            throw BridgeError(kBryErrClientFile, SqlBaseText(kBryErrClientFile) + " (" + translated_.File + ")");
        script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const std::string& statement : bry::LoadScriptStatements(script)) {
        // A load file adds rows; any other statement in it is refused.
        std::size_t first = statement.find_first_not_of(" \r\n\t");
        std::string word = statement.substr(first, 6);
        // Upper case lets "insert" pass as well. The cast to unsigned char is needed because
        // toupper is undefined for negative values, which bytes above 127 can be.
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word != "INSERT")
            throw BridgeError(kBryErrSyntax, SqlBaseText(kBryErrSyntax) + " (LOAD: jen příkazy INSERT)");
        FbCursor writer(database_);
        writer.Prepare(statement.substr(first));
        writer.Execute();
        // Adds up the counts of the single statements, so the LOAD reports the rows of the whole
        // script.
        rowsAffected_ += writer.RowsAffected();
    }
}

}  // namespace fbbridge
