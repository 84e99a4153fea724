#include "uPrimKey.h"

#include "definitions/uDefScript.h"

void TPrimaryKey::GetKeyColumns(std::vector<std::string>& List, const std::string& Table) {
    FKeyColumns = &List;
    FTableName = Table;
    // No early end: a later definition of the same key replaces an earlier one.
    RunDefinitionSteps(*this);
    FKeyColumns = nullptr;
}

void TPrimaryKey::GetRequiredKeyColumns(std::vector<std::string>& List, const std::string& Table) {
    std::vector<std::string> keys;
    GetKeyColumns(keys, Table);
    if (keys.empty())
        throw EScript::CreateCodeText(errScrNoKey, "TableName = '" + Table + "'");
    List = std::move(keys);
}

void TPrimaryKey::AddPrimaryKey(std::string_view Table, TColumns Columns) {
    if (!FKeyColumns)
        return;
    // A table without a key of its own is picked out by its row identity.
    if (FTableName == "OP") {
        FKeyColumns->assign(1, "ROWID");
        return;
    }
    if (FTableName != Table)
        return;
    FKeyColumns->clear();
    for (TFldDf column : Columns)
        FKeyColumns->push_back(FieldNameOf(column));
}

void TPrimaryKey::AddForeignKey(std::string_view, std::string_view, int, TColumns, int) {}

void TPrimaryKey::DefinitionPart1() { RunDefinitionStep(*this, 599); }

void TPrimaryKey::DefinitionPart2() { RunDefinitionStep(*this, 600); }
