// The in-memory query on each engine: cells in the bridge's formats,
// appended rows, fetching from memory, searching and loading with a meter.

#include "MemQueryKit.h"

#include "CGDataS.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "cQueryG.h"
#include "cGuptaDb.h"
#include "uAppStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dbtest::QueryOnDb;
using memtest::EntryText;
using memtest::Loaded;
using memtest::Visible;
using testkit::ErrorCode;

// A TDateTime counts days, with the time of day as the fraction: 10:20:30 is 37230 of 86400
// seconds, about 0.4309. That is why kDate + kTime below is the full timestamp.
const TDateTime kDate = EncodeDate(2024, 3, 5);
const TDateTime kTime = EncodeTime(10, 20, 30, 0);

// A table with a column of each type the store keeps: one row of values
// (a long text of 40,000 bytes) and one of NULLs.
std::string TypesTable() {
    // The types of X, TS and L are spelled differently by engine, so the kit supplies their names;
    // the column order matches the parameters :1 to :9.
    const std::string t = dbtest::NewTable("S VARCHAR(10), I INTEGER, SM SMALLINT, X " + dbtest::DecimalType(8, 2) +
                                           ", F DOUBLE PRECISION, D DATE, T TIME, TS " + dbtest::DateTimeType() +
                                           ", L " + dbtest::LongTextType());
    QueryOnDb ins;
    ins->SetSQL("INSERT INTO " + t + " VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9)");
    ins->Prepare();
    ins->ParamByNumber(1).SetAsString("abc");
    ins->ParamByNumber(2).SetAsInteger(42);
    ins->ParamByNumber(3).SetAsInteger(7);
    ins->ParamByNumber(4).SetAsString("12.34");
    ins->ParamByNumber(5).SetAsFloat(-2.5);
    ins->ParamByNumber(6).SetAsDate(kDate);
    ins->ParamByNumber(7).SetAsTimeLocal(kTime);
    ins->ParamByNumber(8).SetAsDateTime(kDate + kTime);
    // The closing "end" makes a text cut short or joined wrongly show up in a comparison, which a
    // run of equal letters could hide.
    ins->ParamByNumber(9).SetAsLongString(std::string(40000, 'x') + "end");
    ins->Execute();
    ins->Commit();
    // Naming S alone leaves the other eight columns to their default, NULL.
    dbtest::Exec("INSERT INTO " + t + " (S) VALUES (NULL)");
    return t;
}

// The column numbers in the tests follow this order: S 0, I 1, SM 2, X 3, F 4, D 5, T 6, TS 7, L
// 8. A table name is appended to the text, so it must end with a space.
const char* const kTypesSelect = "SELECT S, I, SM, X, F, D, T, TS, L FROM ";

TEST(MemStore, CellsReadBackInTheBridgesFormats) {
    const std::string t = TypesTable();
    Loaded m(kTypesSelect + t + " ORDER BY I");
    ASSERT_EQ(m.mem.RowCount(), 2);
    // The row whose S is empty is the row of NULLs. If it sorts first, values becomes 1 and nulls
    // 0; otherwise the two are swapped.
    const int values = m.mem.GetCellText(0, 0).empty() ? 1 : 0;  // NULLs first or last, by engine
    const int nulls = 1 - values;

    struct Case {
        const char* column;
        TDataType type;
        const char* text;
    } cases[] = {
        {"S", dtString, "abc"},     {"I", dtInteger, "42"},   {"SM", dtSmallint, "7"},
        {"D", dtDate, "05.03.2024"}, {"T", dtTime, "10:20:30"},
    };
    for (const Case& c : cases) {
        // The number is looked up from the name, so that reading by number and reading by name are
        // held to the same expected text.
        const int column = m.mem.IndexOfColumn(&m.mem.FieldByName(c.column));
        EXPECT_EQ(m.mem.Columns(column)->DataType, c.type) << c.column;
        EXPECT_EQ(m.mem.GetCellText(values, column), c.text) << c.column;
        EXPECT_EQ(m.mem.GetCellTextByName(values, c.column), c.text) << c.column;
        EXPECT_EQ(m.mem.GetCellText(nulls, column), "") << c.column;
    }
    EXPECT_EQ(m.mem.GetCellInteger(values, 1), 42);
    EXPECT_DOUBLE_EQ(m.mem.GetCellFloat(values, 3), 12.34);
    EXPECT_DOUBLE_EQ(m.mem.GetCellFloat(values, 4), -2.5);
    EXPECT_DOUBLE_EQ(m.mem.GetCellDate(values, 5), kDate);
    EXPECT_NEAR(m.mem.GetCellDateTime(values, 6), kTime, 1e-9);
    // The first 19 characters reach through the seconds (10 for the date, a space, 8 for the
    // time); a fraction that an engine may add after them is not compared.
    EXPECT_EQ(m.mem.GetCellText(values, 7).substr(0, 19), "05.03.2024 10:20:30");
    EXPECT_NEAR(m.mem.GetCellDateTime(values, 7), kDate + kTime, 1e-6);
    // On a timestamp column GetCellDate keeps the time of day; it does not cut the value down to
    // the whole day.
    EXPECT_DOUBLE_EQ(m.mem.GetCellDate(values, 7), m.mem.GetCellDateTime(values, 7));
    EXPECT_EQ(m.mem.GetCellText(values, 8), std::string(40000, 'x') + "end");
    // The numeric and date getters give 0 for a NULL, so a caller cannot tell it from a stored 0
    // by them.
    EXPECT_EQ(m.mem.GetCellInteger(nulls, 1), 0);
    EXPECT_EQ(m.mem.GetCellFloat(nulls, 3), 0);
    EXPECT_EQ(m.mem.GetCellDate(nulls, 5), 0);
    EXPECT_EQ(m.mem.GetCellDateTime(nulls, 7), 0);

    // A getter that does not suit the column raises an error instead of returning 0: "abc" is
    // refused as a number, and an integer column is refused as a date.
    EXPECT_EQ(ErrorCode([&] { m.mem.GetCellFloat(values, 0); }), 20526);
    EXPECT_EQ(ErrorCode([&] { m.mem.GetCellInteger(values, 0); }), 20528);
    EXPECT_EQ(ErrorCode([&] { m.mem.GetCellDate(values, 1); }), 20528);
    // With two rows the valid row numbers are 0 and 1, so 2 and -1 are the nearest ones outside on
    // either side.
    EXPECT_EQ(ErrorCode([&] { m.mem.GetCellText(2, 0); }), 20507);
    EXPECT_EQ(ErrorCode([&] { m.mem.GetCellText(-1, 0); }), 20507);
    TLongTextRef ref;
    // The length counts the whole text, 40000 + 3. For a column that is not a long text the call
    // answers false and raises nothing.
    EXPECT_TRUE(m.mem.LongTextRef(values, 8, ref));
    EXPECT_EQ(ref.Length, 40003);
    EXPECT_FALSE(m.mem.LongTextRef(values, 0, ref));
}

// Fetching a row from memory gives the columns what the server's fetch gave them.
TEST(MemStore, FetchedColumnsReadAsTheSourcesDid) {
    const std::string t = TypesTable();
    const std::string sql = kTypesSelect + t + " ORDER BY I";
    Loaded m(sql);
    QueryOnDb source;
    source->SetSQL(sql);
    int row = 0;
    // Execute already stands on the first row, so its result starts the loop and Fetch moves on
    // from there; row keeps the in-memory query at the same place. Both use the same ORDER BY,
    // without which the pairs need not match.
    for (std::uint8_t s = source->Execute(); s == fsRow; s = source->Fetch(), ++row) {
        ASSERT_EQ(m.mem.FetchRow(row), fsRow);
        for (int i = 0; i < source->ColumnCount(); ++i) {
            TGuptaColumn& theirs = *source->Columns(i);
            TGuptaColumn& mine = *m.mem.Columns(i);
            EXPECT_EQ(mine.IsNull(), theirs.IsNull()) << theirs.Name << " row " << row;
            EXPECT_EQ(mine.GetAsString(), theirs.GetAsString()) << theirs.Name << " row " << row;
        }
        // T is NULL just in the row of NULLs, so this picks the row of values wherever the engine
        // sorted it.
        if (!source->Columns(6)->IsNull()) {
            EXPECT_NEAR(m.mem.Columns(6)->AsTime(), kTime, 1e-9);
            EXPECT_NEAR(m.mem.Columns(7)->AsDateTime(), kDate + kTime, 1e-6);
            EXPECT_DOUBLE_EQ(m.mem.Columns(3)->AsFloat(), 12.34);
        }
    }
    // Without this count a source that returned no row would skip the loop and let the test pass.
    EXPECT_EQ(row, 2);
}

// A table for appended rows: one column of each kind a program appends.
struct Appended : ::testing::Test {
    void SetUp() override {
        const std::string t = dbtest::NewTable("S VARCHAR(10), I INTEGER, X " + dbtest::DecimalType(8, 2) +
                                               ", D DATE, T TIME, TS " + dbtest::DateTimeType() + ", L " +
                                               dbtest::LongTextType());
        // The SELECT is prepared for its columns alone: no row is loaded, and the query is not
        // executed until a test does so. Each test thus starts with an empty store.
        mem.SetDatabase(&db);
        mem.PrepareSql("SELECT S, I, X, D, T, TS, L FROM " + t);
    }
    // db is declared before mem, so it is destroyed after the query that points to it.
    TKelDatabase db{nullptr};
    TQueryMemOnly mem{nullptr};
};

TEST_F(Appended, ValuesTakeTheCellFormats) {
    // Values are converted to the type of their column: true is stored as "A" and false as "N",
    // the text "17" becomes the integer 17, and "1,25" with a decimal comma becomes 1.25.
    mem.AppendRow({true, "17", 2.5, Variant::FromDate(kDate), Variant::FromDate(kTime),
                   Variant::FromDate(kDate + kTime), "ignored"});
    mem.AppendRow({false, 3, "1,25", Variant(), 0, 0, Variant()});
    ASSERT_EQ(mem.RowCount(), 2);
    EXPECT_EQ(Visible(mem, 0), "A,N");
    EXPECT_EQ(Visible(mem, 1), "17,3");
    EXPECT_EQ(Visible(mem, 2), "2.5,1.25");
    EXPECT_EQ(Visible(mem, 3), "05.03.2024,");
    EXPECT_EQ(Visible(mem, 6), ",");  // long texts are not appended
    int size = 0;
    // The raw cell holds the date in the engine's own text form, while GetCellText gives
    // 05.03.2024 on each engine. Code that reads cells by address must allow for both forms.
    const char* cell = mem.GetStore().CellAddress(0, 3, size);
    EXPECT_EQ(std::string(cell), dbtest::IsFirebird() ? "05.03.2024" : "2024-03-05");
    EXPECT_DOUBLE_EQ(mem.GetCellDate(0, 3), kDate);
    EXPECT_NEAR(mem.GetCellDateTime(0, 4), kTime, 1e-9);
    EXPECT_NEAR(mem.GetCellDateTime(0, 5), kDate + kTime, 1e-6);
    // A plain 0 appended to a time column counts as no value: it reads as 0 here, and the column
    // of the fetched row below is NULL, just as with an empty Variant.
    EXPECT_EQ(mem.GetCellDateTime(1, 4), 0);

    // The columns of a fetched row read the appended values.
    ASSERT_EQ(mem.Execute(), fsRow);
    EXPECT_EQ(mem.Columns(0)->GetAsString(), "A");
    EXPECT_EQ(mem.Columns(1)->AsInteger(), 17);
    EXPECT_DOUBLE_EQ(mem.Columns(2)->AsFloat(), 2.5);
    EXPECT_DOUBLE_EQ(mem.Columns(3)->AsDate(), kDate);
    EXPECT_NEAR(mem.Columns(4)->AsTime(), kTime, 1e-9);
    EXPECT_NEAR(mem.Columns(5)->AsDateTime(), kDate + kTime, 1e-6);
    ASSERT_EQ(mem.Fetch(), fsRow);
    EXPECT_TRUE(mem.Columns(3)->IsNull());
    EXPECT_TRUE(mem.Columns(4)->IsNull());
}

TEST_F(Appended, RefusedValuesLeaveNoRowBehind) {
    mem.AppendRow({"first", 1, 1.0, Variant(), Variant(), Variant(), Variant()});
    const std::string longer = "12345678901";
    // Eleven characters do not fit VARCHAR(10). The error text names the field, both lengths and
    // the statement, so a change of wording or of line ends breaks this comparison.
    EXPECT_EQ(EntryText([&] { mem.AppendRow({longer, 2, 2.0, Variant(), 0, 0, Variant()}); }, 20510),
              "Field: S,\n\rDélka bufferu: 10\n\rDélka dat: 11\n\r" + mem.Sql);
    EXPECT_EQ(EntryText([&] { mem.AppendRow({"ok", "two", 2.0, Variant(), 0, 0, Variant()}); }, 20285),
              "Field -integer: I,\n\rChyba konverze dat.");
    EXPECT_EQ(ErrorCode([&] { mem.AppendRow({"ok", 2, "many", Variant(), 0, 0, Variant()}); }), 20285);
    EXPECT_EQ(ErrorCode([&] { mem.AppendRow({"ok", 2, 2.0, "not a date", 0, 0, Variant()}); }), 20285);
    // Two values for seven columns are refused; missing values are not filled up with NULLs.
    EXPECT_EQ(ErrorCode([&] { mem.AppendRow({"ok", 2}); }), 20509);
    // Both counts matter: RowCount covers the visible rows, RecordsHeld the records behind them,
    // where a refused row could linger unseen.
    EXPECT_EQ(mem.RowCount(), 1);
    EXPECT_EQ(mem.GetStore().RecordsHeld(), 1);

    // The next row takes the record the refused ones left, with nothing of them in it.
    mem.AppendRow({"second", 2, Variant(), Variant(), Variant(), Variant(), Variant()});
    EXPECT_EQ(Visible(mem, 0), "first,second");
    // X was left out of the second row and reads as 0, not as the 2 that the refused rows carried.
    EXPECT_EQ(Visible(mem, 2), "1,0");
    // The index maps a visible row to its record: visible row 1 is record 1, directly after the
    // first, with no gap from the four or more refusals.
    EXPECT_EQ(mem.GetStore().VisibleRows[1], 1);
}

TEST_F(Appended, EmptyRowsHoldZerosAndCellsCanBeSet) {
    // An empty row is filled with zeros, not with NULLs. Its date cell therefore reads as day 0 of
    // TDateTime, 30.12.1899, where an appended empty Variant reads as "".
    mem.AppendEmptyRow();
    EXPECT_EQ(mem.GetCellText(0, 0), "");
    EXPECT_EQ(mem.GetCellText(0, 1), "0");
    EXPECT_EQ(mem.GetCellText(0, 2), "0");
    EXPECT_EQ(mem.GetCellText(0, 3), "30.12.1899");
    EXPECT_EQ(mem.GetCellDate(0, 3), 0);
    EXPECT_EQ(mem.GetCellText(0, 4), "");
    EXPECT_EQ(mem.GetCellText(0, 6), "");

    // SetCellText takes the column first and the row last, the reverse of GetCellText(row,
    // column); swapped arguments would compile without a word.
    mem.SetCellText(0, "new", 0);
    mem.SetCellText(1, "99", 0);
    EXPECT_EQ(mem.GetCellText(0, 0), "new");
    EXPECT_EQ(mem.GetCellInteger(0, 1), 99);
    // A date cell cannot be set through SetCellText, even with a well-formed date.
    EXPECT_EQ(ErrorCode([&] { mem.SetCellText(3, "01.01.2020", 0); }), 20339);
    // The text has 13 characters for a column of 10. The length is checked before the cell is
    // touched, so "new" is still there afterwards.
    EXPECT_EQ(ErrorCode([&] { mem.SetCellText(0, "much too long", 0); }), 20510);
    EXPECT_EQ(mem.GetCellText(0, 0), "new");
}

TEST_F(Appended, ColumnsOfBooleanOrBinaryTypeHaveNoLayout) {
    // The type is changed behind the prepared statement's back, so the layout has to be called by
    // hand to meet it.
    mem.Columns(0)->DataType = dtBoolean;
    EXPECT_EQ(ErrorCode([&] { mem.GetStore().LayoutAndInitialize(); }), 20504);
    mem.Columns(0)->DataType = dtBinary;
    EXPECT_EQ(ErrorCode([&] { mem.GetStore().LayoutAndInitialize(); }), 20504);
}

TEST(MemQuery, FetchesFromMemoryByPosition) {
    const std::string t = dbtest::TenRows();
    Loaded m("SELECT N, S FROM " + t + " WHERE N < 3 ORDER BY N");
    int fetched = 0;
    TQueryLinkRec link;
    link.RowFetched = [&] { ++fetched; };
    // The link is added after Loaded has executed the query, so that first fetch is not counted.
    m.mem.AddLink(&link);
    ASSERT_EQ(m.mem.RowCount(), 3);
    EXPECT_EQ(m.mem.First(), fsRow);
    EXPECT_EQ(m.mem.Columns(1)->GetAsString(), "r0");
    EXPECT_EQ(m.mem.Prior(), fsNoPrior);
    EXPECT_EQ(m.mem.Last(), fsRow);
    EXPECT_EQ(m.mem.Columns(1)->GetAsString(), "r2");
    // RowNo counts from 1, while FetchRow takes a position from 0: the last of three rows is
    // position 2 and RowNo 3.
    EXPECT_EQ(m.mem.RowNo, 3);
    EXPECT_EQ(m.mem.FetchRow(5), fsEndOfData);
    EXPECT_EQ(m.mem.RowNo, 3);  // not moved
    EXPECT_EQ(m.mem.Fetch(), fsEndOfData);
    EXPECT_EQ(m.mem.Prior(), fsRow);
    EXPECT_EQ(m.mem.Columns(1)->GetAsString(), "r1");
    EXPECT_EQ(m.mem.RefetchCurrentRow(), fsRow);
    EXPECT_EQ(m.mem.RowNo, 2);
    // The three are First, Last and the second Prior. The moves that found no row (the first
    // Prior, FetchRow(5) and Fetch) announced nothing.
    EXPECT_EQ(fetched, 3);  // the refetch is not announced
    EXPECT_EQ(m.mem.Through2(), 1);
    // The link is destroyed before m at the end of the test, so it is taken off while both exist.
    m.mem.RemoveLink(&link);

    // Nothing of this reaches the server: the table may go.
    dbtest::Exec("DELETE FROM " + t);
    EXPECT_EQ(m.mem.FetchRow(0), fsRow);
    EXPECT_EQ(m.mem.Columns(0)->AsInteger(), 0);
    m.mem.ClearRows();
    // An emptied query still opens: Execute reports the end of data, yet Active is true.
    EXPECT_EQ(m.mem.Execute(), fsEndOfData);
    EXPECT_TRUE(m.mem.Active);
    EXPECT_EQ(m.mem.RowCount(), 0);
}

TEST(MemQuery, FindRowComparesByTheColumnsType) {
    const std::string t = dbtest::NewTable("S VARCHAR(10), X " + dbtest::DecimalType(8, 2) + ", D DATE");
    dbtest::Exec({"INSERT INTO " + t + " VALUES ('abc', 1.5, NULL)",
                  "INSERT INTO " + t + " VALUES ('ABC  ', 12.5, " + DateToSqlLiteral(kDate) + ")",
                  "INSERT INTO " + t + " VALUES ('x', 12.5, NULL)"});
    // By X and then S the rows are 0: abc with 1.5, 1: ABC with trailing blanks and 12.5, 2: x
    // with 12.5.
    Loaded m("SELECT S, X, D FROM " + t + " ORDER BY X, S");
    // Texts compare with case but without outer blanks, and as a whole: "ABC" finds row 1, "  abc"
    // row 0, "ab" nothing. Numbers compare by value, so "1,5" finds 1.5, and 12.5 gives the first
    // of its two rows. A miss is -1.
    struct Case {
        Variant value;
        int column;
        int row;
    } cases[] = {
        {"ABC", 0, 1}, {"  abc", 0, 0}, {"ab", 0, -1}, {12.5, 1, 1}, {"1,5", 1, 0}, {99, 1, -1},
        {Variant::FromDate(kDate), 2, 1}, {"05.03.2024", 2, 1}, {Variant::FromDate(kDate + 1), 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.mem.FindRow(c.value, c.column), c.row) << c.value.AsString();
    // A search must not leave the store in read-only mode.
    EXPECT_FALSE(m.mem.GetStore().Page.ReadOnly);
}

// A meter that records what loading tells it and stops when asked.
class RecordingMeter : public TLoadMeter {
public:
    void SetBar(int Bar, int Minimum, int Maximum, int Position) override {
        calls.push_back("SetBar(" + std::to_string(Bar) + "," + std::to_string(Minimum) + "," +
                        std::to_string(Maximum) + "," + std::to_string(Position) + ")");
    }
    bool StepBar(int, int Delta) override {
        steps.push_back(Delta);
        // The stop comes with the step of that number and stays on for later calls. The default of
        // -1 never equals a count of steps, so such a meter does not stop.
        if (static_cast<int>(steps.size()) == stopAfter)
            stopped = true;
        return !stopped;
    }
    bool Stopped() const override { return stopped; }

    std::vector<std::string> calls;
    std::vector<int> steps;
    int stopAfter = -1;
    bool stopped = false;
};

std::string RowsTable(int count) {
    const std::string t = dbtest::NewTable("N INTEGER");
    std::vector<std::string> rows;
    // Numbers start at 0, so with ORDER BY N each value equals its row's position.
    for (int i = 0; i < count; ++i)
        rows.push_back("INSERT INTO " + t + " VALUES (" + std::to_string(i) + ")");
    dbtest::Exec(rows);
    return t;
}

struct LoadFrom : ::testing::Test {
    // The source is executed, since loading needs it open; mem is just prepared, to have matching
    // columns. Tests call this before LoadRowsFrom.
    void Open(const std::string& t) {
        mem.SetDatabase(&db);
        mem.PrepareSql("SELECT N FROM " + t + " ORDER BY N");
        source->SetSQL("SELECT N FROM " + t + " ORDER BY N");
        source->Execute();
    }
    TKelDatabase db{nullptr};
    TQueryMemOnly mem{nullptr};
    QueryOnDb source;
};

TEST_F(LoadFrom, TheMeterStepsEveryTwentiethOfTheRows) {
    Open(RowsTable(45));
    RecordingMeter meter;
    mem.LoadRowsFrom(*source.Query, &meter, 1);
    EXPECT_EQ(mem.RowCount(), 45);
    // A twentieth of 45 rows is 2 in whole numbers, and the step taken is 3. Fifteen steps of 3
    // cover the 45 rows and a closing step of 1 fills the bar to the 46 it was first set to.
    ASSERT_EQ(meter.steps.size(), 16u);
    EXPECT_EQ(meter.steps.front(), 3);
    EXPECT_EQ(meter.steps.back(), 1);
    EXPECT_EQ(meter.calls, (std::vector<std::string>{"SetBar(1,0,46,0)", "SetBar(1,0,45,0)"}));
    mem.Execute();
    EXPECT_EQ(Visible(mem, 0).substr(0, 8), "0,1,2,3,");
}

TEST_F(LoadFrom, StopOnTheMeterEndsAfterTheCurrentStep) {
    Open(RowsTable(45));
    RecordingMeter meter;
    meter.stopAfter = 2;
    mem.LoadRowsFrom(*source.Query, &meter, 1);
    // Two steps of 3 rows each were loaded before the meter answered false. The rows already in
    // memory are kept.
    EXPECT_EQ(mem.RowCount(), 6);
}

TEST_F(LoadFrom, WithoutAMeterMessagesRunEveryStep) {
    Open(RowsTable(45));
    // The hooks get lambdas without captures, which can still reach static variables. Statics
    // outlive the test, hence the reset to 0 for a repeated run.
    static int processed = 0;
    static int hourglass = 0;
    processed = 0;
    const TProcessMessagesProc oldProcess = ProcessMessagesHook;
    const THourglassProc oldHourglass = MemQueryHourglassHook;
    ProcessMessagesHook = [] { ++processed; };
    // The unequal weights tell the calls apart: one on and one off give -9, a missing off would
    // leave 1, and a second on would give -8.
    MemQueryHourglassHook = [](bool on) { hourglass += on ? 1 : -10; };
    mem.LoadRowsFrom(*source.Query);
    // The hooks are global, so the old ones go back before the checks and later tests do not run
    // with these.
    ProcessMessagesHook = oldProcess;
    MemQueryHourglassHook = oldHourglass;
    // One call for each 3 of the 45 rows; the closing step that a meter gets has no counterpart
    // here.
    EXPECT_EQ(processed, 15);
    EXPECT_EQ(hourglass, -9);  // on, then off
    EXPECT_EQ(mem.RowCount(), 45);
}

TEST_F(LoadFrom, SourceColumnsMustMatch) {
    const std::string t = dbtest::TenRows();
    mem.SetDatabase(&db);
    mem.PrepareSql("SELECT N, S FROM " + t);
    source->SetSQL("SELECT N, S FROM " + t);
    EXPECT_EQ(ErrorCode([&] { mem.LoadRowsFrom(*source.Query); }), 20298);  // not open
    // The checks go in order: first the number of columns (one against two), then the types by
    // position, where S and N swapped have the right count but the wrong places.
    source->SetSQL("SELECT N FROM " + t);
    source->Execute();
    EXPECT_EQ(ErrorCode([&] { mem.LoadRowsFrom(*source.Query); }), 20299);
    source->SetSQL("SELECT S, N FROM " + t);
    source->Execute();
    EXPECT_EQ(ErrorCode([&] { mem.LoadCurrentRowFrom(*source.Query); }), 20300);
    source->SetSQL("SELECT N, S FROM " + t + " ORDER BY N");
    source->Execute();
    source->FetchRow(4);
    // Just the row the source stands on is copied. Position 4 holds N = 4, whose text is r4.
    mem.LoadCurrentRowFrom(*source.Query);
    EXPECT_EQ(Visible(mem, 1), "r4");
}

TEST(MemQuery, StringValuesPassTheStoreEventOnTheirWay) {
    const std::string t = dbtest::TenRows();
    TKelDatabase db(nullptr);
    TQueryMemOnly mem(nullptr);
    mem.SetDatabase(&db);
    mem.PrepareSql("SELECT N, S FROM " + t + " WHERE N < 2 ORDER BY N");
    std::vector<std::string> names;
    // The handler gets the value by reference, so what it leaves there is what the store keeps. It
    // is called for the string column S in both rows and not for the integer N.
    mem.OnBeforeStoreStrData = [&](TObject* sender, const std::string& field, std::string& value) {
        EXPECT_EQ(sender, &mem);
        names.push_back(field);
        value += "!";
    };
    QueryOnDb source;
    source->SetSQL(mem.Sql);
    source->Execute();
    mem.LoadRowsFrom(*source.Query);
    EXPECT_EQ(names, (std::vector<std::string>{"S", "S"}));
    EXPECT_EQ(Visible(mem, 1), "r0!,r1!");
}

int describeCalls = 0;
void DescribeThree(int ColumnNo, TDataType& Type, int& Length, std::string& Name, int& Precision, int& Scale) {
    // The handler is a plain function without an object to hold state, so the calls are counted in
    // a variable outside it.
    ++describeCalls;
    static const TDataType types[] = {dtString, dtInteger, dtDecimal};
    // Columns are numbered from 1 here, while Columns() counts from 0: ColumnNo 3 is the decimal,
    // read later as Columns(2). The table covers numbers 1 to 3.
    Type = types[ColumnNo - 1];
    Length = 8;
    Name = "C" + std::to_string(ColumnNo);
    Precision = ColumnNo == 3 ? 10 : 0;
    Scale = ColumnNo == 3 ? 2 : 0;
}

TEST(MemQuery, ColumnsFromTheDescriptionHandler) {
    TQueryMemOnly mem(nullptr);
    // With neither a handler nor an event set there is nobody to describe the columns.
    // DescribeOnly must be off again after the failure as well as after a success.
    EXPECT_EQ(ErrorCode([&] { mem.DefineColumns(3); }), 20465);
    EXPECT_FALSE(mem.DescribeOnly);
    mem.GetColumnDescriptionProc = DescribeThree;
    describeCalls = 0;
    mem.DefineColumns(3);
    EXPECT_EQ(describeCalls, 3);
    ASSERT_EQ(mem.ColumnCount(), 3);
    EXPECT_EQ(mem.Columns(2)->Name, "C3");
    EXPECT_EQ(mem.Columns(1)->DataType, dtInteger);
    EXPECT_EQ(mem.Columns(2)->DataType, dtDecimal);
    // The buffer of the decimal column is not the Length of 8 that the handler gave.
    EXPECT_EQ(mem.Columns(2)->BufferSize, 12);
    EXPECT_FALSE(mem.DescribeOnly);
    // No database is set in this test: columns defined by a handler are enough to append, open and
    // read rows.
    mem.AppendRow({"abc", 5, 7.25});
    ASSERT_EQ(mem.Execute(), fsRow);
    EXPECT_EQ(mem.Columns(0)->GetAsString(), "abc");
    EXPECT_DOUBLE_EQ(mem.Columns(2)->AsFloat(), 7.25);

    // The event is asked before the procedure.
    std::vector<int> asked;
    mem.OnGetColumnDescription = [&](int no, TDataType& type, int& length, std::string& name, int&, int&) {
        asked.push_back(no);
        type = dtString;
        length = 4;
        name = "E";
    };
    mem.DefineColumns(2);
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    // Defining the columns anew drops the row appended under the old ones.
    EXPECT_EQ(mem.RowCount(), 0);
}

TEST(MemQuery, AStatementThatDoesNotPrepareIsReportedWithItsText) {
    TKelDatabase db(nullptr);
    TQueryMemOnly mem(nullptr);
    mem.SetDatabase(&db);
    const std::string sql = "SELECT NOPE FROM NOWHERE";
    // The error entry carries the statement itself, so a failed query can be recognized from the
    // error alone.
    EXPECT_EQ(EntryText([&] { mem.PrepareSql(sql); }, 20527), sql);
}

TEST(MemQuery, PairWithADataSourceOnTheProgramsDatabase) {
    // The program's database object as KelTalk's start names it; on Firebird
    // it also sets the shared server settings from TORVAN.INI.
    AppStartDatabaseNameHook = [](std::string& name) { name = "DEMO"; };
    // Both settings are copied before AppStart is first used, because its start may change them.
    const std::string dir = GetSharedDatabase().GetDbDir(), ip = GetSharedDatabase().GetIP();
    struct Restore {
        std::string dir, ip;
        // As a destructor this also runs when an exception ends the test early. Being declared
        // before owner and pair, restore is destroyed after them, so no query is left pointing to
        // the database when FreeAppStart runs.
        ~Restore() {
            FreeAppStart();
            AppStartDatabaseNameHook = nullptr;
            GetSharedDatabase().SetDbDir(dir);
            GetSharedDatabase().SetIP(ip);
        }
    } restore{dir, ip};
    auto owner = std::make_unique<TComponent>(nullptr);
    auto pair = std::make_unique<TPopMemQuery>(owner.get());
    EXPECT_EQ(pair->Query->DatabaseOrNull(), &AppStart().GetDatabase());
    EXPECT_EQ(pair->DataSource->Query(), pair->Query);
    EXPECT_EQ(pair->Query->Owner(), owner.get());
    pair.reset();
    // The query belongs to owner, yet the end of the pair removes its components from there,
    // leaving none behind.
    EXPECT_EQ(owner->ComponentCount(), 0);
    // The owner may go first.
    pair = std::make_unique<TPopMemQuery>(owner.get());
    // Here owner deletes the query first. The pair must see its pointer cleared, or its own end
    // would delete the query a second time.
    owner.reset();
    EXPECT_EQ(pair->Query, nullptr);
    pair.reset();
}

}  // namespace
