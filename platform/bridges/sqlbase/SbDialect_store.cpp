// Values written by INSERT and UPDATE: each goes through the conversion of
// its column's type, which reads it as the type or refuses it, as SQLBase
// and Firebird do where SQLite would keep any value in any column.

#include "SbDialect_p.h"

#include "SbText.h"

namespace sb::dialect {
namespace {

// The conversion of a declared type, with its arguments after the value;
// empty for a type that takes any value.
std::pair<std::string, std::string> StoreFunction(const std::string& declType) {
    ValueType v = ValueTypeOfDecl(declType);
    switch (v.date) {
    case DateKind::Date:
        return {"kel_to_date", ""};
    case DateKind::Time:
        return {"kel_to_time", ""};
    case DateKind::DateTime:
        return {"kel_to_timestamp", ""};
    case DateKind::None:
        break;
    }
    switch (v.number) {
    case ValueType::Integer:
        if (v.precision > 0)  // DECIMAL(p,0)
            return {"kel_to_decimal", std::to_string(v.precision) + ", 0"};
        return {"kel_to_integer", ""};
    case ValueType::Decimal:
        return {"kel_to_decimal", std::to_string(v.precision) + ", " + std::to_string(v.scale)};
    case ValueType::Float:
        return {"kel_to_real", ""};
    case ValueType::Unknown:
        break;
    }
    return {};
}

}  // namespace

void Translator::WrapStores(const std::string& table, const std::vector<std::string>& columns,
                            const std::vector<Range>& values) {
    const auto& declared = schema_.TableColumns(table);
    // From the last value, so that wrapping moves none still to come.
    for (std::size_t k = std::min(columns.size(), values.size()); k-- > 0;) {
        auto [a, b] = values[k];
        if (a >= b || (b - a == 1 && (IsKw(t_, a, "NULL") || IsKw(t_, a, "DEFAULT"))))
            continue;
        for (const auto& [name, type] : declared) {
            if (name != columns[k])
                continue;
            auto [function, arguments] = StoreFunction(type);
            if (function.empty())
                break;
            // A number written out goes to an amount as its text: SQLite
            // would read it as a binary number first, with its last digits
            // changed beyond 15.
            if (function == "kel_to_decimal") {
                const bool signed_ = b - a == 2 && (IsOp(t_, a, "-") || IsOp(t_, a, "+"));
                if ((b - a == 1 || signed_) && t_[b - 1].kind == Tk::Number) {
                    const std::string text = (IsOp(t_, a, "-") ? "-" : "") + t_[b - 1].text;
                    const Token literal = Make(Tk::String, text, t_[a].src, t_[a].space);
                    t_.erase(t_.begin() + static_cast<long>(a), t_.begin() + static_cast<long>(b));
                    t_.insert(t_.begin() + static_cast<long>(a), literal);
                    b = a + 1;
                }
            }
            Wrap(a, b, function, arguments);
            break;
        }
    }
}

void Translator::StoreValues() {
    std::string table;
    std::vector<std::string> columns;
    auto columnName = [&](std::size_t i) { return t_[i].kind == Tk::Ident ? t_[i].up : Upper(t_[i].text); };
    if (r_.command == Command::Update) {
        std::size_t set = FindKw(t_, 1, t_.size(), {"SET"});
        if (tables_.empty() || tables_.front().name.empty() || set >= t_.size())
            return;
        table = tables_.front().name;
        std::size_t end = FindKw(t_, set + 1, t_.size(), {"WHERE"});
        std::vector<Range> values;
        for (auto [a, b] : SplitCommas(t_, set + 1, end)) {
            // column = value, the column perhaps qualified
            std::size_t name = a;
            if (IsOp(t_, a + 1, "."))
                name = a + 2;
            if (name + 1 >= b || !IsOp(t_, name + 1, "=") ||
                (t_[name].kind != Tk::Ident && t_[name].kind != Tk::QuotedIdent))
                continue;
            columns.push_back(columnName(name));
            values.emplace_back(name + 2, b);
        }
        NullEmptyValues(values);
        WrapStores(table, columns, values);
        return;
    }
    // INSERT INTO table [(columns)] VALUES (...)[, (...)] | SELECT ...
    if (r_.command != Command::Insert || !IsKw(t_, 1, "INTO") || t_.size() < 4 ||
        (t_[2].kind != Tk::Ident && t_[2].kind != Tk::QuotedIdent))
        return;
    table = columnName(2);
    std::size_t at = 3;
    if (IsOp(t_, at, "(")) {
        std::size_t close = Close(t_, at);
        if (close >= t_.size())
            return;
        for (auto [a, b] : SplitCommas(t_, at + 1, close))
            if (b - a == 1)
                columns.push_back(columnName(a));
            else
                return;  // not a list of names
        at = close + 1;
    } else {
        for (const auto& [name, type] : schema_.TableColumns(table))
            columns.push_back(name);
    }
    if (IsKw(t_, at, "VALUES")) {
        // Each row of values, from the last.
        std::vector<std::size_t> rows;
        for (std::size_t i = at + 1; i < t_.size() && IsOp(t_, i, "(");) {
            rows.push_back(i);
            std::size_t close = Close(t_, i);
            if (close >= t_.size())
                return;
            i = IsOp(t_, close + 1, ",") ? close + 2 : t_.size();
        }
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            const std::vector<Range> values = SplitCommas(t_, *row + 1, Close(t_, *row));
            NullEmptyValues(values);
            WrapStores(table, columns, values);
        }
        return;
    }
    if (IsKw(t_, at, "SELECT")) {
        std::size_t s = at + 1;
        if (IsKw(t_, s, "DISTINCT") || IsKw(t_, s, "ALL"))
            ++s;
        std::vector<Range> values;
        for (auto [a, b] : SplitCommas(t_, s, FindKw(t_, s, t_.size(), {"FROM", "UNION", "INTERSECT", "EXCEPT"}))) {
            // An item's alias is no part of its value.
            if (b - a >= 3 && IsKw(t_, b - 2, "AS"))
                b -= 2;
            values.emplace_back(a, b);
        }
        NullEmptyValues(values);
        WrapStores(table, columns, values);
    }
}

}  // namespace sb::dialect
