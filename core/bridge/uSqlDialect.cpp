#include "uSqlDialect.h"

#include <cctype>
#include <vector>

namespace {

struct TRewriteRow {
    const char* Source;
    const char* SqlBase;  // nullptr: the source stays as it is
    const char* Firebird;
};

// Applied in this order.
constexpr TRewriteRow kRewriteRows[] = {
    {"@substring", nullptr, "psubstring"},
    {"@if", nullptr, "iif"},
    {"@length", nullptr, "plength"},
    {"@isna", nullptr, "pisna"},
    {"@scan", nullptr, "pscan"},
    {"@repeat", nullptr, "prepeat"},
    {"@upper", nullptr, "upper"},
    {"@nullvalue", nullptr, "coalesce"},
    {"@abs", nullptr, "abs"},
    {"@round", nullptr, "pround"},
    {"@mod", nullptr, "mod"},
    {"@trim", nullptr, "trim"},
    {"@replace", nullptr, "preplace"},
    {"@mid", nullptr, "pmid"},
    {"@now", nullptr, "current_timestamp"},
    {"current datetime", nullptr, "current_timestamp"},
    {"current timestamp", nullptr, "current_timestamp"},
    {"@value", nullptr, "pvalue"},
    {"SysDateTime", nullptr, "current_timestamp"},
    {"@timevalue", nullptr, "ptimevalue"},
    {"@string", nullptr, "pstring"},
    {"@datetochar", nullptr, "pdatetochar"},
    {"SysDate", nullptr, "current_date"},
    {"~dn", "0", "cast('1899-12-30' AS DATE)"},
};

bool IsWordChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '@' || c == '$' || c == '#' || u >= 0x80;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Which bytes of the text lie inside '...' or "..." (quotes included).
std::vector<bool> QuotedBytes(const std::string& sql) {
    std::vector<bool> quoted(sql.size(), false);
    char open = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (open) {
            quoted[i] = true;
            if (c == open) {
                if (i + 1 < sql.size() && sql[i + 1] == open)
                    quoted[++i] = true;
                else
                    open = 0;
            }
        } else if (c == '\'' || c == '"') {
            open = c;
            quoted[i] = true;
        }
    }
    return quoted;
}

// The next whole-word occurrence of word (ignoring case) outside quotes at
// or after from; npos when none.
std::size_t FindWord(const std::string& sql, const std::vector<bool>& quoted, const std::string& word,
                     std::size_t from) {
    for (std::size_t i = from; i + word.size() <= sql.size(); ++i) {
        if (quoted[i])
            continue;
        std::size_t k = 0;
        while (k < word.size() && Lower(sql[i + k]) == Lower(word[k]))
            ++k;
        if (k < word.size())
            continue;
        bool before = i == 0 || !IsWordChar(sql[i - 1]) || !IsWordChar(word.front());
        bool after = i + k >= sql.size() || !IsWordChar(sql[i + k]) || !IsWordChar(word.back());
        if (before && after)
            return i;
    }
    return std::string::npos;
}

std::size_t FindOutside(const std::string& sql, const std::vector<bool>& quoted, const std::string& text,
                        std::size_t from) {
    for (std::size_t at = sql.find(text, from); at != std::string::npos; at = sql.find(text, at + 1))
        if (!quoted[at])
            return at;
    return std::string::npos;
}

// The text as FindWord compares it.
std::string Lowered(std::string text) {
    for (char& c : text)
        c = Lower(c);
    return text;
}

// Answers whether anything was replaced.
bool ReplaceAll(std::string& sql, const std::string& source, const std::string& target) {
    std::vector<bool> quoted = QuotedBytes(sql);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = FindWord(sql, quoted, source, 0); at != std::string::npos;
         at = FindWord(sql, quoted, source, at + source.size())) {
        out.append(sql, from, at - from);
        out += target;
        from = at + source.size();
    }
    if (from == 0)
        return false;
    out.append(sql, from, std::string::npos);
    sql = std::move(out);
    return true;
}

// Firebird's iif wants a comparison where SQLBase's @IF takes a number.
void InsertIfComparisons(std::string& sql) {
    std::size_t position = 0;
    for (;;) {
        std::vector<bool> quoted = QuotedBytes(sql);
        std::size_t at = FindWord(sql, quoted, "@IF", position);
        if (at == std::string::npos)
            return;
        std::size_t open = FindOutside(sql, quoted, "(", at);
        if (open == std::string::npos)
            return;
        if (FindOutside(sql, quoted, "0 <> ", open) == std::string::npos)
            sql.insert(open + 1, "0 <> ");
        position = open + 5;
    }
}

}  // namespace

void TranslateSqlDialect(std::string& Sql) {
    TranslateSqlDialect(Sql, GetDbKind());
}

void TranslateSqlDialect(std::string& Sql, TDbKind Kind) {
    if (Sql.empty())
        return;
    bool firebird = Kind == dbkFirebird;
    if (firebird && Sql.find_first_of("\r\n") != std::string::npos) {
        // Each line end outside literals becomes one blank, whether CR LF,
        // LF CR or a lone LF or CR (text pasted from elsewhere); a line end
        // inside a literal is data.
        std::vector<bool> quoted = QuotedBytes(Sql);
        std::string joined;
        for (std::size_t i = 0; i < Sql.size(); ++i) {
            char c = Sql[i];
            if (quoted[i] || (c != '\n' && c != '\r')) {
                joined += c;
                continue;
            }
            joined += ' ';
            char pair = c == '\n' ? '\r' : '\n';
            if (i + 1 < Sql.size() && !quoted[i + 1] && Sql[i + 1] == pair)
                ++i;
        }
        Sql = std::move(joined);
    }
    // A source the text does not hold in any case it does not hold as a
    // word either: most statements need no rewrite and no scan of theirs.
    std::string lower = Lowered(Sql);
    if (firebird && lower.find("@if") != std::string::npos) {
        InsertIfComparisons(Sql);
        lower = Lowered(Sql);
    }
    for (const TRewriteRow& row : kRewriteRows) {
        const char* target = firebird ? row.Firebird : row.SqlBase;
        if (target && lower.find(Lowered(row.Source)) != std::string::npos && ReplaceAll(Sql, row.Source, target))
            lower = Lowered(Sql);
    }
}
