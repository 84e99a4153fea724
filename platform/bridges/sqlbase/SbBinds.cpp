// Bind variables: the values the program binds, as SQLite takes them, and
// their binding to the statement's parameters.

#include "SbDecimal.h"
#include "SbEngine.h"
#include "SbText.h"

#include "BryUGFncTypes.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sb {
namespace {

std::string Trimmed(const std::string& text) {
    std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

void Refuse(BoundValue& v, int number, const std::string& given) {
    v.kind = BoundValue::Null;
    v.refused = number;
    v.given = given;
}

}  // namespace

BoundValue ConvertBound(const void* data, std::int32_t length, std::uint8_t type) {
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
        std::string t = Trimmed(trimmed());
        if (t.empty())
            return v;  // an empty number is NULL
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
        // "nan" and "inf" are read as numbers too: no column takes them.
        if (c2 == std::errc() && e2 == n.data() + n.size() && std::isfinite(d)) {
            // A decimal of more digits than the binary number holds goes as
            // its text, which the column's conversion reads exactly.
            if (type == bbtDecimal && !DoubleKeepsText(n, d)) {
                v.kind = BoundValue::Text;
                v.bytes = std::string(n);
                return v;
            }
            v.kind = BoundValue::Real;
            v.real = d;
            return v;
        }
        // The engine converts no text that is no number.
        Refuse(v, kBryErrOutOfRange, t);
        return v;
    }
    case bbtDate:
    case bbtTime:
    case bbtDateTime: {
        std::string t = Trimmed(trimmed());
        if (t.empty())
            return v;
        DateParts parts;
        DateKind kind = type == bbtDateTime ? ParseAny(t, parts) : ParseLocal(t, parts);
        if (kind == DateKind::None)
            kind = ParseAny(t, parts);
        if (kind == DateKind::None) {
            Refuse(v, kBryErrPicture, t);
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

// SQLite keeps copies of texts and blobs: a running select reads its values
// again row by row, after the program may have bound others or cleared them.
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
        return sqlite3_bind_text(stmt, index, v->bytes.data(), static_cast<int>(v->bytes.size()), SQLITE_TRANSIENT);
    case BoundValue::Blob:
        return sqlite3_bind_blob(stmt, index, v->bytes.data(), static_cast<int>(v->bytes.size()), SQLITE_TRANSIENT);
    }
    return SQLITE_OK;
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
                throw Error(kBryErrResultSet, "kurzor " + ref.name + " nestojí na řádku tabulky");
            sqlite3_bind_int64(stmt, static_cast<int>(i) + 1, id);
            continue;
        }
        const BoundValue* value = ValueOf(ref);
        std::string name = ref.byName ? ":" + ref.name : ":" + std::to_string(ref.number);
        if (!value)
            throw Error(kBryErrBind, name);
        if (value->refused)
            throw Error(value->refused, name + " = '" + value->given + "'");
        int rc = BindValueTo(stmt, static_cast<int>(i) + 1, value);
        if (rc != SQLITE_OK)
            Fail(rc);
    }
}

void Cursor::BindByNumber(int number, const void* data, std::int32_t length, std::uint8_t type) {
    if (!compiled_)
        throw Error(kBryErrNoStatement);
    if (number < 1 || number > maxNumber_)
        throw Error(kBryErrBind, ":" + std::to_string(number));
    byNumber_[number] = ConvertBound(data, length, type);
}

void Cursor::BindByName(const std::string& name, const void* data, std::int32_t length, std::uint8_t type) {
    if (!compiled_)
        throw Error(kBryErrNoStatement);
    std::string key = Upper(name);
    if (!key.empty() && key[0] == ':')
        key.erase(0, 1);
    byName_[key] = ConvertBound(data, length, type);
}

void Cursor::ClearBinds() {
    byNumber_.clear();
    byName_.clear();
}

}  // namespace sb
