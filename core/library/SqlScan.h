#pragma once
// The pieces of an SQL text: code, string literals ('...', an apostrophe
// inside written twice), quoted names ("...", likewise), line comments (from
// "--" to the end of the line) and block comments (from "/*" to "*/").
//
// A quote that no closing quote follows before the end of the text opens
// nothing: it and the whole rest of the text are code, in which nothing more
// is a literal, a name or a comment. So a stray apostrophe (a "don't" typed
// outside a comment) does not swallow the statements after it. A block
// comment without its end runs to the end of the text.

#include <cstddef>
#include <string_view>
#include <vector>

enum class TSqlPieceKind { Code, Literal, QuotedName, LineComment, BlockComment };

struct TSqlPiece {
    TSqlPieceKind Kind;
    std::size_t Begin;  // the first byte
    std::size_t End;    // past the last byte; quotes and comment marks belong to the piece
};

// What the text knows besides code and string literals.
struct TSqlScanRules {
    bool QuotedNames = true;
    bool Comments = true;
};

// Only string literals: the texts whose rules know nothing else.
inline constexpr TSqlScanRules kSqlLiteralsOnly{false, false};

// The pieces in order; together they cover the text, and code never
// follows code.
std::vector<TSqlPiece> ScanSql(std::string_view Text, TSqlScanRules Rules = {});
