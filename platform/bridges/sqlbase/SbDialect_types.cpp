// Operands and their types: date arithmetic and the declared types of
// expression columns.

#include "SbDialect_p.h"

#include "SbText.h"

#include <algorithm>
#include <cstdio>

namespace sb::dialect {

// Rewrites arithmetic whose SQLite result would differ into calls of kel_ functions, and works out
// the types this needs and those of result columns. For an operator, the passes find the range of
// each operand, ask TypeOf for its type, turn the operator into a comma and let Wrap put a call
// around both. The resulting type is marked on the call's name token, where an outer operator and
// InferType find it. The passes edit t_ in place, so indexes behind an edit are stale, and types
// must be read before it.
std::size_t Translator::OperandStart(std::size_t end) const {
    std::size_t start = end;
    for (;;) {
        if (IsKw(t_, start, "END")) {
            // back to the CASE it closes
            int depth = 0;
            // Counts nested CASEs backwards from the END, which itself raises the depth to 1. If
            // no CASE matches, start stays on the END.
            for (std::size_t i = start + 1; i-- > 0;) {
                if (IsKw(t_, i, "END"))
                    ++depth;
                else if (IsKw(t_, i, "CASE") && --depth == 0) {
                    start = i;
                    break;
                }
            }
        } else if (IsOp(t_, start, ")")) {
            std::size_t open = Open(t_, start);
            if (open >= t_.size())
                return end;
            start = open;
            // The name before the parenthesis belongs to the operand when it is a function:
            // ROUND(a) starts at ROUND. A keyword stays outside, as in THEN (a).
            if (start > 0 && t_[start - 1].kind == Tk::Ident && !IsKeyword(t_[start - 1]))
                --start;
        } else if (start >= 2 && IsOp(t_, start - 1, ".") &&
                   (t_[start - 2].kind == Tk::Ident || t_[start - 2].kind == Tk::QuotedIdent)) {
            start -= 2;
        }
        // Products bind tighter than + and -, so in x + a * b the operand that ends at b starts at
        // a. The step lands on the last token of the previous factor, and the loop then finds
        // where that factor starts.
        if (start >= 2 && (IsOp(t_, start - 1, "*") || IsOp(t_, start - 1, "/") || IsOp(t_, start - 1, "%")) &&
            EndsOperand(t_[start - 2])) {
            start -= 2;
            continue;
        }
        return start;
    }
}

// Answers the index behind an operand of + or -, with leading signs and a whole chain of products:
// after the plus in a + -b * c it ends behind c.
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
            i = CaseEnd(t_, i) + 1;
        } else {
            ++i;
            while (IsOp(t_, i, ".") && i + 1 < t_.size())
                i += 2;
        }
        if (i < t_.size() && (IsOp(t_, i, "*") || IsOp(t_, i, "/") || IsOp(t_, i, "%"))) {
            ++i;
            continue;
        }
        // Close and CaseEnd answer the size when nothing matches, and adding 1 goes beyond it, so
        // the result is limited here.
        return std::min(i, t_.size());
    }
}

// Takes one factor and stops before a following * or /. The divisor needs this: a / b * c means (a
// / b) * c, and OperandEnd would draw c into the divisor.
std::size_t Translator::FactorEnd(std::size_t start) const {
    std::size_t i = start;
    while (IsOp(t_, i, "-") || IsOp(t_, i, "+"))
        ++i;
    if (i >= t_.size())
        return i;
    if (IsOp(t_, i, "("))
        return std::min(Close(t_, i) + 1, t_.size());
    if (t_[i].kind == Tk::Ident && !IsKeyword(t_[i]) && IsOp(t_, i + 1, "("))
        return std::min(Close(t_, i + 1) + 1, t_.size());
    if (IsKw(t_, i, "CASE"))
        return std::min(CaseEnd(t_, i) + 1, t_.size());
    ++i;
    while (IsOp(t_, i, ".") && i + 1 < t_.size())
        i += 2;
    return i;
}

// Collects the ranges behind THEN and ELSE: CASE WHEN x THEN 1 ELSE 2 END gives those of 1 and 2.
// Conditions are left out, and the branches of a nested CASE are skipped by depth.
std::vector<Range> Translator::CaseResults(std::size_t start) const {
    std::vector<Range> results;
    const std::size_t end = CaseEnd(t_, start);
    std::size_t begin = 0;
    bool inResult = false;
    int depth = 0;
    for (std::size_t i = start + 1; i < end; ++i) {
        if (IsOp(t_, i, "(") || IsKw(t_, i, "CASE"))
            ++depth;
        else if (IsOp(t_, i, ")") || IsKw(t_, i, "END"))
            --depth;
        if (depth != 0)
            continue;
        const bool result = IsKw(t_, i, "THEN") || IsKw(t_, i, "ELSE");
        if (inResult && (result || IsKw(t_, i, "WHEN"))) {
            results.emplace_back(begin, i);
            inResult = false;
        }
        if (result) {
            begin = i + 1;
            inResult = true;
        }
    }
    // The last result has no keyword after it and is closed by the END. Without an END it is
    // dropped.
    if (inResult && end < t_.size())
        results.emplace_back(begin, end);
    return results;
}

// Dates are settled first, then numbers by the name before the parenthesis. A type that is
// neither, such as VARCHAR(20), comes back with both parts unknown.
ValueType ValueTypeOfDecl(const std::string& declType) {
    ValueType v;
    v.date = DateKindOfType(declType);
    if (v.date != DateKind::None)
        return v;
    std::string up = Upper(declType);
    std::size_t open = up.find('(');
    std::string base = up.substr(0, open);
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    while (!base.empty() && base.front() == ' ')
        base.erase(0, 1);
    if (base == "DECIMAL" || base == "NUMERIC" || base == "DEC") {
        v.number = ValueType::Decimal;
        v.precision = 5;
        if (open != std::string::npos) {
            int p = 0, sc = 0;
            // One number is enough, and the scale then stays 0. The blanks in the format match any
            // run of blanks or none, so 10,2 and 10 , 2 read alike.
            if (std::sscanf(up.c_str() + open + 1, "%d , %d", &p, &sc) >= 1) {
                v.precision = p;
                v.scale = sc;
            }
        }
        // DECIMAL(10,2) stays an amount, but DECIMAL(10) becomes whole and keeps its precision of
        // 10. That precision tells it from a plain INTEGER, for which it is not set here.
        if (v.scale == 0)
            v.number = ValueType::Integer;
    } else if (base.find("INT") != std::string::npos) {
        v.number = ValueType::Integer;
    } else if (base.find("DOUB") != std::string::npos || base.find("FLOA") != std::string::npos || base == "REAL" ||
               base == "NUMBER") {
        v.number = ValueType::Float;
    }
    return v;
}

ValueType Translator::TypeOfToken(const Token& tok, const Token* qualifier) {
    ValueType v;
    v.date = tok.type;
    // A mark on the token comes before its text. A rewritten call is known by this mark, since its
    // kel_ name is no column.
    if (tok.number != ValueType::Unknown || v.date != DateKind::None) {
        v.number = tok.number;
        v.scale = tok.scale;
        return v;
    }
    if (tok.kind == Tk::Number) {
        std::size_t point = tok.text.find('.');
        // 1e3 is real, 12 is whole, and 12.50 is an amount of scale 2 because the closing zero
        // counts as a digit.
        if (tok.text.find_first_of("eE") != std::string::npos) {
            v.number = ValueType::Float;
        } else if (point == std::string::npos) {
            v.number = ValueType::Integer;
        } else {
            v.number = ValueType::Decimal;
            v.scale = static_cast<int>(tok.text.size() - point - 1);
        }
        return v;
    }
    return ValueTypeOfDecl(ColumnType(qualifier, tok));
}

// Answers the type of one operand, not of a calculation: a range with a binary operator outside
// parentheses, such as a * b, comes back unknown. A leading sign does not change the type.
ValueType Translator::TypeOf(std::size_t from, std::size_t end) {
    while (from < end && (IsOp(t_, from, "-") || IsOp(t_, from, "+")))
        ++from;
    if (from >= end)
        return {};
    if (end - from == 1)
        return TypeOfToken(t_[from], nullptr);
    if (end - from == 3 && IsOp(t_, from + 1, "."))
        return TypeOfToken(t_[from + 2], &t_[from]);
    // The first parenthesis must close at the very end of the range. In (a) + (b) it closes
    // earlier, and stripping the outer tokens would tear the expression apart.
    if (IsOp(t_, from, "(") && Close(t_, from) + 1 == end) {
        if (!IsKw(t_, from + 1, "SELECT"))
            return TypeOf(from + 1, end - 1);
        // A subquery has the type of its one select item.
        std::size_t items = from + 2;
        if (IsKw(t_, items, "DISTINCT") || IsKw(t_, items, "ALL"))
            ++items;
        auto list = SplitCommas(t_, items, FindKw(t_, items, end - 1, {"FROM"}));
        return list.empty() ? ValueType{} : TypeOf(list[0].first, list[0].second);
    }
    if (IsKw(t_, from, "CASE") && FactorEnd(from) == end) {
        // The first branch whose type is known.
        for (const auto& [a, b] : CaseResults(from)) {
            ValueType branch = TypeOf(a, b);
            if (branch.date != DateKind::None || branch.number != ValueType::Unknown)
                return branch;
        }
        return {};
    }
    if (t_[from].kind == Tk::Ident && IsOp(t_, from + 1, "(") && Close(t_, from + 1) + 1 == end) {
        const Token& fn = t_[from];
        // Calls made by the passes below carry their result type, so it need not be derived from
        // the arguments again.
        if (fn.type != DateKind::None || fn.number != ValueType::Unknown)
            return TypeOfToken(fn, nullptr);
        auto args = SplitCommas(t_, from + 2, end - 1);
        const std::string& name = fn.up;
        if (name == "COUNT") {
            ValueType v;
            v.number = ValueType::Integer;
            return v;
        }
        if ((name == "MIN" || name == "MAX" || name == "SUM") && args.size() == 1)
            return TypeOf(args[0].first, args[0].second);
        // The first argument of KEL_IF is its condition and says nothing about the result. For the
        // others the search starts with the first argument and stops at one whose type is known,
        // so a leading NULL does no harm.
        std::size_t first = name == "KEL_IF" ? 1 : 0;
        if (name == "KEL_IF" || name == "COALESCE" || name == "IFNULL" || name == "NULLIF")
            for (std::size_t a = first; a < args.size(); ++a) {
                ValueType v = TypeOf(args[a].first, args[a].second);
                if (v.date != DateKind::None || v.number != ValueType::Unknown)
                    return v;
            }
        for (const auto& [at, info] : AtFunctions())
            if (Upper(info.sqlite) == name && *info.type)
                return ValueTypeOfDecl(info.type);
    }
    return {};
}

// Puts name( ) around the range and leaves the name token at from, where callers mark its type.
// The range must not be empty, because its first and last tokens give the new ones their source
// offsets.
void Translator::Wrap(std::size_t from, std::size_t end, const std::string& name, const std::string& extra) {
    Token fn = Make(Tk::Ident, name, t_[from].src, t_[from].space);
    Tokens group;
    group.push_back(fn);
    group.push_back(Make(Tk::Op, "(", t_[from].src));
    group.insert(group.end(), t_.begin() + static_cast<long>(from), t_.begin() + static_cast<long>(end));
    // The blank before the expression has moved to the function name, so the first argument gives
    // up its own.
    group[2].space = false;
    // The extra argument, comma included, is a single opaque token, so SplitCommas does not count
    // it as an argument of its own.
    if (!extra.empty())
        group.push_back(Opaque(", " + extra, t_[end - 1].src, false));
    group.push_back(Make(Tk::Op, ")", t_[end - 1].src));
    t_.erase(t_.begin() + static_cast<long>(from), t_.begin() + static_cast<long>(end));
    t_.insert(t_.begin() + static_cast<long>(from), group.begin(), group.end());
}

// SQLite answers NULL for a division by zero; SQLBase and Firebird refuse it.
// Whole numbers divide whole; an amount or a real number divides as a number
// even where SQLite keeps its value as a whole number (5.00 as 5).
void Translator::Divisions() {
    for (std::size_t i = 1; i + 1 < t_.size(); ++i) {
        if (!IsOp(t_, i, "/") || !EndsOperand(t_[i - 1]))
            continue;
        // The dividend reaches back over the whole product and the divisor is one factor: a * b /
        // c becomes kel_div(a * b, c).
        std::size_t ls = OperandStart(i - 1);
        std::size_t re = FactorEnd(i + 1);
        if (re <= i + 1)
            continue;
        // Types are read while the operator still stands at i, since Wrap moves the tokens behind
        // ls.
        const ValueType left = TypeOf(ls, i);
        const ValueType right = TypeOf(i + 1, re);
        const bool whole = left.number == ValueType::Integer && right.number == ValueType::Integer;
        const auto fractional = [](const ValueType& v) {
            return v.number == ValueType::Decimal || v.number == ValueType::Float;
        };
        // The operator becomes the comma between the two arguments, so i no longer holds a
        // division and cannot be wrapped twice.
        t_[i] = Make(Tk::Op, ",", t_[i].src);
        Wrap(ls, re, "kel_div", fractional(left) || fractional(right) ? "1" : "");
        // The quotient is a number whatever SQLite declares of it.
        t_[ls].number = whole ? ValueType::Integer : ValueType::Float;
        // Goes on just behind the function name, so a division inside the divisor, as in a / (b /
        // c), is still met. In a / b / c the second division finds the finished call as its
        // dividend.
        i = ls;
    }
}

void Translator::Arithmetic() {
    for (std::size_t i = 1; i + 1 < t_.size(); ++i) {
        if (!(IsOp(t_, i, "+") || IsOp(t_, i, "-")) || !EndsOperand(t_[i - 1]))
            continue;
        // Both sides take in their products, so a + b * c is not cut between b and c.
        std::size_t ls = OperandStart(i - 1);
        std::size_t re = OperandEnd(i + 1);
        if (re <= i + 1)
            continue;
        ValueType left = TypeOf(ls, i);
        ValueType right = TypeOf(i + 1, re);
        // Read before the operator is overwritten with a comma below.
        bool add = IsOp(t_, i, "+");
        // A date on either side is enough. Date + time gives a DateTime, date + 5 and 5 + date
        // stay a date, and date - date gives no date but a number of days.
        if (left.date != DateKind::None || right.date != DateKind::None) {
            DateKind result;
            if (add)
                result = left.date == DateKind::Date && right.date == DateKind::Time ? DateKind::DateTime
                         : left.date != DateKind::None                              ? left.date
                                                                                    : right.date;
            else
                result = right.date == DateKind::None || right.date == DateKind::Time ? left.date : DateKind::None;
            t_[i] = Make(Tk::Op, ",", t_[i].src);
            Wrap(ls, re, add ? "kel_dateadd" : "kel_datesub");
            t_[ls].type = result;
            // Days between two dates are a whole number.
            if (result == DateKind::None)
                t_[ls].number = ValueType::Integer;
        } else if (left.Exact() && right.Exact() &&
                   (left.number == ValueType::Decimal || right.number == ValueType::Decimal)) {
            // The larger scale loses no digit: 1.25 + 0.5 becomes kel_decadd(1.25, 0.5, 2). A
            // whole number counts as scale 0. SQLite's own operators would add such values as
            // binary numbers, where 0.1 + 0.2 is not exactly 0.3.
            int scale = std::max(left.number == ValueType::Decimal ? left.scale : 0,
                                 right.number == ValueType::Decimal ? right.scale : 0);
            t_[i] = Make(Tk::Op, ",", t_[i].src);
            Wrap(ls, re, add ? "kel_decadd" : "kel_decsub", std::to_string(scale));
            t_[ls].number = ValueType::Decimal;
            t_[ls].scale = scale;
        } else {
            // Whole numbers alone, real numbers and operands of unknown type keep SQLite's
            // operator.
            continue;
        }
        // In a + b - c the finished call becomes the left operand of the minus, with its type read
        // from the mark just set. Going back to ls also reaches sums inside the parentheses of
        // either side.
        i = ls;
    }
}

void Translator::DecimalAggregates() {
    for (std::size_t i = 0; i + 1 < t_.size(); ++i) {
        if (!(IsKw(t_, i, "SUM") || IsKw(t_, i, "AVG")) || !IsOp(t_, i + 1, "(") || IsKw(t_, i + 2, "DISTINCT"))
            continue;
        std::size_t close = Close(t_, i + 1);
        if (close >= t_.size())
            continue;
        auto args = SplitCommas(t_, i + 2, close);
        if (args.size() != 1)
            continue;
        // Only an amount is rewritten: for a DECIMAL(10,2) column SUM(x) becomes kel_decsum(x, 2).
        // Whole and real numbers stay with SQLite's aggregates.
        ValueType v = TypeOf(args[0].first, args[0].second);
        if (v.number != ValueType::Decimal)
            continue;
        bool sum = t_[i].up == "SUM";
        t_[i] = Make(Tk::Ident, sum ? "kel_decsum" : "kel_decavg", t_[i].src, t_[i].space);
        t_[i].number = ValueType::Decimal;
        t_[i].scale = v.scale;
        // The scale goes in directly before the closing parenthesis. The name was replaced in
        // place, so close is still the right index.
        t_.insert(t_.begin() + static_cast<long>(close), Opaque(", " + std::to_string(v.scale), t_[close].src, false));
    }
}

// A select item that is a condition: a comparison, or a keyword that makes
// one, outside parentheses and CASE.
bool Translator::IsBoolean(std::size_t from, std::size_t end) const {
    static const char* const ops[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>", "=="};
    static const char* const words[] = {"LIKE", "IN", "BETWEEN", "IS", "EXISTS", "NOT", "AND", "OR"};
    int depth = 0;
    for (std::size_t i = from; i < end; ++i) {
        // CASE and END count like parentheses: CASE WHEN a = 1 THEN 2 END contains a comparison,
        // yet its result is a value.
        if (IsOp(t_, i, "(") || IsKw(t_, i, "CASE"))
            ++depth;
        else if (IsOp(t_, i, ")") || IsKw(t_, i, "END"))
            --depth;
        else if (depth == 0) {
            for (const char* op : ops)
                if (IsOp(t_, i, op))
                    return true;
            for (const char* word : words)
                if (IsKw(t_, i, word))
                    return true;
        }
    }
    return false;
}

namespace {

// The type of a value that is one of several (the results of a CASE, the
// arguments of COALESCE), as Firebird describes it: dates of one kind keep
// it, whole numbers stay whole, an amount among them gives an amount of the
// largest scale, a real number a real one; anything else is text. Unknown
// types (a NULL) do not count.
std::string JoinTypes(const std::vector<std::string>& types) {
    // Holds the type while all known ones are spelled alike, and a single blank once two differ.
    // Equal types are thus answered unchanged, and no known type at all gives an empty text.
    std::string only;
    DateKind date = DateKind::None;
    bool dates = false, numbers = false, text = false, real = false, amount = false, wide = false;
    int scale = 0, length = 1;
    for (const std::string& type : types) {
        if (type.empty())
            continue;
        if (only.empty())
            only = type;
        else if (only != type)
            only = " ";
        const ValueType v = ValueTypeOfDecl(type);
        const std::string up = Upper(type);
        if (v.date != DateKind::None) {
            // The first date sets the kind. Any later one of another kind turns the result into
            // DateTime, and it stays so.
            date = !dates || date == v.date ? v.date : DateKind::DateTime;
            dates = true;
        } else if (v.number != ValueType::Unknown) {
            numbers = true;
            real = real || v.number == ValueType::Float;
            amount = amount || v.number == ValueType::Decimal;
            // A whole type not spelled INT... or SMALLINT, such as DECIMAL(19,0), may hold more
            // than an INTEGER, so the joined type must be the wider one.
            wide = wide || (v.number == ValueType::Integer && up.rfind("INT", 0) != 0 && up.rfind("SMALLINT", 0) != 0);
            scale = std::max(scale, v.scale);
        } else {
            text = true;
            int n = 0;
            if (std::size_t open = up.find('('); open != std::string::npos)
                std::sscanf(up.c_str() + open + 1, "%d", &n);
            // A text type without a length counts as 254, so it is not cut to the length of a
            // shorter one beside it.
            length = std::max(length, n > 0 ? n : 254);
        }
    }
    if (only != " ")
        return only;
    // VARCHAR(3) with VARCHAR(10) gives VARCHAR(10). Text mixed with numbers or dates, or dates
    // with numbers, gets 254.
    if (text || (dates && numbers))
        return "VARCHAR(" + std::to_string(text && !dates && !numbers ? length : 254) + ")";
    if (dates)
        return DateDeclType(date);
    // The order matters: a real number outweighs an amount, and an amount outweighs whole numbers,
    // so INTEGER with DECIMAL(10,2) gives DECIMAL(18,2).
    if (real)
        return "DOUBLE";
    if (amount)
        return "DECIMAL(18," + std::to_string(scale) + ")";
    return wide ? "DECIMAL(19,0)" : "INTEGER";
}

}  // namespace

// For values that JoinTypes will combine. InferType calls a lone 2.5 DOUBLE, which would turn a
// whole group of amounts into real numbers.
std::string Translator::ResultType(std::size_t from, std::size_t end) {
    // A number with a point among other results is an amount of its digits,
    // as Firebird takes 2.5 for NUMERIC(2,1).
    if (end - from == 1 && t_[from].kind == Tk::Number && t_[from].text.find_first_of("eE") == std::string::npos)
        if (std::size_t point = t_[from].text.find('.'); point != std::string::npos)
            return "DECIMAL(18," + std::to_string(t_[from].text.size() - point - 1) + ")";
    return InferType(from, end);
}

// Answers the type as declaration text, empty when it is not known. The checks run from single
// tokens over CASE and open operators to calls, and a later one relies on the earlier ones having
// found nothing.
std::string Translator::InferType(std::size_t from, std::size_t end) {
    if (from >= end)
        return "";
    if (end - from == 1) {
        const Token& tok = t_[from];
        if (tok.type != DateKind::None)
            return DateDeclType(tok.type);
        if (tok.kind == Tk::Number) {
            if (tok.text.find_first_of(".eE") != std::string::npos)
                return "DOUBLE";
            // What an INTEGER cannot hold gets the digits of a 64-bit
            // number, as Firebird describes such a literal.
            const bool wide = tok.text.size() > 10 || (tok.text.size() == 10 && tok.text > "2147483647");
            // Numbers of ten digits are compared as text, which orders them rightly because the
            // lengths are equal: 2147483648 is already wide.
            return wide ? "DECIMAL(19,0)" : "INTEGER";
        }
        // An empty string is given length 1, so VARCHAR(0) is never declared.
        if (tok.kind == Tk::String)
            return "VARCHAR(" + std::to_string(std::max<std::size_t>(tok.text.size(), 1)) + ")";
        std::string type = ColumnType(nullptr, tok);
        // A blank stands for no usable type here. Passed on as it is, JoinTypes would count it as
        // text.
        return type == " " ? "" : type;
    }
    if (end - from == 3 && IsOp(t_, from + 1, ".")) {
        std::string type = ColumnType(&t_[from], t_[from + 2]);
        return type == " " ? "" : type;
    }
    if (IsKw(t_, from, "SELECT")) {
        // A subquery has the type of its one select item.
        std::size_t items = from + 1;
        if (IsKw(t_, items, "DISTINCT") || IsKw(t_, items, "ALL"))
            ++items;
        auto list = SplitCommas(t_, items, FindKw(t_, items, end, {"FROM"}));
        return list.empty() ? "" : InferType(list[0].first, ItemEnd(list[0].first, list[0].second));
    }
    if (IsKw(t_, from, "CASE") && FactorEnd(from) == end) {
        std::vector<std::string> types;
        for (const auto& [a, b] : CaseResults(from))
            types.push_back(ResultType(a, b));
        return JoinTypes(types);
    }
    // Operators at depth 0 decide before functions.
    int depth = 0;
    // Without this scan F(a) || G(b) would go on to the checks for a single call, which do not fit
    // it. A sign at the very start is not counted as arithmetic.
    bool concat = false, arithmetic = false;
    for (std::size_t i = from; i < end; ++i) {
        if (IsOp(t_, i, "(") || IsKw(t_, i, "CASE"))
            ++depth;
        else if (IsOp(t_, i, ")") || IsKw(t_, i, "END"))
            --depth;
        else if (depth == 0 && IsOp(t_, i, "||"))
            concat = true;
        else if (depth == 0 && i > from && (IsOp(t_, i, "+") || IsOp(t_, i, "-") || IsOp(t_, i, "*") || IsOp(t_, i, "/")))
            arithmetic = true;
    }
    // Concatenation outweighs arithmetic, so a || b + 1 is text.
    if (concat)
        return "VARCHAR(254)";
    // Sums that Arithmetic rewrote are calls by now, with their operands inside parentheses. What
    // still shows an operator here, even a whole qty + 1, is declared real.
    if (arithmetic)
        return "DOUBLE";
    if (IsOp(t_, from, "-") || IsOp(t_, from, "+")) {
        // A sign makes a number of whatever follows it.
        const std::string operand = InferType(from + 1, end);
        const std::string up = Upper(operand);
        const bool number = up == "INTEGER" || up == "SMALLINT" || up == "DOUBLE" || up.rfind("DECIMAL", 0) == 0;
        // Thus -x keeps DECIMAL(10,2) for an amount, but gives DOUBLE when x is text or of unknown
        // type.
        return number ? operand : "DOUBLE";
    }
    // Stripping the parentheses is also how a subquery gets to the SELECT check above.
    if (IsOp(t_, from, "(") && Close(t_, from) + 1 == end)
        return InferType(from + 1, end - 1);
    if (t_[from].kind == Tk::Ident && IsOp(t_, from + 1, "(") && Close(t_, from + 1) + 1 == end) {
        const Token& fn = t_[from];
        if (fn.type != DateKind::None)
            return DateDeclType(fn.type);
        // The marks left by the rewriting passes decide before the name does. An amount gets 18
        // digits and its own scale, so kel_decsum with scale 2 is DECIMAL(18,2).
        if (fn.number == ValueType::Decimal)
            return "DECIMAL(18," + std::to_string(fn.scale) + ")";
        if (fn.number == ValueType::Integer)
            return "INTEGER";
        if (fn.number == ValueType::Float)
            return "DOUBLE";
        if (fn.up == "KEL_BOOL")
            return "CHAR(1)";
        auto args = SplitCommas(t_, from + 2, end - 1);
        std::string name = fn.up;
        if (name == "COUNT")
            return "INTEGER";
        // With more than one argument MIN and MAX choose among values in a row, and are joined
        // further down.
        if ((name == "SUM" || name == "MIN" || name == "MAX") && args.size() == 1)
            return InferType(args[0].first, args[0].second);
        if (name == "AVG" || name == "TOTAL" || name == "ROUND")
            return "DOUBLE";
        if (name == "LENGTH" || name == "INSTR")
            return "INTEGER";
        if ((name == "ABS" || name == "NULLIF") && !args.empty())
            return InferType(args[0].first, args[0].second);
        // The comma of DECIMAL(10,2) lies inside parentheses, so x AS DECIMAL(10,2) is still one
        // argument.
        if (name == "CAST" && args.size() == 1) {
            const std::size_t as = FindKw(t_, args[0].first, args[0].second, {"AS"});
            std::string type;
            // Puts the type together from its tokens, with a blank just between two names: DOUBLE
            // PRECISION keeps its blank, DECIMAL(10,2) gets none. Without an AS the loop does not
            // run and the type stays empty.
            for (std::size_t i = as + 1; i < args[0].second; ++i)
                type += (i > as + 1 && t_[i].kind == Tk::Ident && t_[i - 1].kind == Tk::Ident ? " " : "") + t_[i].text;
            return type;
        }
        // One of the values: the results of KEL_IF, the arguments of the others.
        const std::size_t first = name == "KEL_IF" || name == "IIF" ? 1 : 0;
        if (name == "KEL_IF" || name == "IIF" || name == "COALESCE" || name == "IFNULL" ||
            ((name == "MIN" || name == "MAX") && args.size() > 1)) {
            std::vector<std::string> types;
            // ResultType makes COALESCE(qty, 2.5) with an INTEGER qty a DECIMAL(18,1). With
            // InferType it would be DOUBLE.
            for (std::size_t a = first; a < args.size(); ++a)
                types.push_back(ResultType(args[a].first, args[a].second));
            return JoinTypes(types);
        }
        // The table is searched by the SQLite name, because the tokens may already hold that name.
        // Entries with an empty type are passed over, and the answer is then unknown.
        for (const auto& [at, info] : AtFunctions())
            if (Upper(info.sqlite) == name && *info.type)
                return info.type;
    }
    return "";
}

}  // namespace sb::dialect
