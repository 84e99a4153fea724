/*
 * Builds the schema model in two phases. The definition script is first played into a collector,
 * which records tables, indexes, keys, references, views and seed rows and throws on operations it
 * cannot represent. Then each column gets a type from the list or dictionary, corrected by its
 * default and by the row values, after which fields of one name and the columns of references are
 * brought into line, round after round, until nothing changes. The same value parsers decide
 * whether a text fits a type and prepare dates for binding, so typing and binding agree on what a
 * date is.
 */
#include "DbSchemaModel.h"

#include "ActionCode.h"
#include "DbBuildErrors.h"
#include "KelErrors.h"
#include "definitions/uDefScript.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <unordered_map>
#include <utility>

namespace {

// fdNone entries are left out, so the result can be shorter than the list given.
std::vector<std::string> Names(TColumns Columns) {
    std::vector<std::string> names;
    for (TFldDf column : Columns)
        if (column != TFldDf::fdNone)
            names.push_back(FieldNameOf(column));
    return names;
}

// Strips blanks only; a tab or line break stays and makes the number and date checks below fail.
std::string Trimmed(std::string_view value) {
    std::size_t begin = 0, end = value.size();
    while (begin < end && value[begin] == ' ')
        ++begin;
    while (end > begin && value[end - 1] == ' ')
        --end;
    return std::string(value.substr(begin, end - begin));
}

// An empty text is not a number. The callers rely on that to refuse a lone sign or a missing date
// part before converting.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One sign is allowed, then digits only. The limit of 12 digits keeps std::stoll from overflowing
// before the range is compared; leading zeros count towards it. For SmallInt, "+32767" fits, while
// "32768" parses but fails the range.
bool ParseWhole(std::string_view text, long long low, long long high) {
    std::string t = Trimmed(text);
    std::string_view digits = t;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
        digits.remove_prefix(1);
    if (!AllDigits(digits) || digits.size() > 12)
        return false;
    const long long value = std::stoll(t);
    return value >= low && value <= high;
}

// Takes a point or a comma as the decimal sign, and one side of it may be empty: "1,5", ".5" and
// "5." pass, "." alone does not. "1.2.3" fails because the fraction "2.3" is not all digits, and
// an exponent as in "1e5" fails likewise.
bool ParseNumber(std::string_view text) {
    std::string t = Trimmed(text);
    std::string_view rest = t;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+'))
        rest.remove_prefix(1);
    const std::size_t point = rest.find_first_of(".,");
    if (point == std::string_view::npos)
        return AllDigits(rest);
    std::string_view whole = rest.substr(0, point), fraction = rest.substr(point + 1);
    return (whole.empty() || AllDigits(whole)) && (fraction.empty() || AllDigits(fraction)) &&
           !(whole.empty() && fraction.empty());
}

struct TDateParts {
    int Day = 0, Month = 0, Year = 0;
};

// day.month.year, with or without leading zeros.
std::optional<TDateParts> ParseDate(std::string_view text) {
    std::string t = Trimmed(text);
    const std::size_t first = t.find('.');
    // Without a first point, npos is passed on, so one test covers both missing points.
    const std::size_t second = first == std::string::npos ? first : t.find('.', first + 1);
    if (second == std::string::npos)
        return std::nullopt;
    const std::string day = t.substr(0, first), month = t.substr(first + 1, second - first - 1),
                      year = t.substr(second + 1);
    // The size limits also keep std::stoi within range. A third point lands in the year and fails
    // its digit check.
    if (!AllDigits(day) || !AllDigits(month) || !AllDigits(year) || day.size() > 2 || month.size() > 2 ||
        year.size() != 4)
        return std::nullopt;
    TDateParts parts{std::stoi(day), std::stoi(month), std::stoi(year)};
    // February is allowed 29 days here; the leap year test below then refuses the 29th in years
    // such as 1900 or 2023 but takes it in 2000.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (parts.Month < 1 || parts.Month > 12 || parts.Day < 1 || parts.Day > kDays[parts.Month - 1])
        return std::nullopt;
    const bool leap = (parts.Year % 4 == 0 && parts.Year % 100 != 0) || parts.Year % 400 == 0;
    if (parts.Month == 2 && parts.Day == 29 && !leap)
        return std::nullopt;
    return parts;
}

// Needs at least hours and minutes, each of one or two digits: "8:30" gives 8, 30 and 0 seconds,
// while "8" alone stops with count 1 and is refused.
bool ParseTime(std::string_view text) {
    std::string t = Trimmed(text);
    int fields[3] = {0, 0, 0};
    int count = 0;
    std::size_t start = 0;
    while (count < 3) {
        const std::size_t colon = t.find(':', start);
        const std::string part = t.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!AllDigits(part) || part.size() > 2)
            return false;
        fields[count++] = std::stoi(part);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return count >= 2 && fields[0] < 24 && fields[1] < 60 && fields[2] < 60 &&
           t.find(':', start) == std::string::npos;
}

std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// What is known of a field before its default and values are looked at. Width is set for text
// only, whereas Length is kept for other types too, so that a column later turned into text still
// has a width to start from.
struct TKindType {
    bool Found = false;  // a column kind, or the list of fields without one, types the field
    bool Listed = false; // the list does
    TSqlType Type = TSqlType::Text;
    int Width = 0;   // text kinds: the width
    int Length = 0;  // every kind: its edit length
};

struct TListedType {
    const char* Name;
    TSqlType Type;
    int Width;
};

// The included list is expanded through this macro: each entry becomes a TListedType with the
// field name as a string and the type name as a TSqlType value. The macro must be defined before
// the include and is dropped right after the table.
#define KEL_FIELD_TYPE(name, type, width) {#name, TSqlType::type, width},
constexpr TListedType kListedTypes[] = {
#include "DbFieldTypes.inc"
};
#undef KEL_FIELD_TYPE

const TListedType* ListedType(const std::string& column) {
    // Looked up for every column of every table: by hash, the first entry
    // of a name as a walk of the list finds it.
    static const std::unordered_map<std::string_view, const TListedType*> byName = [] {
        // The keys are views of string literals from kListedTypes, so they stay valid for the
        // whole run. try_emplace leaves an existing key alone, which is what makes the first entry
        // win.
        std::unordered_map<std::string_view, const TListedType*> names;
        names.reserve(std::size(kListedTypes));
        for (const TListedType& listed : kListedTypes)
            names.try_emplace(listed.Name, &listed);
        return names;
    }();
    const auto found = byName.find(column);
    return found == byName.end() ? nullptr : found->second;
}

// Finds the kind by its name, "ac" followed by the column's name. An unknown name or a code
// without info gives a result with Found false; a negative maximum length is taken as 0, meaning
// unknown.
TKindType ColumnKindType(const std::string& column) {
    const int value = ActionCodeValue("ac" + column);
    TActionCodeInfo info;
    if (value < 0 || !GetActionCodeInfo(static_cast<TActionCode>(value), info))
        return {};
    TKindType kind{true, false, TSqlType::Text, 0, std::max(info.MaxLength, 0)};
    switch (info.DataType) {
    case dtSmallint: kind.Type = TSqlType::SmallInt; break;
    case dtInteger: kind.Type = TSqlType::Integer; break;
    case dtFloat: kind.Type = TSqlType::Float; break;
    case dtDecimal: kind.Type = TSqlType::Decimal; break;
    case dtDate: kind.Type = TSqlType::Date; break;
    case dtTime: kind.Type = TSqlType::Time; break;
    case dtDateTime: kind.Type = TSqlType::Timestamp; break;
    case dtLongVarChar:
    case dtTypedBinary:
    case dtBinary: kind.Type = TSqlType::LongText; break;
    case dtBoolean:  // yes/no is stored as "A" or "N"
        kind.Width = 1;
        break;
    case dtString:
    default: kind.Width = std::max(info.MaxLength, 0); break;
    }
    return kind;
}

// The field's type before the script's defaults and rows speak: the list
// (which also stands in for a kind that describes another column of the
// name), the column kind, or the kind of the field a numbered copy copies
// (KDME3 of KDME).
TKindType KindTypeOf(const std::string& column) {
    if (const TListedType* listed = ListedType(column))
        return {true, true, listed->Type, listed->Type == TSqlType::Text ? listed->Width : 0, listed->Width};
    TKindType kind = ColumnKindType(column);
    if (kind.Found)
        return kind;
    // All trailing digits go at once, so KDME12 leads to KDME, not to KDME1. A name without
    // trailing digits, or made of digits alone, has no base to ask.
    std::string base = column;
    while (!base.empty() && base.back() >= '0' && base.back() <= '9')
        base.pop_back();
    if (base.empty() || base == column)
        return {};
    kind = ColumnKindType(base);
    // A type borrowed from the base field is marked Listed, because the dictionary has no kind for
    // this very name; TypeColumn then leaves HasKind false.
    kind.Listed = kind.Found;
    return kind;
}

bool IsNumeric(TSqlType type) {
    return type == TSqlType::SmallInt || type == TSqlType::Integer || type == TSqlType::Float ||
           type == TSqlType::Decimal;
}

bool IsText(TSqlType type) { return type == TSqlType::Text || type == TSqlType::LongText; }

// The values of every row per table and column, for the typing.
using TColumnValues =
    std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::string_view>>>;

// Settles one column from the weakest to the strongest evidence: first the kind, then the default,
// then the values, where a single misfit is enough to make it text. The width is worked out last,
// as it depends on the final type. values is null when no row names the column.
void TypeColumn(TColumnSpec& column, const std::vector<std::string_view>* values) {
    const TKindType kind = KindTypeOf(column.Name);
    column.HasKind = kind.Found && !kind.Listed;
    column.Listed = kind.Listed;
    column.Type = kind.Type;
    int width = kind.Width;
    // A default tells the column's type as the script means it.
    if (column.Default) {
        const TSqlType before = column.Type;
        // The default changes the type only if that cannot hold it. An Integer default leaves a
        // Decimal column alone but turns a Date into Integer; a Currency default turns Integer
        // into Decimal and leaves Float as it is.
        switch (*column.Default) {
        case TColumnDefault::TKind::Text:
            if (!IsText(column.Type))
                column.Type = TSqlType::Text;
            break;
        case TColumnDefault::TKind::Integer:
            if (!IsNumeric(column.Type))
                column.Type = TSqlType::Integer;
            break;
        case TColumnDefault::TKind::Currency:
            if (column.Type != TSqlType::Float && column.Type != TSqlType::Decimal)
                column.Type = TSqlType::Decimal;
            break;
        }
        column.Retyped = kind.Found && column.Type != before;
    }
    std::size_t longest = 0;
    if (values) {
        for (std::string_view value : *values) {
            // Measured for every value, whatever the type is at this point, because a later value
            // may still turn the column into text and the earlier ones must fit its width too.
            longest = std::max(longest, value.size());
            // A misfit leads straight to Text, not to a wider number: "40000" in a SmallInt column
            // makes it text. From then on each value fits, and the loop goes on only for the
            // longest length.
            if (!ValueFitsType(value, column.Type)) {
                column.Retyped = column.Retyped || kind.Found;
                column.Type = TSqlType::Text;
            }
        }
    }
    if (column.Type == TSqlType::Text) {
        // A kind of another type still tells how long its values are.
        if (width <= 0)
            width = kind.Length;
        // Without a kind, or with one that tells no length, the default of 254 applies.
        if (width <= 0 || !kind.Found)
            width = kDefaultTextWidth;
        // Rows may widen a column but never narrow it: with width 10 and a longest value of 14 it
        // becomes 14. Widened is set only if a kind had given a type, since otherwise there is no
        // known width to depart from.
        if (static_cast<int>(longest) > width) {
            column.Widened = kind.Found;
            width = static_cast<int>(longest);
        }
        column.Width = width;
    } else {
        column.Width = 0;
    }
}

// Of two types of one field, the one that holds the values of both.
TSqlType CommonType(TSqlType a, TSqlType b) {
    if (a == b)
        return a;
    if (a == TSqlType::LongText || b == TSqlType::LongText)
        return TSqlType::LongText;
    if (IsNumeric(a) && IsNumeric(b)) {
        // Tried from widest to narrowest, so Integer with Decimal gives Decimal, and Decimal with
        // Float gives Float. SmallInt is not in the list: two of them are equal and have returned
        // above, and with any other number the other one wins.
        for (TSqlType wider : {TSqlType::Float, TSqlType::Decimal, TSqlType::Integer})
            if (a == wider || b == wider)
                return wider;
    }
    if ((a == TSqlType::Date && b == TSqlType::Timestamp) || (a == TSqlType::Timestamp && b == TSqlType::Date))
        return TSqlType::Timestamp;
    // Pairs with no closer match, such as Date with Time or Integer with Date, meet in Text.
    return TSqlType::Text;
}

// One type per field: where one table's defaults, rows or references need
// another type than the kind's, every table of the field takes the type
// that holds them all. Answers whether a column changed.
bool UnifyFields(TSchemaModel& model) {
    struct TCommon {
        TSqlType Type;
        int Width;
    };
    // Looked up twice for every column of every table, in each round.
    std::unordered_map<std::string, TCommon> common;
    common.reserve(4096);
    for (const TTableSpec& table : model.Tables)
        for (const TColumnSpec& column : table.Columns) {
            // The first column of a name starts the entry and later ones only widen it. All tables
            // are read before any is changed, so the result for a field does not come from
            // half-updated columns.
            const auto [it, first] = common.try_emplace(column.Name, TCommon{column.Type, column.Width});
            if (!first) {
                it->second.Type = CommonType(it->second.Type, column.Type);
                it->second.Width = std::max(it->second.Width, column.Width);
            }
        }
    bool changed = false;
    for (TTableSpec& table : model.Tables)
        for (TColumnSpec& column : table.Columns) {
            const TCommon& field = common.at(column.Name);
            // Only text has a width, and at least 1; other types carry 0, as TypeColumn leaves
            // them. Keeping to this form matters, because a differing width counts as a change and
            // would cause another round.
            const int width = field.Type == TSqlType::Text ? std::max(field.Width, 1) : 0;
            if (column.Type == field.Type && column.Width == width)
                continue;
            // Unified marks a change of type; a column that only grows in width does not get it.
            if (column.Type != field.Type)
                column.Unified = true;
            column.Type = field.Type;
            column.Width = width;
            changed = true;
        }
    return changed;
}

// A reference wants its columns typed as the parent's key. Answers whether
// a column changed.
bool MatchReferences(TSchemaModel& model) {
    bool changed = false;
    for (TTableSpec& table : model.Tables) {
        for (const TReferenceSpec& reference : table.References) {
            const TTableSpec* parent = model.FindTable(reference.Parent);
            if (!parent || parent->Key.size() != reference.Columns.size())
                continue;  // the SQL writer reports it
            for (std::size_t i = 0; i < reference.Columns.size(); ++i) {
                TColumnSpec* column = table.FindColumn(reference.Columns[i]);
                const TColumnSpec* key = parent->FindColumn(parent->Key[i]);
                // Columns that already agree are passed over without setting changed, which lets
                // the rounds in BuildSchemaModel end.
                if (!column || !key || (column->Type == key->Type && column->Width == key->Width))
                    continue;
                if (column->Type != key->Type)
                    column->Retyped = column->HasKind;
                // The parent's key decides, even if it is narrower than the column. The key itself
                // is not touched here; it can change only through UnifyFields, when its field is
                // typed otherwise in another table.
                column->Type = key->Type;
                column->Width = key->Width;
                changed = true;
            }
        }
    }
    return changed;
}

// The visitor that collects steps 599 and 600.
class TSchemaCollector : public TDefinitionTarget {
public:
    // Keeps a reference and writes straight into the model, which must outlive the collector.
    explicit TSchemaCollector(TSchemaModel& Model) : FModel(Model) {}

    // Always answers true: a table defined twice makes NewTable throw instead of giving false.
    bool TryCreateTable(std::string_view Table, int Kind, TColumns NotNull, TColumns Nullable) override {
        CreateTable(Table, Kind, NotNull, Nullable);
        return true;
    }

    void CreateTable(std::string_view Table, int Kind, TColumns NotNull, TColumns Nullable) override {
        TTableSpec& table = NewTable(Table, Kind);
        AddColumnList(table, NotNull, true);
        AddColumnList(table, Nullable, false);
    }

    void CreateTableWithDefaults(std::string_view Table, int Kind, TColumns NotNull, TColumns Defaulted,
                                 TColumns Nullable, TDefaults Defaults) override {
        TTableSpec& table = NewTable(Table, Kind);
        AddColumnList(table, NotNull, true);
        // Remembers where the defaulted columns begin, as defaults are counted from there. After
        // two NOT NULL columns first is 2, so Columns[2] takes Defaults[0]. Only the kind of the
        // default is kept, for the typing.
        const std::size_t first = table.Columns.size();
        AddColumnList(table, Defaulted, true);
        for (std::size_t i = first; i < table.Columns.size(); ++i) {
            const std::size_t index = i - first;
            // A missing default keeps the column plain NOT NULL.
            if (index < Defaults.size())
                table.Columns[i].Default = Defaults[index].Kind;
        }
        AddColumnList(table, Nullable, false);
    }

    void CreateUniqueIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders) override {
        AddIndex(Table, Number, Columns, Orders, true);
    }

    void CreateIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders) override {
        AddIndex(Table, Number, Columns, Orders, false);
    }

    // A key index is unique and ascending in all its columns; the orders passed in are not used.
    void CreateKeyIndex(std::string_view Table, int Number, TColumns Columns, std::string_view) override {
        AddIndex(Table, Number, Columns, std::string(Columns.size(), 'A'), true);
    }

    void AddPrimaryKey(std::string_view Table, TColumns Columns) override { Defined(Table).Key = Names(Columns); }

    // The parent is not looked up here, whereas the table holding the reference must already be
    // defined.
    void AddForeignKey(std::string_view Table, std::string_view Parent, int Number, TColumns Columns,
                       int Rule) override {
        Defined(Table).References.push_back({Number, std::string(Parent), Names(Columns), Rule});
    }

    void CreateView(std::string_view View) override { FModel.Views.emplace_back(View); }

    void InsertRow(std::string_view Table, TColumns Columns, TValues Values) override {
        TSeedRow row{std::string(Table), Names(Columns), {}};
        for (std::string_view value : Values)
            row.Values.emplace_back(value);
        // The counts must agree, since BuildSchemaModel reads Values by the index of the column. A
        // column given as fdNone is missing from the names and so shows up here as a mismatch.
        if (row.Values.size() != row.Columns.size())
            Unsupported("InsertRow", Table);
        FModel.Rows.push_back(std::move(row));
    }

    // A new database is made from steps 599 and 600 alone; the changes of the
    // older steps would be lost here without a word.
    void UpdateRows(std::string_view Table, TColumns, TColumns, TValues, TValues) override {
        Unsupported("UpdateRows", Table);
    }
    void InsertKeyedRow(std::string_view Table, std::string_view, TColumns, TColumns, TColumns, TValues,
                        TValues) override {
        Unsupported("InsertKeyedRow", Table);
    }
    void AddLanguageItem(std::string_view Table, int, int, std::string_view, std::string_view,
                         std::string_view) override {
        Unsupported("AddLanguageItem", Table);
    }
    void AddColumns(std::string_view Table, TColumns) override { Unsupported("AddColumns", Table); }
    void RenameColumn(std::string_view Table, TFldDf, TFldDf) override { Unsupported("RenameColumn", Table); }
    void DropColumn(std::string_view Table, TFldDf) override { Unsupported("DropColumn", Table); }
    void DropView(std::string_view View) override { Unsupported("DropView", View); }

private:
    // Throws, so the whole build stops at the first operation the model cannot express.
    [[noreturn]] static void Unsupported(const char* Operation, std::string_view Table) {
        throw EKel(errBuildScript, std::string(Operation) + " " + std::string(Table));
    }

    // The returned reference points into the Tables vector and holds only until the next table is
    // added, so callers finish the columns before that.
    TTableSpec& NewTable(std::string_view Table, int Kind) {
        if (FModel.FindTable(std::string(Table)))
            throw EKel(errBuildScript, "CreateTable " + std::string(Table) + " twice");
        FModel.Tables.push_back({std::string(Table), Kind, {}, {}, {}, {}});
        return FModel.Tables.back();
    }

    // Indexes, keys and references go through here, so the script has to create a table before it
    // adds any of them.
    TTableSpec& Defined(std::string_view Table) {
        TTableSpec* table = FModel.FindTable(std::string(Table));
        if (!table)
            throw EKel(errBuildScript, "undefined table " + std::string(Table));
        return *table;
    }

    static void AddColumnList(TTableSpec& Table, TColumns Columns, bool NotNull) {
        for (const std::string& name : Names(Columns)) {
            TColumnSpec column;
            column.Name = name;
            column.NotNull = NotNull;
            Table.Columns.push_back(std::move(column));
        }
    }

    void AddIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders, bool Unique) {
        std::string orders(Orders);
        // Orders that do not match the number of columns are replaced as a whole: three columns
        // with "" or "AD" become "AAA".
        if (orders.size() != Columns.size())
            orders.assign(Columns.size(), 'A');
        Defined(Table).Indexes.push_back({Number, Unique, Names(Columns), orders});
    }

    TSchemaModel& FModel;
};

}  // namespace

// The name must match exactly, case included. The pointer is good until Columns is changed; null
// means there is no such column.
const TColumnSpec* TTableSpec::FindColumn(const std::string& name) const {
    for (const TColumnSpec& column : Columns)
        if (column.Name == name)
            return &column;
    return nullptr;
}

TColumnSpec* TTableSpec::FindColumn(const std::string& name) {
    // Shares the const search; casting const away is legal because this overload is called on a
    // non-const table.
    return const_cast<TColumnSpec*>(std::as_const(*this).FindColumn(name));
}

// Walks the tables in definition order. The pointer holds until a table is added, and null is the
// normal answer for an unknown name, which callers have to check.
const TTableSpec* TSchemaModel::FindTable(const std::string& name) const {
    for (const TTableSpec& table : Tables)
        if (table.Name == name)
            return &table;
    return nullptr;
}

TTableSpec* TSchemaModel::FindTable(const std::string& name) {
    return const_cast<TTableSpec*>(std::as_const(*this).FindTable(name));
}

// Decides in TypeColumn whether a column can keep its type, so anything refused here turns that
// column into text. Empty values pass for every type and therefore never affect the typing.
bool ValueFitsType(std::string_view Value, TSqlType Type) {
    if (Value.empty())
        return true;
    switch (Type) {
    case TSqlType::Text:
    case TSqlType::LongText: return true;
    case TSqlType::SmallInt: return ParseWhole(Value, -32768, 32767);
    case TSqlType::Integer:
        return ParseWhole(Value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case TSqlType::Float:
    case TSqlType::Decimal: return ParseNumber(Value);
    case TSqlType::Date: return ParseDate(Value).has_value();
    case TSqlType::Time: return ParseTime(Value);
    case TSqlType::Timestamp: {
        std::string t = Trimmed(Value);
        // A date alone is enough for a timestamp. Otherwise the text is split at the first blank,
        // and further blanks before the time are trimmed by ParseTime.
        const std::size_t blank = t.find(' ');
        if (blank == std::string::npos)
            return ParseDate(t).has_value();
        return ParseDate(t.substr(0, blank)).has_value() && ParseTime(t.substr(blank + 1));
    }
    }
    return false;
}

std::string BindValueText(std::string_view Value, TSqlType Type) {
    if (Value.empty())
        return {};
    if (IsNumeric(Type)) {
        std::string number = Trimmed(Value);
        // A decimal comma becomes a point and a leading plus is dropped, so " +1,50 " is bound as
        // "1.50"; a minus stays.
        std::replace(number.begin(), number.end(), ',', '.');
        if (!number.empty() && number[0] == '+')
            number.erase(0, 1);
        return number;
    }
    if (Type == TSqlType::Date || Type == TSqlType::Timestamp) {
        std::string t = Trimmed(Value);
        const std::size_t blank = t.find(' ');
        // Without a blank, substr takes the whole text as the date. "1.2.2003 8:30" becomes
        // "01.02.2003 8:30": the date is padded, the time only trimmed. A text that is no date is
        // returned unchanged.
        const auto date = ParseDate(t.substr(0, blank));
        if (!date)
            return std::string(Value);
        std::string text = TwoDigits(date->Day) + "." + TwoDigits(date->Month) + "." + std::to_string(date->Year);
        if (blank != std::string::npos)
            text += " " + Trimmed(t.substr(blank + 1));
        return text;
    }
    if (Type == TSqlType::Time)
        return Trimmed(Value);
    return std::string(Value);
}

TSchemaModel BuildSchemaModel(std::span<const TSeedRow> ExtraRows) {
    TSchemaModel model;
    // Both steps must have run before the rows are examined, as the checks below look up every
    // row's table and columns in the finished model.
    TSchemaCollector collector(model);
    RunDefinitionStep(collector, 599);
    RunDefinitionStep(collector, 600);

    // Holds views into the strings of model.Rows and ExtraRows, not copies, so neither may change
    // until all columns are typed.
    TColumnValues values;
    auto collect = [&](const TSeedRow& row) {
        const TTableSpec* table = model.FindTable(row.Table);
        if (!table)
            throw EKel(errBuildScript, "rows of undefined table " + row.Table);
        auto& columns = values[row.Table];
        // Each row must have as many values as columns. InsertRow has ensured this for the
        // script's rows; the caller must see to it for ExtraRows.
        for (std::size_t i = 0; i < row.Columns.size(); ++i) {
            if (!table->FindColumn(row.Columns[i]))
                throw EKel(errBuildScript, "rows of " + row.Table + " name column " + row.Columns[i]);
            columns[row.Columns[i]].push_back(row.Values[i]);
        }
    };
    for (const TSeedRow& row : model.Rows)
        collect(row);
    for (const TSeedRow& row : ExtraRows)
        collect(row);

    for (TTableSpec& table : model.Tables) {
        const auto found = values.find(table.Name);
        for (TColumnSpec& column : table.Columns) {
            const std::vector<std::string_view>* columnValues = nullptr;
            if (found != values.end()) {
                const auto it = found->second.find(column.Name);
                if (it != found->second.end())
                    columnValues = &it->second;
            }
            TypeColumn(column, columnValues);
        }
    }
    // A reference can change a field that another table shares, and the
    // field's new type another reference: both run until nothing moves.
    for (int round = 0;; ++round) {
        // Both results are stored before they are tested, so that references are matched even in a
        // round where fields changed. A round without any change ends the loop.
        const bool unified = UnifyFields(model);
        const bool matched = MatchReferences(model);
        if (!unified && !matched)
            break;
        // Some schemas never settle. Say a column of width 20 refers to a key of width 10, and a
        // third table has the same field at 20: matching sets 10, unifying sets 20 again, and so
        // on. A change still seen in the eleventh round therefore stops the build.
        if (round == 10)
            throw EKel(errBuildScript, "column types of the references do not settle");
    }
    return model;
}
