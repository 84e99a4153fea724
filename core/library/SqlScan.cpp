/*
 * Cuts an SQL text into pieces in one pass from left to right. The scan stops at a mark that opens
 * a quote or a comment, finds its end, and adds the code passed since the last such piece, then
 * the quote or comment itself. What remains at the end goes out as code.
 */
#include "SqlScan.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Past the quote that closes the one at open; npos when none does.
std::size_t QuotedEnd(std::string_view text, std::size_t open) {
    const char quote = text[open];
    // A doubled quote is skipped as a pair: in 'O''N' the quote at 2 is followed by one at 3, so
    // the search resumes at 4 and the quote at 5 closes, giving 6.
    for (std::size_t at = text.find(quote, open + 1); at != npos; at = text.find(quote, at + 2)) {
        if (at + 1 >= text.size() || text[at + 1] != quote)
            return at + 1;
    }
    return npos;
}

void AddCode(std::vector<TSqlPiece>& pieces, std::size_t begin, std::size_t end) {
    if (begin == end)
        return;
    if (!pieces.empty() && pieces.back().Kind == TSqlPieceKind::Code && pieces.back().End == begin)
        pieces.back().End = end;
    else
        pieces.push_back({TSqlPieceKind::Code, begin, end});
}

}  // namespace

std::vector<TSqlPiece> ScanSql(std::string_view Text, TSqlScanRules Rules) {
    std::vector<TSqlPiece> pieces;
    std::size_t code = 0;  // where the code since the last other piece begins
    std::size_t i = 0;
    while (i < Text.size()) {
        const char c = Text[i];
        const char next = i + 1 < Text.size() ? Text[i + 1] : '\0';
        TSqlPieceKind kind = TSqlPieceKind::Code;
        std::size_t end = npos;
        if (c == '\'' || (c == '"' && Rules.QuotedNames)) {
            end = QuotedEnd(Text, i);
            if (end == npos) {
                // The rest is code: the stray quote opens nothing.
                i = Text.size();
                // code still marks the end of the last piece, so the final AddCode also takes what
                // stood before the stray quote.
                break;
            }
            kind = c == '\'' ? TSqlPieceKind::Literal : TSqlPieceKind::QuotedName;
        } else if (Rules.Comments && c == '-' && next == '-') {
            end = Text.find('\n', i + 2);
            kind = TSqlPieceKind::LineComment;
        } else if (Rules.Comments && c == '/' && next == '*') {
            end = Text.find("*/", i + 2);
            // npos + 2 would wrap round to 1, so npos is passed on for the clipping below.
            end = end == npos ? npos : end + 2;
            kind = TSqlPieceKind::BlockComment;
        } else {
            ++i;
            continue;
        }
        if (end == npos)
            end = Text.size();
        AddCode(pieces, code, i);
        pieces.push_back({kind, i, end});
        i = code = end;
    }
    AddCode(pieces, code, Text.size());
    return pieces;
}
