#pragma once
// What the engine's writes share: value forms per engine, the table a
// descriptor writes to, the key rule of the code lists and the loops over
// a query's rows. Private to the engine's units.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class TCiselnik;
class TComponent;
class TCiselnikEnvironment;
class TGuptaQueryZakl;

namespace cisenv {

bool OnFirebird();
// The value in apostrophes, each apostrophe inside doubled.
std::string Literal(const std::string& Value);
// Exactly the engine's date literal as DateToSqlLiteral writes it: on
// Firebird cast('YYYY-MM-DD' AS DATE), its words in any letter case; on
// SQLBase d.m.yyyy.
bool IsDateLiteral(const std::string& Value);
// The forms of one table's values. The engine's date literal goes into the
// SQL as it is only where the column holds dates or time stamps (quoted
// again it is a text no date column equals); every other value is a string
// literal, so that a text column keeps "1.6.2024" as typed.
struct TValueForms {
    // Upper case.
    std::set<std::string> DateColumns;

    bool IsDateColumn(const std::string& Column) const;
    // A key value or the first value of an INSERT.
    std::string Term(const std::string& Column, const std::string& Value) const;
    // A value after the first of an INSERT or a SET list: on Firebird NULL
    // for an empty value, else as Term.
    std::string Value(const std::string& Column, const std::string& Value) const;
    // "C = v", or "C IS NULL" for an empty value.
    std::string EqualsOrIsNull(const std::string& Column, const std::string& Value) const;
};
// "C = 'v'", or "C IS NULL" for an empty value.
std::string EqualsOrIsNull(const std::string& Column, const std::string& Value);
// The catalogue statement giving the names of the table's date and
// time-stamp columns.
std::string DateColumnsSql(const std::string& Table);

// The physical table of the code list: the name of its upper-cased table
// code without the list's suffixes, or its FromTable when set.
std::string WriteTable(TCiselnikEnvironment& Env, TCiselnik& Descriptor);

// How many leading columns identify a row of the table code, and where the
// SET list of an in-place update starts.
struct TKeyRule {
    int KeyColumns = 1;
    int SetStart = 1;
};
TKeyRule KeyRuleOf(const std::string& TableCode);

// Each row of the query's result after Execute, until the end of data;
// false when the first fetch gave none.
bool ForEachRow(TGuptaQueryZakl& Query, std::uint8_t FirstStatus, const std::function<void()>& Row);
// Gives the query the statement and executes it.
void Run(TGuptaQueryZakl& Query, const std::string& Sql);
// Whether the SELECT finds a row, run on the query's own cursor and closed
// again.
bool HasRow(TGuptaQueryZakl& Query, const std::string& Sql);
// Runs the SELECT on the query and gives every row's first column as text.
std::vector<std::string> FirstColumnOf(TGuptaQueryZakl& Query, const std::string& Sql);
// The columns of a physical table in the catalogue's order, without the
// one whose upper-cased name is Skipped; empty when the catalogue does not
// list the table.
std::vector<std::string> ColumnsBut(TGuptaQueryZakl& Catalog, const std::string& Table, const std::string& Skipped);
std::string Joined(const std::vector<std::string>& Names);
// The columns of one constraint of the catalogue as NAME, REFSCOLUMN and
// REFDCOLUMN; Blanks stands before the WHERE of the SQLBase form.
std::string ConstraintColumnsSql(const std::string& Constraint, const char* Blanks);

// Catalogue names without the blanks Firebird pads them with.
std::string TrimName(const std::string& Name);

// The questions of the renames.
std::string MergeQuestion(const std::string& NewCode, const std::string& OldCode);
std::string EmptyRenameQuestion(const std::string& OldCode);

// The editor window drawn again after a question closed over it.
void RepaintEditor(TComponent* Editor);

// The hourglass for a scope.
class THourglass {
public:
    THourglass();
    ~THourglass();
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

}  // namespace cisenv
