// Selects: their tables, SELECT ... INTO, ROWID, the (+) outer joins, the
// Czech order of ORDER BY and the select list as the caller sees it.

#include "SbDialect_p.h"

#include "SbText.h"

#include <algorithm>
#include <set>

namespace sb::dialect {

// SQLBase takes the INTO list after the select list, after FROM or at the
// end of the statement.
void Translator::SelectInto(std::size_t select) {
    // Takes the first INTO outside parentheses, stores its variables in r_.into in upper case and
    // in order, and cuts the list out of the statement. It has to run before Binds, which turns
    // Bind tokens into Opaque ones: the list would then look empty and fail.
    int depth = 0;
    for (std::size_t into = select + 1; into < t_.size(); ++into) {
        if (IsOp(t_, into, "("))
            ++depth;
        else if (IsOp(t_, into, ")"))
            --depth;
        if (depth != 0 || !IsKw(t_, into, "INTO"))
            continue;
        std::size_t end = into + 1;
        // After each variable the loop goes on only if a comma and another variable follow. In
        // "INTO :a, :b FROM" it stops at FROM; in "INTO :a, x" it stops at the comma, which the
        // check below refuses.
        while (end < t_.size() && t_[end].kind == Tk::Bind) {
            r_.into.push_back(Upper(t_[end].text));
            ++end;
            if (!IsOp(t_, end, ",") || end + 1 >= t_.size() || t_[end + 1].kind != Tk::Bind)
                break;
            ++end;
        }
        if (end == into + 1)
            Fail("INTO očekává proměnné", into + 1 < t_.size() ? t_[into + 1].src : t_[into].src);
        if (end < t_.size() && end > 0 && IsOp(t_, end, ","))
            Fail("INTO očekává proměnné", t_[end].src);
        // The token that moves up takes over the space before INTO, so that it does not run into
        // the text before the list.
        if (end < t_.size())
            t_[end].space = t_[end].space || t_[into].space;
        t_.erase(t_.begin() + static_cast<long>(into), t_.begin() + static_cast<long>(end));
        return;
    }
}

// SET, VALUES and SELECT are in the list as well, so a table list also ends where an UPDATE or
// INSERT goes on.
std::size_t Translator::ClauseEnd(std::size_t from) const {
    return FindKw(t_, from, t_.size(),
                  {"WHERE", "GROUP", "HAVING", "ORDER", "UNION", "INTERSECT", "EXCEPT", "FOR", "LIMIT", "SET",
                   "VALUES", "SELECT"});
}

// Appends to tables_ and r_.tables without clearing them. "ORDERS O, ITEMS" gives ORDERS with the
// alias O, and ITEMS with none. A subquery gives an entry with an empty name and goes into tables_
// only; what it reads itself is left to InnerTables.
void Translator::CollectTables(std::size_t from, std::size_t end) {
    end = std::min(end, t_.size());
    // Words that may follow a table without being its alias; otherwise "A LEFT JOIN B" would give
    // A the alias LEFT.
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
        // With no alias found the answer is i itself, so the caller's loop goes on right after the
        // table.
        return i;
    };
    // True at the start and after a comma or JOIN, where a table comes next. Other tokens clear
    // it, so the columns of an ON condition are not taken for tables.
    bool expectName = true;
    for (std::size_t i = from; i < end; ++i) {
        if (IsOp(t_, i, "(")) {
            // An unclosed parenthesis gives t_.size() and ends the walk here, just as one that
            // closes beyond the range does.
            std::size_t close = Close(t_, i);
            if (close >= end)
                return;
            // Where a table is due the parenthesis is a subquery; elsewhere, as after ON or USING,
            // it is skipped whole.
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

// Borrows CollectTables, which writes to tables_ and r_.tables, so both are put aside first and
// restored at the end. What it gathers replaces innerTables_, and the tables the statement reports
// stay as they were.
void Translator::InnerTables() {
    std::vector<TableRef> outer;
    outer.swap(tables_);
    std::vector<std::string> named = r_.tables;
    int depth = 0;
    for (std::size_t i = 0; i < t_.size(); ++i) {
        if (IsOp(t_, i, "("))
            ++depth;
        else if (IsOp(t_, i, ")"))
            --depth;
        else if (depth > 0 && IsKw(t_, i, "FROM")) {
            // Looks for the ")" that closes the parenthesis around this FROM. Pairs opened after
            // FROM raise inner and lower it again, so the first ")" met with inner at 0 is the
            // one. The table list must not run past it into the outer query.
            std::size_t close = i;
            for (int inner = 0; close < t_.size(); ++close) {
                if (IsOp(t_, close, "("))
                    ++inner;
                else if (IsOp(t_, close, ")") && inner-- == 0)
                    break;
            }
            CollectTables(i + 1, std::min(ClauseEnd(i + 1), close));
        }
    }
    innerTables_.swap(tables_);
    tables_.swap(outer);
    r_.tables = named;
}

// Expects the qualifier in upper case. The statement's own tables go before those of subqueries,
// and the first match wins. A table is found by its name even when it has an alias, the alias of a
// subquery gives an empty name, and an unknown qualifier comes back unchanged, to be tried as a
// table name.
std::string Translator::TableOf(const std::string& qualifier) const {
    for (const auto* list : {&tables_, &innerTables_})
        for (const TableRef& ref : *list)
            if (ref.alias == qualifier || (ref.alias.empty() && ref.name == qualifier) || ref.name == qualifier)
                return ref.name;
    return qualifier;
}

// An empty answer means that no such column was found. A column that exists without a declared
// type answers a single space instead, so that the search stops at it and does not take the type
// of a like-named column in another table.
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
    // Without a qualifier the first table that has the column decides, the statement's own tables
    // before those of subqueries. Subqueries in FROM have no name to look up and are passed over.
    for (const auto* list : {&tables_, &innerTables_})
        for (const TableRef& ref : *list)
            if (!ref.name.empty()) {
                std::string type = find(ref.name);
                if (!type.empty())
                    return type;
            }
    return "";
}

// Both the ROWID given out by RowIdItems and the check made by RowIdConditions get their column
// list here. They have to name the same columns in the same order, or a ROWID read earlier would
// no longer match its row.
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
    // No columns means that the schema does not know the table, and a hash of nothing could not
    // tell one row from another.
    if (first)
        Fail("ROWID neznámé tabulky " + table, 0);
    return out + ")";
}

// Goes from the last item to the first, because O.ROWID shrinks from three tokens to one and would
// shift the ranges of the items after it. With ORDERS O, the item O.ROWID becomes
// kel_rowid(O.rowid, kel_rowhash(...)) AS ROWID.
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
        // Whatever follows ROWID in the item stays behind the call, so AS ROWID is added only when
        // nothing follows.
        bool alias = col + 1 < e;
        std::string table;
        // A bare ROWID belongs to the first table of FROM; if that is a subquery, the item is left
        // alone. The alias is preferred because SQLite no longer accepts the table's own name once
        // it has one.
        if (qualifier.empty()) {
            if (tables_.empty() || tables_.front().name.empty())
                continue;
            table = tables_.front().name;
            qualifier = tables_.front().alias.empty() ? tables_.front().name : tables_.front().alias;
        } else {
            table = TableOf(Upper(qualifier));
        }
        // Opaque text is final UTF-8 while token text is Windows-1250, hence the conversion.
        std::string q = ToUtf8(qualifier);
        std::string text = "kel_rowid(" + q + ".rowid, " + RowHash(q, table) + ")";
        if (!alias)
            text += " AS ROWID";
        Token tok = Opaque(text, t_[s].src, t_[s].space);
        t_.erase(t_.begin() + static_cast<long>(s), t_.begin() + static_cast<long>(col) + 1);
        t_.insert(t_.begin() + static_cast<long>(s), tok);
    }
}

// Turns a comparison of ROWID with a value, written either way round, into one Opaque token that
// finds the row by its number and then checks its contents. A variable is recognised only as an
// Opaque token, so Binds has to run first.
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
        // [s, e) becomes the whole comparison. In "O.ROWID = ?1" it runs from O to the value; in
        // "?1 = O.ROWID" s moves back two tokens to the value and e ends just after ROWID.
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
        // An Opaque value is already SQLite text, while a string still has to be written out by
        // Emit. The text is copied here because value refers to a token that the erase below
        // removes.
        std::string v = value.kind == Tk::String ? Emit(t_, valueAt, valueAt + 1, nullptr) : value.text;
        // The value stands in the text twice. A variable may do so because ?1 is numbered and both
        // places read the same parameter.
        std::string text = "(" + uq + ".rowid = kel_rowid_id(" + v + ") AND kel_rowcheck(" + RowHash(uq, table) +
                           ", " + v + "))";
        Token tok = Opaque(text, t_[s].src, t_[s].space);
        t_.erase(t_.begin() + static_cast<long>(s), t_.begin() + static_cast<long>(e));
        t_.insert(t_.begin() + static_cast<long>(s), tok);
        // The e - s tokens became one, so the end of the range moves by the difference: five
        // tokens of "O.ROWID = ?1" shorten it by four.
        end -= e - s - 1;
        r_.rowidCondition = true;
        i = s;
    }
}

// Splits WHERE at its ANDs, moves each condition marked (+) into a LEFT JOIN of the table it
// marks, and writes both clauses anew. "FROM A, B WHERE A.ID = B.ID(+) AND A.N > 5" becomes "FROM
// A LEFT JOIN B ON (A.ID = B.ID) WHERE A.N > 5". Without a marker nothing changes.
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
            // The first AND after BETWEEN belongs to it, so "A BETWEEN 1 AND 5 AND B = 2" gives
            // two conditions, not three.
            if (between) {
                between = false;
                continue;
            }
            conjuncts.emplace_back(start, i);
            start = i + 1;
        } else if (depth == 0 && IsKw(t_, i, "OR")) {
            // Conditions can be moved one by one only while they are joined by AND, so an OR
            // outside parentheses ends the pass, with an error if a marker came before it.
            if (any)
                Fail("(+) uvnitř OR", t_[i].src);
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
        // One to three tokens allow "T", "T A" and "T AS A". Joins and subqueries are refused,
        // since the list is rebuilt below from these ranges.
        if (e - s < 1 || e - s > 3 || t_[s].kind != Tk::Ident)
            Fail("(+) vyžaduje prostý seznam tabulek", t_[s].src);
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
        // Unmarked conditions stay in WHERE, where they filter the joined rows. In an ON clause
        // they would merely decide which rows match.
        if (mark == e) {
            keep.emplace_back(s, e);
            continue;
        }
        // The column before (+) names the optional table.
        if (mark == s || (t_[mark - 1].kind != Tk::Ident && t_[mark - 1].kind != Tk::QuotedIdent))
            Fail("(+) musí následovat sloupec", t_[mark].src);
        std::string table;
        if (mark >= s + 3 && IsOp(t_, mark - 2, ".")) {
            table = TableOf(t_[mark - 3].up);
        } else {
            // An unqualified column belongs to the first table of the FROM list that has it.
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
            Fail("(+) neoznačuje žádnou tabulku klauzule FROM", t_[mark].src);
        // The condition without its marker.
        std::pair<std::size_t, std::size_t> cond{s, e};
        // The marker is blanked, not erased: three tokens without text keep the ranges stored in
        // conjuncts and list valid until the new text is written.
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
    // Tables without a marked condition come first, since SQLite joins from left to right and an
    // ON condition can then refer to them.
    for (const Item& item : list)
        if (item.on.empty()) {
            fromText += (first ? "" : ", ") + Emit(t_, item.range.first, item.range.second, nullptr);
            first = false;
        }
    // If each table is optional, there is none left to start the joins from.
    if (first)
        Fail("(+) u všech tabulek", t_[from].src);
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
    // FROM up to whereEnd shrinks to one or two Opaque tokens, and what follows, such as GROUP or
    // ORDER, is kept. A pass that reads single tokens of these clauses, as RowIdConditions does,
    // has to come before.
    replaced.insert(replaced.end(), t_.begin(), t_.begin() + static_cast<long>(from));
    replaced.push_back(Opaque(fromText, fromSrc, false));
    if (!whereText.empty())
        replaced.push_back(Opaque(whereText, whereSrc, false));
    replaced.insert(replaced.end(), t_.begin() + static_cast<long>(whereEnd), t_.end());
    t_ = std::move(replaced);
}

namespace {

// The columns the condition holds to one value: a term "column = value"
// (a bind variable, string or number) of a condition that is only ANDs.
std::vector<std::string> ColumnsOfOneValue(const Tokens& t, std::size_t from, std::size_t end) {
    // An OR outside parentheses gives an empty list, because no term then has to hold for every
    // row. BETWEEN's own AND is split too, but neither "A BETWEEN 1" nor "5" has the form sought,
    // so nothing false is added.
    std::vector<std::string> columns;
    std::vector<Range> terms;
    int depth = 0;
    std::size_t start = from;
    for (std::size_t i = from; i < end; ++i) {
        if (IsOp(t, i, "("))
            ++depth;
        else if (IsOp(t, i, ")"))
            --depth;
        else if (depth == 0 && IsKw(t, i, "OR"))
            return {};
        else if (depth == 0 && IsKw(t, i, "AND")) {
            terms.emplace_back(start, i);
            start = i + 1;
        }
    }
    terms.emplace_back(start, end);
    // A bind variable is "?n" by now.
    auto isValue = [&](std::size_t i) {
        return t[i].kind == Tk::String || t[i].kind == Tk::Number ||
               (t[i].kind == Tk::Opaque && t[i].text.size() >= 2 && t[i].text[0] == '?');
    };
    for (auto [s, e] : terms) {
        // Exactly three tokens pass, so "NOT A = 1" and qualified columns are left out. Missing
        // one merely costs the shortcut in OrderBy.
        if (e - s != 3 || !IsOp(t, s + 1, "="))
            continue;
        if (t[s].kind == Tk::Ident && isValue(s + 2))
            columns.push_back(t[s].up);
        else if (t[s + 2].kind == Tk::Ident && isValue(s))
            columns.push_back(t[s + 2].up);
    }
    return columns;
}

}  // namespace

// Adds COLLATE KELCZ to the items of ORDER BY, except where the order cannot depend on it. It
// reads the WHERE clause after Binds has made "?n" of the variables.
void Translator::OrderBy(std::size_t select, std::size_t order) {
    if (!IsKw(t_, order + 1, "BY"))
        return;
    std::size_t end = FindKw(t_, order + 2, t_.size(), {"LIMIT", "FOR", "OFFSET"});
    // An item of one value in every row, or a column of numbers, orders the
    // same by any collation: without one, an index can give the order.
    // Only a column of the table, not an item of the select list named so.
    std::vector<std::string> oneValue, named;
    const bool compound = FindKw(t_, select + 1, order, {"UNION", "INTERSECT", "EXCEPT"}) < order;
    std::size_t from = FindKw(t_, select + 1, order, {"FROM"});
    // A last name after something else is taken for the item's name. With "UPPER(N) N", ORDER BY N
    // sorts by the item, so the type of the column N proves nothing. "DISTINCT N" counts as named
    // too, which only costs the shortcut.
    for (auto [s, e] : SplitCommas(t_, select + 1, from))
        if (e - s >= 2 && t_[e - 1].kind == Tk::Ident && !IsOp(t_, e - 2, "."))
            named.push_back(t_[e - 1].up);
    std::size_t where = from < order ? FindKw(t_, from + 1, order, {"WHERE"}) : order;
    if (where < order && !compound)
        oneValue = ColumnsOfOneValue(t_, where + 1, FindKw(t_, where + 1, order, {"GROUP", "HAVING"}));
    // In a compound select the names stand for result columns, so the shortcut is off there.
    auto plainColumn = [&](std::size_t s, std::size_t at) {
        return at - s == 1 && t_[s].kind == Tk::Ident && !compound &&
               std::find(named.begin(), named.end(), t_[s].up) == named.end();
    };
    auto items = SplitCommas(t_, order + 2, end);
    // From the last item, so that an insert moves none still to come.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto [s, e] = *it;
        std::size_t at = e;
        // The collation must stand before the direction: for "N DESC NULLS LAST" at steps back to
        // just after N, giving "N COLLATE KELCZ DESC NULLS LAST".
        while (at > s && (IsKw(t_, at - 1, "ASC") || IsKw(t_, at - 1, "DESC") || IsKw(t_, at - 1, "FIRST") ||
                          IsKw(t_, at - 1, "LAST") || IsKw(t_, at - 1, "NULLS")))
            --at;
        bool hasCollate = false;
        for (std::size_t i = s; i < e; ++i)
            hasCollate = hasCollate || IsKw(t_, i, "COLLATE");
        if (at == s || hasCollate)
            continue;
        if (plainColumn(s, at) &&
            (std::find(oneValue.begin(), oneValue.end(), t_[s].up) != oneValue.end() ||
             TypeOfToken(t_[s], nullptr).number != ValueType::Unknown))
            continue;
        t_.insert(t_.begin() + static_cast<long>(at), Opaque("COLLATE KELCZ", t_[at - 1].src, true));
    }
}

// "PRICE AS P" ends before AS and "PRICE P" before P. A last identifier is no name when it belongs
// to the expression: in "A + B" the token before it ends no operand, in "T.A" it is a point, and
// END closes a CASE.
std::size_t Translator::ItemEnd(std::size_t from, std::size_t end) const {
    if (end - from >= 2 && IsKw(t_, end - 2, "AS"))
        return end - 2;
    if (end - from >= 2 && (t_[end - 1].kind == Tk::Ident || t_[end - 1].kind == Tk::QuotedIdent) &&
        !IsKeyword(t_[end - 1]) && !IsKw(t_, end - 1, "END") && EndsOperand(t_[end - 2]) && !IsOp(t_, end - 2, "."))
        return end - 1;
    return end;
}

// Fills r_.items with the name and type of each column. It relies on Select having set hiddenRowid
// and on tables_ for the types.
void Translator::Items(std::size_t select) {
    std::size_t s = select + 1;
    if (IsKw(t_, s, "DISTINCT") || IsKw(t_, s, "ALL"))
        ++s;
    std::size_t e = FindKw(t_, s, t_.size(), {"FROM"});
    // Select put the row number right before FROM as a single token, comma included, so one step
    // back leaves it out.
    if (r_.hiddenRowid)
        --e;  // the row number is no item of the caller's
    auto ranges = SplitCommas(t_, s, e);
    std::vector<SelectItem> items;
    // From the last, so that a wrapped item moves none still to come.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        auto [a, b] = *it;
        SelectItem item;
        const std::size_t exprEnd = ItemEnd(a, b);
        // The name is read before Wrap below, which adds tokens and would make b point elsewhere.
        if (exprEnd < b)
            item.name = t_[b - 1].kind == Tk::Ident ? t_[b - 1].up : t_[b - 1].text;
        if (IsOp(t_, exprEnd - 1, "*")) {
            item.star = exprEnd - a == 1 || (exprEnd - a == 3 && IsOp(t_, a + 1, "."));
        }
        if (item.name.empty() && !item.star) {
            bool plain = exprEnd - a == 1 || (exprEnd - a == 3 && IsOp(t_, a + 1, "."));
            // An unnamed expression is called by its own source text in upper case, cut from sql_
            // because the tokens may already be rewritten. The text runs to the start of the next
            // token, so "a+b , c" first gives "a+b " and the trailing space is trimmed. A plain
            // column keeps an empty name.
            if (!plain) {
                int from = t_[a].src;
                int to = exprEnd < t_.size() ? t_[exprEnd].src : static_cast<int>(sql_.size());
                std::string text = sql_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
                while (!text.empty() && (text.back() == ' ' || text.back() == ','))
                    text.pop_back();
                item.name = Upper(text);
            }
        }
        if (!item.star && exprEnd > a && IsBoolean(a, exprEnd)) {
            // A condition as an item reads as yes or no, as Firebird's do.
            Wrap(a, exprEnd, "kel_bool");
            item.declType = "CHAR(1)";
        } else if (!item.star) {
            item.declType = InferType(a, exprEnd);
        }
        items.push_back(item);
    }
    // The items were gathered from last to first and are turned round here.
    r_.items.assign(items.rbegin(), items.rend());
}

// The order of steps matters: the tables are collected first because the ROWID and (+) passes look
// them up, and ROWID conditions are rewritten before OuterJoins folds the WHERE clause into
// finished text. Nearly each step changes the number of tokens, so positions are searched anew
// instead of kept.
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
            // A ROWID without a qualifier in WHERE means the first table, as it does in the select
            // list.
            std::string q = tables_.empty() ? "" : (tables_.front().alias.empty() ? tables_.front().name : tables_.front().alias);
            RowIdConditions(where + 1, whereEnd, q);
            // RowIdConditions may have shortened the clause, so its end is sought again; from and
            // where lie before the changes and still hold.
            whereEnd = FindKw(t_, where + 1, t_.size(), {"GROUP", "HAVING", "ORDER", "UNION", "INTERSECT",
                                                        "EXCEPT", "LIMIT"});
            OuterJoins(from, where, where, whereEnd);
        }
    }
    std::size_t order = FindKw(t_, select + 1, t_.size(), {"ORDER"});
    if (order < t_.size())
        OrderBy(select, order);
    // A row number makes sense only where a result row is one row of one named table. Under
    // DISTINCT it would make every row different, and in a UNION it would add a column to one side
    // alone.
    bool plain = tables_.size() == 1 && !tables_.front().name.empty() && !IsKw(t_, select + 1, "DISTINCT") &&
                 FindKw(t_, select + 1, t_.size(), {"GROUP", "UNION", "INTERSECT", "EXCEPT"}) == t_.size();
    from = FindKw(t_, select + 1, t_.size(), {"FROM"});
    if (rowNumbers_ && plain && from < t_.size()) {
        const TableRef& table = tables_.front();
        std::string q = ToUtf8(table.alias.empty() ? table.name : table.alias);
        // "SELECT A FROM T" becomes "SELECT A, T.rowid FROM T". The number goes last so that the
        // caller's columns keep their places, and it must stay one token because Items steps back
        // by one.
        t_.insert(t_.begin() + static_cast<long>(from), Opaque(", " + q + ".rowid", t_[from].src, false));
        r_.hiddenRowid = true;
    }
}

}  // namespace sb::dialect
