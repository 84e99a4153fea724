/*
 * Turns each definition call into one line of text, so that a test can compare a run of the script
 * with plain strings. The methods format their arguments with the list and quoting helpers and
 * pass the result to Add, which stores the line and raises the count of that operation. Nothing is
 * executed or checked here: a call for an undefined table is recorded like any other. Only
 * TryCreateTable gives an answer back, and a test sets that answer before the run to choose the
 * branch the script takes.
 */
#include "ScriptRecorder.h"

namespace {

// The quotes make blanks at the ends of a value visible in the recorded text. Quotes inside the
// value are not escaped.
std::string Q(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Writes the defaults so that their kinds can be told apart: text in quotes, currency with a
// trailing c, other numbers plain. A blank text and a currency zero give (" ", 0c).
std::string DefaultsText(TDefaults Defaults) {
    std::string r = "(";
    for (std::size_t i = 0; i < Defaults.size(); ++i) {
        if (i) r += ", ";
        const TColumnDefault& d = Defaults[i];
        if (d.Kind == TColumnDefault::TKind::Text)
            r += Q(d.Text);
        else
            r += std::to_string(d.Value) + (d.Kind == TColumnDefault::TKind::Currency ? "c" : "");
    }
    return r + ")";
}

}  // namespace

// Column names stand without quotes, as in (CSKPDB), while the overload for values quotes each
// item. An empty list gives "()" in both, so its place in the line is kept.
std::string ListText(TColumns Columns) {
    std::string r = "(";
    for (std::size_t i = 0; i < Columns.size(); ++i)
        r += (i ? ", " : "") + FieldNameOf(Columns[i]);
    return r + ")";
}

std::string ListText(TValues Values) {
    std::string r = "(";
    for (std::size_t i = 0; i < Values.size(); ++i)
        r += (i ? ", " : "") + Q(Values[i]);
    return r + ")";
}

// The one place where Calls and Counts change, which keeps the size of Calls equal to the sum of
// the counts. The blank is added even when Args is empty, so such lines end in a blank and
// expected texts must include it.
void TScriptRecorder::Add(const std::string& Op, const std::string& Args) {
    Calls.push_back(Op + " " + Args);
    // A new operation starts from zero, so Counts has entries only for operations that occurred,
    // unless a reader adds one through [].
    ++Counts[Op];
}

void TScriptRecorder::AddPrimaryKey(std::string_view Table, TColumns Columns) {
    Add("AddPrimaryKey", std::string(Table) + " " + ListText(Columns));
}
void TScriptRecorder::AddForeignKey(std::string_view Table, std::string_view Parent, int Number, TColumns Columns,
                                    int Rule) {
    // The text doesn't follow the order of the parameters: the number and columns come first, then
    // the parent after "to" and the rule after "rule".
    Add("AddForeignKey", std::string(Table) + " " + std::to_string(Number) + " " + ListText(Columns) + " to " +
                             std::string(Parent) + " rule " + std::to_string(Rule));
}
// The two lists are not labelled; the columns that must hold a value come first and the nullable
// ones second.
void TScriptRecorder::CreateTable(std::string_view Table, int Kind, TColumns NotNull, TColumns Nullable) {
    Add("CreateTable", std::string(Table) + " " + std::to_string(Kind) + " " + ListText(NotNull) + " " +
                           ListText(Nullable));
}
bool TScriptRecorder::TryCreateTable(std::string_view Table, int Kind, TColumns NotNull, TColumns Nullable) {
    Add("TryCreateTable", std::string(Table) + " " + std::to_string(Kind) + " " + ListText(NotNull) + " " +
                              ListText(Nullable));
    // The call is recorded before the answer is given, so it appears in Calls even when the answer
    // is false.
    return TryCreateAnswer;
}
void TScriptRecorder::CreateTableWithDefaults(std::string_view Table, int Kind, TColumns NotNull,
                                              TColumns Defaulted, TColumns Nullable, TDefaults Defaults) {
    // Three column groups are followed by the defaults, which belong by position to the second
    // group.
    Add("CreateTableWithDefaults", std::string(Table) + " " + std::to_string(Kind) + " " + ListText(NotNull) + " " +
                                       ListText(Defaulted) + " " + ListText(Nullable) + " " +
                                       DefaultsText(Defaults));
}
void TScriptRecorder::CreateKeyIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders) {
    Add("CreateKeyIndex", std::string(Table) + " " + std::to_string(Number) + " " + ListText(Columns) + " " + Q(Orders));
}
void TScriptRecorder::CreateUniqueIndex(std::string_view Table, int Number, TColumns Columns,
                                        std::string_view Orders) {
    // The orders are quoted, which sets them off from the column list: CreateUniqueIndex LUMOXSYS
    // 0 (CSKPDB) "A".
    Add("CreateUniqueIndex",
        std::string(Table) + " " + std::to_string(Number) + " " + ListText(Columns) + " " + Q(Orders));
}
void TScriptRecorder::CreateIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders) {
    Add("CreateIndex", std::string(Table) + " " + std::to_string(Number) + " " + ListText(Columns) + " " + Q(Orders));
}
void TScriptRecorder::InsertRow(std::string_view Table, TColumns Columns, TValues Values) {
    Add("InsertRow", std::string(Table) + " " + ListText(Columns) + " " + ListText(Values));
}
void TScriptRecorder::UpdateRows(std::string_view Table, TColumns SetColumns, TColumns KeyColumns,
                                 TValues SetValues, TValues KeyValues) {
    // Both column lists come before both value lists, so the first list pairs with the third and
    // the second with the fourth.
    Add("UpdateRows", std::string(Table) + " " + ListText(SetColumns) + " " + ListText(KeyColumns) + " " +
                          ListText(SetValues) + " " + ListText(KeyValues));
}
void TScriptRecorder::InsertKeyedRow(std::string_view Table, std::string_view KeyTable, TColumns Columns,
                                     TColumns KeyColumns, TColumns KeyTableColumns, TValues Values,
                                     TValues KeyValues) {
    // Five lists follow the two table names in the order of the parameters: three of columns, then
    // two of values.
    Add("InsertKeyedRow", std::string(Table) + " " + std::string(KeyTable) + " " + ListText(Columns) + " " +
                              ListText(KeyColumns) + " " + ListText(KeyTableColumns) + " " + ListText(Values) +
                              " " + ListText(KeyValues));
}
void TScriptRecorder::AddLanguageItem(std::string_view Table, int Number, int Number2, std::string_view Name,
                                      std::string_view Text, std::string_view DefaultText) {
    // The name and both texts are quoted, so that blanks inside them can't be mistaken for the
    // separators between arguments.
    Add("AddLanguageItem", std::string(Table) + " " + std::to_string(Number) + " " + std::to_string(Number2) + " " +
                               Q(Name) + " " + Q(Text) + " " + Q(DefaultText));
}
void TScriptRecorder::FillTable(std::string_view Table) { Add("FillTable", std::string(Table)); }
void TScriptRecorder::AddColumns(std::string_view Table, TColumns Columns) {
    Add("AddColumns", std::string(Table) + " " + ListText(Columns));
}
void TScriptRecorder::SetColumnDefaults(std::string_view Table, TColumns Columns) {
    Add("SetColumnDefaults", std::string(Table) + " " + ListText(Columns));
}
void TScriptRecorder::AlterColumns(std::string_view Table, TColumns Columns) {
    Add("AlterColumns", std::string(Table) + " " + ListText(Columns));
}
void TScriptRecorder::RenameColumn(std::string_view Table, TFldDf OldColumn, TFldDf NewColumn) {
    // The old name comes first, then the new one.
    Add("RenameColumn", std::string(Table) + " " + FieldNameOf(OldColumn) + " " + FieldNameOf(NewColumn));
}
void TScriptRecorder::DropColumn(std::string_view Table, TFldDf Column) {
    Add("DropColumn", std::string(Table) + " " + FieldNameOf(Column));
}
void TScriptRecorder::ConvertTable(std::string_view Table) { Add("ConvertTable", std::string(Table)); }
void TScriptRecorder::CreateView(std::string_view View) { Add("CreateView", std::string(View)); }
void TScriptRecorder::DropView(std::string_view View) { Add("DropView", std::string(View)); }
void TScriptRecorder::SetStepOption(int Value) { Add("SetStepOption", std::to_string(Value)); }
void TScriptRecorder::AfterSystemTableCreated() { Add("AfterSystemTableCreated", ""); }
void TScriptRecorder::AfterSystemTableCheck() { Add("AfterSystemTableCheck", ""); }
