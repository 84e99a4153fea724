/*
 * Checks how ScanSql cuts SQL text into code, literals, quoted names and two kinds of comment.
 * Shown turns the pieces into one string, so a case is just a text beside its expected split, and
 * on the way it checks that the pieces cover the text from the first byte to the last. The table
 * of cases runs with the default rules; the separate tests take kSqlLiteralsOnly and text with
 * bytes outside ASCII.
 */
#include "SqlScan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The pieces written out, each as its kind's letter and its text in brackets.
std::string Shown(std::string_view text, TSqlScanRules rules = {}) {
    std::string shown;
    std::size_t covered = 0;
    for (const TSqlPiece& piece : ScanSql(text, rules)) {
        // A piece must begin where the one before it ended, and the first at 0. EXPECT is used
        // because ASSERT needs a function that returns void.
        EXPECT_EQ(piece.Begin, covered) << "a gap or an overlap in " << text;
        EXPECT_LT(piece.Begin, piece.End) << "an empty piece in " << text;
        covered = piece.End;
        // A kind the switch does not know shows as "?", which no expected string holds, so the
        // case fails.
        const char* letter = "?";
        switch (piece.Kind) {
        case TSqlPieceKind::Code: letter = "C"; break;
        case TSqlPieceKind::Literal: letter = "L"; break;
        case TSqlPieceKind::QuotedName: letter = "N"; break;
        case TSqlPieceKind::LineComment: letter = "-"; break;
        case TSqlPieceKind::BlockComment: letter = "*"; break;
        }
        shown += std::string(letter) + "[" + std::string(text.substr(piece.Begin, piece.End - piece.Begin)) + "]";
    }
    // The loop alone would accept pieces that stop early. For empty text both sides are 0.
    EXPECT_EQ(covered, text.size()) << text;
    return shown;
}

struct ScanCase {
    const char* Name;
    std::string Text;
    std::string Pieces;
};

// GoogleTest finds this by the argument's type and prints the name in a failure instead of the
// struct's bytes.
void PrintTo(const ScanCase& row, std::ostream* out) { *out << row.Name; }

class SqlScanCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(SqlScanCases, SplitsTheText) { EXPECT_EQ(Shown(GetParam().Text), GetParam().Pieces); }

// The last argument makes Name part of the test's name, so names must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, SqlScanCases,
    ::testing::Values(
        ScanCase{"Empty", "", ""},
        ScanCase{"CodeOnly", "select 1 from T", "C[select 1 from T]"},
        ScanCase{"Literal", "a = 'x;y' and b", "C[a = ]L['x;y']C[ and b]"},
        ScanCase{"DoubledApostropheStaysInside", "'it''s' x", "L['it''s']C[ x]"},
        ScanCase{"EmptyLiteralsSideBySide", "'''' ''", "L['''']C[ ]L['']"},
        ScanCase{"QuotedName", "select \"a;b\" from T", "C[select ]N[\"a;b\"]C[ from T]"},
        ScanCase{"DoubledQuoteInAName", "\"a\"\"b\"", "N[\"a\"\"b\"]"},
        ScanCase{"ApostropheInAName", "\"don't\" x", "N[\"don't\"]C[ x]"},
        ScanCase{"LineCommentEndsBeforeTheLineBreak", "a -- don't; x\nb;", "C[a ]-[-- don't; x]C[\nb;]"},
        ScanCase{"LineCommentAtTheEnd", "a --", "C[a ]-[--]"},
        ScanCase{"BlockComment", "a /* ' ; \n */ b", "C[a ]*[/* ' ; \n */]C[ b]"},
        ScanCase{"BlockCommentWithoutItsEndRunsToTheEnd", "a /* b ' c", "C[a ]*[/* b ' c]"},
        ScanCase{"CommentMarksInALiteral", "'--' '/*' x", "L['--']C[ ]L['/*']C[ x]"},
        ScanCase{"QuoteInAComment", "/* \" */ -- '\n'x'", "*[/* \" */]C[ ]-[-- ']C[\n]L['x']"},
        ScanCase{"MinusAndSlashAlone", "a - b / c * d", "C[a - b / c * d]"},
        // A stray quote opens nothing, and after it nothing is a comment
        // or a literal any more: its closing partner can never come.
        ScanCase{"StrayApostropheLeavesTheRestCode", "select 'a from T; -- x\n'' y", "C[select 'a from T; -- x\n'' y]"},
        ScanCase{"StrayApostropheAfterALiteral", "'a' b 'c", "L['a']C[ b 'c]"},
        ScanCase{"OpenLiteralEndingInADoubledApostrophe", "x 'ab''", "C[x 'ab'']"},
        ScanCase{"StrayQuote", "a \"b", "C[a \"b]"},
        ScanCase{"StrayApostropheAfterAComment", "-- ok\nit's", "-[-- ok]C[\nit's]"}),
    [](const ::testing::TestParamInfo<ScanCase>& row) { return std::string(row.param.Name); });

TEST(SqlScan, RulesWithoutNamesOrCommentsSeeOnlyLiterals) {
    // In the first text the double quote is plain code, so the literal runs from the apostrophe
    // after a to the one after the second quote; the last apostrophe has no partner and stays
    // code.
    const struct {
        const char* Text;
        const char* Pieces;
    } cases[] = {
        {"\"a'b\"'c'", "C[\"a]L['b\"']C[c']"},
        {"a -- 'b'\nc", "C[a -- ]L['b']C[\nc]"},
        {"/* 'x' */", "C[/* ]L['x']C[ */]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.Text, kSqlLiteralsOnly), c.Pieces) << c.Text;
}

TEST(SqlScan, TextWithBytesBeyondAsciiAndZeros) {
    // The length 5 is given because a plain C string would stop at the zero byte.
    const std::string text = std::string("'\xE8\0x'", 5) + " \x9A";
    EXPECT_EQ(Shown(text), "L[" + text.substr(0, 5) + "]C[ \x9A]");
}

}  // namespace
