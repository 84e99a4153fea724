// Operands and their types: date arithmetic and the declared types of
// expression columns.

#include "SbDialect_p.h"

#include "SbText.h"

#include <algorithm>

namespace sb::dialect {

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

}  // namespace sb::dialect
