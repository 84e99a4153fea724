// The local filter of the in-memory query on each engine's rows.

#include "MemQueryKit.h"

#include "Forms.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "SqlLiterals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using memtest::Loaded;
using memtest::Visible;
using testkit::ErrorCode;

// Six goods: name, price, group, date, mark text.
std::string GoodsTable() {
    // The rows inserted below cover the edges: names that differ in case and accent, a name that
    // starts with a percent sign, two null dates and one null OZ.
    const std::string t = dbtest::NewTable("ID INTEGER, NAZEV VARCHAR(30), CENA " + dbtest::DecimalType(10, 2) +
                                           ", SKUPINA INTEGER, DATUM DATE, OZ VARCHAR(10)");
    const auto date = [](int y, int m, int d) { return DateToSqlLiteral(EncodeDate(y, m, d)); };
    dbtest::Exec({
        "INSERT INTO " + t + " VALUES (1, 'Abeceda', 50, 1, " + date(2019, 1, 1) + ", '1x')",
        "INSERT INTO " + t + " VALUES (2, 'abraka', 150, 2, " + date(2021, 6, 1) + ", '2')",
        "INSERT INTO " + t + " VALUES (3, 'Čaj AB', 100, 1, NULL, '1')",
        "INSERT INTO " + t + " VALUES (4, 'xab', 250, 3, " + date(2020, 1, 1) + ", NULL)",
        "INSERT INTO " + t + " VALUES (5, '%AB', 99.5, 2, " + date(2022, 2, 2) + ", '12')",
        "INSERT INTO " + t + " VALUES (6, 'ábel = x AND y', 0, 3, NULL, 'a')",
    });
    return t;
}

struct Goods : ::testing::Test {
    // Each test gets a fresh table and load. Ordering by ID puts the good with ID n at record n -
    // 1, which the handler tests rely on.
    Goods() : m("SELECT ID, NAZEV, CENA, SKUPINA, DATUM, OZ FROM " + GoodsTable() + " ORDER BY ID") {}
    // The IDs of the rows that the condition keeps, in their order.
    std::string Kept(const std::string& where) {
        m.mem.sWhere = where;
        m.mem.ApplyLocalFilter();
        return Visible(m.mem, 0);
    }
    Loaded m;
};

// The names show that LIKE ignores case but not accents: 'AB%' keeps 'Abeceda' and 'abraka' but
// not 'ábel = x AND y'. A percent sign only at the front is matched as a character, so '%AB' keeps
// row 5 alone. AND binds tighter than OR: without brackets row 1, at 50, stays in the result.
TEST_F(Goods, ConditionsKeepTheirRows) {
    struct Case {
        const char* where;
        // Matters for the rows without a date, 3 and 6. When false they pass DATUM < 1.1.2020 as
        // if earlier than any date; when true they fail it. They fail the > test either way.
        bool testDateNull;
        const char* kept;
    } cases[] = {
        {"NAZEV LIKE 'AB%'", false, "1,2"},
        {"NAZEV LIKE 'ab%'", false, "1,2"},
        {"NAZEV LIKE '%AB%'", false, "1,2,3,4,5"},
        {"NAZEV LIKE '%AB'", false, "5"},
        {"NAZEV LIKE 'ča%'", false, "3"},
        {"NAZEV LIKE '%'", false, "1,2,3,4,5,6"},
        {"NAZEV = 'čaj ab'", false, "3"},
        {"NAZEV <> 'XAB'", false, "1,2,3,5,6"},
        {"NAZEV > 'B'", false, "3,4"},
        {"NAZEV = 'ábel = x AND y'", false, "6"},
        {"CENA > 100", false, "2,4"},
        {"100 < CENA", false, "2,4"},
        {"100 > CENA", false, "1,5,6"},
        {"CENA >= 100", false, "2,3,4"},
        {"99.5 = CENA", false, "5"},
        {"DATUM > 1.1.2020", true, "2,5"},
        {"DATUM > 1.1.2020", false, "2,5"},
        {"DATUM < 1.1.2020", false, "1,3,6"},
        {"DATUM < 1.1.2020", true, "1"},
        {"DATUM <> 1.1.2020", true, "1,2,3,5,6"},
        {"@SUBSTRING(OZ,0,1) = '1'", false, "1,3,5"},
        {"@SUBSTRING(OZ,1,1) = 'X'", false, "1"},
        {"@SUBSTRING(OZ,0,1) > '1'", false, "2,6"},
        {"SKUPINA = 1 OR SKUPINA = 2", false, "1,2,3,5"},
        {"(SKUPINA = 1 OR SKUPINA = 2) AND CENA >= 100", false, "2,3"},
        {"SKUPINA = 1 OR SKUPINA = 2 AND CENA >= 100", false, "1,2,3"},
        {"SKUPINA = 3 OR (CENA < 100 AND (OZ = '12' OR OZ = '1x'))", false, "1,4,5,6"},
        {"OZ IS NULL", false, "4"},
        {"OZ IS NULL AND CENA > 300", false, ""},
        {"CENA > 100 AND OZ IS NOT NULL", false, "2"},
        {"DATUM IS NULL OR SKUPINA = 2", false, "2,3,5,6"},
        // A null test of no column of the query is met and ends nothing.
        {"SKUPINA = 2 AND G.OZ IS NULL AND CENA > 100", false, "2"},
    };
    for (const Case& c : cases) {
        // Every row again, in the order of the IDs.
        Kept("");
        // Rows that come back after a filter stand behind the kept ones, so without this sort the
        // expected lists would depend on the case before.
        m.mem.sOrderBy = "ID";
        m.mem.SortByKeyList();
        m.mem.TestDateNullVal = c.testDateNull;
        EXPECT_EQ(Kept(c.where), c.kept) << c.where << (c.testDateNull ? " with empty dates" : "");
        EXPECT_FALSE(m.mem.Active) << c.where;
    }
}

// The codes tell the causes apart: an unknown column gives 20310 in a plain condition but 20334
// inside @SUBSTRING, and a missing operator gives 20309.
TEST_F(Goods, BadConditionsAreNamedByNumber) {
    struct Case {
        const char* where;
        int code;
    } cases[] = {
        {"ID != 5", 20310},  // the equals sign is the operator; "ID !" names no column
        {"NIC = 5", 20310},
        {"NAZEV", 20309},
        {"SKUPINA LIKE 1", 20308},
        {"@SUBSTRING(XX,0,1) = '1'", 20334},
        {"@SUBSTRING(OZ,a,1) = '1'", 20335},
        {"@SUBSTRING(OZ,0,1) '1'", 20309},
    };
    for (const Case& c : cases) {
        m.mem.sWhere = c.where;
        EXPECT_EQ(ErrorCode([&] { m.mem.ApplyLocalFilter(); }), c.code) << c.where;
    }
}

TEST_F(Goods, AnEmptyConditionBringsTheRowsBack) {
    EXPECT_EQ(Kept("SKUPINA = 2"), "2,5");
    EXPECT_TRUE(m.mem.Omezeno());
    // The filter walks from the last row to the first, so it sets aside 6, 4, 3 and 1 in that
    // order.
    EXPECT_EQ(Kept(""), "2,5,6,4,3,1");  // the set-aside rows follow, as the filter met them
    EXPECT_FALSE(m.mem.Omezeno());
    ASSERT_EQ(m.mem.Execute(), fsRow);
    // Clearing the filter does not sort, so the first row is now ID 2.
    EXPECT_EQ(m.mem.Columns(0)->AsInteger(), 2);
    // Each filter starts from every row.
    EXPECT_EQ(Kept("SKUPINA = 1"), "3,1");
    // The filter before kept 3 and 1 and set aside 4, 6, 5 and 2. Put back together that is 3, 1,
    // 4, 6, 5, 2, from which group 3 gives 4 and then 6.
    EXPECT_EQ(Kept("SKUPINA = 3"), "4,6");
}

TEST_F(Goods, TheHandlerDecidesInsteadOfTheConditions) {
    std::vector<int> asked;
    // The handler gets the record number from zero and a verdict preset to true. Refusing records
    // 2 and 5 drops IDs 3 and 6, while ID 1 stays although its price of 50 fails the condition.
    m.mem.OnFiltrOmezProc = [&](int row, bool& passes) {
        asked.push_back(row);
        EXPECT_TRUE(passes);
        passes = row != 2 && row != 5;
    };
    EXPECT_EQ(Kept("CENA > 100"), "1,2,4,5");
    EXPECT_EQ(asked, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // Records 5 and then 2 come back.
    m.mem.OnFiltrOmezProc = nullptr;
    m.mem.GetStore().Unfilter();
    const TIntDymArray& rows = m.mem.GetStore().VisibleRows;
    EXPECT_EQ(rows[4], 5);
    EXPECT_EQ(rows[5], 2);
    // This handler leaves the verdict true, so the error expected below can come only from reading
    // the condition.
    m.mem.OnFiltrOmezProc = [](int, bool&) {};
    m.mem.sWhere = "NO CONDITION";
    EXPECT_EQ(ErrorCode([&] { m.mem.ApplyLocalFilter(); }), 20309);  // it must still parse
}

TEST_F(Goods, AFailureKeepsWhatWasSetAside) {
    // Going backwards, records 5 and 4 are set aside and 3 is kept before record 2 throws. Records
    // 0 to 2 were not decided, so they stay visible.
    m.mem.OnFiltrOmezProc = [](int row, bool& passes) {
        if (row == 2)
            throw EKel(20308);
        passes = row < 4;
    };
    m.mem.sWhere = "ID > 0";
    EXPECT_EQ(ErrorCode([&] { m.mem.ApplyLocalFilter(); }), 20308);
    EXPECT_FALSE(m.mem.Active);
    EXPECT_EQ(Visible(m.mem, 0), "1,2,3,4");
    // Counts the two rows set aside as well as the four visible ones, so the failure has lost
    // none.
    EXPECT_EQ(m.mem.GetStore().RecordsHeld(), 6);
    m.mem.OnFiltrOmezProc = nullptr;
    // The next filter first brings back 6 and then 5 behind the other rows, hence this order.
    EXPECT_EQ(Kept("ID > 4"), "6,5");
}

// A filter dialog that the window's event creates and the user confirms.
class ConfirmedDialog : public TForm {
public:
    ConfirmedDialog(TComponent* owner, int answer) : TForm(owner), FAnswer(answer) {}
    // Answers at once without opening a window, so the test needs no user.
    int ShowModal() override { return FAnswer; }

private:
    int FAnswer;
};

// Kept outside the test because the hook that counts it captures nothing.
int resized = 0;

TEST_F(Goods, TheFilterDialogFiltersSortsAndStandsOnTheRowAgain) {
    m.mem.sKeyColumns = "ID";
    m.mem.sOrderBy = "CENA DESC";
    // By falling price the IDs stand as 4, 2, 3, 5, 1, 6.
    ASSERT_TRUE(m.mem.SortByKeyList());
    ASSERT_EQ(m.mem.FetchRow(1), fsRow);  // ID 2, at 150
    // The create handler captures this by reference, so changing it later changes how the next
    // dialog is answered.
    int answer = mrOk;
    m.mem.OnFiltrCreate = [&](TObject* sender, TForm*& form, std::string& where, int&, std::string& info) {
        EXPECT_EQ(sender, &m.mem);
        form = Create<ConfirmedDialog>(nullptr, answer);
        where = "CENA >= 99.5";
        info = "cena";
    };
    std::vector<TQueryProcType> populated;
    m.mem.OnGridPopulate = [&](TObject*, TQueryProcType kind) { populated.push_back(kind); };
    resized = 0;
    AfterFilterDialogHook = [] { ++resized; };
    EXPECT_TRUE(m.mem.ExecFilterDialog());
    // The hook outlives the test unless it is cleared, and later filter dialogs would go on
    // counting.
    AfterFilterDialogHook = nullptr;
    EXPECT_EQ(m.mem.FilterForm, nullptr);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(Visible(m.mem, 0), "4,2,3,5");  // filtered, in the order again
    EXPECT_TRUE(m.mem.Active);
    EXPECT_EQ(m.mem.Columns(0)->AsInteger(), 2);
    // RowNo counts from one: ID 2 is second among the filtered rows, after ID 4.
    EXPECT_EQ(m.mem.RowNo, 2);
    EXPECT_EQ(populated, (std::vector<TQueryProcType>{qptFiltrProc}));
    EXPECT_EQ(m.mem.sFiltrInfo, "cena");

    // A cancelled dialog must report false and still leave no form behind.
    answer = mrCancel;
    EXPECT_FALSE(m.mem.ExecFilterDialog());
    EXPECT_EQ(m.mem.FilterForm, nullptr);
    m.mem.OnFiltrCreate = nullptr;
    // With no handler to create the form, the call must fail with its own number.
    EXPECT_EQ(ErrorCode([&] { m.mem.ExecFilterDialog(); }), 20099);
}

}  // namespace
