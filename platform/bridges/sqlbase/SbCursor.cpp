// Cursors: prepare, describe, execute, and the copy of a select's rows.

#include "SbEngine.h"
#include "SbFunctions.h"
#include "SbText.h"

#include "BryUGFncTypes.h"

#include <sqlite3.h>

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <new>

namespace sb {
namespace {

// What a column is described as. A length of 0 marks a long column, and precision and scale are 0
// for types that are not numbers.
struct TypeMap {
    std::uint8_t type;
    std::int32_t length;
    std::uint16_t precision, scale;
};

// Turns a declared column type into its description by matching parts of the name, so the order of
// the tests matters. DECIMAL(12,2) is cut to DECIMAL with a = 12 and b = 2, giving length 12,
// precision 12 and scale 2. The caller picks the code for long columns through longType.
TypeMap MapType(const std::string& declared, std::uint8_t longType) {
    std::string up = Upper(declared);
    int a = 0, b = 0;
    std::size_t open = up.find('(');
    bool sized = false;
    if (open != std::string::npos) {
        // One number is enough to count as sized: with VARCHAR(20) b stays 0.
        sized = std::sscanf(up.c_str() + open + 1, "%d , %d", &a, &b) >= 1;
        up = up.substr(0, open);
    }
    // "DECIMAL (8,2)" leaves a space before the bracket, which would defeat the exact comparisons
    // below.
    while (!up.empty() && up.back() == ' ')
        up.pop_back();
    while (!up.empty() && up.front() == ' ')
        up.erase(0, 1);
    // Tested before VARCHAR, so that LONG VARCHAR counts as long.
    if (up.find("LONG") != std::string::npos || up == "TEXT" || up == "CLOB" || up == "BLOB")
        return {longType, 0, 0, 0};
    // Has to precede the CHAR test, which would match VARCHAR as well.
    if (up.find("VARCHAR") != std::string::npos || up == "CHARACTER VARYING")
        return {bctVarChar, sized ? a : 254, 0, 0};
    if (up.find("CHAR") != std::string::npos)
        return {bctChar, sized ? a : 1, 0, 0};
    if (up == "SMALLINT")
        return {bctSmallint, 2, 5, 0};
    // Wider than an INTEGER: described as the Firebird bridge describes it.
    if (up == "BIGINT")
        return {bctDecimal, 19, 19, 0};
    // SMALLINT and BIGINT contain INT too and must have been answered by now.
    if (up.find("INT") != std::string::npos)
        return {bctInteger, 4, 10, 0};
    if (up == "DECIMAL" || up == "NUMERIC" || up == "DEC")
        return {bctDecimal, sized ? a : 5, static_cast<std::uint16_t>(sized ? a : 5), static_cast<std::uint16_t>(b)};
    if (up.find("DOUB") != std::string::npos || up.find("FLOA") != std::string::npos || up == "REAL" || up == "NUMBER")
        return {bctFloat, 8, 15, 0};
    // As long as its text: dd.mm.yyyy hh:mi:ss.999.
    if (up == "TIMESTAMP" || up == "DATETIME")
        return {bctDateTime, 23, 0, 0};
    if (up == "DATE")
        return {bctDate, 10, 0, 0};
    if (up == "TIME")
        return {bctTime, 8, 0, 0};
    // An empty type, as an expression without a known one has, ends here as well.
    return {bctVarChar, 254, 0, 0};
}

// Where the name an error message complains about ("no such table: X",
// near "X": syntax error) stands in the statement; -1 when it cannot be found.
int NamedPosition(const std::string& sql, const char* message) {
    std::string m = message ? message : "";
    std::string name;
    // The quoted form is tried first; otherwise the name is what follows the last ": " of the
    // message.
    std::size_t near = m.find("near \"");
    if (near != std::string::npos) {
        std::size_t end = m.find('"', near + 6);
        if (end != std::string::npos)
            name = m.substr(near + 6, end - near - 6);
    } else if (std::size_t colon = m.rfind(": "); colon != std::string::npos) {
        name = m.substr(colon + 2);
        // Of a qualified name such as main.X only the X is searched for, since the statement may
        // not write the qualifier.
        if (std::size_t dot = name.rfind('.'); dot != std::string::npos)
            name = name.substr(dot + 1);
    }
    if (name.empty())
        return -1;
    // SQLite's message is UTF-8 while the statement is Windows-1250, so the name is converted
    // before the search; both go to upper case because the message may spell it differently.
    std::string upperSql = Upper(sql), wanted = Upper(ToCp1250(name));
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@'; };
    // Only whole names count: looking for ID in "SELECT IDX, ID" passes over offset 7, where an X
    // follows, and answers 12.
    for (std::size_t at = upperSql.find(wanted); at != std::string::npos; at = upperSql.find(wanted, at + 1)) {
        bool before = at == 0 || !isName(upperSql[at - 1]);
        bool after = at + wanted.size() >= upperSql.size() || !isName(upperSql[at + wanted.size()]);
        if (before && after)
            return static_cast<int>(at);
    }
    return -1;
}

}  // namespace

Cursor::Cursor(std::uint16_t handle, Database* db) : handle_(handle), db_(db) {}

Cursor::~Cursor() {
    Finalize();
}

// Does not return: it throws the connection's current error, so call it before anything else runs
// on that connection.
void Cursor::Fail(int code) {
    throw MapSqliteError(db_->Handle(), code, Kind());
}

StatementKind Cursor::Kind() const {
    switch (tr_.command) {
    case Command::Select:
        return StatementKind::Select;
    case Command::Insert:
        return StatementKind::Insert;
    case Command::Update:
        return StatementKind::Update;
    case Command::Delete:
        return StatementKind::Delete;
    default:
        return StatementKind::Other;
    }
}

// Drops the statement and everything derived from it, rows included, and may be called repeatedly.
// Fetch buffers, bound values and the translation are left alone; Prepare clears those itself.
void Cursor::Finalize() {
    if (stmt_)
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    compiled_ = false;
    active_ = live_ = currentLive_ = stepped_ = false;
    store_.Clear();
    long_.clear();
    maxNumber_ = 0;
    columns_ = 0;
    stride_ = 0;
    next_ = 0;
    current_ = -1;
    cacheBase_ = 0;
    longColumn_ = 0;
}

// Replaces the cursor's statement. Bound values and fetch buffers of the old one are dropped, so
// the program has to set both again afterwards. The translation is kept in a local until SQLite
// has accepted it: when anything throws on the way, compiled_ is still false and the other methods
// refuse to work.
void Cursor::Prepare(const std::string& sql) {
    Finalize();
    buffers_.clear();
    byNumber_.clear();
    byName_.clear();
    changes_ = 0;
    error = {};
    sql_ = sql;
    tr_ = {};
    db_->CheckSchema();
    // The last argument asks for a hidden row number column, which only a cursor with a name
    // requests.
    Translation tr = TranslateSql(sql, *db_, !name.empty());
    // An empty translation prepares nothing, yet the cursor still ends up compiled, with stmt_
    // null and no columns.
    if (!tr.sql.empty()) {
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_->Handle(), tr.sql.c_str(), static_cast<int>(tr.sql.size()), &stmt_, &tail);
        if (rc != SQLITE_OK && tr.hiddenRowid) {
            // A view has no row numbers.
            tr = TranslateSql(sql, *db_, false);
            rc = sqlite3_prepare_v2(db_->Handle(), tr.sql.c_str(), static_cast<int>(tr.sql.size()), &stmt_, &tail);
        }
        if (rc != SQLITE_OK) {
            SbError e = MapSqliteError(db_->Handle(), rc, StatementKind::Other);
            // SQLite's offset counts in the translated text and has to be mapped back to the
            // program's own; when it gives none, the name in the message is looked up in the
            // original statement instead.
            int offset = sqlite3_error_offset(db_->Handle());
            if (offset >= 0)
                e.position = tr.SourcePosition(offset);
            else
                e.position = NamedPosition(sql, sqlite3_errmsg(db_->Handle()));
            stmt_ = nullptr;
            throw e;
        }
        // SQLite compiles just the first statement and points tail at the rest. Spaces and a
        // semicolon may remain, but "SELECT 1; SELECT 2" is refused.
        while (tail && *tail && std::isspace(static_cast<unsigned char>(*tail)))
            ++tail;
        if (tail && *tail == ';')
            ++tail;
        while (tail && *tail && std::isspace(static_cast<unsigned char>(*tail)))
            ++tail;
        if (tail && *tail) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            SbError e = Error(kBryErrSyntax, "jen jeden příkaz najednou");
            // tail points into tr.sql, so the position must be worked out while that string is
            // still in place.
            e.position = tr.SourcePosition(static_cast<int>(tail - tr.sql.c_str()));
            throw e;
        }
    }
    tr_ = std::move(tr);
    // stride_ counts the values in each row of the statement, columns_ those the program sees:
    // three selected columns plus the hidden row number give 4 and 3.
    stride_ = stmt_ && tr_.command == Command::Select ? sqlite3_column_count(stmt_) : 0;
    columns_ = stride_ - (tr_.hiddenRowid ? 1 : 0);
    buffers_.resize(static_cast<std::size_t>(columns_));
    long_.assign(static_cast<std::size_t>(columns_), false);
    for (int i = 0; i < columns_; ++i)
        long_[static_cast<std::size_t>(i)] = MapType(DeclaredType(i), bctLong).type == bctLong;
    // The highest number used sets the limit BindByNumber checks: a statement with :1 and :3
    // accepts 1 to 3. Named variables and CURRENT OF references have no part in it.
    for (const BindRef& ref : tr_.params)
        if (!ref.byName && !ref.currentOf)
            maxNumber_ = std::max(maxNumber_, ref.number);
    // A LOAD from the client gets the file's content as variable 1.
    if (tr_.command == Command::Load && tr_.loadUnload.client)
        maxNumber_ = 1;
    compiled_ = true;
}

// Takes a column counted from 0. SQLite knows a declared type only for plain table columns; for an
// expression the type found by the translation stands in, or an empty text.
std::string Cursor::DeclaredType(int i) const {
    // The translated items may be used by position only if they match the columns one to one; a
    // star stands for an unknown number of columns and rules that out.
    bool itemsMatch = static_cast<int>(tr_.items.size()) == columns_;
    for (const SelectItem& item : tr_.items)
        itemsMatch = itemsMatch && !item.star;
    const char* decl = sqlite3_column_decltype(stmt_, i);
    return decl ? ToCp1250(decl) : (itemsMatch ? tr_.items[static_cast<std::size_t>(i)].declType : "");
}

int Cursor::CommandType() const {
    switch (tr_.command) {
    case Command::Select:
        return kBryCmdSelect;
    case Command::Load:
        return kBryCmdLoad;
    case Command::Unload:
        return kBryCmdUnload;
    default:
        return kBryCmdOther;
    }
}

int Cursor::ColumnCount() const {
    return columns_;
}

// Columns count from 1 here, and longType is the code the caller wants reported for long ones. The
// name comes from the translated select item when items and columns line up, otherwise from SQLite
// in upper case.
void Cursor::Describe(int column, std::uint8_t longType, std::uint8_t& type, std::int32_t& length, std::string& name,
                      std::uint16_t& precision, std::uint16_t& scale) const {
    if (!compiled_)
        throw Error(kBryErrNoStatement);
    if (column < 1 || column > columns_)
        throw Error(kBryErrNoColumn, "sloupec " + std::to_string(column));
    int i = column - 1;
    bool itemsMatch = static_cast<int>(tr_.items.size()) == columns_;
    for (const SelectItem& item : tr_.items)
        itemsMatch = itemsMatch && !item.star;
    TypeMap map = MapType(DeclaredType(i), longType);
    type = map.type;
    length = map.length;
    precision = map.precision;
    scale = map.scale;
    if (itemsMatch && !tr_.items[static_cast<std::size_t>(i)].name.empty())
        name = tr_.items[static_cast<std::size_t>(i)].name;
    else
        name = Upper(ToCp1250(sqlite3_column_name(stmt_, i)));
}

void Cursor::SetFetchBuffer(int column, std::uint8_t code, void* buffer, std::int32_t length, std::int32_t* fetched,
                            std::uint8_t* status) {
    if (!compiled_)
        throw Error(kBryErrNoStatement);
    if (column < 1 || column > columns_)
        throw Error(kBryErrNoColumn, "sloupec " + std::to_string(column));
    // Only the pointers are kept, so buffer, fetched and status must outlive their use by the
    // cursor. A null buffer unbinds the column.
    FetchBuffer& b = buffers_[static_cast<std::size_t>(column - 1)];
    b.bound = buffer != nullptr;
    b.code = code;
    b.buffer = static_cast<char*>(buffer);
    b.length = length < 0 ? 0 : length;
    b.fetched = fetched;
    b.status = status;
    // An amount reads at its column's scale, as Firebird gives it: 2.50, 5.00.
    const TypeMap map = MapType(DeclaredType(column - 1), bctLong);
    // DECIMAL(12,2) fetched as a number gets scale 2, with 18 as the upper limit; -1 means no
    // fixed scale.
    b.scale = code == bfcNumber && map.type == bctDecimal && map.scale > 0 ? std::min<int>(map.scale, 18) : -1;
}

// Runs a writing statement to its end inside the shared transaction, opening one if needed. Rows
// it may return are discarded. The statement must already have its values bound.
void Cursor::RunWrite(sqlite3_stmt* stmt) {
    bool started = db_->BeginWrite();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The error is taken first, because the reset and the end of the transaction can replace
        // the one the connection holds.
        SbError e = MapSqliteError(db_->Handle(), rc, Kind());
        sqlite3_reset(stmt);
        // A failed statement that opened the transaction leaves none open.
        if (started)
            db_->AbandonTransaction();
        throw e;
    }
    // Read at once, before another statement on the connection changes the count.
    changes_ = sqlite3_changes64(db_->Handle());
    sqlite3_reset(stmt);
}

// The engine's own settings of the connection (the database builder's
// journal and cache) are no work of the shared transaction: one that starts
// none, such as a change of the journal mode, could not run inside it.
void Cursor::RunSetting() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        SbError e = MapSqliteError(db_->Handle(), rc, Kind());
        sqlite3_reset(stmt_);
        // No transaction was opened here, so there is none to abandon.
        throw e;
    }
    sqlite3_reset(stmt_);
}

// Runs the compiled statement from the start. The previous result is forgotten first, whatever the
// command, so a failure leaves no old rows to fetch. Transaction commands, loads and unloads go
// their own way before any binding; the rest bind, then split into selects, settings and writes.
void Cursor::Execute() {
    if (!compiled_)
        throw Error(kBryErrNoStatement);
    active_ = live_ = currentLive_ = false;
    next_ = 0;
    ForgetRows();
    longColumn_ = 0;
    changes_ = 0;
    switch (tr_.command) {
    case Command::Commit:
        db_->Commit();
        return;
    case Command::Rollback:
        db_->Rollback();
        return;
    case Command::Load:
        ExecuteLoad();
        return;
    case Command::Unload:
        ExecuteUnload();
        return;
    default:
        break;
    }
    // Throws for a variable without a value or with a refused one, so nothing has run by then.
    BindAll();
    if (tr_.command == Command::Select) {
        StartResult();
        // The statement runs up to its first row here, as a server runs it on
        // execute: a sort or an aggregate is done before execute returns, and
        // a break from another thread ends it there.
        stepped_ = Step();
        return;
    }
    if (tr_.setting) {
        RunSetting();
        return;
    }
    RunWrite(stmt_);
    // A statement that names its row by ROWID and touches none means that the row is gone or has
    // changed since it was read, which the program must learn as an error, not as zero rows.
    if (tr_.rowidCondition && changes_ == 0 && (tr_.command == Command::Update || tr_.command == Command::Delete))
        throw Error(kBryErrRowChanged, "žádný řádek nemá toto ROWID");
    // What was remembered of the tables no longer holds after either command.
    if (tr_.command == Command::Create || tr_.command == Command::Drop)
        db_->ForgetSchema();
    // An insert may name another cursor whose result is to show the new row. With exactly one row
    // inserted, that row is added by its rowid; for any other count the result is refreshed as a
    // whole.
    if (!tr_.adjustingCursor.empty())
        if (Cursor* target = Engine::Instance().FindNamed(db_, tr_.adjustingCursor); target && target != this) {
            if (changes_ == 1)
                target->AddInsertedRow(sqlite3_last_insert_rowid(db_->Handle()));
            else
                target->Refresh();
        }
}

bool Cursor::HasClientFile() const {
    return (tr_.command == Command::Load || tr_.command == Command::Unload) && tr_.loadUnload.client;
}

std::string Cursor::ClientFile() const {
    return HasClientFile() ? tr_.loadUnload.file : std::string();
}

namespace {

// The values of the rows of a select, copied out of the engine.
class CopiedRows {
public:
    // The copies belong to this object and are freed here, also when the copying ends in an
    // exception.
    ~CopiedRows() {
        for (sqlite3_value* v : values_)
            sqlite3_value_free(v);
    }
    // A column's value is valid only until the statement's next step, hence the duplicate. Values
    // lie row after row: with 3 columns, column 1 of row 2 (both from 0) is at 7.
    void Add(sqlite3_stmt* stmt, int columns) {
        for (int i = 0; i < columns; ++i) {
            sqlite3_value* v = sqlite3_value_dup(sqlite3_column_value(stmt, i));
            if (!v)
                throw std::bad_alloc();
            values_.push_back(v);
        }
    }
    // Counts values, not rows.
    std::size_t Size() const { return values_.size(); }
    sqlite3_value* At(std::size_t i) const { return values_[i]; }

private:
    std::vector<sqlite3_value*> values_;
};

}  // namespace

// Feeds the rows of this select to the target's INSERT. Variable :n takes column n of the row;
// named variables and numbers beyond the last column use the target's own bound values. With two
// columns and VALUES (:1, :2, :3), the third is the same for every row.
void Cursor::CopyTo(Cursor& target) {
    if (!compiled_ || tr_.command != Command::Select)
        throw Error(kBryErrNoStatement, "kopie potřebuje SELECT");
    if (!target.compiled_)
        throw Error(kBryErrNoStatement, "kopie potřebuje INSERT");
    // The write starts before the select runs: starting it drains the running
    // selects of the database, which would read this one to its end and
    // start it again from its first row.
    bool started = target.db_->BeginWrite();
    try {
        BindAll();
        // The select is run anew here, so whatever the program had fetched from it is given up.
        active_ = live_ = currentLive_ = stepped_ = false;
        next_ = 0;
        ForgetRows();
        // The source is read whole before the first row goes in: a copy into
        // its own table would otherwise read the rows it inserts.
        CopiedRows rows;
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW)
            rows.Add(stmt_, columns_);
        if (rc != SQLITE_DONE) {
            SbError e = MapSqliteError(db_->Handle(), rc, StatementKind::Select);
            sqlite3_reset(stmt_);
            throw e;
        }
        sqlite3_reset(stmt_);
        // Steps over whole rows; the test of columns_ keeps a step of zero from looping forever.
        // The hidden row number is not among the copied values.
        for (std::size_t row = 0; columns_ > 0 && row < rows.Size(); row += static_cast<std::size_t>(columns_)) {
            // SQLite accepts new values only on a statement that has been reset.
            sqlite3_reset(target.stmt_);
            for (std::size_t p = 0; p < target.tr_.params.size(); ++p) {
                const BindRef& ref = target.tr_.params[p];
                int column = ref.byName ? 0 : ref.number;
                int index = static_cast<int>(p) + 1;
                if (column >= 1 && column <= columns_) {
                    rc = sqlite3_bind_value(target.stmt_, index, rows.At(row + static_cast<std::size_t>(column - 1)));
                } else {
                    const BoundValue* value = target.ValueOf(ref);
                    if (!value)
                        throw Error(kBryErrBind, ref.byName ? ":" + ref.name : ":" + std::to_string(ref.number));
                    rc = BindValueTo(target.stmt_, index, value);
                }
                if (rc != SQLITE_OK)
                    target.Fail(rc);
            }
            target.RunWrite(target.stmt_);
        }
    } catch (...) {
        // Undoes the copy only if it opened the transaction itself. In one already open, rows
        // inserted before the failure stay, and the program decides about them.
        if (started)
            target.db_->AbandonTransaction();
        throw;
    }
}

}  // namespace sb
