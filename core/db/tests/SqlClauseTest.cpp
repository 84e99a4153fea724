/*
 * Checks the text helpers that take SQL apart and put literals together, without running any
 * statement. They find keywords outside quotes, cut out single clauses, split ORDER BY lists, pair
 * such lists with the values of a row, tell plain sort lists from other SQL and quote strings.
 * Most tests run a table of inputs and expected texts through one helper and name the failing
 * input in the message. No database is needed: where a row is called for, a TARow is filled by
 * hand.
 */
#include "CQueryZ.h"
#include "DialogRecorder.h"
#include "KelErrors.h"
#include "uSqlClause.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SqlClause, QuotesAndPositionsOutsideLiterals) {
    EXPECT_TRUE(QuotesBalanced(""));
    EXPECT_TRUE(QuotesBalanced("a='x''y'"));
    EXPECT_FALSE(QuotesBalanced("a='x"));

    // Positions count from 1, and 0 means not found. In "SELECT FROMDAT FROM T" the plain search
    // stops at 8, inside the column name, while the whole-word search goes on to 16.
    struct Case {
        const char* word;
        const char* text;
        int exact;  // PosOutsideQuotes
        int whole;  // PosWordOutsideQuotes
    } const cases[] = {
        {"FROM", "SELECT A FROM T", 10, 10},
        {"FROM", "SELECT 'FROM' FROM T", 15, 15},
        {"FROM", "SELECT FROMDAT FROM T", 8, 16},
        {"FROM", "SELECT FROMDAT, 'x FROM y' FROM T", 8, 28},
        {"ORDER", "SELECT ORDERNO FROM T", 8, 0},
        {"WHERE", "SELECT A FROM T WHERE B='it''s WHERE'", 17, 17},
        {"FROM", "SELECT 'FROM'", 0, 0},
        {"FROM", "", 0, 0},
        {"FROM", "X FROM", 3, 3},
        // An apostrophe that none closes opens no literal.
        {"FROM", "SELECT A FROM T WHERE B = 'x", 10, 10},
        {"WHERE", "SELECT 'a' FROM T WHERE B = 'it''s", 19, 19},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PosOutsideQuotes(c.word, c.text), c.exact) << c.word << " in " << c.text;
        EXPECT_EQ(PosWordOutsideQuotes(c.word, c.text), c.whole) << c.word << " in " << c.text;
    }
}

TEST(SqlClause, ExtractsEachClause) {
    // With keep set, the clause starts with its keyword. A clause ends at the next keyword or at
    // UNION, but a UNION inside quotes ends nothing. The spaces around the clause are kept, so "
    // x='from' " is compared with both of them.
    struct Case {
        const char* sql;
        int kind;
        bool keep;
        bool found;
        const char* clause;
    } const cases[] = {
        {"select a from t where x='from' order by a", sckWhere, false, true, " x='from' "},
        {"select a from t where x='from' order by a", sckWhere, true, true, "where x='from' "},
        {"select a from t where x='from' order by a", sckSelect, false, true, " a "},
        {"select a from t where x='from' order by a", sckFrom, false, true, " t "},
        {"select a from t where x='from' order by a", sckOrder, false, true, " a"},
        {"select a from t where x='from' order by a", sckOrder, true, true, "order by a"},
        {"SELECT a FROM t1 UNION SELECT b FROM t2", sckFrom, false, true, " t1 "},
        {"SELECT a FROM t1 UNION SELECT b FROM t2", sckOrder, false, false, ""},
        {"SELECT a FROM t GROUP BY a ORDER BY a", sckGroup, false, true, " a "},
        {"SELECT a FROM t GROUP BY a ORDER BY a", sckFrom, true, true, "FROM t "},
        {"SELECT a FROM t WHERE b=1 GROUP BY a", sckWhere, false, true, " b=1 "},
        {"SELECT a FROM t", sckWhere, false, false, ""},
        {"SELECT a FROM t", 5, false, false, ""},
        {"SELECT a FROM t ORDER  BY a", sckOrder, false, true, " a"},
        // Keywords are whole words: columns that begin with them stay columns.
        {"SELECT FROMDAT, ORDERNO FROM T WHERE FROMDAT > 1 ORDER BY ORDERNO", sckSelect, false, true,
         " FROMDAT, ORDERNO "},
        {"SELECT FROMDAT, ORDERNO FROM T WHERE FROMDAT > 1 ORDER BY ORDERNO", sckFrom, false, true, " T "},
        {"SELECT FROMDAT, ORDERNO FROM T WHERE FROMDAT > 1 ORDER BY ORDERNO", sckWhere, false, true,
         " FROMDAT > 1 "},
        {"SELECT FROMDAT, ORDERNO FROM T WHERE FROMDAT > 1 ORDER BY ORDERNO", sckOrder, false, true, " ORDERNO"},
        {"SELECT GROUPID FROM T", sckGroup, false, false, ""},
        {"SELECT A FROM T WHERE B='UNION' AND C=1", sckFrom, false, true, " T "},
    };
    for (const auto& c : cases) {
        // Starts with a leftover text, so that the cases that find nothing also show that the
        // clause is emptied.
        std::string clause = "old";
        EXPECT_EQ(ExtractSqlClause(c.sql, clause, c.kind, c.keep), c.found) << c.sql << " kind " << c.kind;
        EXPECT_EQ(clause, c.clause) << c.sql << " kind " << c.kind;
    }
}

// A keyword with nothing behind it counts as found, unlike a missing clause, which gives false.
// The statement is then shown in a message box, and the recorder catches it so that the test can
// read its text.
TEST(SqlClause, AnEmptyClauseShowsTheStatement) {
    testkit::DialogRecorder boxes;
    std::string clause;
    EXPECT_TRUE(ExtractSqlClause("SELECT A FROM T WHERE", clause, sckWhere, false));
    EXPECT_EQ(clause, "");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "SELECT A FROM T WHERE");
}

TEST(SqlClause, SplitsOrderByLists) {
    struct Case {
        const char* order;
        const char* columns;
        const char* directions;
    } const cases[] = {
        {"NAZEV DESC, KOD", "NAZEV,KOD", "DA"},
        {"  nazev   asc ,kod desc", "NAZEV,KOD", "AD"},
        {"2 DESC", "2", "D"},
        {"A", "A", "A"},
        {"", "", ""},
    };
    // Names come back in upper case without spaces, with one direction letter for each column; a
    // column without a direction counts as A. The starting texts "x" and "y" prove that an empty
    // list clears both results.
    for (const auto& c : cases) {
        std::string columns = "x", directions = "y";
        SplitOrderByList(c.order, columns, directions);
        EXPECT_EQ(columns, c.columns) << c.order;
        EXPECT_EQ(directions, c.directions) << c.order;
    }
}

// A row copy whose columns hold texts, as a query's copy would.
void AddValue(TARow& row, const std::string& name, const std::string& value) {
    // The order of the AddValue calls sets the column positions, which lists such as "2 DESC"
    // refer to.
    auto column = std::make_unique<TGuptaColumn>();
    column->Name = name;
    column->DataType = dtString;
    // The buffer must exist before the copy and has one byte to spare. The copy writes no
    // terminator, so the text ends where FetchedLength says. The length is in bytes, which matters
    // for accented letters.
    column->AllocateBuffer(static_cast<int>(value.size()) + 1, 20577, 20578);
    std::memcpy(column->Buffer(), value.data(), value.size());
    column->FetchedLength = static_cast<std::int32_t>(value.size());
    row.Values.push_back(std::move(column));
}

TEST(SqlClause, ParsesOrderByListsWithTheRowsValues) {
    TARow row(nullptr);
    AddValue(row, "KOD", "K1");
    AddValue(row, "POCET", "17");
    AddValue(row, "NAZEV", "Žluťoučký kůň");

    std::string columns, values, directions;
    // A number picks the value by its position in the row, here the second, POCET with 17, but
    // stays a number in the column list.
    ParseOrderByList(row, "2 DESC", ';', columns, values, directions);
    EXPECT_EQ(columns, "2");
    EXPECT_EQ(values, "17");
    EXPECT_EQ(directions, "D");

    // Values follow the order of the list, not of the row: NAZEV is the third value and comes out
    // first. Names are matched without regard to case.
    ParseOrderByList(row, "nazev, kod desc", ';', columns, values, directions);
    EXPECT_EQ(columns, "NAZEV;KOD");
    EXPECT_EQ(values, "Žluťoučký kůň;K1");
    EXPECT_EQ(directions, "AD");

    // An unknown name, a position past the three columns and position 0 are all refused with
    // 20011. If nothing is thrown, ADD_FAILURE marks the case and the loop goes on.
    for (const char* bad : {"CENA", "4", "0"}) {
        try {
            ParseOrderByList(row, bad, ';', columns, values, directions);
            ADD_FAILURE() << bad;
        } catch (const EQueryError& e) {
            EXPECT_EQ(e.Code, 20011) << bad;
        }
    }
}

// A plain list holds column names, optionally qualified, or positions, each followed by at most
// one ASC or DESC. Blank text passes as well. Function calls, literals, comments, a second
// statement, a tab or a comma with no column beside it make the answer false.
TEST(SqlClause, PlainOrderByListsAreOnlyColumnsAndDirections) {
    struct Case {
        const char* text;
        bool plain;
    } cases[] = {
        {"", true},
        {"  ", true},
        {"KDSK", true},
        {"KDSK ASC ,CNSK DESC ,RS ASC,IDKA ASC", true},  // as the sort dialog writes it
        {"XYZ ASC ,mj desc ", true},
        {"2 DESC,1", true},
        {"S.KDSK ASC", true},
        {"NÁZEV DESC", true},
        {"KDSK ASC; DELETE FROM CFDX", false},
        {"KDSK ASC) UNION SELECT PW FROM UZ --", false},
        {"@UPPER(NZKA)", false},
        {"KDSK ASCENDING", false},
        {"KDSK ASC DESC", false},
        {"KDSK,", false},
        {",KDSK", false},
        {"KDSK -- ", false},
        {"'A'", false},
        {"KDSK\tASC", false},
        {".KDSK", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainOrderByList(c.text), c.plain) << c.text;
}

// The text is wrapped in apostrophes and each one inside is doubled, so a leading apostrophe
// yields three in a row. An empty string becomes an empty literal here, whereas AddUpdateValue
// turns it into NULL.
TEST(SqlClause, StringLiteralsDoubleTheirApostrophes) {
    EXPECT_EQ(SqlStringLiteral("O'Brien"), "'O''Brien'");
    EXPECT_EQ(SqlStringLiteral("'; DROP TABLE T; --"), "'''; DROP TABLE T; --'");
    EXPECT_EQ(SqlStringLiteral(""), "''");
}

}  // namespace
