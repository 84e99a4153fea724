/*
 * Cuts an isql script into single statements. ScanSql first splits the text into pieces, and the
 * terminator is sought in code pieces alone, so a ";" inside a literal, quoted name or comment
 * ends nothing. What is kept gathers in one buffer, which finish() empties at each terminator,
 * either storing the statement or, for SET TERM, changing the terminator for the text that
 * follows.
 */
#include "DbIsqlScript.h"

#include "SqlScan.h"

#include <cctype>

namespace {

std::string Trimmed(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// The words must be given in upper case, since only the text is converted. Each must end at a
// blank or the end of the text, so "SET TERMS" does not match; rest is written on success alone.
bool StartsWithWordsIgnoringCase(std::string_view text, std::string_view first, std::string_view second,
                                 std::string& rest) {
    std::size_t pos = 0;
    for (std::string_view word : {first, second}) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (text.size() - pos < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(text[pos + i])) != word[i])
                return false;
        pos += word.size();
        if (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos])))
            return false;
    }
    rest = Trimmed(text.substr(pos));
    return true;
}

}  // namespace

std::vector<std::string> SplitIsqlScript(std::string_view Script) {
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::string current;
    auto finish = [&] {
        std::string statement = Trimmed(current);
        current.clear();
        if (statement.empty())
            return;
        std::string rest;
        if (StartsWithWordsIgnoringCase(statement, "SET", "TERM", rest)) {
            // "SET TERM ^ ;" ends with the old terminator, already taken.
            if (!rest.empty())
                terminator = rest;
            return;
        }
        statements.push_back(std::move(statement));
    };

    for (const TSqlPiece& piece : ScanSql(Script)) {
        switch (piece.Kind) {
        case TSqlPieceKind::LineComment:
            continue;
        case TSqlPieceKind::BlockComment:
            current += ' ';
            continue;
        case TSqlPieceKind::Literal:
        case TSqlPieceKind::QuotedName:
            current.append(Script.substr(piece.Begin, piece.End - piece.Begin));
            continue;
        case TSqlPieceKind::Code:
            break;
        }
        const std::string_view code = Script.substr(piece.Begin, piece.End - piece.Begin);
        std::size_t i = 0;
        while (i < code.size()) {
            if (code.compare(i, terminator.size(), terminator) == 0) {
                // Step over the terminator first: finish() may replace it with one of another
                // length.
                i += terminator.size();
                finish();
                continue;
            }
            // The system's statements are one line: the binding drops line
            // breaks, which would join the words of a procedure's lines.
            const char c = code[i++];
            current += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        }
    }
    // Takes a last statement that has no terminator; blank remains are dropped.
    finish();
    return statements;
}
