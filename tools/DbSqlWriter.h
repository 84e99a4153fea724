#pragma once
// The SQL that makes the database of a schema model on one engine, for one
// company and year: tables under their physical names with their keys and
// references, indexes, views and the insert statements of the rows.
//
// The SQLBase kinds run on SQLite, which cannot add a key or a reference to
// an existing table, so both engines get them inside CREATE TABLE. Firebird
// text columns take the WIN1250 Czech collation, and every Firebird table a
// column IDROW with the row's database key, which the system's Firebird SQL
// selects.

#include "DbSchemaModel.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TSqlEngine : std::uint8_t { SqlBase, Firebird };

// The Czech collation of Firebird text columns.
inline constexpr const char* kFirebirdCollation = "PXW_CSY";

class TSqlWriter {
public:
    // FullYear as 2008; raises EScript for a company or year the names
    // cannot take.
    TSqlWriter(const TSchemaModel& Model, TSqlEngine Engine, int Company, int FullYear);

    TSqlEngine Engine() const { return FEngine; }
    // The physical name of a table or view of the model.
    std::string PhysicalName(const std::string& Logical) const;

    std::string ColumnType(const TColumnSpec& Column) const;
    std::string ColumnDefinition(const TColumnSpec& Column) const;
    std::string CreateTable(const TTableSpec& Table) const;
    // The unique and other indexes, in the script's order.
    std::vector<std::string> CreateIndexes(const TTableSpec& Table) const;
    std::string IndexName(const TTableSpec& Table, const TIndexSpec& Index) const;
    // Raises EKel errBuildScript for a view the builder has no SQL for.
    std::string CreateView(const std::string& View) const;
    // INSERT with the bind variables :1, :2, ...
    std::string Insert(const std::string& Table, const std::vector<std::string>& Columns) const;

private:
    const TSchemaModel& FModel;
    TSqlEngine FEngine;
    int FCompany;
    int FFullYear;
};

// Upper-case form of a column name, as SQLBase keeps identifiers.
std::string SqlIdentifier(const std::string& Name);
