// The row marking over the stock cards of the work database: the mark
// strings the statements write, the mass commands over a series of 801
// cards, the owner and filter blocks, the count and the glyphs.

#include "cOzn.h"

#include "CGDataS.h"
#include "CGDbGrid.h"
#include "DialogRecorder.h"
#include "Forms.h"
#include "Graphics.h"
#include "GridTestKit.h"
#include "ImgList.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "Menus.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "KelSpeedButton.h"
#include "cQueryG.h"
#include "fOznList.h"
#include "fOznType.h"

#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace testkit;

const std::string kZeros(16, '0');

std::string Cards() { return WorkTable("SKLKARS", 1); }

std::string OzOf(int Card) {
    return WorkRows("SELECT OZ FROM " + Cards() + " WHERE RS = '80' AND IDKA = " + std::to_string(Card));
}

void SetOz(const std::string& Condition, const char* Value) {
    WorkExec("UPDATE " + Cards() + " SET OZ = " + (Value ? "'" + std::string(Value) + "'" : std::string("NULL")) +
             " WHERE RS = '80' AND " + Condition);
}

int CountWhere(const std::string& Condition) {
    return std::stoi(WorkRows("SELECT COUNT(*) FROM " + Cards() + " WHERE RS = '80' AND " + Condition));
}

// The mark's character is "1" (a valid 16-character string).
std::string MarkedAt(int Mark) { return "@LENGTH(OZ) = 16 AND @SUBSTRING(OZ," + std::to_string(Mark) + ",1) = '1'"; }

// A stock-card window in small: the database grid over the cards of
// series 80 in its window of records, its data source and query, and the
// row marking bound to them, asking for mark number Mark of the
// configuration.
class MarkingWindow {
public:
    explicit MarkingWindow(const std::string& Where = "WHERE RS = '80'", int Mark = 2)
        : Form(CreateUnique<TForm>(nullptr)) {
        Form->SetBounds(0, 0, 500, 400);
        Grid = new TGDbGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 500, 400);
        Grid->SetFixColWidth(11);
        Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows});
        Grid->Loaded();
        Query = std::make_unique<TGuptaQuery>(nullptr);
        Database = std::make_unique<TKelDatabase>(nullptr);
        Query->SetDatabase(Database.get());
        Source = CreateUnique<TGuptaDataSource>(nullptr);
        Source->SetQuery(Query.get());
        Grid->SetDataSource(Source.get());
        Ozn = CreateUnique<TOzn>(nullptr);
        Ozn->OnConfigParam = [](TObject*, int& Idm, std::string& DE, int& RR, std::string& RD, std::string& Op) {
            Idm = 949;
            DE = "KAR";
            RR = 24;
            RD = kMarkedSeries;
            Op.clear();
        };
        Ozn->SetTableName("sklkars");
        Ozn->SetGrid(Grid);
        Ozn->SetMarkNumber(Mark);
        Open("SELECT RS, IDKA, NZKA, OZ FROM " + Cards() + " " + Where + " ORDER BY IDKA");
    }
    ~MarkingWindow() {
        Ozn.reset();
        if (Form)
            Grid->SetDataSource(nullptr);
        Source.reset();
        Query.reset();
    }

    // Opens the grid's statement; Bind binds its variables after the prepare.
    void Open(const std::string& Sql, const std::function<void(TGuptaQuery&)>& Bind = {}) {
        Query->SetSQL(Sql);
        Query->Prepare();
        if (Bind)
            Bind(*Query);
        Query->Execute();
        Grid->Populate();
    }
    // The grid and its query on record n.
    void GoTo(int Record) {
        Grid->GoToRecord(Record);
        Grid->RefreshCurrentRow();
    }
    // The OZ text shown for record n, brought into the grid's window.
    std::string ShownOz(int Record) {
        if (Grid->RecNoToVisibleGridRow(Record) == -1)
            Grid->GoToRecord(Record);
        return Grid->GetCells(Grid->FixedCols() + 3, Grid->RecNoToGridRow(Record));
    }

    TUniquePtr<TForm> Form;
    TGDbGrid* Grid;
    std::unique_ptr<TKelDatabase> Database;
    std::unique_ptr<TGuptaQuery> Query;
    TUniquePtr<TGuptaDataSource> Source;
    TUniquePtr<TOzn> Ozn;
};

// Each test starts with the cards of series 80 unmarked.
class RowMarking : public WorkContextTest {
protected:
    void SetUp() override {
        WorkContextTest::SetUp();
        SetOz("1 = 1", nullptr);
    }
};

TEST_F(RowMarking, CountWording) {
    const struct {
        int Count;
        const char* Text;
    } Cases[] = {
        {0, "Je označeno: 0 vět."},    {1, "Je označena: 1 věta."},  {2, "Jsou označeny: 2 věty."},
        {3, "Jsou označeny: 3 věty."}, {4, "Jsou označeny: 4 věty."}, {5, "Je označeno: 5 vět."},
        {21, "Je označeno: 21 vět."},  {801, "Je označeno: 801 vět."},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(TOzn::CountText(c.Count), c.Text) << c.Count;
}

// The count command on the grid's rows, in the message's words.
TEST_F(RowMarking, CountCommandShowsTheMarkedRowsOfTheGrid) {
    const struct {
        int Marked;
        const char* Text;
    } Cases[] = {{1, "Je označena: 1 věta."}, {3, "Jsou označeny: 3 věty."}, {5, "Je označeno: 5 vět."}};
    for (const auto& c : Cases) {
        SetOz("1 = 1", nullptr);
        SetOz("IDKA <= " + std::to_string(c.Marked), "0010000000000000");
        SetOz("IDKA > 790", "0100000000000000");  // another mark
        MarkingWindow Window("WHERE RS = '80'");
        DialogRecorder Boxes;
        Window.Ozn->MenuItem(4)->Click();
        ASSERT_EQ(Boxes.Boxes().size(), 1u) << c.Marked;
        EXPECT_EQ(Boxes.Boxes()[0].Text, c.Text);
        EXPECT_EQ(Boxes.Boxes()[0].Caption, "Ozn");
    }
}

// Toggling a row rewrites a malformed mark string as a valid one with the
// mark set, and turns the mark of a valid one over.
TEST_F(RowMarking, ToggleWritesSixteenCharacters) {
    const struct {
        const char* Before;
        const char* After;
    } Cases[] = {
        {nullptr, "0010000000000000"},
        {"", "0010000000000000"},
        {"01", "0010000000000000"},
        {"111111111111111", "0010000000000000"},  // 15 characters
        {"0010000000000000", kZeros.c_str()},
        {"1111111111111111", "1101111111111111"},
        {"0000000000000001", "0010000000000001"},
    };
    MarkingWindow Window;
    for (const auto& c : Cases) {
        SetOz("IDKA = 7", c.Before);
        Window.Open(Window.Query->Sql);
        Window.GoTo(6);
        Window.Ozn->ToggleRange(6, 6);
        EXPECT_EQ(OzOf(7), c.After) << (c.Before ? c.Before : "NULL");
        EXPECT_EQ(Window.ShownOz(6), c.After) << "the grid shows the row as stored";
    }
    EXPECT_EQ(CountWhere("OZ IS NOT NULL"), 1) << "no other row was touched";
}

// A row counts as marked only with a valid string whose mark character is 1.
TEST_F(RowMarking, RowStateReadsTheMarksCharacter) {
    const struct {
        const char* Oz;
        int Mark;
        bool Marked;
    } Cases[] = {
        {nullptr, 0, false},
        {"", 0, false},
        {"0010000000000000", 2, true},
        {"0010000000000000", 3, false},
        {"0000000000000001", 15, true},
        {"000000000000001", 15, false},  // 15 characters: the 16th is missing
        {"1000000000000000", 0, true},
    };
    for (const auto& c : Cases) {
        SetOz("IDKA = 1", c.Oz);
        MarkingWindow Window("WHERE RS = '80' AND IDKA = 1", c.Mark);
        Window.Grid->SetRow(1);
        EXPECT_EQ(Window.Ozn->IsRowMarked(), c.Marked) << (c.Oz ? c.Oz : "NULL") << " mark " << c.Mark;
        Window.Query->FetchRow(0);
        EXPECT_EQ(TOzn::IsMarkSet(TOzn::MarkColumn(*Window.Query).GetAsString(), c.Mark), c.Marked)
            << "the query's own row";
        bool Marked = false;
        int Image = -1;
        Window.Ozn->GetRowMark(Window.Grid, 1, Marked, Image);
        EXPECT_EQ(Marked, c.Marked);
        EXPECT_EQ(Image, c.Mark) << "the glyph of the current mark";
        Marked = true;
        Window.Ozn->GetRowMark(Window.Grid, 0, Marked, Image);
        EXPECT_TRUE(Marked) << "the title row keeps the grid's default";
    }
}

// The query walked with its position held: the grid stays on its row and
// the state of each record is read from the query's row.
TEST_F(RowMarking, RecordStateFollowsTheQueryWhileTheGridStays) {
    SetOz("IDKA = 3", "0010000000000000");
    MarkingWindow Window("WHERE RS = '80' AND IDKA <= 4");
    Window.GoTo(1);
    std::vector<int> Marked;
    {
        TGuptaColumn& Oz = TOzn::MarkColumn(*Window.Query);
        TPositionLock Hold(*Window.Query);
        for (std::uint8_t s = Window.Query->First(); s == fsRow || s == fsRowStatus2; s = Window.Query->FetchNext())
            if (TOzn::IsMarkSet(Oz.GetAsString(), 2))
                Marked.push_back(Window.Query->FieldByName("IDKA").AsInteger());
        EXPECT_EQ(Window.Grid->GridRowToRecNo(Window.Grid->Row()), 1) << "the grid did not follow";
    }
    EXPECT_EQ(Marked, std::vector<int>{3});
    EXPECT_EQ(Window.Query->RowNo, 2) << "the query is back on its row";
    Window.Open("SELECT RS, IDKA FROM " + Cards() + " WHERE RS = '80' AND IDKA = 1");
    Window.Query->FetchRow(0);
    EXPECT_EQ(ErrorCode([&] { TOzn::MarkColumn(*Window.Query); }), 20166) << "no OZ column";
}

// Records given by number get the mark's value; the others are not
// written, the grid shows the new state on its row, and a mark owned by
// another user changes nothing.
TEST_F(RowMarking, SetRecordsMarkedWritesTheRecordsGiven) {
    SetOz("IDKA IN (2, 3, 4)", "0010000000000000");
    MarkingWindow Window("WHERE RS = '80' AND IDKA <= 4");
    Window.GoTo(1);
    ASSERT_TRUE(Window.Ozn->IsRowMarked());
    Window.Ozn->SetRecordsMarked({1, 2}, false);
    EXPECT_EQ(OzOf(1), "") << "not given: not written";
    EXPECT_EQ(OzOf(2), kZeros);
    EXPECT_EQ(OzOf(3), kZeros);
    EXPECT_EQ(OzOf(4), "0010000000000000");
    EXPECT_EQ(Window.Grid->GridRowToRecNo(Window.Grid->Row()), 1);
    EXPECT_EQ(Window.Query->RowNo, 2);
    EXPECT_FALSE(Window.Ozn->IsRowMarked()) << "the grid read the row again";
    Window.Ozn->SetRecordsMarked({0, 3}, true);
    EXPECT_EQ(OzOf(1), "0010000000000000");
    EXPECT_EQ(OzOf(4), "0010000000000000");

    ScopedWorkContext As({.User = kAdminUser});
    MarkingWindow Owned("WHERE RS = '80' AND IDKA <= 4", kNovakMark);
    DialogRecorder Boxes;
    Owned.Ozn->SetRecordsMarked({0, 1}, true);
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Text, "Označování je blokováno!");
    EXPECT_EQ(CountWhere(MarkedAt(kNovakMark)), 0);
}

TEST_F(RowMarking, SetRowMarkedChangesOnlyAWrongState) {
    SetOz("IDKA = 3", "0010000000000000");
    MarkingWindow Window("WHERE RS = '80' AND IDKA <= 4");
    for (int Record : {1, 2}) {
        Window.GoTo(Record);
        Window.Ozn->SetRowMarked(true);
        EXPECT_TRUE(Window.Ozn->IsRowMarked());
    }
    EXPECT_EQ(OzOf(2), "0010000000000000");
    EXPECT_EQ(OzOf(3), "0010000000000000") << "already marked: not toggled off";
    Window.Ozn->SetRowMarked(false);
    EXPECT_EQ(OzOf(3), kZeros);

    // Right after a move the query has not followed the grid yet; the row
    // whose state is asked is still the one marked.
    gridkit::ShowActive(Window.Form.get());
    Window.Grid->SetFocus();
    gridkit::KeyClick(Qt::Key_Down);
    ASSERT_TRUE(Window.Grid->FeedbackPending());
    Window.Ozn->SetRowMarked(true);
    EXPECT_EQ(OzOf(4), "0010000000000000") << "the highlighted card";
    EXPECT_EQ(OzOf(3), kZeros);
    EXPECT_TRUE(Window.Ozn->IsRowMarked());
}

// The whole series marked and unmarked by one statement each; the grid is
// read again, so that it shows the new strings.
TEST_F(RowMarking, MarkAllOverTheSeries) {
    SetOz("IDKA = 10", "01");
    SetOz("IDKA = 11", "1111111111111111");
    SetOz("IDKA = 12", "");
    MarkingWindow Window;
    ASSERT_EQ(Window.Query->RowCount(), kMarkedCards);
    Window.Ozn->OnAddWhere = [](TObject*, std::string& Where) { Where = "RS = '80'"; };
    int Binds = 0;
    Window.Ozn->OnBindBeforeE = [&](TObject*) { ++Binds; };
    Window.GoTo(20);
    Window.Ozn->MarkAll(true);
    EXPECT_EQ(CountWhere(MarkedAt(2)), kMarkedCards);
    EXPECT_EQ(OzOf(10), "0010000000000000");
    EXPECT_EQ(OzOf(11), "1111111111111111");
    EXPECT_EQ(OzOf(1), "0010000000000000");
    EXPECT_EQ(Binds, 1) << "the grid query was prepared again";
    EXPECT_EQ(Window.ShownOz(500), "0010000000000000") << "the grid was filled again";
    EXPECT_EQ(Window.Query->RowNo - 1, 20) << "the remembered record is current again";
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM " + Cards() + " WHERE RS <> '80' AND OZ IS NOT NULL"), "0");

    Window.Ozn->MarkAll(false);
    EXPECT_EQ(CountWhere("OZ = '" + kZeros + "'"), kMarkedCards - 1);
    EXPECT_EQ(OzOf(11), "1101111111111111");
}

// One changed row reopens the grid like many: the changed row need not be
// the current one.
TEST_F(RowMarking, MarkAllOfOneChangedRowFillsTheGridAgain) {
    SetOz("IDKA <> 400", "0010000000000000");
    MarkingWindow Window;
    Window.Ozn->OnAddWhere = [](TObject*, std::string& Where) { Where = "RS = '80'"; };
    Window.Ozn->MarkAll(true);
    EXPECT_EQ(OzOf(400), "0010000000000000");
    EXPECT_EQ(Window.ShownOz(399), "0010000000000000");
}

// The grid's WHERE with its bound values written in restricts the marking:
// a text, a number and a date, each in the engine's form; a value holding
// an apostrophe and a placeholder is written in once, as a literal.
TEST_F(RowMarking, MarkRestrictedTakesTheGridsBoundCondition) {
    WorkExec("UPDATE " + Cards() + " SET DMAKKA = " +
             (WorkOnFirebird() ? std::string("cast('2024-03-01' AS DATE)") : std::string("1.3.2024")) +
             " WHERE RS = '80' AND IDKA <= 300");
    WorkExec("UPDATE " + Cards() + " SET NZKA = 'Karta ''x'':2' WHERE RS = '80' AND IDKA = 150");
    MarkingWindow Window;
    Window.Open("SELECT RS, IDKA, NZKA, OZ FROM " + Cards() +
                    " WHERE RS = :1 AND IDKA > :2 AND DMAKKA < :3 AND NZKA <> :4 ORDER BY IDKA",
                [](TGuptaQuery& Q) {
                    Q.ParamByNumber(1).SetAsString(kMarkedSeries);
                    Q.ParamByNumber(2).SetAsInteger(100);
                    Q.ParamByNumber(3).SetAsDate(EncodeDate(2024, 6, 15));
                    Q.ParamByNumber(4).SetAsString("Karta 'x':2");
                });
    // A change of many rows opens the grid again; its owner binds it anew.
    Window.Ozn->OnBindBeforeE = [&](TObject*) {
        Window.Query->ParamByNumber(1).SetAsString(kMarkedSeries);
        Window.Query->ParamByNumber(2).SetAsInteger(100);
        Window.Query->ParamByNumber(3).SetAsDate(EncodeDate(2024, 6, 15));
        Window.Query->ParamByNumber(4).SetAsString("Karta 'x':2");
    };
    ASSERT_EQ(Window.Query->RowCount(), 199);
    Window.Ozn->MarkRestricted(true);
    EXPECT_EQ(CountWhere(MarkedAt(2)), 199);
    EXPECT_EQ(CountWhere(MarkedAt(2) + " AND IDKA > 100 AND IDKA <= 300 AND IDKA <> 150"), 199);
    EXPECT_EQ(Window.Ozn->CountMarked(), 199);
    Window.Ozn->MarkRestricted(false);
    EXPECT_EQ(CountWhere(MarkedAt(2)), 0);
    EXPECT_EQ(Window.Ozn->CountMarked(), 0);
}

// A placeholder's text inside a literal of the grid's condition is part of
// the literal: only the placeholders outside it take their values.
TEST_F(RowMarking, MarkRestrictedLeavesTheConditionsLiteralsWhole) {
    WorkExec("UPDATE " + Cards() + " SET NZKA = 'Karta :1' WHERE RS = '80' AND IDKA = 150");
    MarkingWindow Window;
    Window.Open("SELECT RS, IDKA, NZKA, OZ FROM " + Cards() + " WHERE RS = :1 AND NZKA <> 'Karta :1' ORDER BY IDKA",
                [](TGuptaQuery& Q) { Q.ParamByNumber(1).SetAsString(kMarkedSeries); });
    Window.Ozn->OnBindBeforeE = [&](TObject*) { Window.Query->ParamByNumber(1).SetAsString(kMarkedSeries); };
    ASSERT_EQ(Window.Query->RowCount(), kMarkedCards - 1);
    Window.Ozn->MarkRestricted(true);
    EXPECT_EQ(CountWhere(MarkedAt(2)), kMarkedCards - 1);
    EXPECT_EQ(CountWhere(MarkedAt(2) + " AND IDKA = 150"), 0);
}

// While it lives, the database refuses every change of the cards.
class RefusedCardUpdates {
public:
    RefusedCardUpdates() {
        if (WorkOnFirebird()) {
            WorkExec("CREATE EXCEPTION CARDS_REFUSED 'refused'");
            WorkExec("CREATE TRIGGER CARDS_REFUSED FOR " + Cards() +
                     " BEFORE UPDATE AS BEGIN IF (NEW.IDKA = 700) THEN EXCEPTION CARDS_REFUSED; END");
        } else {
            WorkExec("CREATE TRIGGER CARDS_REFUSED BEFORE UPDATE ON " + Cards() +
                     " WHEN NEW.IDKA = 700 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
    }
    ~RefusedCardUpdates() {
        WorkExec("DROP TRIGGER CARDS_REFUSED");
        if (WorkOnFirebird())
            WorkExec("DROP EXCEPTION CARDS_REFUSED");
    }
    RefusedCardUpdates(const RefusedCardUpdates&) = delete;
    RefusedCardUpdates& operator=(const RefusedCardUpdates&) = delete;
};

// An SQL error other than the one the row-by-row marking answers is
// reported, and the transaction is rolled back: no row stays changed and
// the marking works again once the cause is gone.
TEST_F(RowMarking, MarkRestrictedReportsAndRollsBackOtherErrors) {
    MarkingWindow Window;
    {
        RefusedCardUpdates Refused;
        try {
            Window.Ozn->MarkRestricted(true);
            ADD_FAILURE() << "the refused update was not reported";
        } catch (const ESqlError& e) {
            EXPECT_NE(e.Code, 1010);
        }
        EXPECT_EQ(CountWhere("OZ IS NOT NULL"), 0);
    }
    Window.Ozn->MarkRestricted(true);
    EXPECT_EQ(CountWhere(MarkedAt(2)), kMarkedCards);
}

// The row marking whose statement over the grid's condition the server
// refuses with error 1010.
class TOznRefusedCondition : public TOzn {
public:
    using TOzn::TOzn;
    void ApplyMark(bool Value, int Begin, int End, const TMarkWhereProc& Where) override {
        Forms.push_back(Begin);
        if (Begin == -1)
            throw ESqlError(1010, "condition refused");
        TOzn::ApplyMark(Value, Begin, End, Where);
    }
    std::vector<int> Forms;
};

TEST_F(RowMarking, MarkRestrictedFallsBackToTheFetchedRows) {
    SetOz("IDKA = 5", "0010000000000000");
    SetOz("IDKA = 6", "01");
    MarkingWindow Window("WHERE RS = '80' AND IDKA <= 40");
    TUniquePtr<TOznRefusedCondition> Ozn(Create<TOznRefusedCondition>(nullptr));
    Ozn->OnConfigParam = Window.Ozn->OnConfigParam;
    Window.Ozn->SetGrid(nullptr);
    Ozn->SetTableName("SKLKARS");
    Ozn->SetGrid(Window.Grid);
    Ozn->MarkRestricted(true);
    EXPECT_EQ(Ozn->Forms, (std::vector<int>{-1, -2}));
    EXPECT_EQ(CountWhere(MarkedAt(2)), 40);
    EXPECT_EQ(CountWhere(MarkedAt(2) + " AND IDKA <= 40"), 40);
    EXPECT_EQ(OzOf(6), "0010000000000000");
    Ozn->MarkRestricted(false);
    EXPECT_EQ(CountWhere("OZ = '" + kZeros + "'"), 40);
}

// A range of grid rows toggles its records; a range whose first record is
// gone from the table changes nothing and says so.
TEST_F(RowMarking, GridRangeTogglesItsRecords) {
    SetOz("IDKA = 4", "0010000000000000");
    MarkingWindow Window("WHERE RS = '80' AND IDKA <= 10");
    int Fired = 0;
    Window.Ozn->GridMark = [&](TObject*, int, int) { ++Fired; };
    Window.Ozn->GetMarkNumber();
    ASSERT_TRUE(Window.Grid->OnSetMark) << "the owner check installs the range handler";
    Window.Grid->OnSetMark(Window.Grid, 5, 3);  // grid rows 3 .. 5: records 2 .. 4
    EXPECT_EQ(OzOf(3), "0010000000000000");
    EXPECT_EQ(OzOf(4), kZeros);
    EXPECT_EQ(OzOf(5), "0010000000000000");
    EXPECT_EQ(CountWhere("OZ IS NOT NULL"), 3);
    EXPECT_EQ(Fired, 1);

    const std::string Card8 = WorkRows("SELECT NZKA, CK FROM " + Cards() + " WHERE RS = '80' AND IDKA = 8");
    WorkExec("DELETE FROM " + Cards() + " WHERE RS = '80' AND IDKA = 8");
    DialogRecorder Boxes;
    Window.Ozn->ToggleRange(7, 9);
    EXPECT_EQ(Boxes.Boxes().size(), 1u) << "the vanished first record is reported";
    EXPECT_EQ(OzOf(9), "") << "nothing after it changed";
    EXPECT_EQ(OzOf(10), "");
    WorkExec("INSERT INTO " + Cards() + " (RS, IDKA, NZKA, CK, KDMJ, SZDP, FLAKHI, FLSPKA, SAKA, KZFH, KZMJ) VALUES "
             "('80', 8, 'Karta 8', 'OZ10008', 'ks', 21, 'A', 'N', 'A', 0, 0)");
    EXPECT_EQ(Card8, "Karta 8,OZ10008");
}

// A mark owned by another user blocks marking; a mark without owner does not.
TEST_F(RowMarking, OwnedMarkBlocksOtherUsers) {
    const struct {
        int Mark;
        int User;
        bool Blocked;
    } Cases[] = {
        {kNovakMark, kAdminUser, true}, {kNovakMark, kNormalUser, false}, {kAdminMark, kNormalUser, true},
        {kAdminMark, kAdminUser, false}, {7, kGuestUser, false},           {2, kGuestUser, false},
    };

    for (const auto& c : Cases) {
        ScopedWorkContext As({.User = c.User});
        MarkingWindow Window("WHERE RS = '80' AND IDKA <= 5", c.Mark);
        Window.Ozn->OnAddWhere = [](TObject*, std::string& Where) { Where = "RS = '80' AND IDKA <= 5"; };
        DialogRecorder Boxes;
        Window.Ozn->MarkAll(true);
        EXPECT_EQ(Window.Ozn->BlockedByOwner(), c.Blocked) << "mark " << c.Mark << " user " << c.User;
        EXPECT_EQ(CountWhere(MarkedAt(c.Mark)), c.Blocked ? 0 : 5);
        ASSERT_EQ(Boxes.Boxes().size(), c.Blocked ? 1u : 0u);
        if (c.Blocked) {
            EXPECT_EQ(Boxes.Boxes()[0].Text, "Označování je blokováno!");
            EXPECT_EQ(Boxes.Boxes()[0].Caption, "Označování");
        }
    }
}

// The filter texts select what they say on the engine, and while one is in
// force the mass commands and the change of mark are blocked.
TEST_F(RowMarking, MarkFilterRestrictsTheListAndBlocksMarking) {
    SetOz("IDKA <= 30", "0010000000000000");
    SetOz("IDKA > 30 AND IDKA <= 40", "1101111111111111");
    MarkingWindow Window;
    std::string Filter = "untouched";
    Window.Ozn->GetMarkFilter(7, "", Filter);
    EXPECT_EQ(Filter, "untouched");
    Window.Ozn->GetMarkFilter(1, "A.", Filter);
    EXPECT_EQ(Filter, "@SUBSTRING(A.OZ,2,1) = '1'");
    Window.Ozn->GetMarkFilter(1, "", Filter);
    EXPECT_EQ(CountWhere(Filter), 30);
    Window.Ozn->GetMarkFilter(0, "", Filter);
    EXPECT_EQ(Filter, "(@SUBSTRING(OZ,2,1) = '0' OR OZ IS NULL)");
    EXPECT_EQ(CountWhere(Filter), kMarkedCards - 30);
    EXPECT_TRUE(Window.Ozn->Restricted());
    for (int Tag = 0; Tag < 7; ++Tag)
        EXPECT_EQ(Window.Ozn->MenuItem(Tag)->Enabled(), Tag == 4 || Tag == 6) << Tag;

    DialogRecorder Boxes;
    Window.Ozn->MarkAll(true);
    Window.Ozn->MarkRestricted(false);
    Window.Ozn->ChangeMarkType();
    ASSERT_EQ(Boxes.Boxes().size(), 3u);
    for (const auto& Box : Boxes.Boxes())
        EXPECT_EQ(Box.Text, "Označování je blokováno omezením!");
    EXPECT_EQ(CountWhere(MarkedAt(2)), 30) << "nothing changed";

    Window.Ozn->SetCommandAvailable(2, false);
    Window.Ozn->GetMarkFilter(-1, "", Filter);
    EXPECT_EQ(Filter, "");
    EXPECT_FALSE(Window.Ozn->Restricted());
    for (int Tag = 0; Tag < 7; ++Tag)
        EXPECT_EQ(Window.Ozn->MenuItem(Tag)->Enabled(), Tag != 2) << Tag;
}

// The current mark lives in the configuration per window and series.
TEST_F(RowMarking, MarkNumberIsAConfigurationValue) {
    MarkingWindow Other;
    Other.Ozn->OnConfigParam = [](TObject*, int& Idm, std::string& DE, int& RR, std::string& RD, std::string&) {
        Idm = 950;
        DE = "KAR";
        RR = 24;
        RD = kMarkedSeries;
    };
    Other.Ozn->SetMarkNumber(4);
    MarkingWindow Window;
    int Selected = 0;
    Window.Ozn->OnSelectOzn = [&](TObject*) { ++Selected; };
    Window.Ozn->SetMarkNumber(11);
    EXPECT_EQ(Window.Ozn->GetMarkNumber(), 11);
    EXPECT_EQ(Selected, 1);
    EXPECT_EQ(Other.Ozn->GetMarkNumber(), 4) << "another window keeps its own mark";
}

TEST_F(RowMarking, MisuseRaisesItsNumber) {
    MarkingWindow Window;
    auto Unbound = CreateUnique<TOzn>(nullptr);
    const struct {
        const char* What;
        std::function<void()> Call;
        int Code;
    } Cases[] = {
        {"mark number without qualifiers", [&] { Unbound->GetMarkNumber(); }, 20066},
        {"set mark number without qualifiers", [&] { Unbound->SetMarkNumber(1); }, 20067},
        {"physical name without qualifiers", [&] { Unbound->PhysicalName("SEOZ"); }, 20066},
        {"physical name of nothing", [&] { Window.Ozn->PhysicalName(""); }, 20157},
        {"marking without a grid", [&] {
             Unbound->OnConfigParam = Window.Ozn->OnConfigParam;
             Unbound->SetTableName("SKLKARS");
             Unbound->MarkAll(true);
         }, 20065},
        {"count of a closed grid query", [&] {
             MarkingWindow Closed;
             Closed.Query->SetOpen(false);
             Closed.Ozn->CountMarked();
         }, 20070},
        {"key column missing from the grid", [&] {
             MarkingWindow NoKey;
             NoKey.Open("SELECT RS, NZKA, OZ FROM " + Cards() + " WHERE RS = '80'");
             NoKey.Ozn->ToggleRange(0, 0);
         }, 20068},
        {"marking after the grid was freed", [&] {
             MarkingWindow Gone;
             Gone.Form.reset();
             EXPECT_EQ(Gone.Ozn->Grid(), nullptr);
             Gone.Ozn->MarkAll(true);
         }, 20065},
        {"no OZ column in the grid", [&] {
             MarkingWindow NoOz;
             NoOz.Grid->SetRow(1);
             TStringList Names;
             Names.Add("IDKA");
             NoOz.Grid->SetListColumn(&Names);
             NoOz.Ozn->IsRowMarked();
         }, 20166},
    };
    for (const auto& c : Cases)
        EXPECT_EQ(ErrorCode(c.Call), c.Code) << c.What;
}

TEST_F(RowMarking, KeyWhereNumbersTheKeyColumnsFromFive) {
    MarkingWindow Window;
    EXPECT_EQ(Window.Ozn->KeyColumns(), (std::vector<std::string>{"RS", "IDKA"}));
    EXPECT_EQ(Window.Ozn->KeyWhere(), " WHERE RS=:5 AND IDKA=:6");
}

// The glyph's ink stands in the indicator cell of a grid row, as painted
// in the image of the grid's form.
bool GlyphPainted(TGDbGrid* Grid, TBitmap& FormImage, int ARow, TColor Ink) {
    const TPoint Client = Grid->Parent()->ClientToScreen({0, 0});
    const TPoint GridAt = Grid->ClientToScreen({0, 0});
    const TRect Cell = Grid->CellRect(0, ARow);
    for (int y = Cell.Top; y < Cell.Bottom; ++y)
        for (int x = Cell.Left; x < Cell.Right; ++x)
            if (FormImage.Canvas()->Pixel(GridAt.X - Client.X + x, GridAt.Y - Client.Y + y) == Ink)
                return true;
    return false;
}

// The marking as the user does it in the database grid's window of
// records, far past its first records: the glyphs its row display draws,
// Insert on a row at the bottom of the window, which then scrolls, and a
// range dragged with Ctrl over the indicator column.
TEST_F(RowMarking, MarksThroughTheGridsRecordWindow) {
    SetOz("IDKA >= 591 AND IDKA <= 593", "0010000000000000");  // records 590 .. 592
    MarkingWindow Window;
    TGDbGrid* Grid = Window.Grid;
    gridkit::ShowActive(Window.Form.get());
    Grid->SetFocus();
    Window.GoTo(600);
    gridkit::Pump();
    ASSERT_GT(Grid->FirstRecNo(), 500) << "the window moved on";
    ASSERT_LT(Grid->RowCount() - Grid->FixedRows(), 100) << "the grid holds a window of the records";
    ASSERT_EQ(Grid->GridRowToRecNo(Grid->Row()), 600);
    const int Top = Grid->GridRowToRecNo(Grid->TopRow());
    ASSERT_LE(Top, 588) << "the marked records are in sight";

    TBitmap Glyph;
    Window.Ozn->Images()->GetBitmap(2, &Glyph);
    const TColor Ink = Glyph.Canvas()->Pixel(1, 4);
    {
        auto Image = Window.Form->GetFormImage();
        for (int Record = Top; Record < 600; ++Record) {
            const bool Marked = Record >= 590 && Record <= 592;
            EXPECT_EQ(GlyphPainted(Grid, *Image, Grid->RecNoToGridRow(Record), Ink), Marked) << "record " << Record;
        }
    }

    DialogRecorder Boxes;
    gridkit::KeyClick(Qt::Key_Insert);
    EXPECT_EQ(OzOf(601), "0010000000000000") << "Insert marks the current record";
    EXPECT_EQ(Grid->GridRowToRecNo(Grid->Row()), 601) << "and moves on; the window scrolled by one";
    EXPECT_EQ(Window.ShownOz(600), "0010000000000000") << "the row shows the stored text";

    // Records 589 .. 592: one unmarked, three marked; each is turned over.
    const int X = Grid->CellRect(0, Grid->Row()).Left + 3;
    const auto Y = [&](int Record) { return Grid->CellRect(0, Grid->RecNoToGridRow(Record)).Top + 3; };
    gridkit::MousePress(Grid, X, Y(589), gridkit::ModCtrl);
    gridkit::MouseMoveTo(Grid, X, Y(592));
    gridkit::MouseRelease(Grid, X, Y(592), gridkit::ModCtrl);
    EXPECT_EQ(OzOf(590), "0010000000000000");
    for (int Card : {591, 592, 593})
        EXPECT_EQ(OzOf(Card), kZeros) << Card;
    for (int Record = 589; Record <= 592; ++Record)
        EXPECT_EQ(Window.ShownOz(Record), OzOf(Record + 1)) << "record " << Record;
    EXPECT_EQ(CountWhere(MarkedAt(2)), 2);

    // Marking all fills the grid again from its first record and comes back
    // to the record it stood on, far in the result.
    Window.Ozn->OnAddWhere = [](TObject*, std::string& Where) { Where = "RS = '80'"; };
    Window.Ozn->MarkAll(true);
    EXPECT_EQ(CountWhere(MarkedAt(2)), kMarkedCards);
    EXPECT_EQ(Grid->GridRowToRecNo(Grid->Row()), 601) << "the grid's row follows the query back";
    EXPECT_GT(Grid->FirstRecNo(), 500);
    EXPECT_EQ(Window.ShownOz(601), "0010000000000000");
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// Runs Drive on the shown form of class T once the modal run started.
template <class T>
void WhenShown(const std::function<void(T&)>& Drive) {
    QTimer::singleShot(0, [Drive] {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* Form = dynamic_cast<T*>(Screen->Forms(i)); Form && Form->Visible()) {
                Drive(*Form);
                return;
            }
        ADD_FAILURE() << "no screen shown";
    });
}

// The menu's change of mark opens the mark types screen on the current
// mark; a picked mark becomes current and its glyphs are drawn, Storno
// keeps the mark. The row's marks open the row marks screen with the marks
// of the grid's current row.
TEST_F(RowMarking, MenuOpensTheMarkScreensForTheWindow) {
    SetOz("IDKA = 1", "0010000100000001");
    SetOz("IDKA = 2", "0000000100000000");
    MarkingWindow Window("WHERE RS = '80' AND IDKA <= 4");
    gridkit::ShowActive(Window.Form.get());
    int Selected = 0;
    Window.Ozn->OnSelectOzn = [&](TObject*) { ++Selected; };
    const auto Glyph = [&](int Record) {
        bool Marked = false;
        int Image = -1;
        Window.Grid->OnGetMark(Window.Grid, Window.Grid->RecNoToGridRow(Record), Marked, Image);
        return Marked ? Image : -1;
    };
    ASSERT_EQ(Glyph(0), 2);
    ASSERT_EQ(Glyph(1), -1);

    int ShownOn = -1;
    WhenShown<TfrmOznType>([&](TfrmOznType& Types) {
        ShownOn = Types.CurrentRecord();
        Types.Grid->SetRow(Types.Grid->FixedRows() + 7);
        Types.btnOk->Click();
    });
    Window.Ozn->MenuItem(5)->Click();
    EXPECT_EQ(ShownOn, 2) << "the screen stands on the current mark";
    EXPECT_EQ(Window.Ozn->GetMarkNumber(), 7);
    EXPECT_EQ(Selected, 1);
    EXPECT_EQ(Glyph(0), 7);
    EXPECT_EQ(Glyph(1), 7);
    EXPECT_EQ(Glyph(2), -1);

    WhenShown<TfrmOznType>([](TfrmOznType& Types) {
        Types.Grid->SetRow(Types.Grid->FixedRows() + 4);
        Types.btnStorno->Click();
    });
    Window.Ozn->MenuItem(5)->Click();
    EXPECT_EQ(Window.Ozn->GetMarkNumber(), 7);
    EXPECT_EQ(Selected, 1);

    std::vector<std::string> Listed;
    WhenShown<TfrmOznList>([&](TfrmOznList& Marks) {
        for (int Row = Marks.Grid->FixedRows(); Row < Marks.Grid->RowCount(); ++Row)
            Listed.push_back(Marks.Grid->GetCells(Marks.Grid->FixedCols(), Row));
        Marks.btnStorno->Click();
    });
    Window.GoTo(0);
    Window.Ozn->MenuItem(6)->Click();
    EXPECT_EQ(Listed, (std::vector<std::string>{"2", "7", "15"}));
}

// Sixteen glyphs of one size, each drawn differently.
TEST_F(RowMarking, GlyphsAreSixteenDistinctPictures) {
    auto Ozn = CreateUnique<TOzn>(nullptr);
    const TCustomImageList* Images = Ozn->Images();
    ASSERT_EQ(Images->Count(), 16);
    EXPECT_EQ(Images->Width(), 6);
    EXPECT_EQ(Images->Height(), 11);
    std::set<std::vector<TColor>> Seen;
    for (int n = 0; n < 16; ++n) {
        TBitmap Glyph;
        Images->GetBitmap(n, &Glyph);
        std::vector<TColor> Pixels;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 6; ++x)
                Pixels.push_back(Glyph.Canvas()->Pixel(x, y));
        Seen.insert(Pixels);
    }
    EXPECT_EQ(Seen.size(), 16u);
    EXPECT_EQ(Ozn->PopupMenu()->Items()->Count(), 7);
    EXPECT_EQ(Ozn->MenuItem(6)->Caption(), "Přehled ozn. označujících řádek");
}

}  // namespace
