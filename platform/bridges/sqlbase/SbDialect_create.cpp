// The SQLBase forms of CREATE, and LOAD and UNLOAD.

#include "SbDialect_p.h"

#include "SbText.h"

#include <algorithm>
#include <set>

namespace sb::dialect {
namespace {

// The values a column of a type may hold, as SQLite checks them, so that a
// row written by any statement (or by another program) keeps to its type.
// Only built-in functions, so that SQLite's own tools write these tables too.
std::string TypeCheck(const std::string& type, const std::string& c) {
    ValueType v = ValueTypeOfDecl(type);
    switch (v.date) {
    case DateKind::Date:
        // date() answers NULL for text it cannot read; IS turns that into false, where = would
        // give NULL, which a CHECK lets pass. The '+0 days' makes SQLite work the day out again,
        // so 2023-02-30 comes back as 2023-03-02 and is refused.
        return "CHECK(" + c + " IS NULL OR date(" + c + ", '+0 days') IS " + c + ")";
    case DateKind::Time:
        // Seconds are held whole or with three decimals: 08:30:00 and 08:30:00.250 pass, 08:30
        // does not, since time() gives it back as 08:30:00.
        return "CHECK(" + c + " IS NULL OR time(" + c + ", '+0 days') IS " + c + " OR strftime('%H:%M:%f', " + c +
               ", '+0 days') IS " + c + ")";
    case DateKind::DateTime:
        return "CHECK(" + c + " IS NULL OR datetime(" + c + ", '+0 days') IS " + c +
               " OR strftime('%Y-%m-%d %H:%M:%f', " + c + ", '+0 days') IS " + c + ")";
    case DateKind::None:
        break;
    }
    switch (v.number) {
    case ValueType::Integer:
        // Only an integer type without a precision insists on whole numbers; one with a precision
        // falls through and may hold a real as well.
        if (v.precision == 0)
            return "CHECK(typeof(" + c + ") IN ('integer', 'null'))";
        [[fallthrough]];
    case ValueType::Decimal:
    case ValueType::Float:
        return "CHECK(typeof(" + c + ") IN ('integer', 'real', 'null'))";
    case ValueType::Unknown:
        break;
    }
    return {};
}

}  // namespace

// Edits the tokens of a CREATE or ALTER in place. Anything but CREATE TABLE only loses its index
// options; a table's columns get their type, default and CHECK rewritten one definition at a time.
void Translator::Create() {
    bool table = IsKw(t_, 0, "CREATE") && IsKw(t_, 1, "TABLE");
    if (!table) {
        // Index options of SQLBase that SQLite has no use for.
        for (std::size_t i = 0; i < t_.size();) {
            if (IsKw(t_, i, "CLUSTERED") || IsKw(t_, i, "HASHED")) {
                t_.erase(t_.begin() + static_cast<long>(i));
            } else if ((IsKw(t_, i, "SIZE") || IsKw(t_, i, "PCTFREE")) && i + 1 < t_.size() && t_[i + 1].kind == Tk::Number) {
                // SIZE 100 ROWS goes as three tokens, PCTFREE 10 as two.
                std::size_t n = IsKw(t_, i + 2, "ROWS") || IsKw(t_, i + 2, "BUCKETS") ? 3 : 2;
                t_.erase(t_.begin() + static_cast<long>(i), t_.begin() + static_cast<long>(i + n));
            } else {
                ++i;
            }
        }
        return;
    }
    std::size_t open = 0;
    while (open < t_.size() && !IsOp(t_, open, "("))
        ++open;
    if (open >= t_.size())
        return;
    std::size_t close = Close(t_, open);
    if (close >= t_.size())
        Fail("nepárové závorky", t_[open].src);
    // PCTFREE after the column list.
    for (std::size_t i = close + 1; i + 1 < t_.size();)
        if (IsKw(t_, i, "PCTFREE") && t_[i + 1].kind == Tk::Number)
            t_.erase(t_.begin() + static_cast<long>(i), t_.begin() + static_cast<long>(i) + 2);
        else
            ++i;
    // The erasures so far lie behind the closing bracket, so open and close still hold.
    auto defs = SplitCommas(t_, open + 1, close);
    static const std::set<std::string> notColumns = {"PRIMARY", "FOREIGN", "UNIQUE", "CHECK", "CONSTRAINT"};
    // SQLite numbers the rows itself into an INTEGER PRIMARY KEY; SQLBase's
    // key takes only the values given, so the key column is declared INT.
    std::set<std::string> keyColumns;
    for (auto [s, e] : defs) {
        std::size_t k = s;
        if (IsKw(t_, k, "CONSTRAINT"))
            k += 2;
        if (IsKw(t_, k, "PRIMARY") && IsKw(t_, k + 1, "KEY") && IsOp(t_, k + 2, "(")) {
            auto cols = SplitCommas(t_, k + 3, Close(t_, k + 2));
            // Only a key of one column matters: SQLite makes no row number of a key over several.
            if (cols.size() == 1 && cols[0].second - cols[0].first == 1)
                keyColumns.insert(t_[cols[0].first].up);
        } else if (k < e && t_[k].kind == Tk::Ident && !notColumns.count(t_[k].up)) {
            for (std::size_t i = k + 1; i + 1 < e; ++i)
                if (IsKw(t_, i, "PRIMARY") && IsKw(t_, i + 1, "KEY"))
                    keyColumns.insert(t_[k].up);
        }
    }
    // One token replaces one, so the ranges in defs stay valid: ID INTEGER PRIMARY KEY becomes ID
    // INT PRIMARY KEY.
    for (auto [s, e] : defs)
        if (e - s >= 2 && t_[s].kind == Tk::Ident && keyColumns.count(t_[s].up) && IsKw(t_, s + 1, "INTEGER"))
            t_[s + 1] = Make(Tk::Ident, "INT", t_[s + 1].src, t_[s + 1].space);
    // From the last definition to the first, so that tokens inserted or erased in one do not shift
    // the ranges of those still to come.
    for (auto it = defs.rbegin(); it != defs.rend(); ++it) {
        auto [s, e] = *it;
        if (s >= e || t_[s].kind != Tk::Ident || notColumns.count(t_[s].up))
            continue;
        std::string column = t_[s].text;
        std::size_t type = s + 1;
        if (type >= e)
            continue;
        bool text = false;
        // NOT NULL WITH DEFAULT: the type's empty value.
        for (std::size_t i = type; i + 1 < e; ++i)
            if (IsKw(t_, i, "WITH") && IsKw(t_, i + 1, "DEFAULT")) {
                std::string up = t_[type].up;
                // An empty string here means no default at all: a date type just loses its WITH
                // DEFAULT, and a NOT NULL before it still demands a value. NAME CHAR(10) NOT NULL
                // WITH DEFAULT ends in DEFAULT '' instead.
                std::string value = up.find("CHAR") != std::string::npos || up == "LONG" ? "''"
                                    : up == "DATE" || up == "TIME" || up == "TIMESTAMP" || up == "DATETIME" ? ""
                                                                                                          : "0";
                if (value.empty()) {
                    t_.erase(t_.begin() + static_cast<long>(i), t_.begin() + static_cast<long>(i) + 2);
                    e -= 2;
                } else {
                    t_[i] = Opaque("DEFAULT " + value, t_[i].src, true);
                    t_.erase(t_.begin() + static_cast<long>(i) + 1);
                    e -= 1;
                }
                break;
            }
        if (IsKw(t_, type, "LONG") && !(IsKw(t_, type + 1, "VARCHAR") || IsKw(t_, type + 1, "VARBINARY") ||
                                         IsKw(t_, type + 1, "BINARY") || IsKw(t_, type + 1, "RAW"))) {
            t_.insert(t_.begin() + static_cast<long>(type) + 1, Make(Tk::Ident, "VARCHAR", t_[type].src, true));
            continue;
        }
        text = IsKw(t_, type, "CHAR") || IsKw(t_, type, "VARCHAR") || IsKw(t_, type, "CHARACTER");
        if (text && IsOp(t_, type + 1, "(") && type + 3 < e && t_[type + 2].kind == Tk::Number && IsOp(t_, type + 3, ")")) {
            // VARCHAR(10) gets its length check of 10 right behind the bracket. A NULL passes,
            // since the comparison is then NULL, which a CHECK accepts.
            std::string check = "CHECK(length(" + QuoteName(ToUtf8(column)) + ") <= " + t_[type + 2].text + ")";
            t_.insert(t_.begin() + static_cast<long>(type) + 4, Opaque(check, t_[type + 3].src, true));
            continue;
        }
        // The type ends after its bracketed sizes or after PRECISION, so DECIMAL(12,2) and DOUBLE
        // PRECISION reach TypeCheck whole and the check lands before NOT NULL and the like.
        std::size_t typeEnd = type + 1;
        if (IsOp(t_, typeEnd, "("))
            typeEnd = std::min(Close(t_, typeEnd) + 1, e);
        else if (IsKw(t_, typeEnd, "PRECISION"))
            ++typeEnd;
        std::string check = TypeCheck(Emit(t_, type, typeEnd, nullptr), QuoteName(ToUtf8(column)));
        if (!check.empty())
            t_.insert(t_.begin() + static_cast<long>(typeEnd), Opaque(check, t_[typeEnd - 1].src, true));
    }
}

// Reads the statement from left to right: an optional format word, the file name, ON CLIENT or ON
// SERVER, OVERWRITE, then a query or table names. It fills r_.loadUnload and leaves the tokens as
// they are.
void Translator::LoadUnloadStatement(bool load) {
    std::size_t i = 1;
    if (IsKw(t_, i, "DATA") || IsKw(t_, i, "SQL") || IsKw(t_, i, "ASCII"))
        ++i;
    if (i >= t_.size() || t_[i].kind != Tk::String)
        Fail(std::string(load ? "LOAD" : "UNLOAD") + " očekává název souboru v apostrofech", i < t_.size() ? t_[i].src : 0);
    r_.loadUnload.file = t_[i].text;
    ++i;
    if (IsKw(t_, i, "ON") && (IsKw(t_, i + 1, "CLIENT") || IsKw(t_, i + 1, "SERVER"))) {
        r_.loadUnload.client = IsKw(t_, i + 1, "CLIENT");
        i += 2;
    }
    if (IsKw(t_, i, "OVERWRITE"))
        ++i;
    if (!load && IsKw(t_, i, "SELECT")) {
        // Cut from the statement's text at SELECT, not from the tokens, so the query runs to the
        // end of the text and keeps the qualifiers the tokens have lost.
        r_.loadUnload.select = sql_.substr(static_cast<std::size_t>(t_[i].src));
        return;
    }
    if (IsKw(t_, i, "ALL"))
        ++i;
    // Commas are passed over rather than required, so A, B and A B give the same two names.
    for (; i < t_.size(); ++i) {
        if (IsOp(t_, i, ","))
            continue;
        if (t_[i].kind != Tk::Ident)
            Fail("očekáván název tabulky", t_[i].src);
        r_.loadUnload.tables.push_back(t_[i].up);
    }
    // LOAD may name no table, since the list is optional there; UNLOAD without a query needs at
    // least one.
    if (!load && r_.loadUnload.tables.empty())
        Fail("UNLOAD neuvádí tabulku", 0);
}

}  // namespace sb::dialect
