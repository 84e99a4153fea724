/*
 * Runs a table of SQL texts through TranslateSqlDialect and compares each result, blanks included,
 * with the text expected for the row's database kind. Every row of kCases becomes one
 * parameterized test: the body copies the input, has it rewritten in place and checks the copy.
 * The rows share no state, so their order matters only for the generated test names.
 */
#include "uSqlDialect.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    TDbKind kind;
    const char* sql;
    const char* expected;
};

// The rows pin where rules meet. In "@if(a, @if(b, 1, 2), 3)" both calls get their own 0 <>, yet a
// 0 <> further on, as in "WHERE 0 <> y", leaves iif(x, 1, 0) without one. In "A\r\n\nFROM" the
// pair \r\n gives one blank and the lone \n a second, hence two blanks in the expected text.
const Case kCases[] = {
    {"SQLBase: only ~dn changes", dbkSqlBase11, "SELECT @IF(A, 1, 2), @NullValue(B, ~dn), SysDate FROM T",
     "SELECT @IF(A, 1, 2), @NullValue(B, 0), SysDate FROM T"},
    {"SQLBase 10 and Oracle alike", dbkOracle, "SELECT ~dn FROM T", "SELECT 0 FROM T"},
    {"Firebird: @if gets its comparison", dbkFirebird, "@if(a, 1, 2)", "iif(0 <> a, 1, 2)"},
    {"Firebird: upper case @IF", dbkFirebird, "SELECT @IF(x, 1, 0) FROM T", "SELECT iif(0 <> x, 1, 0) FROM T"},
    {"Firebird: a later 0 <> stops the insertion", dbkFirebird, "SELECT @IF(x, 1, 0) FROM T WHERE 0 <> y",
     "SELECT iif(x, 1, 0) FROM T WHERE 0 <> y"},
    {"Firebird: @if without ( ends the pass", dbkFirebird, "SELECT @if FROM T", "SELECT iif FROM T"},
    {"Firebird: lines become one", dbkFirebird, "SELECT A,\r\nB\r\nFROM T", "SELECT A, B FROM T"},
    {"Firebird: a lone line feed is a blank", dbkFirebird, "select a\nfrom t", "select a from t"},
    {"Firebird: line feed then carriage return", dbkFirebird, "SELECT A\n\rFROM T\n\r", "SELECT A FROM T "},
    {"Firebird: a lone carriage return", dbkFirebird, "SELECT A\rFROM T", "SELECT A FROM T"},
    {"Firebird: two line ends are two blanks", dbkFirebird, "SELECT A\r\n\nFROM T", "SELECT A  FROM T"},
    {"Firebird: matching ignores case", dbkFirebird, "@NullValue(a, 0)", "coalesce(a, 0)"},
    {"Firebird: two @ifs", dbkFirebird, "@if(a, @if(b, 1, 2), 3)", "iif(0 <> a, iif(0 <> b, 1, 2), 3)"},
    {"Firebird: SysDateTime before SysDate", dbkFirebird, "SELECT SysDateTime, SYSDATE FROM T",
     "SELECT current_timestamp, current_date FROM T"},
    {"Firebird: the whole table", dbkFirebird,
     "@substring @length @isna @scan @repeat @upper @abs @round @mod @trim @replace @mid @now "
     "current datetime current timestamp @value @timevalue @string @datetochar ~dn",
     "psubstring plength pisna pscan prepeat upper abs pround mod trim preplace pmid current_timestamp "
     "current_timestamp current_timestamp pvalue ptimevalue pstring pdatetochar cast('1899-12-30' AS DATE)"},
    // A literal is data, and a text is replaced only as a whole word.
    {"literals stay", dbkFirebird, "SELECT '@if(a) ~dn SysDate' FROM T WHERE A = '@NULLVALUE'",
     "SELECT '@if(a) ~dn SysDate' FROM T WHERE A = '@NULLVALUE'"},
    {"literal with doubled apostrophe", dbkFirebird, "SELECT 'it''s @if(' || @if(a, 'x', 'y') FROM T",
     "SELECT 'it''s @if(' || iif(0 <> a, 'x', 'y') FROM T"},
    {"line feed inside a literal stays", dbkFirebird, "SELECT 'a\r\nb'\r\nFROM T", "SELECT 'a\r\nb' FROM T"},
    {"quoted names stay", dbkFirebird, "SELECT \"SysDate\" FROM T", "SELECT \"SysDate\" FROM T"},
    {"whole words only", dbkFirebird, "SELECT SYSDATEOD, @IFX(1), X~dnY, @MODE FROM T",
     "SELECT SYSDATEOD, @IFX(1), X~dnY, @MODE FROM T"},
    {"SQLBase: ~dn only as a word", dbkSqlBase75, "SELECT ~dnx, ~dn FROM T", "SELECT ~dnx, 0 FROM T"},
    {"the ( of @if is looked for outside literals", dbkFirebird, "SELECT @if '(' (a, 1, 2) FROM T",
     "SELECT iif '(' (0 <> a, 1, 2) FROM T"},
    {"empty text", dbkFirebird, "", ""},
};

// Needs no members: it exists to give TEST_P the parameter type, and GetParam returns the current
// row.
class SqlDialect : public ::testing::TestWithParam<Case> {};

TEST_P(SqlDialect, Rewrites) {
    // The rewrite changes its argument, so it needs a std::string of its own rather than the row's
    // constant text.
    std::string sql = GetParam().sql;
    TranslateSqlDialect(sql, GetParam().kind);
    EXPECT_EQ(sql, GetParam().expected);
}

// Row names hold blanks and punctuation, which GoogleTest does not accept in test names, so the
// index is used. A failure in Row3 is the fourth entry of kCases, and a row inserted above it
// shifts that number.
INSTANTIATE_TEST_SUITE_P(Cases, SqlDialect, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return "Row" + std::to_string(row.index); });

}  // namespace
