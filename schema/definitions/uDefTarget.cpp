/*
 * Holds the default bodies of the operations, so a target can override a few and ignore the rest.
 * Since none of them is pure virtual, the base class can itself be used as a target. A run on it
 * reads and checks all tokens of the chosen steps and throws on malformed data, but has no other
 * effect.
 */
#include "uDefTarget.h"

// Every operation is a no-op here; TryCreateTable answers that the table exists.

void TDefinitionTarget::AddPrimaryKey(std::string_view, TColumns) {}
void TDefinitionTarget::AddForeignKey(std::string_view, std::string_view, int, TColumns, int) {}
void TDefinitionTarget::CreateTable(std::string_view, int, TColumns, TColumns) {}
// The answer steers the walker: true lets the later calls marked IfCreated in the same step go
// ahead, while false would skip them. An override must therefore report whether those dependent
// calls should be made.
bool TDefinitionTarget::TryCreateTable(std::string_view, int, TColumns, TColumns) { return true; }
void TDefinitionTarget::CreateTableWithDefaults(std::string_view, int, TColumns, TColumns, TColumns, TDefaults) {}
void TDefinitionTarget::CreateKeyIndex(std::string_view, int, TColumns, std::string_view) {}
void TDefinitionTarget::CreateUniqueIndex(std::string_view, int, TColumns, std::string_view) {}
void TDefinitionTarget::CreateIndex(std::string_view, int, TColumns, std::string_view) {}
void TDefinitionTarget::InsertRow(std::string_view, TColumns, TValues) {}
void TDefinitionTarget::UpdateRows(std::string_view, TColumns, TColumns, TValues, TValues) {}
void TDefinitionTarget::InsertKeyedRow(std::string_view, std::string_view, TColumns, TColumns, TColumns, TValues,
                                       TValues) {}
void TDefinitionTarget::AddLanguageItem(std::string_view, int, int, std::string_view, std::string_view,
                                        std::string_view) {}
void TDefinitionTarget::FillTable(std::string_view) {}
void TDefinitionTarget::AddColumns(std::string_view, TColumns) {}
void TDefinitionTarget::SetColumnDefaults(std::string_view, TColumns) {}
void TDefinitionTarget::AlterColumns(std::string_view, TColumns) {}
void TDefinitionTarget::RenameColumn(std::string_view, TFldDf, TFldDf) {}
void TDefinitionTarget::DropColumn(std::string_view, TFldDf) {}
void TDefinitionTarget::ConvertTable(std::string_view) {}
void TDefinitionTarget::CreateView(std::string_view) {}
void TDefinitionTarget::DropView(std::string_view) {}
void TDefinitionTarget::SetStepOption(int) {}
void TDefinitionTarget::AfterSystemTableCreated() {}
void TDefinitionTarget::AfterSystemTableCheck() {}
