#include "SbDialect.h"

#include "BryUGFncTypes.h"
#include "SbText.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace sb {
namespace {

enum class Tk { Ident, QuotedIdent, String, Number, Literal, Bind, Op, Opaque };

struct Token {
    Tk kind = Tk::Op;
    std::string text;  // Opaque: final UTF-8; others: Windows-1250 as read
    std::string up;    // Ident: ASCII upper case
    int src = 0;
    bool space = false;
    DateKind type = DateKind::None;
};

using Tokens = std::vector<Token>;

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

[[noreturn]] void Fail(const std::string& detail, int position) {
    SbError e;
    e.number = kBryErrSyntax;
    e.detail = detail;
    e.position = position;
    throw e;
}

bool IdentStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c == '@' || c == '#' || c == '$' || c >= 0x80;
}
bool IdentChar(unsigned char c) {
    return IdentStart(c) || std::isdigit(c);
}

Token Make(Tk kind, std::string text, int src, bool space = false) {
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    if (kind == Tk::Ident)
        t.up = Upper(t.text);
    t.src = src;
    t.space = space;
    return t;
}

// Digits at s[i]; answers how many.
std::size_t Digits(const std::string& s, std::size_t i) {
    std::size_t n = 0;
    while (i + n < s.size() && std::isdigit(static_cast<unsigned char>(s[i + n])))
        ++n;
    return n;
}

// h:m[:s[.f]] at s[i]; answers its length, 0 when there is none.
std::size_t TimeAt(const std::string& s, std::size_t i) {
    std::size_t n = Digits(s, i);
    if (n < 1 || n > 2 || i + n >= s.size() || s[i + n] != ':')
        return 0;
    std::size_t p = i + n + 1;
    n = Digits(s, p);
    if (n < 1 || n > 2)
        return 0;
    p += n;
    if (p < s.size() && s[p] == ':') {
        n = Digits(s, p + 1);
        if (n < 1 || n > 2)
            return 0;
        p += 1 + n;
        if (p < s.size() && s[p] == '.' && Digits(s, p + 1) > 0)
            p += 1 + Digits(s, p + 1);
    }
    if (p < s.size() && (IdentChar(static_cast<unsigned char>(s[p])) || s[p] == '.' || s[p] == ':'))
        return 0;
    return p - i;
}

// d.m.y at s[i]; answers its length, 0 when there is none.
std::size_t DateAt(const std::string& s, std::size_t i) {
    std::size_t a = Digits(s, i);
    if (a < 1 || a > 2 || i + a >= s.size() || s[i + a] != '.')
        return 0;
    std::size_t p = i + a + 1;
    std::size_t b = Digits(s, p);
    if (b < 1 || b > 2 || p + b >= s.size() || s[p + b] != '.')
        return 0;
    p += b + 1;
    std::size_t c = Digits(s, p);
    if (c < 2 || c > 4)
        return 0;
    p += c;
    if (p < s.size() && (IdentChar(static_cast<unsigned char>(s[p])) || s[p] == '.'))
        return 0;
    return p - i;
}

Tokens Tokenize(const std::string& s) {
    Tokens out;
    bool space = false;
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int src = static_cast<int>(i);
        if (std::isspace(c)) {
            space = true;
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            space = true;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            std::size_t end = s.find("*/", i + 2);
            if (end == std::string::npos)
                Fail("unterminated comment", src);
            i = end + 2;
            space = true;
            continue;
        }
        if (c == '\'' || c == '"') {
            std::string value;
            std::size_t p = i + 1;
            for (;;) {
                if (p >= s.size())
                    Fail(c == '\'' ? "unterminated string" : "unterminated quoted name", src);
                if (s[p] == static_cast<char>(c)) {
                    if (p + 1 < s.size() && s[p + 1] == static_cast<char>(c)) {
                        value += static_cast<char>(c);
                        p += 2;
                        continue;
                    }
                    break;
                }
                value += s[p++];
            }
            out.push_back(Make(c == '\'' ? Tk::String : Tk::QuotedIdent, value, src, space));
            i = p + 1;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            bool afterName = !out.empty() && (out.back().kind == Tk::Ident || out.back().text == ".") && !space;
            std::size_t n = afterName ? 0 : DateAt(s, i);
            if (n) {
                DateParts parts;
                std::string text = s.substr(i, n);
                DateKind kind = DateKind::Date;
                std::size_t p = i + n;
                std::size_t q = p;
                while (q < s.size() && s[q] == ' ')
                    ++q;
                std::size_t t = q > p ? TimeAt(s, q) : 0;
                if (t) {
                    text += " " + s.substr(q, t);
                    kind = DateKind::DateTime;
                    p = q + t;
                }
                if (ParseLocal(text, parts) != kind)
                    Fail("invalid date " + text, src);
                Token tok = Make(Tk::Literal, FormatIso(parts, kind), src, space);
                tok.type = kind;
                out.push_back(tok);
                i = p;
            } else if ((n = afterName ? 0 : TimeAt(s, i)) != 0) {
                DateParts parts;
                if (ParseLocal(s.substr(i, n), parts) != DateKind::Time)
                    Fail("invalid time " + s.substr(i, n), src);
                Token tok = Make(Tk::Literal, FormatIso(parts, DateKind::Time), src, space);
                tok.type = DateKind::Time;
                out.push_back(tok);
                i += n;
            } else {
                std::size_t p = i + Digits(s, i);
                if (p < s.size() && s[p] == '.')
                    p += 1 + Digits(s, p + 1);
                if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
                    std::size_t q = p + 1;
                    if (q < s.size() && (s[q] == '+' || s[q] == '-'))
                        ++q;
                    if (Digits(s, q) > 0)
                        p = q + Digits(s, q);
                }
                out.push_back(Make(Tk::Number, s.substr(i, p - i), src, space));
                i = p;
            }
        } else if (c == ':' && i + 1 < s.size() && IdentChar(static_cast<unsigned char>(s[i + 1]))) {
            std::size_t p = i + 1;
            while (p < s.size() && IdentChar(static_cast<unsigned char>(s[p])))
                ++p;
            out.push_back(Make(Tk::Bind, s.substr(i + 1, p - i - 1), src, space));
            i = p;
        } else if (IdentStart(c)) {
            std::size_t p = i + 1;
            while (p < s.size() && IdentChar(static_cast<unsigned char>(s[p])))
                ++p;
            out.push_back(Make(Tk::Ident, s.substr(i, p - i), src, space));
            i = p;
        } else {
            static const char* pairs[] = {"<=", ">=", "<>", "!=", "||", "==", "!<", "!>"};
            std::string op(1, static_cast<char>(c));
            for (const char* pair : pairs)
                if (s.compare(i, 2, pair) == 0)
                    op = pair;
            out.push_back(Make(Tk::Op, op, src, space));
            i += op.size();
        }
        space = false;
    }
    return out;
}

bool IsOp(const Tokens& t, std::size_t i, const char* op) {
    return i < t.size() && t[i].kind == Tk::Op && t[i].text == op;
}
bool IsKw(const Tokens& t, std::size_t i, const char* kw) {
    return i < t.size() && t[i].kind == Tk::Ident && t[i].up == kw;
}

// Index of the ")" that closes the "(" at open; t.size() when none.
std::size_t Close(const Tokens& t, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (IsOp(t, i, "("))
            ++depth;
        else if (IsOp(t, i, ")") && --depth == 0)
            return i;
    }
    return t.size();
}

std::size_t Open(const Tokens& t, std::size_t close) {
    int depth = 0;
    for (std::size_t i = close + 1; i-- > 0;) {
        if (IsOp(t, i, ")"))
            ++depth;
        else if (IsOp(t, i, "(") && --depth == 0)
            return i;
    }
    return t.size();
}

// Index of the first depth-0 keyword of kws at or after from, before end.
std::size_t FindKw(const Tokens& t, std::size_t from, std::size_t end, std::initializer_list<const char*> kws) {
    int depth = 0;
    for (std::size_t i = from; i < end; ++i) {
        if (IsOp(t, i, "("))
            ++depth;
        else if (IsOp(t, i, ")"))
            --depth;
        else if (depth == 0 && t[i].kind == Tk::Ident)
            for (const char* kw : kws)
                if (t[i].up == kw)
                    return i;
        if (depth < 0)
            return i;
    }
    return end;
}

// Depth-0 commas split [from, end) into ranges.
std::vector<std::pair<std::size_t, std::size_t>> SplitCommas(const Tokens& t, std::size_t from, std::size_t end) {
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    int depth = 0;
    std::size_t start = from;
    for (std::size_t i = from; i < end; ++i) {
        if (IsOp(t, i, "("))
            ++depth;
        else if (IsOp(t, i, ")"))
            --depth;
        else if (depth == 0 && IsOp(t, i, ",")) {
            parts.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (start < end)
        parts.emplace_back(start, end);
    return parts;
}

const std::set<std::string>& Keywords() {
    static const std::set<std::string> kws = {
        "SELECT", "FROM",  "WHERE", "AND",   "OR",     "NOT",    "THEN",  "ELSE",     "WHEN",    "CASE",
        "BETWEEN", "IN",   "LIKE",  "IS",    "AS",     "ON",     "BY",    "HAVING",   "SET",     "VALUES",
        "DISTINCT", "ALL", "GROUP", "ORDER", "UNION",  "INTO",   "JOIN",  "LEFT",     "RIGHT",   "INNER",
        "OUTER", "CROSS",  "NATURAL", "USING", "EXISTS", "ASC",  "DESC",  "INSERT",   "UPDATE",  "DELETE",
        "FOR",   "ESCAPE", "INTERSECT", "EXCEPT", "LIMIT", "OFFSET", "WITH", "COLLATE", "RETURN", "DEFAULT"};
    return kws;
}

bool IsKeyword(const Token& t) {
    return t.kind == Tk::Ident && Keywords().count(t.up) > 0;
}

// A token that can end an operand.
bool EndsOperand(const Token& t) {
    switch (t.kind) {
    case Tk::Ident:
        return !IsKeyword(t) || t.up == "END";
    case Tk::Op:
        return t.text == ")";
    default:
        return true;
    }
}

struct TableRef {
    std::string name;   // upper case; empty for a subquery
    std::string alias;  // upper case; empty when none
};

std::string Emit(const Tokens& t, std::size_t from, std::size_t end, std::vector<std::pair<int, int>>* positions,
                 std::size_t base = 0) {
    std::string out;
    for (std::size_t i = from; i < end; ++i) {
        const Token& tok = t[i];
        if (tok.space && !out.empty())
            out += ' ';
        if (positions)
            positions->emplace_back(static_cast<int>(base + out.size()), tok.src);
        switch (tok.kind) {
        case Tk::Ident:
        case Tk::Number:
        case Tk::Op:
            out += ToUtf8(tok.text);
            break;
        case Tk::Opaque:
            out += tok.text;
            break;
        case Tk::QuotedIdent:
        case Tk::String: {
            char q = tok.kind == Tk::String ? '\'' : '"';
            std::string body;
            for (char c : tok.text) {
                body += c;
                if (c == q)
                    body += q;
            }
            out += q + ToUtf8(body) + q;
            break;
        }
        case Tk::Literal:
            out += "'" + tok.text + "'";
            break;
        case Tk::Bind:
            out += ":" + ToUtf8(tok.text);
            break;
        }
    }
    return out;
}

Token Opaque(std::string text, int src, bool space, DateKind type = DateKind::None) {
    Token t = Make(Tk::Opaque, std::move(text), src, space);
    t.type = type;
    return t;
}

std::string QuoteName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

struct FunctionInfo {
    const char* sqlite;
    const char* type;  // declared type of the result, "" unknown
    DateKind date;
};

const std::map<std::string, FunctionInfo>& AtFunctions() {
    static const std::map<std::string, FunctionInfo> functions = {
        {"@IF", {"kel_if", "", DateKind::None}},
        {"@NULLVALUE", {"coalesce", "", DateKind::None}},
        {"@LENGTH", {"kel_length", "INTEGER", DateKind::None}},
        {"@SUBSTRING", {"kel_substring", "VARCHAR(254)", DateKind::None}},
        {"@MID", {"kel_substring", "VARCHAR(254)", DateKind::None}},
        {"@UPPER", {"kel_upper", "VARCHAR(254)", DateKind::None}},
        {"@LOWER", {"kel_lower", "VARCHAR(254)", DateKind::None}},
        {"@ROUND", {"kel_round", "DOUBLE", DateKind::None}},
        {"@REPEAT", {"kel_repeat", "VARCHAR(254)", DateKind::None}},
        {"@SCAN", {"kel_scan", "INTEGER", DateKind::None}},
        {"@REPLACE", {"kel_replace", "VARCHAR(254)", DateKind::None}},
        {"@VALUE", {"kel_value", "DOUBLE", DateKind::None}},
        {"@STRING", {"kel_string", "VARCHAR(254)", DateKind::None}},
        {"@DATETOCHAR", {"kel_datetochar", "VARCHAR(254)", DateKind::None}},
        {"@TIMEVALUE", {"kel_timevalue", "TIME", DateKind::Time}},
        {"@DATEVALUE", {"kel_datevalue", "DATE", DateKind::Date}},
        {"@DATE", {"kel_date", "DATE", DateKind::Date}},
        {"@YEAR", {"kel_year", "INTEGER", DateKind::None}},
        {"@MONTH", {"kel_month", "INTEGER", DateKind::None}},
        {"@DAY", {"kel_day", "INTEGER", DateKind::None}},
        {"@ISNA", {"kel_isna", "INTEGER", DateKind::None}},
        {"@EXACT", {"kel_exact", "INTEGER", DateKind::None}},
        {"@MOD", {"kel_mod", "DOUBLE", DateKind::None}},
        {"@ABS", {"abs", "DOUBLE", DateKind::None}},
        {"@INT", {"kel_int", "INTEGER", DateKind::None}},
        {"@TRIM", {"kel_trim", "VARCHAR(254)", DateKind::None}},
        {"@LEFT", {"kel_left", "VARCHAR(254)", DateKind::None}},
        {"@RIGHT", {"kel_right", "VARCHAR(254)", DateKind::None}},
        {"@CHAR", {"kel_char", "VARCHAR(1)", DateKind::None}},
        {"@CODE", {"kel_code", "INTEGER", DateKind::None}},
        {"@NOW", {"kel_sysdatetime", "TIMESTAMP", DateKind::DateTime}},
    };
    return functions;
}

const char* DateDeclType(DateKind kind) {
    switch (kind) {
    case DateKind::Date:
        return "DATE";
    case DateKind::Time:
        return "TIME";
    case DateKind::DateTime:
        return "TIMESTAMP";
    case DateKind::None:
        break;
    }
    return "";
}

class Translator {
public:
    Translator(const std::string& sql, SchemaLookup& schema, bool rowNumbers)
        : sql_(sql), schema_(schema), t_(Tokenize(sql)), rowNumbers_(rowNumbers) {}

    Translation Run();

private:
    void StripQualifiers();
    void DateKeywords();
    void SelectInto(std::size_t select);
    void Binds();
    void Functions();
    void NullComparisons();
    void CollectTables(std::size_t from, std::size_t end);
    std::size_t ClauseEnd(std::size_t from) const;
    void Select(std::size_t select);
    void OuterJoins(std::size_t from, std::size_t fromEnd, std::size_t where, std::size_t whereEnd);
    void OrderBy(std::size_t from);
    void RowIdItems(std::size_t itemsFrom, std::size_t itemsEnd);
    void RowIdConditions(std::size_t from, std::size_t end, const std::string& qualifier);
    void Create();
    void DateArithmetic();
    void Items(std::size_t select);
    void LoadUnloadStatement(bool load);

    std::string RowHash(const std::string& qualifier, const std::string& table);
    std::string TableOf(const std::string& qualifier) const;
    std::string ColumnType(const Token* qualifier, const Token& column);
    DateKind OperandType(std::size_t from, std::size_t end);
    std::string InferType(std::size_t from, std::size_t end);
    std::size_t OperandStart(std::size_t end) const;  // end: last token of the operand
    std::size_t OperandEnd(std::size_t start) const;  // answers one past the operand

    const std::string& sql_;
    SchemaLookup& schema_;
    Tokens t_;
    Translation r_;
    std::vector<TableRef> tables_;
    bool rowNumbers_;
};

void Translator::StripQualifiers() {
    for (std::size_t i = 0; i + 1 < t_.size();) {
        if (IsKw(t_, i, "SYSADM") && IsOp(t_, i + 1, ".") && i + 2 < t_.size()) {
            t_[i + 2].space = t_[i].space;
            t_[i + 2].src = t_[i].src;
            t_.erase(t_.begin() + static_cast<long>(i), t_.begin() + static_cast<long>(i) + 2);
        } else {
            ++i;
        }
    }
}

void Translator::DateKeywords() {
    struct K {
        const char* word;
        const char* function;
        DateKind kind;
    };
    static const K singles[] = {{"SYSDATE", "kel_sysdate()", DateKind::Date},
                                {"SYSDATETIME", "kel_sysdatetime()", DateKind::DateTime},
                                {"SYSTIME", "kel_systime()", DateKind::Time},
                                {"SYSTIMESTAMP", "kel_sysdatetime()", DateKind::DateTime},
                                {"CURRENT_DATE", "kel_sysdate()", DateKind::Date},
                                {"CURRENT_TIME", "kel_systime()", DateKind::Time},
                                {"CURRENT_TIMESTAMP", "kel_sysdatetime()", DateKind::DateTime}};
    static const K afterCurrent[] = {{"DATE", "kel_sysdate()", DateKind::Date},
                                     {"TIME", "kel_systime()", DateKind::Time},
                                     {"DATETIME", "kel_sysdatetime()", DateKind::DateTime},
                                     {"TIMESTAMP", "kel_sysdatetime()", DateKind::DateTime}};
    for (std::size_t i = 0; i < t_.size(); ++i) {
        if (t_[i].kind != Tk::Ident || IsOp(t_, i + 1, "(") || (i > 0 && IsOp(t_, i - 1, ".")))
            continue;
        if (t_[i].up == "CURRENT" && i + 1 < t_.size()) {
            for (const K& k : afterCurrent)
                if (IsKw(t_, i + 1, k.word)) {
                    t_[i] = Opaque(k.function, t_[i].src, t_[i].space, k.kind);
                    t_.erase(t_.begin() + static_cast<long>(i) + 1);
                    break;
                }
            continue;
        }
        for (const K& k : singles)
            if (t_[i].up == k.word) {
                t_[i] = Opaque(k.function, t_[i].src, t_[i].space, k.kind);
                break;
            }
    }
}

void Translator::SelectInto(std::size_t select) {
    std::size_t into = FindKw(t_, select + 1, t_.size(), {"INTO", "FROM"});
    if (!IsKw(t_, into, "INTO"))
        return;
    std::size_t from = FindKw(t_, into + 1, t_.size(), {"FROM"});
    for (std::size_t i = into + 1; i < from; ++i) {
        if (t_[i].kind == Tk::Bind)
            r_.into.push_back(Upper(t_[i].text));
        else if (!IsOp(t_, i, ","))
            Fail("INTO expects bind variables", t_[i].src);
    }
    t_.erase(t_.begin() + static_cast<long>(into), t_.begin() + static_cast<long>(from));
}

void Translator::Binds() {
    for (Token& tok : t_) {
        if (tok.kind != Tk::Bind)
            continue;
        BindRef ref;
        std::string name = Upper(tok.text);
        bool digits = std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        if (digits) {
            ref.number = std::atoi(name.c_str());
        } else {
            ref.byName = true;
            ref.name = name;
        }
        std::size_t index = 0;
        while (index < r_.params.size() && !(r_.params[index].byName == ref.byName &&
                                             r_.params[index].number == ref.number && r_.params[index].name == ref.name))
            ++index;
        if (index == r_.params.size())
            r_.params.push_back(ref);
        tok = Opaque("?" + std::to_string(index + 1), tok.src, tok.space);
    }
}

// SQLBase reads "= NULL" as IS NULL; an UPDATE's SET list assigns.
void Translator::NullComparisons() {
    std::size_t setFrom = 0, setEnd = 0;
    if (r_.command == Command::Update) {
        setFrom = FindKw(t_, 1, t_.size(), {"SET"});
        setEnd = FindKw(t_, setFrom, t_.size(), {"WHERE"});
    }
    for (std::size_t i = 1; i + 1 < t_.size(); ++i) {
        if (i >= setFrom && i < setEnd)
            continue;
        if (!IsKw(t_, i + 1, "NULL") || !EndsOperand(t_[i - 1]))
            continue;
        if (IsOp(t_, i, "="))
            t_[i] = Make(Tk::Ident, "IS", t_[i].src, t_[i].space);
        else if (IsOp(t_, i, "<>") || IsOp(t_, i, "!="))
            t_[i] = Make(Tk::Ident, "IS NOT", t_[i].src, t_[i].space);
    }
}

void Translator::Functions() {
    for (std::size_t i = 0; i < t_.size(); ++i) {
        Token& tok = t_[i];
        if (tok.kind != Tk::Ident || tok.text.empty() || tok.text[0] != '@')
            continue;
        auto found = AtFunctions().find(tok.up);
        DateKind type = DateKind::None;
        std::string name;
        if (found != AtFunctions().end()) {
            name = found->second.sqlite;
            type = found->second.date;
        } else {
            name = "kel_" + tok.text.substr(1);
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        tok = Make(Tk::Ident, name, tok.src, tok.space);
        tok.type = type;
        if (!IsOp(t_, i + 1, "("))
            t_.insert(t_.begin() + static_cast<long>(i) + 1, {Make(Tk::Op, "(", tok.src), Make(Tk::Op, ")", tok.src)});
    }
}

std::size_t Translator::ClauseEnd(std::size_t from) const {
    return FindKw(t_, from, t_.size(),
                  {"WHERE", "GROUP", "HAVING", "ORDER", "UNION", "INTERSECT", "EXCEPT", "FOR", "LIMIT", "SET",
                   "VALUES", "SELECT"});
}

void Translator::CollectTables(std::size_t from, std::size_t end) {
    static const std::set<std::string> notAlias = {"ON", "LEFT", "RIGHT", "INNER", "OUTER", "JOIN", "CROSS",
                                                   "NATURAL", "USING", "WHERE", "SET", "FULL"};
    // The alias after a table or subquery ending at i; answers the last token used.
    auto alias = [&](std::size_t i, std::string& out) {
        std::size_t a = i + 1;
        if (IsKw(t_, a, "AS"))
            ++a;
        if (a < end && t_[a].kind == Tk::Ident && !notAlias.count(t_[a].up)) {
            out = t_[a].up;
            return a;
        }
        return i;
    };
    bool expectName = true;
    for (std::size_t i = from; i < end; ++i) {
        if (IsOp(t_, i, "(")) {
            std::size_t close = Close(t_, i);
            if (close >= end)
                return;
            if (expectName) {
                TableRef ref;
                i = alias(close, ref.alias);
                tables_.push_back(ref);
                expectName = false;
            } else {
                i = close;
            }
            continue;
        }
        if (IsOp(t_, i, ",") || IsKw(t_, i, "JOIN")) {
            expectName = true;
            continue;
        }
        if (expectName && (t_[i].kind == Tk::Ident || t_[i].kind == Tk::QuotedIdent)) {
            TableRef ref;
            ref.name = t_[i].kind == Tk::Ident ? t_[i].up : Upper(t_[i].text);
            i = alias(i, ref.alias);
            tables_.push_back(ref);
            r_.tables.push_back(ref.name);
        }
        expectName = false;
    }
}

std::string Translator::TableOf(const std::string& qualifier) const {
    for (const TableRef& ref : tables_)
        if (ref.alias == qualifier || (ref.alias.empty() && ref.name == qualifier) || ref.name == qualifier)
            return ref.name;
    return qualifier;
}

std::string Translator::ColumnType(const Token* qualifier, const Token& column) {
    if (column.kind != Tk::Ident && column.kind != Tk::QuotedIdent)
        return "";
    std::string name = column.kind == Tk::Ident ? column.up : Upper(column.text);
    auto find = [&](const std::string& table) -> std::string {
        for (const auto& [col, type] : schema_.TableColumns(table))
            if (col == name)
                return type.empty() ? std::string(" ") : type;
        return "";
    };
    if (qualifier)
        return find(TableOf(qualifier->up));
    for (const TableRef& ref : tables_)
        if (!ref.name.empty()) {
            std::string type = find(ref.name);
            if (!type.empty())
                return type;
        }
    return "";
}

std::string Translator::RowHash(const std::string& qualifier, const std::string& table) {
    std::string out = "kel_rowhash(";
    bool first = true;
    for (const auto& [col, type] : schema_.TableColumns(table)) {
        (void)type;
        if (!first)
            out += ", ";
        out += qualifier + "." + QuoteName(ToUtf8(col));
        first = false;
    }
    if (first)
        Fail("ROWID of an unknown table " + table, 0);
    return out + ")";
}

void Translator::RowIdItems(std::size_t itemsFrom, std::size_t itemsEnd) {
    auto items = SplitCommas(t_, itemsFrom, itemsEnd);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto [s, e] = *it;
        std::size_t col = s;
        std::string qualifier;
        if (e - s >= 3 && t_[s].kind == Tk::Ident && IsOp(t_, s + 1, ".") && IsKw(t_, s + 2, "ROWID")) {
            qualifier = t_[s].text;
            col = s + 2;
        } else if (!IsKw(t_, s, "ROWID")) {
            continue;
        }
        bool alias = col + 1 < e;
        std::string table;
        if (qualifier.empty()) {
            if (tables_.empty() || tables_.front().name.empty())
                continue;
            table = tables_.front().name;
            qualifier = tables_.front().alias.empty() ? tables_.front().name : tables_.front().alias;
        } else {
            table = TableOf(Upper(qualifier));
        }
        std::string q = ToUtf8(qualifier);
        std::string text = "kel_rowid(" + q + ".rowid, " + RowHash(q, table) + ")";
        if (!alias)
            text += " AS ROWID";
        Token tok = Opaque(text, t_[s].src, t_[s].space);
        t_.erase(t_.begin() + static_cast<long>(s), t_.begin() + static_cast<long>(col) + 1);
        t_.insert(t_.begin() + static_cast<long>(s), tok);
    }
}

void Translator::RowIdConditions(std::size_t from, std::size_t end, const std::string& qualifier) {
    for (std::size_t i = from; i < end && i < t_.size(); ++i) {
        std::size_t s = i, col = i;
        std::string q = qualifier;
        if (t_[i].kind == Tk::Ident && IsOp(t_, i + 1, ".") && IsKw(t_, i + 2, "ROWID")) {
            q = t_[i].text;
            col = i + 2;
        } else if (!IsKw(t_, i, "ROWID") || (i > 0 && IsOp(t_, i - 1, "."))) {
            continue;
        }
        std::size_t valueAt;
        std::size_t e;
        if (IsOp(t_, col + 1, "=") && col + 2 < t_.size()) {
            valueAt = col + 2;
            e = col + 3;
        } else if (s >= 2 && IsOp(t_, s - 1, "=")) {
            valueAt = s - 2;
            e = col + 1;
            s = s - 2;
        } else {
            continue;
        }
        const Token& value = t_[valueAt];
        if (value.kind != Tk::String && value.kind != Tk::Opaque)
            continue;
        std::string table = TableOf(Upper(q));
        std::string uq = ToUtf8(q);
        std::string v = value.kind == Tk::String ? Emit(t_, valueAt, valueAt + 1, nullptr) : value.text;
        std::string text = "(" + uq + ".rowid = kel_rowid_id(" + v + ") AND kel_rowcheck(" + RowHash(uq, table) +
                           ", " + v + "))";
        Token tok = Opaque(text, t_[s].src, t_[s].space);
        t_.erase(t_.begin() + static_cast<long>(s), t_.begin() + static_cast<long>(e));
        t_.insert(t_.begin() + static_cast<long>(s), tok);
        end -= e - s - 1;
        r_.rowidCondition = true;
        i = s;
    }
}

void Translator::OuterJoins(std::size_t from, std::size_t fromEnd, std::size_t where, std::size_t whereEnd) {
    // Conjuncts of the WHERE clause.
    std::vector<std::pair<std::size_t, std::size_t>> conjuncts;
    int depth = 0;
    bool between = false;
    std::size_t start = where + 1;
    bool any = false;
    for (std::size_t i = where + 1; i < whereEnd; ++i) {
        if (IsOp(t_, i, "(") && IsOp(t_, i + 1, "+") && IsOp(t_, i + 2, ")") && depth == 0)
            any = true;
        if (IsOp(t_, i, "("))
            ++depth;
        else if (IsOp(t_, i, ")"))
            --depth;
        else if (depth == 0 && IsKw(t_, i, "BETWEEN"))
            between = true;
        else if (depth == 0 && IsKw(t_, i, "AND")) {
            if (between) {
                between = false;
                continue;
            }
            conjuncts.emplace_back(start, i);
            start = i + 1;
        } else if (depth == 0 && IsKw(t_, i, "OR")) {
            if (any)
                Fail("(+) inside OR", t_[i].src);
            return;
        }
    }
    if (!any)
        return;
    conjuncts.emplace_back(start, whereEnd);
    // The FROM clause must be a plain list of tables.
    auto items = SplitCommas(t_, from + 1, fromEnd);
    struct Item {
        std::pair<std::size_t, std::size_t> range;
        std::string name, alias;
        std::vector<std::pair<std::size_t, std::size_t>> on;
    };
    std::vector<Item> list;
    for (auto [s, e] : items) {
        if (e - s < 1 || e - s > 3 || t_[s].kind != Tk::Ident)
            Fail("(+) needs a plain list of tables", t_[s].src);
        Item item;
        item.range = {s, e};
        item.name = t_[s].up;
        item.alias = e - s >= 2 ? t_[e - 1].up : "";
        list.push_back(item);
    }
    std::vector<std::pair<std::size_t, std::size_t>> keep;
    for (auto [s, e] : conjuncts) {
        std::size_t mark = e;
        for (std::size_t i = s; i + 2 < e + 1 && i + 2 < t_.size(); ++i)
            if (IsOp(t_, i, "(") && IsOp(t_, i + 1, "+") && IsOp(t_, i + 2, ")"))
                mark = i;
        if (mark == e) {
            keep.emplace_back(s, e);
            continue;
        }
        // The column before (+) names the optional table.
        if (mark == s || (t_[mark - 1].kind != Tk::Ident && t_[mark - 1].kind != Tk::QuotedIdent))
            Fail("(+) must follow a column", t_[mark].src);
        std::string table;
        if (mark >= s + 3 && IsOp(t_, mark - 2, ".")) {
            table = TableOf(t_[mark - 3].up);
        } else {
            const Token& col = t_[mark - 1];
            std::string name = col.kind == Tk::Ident ? col.up : Upper(col.text);
            for (const Item& item : list)
                for (const auto& [c, type] : schema_.TableColumns(item.name)) {
                    (void)type;
                    if (c == name && table.empty())
                        table = item.name;
                }
        }
        auto target = std::find_if(list.begin(), list.end(), [&](const Item& item) { return item.name == table; });
        if (target == list.end())
            Fail("(+) names no table of the FROM clause", t_[mark].src);
        // The condition without its marker.
        std::pair<std::size_t, std::size_t> cond{s, e};
        target->on.push_back(cond);
        t_[mark].kind = Tk::Opaque;
        t_[mark].text.clear();
        t_[mark + 1].kind = Tk::Opaque;
        t_[mark + 1].text.clear();
        t_[mark + 2].kind = Tk::Opaque;
        t_[mark + 2].text.clear();
    }
    // New FROM and WHERE text.
    std::string fromText = " FROM ";
    bool first = true;
    for (const Item& item : list)
        if (item.on.empty()) {
            fromText += (first ? "" : ", ") + Emit(t_, item.range.first, item.range.second, nullptr);
            first = false;
        }
    if (first)
        Fail("(+) on every table", t_[from].src);
    for (const Item& item : list)
        if (!item.on.empty()) {
            fromText += " LEFT JOIN " + Emit(t_, item.range.first, item.range.second, nullptr) + " ON ";
            for (std::size_t k = 0; k < item.on.size(); ++k)
                fromText += (k ? " AND (" : "(") + Emit(t_, item.on[k].first, item.on[k].second, nullptr) + ")";
        }
    std::string whereText;
    for (std::size_t k = 0; k < keep.size(); ++k)
        whereText += (k ? " AND " : " WHERE ") + Emit(t_, keep[k].first, keep[k].second, nullptr);
    int fromSrc = t_[from].src, whereSrc = t_[where].src;
    Tokens replaced;
    replaced.insert(replaced.end(), t_.begin(), t_.begin() + static_cast<long>(from));
    replaced.push_back(Opaque(fromText, fromSrc, false));
    if (!whereText.empty())
        replaced.push_back(Opaque(whereText, whereSrc, false));
    replaced.insert(replaced.end(), t_.begin() + static_cast<long>(whereEnd), t_.end());
    t_ = std::move(replaced);
}

void Translator::OrderBy(std::size_t order) {
    if (!IsKw(t_, order + 1, "BY"))
        return;
    std::size_t end = FindKw(t_, order + 2, t_.size(), {"LIMIT", "FOR", "OFFSET"});
    auto items = SplitCommas(t_, order + 2, end);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto [s, e] = *it;
        std::size_t at = e;
        while (at > s && (IsKw(t_, at - 1, "ASC") || IsKw(t_, at - 1, "DESC") || IsKw(t_, at - 1, "FIRST") ||
                          IsKw(t_, at - 1, "LAST") || IsKw(t_, at - 1, "NULLS")))
            --at;
        bool hasCollate = false;
        for (std::size_t i = s; i < e; ++i)
            hasCollate = hasCollate || IsKw(t_, i, "COLLATE");
        if (at == s || hasCollate)
            continue;
        t_.insert(t_.begin() + static_cast<long>(at), Opaque("COLLATE KELCZ", t_[at - 1].src, true));
    }
}

std::size_t Translator::OperandStart(std::size_t end) const {
    std::size_t start = end;
    for (;;) {
        if (IsOp(t_, start, ")")) {
            std::size_t open = Open(t_, start);
            if (open >= t_.size())
                return end;
            start = open;
            if (start > 0 && t_[start - 1].kind == Tk::Ident && !IsKeyword(t_[start - 1]))
                --start;
        } else if (start >= 2 && IsOp(t_, start - 1, ".") &&
                   (t_[start - 2].kind == Tk::Ident || t_[start - 2].kind == Tk::QuotedIdent)) {
            start -= 2;
        }
        if (start >= 2 && (IsOp(t_, start - 1, "*") || IsOp(t_, start - 1, "/") || IsOp(t_, start - 1, "%")) &&
            EndsOperand(t_[start - 2])) {
            start -= 2;
            continue;
        }
        return start;
    }
}

std::size_t Translator::OperandEnd(std::size_t start) const {
    std::size_t i = start;
    for (;;) {
        while (IsOp(t_, i, "-") || IsOp(t_, i, "+"))
            ++i;
        if (i >= t_.size())
            return i;
        if (IsOp(t_, i, "(")) {
            i = Close(t_, i) + 1;
        } else if (t_[i].kind == Tk::Ident && !IsKeyword(t_[i]) && IsOp(t_, i + 1, "(")) {
            i = Close(t_, i + 1) + 1;
        } else if (IsKw(t_, i, "CASE")) {
            int depth = 0;
            for (; i < t_.size(); ++i) {
                if (IsKw(t_, i, "CASE"))
                    ++depth;
                else if (IsKw(t_, i, "END") && --depth == 0)
                    break;
            }
            ++i;
        } else {
            ++i;
            while (IsOp(t_, i, ".") && i + 1 < t_.size())
                i += 2;
        }
        if (i < t_.size() && (IsOp(t_, i, "*") || IsOp(t_, i, "/") || IsOp(t_, i, "%"))) {
            ++i;
            continue;
        }
        return std::min(i, t_.size());
    }
}

DateKind Translator::OperandType(std::size_t from, std::size_t end) {
    if (end - from == 1) {
        const Token& tok = t_[from];
        if (tok.type != DateKind::None)
            return tok.type;
        return DateKindOfType(ColumnType(nullptr, tok));
    }
    if (end - from == 3 && IsOp(t_, from + 1, "."))
        return DateKindOfType(ColumnType(&t_[from], t_[from + 2]));
    if (t_[from].kind == Tk::Ident && IsOp(t_, from + 1, "(") && Close(t_, from + 1) + 1 == end)
        return t_[from].type;
    return DateKind::None;
}

void Translator::DateArithmetic() {
    for (std::size_t i = 1; i + 1 < t_.size(); ++i) {
        if (!(IsOp(t_, i, "+") || IsOp(t_, i, "-")) || !EndsOperand(t_[i - 1]))
            continue;
        std::size_t ls = OperandStart(i - 1);
        std::size_t re = OperandEnd(i + 1);
        if (re <= i + 1)
            continue;
        DateKind left = OperandType(ls, i);
        DateKind right = OperandType(i + 1, re);
        if (left == DateKind::None && right == DateKind::None)
            continue;
        bool add = IsOp(t_, i, "+");
        DateKind result;
        if (add)
            result = left == DateKind::Date && right == DateKind::Time ? DateKind::DateTime
                     : left != DateKind::None                          ? left
                                                                       : right;
        else
            result = right == DateKind::None || right == DateKind::Time ? left : DateKind::None;
        Token fn = Make(Tk::Ident, add ? "kel_dateadd" : "kel_datesub", t_[ls].src, t_[ls].space);
        fn.type = result;
        Tokens group;
        group.push_back(fn);
        group.push_back(Make(Tk::Op, "(", t_[ls].src));
        group.insert(group.end(), t_.begin() + static_cast<long>(ls), t_.begin() + static_cast<long>(i));
        group.front().space = t_[ls].space;
        group[2].space = false;
        group.push_back(Make(Tk::Op, ",", t_[i].src));
        group.insert(group.end(), t_.begin() + static_cast<long>(i) + 1, t_.begin() + static_cast<long>(re));
        group.push_back(Make(Tk::Op, ")", t_[re - 1].src));
        t_.erase(t_.begin() + static_cast<long>(ls), t_.begin() + static_cast<long>(re));
        t_.insert(t_.begin() + static_cast<long>(ls), group.begin(), group.end());
        i = ls;
    }
}

std::string Translator::InferType(std::size_t from, std::size_t end) {
    if (from >= end)
        return "";
    if (end - from == 1) {
        const Token& tok = t_[from];
        if (tok.type != DateKind::None)
            return DateDeclType(tok.type);
        if (tok.kind == Tk::Number)
            return tok.text.find_first_of(".eE") == std::string::npos ? "INTEGER" : "DOUBLE";
        if (tok.kind == Tk::String)
            return "VARCHAR(" + std::to_string(std::max<std::size_t>(tok.text.size(), 1)) + ")";
        std::string type = ColumnType(nullptr, tok);
        return type == " " ? "" : type;
    }
    if (end - from == 3 && IsOp(t_, from + 1, ".")) {
        std::string type = ColumnType(&t_[from], t_[from + 2]);
        return type == " " ? "" : type;
    }
    // Operators at depth 0 decide before functions.
    int depth = 0;
    bool concat = false, arithmetic = false;
    for (std::size_t i = from; i < end; ++i) {
        if (IsOp(t_, i, "("))
            ++depth;
        else if (IsOp(t_, i, ")"))
            --depth;
        else if (depth == 0 && IsOp(t_, i, "||"))
            concat = true;
        else if (depth == 0 && i > from && (IsOp(t_, i, "+") || IsOp(t_, i, "-") || IsOp(t_, i, "*") || IsOp(t_, i, "/")))
            arithmetic = true;
    }
    if (concat)
        return "VARCHAR(254)";
    if (arithmetic)
        return "DOUBLE";
    if (IsOp(t_, from, "(") && Close(t_, from) + 1 == end)
        return InferType(from + 1, end - 1);
    if (t_[from].kind == Tk::Ident && IsOp(t_, from + 1, "(") && Close(t_, from + 1) + 1 == end) {
        const Token& fn = t_[from];
        if (fn.type != DateKind::None)
            return DateDeclType(fn.type);
        auto args = SplitCommas(t_, from + 2, end - 1);
        std::string name = fn.up;
        if (name == "COUNT")
            return "INTEGER";
        if ((name == "SUM" || name == "MIN" || name == "MAX") && args.size() == 1)
            return InferType(args[0].first, args[0].second);
        if (name == "AVG")
            return "DOUBLE";
        if (name == "KEL_IF" && args.size() >= 2)
            return InferType(args[1].first, args[1].second);
        if ((name == "COALESCE" || name == "IFNULL") && !args.empty())
            return InferType(args[0].first, args[0].second);
        for (const auto& [at, info] : AtFunctions())
            if (Upper(info.sqlite) == name && *info.type)
                return info.type;
    }
    return "";
}

void Translator::Items(std::size_t select) {
    std::size_t s = select + 1;
    if (IsKw(t_, s, "DISTINCT") || IsKw(t_, s, "ALL"))
        ++s;
    std::size_t e = FindKw(t_, s, t_.size(), {"FROM"});
    if (r_.hiddenRowid)
        --e;  // the row number is no item of the caller's
    for (auto [a, b] : SplitCommas(t_, s, e)) {
        SelectItem item;
        std::size_t exprEnd = b;
        if (b - a >= 2 && IsKw(t_, b - 2, "AS")) {
            item.name = t_[b - 1].kind == Tk::Ident ? t_[b - 1].up : t_[b - 1].text;
            exprEnd = b - 2;
        } else if (b - a >= 2 && (t_[b - 1].kind == Tk::Ident || t_[b - 1].kind == Tk::QuotedIdent) &&
                   !IsKeyword(t_[b - 1]) && EndsOperand(t_[b - 2]) && !IsOp(t_, b - 2, ".")) {
            item.name = t_[b - 1].kind == Tk::Ident ? t_[b - 1].up : t_[b - 1].text;
            exprEnd = b - 1;
        }
        if (IsOp(t_, exprEnd - 1, "*")) {
            item.star = exprEnd - a == 1 || (exprEnd - a == 3 && IsOp(t_, a + 1, "."));
        }
        if (item.name.empty() && !item.star) {
            bool plain = exprEnd - a == 1 || (exprEnd - a == 3 && IsOp(t_, a + 1, "."));
            if (!plain) {
                int from = t_[a].src;
                int to = exprEnd < t_.size() ? t_[exprEnd].src : static_cast<int>(sql_.size());
                std::string text = sql_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
                while (!text.empty() && (text.back() == ' ' || text.back() == ','))
                    text.pop_back();
                item.name = Upper(text);
            }
        }
        if (!item.star)
            item.declType = InferType(a, exprEnd);
        r_.items.push_back(item);
    }
}

void Translator::Select(std::size_t select) {
    std::size_t from = FindKw(t_, select + 1, t_.size(), {"FROM"});
    if (from < t_.size()) {
        std::size_t fromEnd = ClauseEnd(from + 1);
        CollectTables(from + 1, fromEnd);
    }
    // FOR UPDATE [OF ...] locks rows on SQLBase; SQLite's writer lock covers it.
    std::size_t forAt = FindKw(t_, select, t_.size(), {"FOR"});
    if (forAt < t_.size() && IsKw(t_, forAt + 1, "UPDATE"))
        t_.erase(t_.begin() + static_cast<long>(forAt), t_.end());
    RowIdItems(select + 1, FindKw(t_, select + 1, t_.size(), {"FROM"}));
    from = FindKw(t_, select + 1, t_.size(), {"FROM"});
    if (from < t_.size()) {
        std::size_t where = FindKw(t_, from + 1, t_.size(), {"WHERE"});
        if (where < t_.size()) {
            std::size_t whereEnd = FindKw(t_, where + 1, t_.size(), {"GROUP", "HAVING", "ORDER", "UNION",
                                                                     "INTERSECT", "EXCEPT", "LIMIT"});
            std::string q = tables_.empty() ? "" : (tables_.front().alias.empty() ? tables_.front().name : tables_.front().alias);
            RowIdConditions(where + 1, whereEnd, q);
            whereEnd = FindKw(t_, where + 1, t_.size(), {"GROUP", "HAVING", "ORDER", "UNION", "INTERSECT",
                                                        "EXCEPT", "LIMIT"});
            OuterJoins(from, where, where, whereEnd);
        }
    }
    std::size_t order = FindKw(t_, select + 1, t_.size(), {"ORDER"});
    if (order < t_.size())
        OrderBy(order);
    bool plain = tables_.size() == 1 && !tables_.front().name.empty() && !IsKw(t_, select + 1, "DISTINCT") &&
                 FindKw(t_, select + 1, t_.size(), {"GROUP", "UNION", "INTERSECT", "EXCEPT"}) == t_.size();
    from = FindKw(t_, select + 1, t_.size(), {"FROM"});
    if (rowNumbers_ && plain && from < t_.size()) {
        const TableRef& table = tables_.front();
        std::string q = ToUtf8(table.alias.empty() ? table.name : table.alias);
        t_.insert(t_.begin() + static_cast<long>(from), Opaque(", " + q + ".rowid", t_[from].src, false));
        r_.hiddenRowid = true;
    }
}

void Translator::Create() {
    bool table = IsKw(t_, 1, "TABLE");
    if (!table) {
        // Index options of SQLBase that SQLite has no use for.
        for (std::size_t i = 0; i < t_.size();) {
            if (IsKw(t_, i, "CLUSTERED") || IsKw(t_, i, "HASHED")) {
                t_.erase(t_.begin() + static_cast<long>(i));
            } else if ((IsKw(t_, i, "SIZE") || IsKw(t_, i, "PCTFREE")) && i + 1 < t_.size() && t_[i + 1].kind == Tk::Number) {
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
        Fail("unbalanced parentheses", t_[open].src);
    // PCTFREE after the column list.
    for (std::size_t i = close + 1; i + 1 < t_.size();)
        if (IsKw(t_, i, "PCTFREE") && t_[i + 1].kind == Tk::Number)
            t_.erase(t_.begin() + static_cast<long>(i), t_.begin() + static_cast<long>(i) + 2);
        else
            ++i;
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
            if (cols.size() == 1 && cols[0].second - cols[0].first == 1)
                keyColumns.insert(t_[cols[0].first].up);
        } else if (k < e && t_[k].kind == Tk::Ident && !notColumns.count(t_[k].up)) {
            for (std::size_t i = k + 1; i + 1 < e; ++i)
                if (IsKw(t_, i, "PRIMARY") && IsKw(t_, i + 1, "KEY"))
                    keyColumns.insert(t_[k].up);
        }
    }
    for (auto [s, e] : defs)
        if (e - s >= 2 && t_[s].kind == Tk::Ident && keyColumns.count(t_[s].up) && IsKw(t_, s + 1, "INTEGER"))
            t_[s + 1] = Make(Tk::Ident, "INT", t_[s + 1].src, t_[s + 1].space);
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
            std::string check = "CHECK(length(" + QuoteName(ToUtf8(column)) + ") <= " + t_[type + 2].text + ")";
            t_.insert(t_.begin() + static_cast<long>(type) + 4, Opaque(check, t_[type + 3].src, true));
        }
    }
}

void Translator::LoadUnloadStatement(bool load) {
    std::size_t i = 1;
    if (IsKw(t_, i, "DATA") || IsKw(t_, i, "SQL") || IsKw(t_, i, "ASCII"))
        ++i;
    if (i >= t_.size() || t_[i].kind != Tk::String)
        Fail(std::string(load ? "LOAD" : "UNLOAD") + " expects a file name in apostrophes", i < t_.size() ? t_[i].src : 0);
    r_.loadUnload.file = t_[i].text;
    ++i;
    if (IsKw(t_, i, "ON") && (IsKw(t_, i + 1, "CLIENT") || IsKw(t_, i + 1, "SERVER"))) {
        r_.loadUnload.client = IsKw(t_, i + 1, "CLIENT");
        i += 2;
    }
    if (IsKw(t_, i, "OVERWRITE"))
        ++i;
    if (!load && IsKw(t_, i, "SELECT")) {
        r_.loadUnload.select = sql_.substr(static_cast<std::size_t>(t_[i].src));
        return;
    }
    if (IsKw(t_, i, "ALL"))
        ++i;
    for (; i < t_.size(); ++i) {
        if (IsOp(t_, i, ","))
            continue;
        if (t_[i].kind != Tk::Ident)
            Fail("table name expected", t_[i].src);
        r_.loadUnload.tables.push_back(t_[i].up);
    }
    if (!load && r_.loadUnload.tables.empty())
        Fail("UNLOAD names no table", 0);
}

Translation Translator::Run() {
    if (t_.empty())
        Fail("empty statement", 0);
    StripQualifiers();
    const std::string& first = t_[0].up;
    static const std::map<std::string, Command> commands = {
        {"SELECT", Command::Select}, {"INSERT", Command::Insert},     {"UPDATE", Command::Update},
        {"DELETE", Command::Delete}, {"CREATE", Command::Create},     {"DROP", Command::Drop},
        {"COMMIT", Command::Commit}, {"ROLLBACK", Command::Rollback}, {"LOAD", Command::Load},
        {"UNLOAD", Command::Unload}, {"WITH", Command::Select},       {"ALTER", Command::Create}};
    auto found = commands.find(first);
    r_.command = found == commands.end() ? Command::Other : found->second;
    switch (r_.command) {
    case Command::Commit:
    case Command::Rollback:
        return r_;
    case Command::Load:
    case Command::Unload:
        LoadUnloadStatement(r_.command == Command::Load);
        return r_;
    default:
        break;
    }
    if (r_.command != Command::Create) {
        DateKeywords();
        // A catalogue column that SQLite reads as a keyword.
        for (Token& tok : t_)
            if (tok.kind == Tk::Ident && tok.up == "CONSTRAINT")
                tok = Make(Tk::QuotedIdent, "CONSTRAINT", tok.src, tok.space);
    }
    if (r_.command == Command::Select)
        SelectInto(0);
    Binds();
    Functions();
    if (r_.command != Command::Create && r_.command != Command::Insert)
        NullComparisons();
    switch (r_.command) {
    case Command::Select:
        Select(0);
        break;
    case Command::Update:
    case Command::Delete: {
        std::size_t name = r_.command == Command::Update ? 1 : (IsKw(t_, 1, "FROM") ? 2 : 1);
        CollectTables(name, ClauseEnd(name));
        std::string q = tables_.empty() ? "" : (tables_.front().alias.empty() ? tables_.front().name : tables_.front().alias);
        std::size_t where = FindKw(t_, name, t_.size(), {"WHERE"});
        if (where < t_.size() && IsKw(t_, where + 1, "CURRENT") && IsKw(t_, where + 2, "OF") && where + 3 < t_.size()) {
            // The row the named cursor stands on, by its row number.
            BindRef ref;
            ref.currentOf = true;
            ref.name = t_[where + 3].up;
            r_.params.push_back(ref);
            std::string text = "rowid = ?" + std::to_string(r_.params.size());
            Token tok = Opaque(text, t_[where + 1].src, true);
            t_.erase(t_.begin() + static_cast<long>(where) + 1, t_.begin() + static_cast<long>(where) + 4);
            t_.insert(t_.begin() + static_cast<long>(where) + 1, tok);
            r_.rowidCondition = true;
        } else if (where < t_.size() && !q.empty()) {
            RowIdConditions(where + 1, t_.size(), q);
        }
        break;
    }
    case Command::Insert: {
        if (IsKw(t_, 1, "INTO"))
            CollectTables(2, 3);
        std::size_t adjusting = FindKw(t_, 1, t_.size(), {"ADJUSTING"});
        if (adjusting < t_.size()) {
            if (adjusting + 1 >= t_.size() || t_[adjusting + 1].kind != Tk::Ident)
                Fail("ADJUSTING expects a cursor name", t_[adjusting].src);
            r_.adjustingCursor = t_[adjusting + 1].up;
            t_.erase(t_.begin() + static_cast<long>(adjusting), t_.end());
        }
        break;
    }
    case Command::Create:
        Create();
        break;
    default:
        break;
    }
    if (r_.command != Command::Create)
        DateArithmetic();
    if (r_.command == Command::Select && IsKw(t_, 0, "SELECT"))
        Items(0);
    r_.sql = Emit(t_, 0, t_.size(), &r_.positions);
    return r_;
}

}  // namespace

int Translation::SourcePosition(int sqlOffset) const {
    int result = 0;
    for (const auto& [out, in] : positions) {
        if (out > sqlOffset)
            break;
        result = in;
    }
    return result;
}

Translation TranslateSql(const std::string& cp1250, SchemaLookup& schema, bool rowNumbers) {
    Translator translator(cp1250, schema, rowNumbers);
    return translator.Run();
}

DateKind DateKindOfType(const std::string& declType) {
    std::string up = Upper(declType);
    while (!up.empty() && up.front() == ' ')
        up.erase(0, 1);
    if (up.rfind("TIMESTAMP", 0) == 0 || up.rfind("DATETIME", 0) == 0)
        return DateKind::DateTime;
    if (up.rfind("DATE", 0) == 0)
        return DateKind::Date;
    if (up.rfind("TIME", 0) == 0)
        return DateKind::Time;
    return DateKind::None;
}

}  // namespace sb
