/*
 * Takes the place of a real definition target so that a script run leaves text to compare. The
 * overrides receive the script's operations, and the private Add takes an operation's name and its
 * argument text. Calls and Counts are public, so a test runs the script against the object and
 * then reads them directly. The two ListText overloads turn column and value lists into text.
 */
#pragma once
// A definition target that writes every call down as one line of text, for
// tests that check what the script passes.

#include "definitions/uDefTarget.h"

#include <map>
#include <string>
#include <vector>

class TScriptRecorder : public TDefinitionTarget {
public:
    // Owned strings, because the overrides receive string_view arguments whose characters need not
    // outlive the call.
    std::vector<std::string> Calls;
    std::map<std::string, int> Counts;  // by operation name

    void AddPrimaryKey(std::string_view Table, TColumns Columns) override;
    void AddForeignKey(std::string_view Table, std::string_view Parent, int Number, TColumns Columns,
                       int Rule) override;
    void CreateTable(std::string_view Table, int Kind, TColumns NotNull, TColumns Nullable) override;
    // The only override with a result, so the one operation whose answer the calling script can
    // act on.
    bool TryCreateTable(std::string_view Table, int Kind, TColumns NotNull, TColumns Nullable) override;
    void CreateTableWithDefaults(std::string_view Table, int Kind, TColumns NotNull, TColumns Defaulted,
                                 TColumns Nullable, TDefaults Defaults) override;
    void CreateKeyIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders) override;
    void CreateUniqueIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders) override;
    void CreateIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders) override;
    void InsertRow(std::string_view Table, TColumns Columns, TValues Values) override;
    void UpdateRows(std::string_view Table, TColumns SetColumns, TColumns KeyColumns, TValues SetValues,
                    TValues KeyValues) override;
    void InsertKeyedRow(std::string_view Table, std::string_view KeyTable, TColumns Columns, TColumns KeyColumns,
                        TColumns KeyTableColumns, TValues Values, TValues KeyValues) override;
    void AddLanguageItem(std::string_view Table, int Number, int Number2, std::string_view Name,
                         std::string_view Text, std::string_view DefaultText) override;
    void FillTable(std::string_view Table) override;
    void AddColumns(std::string_view Table, TColumns Columns) override;
    void SetColumnDefaults(std::string_view Table, TColumns Columns) override;
    void AlterColumns(std::string_view Table, TColumns Columns) override;
    void RenameColumn(std::string_view Table, TFldDf OldColumn, TFldDf NewColumn) override;
    void DropColumn(std::string_view Table, TFldDf Column) override;
    void ConvertTable(std::string_view Table) override;
    void CreateView(std::string_view View) override;
    void DropView(std::string_view View) override;
    void SetStepOption(int Value) override;
    void AfterSystemTableCreated() override;
    void AfterSystemTableCheck() override;

    bool TryCreateAnswer = true;

private:
    // Op comes apart from Args so that calls can be counted by name whatever their arguments were.
    void Add(const std::string& Op, const std::string& Args);
};

// "(A, B)" of a column list, "("x", "y")" of values.
std::string ListText(TColumns Columns);
// The quotes keep an empty value and a comma inside a value visible: the two values a and b, c
// give ("a", "b, c"), which cannot be read as three items.
std::string ListText(TValues Values);
