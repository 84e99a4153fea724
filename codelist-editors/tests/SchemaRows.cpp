/*
 * Builds INSERT statements from the schema model, so that a test can ask for rows without knowing
 * which columns and parents they need. AddSchemaRows first settles the required references, then
 * writes the rows through one query object and commits. ParentKey reads a parent's key and calls
 * AddSchemaRows again when no parent fits, so the rows are made from the top of the reference
 * chain downwards. Values travel as ready SQL literals in a map by column name, which both
 * functions read.
 */
#include "SchemaRows.h"

#include "DateTime.h"
#include "DbSchemaModel.h"
#include "SqlLiterals.h"
#include "WorkContext.h"
#include "cQueryG.h"

#include <stdexcept>
#include <vector>

namespace editorkit {

namespace {

// Built on the first call and kept for the whole run, so references into the model stay valid
// between calls.
const TSchemaModel& Model() {
    static const TSchemaModel model = BuildSchemaModel();
    return model;
}

// Throws for an unknown table, so the callers use the result without a check.
const TTableSpec& DefinitionOf(const std::string& table) {
    const TTableSpec* definition = Model().FindTable(table);
    if (!definition)
        throw std::runtime_error("no table " + table + " in the definition");
    return *definition;
}

// A reference has to be filled as soon as one of its columns is NOT NULL; one whose columns may
// all be NULL is left out.
bool Takes(const TTableSpec& table, const TReferenceSpec& reference) {
    for (const std::string& column : reference.Columns)
        if (const TColumnSpec* found = table.FindColumn(column); found && found->NotNull)
            return true;
    return false;
}

// The parent's key values of the reference as SQL literals, from its first
// row that holds the values already given for some of the columns; a
// parent without such a row gets one.
std::vector<std::string> ParentKey(const TReferenceSpec& reference, const std::map<std::string, std::string>& given) {
    const TTableSpec& parent = DefinitionOf(reference.Parent);
    std::string columns, where;
    std::map<std::string, std::string> parentValues;
    for (std::size_t i = 0; i < reference.Columns.size(); ++i) {
        // Reference columns and the parent's key columns are paired by position; at() throws when
        // the parent's key has fewer columns.
        const std::string& key = parent.Key.at(i);
        columns += (i ? ", " : "") + key;
        if (auto it = given.find(reference.Columns[i]); it != given.end()) {
            where += std::string(where.empty() ? " WHERE " : " AND ") + key + " = " + it->second;
            parentValues[key] = it->second;
        }
    }
    const std::string sql = "SELECT " + columns + " FROM " + testkit::WorkTable(parent.Name) + where;
    std::string rows = testkit::WorkRows(sql);
    if (rows.empty()) {
        // The values given go into the new parent too, so the same query finds it the second time.
        AddSchemaRows(parent.Name, parentValues, 1);
        rows = testkit::WorkRows(sql);
    }
    // Only the first row counts: "01,A1;02,A1" becomes "01,A1".
    rows = rows.substr(0, rows.find(';'));
    std::vector<std::string> values;
    std::size_t start = 0;
    for (std::size_t i = 0; i < reference.Columns.size(); ++i) {
        // For "01,A1" the first pass finds the comma at 2, takes '01' and goes on from 3; the
        // second finds none and takes the rest, 'A1'.
        const std::size_t comma = rows.find(',', start);
        values.push_back("'" + rows.substr(start, comma - start) + "'");
        start = comma == std::string::npos ? rows.size() : comma + 1;
    }
    return values;
}

// Only whole numbers differ from row to row; the other types get the same literal each time.
std::string ValueOf(const TColumnSpec& column, int number) {
    switch (column.Type) {
    case TSqlType::SmallInt:
    case TSqlType::Integer: return std::to_string(number);
    case TSqlType::Float:
    case TSqlType::Decimal: return "0";
    case TSqlType::Date: return DateToSqlLiteral(EncodeDate(2024, 6, 15));
    case TSqlType::Time: return "'12:00:00'";
    case TSqlType::Timestamp: return "'2024-06-15 12:00:00'";
    default: return "'A'";
    }
}

}  // namespace

void AddSchemaRows(const std::string& Table, const std::map<std::string, std::string>& Values, int Count, int First) {
    const TTableSpec& table = DefinitionOf(Table);
    std::map<std::string, std::string> fixed = Values;
    // A key found for one reference is fixed for the next, so two references that share a column
    // agree on its value.
    for (const TReferenceSpec& reference : table.References) {
        bool all = true;
        for (const std::string& column : reference.Columns)
            all = all && fixed.count(column) != 0;
        if (all || !Takes(table, reference))
            continue;
        const std::vector<std::string> key = ParentKey(reference, fixed);
        for (std::size_t i = 0; i < key.size(); ++i)
            fixed[reference.Columns[i]] = key[i];
    }
    // One connection and one commit for all the rows.
    TqrWrk work;
    // First 3 and Count 2 give the numbers 3 and 4; a Count of 0 inserts nothing.
    for (int number = First; number < First + Count; ++number) {
        std::string columns, values;
        // The table's own columns lead the loop: a given name that is not among them is passed
        // over, and a column with a default or without NOT NULL is left to the database.
        for (const TColumnSpec& column : table.Columns) {
            std::string value;
            if (auto it = fixed.find(column.Name); it != fixed.end())
                value = it->second;
            else if (column.NotNull && !column.Default)
                value = ValueOf(column, number);
            else
                continue;
            columns += (columns.empty() ? "" : ", ") + column.Name;
            values += (values.empty() ? "" : ", ") + value;
        }
        const std::string sql =
            "INSERT INTO " + testkit::WorkTable(Table) + " (" + columns + ") VALUES (" + values + ")";
        // The statement is put before the engine's message, since the caller has not seen the
        // generated SQL.
        try {
            work.Query->ExecSql(sql);
        } catch (const std::exception& e) {
            throw std::runtime_error(sql + ": " + e.what());
        }
    }
    // Reached only when all the inserts went through; an exception leaves before the commit.
    work.Query->CommitDatabase();
}

}  // namespace editorkit
