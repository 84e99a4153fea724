// The database grid over a real query: columns built from the result, the
// record window and its moves, the thumb, background fetch and the query
// following the current row. The program runs on a screen 1024 pixels wide.

#include "DbGridTestKit.h"

#include "CGDataS.h"
#include "CQueryZ.h"
#include "DialogRecorder.h"
#include "EngineDb.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "KelTexts.h"
#include "WinWindow.h"
#include "cBlinkPn.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <Qt>

#include <string>
#include <vector>

namespace {

using dbgridkit::DbGridForm;

// A form with a grid that forgets rows, so it holds a window of 41 records (MaxFetchRows 40 and
// one more) of a longer result, with feedback on, so the query follows the current row after a
// delay. Tests fill it through Open, which also builds the columns.
class DbGrid : public ::testing::Test {
protected:
    void SetUp() override {
        View.Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows});
    }
    void Open(const std::string& Sql) { View.Run(Sql); }
    DbGridForm View;
    TGDbGrid* Grid() const { return View.Grid; }
};

TEST(DbGridRules, WindowSizeFollowsScreenWidth) {
    // The pairs 640/641, 800/801 and 1280/1281 sit on both sides of a limit: a width equal to the
    // limit still belongs to the smaller window, so 1280 gives 55 and 1281 gives 65.
    const struct Case {
        int Width;
        int Rows;
    } Cases[] = {{320, 20}, {640, 20}, {641, 30}, {800, 30}, {801, 40}, {1024, 40}, {1280, 55}, {1281, 65}, {1600, 65}};
    for (const Case& C : Cases)
        EXPECT_EQ(MaxFetchRowsForScreenWidth(C.Width), C.Rows) << C.Width;
}

TEST(DbGridRules, OptionSetterDropsWhatCannotWorkTogether) {
    // Populating is dropped unless column creation stands beside it, and a background fetch gives
    // way to forgetting rows, so {forget, background} is stored as {forget} alone.
    const struct Case {
        const char* Name;
        TGuptaOptions Set;
        TGuptaOptions Stored;
    } Cases[] = {
        {"populate alone", {goAutoPopulate}, {}},
        {"populate with create", {goAutoCreateColumn, goAutoPopulate}, {goAutoCreateColumn, goAutoPopulate}},
        {"background while forgetting", {goForgetRows, goBackgroundFetch}, {goForgetRows}},
        {"background alone", {goBackgroundFetch}, {goBackgroundFetch}},
    };
    DbGridForm View;
    for (const Case& C : Cases) {
        View.Grid->SetGuptaOptions(C.Set);
        EXPECT_EQ(View.Grid->GuptaOptions().Bits(), C.Stored.Bits()) << C.Name;
    }
}

TEST_F(DbGrid, LoadedOnThisScreenSizesTheWindow) {
    ASSERT_EQ(Screen->Width(), 1024);
    EXPECT_EQ(Grid()->MaxFetchRows(), 40);
}

TEST_F(DbGrid, FirstWindowAndOneRecordMoves) {
    Open("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    EXPECT_EQ(View.ShownIds(), dbgridkit::Range(0, 40));
    EXPECT_EQ(Grid()->Row(), Grid()->FixedRows());
    View.Focus();
    Grid()->SetRow(Grid()->RowCount() - 1);
    // Down on the last row has no row to move to, so the window shifts by one record and the row
    // index stays: record 0 leaves and record 41 comes in.
    gridkit::KeyClick(Qt::Key_Down);
    EXPECT_EQ(View.ShownIds(), dbgridkit::Range(1, 41));
    EXPECT_EQ(Grid()->Row(), Grid()->RowCount() - 1);
    // The thumb runs from 0 to 127 over records 0 to 999: 41 * 127 / 999 is 5.2, so 5.
    EXPECT_EQ(GetScrollPos(Grid()->Handle(), SB_VERT), 5);
    gridkit::KeyClick(Qt::Key_Up);
    EXPECT_EQ(View.CurrentId(), 40) << "Up inside the window only moves the row";
    Grid()->SetRow(Grid()->FixedRows());
    gridkit::KeyClick(Qt::Key_Up);
    EXPECT_EQ(View.ShownIds(), dbgridkit::Range(0, 40));
    gridkit::KeyClick(Qt::Key_Up);
    EXPECT_EQ(View.ShownIds(), dbgridkit::Range(0, 40)) << "nothing above record 0";
}

TEST_F(DbGrid, ThumbReleasedGoesToItsRecord) {
    Open("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    // Position P stands for record P * 999 / 127: 127 gives 999, and 64 gives 503.4, so 503.
    // Coming from 0 to 40, record 503 lies after the window and becomes its last row, hence 463 to
    // 503.
    const struct Case {
        int Thumb;
        int First, Last, Current;
    } Cases[] = {{127, 959, 999, 999}, {0, 0, 40, 0}, {64, 463, 503, 503}};
    for (const Case& C : Cases) {
        SendMessage(Grid()->Handle(), WM_VSCROLL, static_cast<WPARAM>(SB_THUMBPOSITION | (C.Thumb << 16)), 0);
        EXPECT_EQ(View.ShownIds(), dbgridkit::Range(C.First, C.Last)) << C.Thumb;
        EXPECT_EQ(View.CurrentId(), C.Current) << C.Thumb;
    }
}

TEST_F(DbGrid, GoToRecordMovesTheWindowTheCheapestWay) {
    Open("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    // The cases run in order, each from the window the one before left. 10 lies in 0 to 40 and
    // moves only the row; 500 lies after it and becomes the last row; 200 lies before 460 to 500
    // and becomes the first; 990 is so near the end that the last full window, 959 to 999, is
    // shown.
    const struct Case {
        int RecNo;
        int First, Last;
    } Cases[] = {{10, 0, 40}, {500, 460, 500}, {200, 200, 240}, {990, 959, 999}, {0, 0, 40}};
    for (const Case& C : Cases) {
        EXPECT_TRUE(Grid()->GoToRecord(C.RecNo)) << C.RecNo;
        EXPECT_EQ(View.ShownIds(), dbgridkit::Range(C.First, C.Last)) << C.RecNo;
        EXPECT_EQ(View.CurrentId(), C.RecNo) << C.RecNo;
    }
}

TEST_F(DbGrid, PageDownOnTheLastRowMovesAPageOrWhatRemains) {
    Open("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    // From the first window this jump shows 910 to 950 with the row at the bottom, where a page
    // move has to shift the window.
    ASSERT_TRUE(Grid()->GoToRecord(950));
    ASSERT_EQ(Grid()->Row(), Grid()->RowCount() - 1);
    View.Focus();
    const int Page = Grid()->VisibleRowCount() - 1;
    // A page of zero would leave Expected at 950, and the loop below would not end.
    ASSERT_GT(Page, 5);
    int Expected = 950;
    while (Expected < 999) {
        // The last move is cut short at record 999: with a page of 20 the stops are 970, 990 and
        // 999.
        Expected = std::min(Expected + Page, 999);
        gridkit::KeyClick(Qt::Key_PageDown);
        EXPECT_EQ(View.CurrentId(), Expected);
        EXPECT_EQ(View.ShownIds(), dbgridkit::Range(Expected - 40, Expected));
        EXPECT_EQ(Grid()->Row(), Grid()->RowCount() - 1);
    }
}

TEST_F(DbGrid, WithoutForgettingRowsTheRestIsFetchedOnDemand) {
    // Neither forgetting rows nor a background fetch: Down on the last row
    // of the first window still reaches the records after it.
    Grid()->SetGuptaOptions({goAutoCreateColumn});
    Open("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    EXPECT_EQ(View.ShownIds(), dbgridkit::Range(0, 40));
    View.Focus();
    Grid()->SetRow(Grid()->RowCount() - 1);
    gridkit::KeyClick(Qt::Key_Down);
    gridkit::KeyClick(Qt::Key_Down);
    EXPECT_EQ(View.CurrentId(), 42);
    EXPECT_EQ(View.ShownIds(), dbgridkit::Range(0, 42)) << "the rows are kept";
    EXPECT_TRUE(Grid()->GoToRecord(700));
    EXPECT_EQ(View.CurrentId(), 700);
    gridkit::KeyClick(Qt::Key_End, gridkit::ModCtrl);
    EXPECT_EQ(View.CurrentId(), 999);
    EXPECT_EQ(View.ShownIds(), dbgridkit::Range(0, 999));
}

TEST_F(DbGrid, RowIdColumnIsHiddenOnlyUnderItsExactName) {
    const std::string T = dbgridkit::ThousandRows();
    Open("SELECT ID, ROWID, NAME FROM " + T + " WHERE ID < 3 ORDER BY ID");
    ASSERT_EQ(Grid()->ColumnCount(), 3);
    ASSERT_EQ(View.Query->Columns(1)->Name, "ROWID");
    std::vector<std::string> Visible;
    for (int I = 0; I < Grid()->ColumnCount(); ++I) {
        TGridGColumn* Column = Grid()->GetColumn(I);
        if (Column->Visible())
            Visible.push_back(Column->FieldName);
        else
            EXPECT_EQ(Column->QueryColumn, View.Query->Columns(1));
    }
    EXPECT_EQ(Visible, (std::vector<std::string>{"ID", "NAME"}));
    // Row 0 holds the titles, so row 2 is record 1. A grid that paired columns with fields by
    // counting only the visible ones would read the wrong field here.
    EXPECT_EQ(Grid()->FindColumn("NAME")->GetCellText(2), "name1") << "each column shows its own field";
    // The quotes keep the alias in lower case, so it differs from ROWID by case alone and must
    // stay visible. The second Open also replaces the three old columns by two.
    Open("SELECT ID, NAME AS \"rowid\" FROM " + T + " WHERE ID < 3");
    ASSERT_EQ(Grid()->ColumnCount(), 2);
    EXPECT_EQ(Grid()->GetColumn(1)->FieldName, "rowid");
    EXPECT_TRUE(Grid()->GetColumn(1)->Visible());
}

TEST_F(DbGrid, JoinedColumnsOfOneNameShowTheirOwnValues) {
    const std::string T = dbgridkit::ThousandRows();
    // Both ID columns carry the same field name but differ by 100 in each record, so a lookup by
    // name would show one value twice and fail.
    Open("SELECT A.ID, B.ID, A.NAME FROM " + T + " A, " + T + " B WHERE B.ID = A.ID + 100 ORDER BY A.ID");
    ASSERT_EQ(Grid()->ColumnCount(), 3);
    for (int R = Grid()->FixedRows(); R < Grid()->FixedRows() + 3; ++R) {
        const int First = std::stoi(Grid()->GetColumn(0)->GetCellText(R));
        EXPECT_EQ(Grid()->GetColumn(1)->GetCellText(R), std::to_string(First + 100)) << R;
    }
}

TEST_F(DbGrid, ColumnOfNoKindIsWideEnoughForItsData) {
    // X has a one-letter title over six digits, LONGERTEXT a title much shorter than its text; in
    // both the data must set the width.
    const std::string T = dbgridkit::NewTable("X INTEGER, LONGERTEXT VARCHAR(40)");
    dbtest::Exec({"INSERT INTO " + T + " VALUES (123456, 'wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww')"});
    Open("SELECT X, LONGERTEXT FROM " + T);
    ASSERT_EQ(Grid()->ColumnCount(), 2);
    for (int I = 0; I < 2; ++I) {
        TGridGColumn* Column = Grid()->GetColumn(I);
        ASSERT_EQ(Column->ActionCode(), TActionCode::acUnknown) << I;
        EXPECT_EQ(Column->Title(), Column->FieldName);
        EXPECT_GT(Column->DisplayWidth(), Grid()->ColumnWidth(0, Column->FieldName)) << I;
        EXPECT_GE(Column->DisplayWidth(), View.TextWidth(Column->GetCellText(1))) << I;
    }
}

TEST_F(DbGrid, RefusalsAreNumbered) {
    DbGridForm Unbound;
    EXPECT_EQ(testkit::ErrorCode([&] { Unbound.Grid->Populate(); }), 24087);
    EXPECT_EQ(testkit::ErrorCode([&] { Unbound.Grid->CreateColumnsFromQuery(); }), 24039);
    Open("SELECT ID FROM " + dbgridkit::ThousandRows() + " WHERE ID < 2");
    try {
        Grid()->CreateColumnsFromQuery();
        FAIL() << "columns built twice";
    } catch (const EKel& E) {
        EXPECT_EQ(E.Code, 24040);
        EXPECT_EQ(std::string(E.what()).rfind("Chyba 24040", 0), 0u) << E.what();
    }
}

TEST_F(DbGrid, DestroyedDataSourceLeavesTheGridUnbound) {
    Open("SELECT ID FROM " + dbgridkit::ThousandRows() + " WHERE ID < 5");
    View.Source.reset();
    EXPECT_EQ(Grid()->DataSource(), nullptr);
    EXPECT_EQ(Grid()->GetColumn(0)->GetCellText(1), "0") << "the last rows stay";
    EXPECT_EQ(testkit::ErrorCode([&] { Grid()->Populate(); }), 24087);
}

TEST_F(DbGrid, FillsOfFewAndNoRecords) {
    const std::string T = dbgridkit::ThousandRows();
    // An empty result still leaves one data row, so RowCount alone cannot tell ID < 0 from ID = 7;
    // Empty does.
    const struct Case {
        const char* Where;
        int Rows;
        bool Empty;
    } Cases[] = {{"ID < 5", 5, false}, {"ID < 0", 1, true}, {"ID = 7", 1, false}};
    for (const Case& C : Cases) {
        int Done = 0;
        Grid()->OnPopulateDone = [&](TObject*) { ++Done; };
        Open(std::string("SELECT ID FROM ") + T + " WHERE " + C.Where);
        EXPECT_EQ(Grid()->RowCount() - Grid()->FixedRows(), C.Rows) << C.Where;
        EXPECT_EQ(Grid()->Empty(), C.Empty) << C.Where;
        EXPECT_EQ(Done, 1) << C.Where;
        EXPECT_EQ(Grid()->Populate(), !C.Empty) << C.Where;
    }
}

// ---- the background fetch ----

class DbGridBackground : public DbGrid {
protected:
    // goForgetRows is left out, since the option setter would drop goBackgroundFetch beside it;
    // the base SetUp is not called.
    void SetUp() override { View.Grid->SetGuptaOptions({goAutoCreateColumn, goBackgroundFetch}); }
};

TEST_F(DbGridBackground, FetchesTheRestAndShowsItAtTheEnd) {
    const std::string T = dbgridkit::ThousandRows();
    // The first window takes 41 records, so 41 need no pump, 42 leave just one to it and 1000
    // leave 959.
    const struct Case {
        int Records;
        bool Pumps;
    } Cases[] = {{41, false}, {42, true}, {1000, true}};
    for (const Case& C : Cases) {
        int Done = 0;
        int RowsAtDone = 0;
        Grid()->OnPopulateDone = [&](TObject*) {
            ++Done;
            // Read inside the handler, to prove that the rows are all in the grid before the
            // notice comes.
            RowsAtDone = Grid()->RowCount();
        };
        Open("SELECT ID, NAME FROM " + T + " WHERE ID < " + std::to_string(C.Records) + " ORDER BY ID");
        EXPECT_EQ(Grid()->BackgroundActive(), C.Pumps) << C.Records;
        EXPECT_EQ(Grid()->FetchIndicator() != nullptr, C.Pumps) << C.Records;
        EXPECT_EQ(Grid()->RowCount(), Grid()->FixedRows() + 41) << C.Records;
        View.WaitUntil([&] { return !Grid()->BackgroundActive(); });
        EXPECT_EQ(Grid()->RowCount(), Grid()->FixedRows() + C.Records) << C.Records;
        EXPECT_EQ(RowsAtDone, Grid()->RowCount()) << C.Records;
        EXPECT_EQ(Done, 1) << C.Records;
        EXPECT_EQ(Grid()->FetchIndicator(), nullptr) << C.Records;
        EXPECT_EQ(Grid()->GetColumn(0)->GetCellText(Grid()->RowCount() - 1), std::to_string(C.Records - 1));
        EXPECT_EQ(View.Query->LockDepth, 0) << C.Records;
    }
}

TEST_F(DbGridBackground, IndicatorTellsTheFetch) {
    Open("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    TBlinkPanel* Panel = Grid()->FetchIndicator();
    ASSERT_NE(Panel, nullptr);
    EXPECT_EQ(Panel->Parent(), Grid());
    EXPECT_EQ(Panel->Width(), 150);
    EXPECT_EQ(Panel->Height(), Grid()->DefaultRowHeight());
    EXPECT_EQ(Panel->Color(), clGray);
    // Without this, an empty text would let both caption checks pass on the padding alone.
    ASSERT_FALSE(GetText(230).empty());
    EXPECT_EQ(Panel->CaptionOFF, GetText(230) + " ...");
    // Four blanks take the place of the space and three dots, so only the dots blink and both
    // captions have the same number of characters.
    EXPECT_EQ(Panel->CaptionON, GetText(230) + "    ");
}

TEST_F(DbGridBackground, RefillStopsTheRunningFetchFirst) {
    const std::string T = dbgridkit::ThousandRows();
    Open("SELECT ID, NAME FROM " + T + " ORDER BY ID");
    ASSERT_TRUE(Grid()->BackgroundActive());
    const int RowNo = View.Query->RowNo;
    EXPECT_TRUE(Grid()->Populate());
    EXPECT_TRUE(Grid()->BackgroundActive()) << "the new fill pumps again";
    EXPECT_EQ(View.Query->LockDepth, 1) << "one lock of the new pump, the old one given back";
    View.WaitUntil([&] { return !Grid()->BackgroundActive(); });
    EXPECT_EQ(View.Query->LockDepth, 0);
    EXPECT_EQ(View.Query->RowNo, RowNo);
    EXPECT_EQ(Grid()->RowCount(), Grid()->FixedRows() + 1000);
}

TEST_F(DbGridBackground, ClosingTheWindowDuringTheFetchStopsIt) {
    // A form of its own, as the test destroys it; the query belongs to Other and outlives the
    // grid, so its lock can still be read.
    auto Other = std::make_unique<DbGridForm>();
    Other->Grid->SetGuptaOptions({goAutoCreateColumn, goBackgroundFetch});
    Other->Run("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    ASSERT_TRUE(Other->Grid->BackgroundActive());
    Other->Form.reset();
    gridkit::Pump(50);
    EXPECT_EQ(Other->Query->LockDepth, 0);
}

// A grid whose showing of one record fails, as a fetch that raises.
class TFailingGrid : public TGDbGrid {
public:
    using TGDbGrid::TGDbGrid;
    // Records count from 0, so -1 matches none.
    int FailAt = -1;

protected:
    void BeforeShowRecord() override {
        if (CurrentRecNo() == FailAt)
            throw EKel(24043);
    }
};

TEST(DbGridBackgroundFault, StepThatRaisesEndsTheFetchCleanly) {
    // Declared before the form, so it is destroyed after it and can record a box for as long as
    // the grid lives.
    testkit::DialogRecorder Dialogs;
    DbGridForm View([](TComponent* Owner) { return new TFailingGrid(Owner); });
    auto* Grid = static_cast<TFailingGrid*>(View.Grid);
    Grid->SetGuptaOptions({goAutoCreateColumn, goBackgroundFetch});
    // 45 lies past the first window of 0 to 40, so Run succeeds and the error comes in a
    // background step.
    Grid->FailAt = 45;
    View.Run("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    ASSERT_TRUE(Grid->BackgroundActive());
    View.WaitUntil([&] { return !Grid->BackgroundActive(); });
    gridkit::Pump(30);
    EXPECT_EQ(Grid->FetchIndicator(), nullptr);
    EXPECT_EQ(View.Query->LockDepth, 0) << "the position lock given back once";
    ASSERT_EQ(Dialogs.Boxes().size(), 1u) << "the error is told";
    EXPECT_NE(Dialogs.Boxes()[0].Text.find("24043"), std::string::npos) << Dialogs.Boxes()[0].Text;
    // FailAt is still 45: the first window fills without meeting it, and Populate returns before a
    // background step gets there.
    EXPECT_TRUE(Grid->Populate()) << "the grid fills again";
}

// ---- the query following the current row ----

TEST_F(DbGrid, QueryFollowsOnceAfterTheLastOfQuickMoves) {
    Open("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    View.Focus();
    int Changes = 0;
    qint64 ChangedAt = 0;
    QElapsedTimer Clock;
    Clock.start();
    Grid()->OnRecordChanged = [&](TObject*) {
        ++Changes;
        ChangedAt = Clock.elapsed();
    };
    qint64 LastPress = 0;
    // The pauses of 50 ms are shorter than the delay, so each press must start it again; the
    // notice is measured from the last press, at 170 ms or more.
    for (int I = 0; I < 5; ++I) {
        gridkit::KeyClick(Qt::Key_Down);
        LastPress = Clock.elapsed();
        gridkit::Pump(50);
    }
    EXPECT_EQ(Changes, 0) << "the query waits while the rows move";
    View.WaitUntil([&] { return Changes > 0; });
    gridkit::Pump(250);
    EXPECT_EQ(Changes, 1);
    EXPECT_GE(ChangedAt - LastPress, 170);
    EXPECT_LT(ChangedAt - LastPress, 600);
    // RowNo counts from 1, record numbers from 0.
    EXPECT_EQ(View.Query->RowNo - 1, 5) << "the fifth row's record";
}

TEST_F(DbGrid, WithoutFeedbackEveryRowChangeIsARecordChange) {
    Grid()->SetGuptaOptions({goAutoCreateColumn, goForgetRows});
    Open("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    View.Focus();
    // Without goFeedbackFetch the query must stay where the fill left it, while each of the five
    // moves gives its own notice.
    const int RowNo = View.Query->RowNo;
    int Changes = 0;
    Grid()->OnRecordChanged = [&](TObject*) { ++Changes; };
    for (int I = 0; I < 5; ++I)
        gridkit::KeyClick(Qt::Key_Down);
    gridkit::Pump(250);
    EXPECT_EQ(Changes, 5);
    EXPECT_EQ(View.Query->RowNo, RowNo);
}

TEST_F(DbGrid, GridFollowsTheQueryOneRecordPastItsLastRow) {
    Open("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    Grid()->SetRow(Grid()->RowCount() - 1);
    // Lets the feedback of the row move pass, so its notice is not counted below.
    gridkit::Pump(250);
    int Changes = 0;
    Grid()->OnRecordChanged = [&](TObject*) { ++Changes; };
    // 41 is the first record after the window, so the grid need only shift by one: record 0 leaves
    // and 41 fills the last row.
    View.Query->SetRowPosition(41);
    View.Query->Fetch();
    EXPECT_EQ(View.ShownIds(), dbgridkit::Range(1, 41));
    EXPECT_EQ(View.CurrentId(), 41);
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(Grid()->FeedbackPending()) << "the move is not echoed back to the query";
}

}  // namespace
