// The @ functions, date keywords, bind variables and SQLBase's NULL
// comparisons as SQLite has them.

#include "SbDialect_p.h"

#include "SbText.h"

#include <algorithm>
#include <cctype>

namespace sb::dialect {

// The key is the upper-case name with its @, which is how Functions looks it up, and the map is
// built once, on the first call. An empty type marks a result whose declared type the name alone
// does not tell, as for @IF and @NULLVALUE. Names may share a target: @SUBSTRING and @MID both
// become kel_substring.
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

// DateKind::None gives "", the same mark for an unknown type that FunctionInfo uses, so callers
// never get a null pointer.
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

// A keyword becomes an Opaque token whose text is final, and its DateKind travels in the token's
// type, so a date can still be told from a time after the word itself is gone.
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
        // A name before "(" is a call and a name after "." is a qualified column, so neither is
        // taken for a keyword.
        if (t_[i].kind != Tk::Ident || IsOp(t_, i + 1, "(") || (i > 0 && IsOp(t_, i - 1, ".")))
            continue;
        if (t_[i].up == "CURRENT" && i + 1 < t_.size()) {
            for (const K& k : afterCurrent)
                if (IsKw(t_, i + 1, k.word)) {
                    // Two tokens become one: CURRENT TIMESTAMP ends as kel_sysdatetime() with the
                    // spacing and source position of CURRENT. Without the erase the second word
                    // would stay behind the call.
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

// Gives each distinct variable one place in r_.params and replaces its token by SQLite's numbered
// form. Names are compared in upper case, so ":b, :a, :B" becomes ?1, ?2, ?1 with two parameters.
void Translator::Binds() {
    for (Token& tok : t_) {
        if (tok.kind != Tk::Bind)
            continue;
        BindRef ref;
        std::string name = Upper(tok.text);
        // An empty name passes as digits too; its number stays 0 and the range check below refuses
        // it.
        bool digits = std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        if (digits) {
            // Variables are numbered from 1 within what a number holds.
            long long number = 0;
            // Growth stops once the number passes 10^12, so a long row of digits cannot overflow
            // and still fails the range check. Leading zeros vanish: :01 and :1 are the same
            // variable.
            for (char c : name)
                number = number > 1000000000000LL ? number : number * 10 + (c - '0');
            if (number < 1 || number > 2147483647)
                Fail("proměnná :" + name, tok.src, kBryErrBind);
            ref.number = static_cast<int>(number);
        } else {
            ref.byName = true;
            ref.name = name;
        }
        std::size_t index = 0;
        // All three fields are compared, so a named variable never shares a place with a numbered
        // one.
        while (index < r_.params.size() && !(r_.params[index].byName == ref.byName &&
                                             r_.params[index].number == ref.number && r_.params[index].name == ref.name))
            ++index;
        if (index == r_.params.size())
            r_.params.push_back(ref);
        // The number is the place in r_.params counted from 1, not the one written: a lone :7
        // becomes ?1, with 7 kept in ref.number.
        tok = Opaque("?" + std::to_string(index + 1), tok.src, tok.space);
    }
}

// SQLBase reads "= NULL" as IS NULL; an UPDATE's SET list assigns.
void Translator::NullComparisons() {
    // For commands other than UPDATE both bounds stay 0, so the range to skip is empty. For an
    // UPDATE without WHERE it reaches the end of the statement.
    std::size_t setFrom = 0, setEnd = 0;
    if (r_.command == Command::Update) {
        setFrom = FindKw(t_, 1, t_.size(), {"SET"});
        setEnd = FindKw(t_, setFrom, t_.size(), {"WHERE"});
    }
    for (std::size_t i = 1; i + 1 < t_.size(); ++i) {
        if (i >= setFrom && i < setEnd)
            continue;
        // The token before must end an operand; otherwise the operator does not compare anything
        // with this NULL.
        if (!IsKw(t_, i + 1, "NULL") || !EndsOperand(t_[i - 1]))
            continue;
        // "IS NOT" goes into a single token, so the number of tokens stays the same and no index
        // moves.
        if (IsOp(t_, i, "="))
            t_[i] = Make(Tk::Ident, "IS", t_[i].src, t_[i].space);
        else if (IsOp(t_, i, "<>") || IsOp(t_, i, "!="))
            t_[i] = Make(Tk::Ident, "IS NOT", t_[i].src, t_[i].space);
    }
}

// Renames the @ functions in place and leaves their arguments as they are; the loop reaches nested
// calls as it walks on.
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
            // A function that the table lacks is no error here: @Foo becomes kel_foo, with no date
            // kind.
            name = "kel_" + tok.text.substr(1);
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Make takes no date kind, so it is set on the new token afterwards.
        tok = Make(Tk::Ident, name, tok.src, tok.space);
        tok.type = type;
        // SQLite needs parentheses even without arguments, so a bare @NOW becomes
        // kel_sysdatetime(). tok refers into t_ and must not be used after this insert, which may
        // move the tokens.
        if (!IsOp(t_, i + 1, "("))
            t_.insert(t_.begin() + static_cast<long>(i) + 1, {Make(Tk::Op, "(", tok.src), Make(Tk::Op, ")", tok.src)});
    }
}

}  // namespace sb::dialect
