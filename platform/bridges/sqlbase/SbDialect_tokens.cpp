// The SQLBase text read as tokens: names, literals (dates and times without
// quotes among them), bind variables and operators; and the helpers that
// walk the tokens.

#include "SbDialect_p.h"

#include "SbText.h"

#include <cctype>

namespace sb::dialect {

// Reads a statement into a flat list of tokens and writes a list back as text. Tokenize drops
// comments, turns unquoted dates and times into ISO literals and keeps with each token its byte
// offset in the source and whether a blank stood before it. The helpers then walk the list by
// index: ranges are half open, and a search that finds nothing answers the end of the list or of
// its range instead of failing. Emit is the way back, and can record which source offset each
// piece of its output came from. Bad input ends in an SbError thrown by Fail.
void Fail(const std::string& detail, int position, int number) {
    SbError e;
    e.number = number;
    e.detail = detail;
    e.position = position;
    throw e;
}

namespace {

// Bytes from 0x80 up count as letters, so an accented name stays one token whatever its encoding.
// The argument is unsigned because std::isalpha is undefined for a negative char.
bool IdentStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c == '@' || c == '#' || c == '$' || c >= 0x80;
}
bool IdentChar(unsigned char c) {
    return IdentStart(c) || std::isdigit(c);
}

}  // namespace

// The upper-case form is filled in for plain names and for no other kind. IsKw compares that form,
// so a quoted "SELECT" or a string 'SELECT' cannot match a keyword.
Token Make(Tk kind, std::string text, int src, bool space) {
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    if (kind == Tk::Ident)
        t.up = Upper(t.text);
    t.src = src;
    t.space = space;
    return t;
}

namespace {

// Digits at s[i]; answers how many.
std::size_t Digits(const std::string& s, std::size_t i) {
    std::size_t n = 0;
    while (i + n < s.size() && std::isdigit(static_cast<unsigned char>(s[i + n])))
        ++n;
    return n;
}

// h:m[:s[.f]] at s[i]; answers its length, 0 when there is none.
std::size_t TimeAt(const std::string& s, std::size_t i) {
    // For 7:5:30.25 the hour and minute bring p to 3, the seconds to 6 and the fraction to 9,
    // which is the length answered.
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
        // A point counts as a fraction just when a digit follows it. In 10:30:15. the point stays
        // unread, and the check below then refuses the whole text.
        if (p < s.size() && s[p] == '.' && Digits(s, p + 1) > 0)
            p += 1 + Digits(s, p + 1);
    }
    // What follows must not go on like a name or a number, or 10:30x would be cut into a time and
    // a stray name.
    if (p < s.size() && (IdentChar(static_cast<unsigned char>(s[p])) || s[p] == '.' || s[p] == ':'))
        return 0;
    return p - i;
}

// d.m.y at s[i]; answers its length, 0 when there is none.
std::size_t DateAt(const std::string& s, std::size_t i) {
    // Both points are required, so the plain number 1.5 gives 0 while 1.5.2020 gives 8.
    std::size_t a = Digits(s, i);
    if (a < 1 || a > 2 || i + a >= s.size() || s[i + a] != '.')
        return 0;
    std::size_t p = i + a + 1;
    std::size_t b = Digits(s, p);
    if (b < 1 || b > 2 || p + b >= s.size() || s[p + b] != '.')
        return 0;
    p += b + 1;
    std::size_t c = Digits(s, p);
    // Digits counts the full run, so a year of five digits is refused here, not cut down to four.
    if (c < 2 || c > 4)
        return 0;
    p += c;
    if (p < s.size() && (IdentChar(static_cast<unsigned char>(s[p])) || s[p] == '.'))
        return 0;
    return p - i;
}

}  // namespace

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
        // The line break itself is left for the next round, which skips it as a blank. Setting
        // space keeps the words on both sides of the comment apart when the tokens are emitted.
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            space = true;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            std::size_t end = s.find("*/", i + 2);
            if (end == std::string::npos)
                Fail("neukončený komentář", src);
            i = end + 2;
            space = true;
            continue;
        }
        if (c == '\'' || c == '"') {
            std::string value;
            std::size_t p = i + 1;
            for (;;) {
                if (p >= s.size())
                    Fail(c == '\'' ? "neukončený řetězec" : "neukončený název v uvozovkách", src);
                // A doubled quote stands for one: 'it''s' is stored as it's. The token holds the
                // bare value, and Emit doubles the quotes again.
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
            // Digits joined directly to a name or a point belong to a qualified form, so they are
            // read as a plain number and not tried as a date or time.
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
                // A time joins the date when at least one blank, and nothing but blanks, lies
                // between them: 1.5.2020 10:30 becomes one DateTime literal, not two tokens.
                std::size_t t = q > p ? TimeAt(s, q) : 0;
                if (t) {
                    text += " " + s.substr(q, t);
                    kind = DateKind::DateTime;
                    p = q + t;
                }
                // DateAt has checked the layout of the digits and not their values, so 99.99.2020
                // gets this far. Unless ParseLocal answers the expected kind, the statement stops
                // here.
                if (ParseLocal(text, parts) != kind)
                    Fail("neplatné datum " + text, src);
                Token tok = Make(Tk::Literal, FormatIso(parts, kind), src, space);
                tok.type = kind;
                out.push_back(tok);
                i = p;
            } else if ((n = afterName ? 0 : TimeAt(s, i)) != 0) {
                DateParts parts;
                if (ParseLocal(s.substr(i, n), parts) != DateKind::Time)
                    Fail("neplatný čas " + s.substr(i, n), src);
                Token tok = Make(Tk::Literal, FormatIso(parts, DateKind::Time), src, space);
                tok.type = DateKind::Time;
                out.push_back(tok);
                i += n;
            } else {
                std::size_t p = i + Digits(s, i);
                if (p < s.size() && s[p] == '.')
                    p += 1 + Digits(s, p + 1);
                // The exponent is taken only when a digit follows the letter and its optional
                // sign: 12.5e-3 is one number, while 2e is the number 2 and then a name. A sign
                // before a number is an operator token of its own.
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
            // Digits may start the name here, so :1 is a bind variable too. The colon is left out
            // of the text and put back by Emit.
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
            // A two-character operator replaces the single character when it matches. Any other
            // byte that got this far becomes an operator of its own, so unknown characters raise
            // no error here.
            static const char* pairs[] = {"<=", ">=", "<>", "!=", "||", "==", "!<", "!>"};
            std::string op(1, static_cast<char>(c));
            for (const char* pair : pairs)
                if (s.compare(i, 2, pair) == 0)
                    op = pair;
            out.push_back(Make(Tk::Op, op, src, space));
            i += op.size();
        }
        // Reached only after a token was added. Blanks and comments continue the loop earlier, so
        // their mark lasts until the next token takes it.
        space = false;
    }
    return out;
}

// An index past the end answers false, so callers may look ahead without checking the size.
bool IsOp(const Tokens& t, std::size_t i, const char* op) {
    return i < t.size() && t[i].kind == Tk::Op && t[i].text == op;
}
bool IsKw(const Tokens& t, std::size_t i, const char* kw) {
    return i < t.size() && t[i].kind == Tk::Ident && t[i].up == kw;
}

// Answers t.size() when the parenthesis is never closed. Callers that add 1 to step past it must
// therefore limit the result.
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

// A nested CASE raises the depth, so its END does not close the outer one.
std::size_t CaseEnd(const Tokens& t, std::size_t start) {
    int depth = 0;
    for (std::size_t i = start; i < t.size(); ++i) {
        if (IsKw(t, i, "CASE"))
            ++depth;
        else if (IsKw(t, i, "END") && --depth == 0)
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

// Finds a keyword outside nested parentheses: in a, (SELECT b FROM c) FROM d the second FROM is
// found.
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
        // A closing parenthesis with no partner in the range ends the enclosing group, so a search
        // started inside a subquery does not run out of it.
        if (depth < 0)
            return i;
    }
    return end;
}

// Commas inside parentheses do not split: F(a, b), c gives two ranges. Two commas in a row give an
// empty range between them, but a trailing comma adds none.
std::vector<Range> SplitCommas(const Tokens& t, std::size_t from, std::size_t end) {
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

namespace {

// Words that cannot name a function or stand as an operand. Because IN is here, the list in x IN
// (1, 2) is not taken for the arguments of a call. NULL is absent and so counts as an operand.
const std::set<std::string>& Keywords() {
    static const std::set<std::string> kws = {
        "SELECT", "FROM",  "WHERE", "AND",   "OR",     "NOT",    "THEN",  "ELSE",     "WHEN",    "CASE",
        "BETWEEN", "IN",   "LIKE",  "IS",    "AS",     "ON",     "BY",    "HAVING",   "SET",     "VALUES",
        "DISTINCT", "ALL", "GROUP", "ORDER", "UNION",  "INTO",   "JOIN",  "LEFT",     "RIGHT",   "INNER",
        "OUTER", "CROSS",  "NATURAL", "USING", "EXISTS", "ASC",  "DESC",  "INSERT",   "UPDATE",  "DELETE",
        "FOR",   "ESCAPE", "INTERSECT", "EXCEPT", "LIMIT", "OFFSET", "WITH", "COLLATE", "RETURN", "DEFAULT"};
    return kws;
}

}  // namespace

bool IsKeyword(const Token& t) {
    return t.kind == Tk::Ident && Keywords().count(t.up) > 0;
}

// Tells a binary operator from a sign: the minus in a - 1 follows an operand, the one in (-1 or =
// -1 does not.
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

std::string Emit(const Tokens& t, std::size_t from, std::size_t end, std::vector<std::pair<int, int>>* positions,
                 std::size_t base) {
    std::string out;
    for (std::size_t i = from; i < end; ++i) {
        const Token& tok = t[i];
        // The first token loses its blank, so an emitted range does not start with one.
        if (tok.space && !out.empty())
            out += ' ';
        // Recorded after the blank, so the pair points at the token's own first character. The
        // base shifts it by the text the caller already has in front.
        if (positions)
            positions->emplace_back(static_cast<int>(base + out.size()), tok.src);
        switch (tok.kind) {
        case Tk::Ident:
        case Tk::Number:
        case Tk::Op:
            out += ToUtf8(tok.text);
            break;
        // Ready SQL goes out unchanged, without the conversion to UTF-8 that the other texts get.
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

// The type lets a ready piece of SQL still count as a date when a surrounding expression is
// examined.
Token Opaque(std::string text, int src, bool space, DateKind type) {
    Token t = Make(Tk::Opaque, std::move(text), src, space);
    t.type = type;
    return t;
}

}  // namespace sb::dialect
