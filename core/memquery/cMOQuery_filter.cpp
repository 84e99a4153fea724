// Local filter of the in-memory query: the condition text of sWhere is read
// here and every visible row that fails it is set aside.
//
// The condition is parsed for real: OR binds looser than AND, parentheses
// group, and apostrophes quote values in which separators and operators are
// plain text. An item names a column on one side and a value on the other.

#include "cMOQuery.h"

#include "cMOQuery_compare.h"

#include "ApplicationServices.h"
#include "Conversions.h"
#include "CzCollation.h"
#include "CzText.h"
#include "Dialogs.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "SysStrings.h"

#include <cstring>

namespace {

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Where word stands in text outside apostrophes (from 0), npos when nowhere;
// a word of letters must stand alone.
std::size_t FindOutsideQuotes(const std::string& text, const std::string& word) {
    const bool alone = IsWordChar(word.front());
    bool quoted = false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (text[i] == '\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || text.compare(i, word.size(), word) != 0)
            continue;
        if (alone && ((i > 0 && IsWordChar(text[i - 1])) ||
                      (i + word.size() < text.size() && IsWordChar(text[i + word.size()]))))
            continue;
        return i;
    }
    return std::string::npos;
}

// The pieces of text between the separators that stand outside apostrophes
// and parentheses.
std::vector<std::string> SplitTopLevel(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    bool quoted = false;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            ++depth;
        } else if (!quoted && c == ')') {
            --depth;
        } else if (!quoted && depth == 0 && text.compare(i, separator.size(), separator) == 0) {
            parts.push_back(text.substr(start, i - start));
            i += separator.size() - 1;
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The text between an opening parenthesis at its start and the matching one
// at its end, when it is such a group.
bool GroupInside(const std::string& text, std::string& inside) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    bool quoted = false;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')' && --depth == 0 && i + 1 < text.size())
            return false;
    }
    inside = text.substr(1, text.size() - 2);
    return true;
}

const char* const kOperators[] = {">=", "<=", "<>", "=", ">", "<", "LIKE"};
const char* const kSubstringOperators[] = {">=", "<=", "<>", "=", ">", "<"};

std::string Mirrored(const std::string& op) {
    if (op == ">=")
        return "<=";
    if (op == "<=")
        return ">=";
    if (op == ">")
        return "<";
    if (op == "<")
        return ">";
    return op;
}

// c is the comparison of the left side with the right one.
bool Holds(const std::string& op, int c) {
    if (op == "=")
        return c == 0;
    if (op == ">")
        return c > 0;
    if (op == "<")
        return c < 0;
    if (op == ">=")
        return c >= 0;
    if (op == "<=")
        return c <= 0;
    return c != 0;  // "<>"
}

bool IsComparison(const std::string& op) {
    return op == "=" || op == ">" || op == "<" || op == ">=" || op == "<=" || op == "<>";
}

template <class T>
int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

enum TConditionKind { ckCompare, ckSubstring, ckIsNull, ckIsNotNull, ckNoTest };

// One condition, held as value, operator, cell: a condition written with
// the column on the left has its operator mirrored.
struct TCondition {
    TConditionKind Kind = ckCompare;
    int Column = -1;
    TDataType Type = dtString;
    std::string Operator;
    std::string Text;      // texts upper-cased
    double Number = 0;     // numbers and dates
    // Pieces of a substring condition, read as numbers at its first test.
    std::string StartPiece, LengthPiece;
    bool PiecesRead = false;
    int Start = 0, Length = 0;
};

struct TNode {
    enum { nCondition, nAnd, nOr } Kind = nCondition;
    int Condition = -1;
    std::vector<TNode> Children;
};

// A buffer reused from row to row, so that testing a row allocates nothing.
class TScratch {
public:
    char* Copy(const char* text, std::size_t n, bool upper) {
        if (FBuffer.size() < n + 1)
            FBuffer.resize(n + 1);
        for (std::size_t i = 0; i < n; ++i)
            FBuffer[i] = upper ? CzUpCaseChar(text[i]) : text[i];
        FBuffer[n] = '\0';
        return FBuffer.data();
    }

private:
    std::vector<char> FBuffer;
};

// The Czech comparison of two upper-cased texts.
int CompareTexts(const char* a, std::size_t lenA, const char* b, std::size_t lenB) {
    return memquery::CzCompareUpper(a, static_cast<int>(lenA), b, static_cast<int>(lenB));
}

}  // namespace

// The parsed condition of one ApplyLocalFilter and its test of a row.
class TLocalFilter {
public:
    explicit TLocalFilter(TQueryMemOnly& query) : FQuery(query) {}

    void Parse(const std::string& where) { FRoot = ParseOr(where); }
    bool Passes(int row) { return Evaluate(FRoot, row); }

private:
    TNode ParseOr(const std::string& text) {
        const std::vector<std::string> parts = SplitTopLevel(text, " OR ");
        if (parts.size() == 1)
            return ParseAnd(parts.front());
        TNode node;
        node.Kind = TNode::nOr;
        for (const std::string& part : parts)
            node.Children.push_back(ParseAnd(part));
        return node;
    }

    TNode ParseAnd(const std::string& text) {
        const std::vector<std::string> parts = SplitTopLevel(text, " AND ");
        if (parts.size() == 1)
            return ParsePrimary(parts.front());
        TNode node;
        node.Kind = TNode::nAnd;
        for (const std::string& part : parts)
            node.Children.push_back(ParsePrimary(part));
        return node;
    }

    TNode ParsePrimary(const std::string& text) {
        const std::string trimmed = Trim(text);
        std::string inside;
        if (GroupInside(trimmed, inside))
            return ParseOr(inside);
        TNode node;
        node.Condition = static_cast<int>(FConditions.size());
        FConditions.push_back(ParseItem(text));
        return node;
    }

    int ColumnNamed(const std::string& name) {
        TGuptaColumn* column = FQuery.FindField(name);
        return column ? FQuery.IndexOfColumn(column) : -1;
    }

    TCondition ParseSubstring(const std::string& item) {
        TCondition c;
        c.Kind = ckSubstring;
        const std::string text = item.substr(item.find('@'));
        const std::size_t open = text.find('(');
        const std::size_t close = open == std::string::npos ? open : text.find(')', open);
        const std::string inside =
            open == std::string::npos ? std::string() : text.substr(open + 1, close == std::string::npos ? close : close - open - 1);
        std::string column;
        GetListItem(0, ',', inside, column);
        GetListItem(1, ',', inside, c.StartPiece);
        GetListItem(2, ',', inside, c.LengthPiece);
        c.Column = ColumnNamed(Trim(column));
        if (c.Column < 0)
            throw EKel(20334);
        c.Type = FQuery.GetStore().ColumnType(c.Column);
        const std::string rest = close == std::string::npos ? std::string() : text.substr(close + 1);
        for (const char* op : kSubstringOperators) {
            const std::size_t at = FindOutsideQuotes(rest, op);
            if (at == std::string::npos)
                continue;
            c.Operator = op;
            c.Text = CzUpperCase(RemoveApostrophes(rest.substr(at + c.Operator.size())));
            return c;
        }
        throw EKel(20309);
    }

    TCondition ParseItem(const std::string& item) {
        if (item.find("@SUBSTRING") != std::string::npos)
            return ParseSubstring(item);
        TCondition c;
        std::size_t at = std::string::npos;
        for (const char* op : kOperators) {
            at = FindOutsideQuotes(item, op);
            if (at != std::string::npos) {
                c.Operator = op;
                break;
            }
        }
        if (at == std::string::npos)
            return ParseNullTest(item);
        const std::string left = Trim(item.substr(0, at));
        const std::string right = Trim(item.substr(at + c.Operator.size()));
        std::string valueText;
        c.Column = ColumnNamed(left);
        if (c.Column >= 0) {
            valueText = right;
            c.Operator = Mirrored(c.Operator);
        } else {
            c.Column = ColumnNamed(right);
            if (c.Column < 0)
                throw EKel(20310, left);
            valueText = left;
        }
        c.Type = FQuery.GetStore().ColumnType(c.Column);
        valueText = RemoveApostrophes(valueText);
        switch (c.Type) {
        case dtString:
        case dtBoolean: c.Text = CzUpperCase(valueText); break;
        case dtSmallint:
        case dtInteger: c.Number = StrToInt(valueText); break;
        case dtFloat:
        case dtDecimal: c.Number = SqlFloatTextToFloat(valueText); break;
        case dtDate: c.Number = SqlDateTextToDate(valueText); break;
        default: break;
        }
        return c;
    }

    // COLUMN IS NULL and COLUMN IS NOT NULL: the cell is empty or not. A
    // null test of something that is no column (an expression, a qualified
    // name) cannot be tested here and is met, as such items always were.
    TCondition ParseNullTest(const std::string& item) {
        TCondition c;
        std::size_t at = FindOutsideQuotes(item, "IS NOT NULL");
        c.Kind = ckIsNotNull;
        if (at == std::string::npos) {
            at = FindOutsideQuotes(item, "IS NULL");
            c.Kind = ckIsNull;
        }
        if (at == std::string::npos)
            throw EKel(20309);
        c.Column = ColumnNamed(Trim(item.substr(0, at)));
        if (c.Column < 0) {
            c.Kind = ckNoTest;
            return c;
        }
        c.Type = FQuery.GetStore().ColumnType(c.Column);
        return c;
    }

    bool Evaluate(const TNode& node, int row) {
        switch (node.Kind) {
        case TNode::nAnd:
            for (const TNode& child : node.Children)
                if (!Evaluate(child, row))
                    return false;
            return true;
        case TNode::nOr:
            for (const TNode& child : node.Children)
                if (Evaluate(child, row))
                    return true;
            return false;
        default: return Test(FConditions[static_cast<std::size_t>(node.Condition)], node.Condition == 0, row);
        }
    }

    // The cell's text in place. (A text converts to nothing, so it reads
    // alike through the column.)
    const char* CellText(const TCondition& c, int row, std::size_t& length) {
        int size = 0;
        const char* cell = FQuery.GetStore().ReadCell(row, c.Column, size);
        length = strnlen(cell, static_cast<std::size_t>(size));
        return cell;
    }

    bool IsEmptyCell(const TCondition& c, int row) {
        int size = 0;
        const char* cell = FQuery.GetStore().ReadCell(row, c.Column, size);
        if (c.Type == dtLongVarChar) {
            TLongTextRef ref;
            std::memcpy(&ref, cell, sizeof ref);
            return ref.Length == 0;
        }
        for (int i = 0; i < size; ++i)
            if (cell[i] != '\0')
                return false;
        return true;
    }

    // Most number cells are plain texts that read in place to the value the
    // readers give; the others take the readers' way, with their errors.
    bool NumberInPlace(const TCondition& c, int row, double& value) {
        int size = 0;
        const char* cell = FQuery.GetStore().ReadCell(row, c.Column, size);
        return memquery::ReadSqlNumber(cell, static_cast<int>(strnlen(cell, static_cast<std::size_t>(size))), value);
    }

    // The first condition reads numbers and dates through its column after
    // copying the cell into it, so that a cell that does not convert fails
    // as the column's accessors fail; both ways give the same values.
    bool Test(TCondition& c, bool first, int row) {
        if (c.Kind == ckNoTest)
            return true;
        if (c.Kind == ckIsNull || c.Kind == ckIsNotNull)
            return IsEmptyCell(c, row) == (c.Kind == ckIsNull);
        switch (c.Type) {
        case dtString: return TestText(c, row);
        case dtSmallint:
        case dtInteger:
        case dtFloat:
        case dtDecimal: {
            if (!IsComparison(c.Operator))
                throw EKel(20308);
            double cell = 0;
            if (!NumberInPlace(c, row, cell)) {
                if (first) {
                    FQuery.CopyCellToColumn(row, c.Column, *FQuery.Columns(c.Column));
                    cell = FQuery.Columns(c.Column)->AsFloat();
                } else {
                    cell = FQuery.GetCellFloat(row, c.Column);
                }
            }
            return Holds(c.Operator, Sign(c.Number, cell));
        }
        case dtDate: {
            if (!IsComparison(c.Operator))
                throw EKel(20308);
            TDateTime cell = 0;
            if (first) {
                FQuery.CopyCellToColumn(row, c.Column, *FQuery.Columns(c.Column));
                cell = FQuery.Columns(c.Column)->AsDate();
            } else {
                cell = FQuery.GetCellDate(row, c.Column);
            }
            if (FQuery.TestDateNullVal && cell == 0 && c.Operator != "=" && c.Operator != "<>")
                return false;
            return Holds(c.Operator, Sign(c.Number, cell));
        }
        default: return true;
        }
    }

    bool TestText(TCondition& c, int row) {
        std::size_t cellLength = 0;
        const char* raw = CellText(c, row, cellLength);
        const char* cell = FCell.Copy(raw, cellLength, true);
        if (c.Kind == ckSubstring)
            return TestSubstring(c, cell, cellLength);
        const std::string& value = c.Text;
        if (c.Operator == "=" && (value.empty() != (cellLength == 0)))
            return false;
        if (IsComparison(c.Operator))
            return Holds(c.Operator, CompareTexts(value.data(), value.size(), cell, cellLength));
        if (c.Operator != "LIKE")
            throw EKel(20308);
        const bool leading = !value.empty() && value.front() == '%';
        const bool trailing = value.size() >= 2 && value.back() == '%';
        if (leading && (trailing || value.size() == 1)) {
            const std::size_t innerLength = value.size() >= 2 ? value.size() - 2 : 0;
            if (innerLength == 0)
                return true;
            return std::string_view(cell, cellLength).find(std::string_view(value.data() + 1, innerLength)) !=
                   std::string_view::npos;
        }
        if (!value.empty() && value.back() == '%') {
            const std::size_t prefix = value.size() - 1;
            const std::size_t n = cellLength < prefix ? cellLength : prefix;
            return CompareTexts(value.data(), prefix, cell, n) == 0;
        }
        return cellLength == value.size() && std::memcmp(cell, value.data(), cellLength) == 0;
    }

    bool TestSubstring(TCondition& c, const char* cell, std::size_t cellLength) {
        if (!c.PiecesRead) {
            try {
                c.Start = StrToInt(Trim(c.StartPiece)) + 1;
                c.Length = StrToInt(Trim(c.LengthPiece));
            } catch (const std::exception& e) {
                throw EKel(20335, e);
            }
            c.Text = RemoveBlanks(c.Text);
            c.PiecesRead = true;
        }
        const std::string part = Copy(std::string(cell, cellLength), c.Start, c.Length);
        return Holds(c.Operator, CompareTexts(part.data(), part.size(), c.Text.data(), c.Text.size()));
    }

    TQueryMemOnly& FQuery;
    std::vector<TCondition> FConditions;
    TNode FRoot;
    TScratch FCell;
};

void TQueryMemOnly::ApplyLocalFilter() {
    if (sWhere.empty()) {
        Store->Unfilter();
        return;
    }
    TLocalFilter filter(*this);
    filter.Parse(sWhere);
    Active = false;
    Store->Unfilter();

    // One pass from the last visible row to the first: the rows that stay
    // close up towards the end, the failing ones go to the set-aside rows in
    // the order they are met, and every row keeps its number until its turn.
    TIntDymArray& visible = Store->VisibleRows;
    TIntDymArray& filtered = Store->FilteredRows;
    const int count = visible.Count();
    filtered.Reserve(count);
    std::int32_t* rows = visible.Data();
    int kept = count;  // rows[kept..count) are the rows that stay
    int row = count - 1;
    const auto closeUp = [&] {
        const int stay = count - kept;
        std::memmove(rows + row + 1, rows + kept, static_cast<std::size_t>(stay) * sizeof(std::int32_t));
        visible.SetCount(row + 1 + stay);
    };
    try {
        for (; row >= 0; --row) {
            bool passes = true;
            if (OnFiltrOmezProc)
                OnFiltrOmezProc(row, passes);
            else
                passes = filter.Passes(row);
            if (passes)
                rows[--kept] = rows[row];
            else
                filtered.Add() = rows[row];
        }
    } catch (...) {
        // The rows not yet tested stay visible before those that stayed.
        closeUp();
        throw;
    }
    closeUp();
}

bool TQueryMemOnly::ExecFilterDialog() {
    bool hadRows = false;
    if (!ShowFilterDialog(hadRows))
        return false;
    ApplyLocalFilter();
    SortByKeyList();
    Execute();
    if (OnGridPopulate)
        OnGridPopulate(this, qptFiltrProc);
    ReturnToRememberedRow(hadRows);
    return true;
}

void TQueryMemOnly::FilterDialogClosed() {
    if (AfterFilterDialogHook)
        AfterFilterDialogHook();
}
