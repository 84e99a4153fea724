#pragma once
// The inside of the dialect translation: the tokens, the helpers that walk
// them, and the translator whose passes the SbDialect_*.cpp files hold.

#include "SbDialect.h"

#include "BryUGFncTypes.h"

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sb::dialect {

enum class Tk { Ident, QuotedIdent, String, Number, Literal, Bind, Op, Opaque };

// What arithmetic knows of a value.
struct ValueType {
    DateKind date = DateKind::None;
    enum Number { Unknown, Integer, Decimal, Float } number = Unknown;
    int scale = 0;      // Decimal: digits after the point
    int precision = 0;  // Decimal: all digits, 0 unknown

    bool Exact() const { return number == Integer || number == Decimal; }
};

// The value type a declared SQL type holds.
ValueType ValueTypeOfDecl(const std::string& declType);

struct Token {
    Tk kind = Tk::Op;
    std::string text;  // Opaque: final UTF-8; others: Windows-1250 as read
    std::string up;    // Ident: ASCII upper case
    int src = 0;
    bool space = false;
    DateKind type = DateKind::None;
    // A function the translation made: what its value is.
    ValueType::Number number = ValueType::Unknown;
    int scale = 0;
};

using Tokens = std::vector<Token>;
using Range = std::pair<std::size_t, std::size_t>;

[[noreturn]] void Fail(const std::string& detail, int position, int number = kBryErrSyntax);

Token Make(Tk kind, std::string text, int src, bool space = false);
Token Opaque(std::string text, int src, bool space, DateKind type = DateKind::None);
Tokens Tokenize(const std::string& s);

bool IsOp(const Tokens& t, std::size_t i, const char* op);
bool IsKw(const Tokens& t, std::size_t i, const char* kw);
// Index of the ")" that closes the "(" at open; t.size() when none.
std::size_t Close(const Tokens& t, std::size_t open);
// Index of the "(" that the ")" at close closes; t.size() when none.
std::size_t Open(const Tokens& t, std::size_t close);
// Index of the END that closes the CASE at start; t.size() when none.
std::size_t CaseEnd(const Tokens& t, std::size_t start);
// Index of the first depth-0 keyword of kws at or after from, before end.
std::size_t FindKw(const Tokens& t, std::size_t from, std::size_t end, std::initializer_list<const char*> kws);
// Depth-0 commas split [from, end) into ranges.
std::vector<Range> SplitCommas(const Tokens& t, std::size_t from, std::size_t end);
bool IsKeyword(const Token& t);
// A token that can end an operand.
bool EndsOperand(const Token& t);

// The SQLite text of the tokens [from, end); positions receives where each
// token went (offsets from base).
std::string Emit(const Tokens& t, std::size_t from, std::size_t end, std::vector<std::pair<int, int>>* positions,
                 std::size_t base = 0);

struct TableRef {
    std::string name;   // upper case; empty for a subquery
    std::string alias;  // upper case; empty when none
};

struct FunctionInfo {
    const char* sqlite;
    const char* type;  // declared type of the result, "" unknown
    DateKind date;
};
const std::map<std::string, FunctionInfo>& AtFunctions();
const char* DateDeclType(DateKind kind);

class Translator {
public:
    Translator(const std::string& sql, SchemaLookup& schema, bool rowNumbers)
        : sql_(sql), schema_(schema), t_(Tokenize(sql)), rowNumbers_(rowNumbers) {}

    Translation Run();

private:
    void StripQualifiers();
    void DateKeywords();
    void SelectInto(std::size_t select);
    void Binds();
    void Functions();
    void NullComparisons();
    // A comparison with a zero-length text holds for NULL too.
    void EmptyComparisons();
    // A zero-length text written into a column is NULL.
    void NullEmptyValues(const std::vector<Range>& values);
    void CollectTables(std::size_t from, std::size_t end);
    // The tables of every FROM inside the statement's subqueries.
    void InnerTables();
    std::size_t ClauseEnd(std::size_t from) const;
    void Select(std::size_t select);
    void OuterJoins(std::size_t from, std::size_t fromEnd, std::size_t where, std::size_t whereEnd);
    void OrderBy(std::size_t select, std::size_t order);
    void RowIdItems(std::size_t itemsFrom, std::size_t itemsEnd);
    void RowIdConditions(std::size_t from, std::size_t end, const std::string& qualifier);
    void Create();
    // Arithmetic as SQLBase computes it: division by zero is an error,
    // dates count in days, decimal amounts are exact to their scale.
    void Divisions();
    void Arithmetic();
    void DecimalAggregates();
    // Values written into typed columns are converted or refused as the
    // column's type demands.
    void StoreValues();
    void WrapStores(const std::string& table, const std::vector<std::string>& columns,
                    const std::vector<Range>& values);
    void Items(std::size_t select);
    void LoadUnloadStatement(bool load);

    std::string RowHash(const std::string& qualifier, const std::string& table);
    std::string TableOf(const std::string& qualifier) const;
    std::string ColumnType(const Token* qualifier, const Token& column);
    ValueType TypeOf(std::size_t from, std::size_t end);
    ValueType TypeOfToken(const Token& tok, const Token* qualifier);
    std::string InferType(std::size_t from, std::size_t end);
    // The type of one of several results of an expression (a CASE branch).
    std::string ResultType(std::size_t from, std::size_t end);
    // The results of the CASE at start: what follows each THEN and the ELSE.
    std::vector<Range> CaseResults(std::size_t start) const;
    // Where the expression of the select item [from, end) ends: before its
    // name, when it has one.
    std::size_t ItemEnd(std::size_t from, std::size_t end) const;
    std::size_t OperandStart(std::size_t end) const;  // end: last token of the operand
    std::size_t OperandEnd(std::size_t start) const;  // answers one past the operand
    std::size_t FactorEnd(std::size_t start) const;   // the same without * / % after it
    // Wraps [from, end) into name( ... [, extra]).
    void Wrap(std::size_t from, std::size_t end, const std::string& name, const std::string& extra = {});
    bool IsBoolean(std::size_t from, std::size_t end) const;

    const std::string& sql_;
    SchemaLookup& schema_;
    Tokens t_;
    Translation r_;
    std::vector<TableRef> tables_;
    std::vector<TableRef> innerTables_;  // of subqueries, for the types of their columns
    bool rowNumbers_;
};

}  // namespace sb::dialect
