#include "FbSqlTranslate.h"

#include <cctype>
#include <cstdio>
#include <map>

namespace fbbridge {

namespace {

struct Token {
    enum Kind { Space, Comment, Word, QuotedIdent, String, Number, Bind, Question, Punct };
    Kind kind;
    std::size_t begin;
    std::size_t end;
};

bool IsWordChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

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
            ++i;
            while (i < n && IsWordChar(static_cast<unsigned char>(s[i])))
                ++i;
            kind = Token::Bind;
        } else if (c == '?') {
            ++i;
            kind = Token::Question;
        } else if (std::isdigit(c)) {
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

class Translator {
public:
    explicit Translator(const std::string& sql) : sql_(sql), tokens_(Tokenize(sql)) {
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            if (tokens_[i].kind != Token::Space && tokens_[i].kind != Token::Comment)
                sig_.push_back(i);
        }
    }

    TranslatedSql Run() {
        TranslatedSql result;
        if (IsPsqlBody()) {
            result.Sql = sql_;
            return result;
        }
        std::string first = sig_.empty() ? std::string() : WordAt(0);
        bool select = first == "SELECT";
        bool changes = first == "UPDATE" || first == "DELETE";
        if (select)
            TakeInto(result);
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
            k += 2;  // OR ALTER
            w = WordAt(k);
        }
        return w == "PROCEDURE" || w == "FUNCTION" || w == "TRIGGER" || w == "PACKAGE";
    }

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
            if (names.empty())
                continue;
            // The clause goes with the blanks before it.
            std::size_t from = sig_[k];
            std::size_t to = sig_[j - 1] + 1;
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
        if (k >= 2 && PunctAt(k - 1, '.') &&
            (tokens_[sig_[k - 2]].kind == Token::Word || tokens_[sig_[k - 2]].kind == Token::QuotedIdent))
            return k - 2;
        return k;
    }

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
            if (WordAt(k) != "ROWID" || dropped_.count(sig_[k]))
                continue;
            std::size_t q = QualifierStart(k);
            std::string qualifier;
            for (std::size_t j = q; j < k; ++j)
                qualifier += Text(sig_[j]);
            // ROWID = 'literal' or ROWID = :bind
            if (PunctAt(k + 1, '=') && k + 2 < sig_.size()) {
                const Token& value = tokens_[sig_[k + 2]];
                std::string key = qualifier + "RDB$DB_KEY";
                std::string version = qualifier + "RDB$RECORD_VERSION";
                std::string replacement;
                if (value.kind == Token::String) {
                    std::string literal = Text(sig_[k + 2]);
                    std::string inner = literal.substr(1, literal.size() - 2);
                    std::string keyHex;
                    long long number = 0;
                    if (ParseRowId(inner, keyHex, number))
                        replacement = "(" + key + " = x'" + keyHex + "' AND " + version + " = " +
                                      std::to_string(number) + ")";
                    else
                        replacement = "(1 = 0)";  // no row has a malformed identifier
                } else if (value.kind == Token::Bind || value.kind == Token::Question) {
                    replacement = "(" + key + " = ? AND " + version + " = ?)";
                    rowIdBinds_[sig_[k + 2]] = true;
                } else {
                    replacement = key;
                    Replace(q, k, replacement);
                    continue;
                }
                Replace(q, k + 2, replacement);
                if (changes)
                    result.RowIdChecked = true;
                continue;
            }
            bool item = select && k < listEnd && DepthBefore(k) == 0 &&
                        (q == 1 || PunctAt(q - 1, ',')) && (k + 1 == listEnd || PunctAt(k + 1, ','));
            if (item) {
                int index = 0;
                for (std::size_t j = 1; j < q; ++j) {
                    if (PunctAt(j, ',') && DepthBefore(j) == 0)
                        ++index;
                }
                result.RowIdItems.push_back(index);
                Replace(q, k, qualifier + "RDB$DB_KEY, " + qualifier + "RDB$RECORD_VERSION");
            } else {
                Replace(q, k, qualifier + "RDB$DB_KEY");
            }
        }
    }

    // Replaces the significant tokens from..to (inclusive) and whatever lies
    // between them.
    void Replace(std::size_t from, std::size_t to, const std::string& text) {
        replaced_[sig_[from]] = {sig_[to], text};
    }

    void Emit(TranslatedSql& result) {
        std::string out;
        int questions = 0;
        for (std::size_t t = 0; t < tokens_.size(); ++t) {
            if (dropped_.count(t))
                continue;
            result.Origins.emplace_back(static_cast<int>(out.size()), static_cast<int>(tokens_[t].begin));
            auto replacement = replaced_.find(t);
            if (replacement != replaced_.end()) {
                // Bind variables inside the replaced range keep their order.
                for (std::size_t j = t; j <= replacement->second.first; ++j) {
                    if (rowIdBinds_.count(j)) {
                        BindRef ref = MakeRef(j, questions);
                        ref.Part = BindPart::RowIdKey;
                        result.Params.push_back(ref);
                        ref.Part = BindPart::RowIdVersion;
                        result.Params.push_back(ref);
                    }
                }
                out += replacement->second.second;
                t = replacement->second.first;
                continue;
            }
            if (tokens_[t].kind == Token::Bind || tokens_[t].kind == Token::Question) {
                result.Params.push_back(MakeRef(t, questions));
                out += '?';
                continue;
            }
            out += Text(t);
        }
        result.Sql = out;
    }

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
            ref.Number = std::stoi(name);
        } else {
            ref.ByName = true;
            ref.Name = Upper(name);
        }
        return ref;
    }

    const std::string& sql_;
    std::vector<Token> tokens_;
    std::vector<std::size_t> sig_;  // indexes of the significant tokens
    std::map<std::size_t, bool> dropped_;
    std::map<std::size_t, std::pair<std::size_t, std::string>> replaced_;  // first token -> (last, text)
    std::map<std::size_t, bool> rowIdBinds_;
};

}  // namespace

int TranslatedSql::OriginalPosition(int position) const {
    int original = position;
    for (const auto& [at, from] : Origins) {
        if (at > position)
            break;
        original = from + (position - at);
    }
    return original;
}

TranslatedSql TranslateSql(const std::string& sql) {
    return Translator(sql).Run();
}

std::string FormatRowId(const unsigned char key[8], long long version) {
    char hex[17];
    for (int i = 0; i < 8; ++i)
        std::snprintf(hex + 2 * i, 3, "%02X", key[i]);
    return std::string(hex, 16) + "-" + std::to_string(version);
}

bool ParseRowId(const std::string& text, std::string& keyHex, long long& version) {
    if (text.size() < 18 || text[16] != '-')
        return false;
    for (int i = 0; i < 16; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    std::string digits = text.substr(17);
    if (digits.empty() || digits.size() > 18)
        return false;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    keyHex = Upper(text.substr(0, 16));
    version = std::stoll(digits);
    return true;
}

}  // namespace fbbridge
