// Zero-length texts, which SQLBase takes for NULL: written into a column
// they store NULL, and a comparison with one holds for NULL (and for a
// zero-length text a function gives, or a row written before this rule).

#include "SbDialect_p.h"

#include <algorithm>

namespace sb::dialect {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsEmptyText(const Tokens& t, std::size_t i) {
    return i < t.size() && t[i].kind == Tk::String && t[i].text.empty();
}

bool IsEquality(const Tokens& t, std::size_t i) {
    return IsOp(t, i, "=") || IsOp(t, i, "==");
}

bool IsInequality(const Tokens& t, std::size_t i) {
    return IsOp(t, i, "<>") || IsOp(t, i, "!=");
}

// Operators that bind their operands before a comparison does.
bool BindsTighter(const Tokens& t, std::size_t i) {
    for (const char* op : {"||", "+", "-", "*", "/", "%", "&", "|"})
        if (IsOp(t, i, op))
            return true;
    return false;
}

bool IsPrimary(const Token& tok) {
    switch (tok.kind) {
    case Tk::Ident:
        return !IsKeyword(tok) && tok.up != "END" && tok.up != "CASE";
    case Tk::Op:
        return false;
    default:
        return true;
    }
}

// What may stand before a compared operand or after it: nothing, a
// keyword, a parenthesis or a comma.
bool IsBoundary(const Tokens& t, std::size_t i) {
    if (i >= t.size())
        return true;
    return IsKeyword(t[i]) || IsOp(t, i, "(") || IsOp(t, i, ")") || IsOp(t, i, ",") || IsOp(t, i, ";");
}

// Where the operand whose last token is at end starts; kNone when it is not
// one the rule can tell.
std::size_t ComparedStart(const Tokens& t, std::size_t end) {
    std::size_t i = end;
    for (;;) {
        std::size_t start = kNone;
        if (IsOp(t, i, ")")) {
            start = Open(t, i);
            if (start >= t.size())
                return kNone;
            if (start > 0 && t[start - 1].kind == Tk::Ident && IsPrimary(t[start - 1]))
                --start;  // a function's name
        } else if (IsKw(t, i, "END")) {
            int depth = 0;
            for (std::size_t k = i + 1; k-- > 0;) {
                if (IsKw(t, k, "END"))
                    ++depth;
                else if (IsKw(t, k, "CASE") && --depth == 0) {
                    start = k;
                    break;
                }
            }
            if (start == kNone)
                return kNone;
        } else if (IsPrimary(t[i])) {
            start = i;
            while (start >= 2 && IsOp(t, start - 1, ".") && IsPrimary(t[start - 2]))
                start -= 2;
        } else {
            return kNone;
        }
        // A sign of its own, where nothing before it ends an operand.
        if (start >= 1 && (IsOp(t, start - 1, "-") || IsOp(t, start - 1, "+")) &&
            (start < 2 || !EndsOperand(t[start - 2])))
            --start;
        if (start >= 2 && BindsTighter(t, start - 1) && EndsOperand(t[start - 2])) {
            i = start - 2;
            continue;
        }
        return start == 0 || IsBoundary(t, start - 1) ? start : kNone;
    }
}

// One past the operand that starts at start; kNone as above.
std::size_t ComparedEnd(const Tokens& t, std::size_t start) {
    std::size_t i = start;
    for (;;) {
        while (IsOp(t, i, "-") || IsOp(t, i, "+"))
            ++i;
        if (i >= t.size())
            return kNone;
        if (IsOp(t, i, "(")) {
            i = Close(t, i);
        } else if (IsKw(t, i, "CASE")) {
            i = CaseEnd(t, i);
        } else if (t[i].kind == Tk::Ident && IsPrimary(t[i]) && IsOp(t, i + 1, "(")) {
            i = Close(t, i + 1);
        } else if (IsPrimary(t[i])) {
            while (IsOp(t, i + 1, ".") && i + 2 < t.size() && IsPrimary(t[i + 2]))
                i += 2;
        } else {
            return kNone;
        }
        if (i >= t.size())
            return kNone;
        ++i;
        if (BindsTighter(t, i)) {
            ++i;
            continue;
        }
        return IsBoundary(t, i) ? i : kNone;
    }
}

}  // namespace

void Translator::EmptyComparisons() {
    if (std::none_of(t_.begin(), t_.end(), [](const Token& tok) { return tok.kind == Tk::String && tok.text.empty(); }))
        return;
    // The assignments of an UPDATE's SET list compare nothing.
    std::vector<std::size_t> assignments;
    if (r_.command == Command::Update) {
        std::size_t set = FindKw(t_, 1, t_.size(), {"SET"});
        if (set < t_.size())
            for (auto [a, b] : SplitCommas(t_, set + 1, FindKw(t_, set + 1, t_.size(), {"WHERE"}))) {
                std::size_t name = IsOp(t_, a + 1, ".") ? a + 2 : a;
                if (name + 1 < b)
                    assignments.push_back(name + 1);
            }
    }
    auto assignment = [&](std::size_t i) {
        return std::find(assignments.begin(), assignments.end(), i) != assignments.end();
    };
    // From the end, so that a rewrite moves nothing still to come.
    for (std::size_t k = t_.size(); k-- > 1;) {
        const bool equal = IsEquality(t_, k);
        if ((!equal && !IsInequality(t_, k)) || assignment(k))
            continue;
        std::size_t from = kNone, end = kNone, operandFrom = kNone, operandEnd = kNone;
        if (IsEmptyText(t_, k + 1) && (k + 2 >= t_.size() || !BindsTighter(t_, k + 2)) &&
            IsBoundary(t_, k + 2)) {
            operandFrom = ComparedStart(t_, k - 1);
            operandEnd = k;
            from = operandFrom;
            end = k + 2;
        } else if (IsEmptyText(t_, k - 1) && (k < 2 || IsBoundary(t_, k - 2))) {
            operandFrom = k + 1;
            operandEnd = ComparedEnd(t_, k + 1);
            from = k - 1;
            end = operandEnd;
        }
        if (from == kNone || operandFrom == kNone || operandEnd == kNone || operandFrom >= operandEnd)
            continue;
        const int src = t_[from].src;
        Tokens group;
        if (!equal) {
            group.push_back(Make(Tk::Op, "(", src, t_[from].space));
            group.push_back(Make(Tk::Ident, "NOT", src));
        }
        group.push_back(Make(Tk::Ident, "kel_empty", src, equal ? t_[from].space : true));
        group.push_back(Make(Tk::Op, "(", src));
        const std::size_t first = group.size();
        group.insert(group.end(), t_.begin() + static_cast<long>(operandFrom), t_.begin() + static_cast<long>(operandEnd));
        group[first].space = false;
        group.push_back(Make(Tk::Op, ")", t_[end - 1].src));
        if (!equal)
            group.push_back(Make(Tk::Op, ")", t_[end - 1].src));
        t_.erase(t_.begin() + static_cast<long>(from), t_.begin() + static_cast<long>(end));
        t_.insert(t_.begin() + static_cast<long>(from), group.begin(), group.end());
        k = from;
    }
}

void Translator::NullEmptyValues(const std::vector<Range>& values) {
    for (auto [a, b] : values)
        if (b == a + 1 && IsEmptyText(t_, a))
            t_[a] = Make(Tk::Ident, "NULL", t_[a].src, t_[a].space);
}

}  // namespace sb::dialect
