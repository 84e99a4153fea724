#pragma once
// The database as the definition script describes it: the tables of step 599
// with their columns, indexes, keys and references, the views, and the seed
// rows of step 600, collected by walking the script. Column types come from
// the column-kind dictionary, or for a field without a kind from the list
// beside the builder (DbFieldTypes.inc), corrected where the script's own
// defaults or rows show another type; a field has one type in every table.

#include "definitions/uDefTarget.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class TSqlType : std::uint8_t { Text, SmallInt, Integer, Float, Decimal, Date, Time, Timestamp, LongText };

// Text of unknown width: SQLBase's longest VARCHAR.
inline constexpr int kDefaultTextWidth = 254;

struct TColumnSpec {
    std::string Name;
    TSqlType Type = TSqlType::Text;
    int Width = 0;  // text columns
    bool NotNull = false;
    std::optional<TColumnDefault::TKind> Default;
    bool HasKind = false;   // the dictionary describes the column
    bool Listed = false;    // no kind of its own: the list of fields without one types it
    bool Retyped = false;   // the dictionary's type could not hold the script's default or rows
    bool Widened = false;   // a row is longer than the dictionary's width
    bool Unified = false;   // takes the type the field needs in another table
};

struct TIndexSpec {
    int Number = 0;
    bool Unique = false;
    std::vector<std::string> Columns;
    std::string Orders;  // "A" or "D" per column
};

struct TReferenceSpec {
    int Number = 0;
    std::string Parent;
    std::vector<std::string> Columns;
    int Rule = 0;  // 0 restrict, 1 cascade, 2 set null
};

struct TTableSpec {
    std::string Name;
    int Kind = 0;  // naming kind
    std::vector<TColumnSpec> Columns;
    std::vector<TIndexSpec> Indexes;
    std::vector<std::string> Key;
    std::vector<TReferenceSpec> References;

    const TColumnSpec* FindColumn(const std::string& name) const;
    TColumnSpec* FindColumn(const std::string& name);
};

struct TSeedRow {
    std::string Table;
    std::vector<std::string> Columns;
    std::vector<std::string> Values;
};

class TSchemaModel {
public:
    std::vector<TTableSpec> Tables;  // in definition order: parents first
    std::vector<std::string> Views;
    std::vector<TSeedRow> Rows;      // seed rows of the script

    const TTableSpec* FindTable(const std::string& name) const;
    TTableSpec* FindTable(const std::string& name);
};

// Collects steps 599 and 600 and types the columns. Rows of ExtraRows (the
// demo rows) take part in the typing and widths, so that a database with
// and without them has one structure; they are not added to Rows.
TSchemaModel BuildSchemaModel(std::span<const TSeedRow> ExtraRows = {});

// Whether a script value can be stored in a column of the type (empty values
// fit every type: they are stored as NULL).
bool ValueFitsType(std::string_view Value, TSqlType Type);
// The value as the bridge takes it for the type: numbers trimmed with "." as
// the decimal point, dates as dd.mm.yyyy.
std::string BindValueText(std::string_view Value, TSqlType Type);
