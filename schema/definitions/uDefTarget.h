#pragma once
// The operations of the schema definition script. The script calls them on a
// target in its written order; every operation does nothing unless a target
// overrides it.

#include "uScrDf.h"

#include <cstdint>
#include <span>
#include <string_view>

// A column list; a list that names no column holds the single value fdNone.
using TColumns = std::span<const TFldDf>;
// Row values, one text per column of the accompanying list.
using TValues = std::span<const std::string_view>;

// Default of a defaulted column: the text " ", the integer 0 or the currency 0.
struct TColumnDefault {
    enum class TKind : std::uint8_t { Text, Integer, Currency };
    TKind Kind = TKind::Text;
    std::string_view Text;
    std::int32_t Value = 0;
};
using TDefaults = std::span<const TColumnDefault>;

class TDefinitionTarget {
public:
    virtual ~TDefinitionTarget() = default;

    virtual void AddPrimaryKey(std::string_view Table, TColumns Columns);
    // Rule: 0 restrict, 1 cascade, 2 set null.
    virtual void AddForeignKey(std::string_view Table, std::string_view Parent, int Number, TColumns Columns, int Rule);
    virtual void CreateTable(std::string_view Table, int Kind, TColumns NotNull, TColumns Nullable);
    virtual bool TryCreateTable(std::string_view Table, int Kind, TColumns NotNull, TColumns Nullable);
    virtual void CreateTableWithDefaults(std::string_view Table, int Kind, TColumns NotNull, TColumns Defaulted,
                                         TColumns Nullable, TDefaults Defaults);
    virtual void CreateKeyIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders);
    virtual void CreateUniqueIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders);
    virtual void CreateIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders);
    virtual void InsertRow(std::string_view Table, TColumns Columns, TValues Values);
    virtual void UpdateRows(std::string_view Table, TColumns SetColumns, TColumns KeyColumns, TValues SetValues,
                            TValues KeyValues);
    virtual void InsertKeyedRow(std::string_view Table, std::string_view KeyTable, TColumns Columns,
                                TColumns KeyColumns, TColumns KeyTableColumns, TValues Values, TValues KeyValues);
    virtual void AddLanguageItem(std::string_view Table, int Number, int Number2, std::string_view Name,
                                 std::string_view Text, std::string_view DefaultText);
    virtual void FillTable(std::string_view Table);
    virtual void AddColumns(std::string_view Table, TColumns Columns);
    virtual void SetColumnDefaults(std::string_view Table, TColumns Columns);
    virtual void AlterColumns(std::string_view Table, TColumns Columns);
    virtual void RenameColumn(std::string_view Table, TFldDf OldColumn, TFldDf NewColumn);
    virtual void DropColumn(std::string_view Table, TFldDf Column);
    virtual void ConvertTable(std::string_view Table);
    virtual void CreateView(std::string_view View);
    virtual void DropView(std::string_view View);
    virtual void SetStepOption(int Value);
    virtual void AfterSystemTableCreated();
    virtual void AfterSystemTableCheck();
};
