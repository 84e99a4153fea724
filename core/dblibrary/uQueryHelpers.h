#pragma once
// One-value queries of the common library, each on a scratch query of its
// own.
//
// Table, Column and Where are SQL text written by the calling code: table
// and column names, conditions whose values are already SQL literals. They
// go into the statement as they are and must never carry outside input
// (what a user typed, a file's content); quote such values with
// SqlStringLiteral first.

#include <string>

// "SELECT COUNT(*) AS C FROM Table [WHERE Where]": a row qualifies.
bool RowExists(const std::string& Table, const std::string& Where);
// "SELECT MAX(Column) AS M FROM Table [WHERE Where]" as an integer, 0 when no
// row qualifies; EKel 36701 for an empty table or column name.
int MaxOfColumn(const std::string& Table, const std::string& Column, const std::string& Where);
