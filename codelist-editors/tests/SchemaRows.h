#pragma once
// Rows of any table of the work context, made from the database's
// definition: each column that takes no NULL gets a value of its type
// (whole numbers count up with the row, so that keys stay unique), and
// each reference takes a row of its parent table, made the same way when
// the parent has none.

#include <map>
#include <string>

namespace editorkit {

// Count rows of the table (its name without company and year); Values
// names columns and their SQL literals, the same in every row. Numbers
// count from First.
void AddSchemaRows(const std::string& Table, const std::map<std::string, std::string>& Values, int Count,
                   int First = 1);

}  // namespace editorkit
