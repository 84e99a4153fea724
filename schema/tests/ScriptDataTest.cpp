// The table definitions and seed rows as data: counts per slice, and the rules
// that every table and row must keep, over the whole script.

#include "ScriptRecorder.h"
#include "definitions/uDefScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using Columns = std::vector<std::string>;

// Turns field ids into their names in the given order, so that later checks can compare plain
// strings. An empty group stated as fdNone comes out as the single name "None", which the checks
// below filter out.
Columns Names(TColumns columns) {
    Columns r;
    for (TFldDf c : columns) r.push_back(FieldNameOf(c));
    return r;
}

// One table as the calls described it. Unique and UniqueOrders run in parallel, as do Other and
// OtherOrders: entry k of the orders belongs to entry k of the indexes. Defaults runs parallel to
// Defaulted in the same way.
struct TTableDef {
    std::string Name;
    int Kind = -1;
    std::string Creator;
    Columns NotNull, Defaulted, Nullable;
    std::vector<TColumnDefault::TKind> Defaults;
    // Each pair holds the index number and its columns in index order.
    std::vector<std::pair<int, Columns>> Unique, Other;
    std::vector<std::string> UniqueOrders, OtherOrders;
    Columns Key;
    // Kept apart from Key, because tables without a primary key are allowed and an empty Key alone
    // would not tell the two cases apart.
    bool HasKey = false;
    struct Ref {
        std::string Parent;
        int Number;
        Columns Cols;
        int Rule;
    };
    std::vector<Ref> Refs;
    // Counts the creating call and each index, key and reference call for this table. A value of 1
    // therefore means that nothing but the creation was defined.
    int Calls = 0;

    // Merges the three groups into one set for membership tests. The set hides a column that is
    // listed twice, so the check for duplicates builds its own vector instead.
    std::set<std::string> AllColumns() const {
        std::set<std::string> s;
        for (const Columns* g : {&NotNull, &Defaulted, &Nullable})
            for (const std::string& c : *g)
                if (c != "None") s.insert(c);
        return s;
    }
};

// One inserted row. Cols and Values belong together by position, and Get relies on both having the
// same length.
struct TRow {
    std::string Table;
    Columns Cols;
    std::vector<std::string> Values;
    std::string Get(const std::string& column) const {
        const auto it = std::find(Cols.begin(), Cols.end(), column);
        return it == Cols.end() ? std::string("<none>") : Values[static_cast<std::size_t>(it - Cols.begin())];
    }
};

// Collects what steps 599 and 600 define.
class TCensus : public TDefinitionTarget {
public:
    std::vector<TTableDef> Tables;
    // Maps a name to a position in Tables. Positions stay right when the vector grows, where
    // pointers would not, and they also give the order of definition that the reference check
    // compares.
    std::map<std::string, std::size_t> Index;
    std::vector<std::string> Views;
    std::vector<TRow> Rows;
    std::vector<std::string> Order;  // every call's operation, in order
    // With true the script also sends the index and key of the system table, so the census sees
    // the full set of definitions.
    bool TryAnswer = true;

    // Finds a table that was defined earlier. A call that comes before its table throws and so
    // ends the whole run. The reference holds only until NewTable adds another table, because the
    // vector may then move its elements.
    TTableDef& Table(std::string_view name) {
        const auto it = Index.find(std::string(name));
        if (it == Index.end()) throw std::runtime_error("call on undefined table " + std::string(name));
        return Tables[it->second];
    }
    // Registers a table under a name not used before, and throws on a repeated one. Calls starts
    // at 1 to count the creation itself.
    TTableDef& NewTable(std::string_view name, int kind, const char* creator) {
        if (Index.count(std::string(name))) throw std::runtime_error("table defined twice " + std::string(name));
        // Must come before the push_back: the size at this moment is the position that the new
        // element will get.
        Index[std::string(name)] = Tables.size();
        Tables.push_back({});
        TTableDef& t = Tables.back();
        t.Name = name;
        t.Kind = kind;
        t.Creator = creator;
        t.Calls = 1;
        Order.push_back(creator);
        return t;
    }

    void CreateTable(std::string_view Table, int Kind, TColumns NotNull, TColumns Nullable) override {
        TTableDef& t = NewTable(Table, Kind, "CreateTable");
        t.NotNull = Names(NotNull);
        t.Nullable = Names(Nullable);
    }
    // Registers the table whatever TryAnswer says, so later calls for it find an entry.
    bool TryCreateTable(std::string_view Table, int Kind, TColumns NotNull, TColumns Nullable) override {
        TTableDef& t = NewTable(Table, Kind, "TryCreateTable");
        t.NotNull = Names(NotNull);
        t.Nullable = Names(Nullable);
        return TryAnswer;
    }
    void CreateTableWithDefaults(std::string_view Table, int Kind, TColumns NotNull, TColumns Defaulted,
                                 TColumns Nullable, TDefaults Defaults) override {
        TTableDef& t = NewTable(Table, Kind, "CreateTableWithDefaults");
        t.NotNull = Names(NotNull);
        t.Defaulted = Names(Defaulted);
        t.Nullable = Names(Nullable);
        for (const TColumnDefault& d : Defaults) {
            t.Defaults.push_back(d.Kind);
            // A text default must be a single blank, and a default of another kind must be 0. The
            // check runs while the census is being built, so a failure is reported under whichever
            // test asks for the census first.
            EXPECT_EQ(d.Kind == TColumnDefault::TKind::Text ? std::string(d.Text) : std::to_string(d.Value),
                      d.Kind == TColumnDefault::TKind::Text ? " " : "0")
                << Table;
        }
    }
    void CreateUniqueIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders) override {
        // The parameter Table hides the method of the same name, so the call has to go through
        // this.
        TTableDef& t = this->Table(Table);
        t.Unique.push_back({Number, Names(Columns)});
        t.UniqueOrders.emplace_back(Orders);
        ++t.Calls;
        Order.push_back("CreateUniqueIndex");
    }
    void CreateIndex(std::string_view Table, int Number, TColumns Columns, std::string_view Orders) override {
        TTableDef& t = this->Table(Table);
        t.Other.push_back({Number, Names(Columns)});
        t.OtherOrders.emplace_back(Orders);
        ++t.Calls;
        Order.push_back("CreateIndex");
    }
    void AddPrimaryKey(std::string_view Table, TColumns Columns) override {
        TTableDef& t = this->Table(Table);
        // A second key is reported as a failure but still replaces the first, so the run
        // continues.
        EXPECT_FALSE(t.HasKey) << Table;
        t.Key = Names(Columns);
        t.HasKey = true;
        ++t.Calls;
        Order.push_back("AddPrimaryKey");
    }
    void AddForeignKey(std::string_view Table, std::string_view Parent, int Number, TColumns Columns,
                       int Rule) override {
        TTableDef& t = this->Table(Table);
        t.Refs.push_back({std::string(Parent), Number, Names(Columns), Rule});
        ++t.Calls;
        Order.push_back("AddForeignKey");
    }
    // The two system table hooks and the views belong to no table and don't raise Calls. That
    // explains the totals: the slices add up to 356 + 347 + 305 + 298 = 1306 calls, and two hooks
    // and two views make the 1310 of step 599.
    void AfterSystemTableCreated() override { Order.push_back("AfterSystemTableCreated"); }
    void AfterSystemTableCheck() override { Order.push_back("AfterSystemTableCheck"); }
    void CreateView(std::string_view View) override {
        Views.emplace_back(View);
        Order.push_back("CreateView");
    }
    // Copies the names and values into strings of its own, so the row doesn't depend on the
    // caller's views after the call. The table name isn't looked up here; the seed row tests do
    // that.
    void InsertRow(std::string_view Table, TColumns Columns, TValues Values) override {
        TRow r{std::string(Table), Names(Columns), {}};
        for (std::string_view v : Values) r.Values.emplace_back(v);
        Rows.push_back(std::move(r));
        Order.push_back("InsertRow");
    }
    // Anything else in these two steps is a fault of the data.
    void CreateKeyIndex(std::string_view Table, int, TColumns, std::string_view) override { Unexpected(Table); }
    void UpdateRows(std::string_view Table, TColumns, TColumns, TValues, TValues) override { Unexpected(Table); }
    void InsertKeyedRow(std::string_view Table, std::string_view, TColumns, TColumns, TColumns, TValues,
                        TValues) override {
        Unexpected(Table);
    }
    void AddColumns(std::string_view Table, TColumns) override { Unexpected(Table); }
    void DropView(std::string_view View) override { Unexpected(View); }

private:
    // ADD_FAILURE is not fatal, so one run can report several unexpected calls.
    static void Unexpected(std::string_view what) { ADD_FAILURE() << "unexpected call for " << what; }
};

// Runs both steps on the first call and hands out the same result afterwards, so the tests share
// one constant census and their order doesn't matter. If the run throws, the static stays
// uninitialised and the next call tries again.
const TCensus& Census() {
    static const TCensus census = [] {
        TCensus c;
        RunDefinitionSteps(c, 599, 600);
        return c;
    }();
    return census;
}

// The four slices of the table definitions begin with these tables.
struct TSlice {
    // The rows below are filled by position, so the order of these fields must match the order of
    // the numbers there.
    const char* First;
    std::size_t Tables;
    int Kind0, Kind1, Kind2;
    int Create, WithDefaults, Try;
    int Keys, Unique, Unique1, Other, Refs, Rule0, Rule1, Rule2, Calls;
};
// The numbers of a row check one another. In the first, 123 + 3 + 1 creations give 127 tables, 13
// + 3 + 0 rules give 16 references, and 127 + 98 keys + 105 unique indexes + 10 others + 16
// references give 356 calls.
const TSlice kTableSlices[] = {
    {"LUMOXSYS", 127, 127, 0, 0, 123, 3, 1, 98, 105, 5, 10, 16, 13, 3, 0, 356},
    {"TMPRDSH", 99, 4, 95, 0, 93, 6, 0, 91, 96, 9, 7, 54, 44, 9, 1, 347},
    {"HIMXPU", 61, 0, 30, 31, 52, 9, 0, 60, 61, 2, 23, 100, 91, 9, 0, 305},
    {"HEPU", 26, 0, 0, 26, 14, 12, 0, 26, 27, 1, 60, 159, 158, 1, 0, 298},
};

TEST(TableDefinitions, CountsPerSlice) {
    const TCensus& c = Census();
    ASSERT_EQ(c.Tables.size(), 313u);
    std::size_t start = 0;
    // Walks the slices one after another, counts each anew from the census and compares field by
    // field, so a failure names both the counter and the slice.
    for (const TSlice& s : kTableSlices) {
        ASSERT_EQ(c.Tables.at(start).Name, s.First);
        TSlice got{s.First, s.Tables, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (std::size_t i = start; i < start + s.Tables; ++i) {
            // In the two selections that follow, the last branch takes what is left: a kind other
            // than 0 or 1 counts as Kind2, and a creator that is neither of the two named ones
            // counts as WithDefaults.
            const TTableDef& t = c.Tables.at(i);
            (t.Kind == 0 ? got.Kind0 : t.Kind == 1 ? got.Kind1 : got.Kind2)++;
            (t.Creator == "CreateTable" ? got.Create : t.Creator == "TryCreateTable" ? got.Try : got.WithDefaults)++;
            got.Keys += t.HasKey;
            got.Unique += static_cast<int>(t.Unique.size());
            // Counts the unique indexes with number 1. They are also part of got.Unique, so
            // Unique1 is a share of it and not an addition.
            for (const auto& u : t.Unique) got.Unique1 += u.first == 1;
            got.Other += static_cast<int>(t.Other.size());
            got.Refs += static_cast<int>(t.Refs.size());
            // A rule other than 0 or 1 falls into Rule2.
            for (const auto& r : t.Refs) (r.Rule == 0 ? got.Rule0 : r.Rule == 1 ? got.Rule1 : got.Rule2)++;
            got.Calls += t.Calls;
        }
        EXPECT_EQ(got.Kind0, s.Kind0) << s.First;
        EXPECT_EQ(got.Kind1, s.Kind1) << s.First;
        EXPECT_EQ(got.Kind2, s.Kind2) << s.First;
        EXPECT_EQ(got.Create, s.Create) << s.First;
        EXPECT_EQ(got.WithDefaults, s.WithDefaults) << s.First;
        EXPECT_EQ(got.Try, s.Try) << s.First;
        EXPECT_EQ(got.Keys, s.Keys) << s.First;
        EXPECT_EQ(got.Unique, s.Unique) << s.First;
        EXPECT_EQ(got.Unique1, s.Unique1) << s.First;
        EXPECT_EQ(got.Other, s.Other) << s.First;
        EXPECT_EQ(got.Refs, s.Refs) << s.First;
        EXPECT_EQ(got.Rule0, s.Rule0) << s.First;
        EXPECT_EQ(got.Rule1, s.Rule1) << s.First;
        EXPECT_EQ(got.Rule2, s.Rule2) << s.First;
        EXPECT_EQ(got.Calls, s.Calls) << s.First;
        // The slices follow each other without gaps: they start at 0, 127, 226 and 287, and the
        // last ends at 313, the size asserted above.
        start += s.Tables;
    }
    EXPECT_EQ(c.Views, (std::vector<std::string>{"VDRDK_1", "VRVYDKAS1"}));
}

TEST(TableDefinitions, WholeStepCounts) {
    TScriptRecorder r;
    RunDefinitionStep(r, 599);
    EXPECT_EQ(r.Calls.size(), 1310u);
    // The maps are compared as a whole, so an operation that isn't listed here fails the test just
    // as a wrong count does.
    const std::map<std::string, int> expected = {
        {"TryCreateTable", 1},   {"CreateTable", 282},     {"CreateTableWithDefaults", 30},
        {"CreateUniqueIndex", 289}, {"CreateIndex", 100},  {"AddPrimaryKey", 275},
        {"AddForeignKey", 329},  {"AfterSystemTableCreated", 1}, {"AfterSystemTableCheck", 1},
        {"CreateView", 2},
    };
    EXPECT_EQ(r.Counts, expected);
    EXPECT_EQ(r.Calls.back(), "CreateView VRVYDKAS1");
    // The whole script: 182 + 1310 + 1951 calls, 10 + 275 key definitions.
    TScriptRecorder all;
    RunDefinitionSteps(all);
    EXPECT_EQ(all.Calls.size(), 3443u);
    EXPECT_EQ(all.Counts["AddPrimaryKey"], 285);
}

// Runs step 599 with both answers to TryCreateTable. With true, the index, the key and the created
// hook follow before the check hook; with false, the check hook comes straight after the attempt.
TEST(TableDefinitions, SystemTableBlockDependsOnTryCreateTable) {
    for (bool answer : {true, false}) {
        TScriptRecorder r;
        r.TryCreateAnswer = answer;
        RunDefinitionStep(r, 599);
        // Five calls make up the block with a positive answer, two with a negative one.
        std::vector<std::string> head(r.Calls.begin(), r.Calls.begin() + (answer ? 5 : 2));
        // The first call is copied from the result, so the comparison of head covers only what
        // follows it. The separate prefix check below covers the call itself.
        std::vector<std::string> expected{r.Calls[0]};
        if (answer) {
            expected.push_back("CreateUniqueIndex LUMOXSYS 0 (CSKPDB) \"A\"");
            expected.push_back("AddPrimaryKey LUMOXSYS (CSKPDB)");
            // The trailing blank is intended: the recorder puts a blank after the operation even
            // when there are no arguments.
            expected.push_back("AfterSystemTableCreated ");
        }
        expected.push_back("AfterSystemTableCheck ");
        EXPECT_EQ(head, expected) << answer;
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for a prefix.
        EXPECT_EQ(r.Calls[0].rfind("TryCreateTable LUMOXSYS 0 (CSKPDB) (CSKPPR, HEUZ,", 0), 0u);
        // Only the key of LUMOXSYS depends on the answer, hence a difference of one.
        EXPECT_EQ(r.Counts["AddPrimaryKey"], answer ? 275 : 274);
    }
}

TEST(TableDefinitions, EveryTableKeepsTheRulesOfTheScript) {
    const TCensus& c = Census();
    int bare = 0;
    for (std::size_t i = 0; i < c.Tables.size(); ++i) {
        const TTableDef& t = c.Tables[i];
        SCOPED_TRACE(t.Name);
        // Names in capitals, a value of the catalogue, with the register's kind.
        std::string upper = t.Name;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(t.Name, upper);
        EXPECT_EQ(TableKind(t.Name), t.Kind);
        // Every column in one group only; fdNone only as a whole group; OZ may stay empty.
        std::vector<std::string> all;
        for (const Columns* g : {&t.NotNull, &t.Defaulted, &t.Nullable}) {
            // None stands for an empty group, so it must not appear beside real columns.
            if (std::find(g->begin(), g->end(), "None") != g->end()) {
                EXPECT_EQ(g->size(), 1u);
            }
            for (const std::string& col : *g)
                if (col != "None") all.push_back(col);
        }
        const std::set<std::string> columns(all.begin(), all.end());
        // The vector keeps repeats and the set drops them, so equal sizes prove that no column
        // occurs twice within a group or across groups.
        EXPECT_EQ(columns.size(), all.size());
        if (columns.count("OZ")) {
            EXPECT_TRUE(std::find(t.Nullable.begin(), t.Nullable.end(), "OZ") != t.Nullable.end());
        }
        EXPECT_EQ(t.Defaults.size(), t.Defaulted.size());
        // Index numbers unique within the table, orders one letter per column.
        std::set<int> numbers;
        for (std::size_t k = 0; k < t.Unique.size(); ++k) {
            EXPECT_TRUE(numbers.insert(t.Unique[k].first).second);
            // One letter per column: the index of LUMOXSYS on (CSKPDB) has the orders "A".
            EXPECT_EQ(t.UniqueOrders[k].size(), t.Unique[k].second.size());
            EXPECT_TRUE(t.Unique[k].first == 0 || t.Unique[k].first == 1);
        }
        for (std::size_t k = 0; k < t.Other.size(); ++k) {
            EXPECT_TRUE(numbers.insert(t.Other[k].first).second);
            EXPECT_EQ(t.OtherOrders[k].size(), t.Other[k].second.size());
            const int n = t.Other[k].first;
            EXPECT_TRUE((n >= 0 && n <= 23) || (n >= 100 && n <= 108) || n == 900) << n;
        }
        // An empty string would pass here too; the length checks above tie each string to its
        // number of columns.
        for (const std::string& orders : t.UniqueOrders) EXPECT_EQ(orders.find_first_not_of("AD"), std::string::npos);
        for (const std::string& orders : t.OtherOrders) EXPECT_EQ(orders.find_first_not_of("AD"), std::string::npos);
        // The key repeats a unique index and stands among the columns that must hold a value.
        if (t.HasKey) {
            // Compares whole vectors, so the unique index must have the same columns as the key in
            // the same order.
            EXPECT_TRUE(std::any_of(t.Unique.begin(), t.Unique.end(), [&](const auto& u) { return u.second == t.Key; }));
            for (const std::string& k : t.Key)
                EXPECT_TRUE(std::count(t.NotNull.begin(), t.NotNull.end(), k) +
                                std::count(t.Defaulted.begin(), t.Defaulted.end(), k) ==
                            1)
                    << k;
        }
        // References go to tables defined before, never to the table itself.
        std::set<int> refNumbers;
        for (const TTableDef::Ref& r : t.Refs) {
            const auto parent = c.Index.find(r.Parent);
            // Fatal on purpose, since the lines below read through the iterator. It ends the whole
            // test, not just this table.
            ASSERT_NE(parent, c.Index.end()) << r.Parent;
            // Positions follow the order of definition. The strict comparison rejects a later
            // parent and also the table itself.
            EXPECT_LT(parent->second, i) << r.Parent;
            EXPECT_TRUE(refNumbers.insert(r.Number).second) << r.Number;
            EXPECT_TRUE(r.Number >= 0 && r.Number <= 111);
            for (const std::string& col : r.Cols) EXPECT_TRUE(columns.count(col)) << col;
            const TTableDef& p = c.Tables[parent->second];
            // The column count can be compared only where the parent has a primary key; other
            // parents are passed over.
            if (p.HasKey) {
                EXPECT_EQ(r.Cols.size(), p.Key.size()) << r.Parent;
            }
        }
        // Counts the tables that have a creating call and nothing else.
        bare += t.Calls == 1;
    }
    EXPECT_EQ(bare, 26);
}

// The three slices of the seed rows begin with these tables.
struct TRowSlice {
    const char* First;
    std::size_t Tables;
    std::size_t Rows;
};
// The tables add up to 69 + 12 + 8 = 89 and the rows to 1224 + 333 + 394 = 1951, the two totals
// asserted in the test.
const TRowSlice kRowSlices[] = {{"PLTI", 69, 1224}, {"CSL", 12, 333}, {"CHSL", 8, 394}};

TEST(SeedRows, CountsPerSliceAndTable) {
    const TCensus& c = Census();
    ASSERT_EQ(c.Rows.size(), 1951u);
    std::vector<std::pair<std::string, int>> runs;
    for (const TRow& r : c.Rows) {
        // Opens a new run whenever the table changes. A table whose rows were split by another's
        // would appear as two runs and raise their number.
        if (runs.empty() || runs.back().first != r.Table) runs.push_back({r.Table, 0});
        ++runs.back().second;
    }
    ASSERT_EQ(runs.size(), 89u);  // each table's rows stand together
    std::size_t first = 0;
    for (const TRowSlice& s : kRowSlices) {
        EXPECT_EQ(runs.at(first).first, s.First);
        std::size_t rows = 0;
        for (std::size_t i = first; i < first + s.Tables; ++i) rows += static_cast<std::size_t>(runs[i].second);
        EXPECT_EQ(rows, s.Rows) << s.First;
        first += s.Tables;
    }
    const std::map<std::string, int> some = {{"SEJP", 207}, {"KDZETR", 249}, {"CSL", 280}, {"CHSL", 327},
                                             {"KDSADK", 57}, {"PLTI", 142}, {"DFPSPDVZ", 90}, {"DFHLPDVZ", 46},
                                             {"TPDK", 41}, {"PKR", 18}, {"KDTPCI", 46}, {"KDOBDP", 16}};
    for (const auto& [table, n] : some) {
        const auto it = std::find_if(runs.begin(), runs.end(), [&](const auto& run) { return run.first == table; });
        ASSERT_NE(it, runs.end()) << table;
        EXPECT_EQ(it->second, n) << table;
    }
}

// Works in two passes. The first fits each row to its table's definition and looks for duplicate
// keys; the second replays the rows in order to check the references.
TEST(SeedRows, RowsFitTheirTablesKeysAndReferences) {
    const TCensus& c = Census();
    std::map<std::string, std::set<std::vector<std::string>>> keys;
    for (const TRow& r : c.Rows) {
        SCOPED_TRACE(r.Table + " " + (r.Values.empty() ? "" : r.Values[0]));
        const auto it = c.Index.find(r.Table);
        ASSERT_NE(it, c.Index.end());
        const TTableDef& t = c.Tables[it->second];
        ASSERT_EQ(r.Cols.size(), r.Values.size());
        const std::set<std::string> columns = t.AllColumns();
        for (const std::string& col : r.Cols) EXPECT_TRUE(columns.count(col)) << col;
        // Only this group has to be given in each row. Columns with a default and nullable ones
        // may be left out.
        for (const std::string& col : t.NotNull)
            if (col != "None") {
                EXPECT_NE(r.Get(col), "<none>") << col;
            }
        if (t.HasKey) {
            std::vector<std::string> key;
            for (const std::string& col : t.Key) key.push_back(r.Get(col));
            EXPECT_TRUE(keys[r.Table].insert(key).second) << "duplicate key";
        }
    }
    // A referenced row was inserted before the row that refers to it.
    std::map<std::string, std::set<std::vector<std::string>>> seen;
    for (const TRow& r : c.Rows) {
        const TTableDef& t = c.Tables[c.Index.at(r.Table)];
        for (const TTableDef::Ref& ref : t.Refs) {
            std::vector<std::string> v;
            for (const std::string& col : ref.Cols) v.push_back(r.Get(col));
            // A reference with an omitted column is not checked, as a null in a foreign key
            // normally refers to nothing.
            if (std::find(v.begin(), v.end(), "<none>") != v.end()) continue;
            // The values are looked up in the order of the reference's columns, which must
            // therefore match the order of the parent's key. A parent without a key has no entries
            // here, so a complete reference to it would fail.
            EXPECT_TRUE(seen[ref.Parent].count(v)) << r.Table << " -> " << ref.Parent << " " << v[0];
        }
        // The row's own key is added only after its references were checked, so that it can't
        // satisfy them itself.
        if (t.HasKey) {
            std::vector<std::string> key;
            for (const std::string& col : t.Key) key.push_back(r.Get(col));
            seen[r.Table].insert(key);
        }
    }
}

// Collects the rows of one table in the order of insertion, or nothing for an unknown name. The
// pointers stay valid because the census is static and constant.
std::vector<const TRow*> RowsOf(const std::string& table) {
    std::vector<const TRow*> r;
    for (const TRow& row : Census().Rows)
        if (row.Table == table) r.push_back(&row);
    return r;
}

TEST(SeedRows, ValuesPassedExactly) {
    const auto csl = RowsOf("CSL");
    const auto row0012 = std::find_if(csl.begin(), csl.end(), [](const TRow* r) { return r->Get("MS") == "0012"; });
    ASSERT_NE(row0012, csl.end());
    // The name has 8 letters and 17 blanks, 25 bytes in all. This counts the accented letter as
    // one byte, as the single-byte code page of the data does.
    EXPECT_EQ((*row0012)->Get("NZMS"), "Docházka" + std::string(17, ' '));
    EXPECT_EQ(csl.front()->Cols, (Columns{"MS", "CSFMMS", "CSMZSK", "RDMS", "VZATDU", "VZATVY", "ATVY", "SAZN", "UCSK",
                                          "NZMS", "KDMS"}));
    EXPECT_EQ(csl.back()->Get("MS"), "0985");
    int padded = 0, fiveBlanks = 0, ucsk00 = 0;
    for (const TRow* r : csl) {
        padded += r->Get("NZMS").size() == 25;
        fiveBlanks += r->Get("KDMS") == "     ";
        ucsk00 += r->Get("UCSK") == "00";
        const std::string name = r->Get("NZMS");
        const std::string kdms = r->Get("KDMS");
        // Rows with this mark in the name must have a B and no A in KDMS.
        if (name.find("(DoPČ)") != std::string::npos) {
            EXPECT_NE(kdms.find('B'), std::string::npos) << r->Get("MS");
            EXPECT_EQ(kdms.find('A'), std::string::npos) << r->Get("MS");
        }
        EXPECT_TRUE(kdms.size() == 5 || kdms.size() == 7) << r->Get("MS");
    }
    EXPECT_EQ(padded, 258);
    EXPECT_EQ(fiveBlanks, 104);
    EXPECT_EQ(ucsk00, 143);

    const auto sejp = RowsOf("SEJP");
    // Positions count from zero: item 120 is the 119th row and item 4 the 120th. The rows keep
    // this order and are not sorted by number.
    EXPECT_EQ(sejp[119]->Get("IDJP"), "4");  // item 4 follows item 120
    EXPECT_EQ(sejp[118]->Get("IDJP"), "120");
    for (const TRow* r : sejp) {
        EXPECT_EQ(r->Get("KDJZ"), "ZAKLCS");
        EXPECT_EQ(r->Get("IDJP"), r->Get("IR"));
        EXPECT_EQ(r->Get("NZJP"), r->Get("JP"));
        EXPECT_EQ(r->Get("JP"), r->Get("JPDF"));
    }
    const auto kdobdp = RowsOf("KDOBDP");
    std::vector<std::string> periods;
    for (const TRow* r : kdobdp) periods.push_back(r->Get("OBDP"));
    // This is the order of text, not of numbers: "10" to "12" come before "2", and the Roman
    // numerals follow the digits.
    EXPECT_EQ(periods, (std::vector<std::string>{"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9", "I", "II",
                                                 "III", "IV"}));
    // The single low quotation mark of CFR is byte 0x82 of Windows-1250.
    const auto kddopo = RowsOf("KDDOPO");
    const auto cfr = std::find_if(kddopo.begin(), kddopo.end(), [](const TRow* r) { return r->Get("KDDOPO") == "CFR"; });
    ASSERT_NE(cfr, kddopo.end());
    EXPECT_NE((*cfr)->Get("NZKDDOPO").find('\x82'), std::string::npos);
    // Each lock table must start with exactly one row whose only column is "0".
    for (const char* lock : {"PCHLOCK", "PDULOCK", "KASALOCK", "CFLOCK", "PRILOCK", "SKLLOCK"}) {
        ASSERT_EQ(RowsOf(lock).size(), 1u) << lock;
        EXPECT_EQ(RowsOf(lock)[0]->Cols, Columns{"LOCK"});
        EXPECT_EQ(RowsOf(lock)[0]->Values, std::vector<std::string>{"0"});
    }
    const auto tpmx = RowsOf("TPMX");
    EXPECT_EQ(tpmx.back()->Get("KDCL"), "B");
    EXPECT_EQ(std::count_if(tpmx.begin(), tpmx.end(), [](const TRow* r) { return r->Cols.size() == 3; }), 1);
    const auto kdzv = RowsOf("KDZV");
    EXPECT_EQ(kdzv.front()->Get("RDZV"), "<none>");
    // Length and last character together find the names padded to 28 bytes; an unpadded name of
    // that length would not end in a blank.
    EXPECT_EQ(std::count_if(kdzv.begin(), kdzv.end(),
                            [](const TRow* r) { return r->Get("NZZV").size() == 28 && r->Get("NZZV").back() == ' '; }),
              2);
    EXPECT_EQ(kdzv[3]->Get("NZZV"), "Krácení nemocenské dávky    ");
    // A single blank is a real value here, different from an omitted column.
    EXPECT_EQ(RowsOf("KDSS")[0]->Get("SS"), " ");
    const auto chsl = RowsOf("CHSL");
    const auto r2109 = std::find_if(chsl.begin(), chsl.end(), [](const TRow* r) { return r->Get("MS") == "2109"; });
    ASSERT_NE(r2109, chsl.end());
    EXPECT_EQ((*r2109)->Cols.size(), 17u);
    EXPECT_EQ((*r2109)->Cols[15], "DMDO");
    EXPECT_EQ((*r2109)->Cols[16], "PNZN");
    EXPECT_EQ(std::count_if(chsl.begin(), chsl.end(), [](const TRow* r) { return r->Get("DMDO") != "<none>"; }), 57);
    EXPECT_EQ(std::count_if(chsl.begin(), chsl.end(), [](const TRow* r) { return r->Get("ZDMS") == "0"; }), 265);
}

TEST(SeedRows, CountryCodesWithTheirExceptions) {
    const auto rows = RowsOf("KDZETR");
    ASSERT_EQ(rows.size(), 249u);
    std::map<std::string, const TRow*> by;
    for (const TRow* r : rows)
        if (r->Get("KDZE2C") != "<none>") by[r->Get("KDZE2C")] = r;
    // Each case lists columns as well as values, because the rows differ in what they leave out:
    // XF has no KDZE3C, MT no ATIBAN, and GR has "EL" in KDZEDIC although its code is GR.
    const struct Case {
        const char* Code;
        Columns Cols;
        std::vector<std::string> Values;
    } cases[] = {
        {"AF", {"KDZE2C", "KDZE3C", "KDZENU", "ATCLEU", "ATIBAN"}, {"AF", "AFG", "004", "N", "N"}},
        {"XF", {"KDZE2C", "KDZENU", "ATCLEU", "ATIBAN"}, {"XF", "953", "N", "N"}},
        {"GG", {"KDZE2C", "KDZENU", "ATCLEU", "ATIBAN"}, {"GG", "954", "N", "N"}},
        {"AN", {"KDZE2C", "KDZE3C", "KDZENU", "ATCLEU", "ATIBAN"}, {"AN", "ANT", "530", "N", "N"}},
        {"TP", {"KDZE2C", "KDZE3C", "KDZENU", "ATCLEU", "ATIBAN"}, {"TP", "TLS", "626", "N", "N"}},
        {"CZ", {"KDZE2C", "KDZE3C", "KDZENU", "ATCLEU", "ATIBAN"}, {"CZ", "CZE", "203", "A", "A"}},
        {"FR", {"KDZE2C", "KDZE3C", "KDZENU", "ATCLEU", "ATIBAN", "KDZEDIC"}, {"FR", "FRA", "250", "A", "A", "FR"}},
        {"MT",
         {"KDZE2C", "KDZE3C", "KDZENU", "ATCLEU", "DMCLEUOD", "KDZEDIC"},
         {"MT", "MLT", "470", "A", "01.01.2004", "MT"}},
        {"GR",
         {"KDZE2C", "KDZE3C", "KDZENU", "ATCLEU", "ATIBAN", "DMCLEUOD", "KDZEDIC"},
         {"GR", "GRC", "300", "A", "A", "01.01.1981", "EL"}},
        {"CH", {"KDZE2C", "KDZE3C", "KDZENU", "ATCLEU", "ATIBAN"}, {"CH", "CHE", "756", "N", "A"}},
        {"AQ", {"KDZE2C", "KDZENU", "ATCLEU", "ATIBAN"}, {"AQ", "010", "N", "N"}},
    };
    for (const Case& c : cases) {
        // Must be fatal: the lookups with [] below would otherwise add a null pointer for an
        // absent code and read through it.
        ASSERT_TRUE(by.count(c.Code)) << c.Code;
        EXPECT_EQ(by[c.Code]->Cols, c.Cols) << c.Code;
        EXPECT_EQ(by[c.Code]->Values, c.Values) << c.Code;
    }
    EXPECT_EQ(rows.back()->Cols, (Columns{"KDZENU", "ATCLEU", "ATIBAN"}));
    EXPECT_EQ(rows.back()->Values, (std::vector<std::string>{"999", "N", "N"}));
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TRow* r) { return r->Get("ATCLEU") == "A"; }), 27);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TRow* r) { return r->Get("KDZE3C") == "<none>"; }), 19);
    std::set<std::vector<std::string>> unique;
    for (const TRow* r : rows) EXPECT_TRUE(unique.insert({r->Get("KDZE2C"), r->Get("KDZE3C"), r->Get("KDZENU")}).second);
}

// Finds the group of each document type by the three columns DE, SKTPDK and FLUC and compares the
// type's texts with those of the group.
TEST(SeedRows, DocumentTypesCarryTheTextsOfTheirGroup) {
    std::map<std::vector<std::string>, const TRow*> groups;
    for (const TRow* r : RowsOf("SKTPDK")) groups[{r->Get("DE"), r->Get("SKTPDK"), r->Get("FLUC")}] = r;
    const auto types = RowsOf("TPDK");
    int withTitle = 0;
    for (const TRow* r : types) {
        // Counted before the exceptions are skipped, so KASVY and KASPR are included if they have
        // seven columns.
        withTitle += r->Cols.size() == 7;
        const auto g = groups.find({r->Get("DE"), r->Get("SKTPDK"), r->Get("FLUC")});
        ASSERT_NE(g, groups.end()) << r->Get("TPDK") << " " << r->Get("DE");
        // These two need an existing group, but their code and texts don't follow from it.
        if (r->Get("TPDK") == "KASVY" || r->Get("TPDK") == "KASPR") continue;
        // The code is the group's code with TP in front: TPDDK belongs to group DDK.
        EXPECT_EQ(r->Get("TPDK"), "TP" + r->Get("SKTPDK"));
        EXPECT_EQ(r->Get("NZTP"), g->second->Get("NZTP")) << r->Get("TPDK") << " " << r->Get("DE");
        const std::string title =
            r->Get("TPDK") == "TPDDK" && r->Get("DE") == "VFA" ? "Faktura - DAŇOVÝ DOKLAD" : g->second->Get("NZDK");
        EXPECT_EQ(r->Get("NZDK"), title) << r->Get("TPDK") << " " << r->Get("DE");
    }
    EXPECT_EQ(withTitle, 26);
}

}  // namespace
