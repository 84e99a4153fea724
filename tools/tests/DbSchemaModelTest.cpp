/*
 * Checks the schema model that BuildSchemaModel makes from the script and the demo rows: the
 * totals, the order, types and widths of columns, the keys and the references. The tests read one
 * shared model through Model(), and the widening test builds a second one from a row of its own.
 * The seed rows and the demo rows are then held against that model, first value by value and then
 * as keys and references. Two parameterised suites run one test for each case in their lists, for
 * column types and for the forming of values.
 */
#include "DbDemoData.h"
#include "DbSchemaModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The static local is built at the first call and returned by every later one. Tests keep
// references and pointers into it, which stay valid because nothing changes the model afterwards.
const TSchemaModel& Model() {
    static const TSchemaModel model = BuildSchemaModel(DemoRows());
    return model;
}

// Throws where a lookup gives null, so a misspelt name in a test fails that test with the name in
// the message instead of a null access. The reference returned points into the shared model.
const TColumnSpec& Column(const std::string& table, const std::string& column) {
    const TTableSpec* definition = Model().FindTable(table);
    if (!definition)
        throw std::runtime_error("no table " + table);
    const TColumnSpec* found = definition->FindColumn(column);
    if (!found)
        throw std::runtime_error("no column " + table + "." + column);
    return *found;
}

TEST(SchemaModel, CollectsEveryDefinitionOfTheScript) {
    const TSchemaModel& model = Model();
    int unique = 0, other = 0, keys = 0, references = 0;
    // A set, so a table with many rows counts once: the 1951 rows fall into 89 tables.
    std::set<std::string> seeded;
    for (const TTableSpec& table : model.Tables) {
        // The conditional yields the counter itself, so the one increment goes to either unique or
        // other.
        for (const TIndexSpec& index : table.Indexes)
            ++(index.Unique ? unique : other);
        keys += table.Key.empty() ? 0 : 1;
        references += static_cast<int>(table.References.size());
    }
    for (const TSeedRow& row : model.Rows)
        seeded.insert(row.Table);
    // These are exact totals. Adding or dropping a table, index, key, reference or seed row in the
    // script means changing the matching figure here.
    EXPECT_EQ(model.Tables.size(), 313u);
    EXPECT_EQ(unique, 289);
    EXPECT_EQ(other, 100);
    EXPECT_EQ(keys, 275);
    EXPECT_EQ(references, 329);
    EXPECT_EQ(model.Views, (std::vector<std::string>{"VDRDK_1", "VRVYDKAS1"}));
    EXPECT_EQ(model.Rows.size(), 1951u);
    EXPECT_EQ(seeded.size(), 89u);
}

TEST(SchemaModel, KeepsTheCreateListsInOrderWithTheirNullability) {
    const TTableSpec* hkas = Model().FindTable("HKAS");
    ASSERT_NE(hkas, nullptr);
    // Indexes up to 10 are read below, so the test stops here if the table has fewer than eleven
    // columns.
    ASSERT_GE(hkas->Columns.size(), 11u);
    // NOT NULL columns, then the defaulted one, then the nullable ones.
    EXPECT_EQ(hkas->Columns[0].Name, "RS");
    EXPECT_TRUE(hkas->Columns[0].NotNull);
    EXPECT_EQ(hkas->Columns[9].Name, "SS");
    EXPECT_TRUE(hkas->Columns[9].NotNull);
    EXPECT_EQ(hkas->Columns[9].Default, TColumnDefault::TKind::Text);
    EXPECT_EQ(hkas->Columns[10].Name, "RA");
    EXPECT_FALSE(hkas->Columns[10].NotNull);
    EXPECT_FALSE(hkas->Columns[10].Default.has_value());
    EXPECT_EQ(hkas->Key, (std::vector<std::string>{"RD", "CSDK"}));
    ASSERT_EQ(hkas->Indexes.size(), 2u);
    // One letter for each indexed column: the SQL writer turns DD into two descending columns.
    EXPECT_EQ(hkas->Indexes[1].Orders, "DD");
}

struct TypeCase {
    const char* Table;
    const char* Column;
    TSqlType Type;
    int Width;  // text only
    // True where the column's own default or rows overrule its kind. A field that only follows
    // another table stays false: SADK is retyped in KDSADK but not in HJDU, though both end as
    // text of four.
    bool Retyped;
};

// GoogleTest finds this overload through the argument's type and prints the table and column of a
// failing case instead of the bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.Table << "." << c.Column; }

class ColumnTyping : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ColumnTyping, TakesTheKindUnlessTheScriptShowsOtherwise) {
    const TypeCase& c = GetParam();
    const TColumnSpec& column = Column(c.Table, c.Column);
    EXPECT_EQ(column.Type, c.Type);
    if (c.Type == TSqlType::Text) {
        EXPECT_EQ(column.Width, c.Width);
    }
    EXPECT_EQ(column.Retyped, c.Retyped);
}

// The function at the end names each case after its table and column, such as KDZV_NZZV.
// GoogleTest wants these names unique and made of letters, digits and underscores, so a column can
// stand in the list only once.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnTyping,
    ::testing::Values(
        // The kind as it stands.
        TypeCase{"KDZV", "NZZV", TSqlType::Text, 100, false}, TypeCase{"CHSL", "DMOD", TSqlType::Date, 0, false},
        TypeCase{"SEJP", "IDJP", TSqlType::Integer, 0, false}, TypeCase{"RKAS", "ZDTU", TSqlType::Float, 0, false},
        // No kind: the type of the list beside the builder, or of the field
        // that a numbered copy copies.
        TypeCase{"LUMOXSYS", "DMFI", TSqlType::Date, 0, false}, TypeCase{"PCH", "DMAK", TSqlType::Timestamp, 0, false},
        TypeCase{"SB", "DMMZZA", TSqlType::Date, 0, false}, TypeCase{"SEWS", "IDWS", TSqlType::Integer, 0, false},
        TypeCase{"SKLCN", "KDME3", TSqlType::Text, 3, false}, TypeCase{"EMAUO", "UO12", TSqlType::Float, 0, false},
        TypeCase{"TMPIMPDU", "TEXT", TSqlType::Text, 254, false},
        // The list stands in for a kind that describes another column.
        TypeCase{"CFDX", "RP", TSqlType::Text, 40, false}, TypeCase{"VZTA", "IDDK1", TSqlType::Text, 7, false},
        TypeCase{"VZTB", "IDDK2", TSqlType::Text, 7, false}, TypeCase{"ROBD", "SAVZ", TSqlType::Text, 3, false},
        // A text default on a number kind, a whole-number default on a text kind.
        TypeCase{"HVFA", "SADK", TSqlType::Text, 4, true}, TypeCase{"CFMIX", "ZPUSOB", TSqlType::Integer, 0, true},
        // Rows that the kind's type cannot hold: "A" and "N" in number kinds.
        TypeCase{"CSL", "ATVY", TSqlType::Text, 1, true}, TypeCase{"KDSADK", "SADK", TSqlType::Text, 4, true},
        // ... and so the field in every other table.
        TypeCase{"HJDU", "SADK", TSqlType::Text, 4, false}, TypeCase{"UD", "ATVY", TSqlType::Text, 1, false},
        // A reference to a key typed by the list: the directions of ATIN.
        TypeCase{"HPKL", "ATMD", TSqlType::Integer, 0, false}, TypeCase{"RPDU", "INRK", TSqlType::Integer, 0, false},
        // Rows longer than the kind: "ZAKLCS" in a kind of three.
        TypeCase{"SEJP", "KDJZ", TSqlType::Text, 6, false},
        // Yes/no kinds hold "A" or "N".
        TypeCase{"DP", "FLDPPR", TSqlType::Text, 1, false}),
    [](const auto& row) { return std::string(row.param.Table) + "_" + row.param.Column; });

// A field keeps one type and width in every table, and every column is
// typed by a column kind or by the list beside the builder.
TEST(SchemaModel, EveryFieldHasOneTypeInEveryTable) {
    // Holds the table and column where each field name was first met. Comparing every later column
    // with that first one is enough to prove them all equal, and the stored table lets the message
    // name both places.
    std::map<std::string, std::pair<const TTableSpec*, const TColumnSpec*>> first;
    int columns = 0, listed = 0;
    for (const TTableSpec& table : Model().Tables)
        for (const TColumnSpec& column : table.Columns) {
            ++columns;
            listed += column.Listed ? 1 : 0;
            EXPECT_TRUE(column.HasKind || column.Listed) << table.Name << "." << column.Name;
            // try_emplace inserts only a new name and otherwise returns the entry already there,
            // so isFirst tells whether there is anything to compare with.
            const auto [it, isFirst] = first.try_emplace(column.Name, &table, &column);
            if (isFirst)
                continue;
            const TColumnSpec& seen = *it->second.second;
            EXPECT_TRUE(seen.Type == column.Type && seen.Width == column.Width)
                << column.Name << " in " << it->second.first->Name << " and " << table.Name;
        }
    // Lower bounds only: they keep the loop from passing because it met few columns or none.
    EXPECT_GT(columns, 3000);
    EXPECT_GT(listed, 600);
}

TEST(SchemaModel, WidensTextToTheLongestRowAndMarksIt) {
    // The payment titles' names fit their kind; a row of the caller's longer
    // than the kind widens the column to it.
    const TColumnSpec& plti = Column("PLTI", "NZPLTI");
    EXPECT_FALSE(plti.Widened);
    // The second value of each PLTI row is taken as its name, so this relies on those rows listing
    // NZPLTI second, as the row made below does.
    std::size_t longest = 0;
    for (const TSeedRow& row : Model().Rows)
        if (row.Table == "PLTI")
            longest = std::max(longest, row.Values[1].size());
    EXPECT_EQ(plti.Width, static_cast<int>(longest));
    EXPECT_EQ(plti.Width, 120);

    // The name has 150 characters against the 120 of the shared model, so the column must grow to
    // 150 and be marked. The span treats this single row as an array of one.
    const TSeedRow longer{"PLTI", {"PLTI", "NZPLTI"}, {"999", std::string(150, 'x')}};
    const TSchemaModel widened = BuildSchemaModel(std::span<const TSeedRow>(&longer, 1));
    const TColumnSpec* column = widened.FindTable("PLTI")->FindColumn("NZPLTI");
    EXPECT_TRUE(column->Widened);
    EXPECT_EQ(column->Width, 150);
}

TEST(SchemaModel, ReferencingColumnsTakeTheTypeOfTheParentKey) {
    int checked = 0;
    for (const TTableSpec& table : Model().Tables) {
        for (const TReferenceSpec& reference : table.References) {
            const TTableSpec* parent = Model().FindTable(reference.Parent);
            ASSERT_NE(parent, nullptr) << table.Name;
            // Reference columns pair with the parent's key by position, so both lists must have
            // the same length before Key[i] is read.
            ASSERT_EQ(parent->Key.size(), reference.Columns.size()) << table.Name << " -> " << reference.Parent;
            for (std::size_t i = 0; i < reference.Columns.size(); ++i) {
                const TColumnSpec* child = table.FindColumn(reference.Columns[i]);
                const TColumnSpec* key = parent->FindColumn(parent->Key[i]);
                ASSERT_TRUE(child && key) << table.Name << "." << reference.Columns[i];
                EXPECT_EQ(child->Type, key->Type) << table.Name << "." << child->Name;
                EXPECT_EQ(child->Width, key->Width) << table.Name << "." << child->Name;
                ++checked;
            }
        }
    }
    // The script has 329 references, so a higher total proves that at least one reference of
    // several columns was compared too.
    EXPECT_GT(checked, 329);
}

TEST(SchemaModel, EveryRowValueFitsItsColumn) {
    // An ASSERT in here leaves only the lambda, so a bad row is given up and the next one is still
    // checked. For that the lambda has to return void.
    auto check = [](const TSeedRow& row) {
        const TTableSpec* table = Model().FindTable(row.Table);
        ASSERT_NE(table, nullptr) << row.Table;
        for (std::size_t i = 0; i < row.Columns.size(); ++i) {
            const TColumnSpec* column = table->FindColumn(row.Columns[i]);
            ASSERT_NE(column, nullptr) << row.Table << "." << row.Columns[i];
            EXPECT_TRUE(ValueFitsType(row.Values[i], column->Type)) << row.Table << "." << column->Name;
            if (column->Type == TSqlType::Text) {
                EXPECT_LE(static_cast<int>(row.Values[i].size()), column->Width) << row.Table << "." << column->Name;
            }
        }
    };
    for (const TSeedRow& row : Model().Rows)
        check(row);
    for (const TSeedRow& row : DemoRows())
        check(row);
}

// The demo rows come on top of the seed rows: no key of theirs may repeat
// one, and every reference must find its parent among the rows.
TEST(DemoRows, KeepTheKeysUniqueAndMeetTheirReferences) {
    // Keeps the addresses of the rows beyond the loops that collect them, so DemoRows() has to
    // hand out rows that stay in place, not a temporary container.
    std::vector<const TSeedRow*> all;
    for (const TSeedRow& row : Model().Rows)
        all.push_back(&row);
    for (const TSeedRow& row : DemoRows())
        all.push_back(&row);
    // Looks a value up by column name, since each row brings its own column list. A column that is
    // absent and one with an empty value both give nullopt, which stands for SQL's NULL here.
    auto valueOf = [](const TSeedRow& row, const std::string& column) -> std::optional<std::string> {
        for (std::size_t i = 0; i < row.Columns.size(); ++i)
            if (row.Columns[i] == column && !row.Values[i].empty())
                return row.Values[i];
        return std::nullopt;
    };
    // For each table, the key values of its rows as lists in the order of the table's Key. Tables
    // without a key get no entry.
    std::map<std::string, std::set<std::vector<std::string>>> keys;
    for (const TSeedRow* row : all) {
        const TTableSpec* table = Model().FindTable(row->Table);
        ASSERT_NE(table, nullptr);
        if (table->Key.empty())
            continue;
        std::vector<std::string> key;
        for (const std::string& column : table->Key)
            key.push_back(valueOf(*row, column).value_or(""));
        // insert gives false in second if the same list is already there, which means two rows
        // share a key.
        EXPECT_TRUE(keys[row->Table].insert(key).second) << row->Table << " key " << key.front();
    }
    int references = 0;
    // Runs only after all keys are collected, so a demo row may come before the parent row it
    // refers to.
    for (const TSeedRow& row : DemoRows()) {
        const TTableSpec* table = Model().FindTable(row.Table);
        for (const TReferenceSpec& reference : table->References) {
            // A reference with an empty column is not checked, as in SQL.
            std::vector<std::string> key;
            bool whole = true;
            for (const std::string& column : reference.Columns) {
                const auto value = valueOf(row, column);
                whole = whole && value.has_value();
                key.push_back(value.value_or(""));
            }
            if (!whole)
                continue;
            ++references;
            // The list follows the order of the reference's columns and has to match the parent's
            // key position by position. A parent without rows gives an empty set, so the check
            // fails for it.
            EXPECT_TRUE(keys[reference.Parent].count(key)) << row.Table << " -> " << reference.Parent;
        }
    }
    EXPECT_GT(references, 100);
    EXPECT_GE(DemoRows().size(), 300u);
}

struct FitCase {
    const char* Value;
    TSqlType Type;
    bool Fits;
    // Compared only if Fits is true; the refused cases leave it empty.
    const char* Bound;  // what the bridge gets
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << "'" << c.Value << "'"; }

class ValueFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ValueFit, ChecksAndFormsTheValue) {
    const FitCase& c = GetParam();
    EXPECT_EQ(ValueFitsType(c.Value, c.Type), c.Fits);
    if (c.Fits) {
        EXPECT_EQ(BindValueText(c.Value, c.Type), c.Bound);
    }
}

// Forming drops the blank before 0 and the plus of "+3.", turns the comma of 12,5 into a point and
// pads day and month, so 1.1.2008 becomes 01.01.2008, while the hour 7 stays as it is. Text keeps
// its blanks, and an empty date fits. The refused numbers lie just outside their types: 40000 is
// above 32767, and 2147483648 is one more than a 32-bit integer holds. 2007 was no leap year, so
// its 29 February is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueFit,
    ::testing::Values(FitCase{" 0", TSqlType::Integer, true, "0"}, FitCase{"-1", TSqlType::Integer, true, "-1"},
                      FitCase{"A", TSqlType::Integer, false, ""}, FitCase{" ", TSqlType::Integer, false, ""},
                      FitCase{"40000", TSqlType::SmallInt, false, ""},
                      FitCase{"2147483648", TSqlType::Integer, false, ""},
                      FitCase{"12,5", TSqlType::Float, true, "12.5"}, FitCase{"+3.", TSqlType::Float, true, "3."},
                      FitCase{".", TSqlType::Float, false, ""}, FitCase{"1.1.2008", TSqlType::Date, true, "01.01.2008"},
                      FitCase{"31.12.2007", TSqlType::Date, true, "31.12.2007"},
                      FitCase{"29.2.2007", TSqlType::Date, false, ""}, FitCase{"29.2.2008", TSqlType::Date, true, "29.02.2008"},
                      FitCase{"1.13.2008", TSqlType::Date, false, ""}, FitCase{"2008-01-01", TSqlType::Date, false, ""},
                      FitCase{"7:05", TSqlType::Time, true, "7:05"}, FitCase{"25:00", TSqlType::Time, false, ""},
                      FitCase{"1.1.2008 7:05:09", TSqlType::Timestamp, true, "01.01.2008 7:05:09"},
                      FitCase{"", TSqlType::Date, true, ""}, FitCase{"  x  ", TSqlType::Text, true, "  x  "}));

}  // namespace
