// The statement around the caret of the console's editor.
#include "fTalk.h"

#include "SqlScan.h"

#include <algorithm>
#include <string_view>

namespace {

// Position (from 1) of the first ";" of each line that stands in code, not
// in a string literal, a quoted name or a comment; 0 for none. Literals and
// comments may run over several lines.
std::vector<int> FirstSemicolons(const std::vector<std::string>& Lines) {
    std::string text;
    std::vector<std::size_t> lineStarts;
    lineStarts.reserve(Lines.size());
    for (const std::string& line : Lines) {
        lineStarts.push_back(text.size());
        text += line;
        text += '\n';
    }
    std::vector<int> result(Lines.size(), 0);
    std::size_t l = 0;
    for (const TSqlPiece& piece : ScanSql(text)) {
        if (piece.Kind != TSqlPieceKind::Code)
            continue;
        const std::string_view code = std::string_view(text).substr(0, piece.End);
        for (std::size_t at = code.find(';', piece.Begin); at != code.npos; at = code.find(';', at + 1)) {
            while (l + 1 < lineStarts.size() && lineStarts[l + 1] <= at)
                ++l;
            if (result[l] == 0)
                result[l] = static_cast<int>(at - lineStarts[l]) + 1;
        }
    }
    return result;
}

int LineLength(const std::vector<std::string>& Lines, int line) {
    return static_cast<int>(Lines[static_cast<std::size_t>(line)].size());
}

}  // namespace

TStatementPlace StatementPlaceAtCaret(const std::vector<std::string>& Lines, int CaretLine, int CaretColumn) {
    if (Lines.empty())
        return {0, 0, 0, 0};
    const std::vector<int> semicolons = FirstSemicolons(Lines);
    const int count = static_cast<int>(Lines.size());
    // Without a ";" after the caret the statement runs to the end of the text.
    TStatementPlace place{0, 0, count - 1, LineLength(Lines, count - 1)};
    for (int l = 0; l < count; ++l) {
        const int p = semicolons[static_cast<std::size_t>(l)];
        if (p == 0)
            continue;
        if (l > CaretLine || (l == CaretLine && CaretColumn <= p)) {
            place.EndLine = l;
            place.EndColumn = p - 1;
            break;
        }
        place.StartLine = l;
        place.StartColumn = std::min(p, LineLength(Lines, l));
    }
    return place;
}

std::string StatementText(const std::vector<std::string>& Lines, const TStatementPlace& Place) {
    if (Lines.empty())
        return {};
    const auto& line = [&](int l) -> const std::string& { return Lines[static_cast<std::size_t>(l)]; };
    const auto from = static_cast<std::size_t>(Place.StartColumn);
    const auto to = static_cast<std::size_t>(Place.EndColumn);
    if (Place.StartLine == Place.EndLine)
        return line(Place.StartLine).substr(from, to - std::min(from, to));
    std::string text = line(Place.StartLine).substr(from);
    for (int l = Place.StartLine + 1; l < Place.EndLine; ++l)
        text += "\r\n" + line(l);
    text += "\r\n" + line(Place.EndLine).substr(0, to);
    return text;
}

std::string StatementAtCaret(const std::vector<std::string>& Lines, int CaretLine, int CaretColumn) {
    return StatementText(Lines, StatementPlaceAtCaret(Lines, CaretLine, CaretColumn));
}
