#pragma once
// The SQLBase dialect the system writes, turned into SQLite's. The text is
// read as tokens, so that string literals are never touched: "@" functions,
// date keywords and unquoted date literals, bind variables, SELECT ... INTO,
// ROWID, the (+) outer join, INSERT ... ADJUSTING, date arithmetic, the
// Czech order of ORDER BY and the SQLBase forms of CREATE.

#include "SbDates.h"
#include "SbErrors.h"

#include <string>
#include <utility>
#include <vector>

namespace sb {

// Columns of a table (upper-case names with their declared types); empty
// when there is no such table or view.
class SchemaLookup {
public:
    virtual ~SchemaLookup() = default;
    virtual const std::vector<std::pair<std::string, std::string>>& TableColumns(const std::string& table) = 0;
};

enum class Command { Select, Insert, Update, Delete, Create, Drop, Commit, Rollback, Load, Unload, Other };

// A bind variable of the statement as the caller names it.
struct BindRef {
    bool byName = false;
    int number = 0;
    std::string name;  // upper case, as written after the colon
    bool currentOf = false;  // the row number of the current row of cursor name
};

struct SelectItem {
    std::string name;      // alias, or the expression as written (upper case)
    std::string declType;  // known type of an expression column; empty when unknown
    bool star = false;
};

struct LoadUnload {
    std::string file;
    bool client = true;
    std::vector<std::string> tables;  // UNLOAD of tables; LOAD into a table (optional)
    std::string select;               // UNLOAD of a query, in the caller's dialect
};

struct Translation {
    std::string sql;  // UTF-8 for SQLite; empty for COMMIT, ROLLBACK, LOAD, UNLOAD
    Command command = Command::Other;
    std::vector<BindRef> params;     // SQLite parameter i + 1
    std::vector<std::string> into;   // SELECT ... INTO variables
    std::vector<SelectItem> items;   // top-level select list
    std::vector<std::string> tables; // tables the statement names (upper case)
    bool rowidCondition = false;     // the statement names its row by ROWID
    std::string adjustingCursor;     // INSERT ... ADJUSTING
    bool hiddenRowid = false;        // the select ends with the row number of its table
    bool setting = false;            // PRAGMA: a setting of the connection, in no transaction
    LoadUnload loadUnload;

    // Position in the caller's text of a byte offset in sql.
    int SourcePosition(int sqlOffset) const;
    std::vector<std::pair<int, int>> positions;  // (sql offset, caller offset), ascending
};

// Throws SbError for text that cannot be read (kBryErrSyntax with a position).
// With rowNumbers, a select of one table gets its row number as a last,
// hidden column, so that WHERE CURRENT OF can name its current row.
Translation TranslateSql(const std::string& cp1250, SchemaLookup& schema, bool rowNumbers = false);

// The kind of value a declared SQL type holds.
DateKind DateKindOfType(const std::string& declType);

}  // namespace sb
