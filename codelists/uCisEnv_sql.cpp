// Value forms, the write table, the key rule and row loops of the engine.

#include "uCisEnv_sql.h"

#include "Controls.h"
#include "KelScreen.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uDbKind.h"
#include "uQueryDf.h"
#include "uSqlClause.h"
#include "uTCiseln.h"

#include <algorithm>
#include <cctype>

namespace cisenv {

namespace {

// Builds the SQL text the code-list writes share and runs their short query loops. A value is
// quoted, left bare or turned into NULL by its column, its shape and the engine, which OnFirebird
// asks for at each call. The catalogue statements come in a Firebird and a SQLBase form in the
// same way. The helpers that run a query close its cursor before giving it new text, and IsRow
// judges the status of Execute and FetchNext to tell whether a row is waiting. Nothing here
// commits or rolls back: that stays with the caller.
bool IsRow(std::uint8_t status) { return status == fsRow || status == fsRowStatus2; }

// Only the text is upper-cased, so the word must be passed in capitals. The length test in the
// loop makes a text that ends too early a mismatch.
bool StartsWithNoCase(const std::string& text, std::size_t at, const char* word) {
    for (std::size_t i = 0; word[i]; ++i)
        if (at + i >= text.size() ||
            std::toupper(static_cast<unsigned char>(text[at + i])) != static_cast<unsigned char>(word[i]))
            return false;
    return true;
}

bool Digits(const std::string& text, std::size_t at, std::size_t count) {
    // Tested before the iterators are formed, which must not pass the end of the text.
    if (at + count > text.size())
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                       text.begin() + static_cast<std::ptrdiff_t>(at + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool OnFirebird() { return GetDbKind() == dbkFirebird; }

std::string Literal(const std::string& Value) { return SqlStringLiteral(Value); }

// d.m.yyyy, as DateToSqlLiteral writes a date for SQLBase.
bool IsSqlBaseDateLiteral(const std::string& Value) {
    const std::size_t first = Value.find('.');
    // With no first dot, second becomes npos too, so the one test below covers either dot missing.
    const std::size_t second = first == std::string::npos ? first : Value.find('.', first + 1);
    if (second == std::string::npos || first < 1 || first > 2 || second - first - 1 < 1 || second - first - 1 > 2)
        return false;
    // For "1.6.2024" the dots are at 1 and 3 and the size is 3 + 5 = 8. The size test keeps the
    // year to four digits and lets nothing follow it, which matters because the value may go into
    // the SQL unquoted.
    return Digits(Value, 0, first) && Digits(Value, first + 1, second - first - 1) && Value.size() == second + 5 &&
           Digits(Value, second + 1, 4);
}

bool IsDateLiteral(const std::string& Value) {
    if (!OnFirebird())
        return IsSqlBaseDateLiteral(Value);
    // cast('2024-01-31' AS DATE)
    if (Value.size() != 26 || !StartsWithNoCase(Value, 0, "CAST('"))
        return false;
    // Positions within the 26 characters: CAST(' fills 0 to 5, the year 6 to 9, the month 11 and
    // 12, the day 14 and 15, and the ten closing characters start at 16. The size test above must
    // come first, as it makes the direct indexing valid.
    if (!Digits(Value, 6, 4) || Value[10] != '-' || !Digits(Value, 11, 2) || Value[13] != '-' || !Digits(Value, 14, 2))
        return false;
    return StartsWithNoCase(Value, 16, "' AS DATE)");
}

bool TValueForms::IsDateColumn(const std::string& Column) const {
    // The set holds upper-case names, so the column is folded before the search. With an empty set
    // no column counts as a date.
    return !DateColumns.empty() && DateColumns.count(UpperCase(Column)) != 0;
}

std::string TValueForms::Term(const std::string& Column, const std::string& Value) const {
    return IsDateColumn(Column) && IsDateLiteral(Value) ? Value : Literal(Value);
}

std::string TValueForms::Value(const std::string& Column, const std::string& Value) const {
    // Term gives '' for an empty value, since that is no date literal. Firebird gets NULL here
    // instead, while SQLBase keeps the ''.
    if (OnFirebird() && Value.empty())
        return "NULL";
    return Term(Column, Value);
}

std::string TValueForms::EqualsOrIsNull(const std::string& Column, const std::string& Value) const {
    // On both engines, unlike Value: a comparison with NULL by "=" is true for no row, so an empty
    // key has to be asked for by IS NULL.
    if (Value.empty())
        return Column + " IS NULL";
    return Column + " = " + Term(Column, Value);
}

std::string EqualsOrIsNull(const std::string& Column, const std::string& Value) {
    // Default forms know no date columns, so a date literal is quoted here like other text. Use
    // the forms of the table where the column may hold a date.
    return TValueForms().EqualsOrIsNull(Column, Value);
}

std::string DateColumnsSql(const std::string& Table) {
    const std::string table = Literal(UpperCase(Table));
    if (OnFirebird())
        // 12 DATE, 35 TIMESTAMP
        return "select f.RDB$FIELD_NAME from RDB$RELATION_FIELDS f, RDB$FIELDS t where f.RDB$RELATION_NAME = " +
               table + " and t.RDB$FIELD_NAME = f.RDB$FIELD_SOURCE and t.RDB$FIELD_TYPE in (12, 35)";
    return "select NAME from SYSCOLUMNS where TBNAME = " + table + " and COLTYPE in ('DATE', 'TIMESTMP')";
}

std::string WriteTable(TCiselnikEnvironment& Env, TCiselnik& Descriptor) {
    std::string table;
    Env.GetTableName(UpperCase(Descriptor.TableCode()), nullptr, table);
    if (!Descriptor.FromTable().empty())
        table = Descriptor.FromTable();
    return table;
}

TKeyRule KeyRuleOf(const std::string& TableCode) {
    // Compared in upper case: a code stored as "kdsk" is the same code list,
    // and a rule of one column would reach every row of the code in every
    // other key column.
    const std::string code = UpperCase(TableCode);
    static const char* const twoColumns[] = {"CNSK", "SKLSPKA", "AD",    "KDSK", "RD",     "SKOP",
                                             "SWIFT", "KURR",   "KUIS", "MUKA", "SKREPO", "TPDK"};
    // Columns 0 and 1 find the row and the SET list starts at column 2, so neither key column is
    // rewritten.
    for (const char* two : twoColumns)
        if (code == two)
            return {2, 2};
    // The third column is both matched and rewritten, so the WHERE needs its old value;
    // UpdateRowInPlace takes that from OldOperationATMD.
    if (code == "OP")
        return {3, 2};
    // Four columns find the row and the SET list starts at the first, so the key columns are
    // written again with the values they were matched by.
    if (code == "PRMUOP")
        return {4, 0};
    if (code == "ADDO")
        return {5, 5};
    return {1, 1};
}

bool ForEachRow(TGuptaQueryZakl& Query, std::uint8_t FirstStatus, const std::function<void()>& Row) {
    if (!IsRow(FirstStatus))
        return false;
    // Execute has already fetched the first row, so Row runs before FetchNext; fetching first
    // would lose it. Row must not run another statement on the same query, as the loop still reads
    // from it.
    for (std::uint8_t status = FirstStatus; IsRow(status); status = Query.FetchNext())
        Row();
    return true;
}

void Run(TGuptaQueryZakl& Query, const std::string& Sql) {
    Query.SetOpen(false);
    Query.SetSQL(Sql);
    Query.Execute();
}

bool HasRow(TGuptaQueryZakl& Query, const std::string& Sql) {
    Query.SetOpen(false);
    Query.SetSQL(Sql);
    // Fetches no further than the first row. The answer is kept before the cursor is closed, which
    // leaves the query ready for the next statement.
    const bool found = IsRow(Query.Execute());
    Query.SetOpen(false);
    return found;
}

std::vector<std::string> FirstColumnOf(TGuptaQueryZakl& Query, const std::string& Sql) {
    std::vector<std::string> values;
    Query.SetOpen(false);
    Query.SetSQL(Sql);
    const std::uint8_t first = Query.Execute();
    ForEachRow(Query, first, [&] { values.push_back(TrimName(Query.Columns(0)->GetAsString())); });
    Query.SetOpen(false);
    return values;
}

std::vector<std::string> ColumnsBut(TGuptaQueryZakl& catalog, const std::string& table, const std::string& skipped) {
    // The table name is compared as passed, so it must be in the catalogue's own letter case.
    // Callers put the one returned list into both the INSERT and its SELECT, so the columns pair
    // up whatever their order, and give the skipped column its new value separately.
    const std::string sql = OnFirebird() ? "SELECT RDB$FIELD_NAME as NAME FROM RDB$RELATION_FIELDS WHERE "
                                           "RDB$RELATION_NAME = '" + table +
                                               "' and ( RDB$FIELD_NAME != 'ROWID' and RDB$FIELD_NAME != 'IDROW' )"
                                         : "select NAME from SYSCOLUMNS  where TBNAME = '" + table + "'";
    std::vector<std::string> columns;
    // Firebird pads the names: untrimmed, the skipped column would be
    // copied twice.
    for (const std::string& name : FirstColumnOf(catalog, sql))
        if (UpperCase(name) != skipped)
            columns.push_back(name);
    return columns;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    // The comma depends on the text so far: A and B give "A, B", and no names give an empty text.
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Both forms name their result columns alike, so the rows can be read the same way on either
// engine. On Firebird the name is matched against the index of the foreign key, and a key of
// several columns gives a row for each, in key order.
std::string ConstraintColumnsSql(const std::string& Constraint, const char* Blanks) {
    if (OnFirebird())
        // The referenced column from the unique key the foreign key names,
        // paired by position: a key may refer through a column of another
        // name (SKLMESL.ZKCE to KDZKUH.KDZKUH).
        return "select a.rdb$relation_name as NAME, b.rdb$field_name as REFSCOLUMN, u.rdb$field_name as REFDCOLUMN "
               "from RDB$INDICES a, rdb$index_segments b, RDB$RELATION_CONSTRAINTS c, RDB$REF_CONSTRAINTS r, "
               "RDB$RELATION_CONSTRAINTS p, rdb$index_segments u where a.rdb$index_name = '" + Constraint +
               "' and b.rdb$index_name = a.rdb$index_name and c.rdb$index_name = a.rdb$index_name and "
               "c.rdb$constraint_type = 'FOREIGN KEY' and r.rdb$constraint_name = c.rdb$constraint_name and "
               "p.rdb$constraint_name = r.rdb$const_name_uq and u.rdb$index_name = p.rdb$index_name and "
               "u.rdb$field_position = b.rdb$field_position order by b.rdb$field_position";
    return "select NAME, REFSCOLUMN, REFDCOLUMN from sysfkconstraints" + std::string(Blanks) + "where constraint = '" +
           Constraint + "'";
}

std::string TrimName(const std::string& Name) {
    // Leading blanks stay; a name of blanks alone becomes empty.
    std::size_t end = Name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : Name.substr(0, end + 1);
}

// RenameCodeByTableLists goes on with the merge only when the answer to this question is 0.
std::string MergeQuestion(const std::string& NewCode, const std::string& OldCode) {
    const auto q = [](const std::string& code) { return "\"" + code + "\""; };
    return "\n\r!!! P O Z O R !!!\n\r\n\r!!! Zadávaný kód " + q(NewCode) + " již existuje !!!\n\r\n\rPři změně kódu " +
           q(OldCode) + " na " + q(NewCode) + " dojde ke sloučení\n\r\n\rkódů " + q(OldCode) + " a " + q(NewCode) +
           " ==> na " + q(NewCode) + " !!!\n\r\n\rTrváte na provedení příkazu?";
}

std::string EmptyRenameQuestion(const std::string& OldCode) {
    return "\n\r!!! P O Z O R !!!\n\r\n\r!!! Přejmenováváte kód \"" + OldCode +
           "\"  na prázdnou hodnotu !!!\n\r\n\rOperace se projeví smazáním kódů ve všech dokladech,\n\r\n\r"
           "kde byl tento kód použit. Zároveň dojde k jeho smazání z číselníku!!!\n\r\n\rTrváte na provedení příkazu?";
}

void RepaintEditor(TComponent* Editor) {
    // The cast gives null for a null Editor or one that is not a control, and then nothing is
    // drawn.
    if (auto* control = dynamic_cast<TControl*>(Editor))
        control->Repaint();
}

THourglass::THourglass() { SetHourglass(true); }

// Runs on every way out of the scope, an exception included, so the hourglass does not outlast a
// failed write.
THourglass::~THourglass() { SetHourglass(false); }

}  // namespace cisenv
