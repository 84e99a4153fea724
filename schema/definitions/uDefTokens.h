#pragma once
// How the definition steps are stored: one flat run of tokens per step. A call
// is an operation token followed by its arguments in the operation's order;
// a list is a run of tokens closed by an end token.

#include "uScrDf.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class TDefOp : std::uint8_t {
    AddPrimaryKey, AddForeignKey, CreateTable, TryCreateTable, CreateTableWithDefaults, CreateKeyIndex,
    CreateUniqueIndex, CreateIndex, InsertRow, UpdateRows, InsertKeyedRow, AddLanguageItem, FillTable,
    AddColumns, SetColumnDefaults, AlterColumns, RenameColumn, DropColumn, ConvertTable, CreateView, DropView,
    SetStepOption, AfterSystemTableCreated, AfterSystemTableCheck,
};

enum class TDefTag : std::uint8_t {
    Op,         // Code: the operation
    IfCreated,  // the next call runs only when the last TryCreateTable answered True
    Text,
    Number,
    Column,     // Code: the TFldDf ordinal
    End,        // closes a list
    DefaultText, DefaultInteger, DefaultCurrency,
};

struct TDefToken {
    TDefTag Tag;
    std::uint16_t Code = 0;
    std::int32_t Number = 0;
    std::string_view Text{};
};

struct TDefStep {
    int Version;
    std::span<const TDefToken> Tokens;
};

// The steps before 599, in ascending order.
std::span<const TDefStep> IncrementalDefinitionSteps();
// The table definitions (599) and the seed rows (600).
std::span<const TDefToken> TableDefinitionTokens();
std::span<const TDefToken> SeedRowTokens();
