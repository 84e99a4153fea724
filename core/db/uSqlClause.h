#pragma once
// Words and clauses of SQL texts: finding a word outside string literals,
// cutting one clause out of a SELECT and splitting ORDER BY lists.
//
// A string literal is enclosed in apostrophes, an apostrophe inside it
// written twice; an apostrophe that none closes opens no literal (SqlScan.h).

#include <string>

class TARow;

// Clause kinds of ExtractSqlClause.
enum TSqlClauseKind : int {
    sckSelect = 0,  // the select list, from SELECT up to the FROM clause
    sckFrom = 1,
    sckWhere = 2,
    sckOrder = 3,
    sckGroup = 4,
};

// The value between apostrophes with every apostrophe inside doubled: an SQL
// string literal whatever the value holds.
std::string SqlStringLiteral(const std::string& Value);

// The text holds an even number of apostrophes.
bool QuotesBalanced(const std::string& Text);

// 1-based place of the first Word outside string literals, 0 when none. The
// comparison is exact and ignores word boundaries.
int PosOutsideQuotes(const std::string& Word, const std::string& Text);

// The same, but only where Word stands as a whole word: FROM is not found in
// FROMDAT nor ORDER in ORDERNO.
int PosWordOutsideQuotes(const std::string& Word, const std::string& Text);

// Cuts the clause of the kind out of Sql, with or without its keyword
// (SELECT, FROM, WHERE, ORDER BY, GROUP BY); blanks around it are kept.
// False with an empty Clause when the keyword is missing. An empty clause
// shows the statement in a message box and still answers true.
bool ExtractSqlClause(const std::string& Sql, std::string& Clause, int ClauseKind, bool KeepKeyword);

// "NAZEV DESC, KOD" gives the columns "NAZEV,KOD" and the directions "DA";
// an item without a direction word is ascending.
void SplitOrderByList(const std::string& OrderText, std::string& Columns, std::string& Directions);

// The text is nothing but an ORDER BY list: column names (or 1-based column
// numbers), each optionally followed by ASC or DESC, separated by commas;
// blank or empty text is an empty list. A stored order passes this before it
// is appended to a statement, so that it cannot change what the statement does.
bool IsPlainOrderByList(const std::string& Text);

// The same with Separator between columns, plus the values the row holds in
// those columns (a number n means the row's n-th value). An unknown column
// name raises EQueryError 20011.
void ParseOrderByList(TARow& Row, const std::string& OrderText, char Separator, std::string& Columns,
                      std::string& Values, std::string& Directions);
