// Cursors: prepare, bind, execute, fetch forward, backward and by position.

#include "SbEngine.h"
#include "SbFunctions.h"
#include "SbText.h"

#include "BryUGFncTypes.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>

namespace sb {
namespace {

SbError Error(int number, const std::string& detail = {}) {
    SbError e;
    e.number = number;
    e.detail = detail;
    return e;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

// Writes an integer as text; answers its length.
std::size_t IntegerText(char* out, long long v) {
    auto [end, ec] = std::to_chars(out, out + 24, v);
    (void)ec;
    return static_cast<std::size_t>(end - out);
}

// A value the program bound, as SQLite takes it.
BoundValue Convert(const void* data, std::int32_t length, std::uint8_t type) {
    BoundValue v;
    // SQLBase takes an empty value for NULL.
    if (!data || length <= 0)
        return v;
    std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(length));
    auto text = [&](const std::string& b) {
        if (IsCp1250Text(b) || b.empty()) {
            v.kind = BoundValue::Text;
            v.bytes = ToUtf8(b);
        } else {
            v.kind = BoundValue::Blob;
            v.bytes = b;
        }
    };
    // Texts the program keeps in fixed buffers end at their first zero byte.
    auto trimmed = [&] {
        std::size_t zero = bytes.find('\0');
        return zero == std::string::npos ? bytes : bytes.substr(0, zero);
    };
    switch (type) {
    case bbtSmallint:
    case bbtInteger:
    case bbtFloat:
    case bbtDecimal: {
        std::string t = trimmed();
        std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        if (a == std::string::npos)
            return v;  // an empty number is NULL
        t = t.substr(a, b - a + 1);
        for (char& c : t)
            if (c == ',')
                c = '.';
        std::string_view n = t;
        if (!n.empty() && n[0] == '+')
            n.remove_prefix(1);
        long long i = 0;
        auto [e1, c1] = std::from_chars(n.data(), n.data() + n.size(), i);
        if (c1 == std::errc() && e1 == n.data() + n.size()) {
            v.kind = BoundValue::Integer;
            v.integer = i;
            return v;
        }
        double d = 0;
        auto [e2, c2] = std::from_chars(n.data(), n.data() + n.size(), d);
        if (c2 == std::errc() && e2 == n.data() + n.size()) {
            v.kind = BoundValue::Real;
            v.real = d;
            return v;
        }
        text(t);
        return v;
    }
    case bbtDate:
    case bbtTime:
    case bbtDateTime: {
        std::string t = trimmed();
        if (t.find_first_not_of(' ') == std::string::npos)
            return v;
        DateParts parts;
        DateKind kind = type == bbtDateTime ? ParseAny(t, parts) : ParseLocal(t, parts);
        if (kind == DateKind::None)
            kind = ParseAny(t, parts);
        if (kind == DateKind::None) {
            text(t);
            return v;
        }
        if (type == bbtTime)
            kind = DateKind::Time;
        v.kind = BoundValue::Text;
        v.bytes = FormatIso(parts, kind);
        return v;
    }
    case bbtString:
    case bbtBoolean:
        if (!trimmed().empty())
            text(trimmed());
        return v;
    default:  // long texts and binary data keep every byte
        text(bytes);
        return v;
    }
}

int BindValueTo(sqlite3_stmt* stmt, int index, const BoundValue* v) {
    if (!v)
        return sqlite3_bind_null(stmt, index);
    switch (v->kind) {
    case BoundValue::Null:
        return sqlite3_bind_null(stmt, index);
    case BoundValue::Integer:
        return sqlite3_bind_int64(stmt, index, v->integer);
    case BoundValue::Real:
        return sqlite3_bind_double(stmt, index, v->real);
    case BoundValue::Text:
        return sqlite3_bind_text(stmt, index, v->bytes.data(), static_cast<int>(v->bytes.size()), SQLITE_STATIC);
    case BoundValue::Blob:
        return sqlite3_bind_blob(stmt, index, v->bytes.data(), static_cast<int>(v->bytes.size()), SQLITE_STATIC);
    }
    return SQLITE_OK;
}

// The internal date value of a text or number.
bool InternalDate(const char* text, std::size_t length, double& value) {
    DateParts parts;
    DateKind kind = ParseAny(std::string_view(text, length), parts);
    if (kind == DateKind::None)
        return false;
    value = ToDayNumber(parts, kind);
    return true;
}

struct TypeMap {
    std::uint8_t type;
    std::int32_t length;
    std::uint16_t precision, scale;
};

TypeMap MapType(const std::string& declared, std::uint8_t longType) {
    std::string up = Upper(declared);
    int a = 0, b = 0;
    std::size_t open = up.find('(');
    bool sized = false;
    if (open != std::string::npos) {
        sized = std::sscanf(up.c_str() + open + 1, "%d , %d", &a, &b) >= 1;
        up = up.substr(0, open);
    }
    while (!up.empty() && up.back() == ' ')
        up.pop_back();
    while (!up.empty() && up.front() == ' ')
        up.erase(0, 1);
    if (up.find("LONG") != std::string::npos || up == "TEXT" || up == "CLOB" || up == "BLOB")
        return {longType, 0, 0, 0};
    if (up.find("VARCHAR") != std::string::npos || up == "CHARACTER VARYING")
        return {bctVarChar, sized ? a : 254, 0, 0};
    if (up.find("CHAR") != std::string::npos)
        return {bctChar, sized ? a : 1, 0, 0};
    if (up == "SMALLINT")
        return {bctSmallint, 2, 5, 0};
    if (up.find("INT") != std::string::npos)
        return {bctInteger, 4, 10, 0};
    if (up == "DECIMAL" || up == "NUMERIC" || up == "DEC")
        return {bctDecimal, sized ? a : 5, static_cast<std::uint16_t>(sized ? a : 5), static_cast<std::uint16_t>(b)};
    if (up.find("DOUB") != std::string::npos || up.find("FLOA") != std::string::npos || up == "REAL" || up == "NUMBER")
        return {bctFloat, 8, 15, 0};
    if (up == "TIMESTAMP" || up == "DATETIME")
        return {bctDateTime, 26, 0, 0};
    if (up == "DATE")
        return {bctDate, 10, 0, 0};
    if (up == "TIME")
        return {bctTime, 8, 0, 0};
    return {bctVarChar, 254, 0, 0};
}

// Where the name an error message complains about ("no such table: X",
// near "X": syntax error) stands in the statement; -1 when it cannot be found.
int NamedPosition(const std::string& sql, const char* message) {
    std::string m = message ? message : "";
    std::string name;
    std::size_t near = m.find("near \"");
    if (near != std::string::npos) {
        std::size_t end = m.find('"', near + 6);
        if (end != std::string::npos)
            name = m.substr(near + 6, end - near - 6);
    } else if (std::size_t colon = m.rfind(": "); colon != std::string::npos) {
        name = m.substr(colon + 2);
        if (std::size_t dot = name.rfind('.'); dot != std::string::npos)
            name = name.substr(dot + 1);
    }
    if (name.empty())
        return -1;
    std::string upperSql = Upper(sql), wanted = Upper(ToCp1250(name));
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@'; };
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

void Cursor::Finalize() {
    if (stmt_)
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    compiled_ = false;
    active_ = live_ = currentLive_ = false;
    cells_.clear();
    arena_.clear();
    columns_ = 0;
    stride_ = 0;
    next_ = 0;
    current_ = -1;
    cacheBase_ = 0;
    longColumn_ = 0;
}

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
    Translation tr = TranslateSql(sql, *db_, !name.empty());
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
            int offset = sqlite3_error_offset(db_->Handle());
            if (offset >= 0)
                e.position = tr.SourcePosition(offset);
            else
                e.position = NamedPosition(sql, sqlite3_errmsg(db_->Handle()));
            stmt_ = nullptr;
            throw e;
        }
        while (tail && *tail && std::isspace(static_cast<unsigned char>(*tail)))
            ++tail;
        if (tail && *tail == ';')
            ++tail;
        while (tail && *tail && std::isspace(static_cast<unsigned char>(*tail)))
            ++tail;
        if (tail && *tail) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            SbError e = Error(kBryErrSyntax, "one statement at a time");
            e.position = tr.SourcePosition(static_cast<int>(tail - tr.sql.c_str()));
            throw e;
        }
    }
    tr_ = std::move(tr);
    stride_ = stmt_ && tr_.command == Command::Select ? sqlite3_column_count(stmt_) : 0;
    columns_ = stride_ - (tr_.hiddenRowid ? 1 : 0);
    buffers_.resize(static_cast<std::size_t>(columns_));
    compiled_ = true;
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

void Cursor::Describe(int column, std::uint8_t longType, std::uint8_t& type, std::int32_t& length, std::string& name,
                      std::uint16_t& precision, std::uint16_t& scale) const {
    if (!compiled_)
        throw Error(kBryErrNoStatement);
    if (column < 1 || column > columns_)
        throw Error(kBryErrNoColumn, "column " + std::to_string(column));
    int i = column - 1;
    bool itemsMatch = static_cast<int>(tr_.items.size()) == columns_;
    for (const SelectItem& item : tr_.items)
        itemsMatch = itemsMatch && !item.star;
    const char* decl = sqlite3_column_decltype(stmt_, i);
    std::string declared = decl ? ToCp1250(decl) : (itemsMatch ? tr_.items[static_cast<std::size_t>(i)].declType : "");
    TypeMap map = MapType(declared, longType);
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
        throw Error(kBryErrNoColumn, "column " + std::to_string(column));
    FetchBuffer& b = buffers_[static_cast<std::size_t>(column - 1)];
    b.bound = buffer != nullptr;
    b.code = code;
    b.buffer = static_cast<char*>(buffer);
    b.length = length < 0 ? 0 : length;
    b.fetched = fetched;
    b.status = status;
}

const BoundValue* Cursor::ValueOf(const BindRef& ref) const {
    if (ref.byName) {
        auto found = byName_.find(ref.name);
        if (found == byName_.end() && ref.name.size() > 1 && ref.name[0] == 'B')
            found = byName_.find(ref.name.substr(1));
        return found == byName_.end() ? nullptr : &found->second;
    }
    auto found = byNumber_.find(ref.number);
    return found == byNumber_.end() ? nullptr : &found->second;
}

void Cursor::BindAll() { BindAllTo(stmt_); }

void Cursor::BindAllTo(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    for (std::size_t i = 0; i < tr_.params.size(); ++i) {
        const BindRef& ref = tr_.params[i];
        if (ref.currentOf) {
            Cursor* named = Engine::Instance().FindNamed(db_, ref.name);
            long long id = 0;
            if (!named || !named->CurrentRowId(id))
                throw Error(kBryErrResultSet, "cursor " + ref.name + " stands on no row of a table");
            sqlite3_bind_int64(stmt, static_cast<int>(i) + 1, id);
            continue;
        }
        int rc = BindValueTo(stmt, static_cast<int>(i) + 1, ValueOf(ref));
        if (rc != SQLITE_OK)
            Fail(rc);
    }
}

void Cursor::BindByNumber(int number, const void* data, std::int32_t length, std::uint8_t type) {
    if (!compiled_)
        throw Error(kBryErrNoStatement);
    if (number < 1)
        throw Error(kBryErrBind, "bind variable :" + std::to_string(number));
    byNumber_[number] = Convert(data, length, type);
}

void Cursor::BindByName(const std::string& name, const void* data, std::int32_t length, std::uint8_t type) {
    if (!compiled_)
        throw Error(kBryErrNoStatement);
    std::string key = Upper(name);
    if (!key.empty() && key[0] == ':')
        key.erase(0, 1);
    byName_[key] = Convert(data, length, type);
}

void Cursor::ClearBinds() {
    byNumber_.clear();
    byName_.clear();
}

void Cursor::RunWrite(sqlite3_stmt* stmt) {
    db_->BeginWrite(this);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        SbError e = MapSqliteError(db_->Handle(), rc, Kind());
        sqlite3_reset(stmt);
        throw e;
    }
    changes_ = sqlite3_changes64(db_->Handle());
    sqlite3_reset(stmt);
}

void Cursor::Execute() {
    if (!compiled_)
        throw Error(kBryErrNoStatement);
    active_ = live_ = currentLive_ = false;
    cells_.clear();
    arena_.clear();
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
    BindAll();
    if (tr_.command == Command::Select) {
        StartResult();
        return;
    }
    RunWrite(stmt_);
    if (tr_.rowidCondition && changes_ == 0 && (tr_.command == Command::Update || tr_.command == Command::Delete))
        throw Error(kBryErrRowChanged, "no row has the ROWID");
    if (tr_.command == Command::Create || tr_.command == Command::Drop)
        db_->ForgetSchema();
    if (!tr_.adjustingCursor.empty())
        if (Cursor* target = Engine::Instance().FindNamed(db_, tr_.adjustingCursor); target && target != this)
            target->Refresh();
}

void Cursor::StartResult() {
    active_ = true;
    live_ = true;
    next_ = 0;
    current_ = -1;
    cacheBase_ = 0;
}

bool Cursor::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    live_ = false;
    currentLive_ = false;
    if (rc != SQLITE_DONE) {
        SbError e = MapSqliteError(db_->Handle(), rc, StatementKind::Select);
        sqlite3_reset(stmt_);
        throw e;
    }
    sqlite3_reset(stmt_);
    return false;
}

void Cursor::CacheLiveRow() { CacheRowOf(stmt_); }

void Cursor::CacheRowOf(sqlite3_stmt* stmt) {
    for (int i = 0; i < stride_; ++i) {
        Cell cell;
        cell.type = static_cast<std::uint8_t>(sqlite3_column_type(stmt, i));
        switch (cell.type) {
        case SQLITE_INTEGER:
            cell.integer = sqlite3_column_int64(stmt, i);
            break;
        case SQLITE_FLOAT:
            cell.real = sqlite3_column_double(stmt, i);
            break;
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
            cell.offset = arena_.size();
            if (arena_.capacity() < arena_.size() + n)
                arena_.reserve(std::max(arena_.capacity() * 2, arena_.size() + n + 4096));
            arena_.resize(arena_.size() + n);
            cell.length = static_cast<std::uint32_t>(WriteCp1250(arena_.data() + cell.offset, n, text, n));
            arena_.resize(cell.offset + cell.length);
            break;
        }
        case SQLITE_BLOB: {
            const char* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, i));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
            cell.offset = arena_.size();
            cell.length = static_cast<std::uint32_t>(n);
            arena_.insert(arena_.end(), bytes, bytes + n);
            break;
        }
        default:
            break;
        }
        cells_.push_back(cell);
    }
}

void Cursor::Drain() {
    if (!live_)
        return;
    // In forward mode rows already delivered are not kept.
    if (!resultSetMode && cells_.empty())
        cacheBase_ = next_;
    if (currentLive_ && !resultSetMode) {
        // The current row stays readable (long values) from the cache.
        cacheBase_ = current_;
        CacheLiveRow();
    }
    while (Step())
        CacheLiveRow();
    currentLive_ = false;
}

void Cursor::Refresh() {
    if (!active_ || !stmt_)
        return;
    long long next = next_, current = current_;
    cells_.clear();
    arena_.clear();
    BindAll();
    StartResult();
    bool keepMode = resultSetMode;
    resultSetMode = true;
    Drain();
    resultSetMode = keepMode;
    next_ = next;
    current_ = current;
}

void Cursor::TransactionEnded(bool commit) {
    (void)commit;
    if (!compiled_)
        return;
    if (preservation) {
        Drain();
        return;
    }
    // Without preservation the end of a transaction destroys compiled
    // statements and their result sets.
    Finalize();
}

long long Cursor::RowCount() {
    if (!resultSetMode)
        throw Error(kBryErrResultSet, "not in result set mode");
    if (!active_)
        return 0;
    Drain();
    return cacheBase_ + static_cast<long long>(stride_ ? cells_.size() / static_cast<std::size_t>(stride_) : 0);
}

long long Cursor::NumberOfRows() const {
    if (tr_.command == Command::Select)
        return next_;
    return changes_;
}

void Cursor::MoveTo(long long row) {
    if (!resultSetMode)
        throw Error(kBryErrResultSet, "not in result set mode");
    if (row < 0)
        throw Error(kBryErrResultSet, "row " + std::to_string(row));
    if (!active_)
        throw Error(kBryErrNoStatement);
    next_ = row;
}

void Cursor::DeliverLive() {
    for (int i = 0; i < columns_; ++i) {
        FetchBuffer& b = buffers_[static_cast<std::size_t>(i)];
        if (!b.bound)
            continue;
        int type = sqlite3_column_type(stmt_, i);
        std::int32_t written = 0;
        std::uint8_t status = 0;
        auto cap = static_cast<std::size_t>(b.length);
        if (type == SQLITE_NULL) {
            written = 0;
        } else if (b.code == bfcDateTime || b.code == bfcTime) {
            double value = 0;
            bool ok = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
            if (ok) {
                value = sqlite3_column_double(stmt_, i);
            } else {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
                ok = InternalDate(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)), value);
            }
            if (ok && cap >= sizeof value) {
                std::memcpy(b.buffer, &value, sizeof value);
                written = sizeof value;
            }
        } else if (type == SQLITE_INTEGER) {
            char text[32];
            std::size_t n = IntegerText(text, sqlite3_column_int64(stmt_, i));
            written = static_cast<std::int32_t>(std::min(n, cap));
            std::memcpy(b.buffer, text, static_cast<std::size_t>(written));
            status = n > cap ? 2 : 0;
        } else if (type == SQLITE_FLOAT) {
            std::string text = FormatReal(sqlite3_column_double(stmt_, i));
            written = static_cast<std::int32_t>(std::min(text.size(), cap));
            std::memcpy(b.buffer, text.data(), static_cast<std::size_t>(written));
            status = text.size() > cap ? 2 : 0;
        } else if (type == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i));
            std::size_t whole = WriteCp1250(b.buffer, cap, text, n);
            written = static_cast<std::int32_t>(std::min(whole, cap));
            status = whole > cap ? 2 : 0;
        } else {
            const void* bytes = sqlite3_column_blob(stmt_, i);
            auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i));
            written = static_cast<std::int32_t>(std::min(n, cap));
            std::memcpy(b.buffer, bytes, static_cast<std::size_t>(written));
            status = n > cap ? 2 : 0;
        }
        b.buffer[written] = '\0';
        if (b.fetched)
            *b.fetched = written;
        if (b.status)
            *b.status = status;
    }
}

void Cursor::Deliver(long long row) {
    std::size_t base = static_cast<std::size_t>(row - cacheBase_) * static_cast<std::size_t>(stride_);
    for (int i = 0; i < columns_; ++i) {
        FetchBuffer& b = buffers_[static_cast<std::size_t>(i)];
        if (!b.bound)
            continue;
        const Cell& cell = cells_[base + static_cast<std::size_t>(i)];
        std::int32_t written = 0;
        std::uint8_t status = 0;
        auto cap = static_cast<std::size_t>(b.length);
        auto put = [&](const char* data, std::size_t n) {
            written = static_cast<std::int32_t>(std::min(n, cap));
            std::memcpy(b.buffer, data, static_cast<std::size_t>(written));
            status = n > cap ? 2 : 0;
        };
        if (cell.type == SQLITE_NULL) {
            written = 0;
        } else if (b.code == bfcDateTime || b.code == bfcTime) {
            double value = 0;
            bool ok = true;
            if (cell.type == SQLITE_INTEGER)
                value = static_cast<double>(cell.integer);
            else if (cell.type == SQLITE_FLOAT)
                value = cell.real;
            else
                ok = InternalDate(arena_.data() + cell.offset, cell.length, value);
            if (ok && cap >= sizeof value) {
                std::memcpy(b.buffer, &value, sizeof value);
                written = sizeof value;
            }
        } else if (cell.type == SQLITE_INTEGER) {
            char text[32];
            put(text, IntegerText(text, cell.integer));
        } else if (cell.type == SQLITE_FLOAT) {
            std::string text = FormatReal(cell.real);
            put(text.data(), text.size());
        } else {
            put(arena_.data() + cell.offset, cell.length);
        }
        b.buffer[written] = '\0';
        if (b.fetched)
            *b.fetched = written;
        if (b.status)
            *b.status = status;
    }
}

int Cursor::Fetch() {
    if (!compiled_ || !active_)
        throw Error(kBryErrNoStatement, "no result set");
    longColumn_ = 0;
    long long cached = stride_ ? static_cast<long long>(cells_.size()) / stride_ : 0;
    if (next_ >= cacheBase_ && next_ < cacheBase_ + cached) {
        if (fetchThrough && resultSetMode)
            return FetchThrough(next_);
        Deliver(next_);
        currentLive_ = false;
        current_ = next_++;
        return kBryFetchRow;
    }
    if (next_ < cacheBase_)
        throw Error(kBryErrResultSet, "row " + std::to_string(next_) + " is no longer held");
    // Rows up to the wanted one come from the statement.
    while (live_) {
        long long row = cacheBase_ + cached;
        if (!Step())
            break;
        if (!resultSetMode && row == next_ && cells_.empty()) {
            // Forward fetching reads straight from the statement.
            cacheBase_ = row + 1;
            DeliverLive();
            currentLive_ = true;
            current_ = next_++;
            return kBryFetchRow;
        }
        CacheLiveRow();
        ++cached;
        if (row == next_) {
            Deliver(next_);
            currentLive_ = false;
            current_ = next_++;
            if (!resultSetMode) {
                // Keep only rows not yet delivered.
                cells_.clear();
                arena_.clear();
                cacheBase_ = next_;
            }
            return kBryFetchRow;
        }
    }
    currentLive_ = false;
    return kBryFetchEnd;
}

namespace {

bool SameCell(const Cell& a, const char* aBytes, const Cell& b, const char* bBytes) {
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case SQLITE_INTEGER:
        return a.integer == b.integer;
    case SQLITE_FLOAT:
        return a.real == b.real;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return a.length == b.length && std::memcmp(aBytes + a.offset, bBytes + b.offset, a.length) == 0;
    default:
        return true;
    }
}

struct StatementCloser {
    sqlite3_stmt* stmt = nullptr;
    ~StatementCloser() { sqlite3_finalize(stmt); }
};

}  // namespace

int Cursor::FetchThrough(long long row) {
    // The held row is read again by a statement of its own: the running one
    // may still have rows to hand out. A row of a table is found by its row
    // number, any other by its place in the result.
    StatementCloser again;
    int rc = sqlite3_prepare_v2(db_->Handle(), tr_.sql.c_str(), static_cast<int>(tr_.sql.size()), &again.stmt,
                                nullptr);
    if (rc != SQLITE_OK)
        Fail(rc);
    BindAllTo(again.stmt);
    const std::size_t base = static_cast<std::size_t>(row - cacheBase_) * static_cast<std::size_t>(stride_);
    const bool byRowid = tr_.hiddenRowid;
    const long long rowid = byRowid ? cells_[base + static_cast<std::size_t>(stride_ - 1)].integer : 0;
    bool found = false;
    for (long long place = 0; (rc = sqlite3_step(again.stmt)) == SQLITE_ROW; ++place) {
        if (byRowid ? sqlite3_column_int64(again.stmt, stride_ - 1) == rowid : place == row) {
            found = true;
            break;
        }
    }
    if (!found && rc != SQLITE_DONE)
        throw MapSqliteError(db_->Handle(), rc, StatementKind::Select);
    longColumn_ = 0;
    currentLive_ = false;
    current_ = row;
    next_ = row + 1;
    if (!found)
        return kBryFetchRowDeleted;
    // The new values go to the end of the arena and take the held row's place.
    CacheRowOf(again.stmt);
    const std::size_t fresh = cells_.size() - static_cast<std::size_t>(stride_);
    bool changed = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(stride_); ++i) {
        changed = changed || !SameCell(cells_[base + i], arena_.data(), cells_[fresh + i], arena_.data());
        cells_[base + i] = cells_[fresh + i];
    }
    cells_.resize(fresh);
    Deliver(row);
    return changed ? kBryFetchRowUpdated : kBryFetchRow;
}

int Cursor::FetchBack() {
    if (!compiled_ || !active_)
        throw Error(kBryErrNoStatement, "no result set");
    if (!resultSetMode)
        throw Error(kBryErrResultSet, "backward fetch needs result set mode");
    longColumn_ = 0;
    long long row = current_ - 1;
    if (current_ < 0)
        row = next_ - 1;
    if (row < 0) {
        next_ = 0;
        current_ = -1;
        return kBryFetchEnd;
    }
    next_ = row;
    int answer = Fetch();
    return answer;
}

long long Cursor::LongSize(int column) {
    if (!active_ || current_ < 0)
        throw Error(kBryErrNoStatement, "no current row");
    if (column < 1 || column > columns_)
        throw Error(kBryErrNoColumn, "column " + std::to_string(column));
    if (longColumn_ != column) {
        longValue_.clear();
        int i = column - 1;
        if (currentLive_) {
            int type = sqlite3_column_type(stmt_, i);
            if (type == SQLITE_BLOB) {
                const char* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
                longValue_.assign(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
            } else if (type != SQLITE_NULL) {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
                AppendCp1250(longValue_, text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
            }
        } else {
            std::size_t index = static_cast<std::size_t>(current_ - cacheBase_) * static_cast<std::size_t>(stride_) +
                                static_cast<std::size_t>(i);
            const Cell& cell = cells_.at(index);
            if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB)
                longValue_.assign(arena_.data() + cell.offset, cell.length);
            else if (cell.type == SQLITE_INTEGER)
                longValue_ = std::to_string(cell.integer);
            else if (cell.type == SQLITE_FLOAT)
                longValue_ = FormatReal(cell.real);
        }
        longColumn_ = column;
        longOffset_ = 0;
    }
    return static_cast<long long>(longValue_.size());
}

std::int32_t Cursor::ReadLong(int column, char* buffer, std::int32_t length) {
    LongSize(column);
    std::size_t n = std::min(longValue_.size() - longOffset_, static_cast<std::size_t>(std::max(length, 0)));
    std::memcpy(buffer, longValue_.data() + longOffset_, n);
    longOffset_ += n;
    return static_cast<std::int32_t>(n);
}

void Cursor::EndLong() {
    longColumn_ = 0;
    longValue_.clear();
    longOffset_ = 0;
}

bool Cursor::CurrentRowId(long long& id) const {
    if (!active_ || current_ < 0 || !tr_.hiddenRowid)
        return false;
    if (currentLive_) {
        id = sqlite3_column_int64(stmt_, stride_ - 1);
        return true;
    }
    std::size_t index = static_cast<std::size_t>(current_ - cacheBase_) * static_cast<std::size_t>(stride_) +
                        static_cast<std::size_t>(stride_ - 1);
    if (current_ < cacheBase_ || index >= cells_.size())
        return false;
    id = cells_[index].integer;
    return true;
}

bool Cursor::HasClientFile() const {
    return (tr_.command == Command::Load || tr_.command == Command::Unload) && tr_.loadUnload.client;
}

std::string Cursor::ClientFile() const {
    return HasClientFile() ? tr_.loadUnload.file : std::string();
}

void Cursor::CopyTo(Cursor& target) {
    if (!compiled_ || tr_.command != Command::Select)
        throw Error(kBryErrNoStatement, "the copy needs a select");
    if (!target.compiled_)
        throw Error(kBryErrNoStatement, "the copy needs an insert");
    // The write starts before the select runs: starting it drains the running
    // selects of the database, which would read this one to its end and
    // start it again from its first row.
    target.db_->BeginWrite(&target);
    BindAll();
    active_ = live_ = currentLive_ = false;
    cells_.clear();
    arena_.clear();
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        sqlite3_reset(target.stmt_);
        for (std::size_t p = 0; p < target.tr_.params.size(); ++p) {
            const BindRef& ref = target.tr_.params[p];
            int column = ref.byName ? 0 : ref.number;
            int index = static_cast<int>(p) + 1;
            if (column >= 1 && column <= columns_)
                rc = sqlite3_bind_value(target.stmt_, index, sqlite3_column_value(stmt_, column - 1));
            else
                rc = BindValueTo(target.stmt_, index, target.ValueOf(ref));
            if (rc != SQLITE_OK)
                target.Fail(rc);
        }
        target.RunWrite(target.stmt_);
    }
    live_ = false;
    active_ = false;
    if (rc != SQLITE_DONE) {
        SbError e = MapSqliteError(db_->Handle(), rc, StatementKind::Select);
        sqlite3_reset(stmt_);
        throw e;
    }
    sqlite3_reset(stmt_);
}

}  // namespace sb
