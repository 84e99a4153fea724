/*
 * Finds words in SQL text outside string literals and builds on that to cut clauses and take ORDER
 * BY lists apart. FindOutsideQuotes does the searching; the public Pos functions only shift its
 * 0-based place to a 1-based one. ExtractSqlClause searches an upper-cased copy but cuts from the
 * original text, which works because both have the same offsets. SplitOrderByList and
 * ParseOrderByList share SplitOrderItem, which does not validate, whereas IsPlainOrderByList is
 * the strict check.
 */
#include "uSqlClause.h"

#include "CQueryZ.h"
#include "Conversions.h"
#include "CzText.h"
#include "Dialogs.h"
#include "KelErrors.h"
#include "SqlScan.h"
#include "SysStrings.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <vector>

namespace {

// Bytes from 0x80 up count as word characters, so a keyword directly beside a national letter is
// not taken for a whole word.
bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '$' ||
           u == '#' || u == '@' || u >= 0x80;
}

// First occurrence at or after from (0-based) outside literals; npos when none.
std::size_t FindOutsideQuotes(const std::string& word, const std::string& text, bool wholeWord) {
    // An empty word would match at every position, so it is answered as not found.
    if (word.empty())
        return std::string::npos;
    const std::vector<TSqlPiece> pieces = ScanSql(text, kSqlLiteralsOnly);
    auto piece = pieces.begin();
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        // Matches come in rising order, so the piece index only moves forward. The loop relies on
        // the pieces reaching the end of the text: some piece must end beyond each match.
        while (piece->End <= at)
            ++piece;
        const bool outside = piece->Kind == TSqlPieceKind::Code;
        // The start and the end of the text count as word boundaries. A rejected match does not
        // end the search, which resumes one byte further on.
        const bool bounded = !wholeWord || ((at == 0 || !IsWordChar(text[at - 1])) &&
                                            (at + word.size() >= text.size() || !IsWordChar(text[at + word.size()])));
        if (outside && bounded)
            return at;
    }
    return std::string::npos;
}

// 0-based place of a keyword in the upper-cased text, npos when missing.
std::size_t Keyword(const std::string& upper, const char* word) {
    return FindOutsideQuotes(word, upper, true);
}

// The order of the arguments decides, not the positions: with {npos, 40, 12} the answer is 40.
std::size_t FirstFound(std::initializer_list<std::size_t> places, std::size_t otherwise) {
    for (std::size_t p : places)
        if (p != std::string::npos)
            return p;
    return otherwise;
}

// Changes only a to z and never the length, so an offset found in the result is valid in the
// source text too.
std::string AsciiUpper(const std::string& s) {
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// Splits one ORDER BY item into its column and direction letter.
void SplitOrderItem(const std::string& rawItem, std::string& column, char& direction) {
    // " nazev desc " becomes "NAZEV DESC"; the blank at 5 gives the column "NAZEV" and the
    // direction 'D'. Only the first letter of the rest is kept, whatever word it starts.
    const std::string item = AsciiUpper(Trim(rawItem));
    const std::size_t blank = item.find(' ');
    if (blank == std::string::npos) {
        column = item;
        direction = 'A';
        return;
    }
    column = item.substr(0, blank);
    const std::string rest = Trim(item.substr(blank + 1));
    direction = rest.empty() ? 'A' : rest[0];
}

// Letters of either case, digits, the signs of SQL names, a dot between a
// table and its column, and the bytes of national letters.
bool IsOrderColumnName(const std::string& name) {
    if (name.empty() || name.front() == '.' || name.back() == '.')
        return false;
    return std::ranges::all_of(name, [](char c) {
        // std::isalnum is defined only for unsigned char values and EOF, so a negative char must
        // be converted first.
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 || std::isalnum(b) || c == '_' || c == '$' || c == '#' || c == '.';
    });
}

}  // namespace

bool IsPlainOrderByList(const std::string& Text) {
    if (Trim(Text).empty())
        return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = Text.find(',', start);
        const std::string item = Trim(Text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        const std::size_t blank = item.find(' ');
        // Without a blank, substr takes the whole item. An empty item, as in "KOD,,NAZEV" or after
        // a trailing comma, is refused here.
        if (!IsOrderColumnName(item.substr(0, blank)))
            return false;
        if (blank != std::string::npos) {
            // Everything after the column must be the one direction word: "KOD DESC X" leaves
            // "DESC X", which matches neither.
            const std::string direction = AsciiUpper(Trim(item.substr(blank + 1)));
            if (direction != "ASC" && direction != "DESC")
                return false;
        }
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

std::string SqlStringLiteral(const std::string& Value) { return "'" + StringReplace(Value, "'", "''") + "'"; }

// A doubled apostrophe adds two to the count, so it does not disturb the parity: 'a''b' has four.
bool QuotesBalanced(const std::string& Text) {
    return std::count(Text.begin(), Text.end(), '\'') % 2 == 0;
}

int PosOutsideQuotes(const std::string& Word, const std::string& Text) {
    const std::size_t at = FindOutsideQuotes(Word, Text, false);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

int PosWordOutsideQuotes(const std::string& Word, const std::string& Text) {
    const std::size_t at = FindOutsideQuotes(Word, Text, true);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

bool ExtractSqlClause(const std::string& Sql, std::string& Clause, int ClauseKind, bool KeepKeyword) {
    Clause.clear();
    // The added blank makes u one byte longer than Sql, so end equals Sql.size() and u can still
    // be read at that place.
    const std::string u = AsciiUpper(Sql) + " ";
    const std::size_t npos = std::string::npos;
    const std::size_t end = u.size() - 1;  // the end of Sql

    std::size_t start = npos;
    std::size_t stop = end;
    std::size_t keywordLength = 0;
    bool withBy = false;
    switch (ClauseKind) {
    case sckSelect:
        start = Keyword(u, "SELECT");
        keywordLength = 6;
        // FROM ends the list whenever it is present; the later words count only without it.
        // "SELECT A FROM T" has FROM at 9, so the clause without its keyword is " A ".
        stop = FirstFound({Keyword(u, "FROM"), Keyword(u, "WHERE"), Keyword(u, "ORDER"), Keyword(u, "GROUP")}, end);
        break;
    case sckFrom: {
        start = Keyword(u, "FROM");
        keywordLength = 4;
        const std::size_t unionAt = Keyword(u, "UNION");
        const std::size_t whereAt = Keyword(u, "WHERE");
        // npos is the largest size_t, so a missing word loses the comparison; if both are missing,
        // FirstFound skips the npos.
        const std::size_t earlier = unionAt < whereAt ? unionAt : whereAt;
        stop = FirstFound({earlier, Keyword(u, "GROUP"), Keyword(u, "ORDER")}, end);
        break;
    }
    case sckWhere:
        start = Keyword(u, "WHERE");
        keywordLength = 5;
        stop = FirstFound({Keyword(u, "GROUP"), Keyword(u, "ORDER")}, end);
        break;
    case sckOrder:
        start = Keyword(u, "ORDER");
        keywordLength = 5;
        // stop keeps its initial value, so an ORDER BY clause runs to the end of the statement.
        withBy = true;
        break;
    case sckGroup:
        start = Keyword(u, "GROUP");
        keywordLength = 5;
        withBy = true;
        stop = FirstFound({Keyword(u, "ORDER")}, end);
        break;
    default:
        return false;
    }
    if (start == npos)
        return false;

    std::size_t from = start;
    if (!KeepKeyword) {
        from = start + keywordLength;
        if (withBy) {
            // ORDER BY and GROUP BY: the clause begins after BY, however the
            // two words are spaced.
            std::size_t p = from;
            while (p < end && (u[p] == ' ' || u[p] == '\t' || u[p] == '\r' || u[p] == '\n'))
                ++p;
            // In "ORDER BY KOD" the search starts at 5, finds BY at 6 and moves the start to 8,
            // giving " KOD". If BY does not follow as a whole word, the clause begins right after
            // the first word.
            if (p + 2 <= end && u.compare(p, 2, "BY") == 0 && (p + 2 >= u.size() || !IsWordChar(u[p + 2])))
                from = p + 2;
        }
    }
    // The offsets are unsigned, so a stop before from would wrap around in the subtraction; the
    // test leaves Clause empty instead. Cutting from Sql keeps the original letter case.
    if (stop > from)
        Clause = Sql.substr(from, stop - from);
    if (Clause.empty())
        ShowMessage(Sql);
    return true;
}

// Directions has one letter per item and no separators, so its n-th letter belongs to the n-th
// column.
void SplitOrderByList(const std::string& OrderText, std::string& Columns, std::string& Directions) {
    Columns.clear();
    Directions.clear();
    const int count = ListItemCount(',', OrderText);
    for (int i = 0; i < count; ++i) {
        std::string item;
        GetListItem(i, ',', OrderText, item);
        std::string column;
        char direction = 'A';
        SplitOrderItem(item, column, direction);
        if (i > 0)
            Columns += ',';
        Columns += column;
        Directions += direction;
    }
}

// The outputs are cleared first and filled item by item, so after an exception they hold the items
// before the failing one.
void ParseOrderByList(TARow& Row, const std::string& OrderText, char Separator, std::string& Columns,
                      std::string& Values, std::string& Directions) {
    Columns.clear();
    Values.clear();
    Directions.clear();
    const int count = ListItemCount(',', OrderText);
    for (int i = 0; i < count; ++i) {
        std::string item;
        GetListItem(i, ',', OrderText, item);
        std::string column;
        char direction = 'A';
        SplitOrderItem(item, column, direction);

        int number = 0;
        TGuptaColumn* value = nullptr;
        if (TryStrToInt(column, number)) {
            // The range is checked before Fields is called, because list numbers start at 1 and
            // Fields at 0: "2" reads Fields(1), while "0" raises the error.
            if (number < 1 || number > Row.Count())
                throw EQueryError(20011, "ERROR TARow.FieldByName! FieldName: " + column);
            value = Row.Fields(number - 1);
        } else {
            value = &Row.FieldByName(column);
        }
        if (i > 0) {
            Columns += Separator;
            Values += Separator;
        }
        Columns += column;
        Values += value->GetAsString();
        Directions += direction;
    }
}
