/*
 * Rewrites a statement into the SQL that Firebird accepts and converts row identifiers to and from
 * text. Translator cuts the statement into tokens once; later passes only mark tokens as dropped
 * or replaced, and Emit builds the new text from those marks together with the parameter list and
 * the position map. The order of passes matters: ROWID handling needs the tables found before it
 * and skips what the INTO pass has dropped. FormatRowId and ParseRowId share one text form, which
 * is also how a ROWID literal inside a statement is read.
 */
#include "FbSqlTranslate.h"

#include "FbErrors.h"

#include "BryErrorTexts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace fbbridge {

namespace {

// A half-open range of the statement. The tokens cover the text without gaps, so copying each of
// them in turn gives the statement back exactly.
struct Token {
    enum Kind { Space, Comment, Word, QuotedIdent, String, Number, Time, Bind, Question, Punct };
    Kind kind;
    std::size_t begin;
    std::size_t end;
};

// Bytes from 0x80 up count as word characters, so a name with accented letters stays one token in
// a multi-byte encoding too.
bool IsWordChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

std::size_t DigitsAt(const std::string& s, std::size_t i) {
    std::size_t n = 0;
    while (i + n < s.size() && std::isdigit(static_cast<unsigned char>(s[i + n])))
        ++n;
    return n;
}

// A time the SQLBase way, without quotes: h:m[:s[.f]] (the system writes a
// time value so); 0 when none starts at i.
std::size_t TimeLength(const std::string& s, std::size_t i) {
    // A start right behind a word character, a dot or a colon lies inside something longer and is
    // refused. So "8:05" gives 4 and "8:05:30.25" gives 10, while "8:05:30:1" gives 0 through the
    // matching check at the end. Only the number of digits is checked, not the range of hours or
    // minutes.
    if (i > 0 && (IsWordChar(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '.' || s[i - 1] == ':'))
        return 0;
    std::size_t p = i, n = DigitsAt(s, p);
    if (n < 1 || n > 2 || p + n >= s.size() || s[p + n] != ':')
        return 0;
    p += n + 1;
    n = DigitsAt(s, p);
    if (n < 1 || n > 2)
        return 0;
    p += n;
    if (p < s.size() && s[p] == ':') {
        n = DigitsAt(s, p + 1);
        if (n < 1 || n > 2)
            return 0;
        p += 1 + n;
        if (p < s.size() && s[p] == '.' && DigitsAt(s, p + 1) > 0)
            p += 1 + DigitsAt(s, p + 1);
    }
    if (p < s.size() && (IsWordChar(static_cast<unsigned char>(s[p])) || s[p] == '.' || s[p] == ':'))
        return 0;
    return p - i;
}

// The order of the branches matters. A time is tried before a number, because "8:05" would
// otherwise become the number 8 and the bind variable :05. Digits are tried before words, because
// IsWordChar accepts digits as well. A quote or block comment left open runs to the end of the
// text and raises no error here.
std::vector<Token> Tokenize(const std::string& s) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        std::size_t start = i;
        unsigned char c = static_cast<unsigned char>(s[i]);
        Token::Kind kind;
        if (std::isspace(c)) {
            while (i < n && std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
            kind = Token::Space;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n')
                ++i;
            kind = Token::Comment;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            std::size_t close = s.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
            kind = Token::Comment;
        } else if (c == '\'' || c == '"') {
            ++i;
            while (i < n) {
                if (s[i] == static_cast<char>(c)) {
                    // A doubled quote stands for the quote itself, so 'it''s' stays one token.
                    if (i + 1 < n && s[i + 1] == static_cast<char>(c)) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            kind = c == '\'' ? Token::String : Token::QuotedIdent;
        } else if (c == ':' && i + 1 < n && IsWordChar(static_cast<unsigned char>(s[i + 1]))) {
            // Digits are word characters, so :1 and :name are both read here; a colon with no word
            // character behind it ends up as punctuation.
            ++i;
            while (i < n && IsWordChar(static_cast<unsigned char>(s[i])))
                ++i;
            kind = Token::Bind;
        } else if (c == '?') {
            ++i;
            kind = Token::Question;
        } else if (std::size_t time = std::isdigit(c) ? TimeLength(s, start) : 0; time > 0) {
            i += time;
            kind = Token::Time;
        } else if (std::isdigit(c)) {
            // An exponent is not taken along: 1e5 becomes the number 1 and the word e5, which does
            // no harm as both are copied side by side.
            while (i < n && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.'))
                ++i;
            kind = Token::Number;
        } else if (IsWordChar(c)) {
            while (i < n && IsWordChar(static_cast<unsigned char>(s[i])))
                ++i;
            kind = Token::Word;
        } else {
            ++i;
            kind = Token::Punct;
        }
        tokens.push_back({kind, start, i});
    }
    return tokens;
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Works for one statement and one Run. Two kinds of index are in use: k counts significant tokens
// (positions in sig_), t counts all tokens (positions in tokens_), and sig_[k] leads from the
// first to the second. The maps of marks are keyed by the second kind, because Emit walks all
// tokens.
class Translator {
public:
    Translator(const std::string& sql, const ColumnLookup& columns, bool castParams)
        : sql_(sql), columns_(columns), castParams_(castParams), tokens_(Tokenize(sql)) {
        // Blanks and comments are left out here so that the grammar checks can look at direct
        // neighbours, while Emit still copies them to the output.
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            if (tokens_[i].kind != Token::Space && tokens_[i].kind != Token::Comment)
                sig_.push_back(i);
        }
    }

    // A text without any significant token is refused as empty too, because all_of is true for an
    // empty range.
    TranslatedSql Run() {
        TranslatedSql result;
        // Nothing but blanks, comments and ";" marks: an empty statement.
        if (std::all_of(sig_.begin(), sig_.end(), [this](std::size_t t) {
                return tokens_[t].kind == Token::Punct && sql_[tokens_[t].begin] == ';';
            }))
            throw BridgeError(kBryErrSyntax, SqlBaseText(kBryErrSyntax) + " (prázdný příkaz)", 0);
        // The text goes out as it came in, with no parameters and no origins; OriginalPosition
        // then answers each position unchanged, which is right for an unchanged text.
        if (IsPsqlBody()) {
            result.Sql = sql_;
            return result;
        }
        std::string first = sig_.empty() ? std::string() : WordAt(0);
        if (first == "LOAD" || first == "UNLOAD") {
            LoadUnload(first == "LOAD", result);
            return result;
        }
        bool select = first == "SELECT";
        bool changes = first == "UPDATE" || first == "DELETE";
        // This has to precede Emit, which would otherwise list the receiving variables of INTO as
        // input parameters.
        if (select)
            TakeInto(result);
        FindTables(first);
        result.FirstTable = firstTable_;
        MarkRowIds(select, changes, result);
        Emit(result);
        return result;
    }

private:
    std::string Text(std::size_t token) const {
        return sql_.substr(tokens_[token].begin, tokens_[token].end - tokens_[token].begin);
    }
    // Upper-case word of the k-th significant token, empty for other kinds.
    std::string WordAt(std::size_t k) const {
        if (k >= sig_.size() || tokens_[sig_[k]].kind != Token::Word)
            return {};
        return Upper(Text(sig_[k]));
    }
    bool PunctAt(std::size_t k, char c) const {
        return k < sig_.size() && tokens_[sig_[k]].kind == Token::Punct && sql_[tokens_[sig_[k]].begin] == c;
    }

    // Bodies of procedures, functions, triggers and blocks use :name for
    // their own variables, so they pass unchanged.
    bool IsPsqlBody() const {
        std::size_t k = 0;
        std::string w = WordAt(k);
        if (w == "EXECUTE")
            return WordAt(1) == "BLOCK";
        if (w != "CREATE" && w != "ALTER" && w != "RECREATE")
            return false;
        w = WordAt(++k);
        if (w == "OR") {
            // In CREATE OR ALTER PROCEDURE this moves from OR at 1 to PROCEDURE at 3.
            k += 2;  // OR ALTER
            w = WordAt(k);
        }
        return w == "PROCEDURE" || w == "FUNCTION" || w == "TRIGGER" || w == "PACKAGE";
    }

    // LOAD|UNLOAD [DATA|SQL|ASCII] 'file' [ON CLIENT|ON SERVER] [OVERWRITE]
    // followed by [ALL] tables, or (UNLOAD) a select.
    void LoadUnload(bool load, TranslatedSql& result) {
        result.Load = load;
        result.Unload = !load;
        result.Sql = sql_;
        std::size_t k = 1;
        std::string word = WordAt(k);
        // The format word is only skipped; the result does not record which one was given.
        if (word == "DATA" || word == "SQL" || word == "ASCII")
            ++k;
        if (k >= sig_.size() || tokens_[sig_[k]].kind != Token::String)
            throw BridgeError(kBryErrSyntax, SqlBaseText(kBryErrSyntax) + " (LOAD/UNLOAD: soubor v apostrofech)",
                              k < sig_.size() ? static_cast<int>(tokens_[sig_[k]].begin) : 0);
        std::string literal = Text(sig_[k]);
        // Takes off the outer quotes and halves doubled ones, so 'a''b' names the file a'b.
        for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
            result.File += literal[i];
            if (literal[i] == '\'')
                ++i;
        }
        ++k;
        if (WordAt(k) == "ON" && (WordAt(k + 1) == "CLIENT" || WordAt(k + 1) == "SERVER")) {
            result.OnClient = WordAt(k + 1) == "CLIENT";
            k += 2;
        }
        if (WordAt(k) == "OVERWRITE")
            ++k;
        if (!load && WordAt(k) == "SELECT") {
            // The select is handed over as written, up to the end of the statement; none of the
            // later passes has touched it.
            result.Select = sql_.substr(tokens_[sig_[k]].begin);
            return;
        }
        if (WordAt(k) == "ALL")
            ++k;
        // Commas are simply passed over, so names separated by blanks alone are accepted as well.
        for (; k < sig_.size(); ++k) {
            if (PunctAt(k, ','))
                continue;
            if (!IsName(k))
                throw BridgeError(kBryErrSyntax, SqlBaseText(kBryErrSyntax) + " (LOAD/UNLOAD: název tabulky)",
                                  static_cast<int>(tokens_[sig_[k]].begin));
            result.Tables.push_back(NameAt(k));
        }
        // LOAD may come without a table and then leaves the list empty; UNLOAD needs either a
        // select or a table.
        if (!load && result.Tables.empty())
            throw BridgeError(kBryErrSyntax, SqlBaseText(kBryErrSyntax) + " (UNLOAD bez tabulky)", 0);
    }

    // Counts from the start of the statement at each call. Parentheses in strings and comments do
    // not count, since those are tokens of other kinds.
    int DepthBefore(std::size_t k) const {
        int depth = 0;
        for (std::size_t j = 0; j < k; ++j) {
            if (PunctAt(j, '('))
                ++depth;
            else if (PunctAt(j, ')'))
                --depth;
        }
        return depth;
    }

    // Looks for an INTO outside parentheses that is followed by bind variables. For SELECT a INTO
    // :x, :y FROM t it stores the names X and Y and drops the tokens from INTO to :y, leaving a
    // plain select for the server. Only the first such clause is taken.
    void TakeInto(TranslatedSql& result) {
        int depth = 0;
        for (std::size_t k = 0; k < sig_.size(); ++k) {
            if (PunctAt(k, '('))
                ++depth;
            else if (PunctAt(k, ')'))
                --depth;
            if (depth != 0 || WordAt(k) != "INTO")
                continue;
            std::size_t j = k + 1;
            std::vector<std::string> names;
            while (j < sig_.size() && tokens_[sig_[j]].kind == Token::Bind) {
                names.push_back(Upper(Text(sig_[j]).substr(1)));
                ++j;
                if (!PunctAt(j, ','))
                    break;
                ++j;
            }
            // An INTO without a bind variable behind it is left in the text and the search goes
            // on.
            if (names.empty())
                continue;
            // The clause goes with the blanks before it.
            std::size_t from = sig_[k];
            std::size_t to = sig_[j - 1] + 1;
            // After a comma that no bind variable follows, the loop has already stepped over it;
            // the comma is then kept in the text.
            if (PunctAt(j - 1, ','))
                to = sig_[j - 1];
            for (std::size_t t = from; t < to; ++t)
                dropped_[t] = true;
            result.Into = names;
            return;
        }
    }

    // The qualifier "alias." in front of the k-th significant token: the
    // index of its first significant token, or k when there is none.
    std::size_t QualifierStart(std::size_t k) const {
        // Reaches back one level only: for s.t.ROWID it answers the index of t. Blanks around the
        // dot make no difference, as k counts significant tokens.
        if (k >= 2 && PunctAt(k - 1, '.') &&
            (tokens_[sig_[k - 2]].kind == Token::Word || tokens_[sig_[k - 2]].kind == Token::QuotedIdent))
            return k - 2;
        return k;
    }

    // A table or alias name as the catalogue keeps it.
    std::string NameAt(std::size_t k) const {
        std::string text = Text(sig_[k]);
        if (tokens_[sig_[k]].kind == Token::QuotedIdent) {
            std::string inner;
            for (std::size_t i = 1; i + 1 < text.size(); ++i) {
                inner += text[i];
                if (text[i] == '"')
                    ++i;
            }
            return inner;
        }
        return Upper(text);
    }

    // Keywords are refused so that the word after a table is not mistaken for its alias: in FROM t
    // WHERE, the WHERE has to stay a clause. A quoted name is accepted even when it spells a
    // keyword.
    bool IsName(std::size_t k) const {
        if (k >= sig_.size())
            return false;
        if (tokens_[sig_[k]].kind == Token::QuotedIdent)
            return true;
        static const char* const kKeywords[] = {"WHERE", "GROUP", "HAVING", "ORDER", "UNION", "PLAN", "ROWS",
                                                "FOR", "INTO", "JOIN", "LEFT", "RIGHT", "FULL", "INNER",
                                                "OUTER", "CROSS", "ON", "AS", "NATURAL", "USING", "WITH", "SET",
                                                "FROM", "SELECT", "RETURNING", "FIRST", "SKIP"};
        std::string word = WordAt(k);
        if (word.empty())
            return false;
        for (const char* keyword : kKeywords) {
            if (word == keyword)
                return false;
        }
        return true;
    }

    // table [AS] [alias] at k; returns the index after it.
    std::size_t TableRef(std::size_t k) {
        if (!IsName(k))
            return k;
        std::string table = NameAt(k);
        ++k;
        std::string alias;
        if (WordAt(k) == "AS")
            ++k;
        if (IsName(k)) {
            alias = NameAt(k);
            ++k;
        }
        // With an alias, the table is entered under the alias alone: FROM orders o gives O ->
        // ORDERS and no entry for ORDERS.
        tables_[alias.empty() ? table : alias] = table;
        if (firstTable_.empty())
            firstTable_ = table;
        return k;
    }

    // The tables of the statement's top level, with their aliases.
    void FindTables(const std::string& first) {
        if (first == "UPDATE") {
            TableRef(1);
            return;
        }
        if (first == "DELETE") {
            if (WordAt(1) == "FROM")
                TableRef(2);
            return;
        }
        if (first != "SELECT")
            return;
        int depth = 0;
        std::size_t k = 1;
        // Only a FROM outside parentheses starts the table list; those of subselects and of calls
        // such as EXTRACT(YEAR FROM d) are passed by.
        for (; k < sig_.size(); ++k) {
            if (PunctAt(k, '('))
                ++depth;
            else if (PunctAt(k, ')'))
                --depth;
            else if (depth == 0 && WordAt(k) == "FROM")
                break;
        }
        // True at the start and after a comma or JOIN. Without it the names in an ON condition
        // would be entered as tables.
        bool expectTable = true;
        for (++k; k < sig_.size();) {
            // A parenthesised part, be it a derived table or a condition, is skipped whole, and
            // its tables are not entered.
            if (PunctAt(k, '(')) {
                int inner = 0;
                do {
                    if (PunctAt(k, '('))
                        ++inner;
                    else if (PunctAt(k, ')'))
                        --inner;
                    ++k;
                } while (k < sig_.size() && inner > 0);
                expectTable = false;
                continue;
            }
            std::string word = WordAt(k);
            // These words end the table list, so of a UNION only the first select is looked at.
            if (word == "WHERE" || word == "GROUP" || word == "HAVING" || word == "ORDER" || word == "UNION" ||
                word == "PLAN" || word == "ROWS" || word == "FOR")
                return;
            if (PunctAt(k, ',') || word == "JOIN") {
                expectTable = true;
                ++k;
                continue;
            }
            if (expectTable && IsName(k)) {
                k = TableRef(k);
                expectTable = false;
                continue;
            }
            ++k;
        }
    }

    // The table a qualifier (or, without one, the statement's first table) names.
    std::string TableOf(const std::string& qualifier) const {
        if (qualifier.empty())
            return firstTable_;
        std::string name = qualifier.substr(0, qualifier.size() - 1);  // without the "."
        bool quoted = !name.empty() && name[0] == '"';
        std::string key = quoted ? name.substr(1, name.size() - 2) : Upper(name);
        auto found = tables_.find(key);
        // A qualifier that is not among the tables found is itself taken as the table name.
        return found == tables_.end() ? key : found->second;
    }

    // The row hash over every column of the table, "" when they are unknown.
    std::string RowHash(const std::string& qualifier) const {
        std::string table = TableOf(qualifier);
        if (table.empty() || !columns_)
            return {};
        std::vector<std::string> names = columns_(table);
        // Without known columns there is no hash, and identifiers then consist of key and version
        // only.
        if (names.empty())
            return {};
        const std::string& q = qualifier;
        std::string parts;
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string quoted = "\"";
            for (char c : names[i]) {
                quoted += c;
                if (c == '"')
                    quoted += '"';
            }
            quoted += '"';
            std::string n = std::to_string(i + 1);
            // A NULL counts apart from every value.
            parts += (i ? ", " : "") + std::string("COALESCE(HASH('") + n + ":' || " + q + quoted + "), -" + n + ")";
        }
        return names.size() == 1 ? parts : "BIN_XOR(" + parts + ")";
    }

    // Gives each ROWID one of three forms. Compared with a literal or a bind variable it becomes a
    // test of key, version and, if the columns are known, hash; as a select item of its own it
    // becomes those same values as separate columns; anywhere else it becomes the bare key.
    void MarkRowIds(bool select, bool changes, TranslatedSql& result) {
        // Top-level select list: from after SELECT to the first FROM at depth 0.
        std::size_t listEnd = 0;
        if (select) {
            int depth = 0;
            listEnd = sig_.size();
            for (std::size_t k = 1; k < sig_.size(); ++k) {
                if (PunctAt(k, '('))
                    ++depth;
                else if (PunctAt(k, ')'))
                    --depth;
                else if (depth == 0 && WordAt(k) == "FROM") {
                    listEnd = k;
                    break;
                }
            }
        }
        for (std::size_t k = 0; k < sig_.size(); ++k) {
            // A quoted "ROWID" is not a word token and so remains an ordinary column name.
            if (WordAt(k) != "ROWID" || dropped_.count(sig_[k]))
                continue;
            // The qualifier is replaced together with ROWID, which is why it is put in front of
            // each column of the new text again.
            std::size_t q = QualifierStart(k);
            std::string qualifier;
            for (std::size_t j = q; j < k; ++j)
                qualifier += Text(sig_[j]);
            // Unqualified, the row of the first table is meant.
            const std::string& prefix = qualifier;
            std::string hash = RowHash(qualifier);
            std::string key = prefix + "RDB$DB_KEY";
            std::string version = prefix + "RDB$RECORD_VERSION";
            // ROWID = 'literal' or ROWID = :bind
            if (PunctAt(k + 1, '=') && k + 2 < sig_.size()) {
                const Token& value = tokens_[sig_[k + 2]];
                std::string replacement;
                if (value.kind == Token::String) {
                    std::string literal = Text(sig_[k + 2]);
                    RowIdValue id;
                    // When a hash can be computed the literal must carry one, otherwise no row
                    // matches. The other way round, a hash in the literal is ignored if the
                    // columns are unknown. With no columns known, '0000008100000001-5' turns into
                    // (RDB$DB_KEY = x'0000008100000001' AND RDB$RECORD_VERSION = 5).
                    if (ParseRowId(literal.substr(1, literal.size() - 2), id) && (hash.empty() || id.HasHash)) {
                        replacement = "(" + key + " = x'" + id.KeyHex + "' AND " + version + " = " +
                                      std::to_string(id.Version);
                        if (!hash.empty())
                            replacement += " AND " + hash + " = " + std::to_string(id.Hash);
                        replacement += ")";
                    } else {
                        replacement = "(1 = 0)";  // no row has a malformed identifier
                    }
                } else if (value.kind == Token::Bind || value.kind == Token::Question) {
                    replacement = "(" + key + " = ? AND " + version + " = ?";
                    if (!hash.empty())
                        replacement += " AND " + hash + " = ?";
                    replacement += ")";
                    // One variable has become two or three markers. Emit reads this note to list
                    // as many parameters; the two must agree or all later parameters would shift.
                    rowIdBinds_[sig_[k + 2]] = !hash.empty();
                } else {
                    // With another right side, such as b.ROWID, only the keys are compared; the
                    // loop reaches the ROWID on the right later and replaces it in turn.
                    Replace(q, k, key);
                    continue;
                }
                Replace(q, k + 2, replacement);
                // Set for UPDATE and DELETE only, and not in the case above where just the keys
                // are compared.
                if (changes)
                    result.RowIdChecked = true;
                continue;
            }
            // The item has to fill its whole place between commas or the ends of the list. In
            // SELECT DISTINCT ROWID or ROWID AS x it does not, and only the key is put in.
            bool item = select && k < listEnd && DepthBefore(k) == 0 &&
                        (q == 1 || PunctAt(q - 1, ',')) && (k + 1 == listEnd || PunctAt(k + 1, ','));
            if (item) {
                int index = 0;
                // The index counts the items as written: in SELECT a, f(b, c), ROWID it is 2, as
                // the comma inside the call is not counted. The additional columns of an earlier
                // ROWID are not included in it.
                for (std::size_t j = 1; j < q; ++j) {
                    if (PunctAt(j, ',') && DepthBefore(j) == 0)
                        ++index;
                }
                result.RowIdItems.push_back(index);
                std::string text = key + ", " + version;
                if (!hash.empty())
                    text += ", " + hash + " AS \"" + kRowHashAlias + "\"";
                Replace(q, k, text);
            } else {
                Replace(q, k, key);
            }
        }
    }

    // Replaces the significant tokens from..to (inclusive) and whatever lies
    // between them.
    void Replace(std::size_t from, std::size_t to, const std::string& text) {
        // Only a note for Emit; the token lists stay as they are, so indexes remain valid while
        // the marking goes on.
        replaced_[sig_[from]] = {sig_[to], text};
    }

    // Walks all tokens once and puts out each as dropped, replaced, quoted, turned into a marker
    // or copied. Parameters are added in the order in which their markers appear in the new text.
    void Emit(TranslatedSql& result) {
        std::string out;
        int questions = 0;
        for (std::size_t t = 0; t < tokens_.size(); ++t) {
            if (dropped_.count(t))
                continue;
            // Pairs the offset in the new text with that in the statement before the token is
            // written, so the list ascends by its first number.
            result.Origins.emplace_back(static_cast<int>(out.size()), static_cast<int>(tokens_[t].begin));
            auto replacement = replaced_.find(t);
            if (replacement != replaced_.end()) {
                // Bind variables inside the replaced range keep their order.
                for (std::size_t j = t; j <= replacement->second.first; ++j) {
                    auto rowId = rowIdBinds_.find(j);
                    if (rowId != rowIdBinds_.end()) {
                        // MakeRef is called once for all parts, so a "?" compared with ROWID uses
                        // up one number although it fills several markers. The parts follow the
                        // order of the markers written by MarkRowIds: key, version, hash.
                        BindRef ref = MakeRef(j, questions);
                        ref.Part = BindPart::RowIdKey;
                        result.Params.push_back(ref);
                        ref.Part = BindPart::RowIdVersion;
                        result.Params.push_back(ref);
                        if (rowId->second) {
                            ref.Part = BindPart::RowIdHash;
                            result.Params.push_back(ref);
                        }
                    }
                }
                out += replacement->second.second;
                // Moves to the last replaced token; the loop's own step then goes past it.
                t = replacement->second.first;
                continue;
            }
            if (tokens_[t].kind == Token::Time) {
                // Firebird takes a time as a quoted text.
                out += "'" + Text(t) + "'";
                continue;
            }
            if (tokens_[t].kind == Token::Bind || tokens_[t].kind == Token::Question) {
                result.Params.push_back(MakeRef(t, questions));
                // The cast fixes the type of the parameter as text, where the server would
                // otherwise derive it from the context.
                out += castParams_ ? "CAST(? AS VARCHAR(8191))" : "?";
                continue;
            }
            out += Text(t);
        }
        result.Sql = out;
    }

    // A "?" is numbered by its order among the question marks, :3 refers to number 3 and :name to
    // the upper-case name. Numbered variables do not advance the counter.
    BindRef MakeRef(std::size_t t, int& questions) const {
        BindRef ref;
        if (tokens_[t].kind == Token::Question) {
            ref.Number = ++questions;
            return ref;
        }
        std::string name = Text(t).substr(1);
        bool digits = !name.empty();
        for (char c : name)
            digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) {
            // Variables are numbered from 1 within what a number holds.
            long long number = 0;
            // Stops growing beyond 10^12, so a long row of digits cannot overflow and still fails
            // the range check below. :007 gives 7, while :0 is refused.
            for (char c : name)
                number = number > 1000000000000LL ? number : number * 10 + (c - '0');
            if (number < 1 || number > 2147483647)
                throw BridgeError(kBryErrBind, bry::ErrorMessage(kBryErrBind, ":" + name),
                                  static_cast<int>(tokens_[t].begin));
            ref.Number = static_cast<int>(number);
        } else {
            ref.ByName = true;
            ref.Name = Upper(name);
        }
        return ref;
    }

    // References only: the statement and the lookup must outlive the translator, which holds
    // within the single call of TranslateSql.
    const std::string& sql_;
    const ColumnLookup& columns_;
    bool castParams_;
    std::vector<Token> tokens_;
    std::vector<std::size_t> sig_;  // indexes of the significant tokens
    // Only the presence of a token index counts; the stored value is not read.
    std::map<std::size_t, bool> dropped_;
    std::map<std::size_t, std::pair<std::size_t, std::string>> replaced_;  // first token -> (last, text)
    std::map<std::size_t, bool> rowIdBinds_;  // ROWID bind -> with a hash part
    std::map<std::string, std::string> tables_;  // alias or name -> table
    // Stays empty when no table was recognised; an unqualified ROWID then gets no hash.
    std::string firstTable_;
};

}  // namespace

// Uses the last origin at or before the position and adds the distance from it. In "a = 8:05 AND
// b" the quotes around the time move AND from 9 to 11; position 11 finds the pair (11, 9) and
// answers 9.
int TranslatedSql::OriginalPosition(int position) const {
    int original = position;
    for (const auto& [at, from] : Origins) {
        // Stopping here relies on the ascending order in which Emit adds the pairs.
        if (at > position)
            break;
        original = from + (position - at);
    }
    return original;
}

TranslatedSql TranslateSql(const std::string& sql, const ColumnLookup& columns, bool castParams) {
    return Translator(sql, columns, castParams).Run();
}

// Writes 16 hex digits, the version and, if given, the hash, with dashes between. A negative hash
// shows two dashes in a row: version 5 and hash -12 end in "-5--12", which ParseRowId reads back.
std::string FormatRowId(const unsigned char key[8], long long version, const long long* hash) {
    // Sixteen digits and the final zero; the zero written after each pair is overwritten by the
    // next pair.
    char hex[17];
    for (int i = 0; i < 8; ++i)
        std::snprintf(hex + 2 * i, 3, "%02X", key[i]);
    std::string text = std::string(hex, 16) + "-" + std::to_string(version);
    if (hash)
        text += "-" + std::to_string(*hash);
    return text;
}

namespace {

// Moves pos past the number read. On failure pos may have moved already, but out keeps its value.
bool ReadNumber(const std::string& text, std::size_t& pos, bool sign, long long& out) {
    std::size_t start = pos;
    if (sign && pos < text.size() && text[pos] == '-')
        ++pos;
    std::size_t digits = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
        ++pos;
    // Refuses a missing number, a lone minus included. Nineteen digits are the most a long long
    // can have, yet 9999999999999999999 is still too large and is caught below.
    if (pos == digits || pos - digits > 19)
        return false;
    try {
        out = std::stoll(text.substr(start, pos - start));
    } catch (const std::out_of_range&) {
        return false;  // more than a ROWID holds
    }
    return true;
}

}  // namespace

bool ParseRowId(const std::string& text, RowIdValue& value) {
    // The shortest form is 16 hex digits, a dash and one digit of the version, 18 characters
    // together.
    if (text.size() < 18 || text[16] != '-')
        return false;
    for (int i = 0; i < 16; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    RowIdValue parsed;
    // Folded to upper case, so the key may be written in either case. It stays text because the
    // statement takes it as a hex literal.
    parsed.KeyHex = Upper(text.substr(0, 16));
    std::size_t pos = 17;
    if (!ReadNumber(text, pos, false, parsed.Version))
        return false;
    if (pos < text.size()) {
        if (text[pos] != '-')
            return false;
        ++pos;
        // The hash may be negative, unlike the version, and must end the text; anything behind it
        // makes the identifier malformed.
        if (!ReadNumber(text, pos, true, parsed.Hash) || pos != text.size())
            return false;
        parsed.HasHash = true;
    }
    // Assigned only here, so the caller's value is untouched when the text is refused.
    value = parsed;
    return true;
}

}  // namespace fbbridge
