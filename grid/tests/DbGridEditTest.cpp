// The database grid's row-edit mode, the mouse selection kept inside the
// visible rows of a windowed grid, and a refill during a background fetch
// giving the query its record back. The program runs on a screen 1024
// pixels wide (a window of 41 records).

#include "DbGridTestKit.h"

#include "CGDataS.h"
#include "CQueryZ.h"
#include "WinWindow.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <Qt>

#include <chrono>
#include <string>
#include <vector>

namespace {

using dbgridkit::DbGridForm;

const TGuptaOptions kWindowed{goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows};

std::string ThousandById() { return "SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID"; }

// ---- row-edit mode ----

TEST(DbGridEditMode, SwitchesEditingAndRowSelectionTogether) {
    DbGridForm View;
    TGridOptions_ O = View.Grid->Options();
    O.Include(goAutomaticInsertRow);
    O.Include(goRowSelect);
    View.Grid->SetOptions(O);
    View.Grid->SetEditMode(true);
    EXPECT_TRUE(View.Grid->EditMode());
    EXPECT_TRUE(View.Grid->Options().Contains(goEditing));
    EXPECT_FALSE(View.Grid->Options().Contains(goRowSelect));
    EXPECT_FALSE(View.Grid->Options().Contains(goAutomaticInsertRow));
    EXPECT_FALSE(View.Grid->IsEditing()) << "the windowed moves stay on while the row is edited";
    View.Grid->SetEditMode(false);
    EXPECT_FALSE(View.Grid->Options().Contains(goEditing));
    EXPECT_TRUE(View.Grid->Options().Contains(goRowSelect));
    EXPECT_FALSE(View.Grid->Options().Contains(goAutomaticInsertRow));
    EXPECT_TRUE(View.Grid->IsEditing() == View.Grid->Options().Contains(goEditing));
}

class DbGridRowEdit : public ::testing::Test {
protected:
    void SetUp() override {
        View.Grid->SetGuptaOptions(kWindowed);
        View.Run(ThousandById());
        View.Grid->SetEditMode(true);
    }
    int FirstCol() const { return View.Grid->FixedCols(); }
    int LastCol() const { return View.Grid->ColCount() - 1; }
    int CurrentRecNo() const { return View.Grid->GridRowToRecNo(View.Grid->Row()); }
    DbGridForm View;
};

// Next and previous cell walk the columns and, past the row's end, the
// records through the window, which moves when the row is at its edge.
TEST_F(DbGridRowEdit, CellStepsCrossIntoTheNextAndPreviousRecord) {
    TGDbGrid* Grid = View.Grid;
    ASSERT_EQ(LastCol() - FirstCol(), 1) << "ID and NAME";
    // Via: a record gone to first, so that the start is the window's first
    // row (the window 460 .. 500 ends at record 500).
    const struct Case {
        const char* Name;
        int Via, StartRecNo;
        bool AtLastCol;
        bool Forward;
        int RecNo, Col, FirstShown;
    } Cases[] = {
        {"next column", 0, 10, false, true, 10, 2, 0},
        {"next row inside the window", 0, 10, true, true, 11, 1, 0},
        {"next row past the window's last row", 0, 40, true, true, 41, 1, 1},
        {"previous column", 0, 10, true, false, 10, 1, 0},
        {"previous row inside the window", 0, 10, false, false, 9, 2, 0},
        {"previous row above the window's first row", 500, 460, false, false, 459, 2, 459},
        {"nothing after the last record", 0, 999, true, true, 999, 2, 959},
        {"nothing before the first record", 0, 0, false, false, 0, 1, 0},
    };
    for (const Case& C : Cases) {
        Grid->SetEditMode(false);
        ASSERT_TRUE(Grid->GoToRecord(0)) << C.Name;
        ASSERT_TRUE(Grid->GoToRecord(C.Via)) << C.Name;
        ASSERT_TRUE(Grid->GoToRecord(C.StartRecNo)) << C.Name;
        Grid->SetEditMode(true);
        Grid->SetCol(C.AtLastCol ? LastCol() : FirstCol());
        if (C.Forward)
            Grid->GoToNextCell(false);
        else
            Grid->GoToPrevCell();
        EXPECT_EQ(CurrentRecNo(), C.RecNo) << C.Name;
        EXPECT_EQ(View.CurrentId(), C.RecNo) << C.Name;
        EXPECT_EQ(Grid->Col(), C.Col) << C.Name;
        EXPECT_EQ(Grid->FirstRecNo(), C.FirstShown) << C.Name;
        EXPECT_TRUE(Grid->EditMode()) << C.Name;
    }
}

// Without the window (no goForgetRows) the columns grid's own steps are
// used: they never move the window, which then holds every row fetched.
TEST_F(DbGridRowEdit, WithoutTheWindowTheColumnsGridSteps) {
    TGDbGrid* Grid = View.Grid;
    Grid->SetEditMode(false);
    Grid->SetGuptaOptions({goAutoCreateColumn});
    View.Run(ThousandById());
    Grid->SetEditMode(true);
    Grid->SetRow(Grid->FixedRows() + 3);
    Grid->SetCol(FirstCol());
    Grid->GoToNextCell(false);
    EXPECT_EQ(Grid->Col(), LastCol());
    EXPECT_EQ(Grid->Row(), Grid->FixedRows() + 3);
    EXPECT_EQ(Grid->FirstRecNo(), 0);
}

// A move to another record in edit mode asks the cell first: refused, the
// grid stays where it is, still editing; allowed, it moves and edits on.
TEST_F(DbGridRowEdit, RecordMoveAsksTheCellFirst) {
    TGDbGrid* Grid = View.Grid;
    const struct Case {
        bool Allow;
        int RecNo;
        bool Moved;
        int FirstShown, Current;
    } Cases[] = {{false, 500, false, 0, 10}, {true, 500, true, 460, 500}, {false, 20, false, 460, 500},
                 {true, 20, true, 20, 20}};
    ASSERT_TRUE(Grid->GoToRecord(10));
    for (const Case& C : Cases) {
        int Asked = 0;
        Grid->OnCellValidate = [&](int, int, std::string, std::string, bool& Res) {
            ++Asked;
            Res = C.Allow;
        };
        EXPECT_EQ(Grid->GoToRecord(C.RecNo), C.Moved) << C.RecNo << " " << C.Allow;
        EXPECT_GE(Asked, 1) << C.RecNo;
        EXPECT_EQ(Grid->FirstRecNo(), C.FirstShown) << C.RecNo << " " << C.Allow;
        EXPECT_EQ(View.CurrentId(), C.Current) << C.RecNo << " " << C.Allow;
        EXPECT_TRUE(Grid->EditMode()) << C.RecNo << " " << C.Allow;
        EXPECT_TRUE(Grid->Options().Contains(goEditing)) << C.RecNo << " " << C.Allow;
    }
    Grid->OnCellValidate = nullptr;
}

// ---- the mouse selection of a windowed grid ----

class TAnchorProbeGrid : public TGDbGrid {
public:
    using TGDbGrid::CanMoveToAnchor;
    using TGDbGrid::TGDbGrid;
};

class DbGridAnchor : public ::testing::Test {
protected:
    DbGridAnchor() : View([](TComponent* Owner) { return new TAnchorProbeGrid(Owner); }, 500, 300) {}
    TAnchorProbeGrid* Grid() const { return static_cast<TAnchorProbeGrid*>(View.Grid); }
    TPoint CellCentre(int ACol, int ARow) const {
        const TRect R = Grid()->CellRect(ACol, ARow);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    DbGridForm View;
};

TEST_F(DbGridAnchor, AnchorFollowsOnlyAMouseSelectionInsideTheVisibleRows) {
    const struct Case {
        const char* Name;
        TGuptaOptions Options;
        bool Active;
        bool InsideOnly;
    } Cases[] = {
        {"windowed", kWindowed, true, true},
        {"windowed, query closed", kWindowed, false, false},
        {"growing rows", {goAutoCreateColumn, goFeedbackFetch}, true, false},
        {"growing rows, query closed", {goAutoCreateColumn, goFeedbackFetch}, false, false},
    };
    for (const Case& C : Cases) {
        Grid()->SetGuptaOptions(C.Options);
        View.Run(ThousandById());
        const int Top = Grid()->TopRow();
        const int LastVisible = Top + Grid()->VisibleRowCount() - 1;
        ASSERT_LT(LastVisible + 1, Grid()->RowCount()) << C.Name;
        const int Col = Grid()->FixedCols();
        // Outside a selection by the mouse nothing follows the anchor.
        EXPECT_FALSE(Grid()->CanMoveToAnchor({Col, Top})) << C.Name;
        const TPoint P = CellCentre(Col, Top + 1);
        gridkit::MousePress(Grid(), P.X, P.Y);
        ASSERT_EQ(Grid()->GridState(), gsSelecting) << C.Name;
        const bool Closed = !C.Active;
        if (Closed)
            View.Query->SetActive(false);
        const bool Windowed = C.Options.Contains(goForgetRows);
        EXPECT_EQ(Grid()->CanMoveToAnchor({Col, Top}), !(Windowed && Closed)) << C.Name;
        EXPECT_EQ(Grid()->CanMoveToAnchor({Col, LastVisible}), !(Windowed && Closed)) << C.Name;
        EXPECT_EQ(Grid()->CanMoveToAnchor({Col, LastVisible + 1}), !C.InsideOnly && !(Windowed && Closed))
            << C.Name;
        EXPECT_EQ(Grid()->CanMoveToAnchor({Col, Top - 1}), !Windowed) << C.Name;
        gridkit::MouseRelease(Grid(), P.X, P.Y);
        EXPECT_FALSE(Grid()->CanMoveToAnchor({Col, Top})) << C.Name;
    }
}

// Dragged onto the row cut by the bottom edge, a windowed grid keeps its
// current row in view; a grid of growing rows lets it follow.
TEST_F(DbGridAnchor, DragDoesNotTakeTheCurrentRowOutOfView) {
    const struct Case {
        const char* Name;
        TGuptaOptions Options;
        bool Follows;
    } Cases[] = {{"windowed", kWindowed, false}, {"growing rows", {goAutoCreateColumn}, true}};
    for (const Case& C : Cases) {
        Grid()->SetGuptaOptions(C.Options);
        View.Run(ThousandById());
        View.Focus();
        const int Col = Grid()->FixedCols();
        const int Cut = Grid()->TopRow() + Grid()->VisibleRowCount();
        const TRect CutRect = Grid()->CellRect(Col, Cut);
        ASSERT_LT(CutRect.Top, Grid()->ClientHeight()) << C.Name << ": a row cut by the edge";
        const TPoint From = CellCentre(Col, Cut - 2);
        gridkit::MousePress(Grid(), From.X, From.Y);
        gridkit::MouseMoveTo(Grid(), From.X, CellCentre(Col, Cut - 1).Y);
        EXPECT_EQ(Grid()->Row(), Cut - 1) << C.Name << ": a visible row follows";
        gridkit::MouseMoveTo(Grid(), From.X, CutRect.Top + 2);
        EXPECT_EQ(Grid()->Row(), C.Follows ? Cut : Cut - 1) << C.Name;
        gridkit::MouseRelease(Grid(), From.X, CutRect.Top + 2);
        gridkit::Pump(250);
    }
}

// ---- a refill during the background fetch ----

// The query's record before the first fill comes back when the running
// fetch stops for the refill, so the new fill and its own fetch save and
// give back that record, not the one the first fetch had reached.
TEST(DbGridRefillDuringFetch, QueryGetsItsRecordBackBeforeTheNewFill) {
    DbGridForm View;
    TGDbGrid* Grid = View.Grid;
    Grid->SetGuptaOptions({goAutoCreateColumn, goBackgroundFetch});
    View.Query->SetSQL(ThousandById());
    View.Query->Execute();
    ASSERT_EQ(View.Query->FetchRow(7), fsRow);
    const int RowNo = View.Query->RowNo;
    auto QueryId = [&] { return View.Query->Columns(0)->GetAsString(); };
    ASSERT_EQ(QueryId(), "7");
    // Rows made slow, so that a turn of the fetch takes a hundred of them
    // at most and the refill comes in the middle.
    int Filled = 0;
    Grid->OnInternalAfterFetch = [&](TObject*, int) {
        ++Filled;
        const auto Until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
        while (std::chrono::steady_clock::now() < Until) {
        }
    };
    ASSERT_TRUE(Grid->Populate());
    ASSERT_TRUE(Grid->BackgroundActive());
    View.WaitUntil([&] { return Filled > 300; });
    ASSERT_TRUE(Grid->BackgroundActive()) << "the fetch still runs";
    EXPECT_GT(View.Query->RowNo, 300) << "the fetch moves the query";
    int PositionAtNewFill = -1;
    std::string IdAtNewFill;
    Grid->OnInternalAfterFetch = [&](TObject*, int ARow) {
        if (PositionAtNewFill < 0 && ARow == Grid->FixedRows()) {
            PositionAtNewFill = View.Query->LockDepth;
            IdAtNewFill = Grid->GetCells(Grid->FixedCols(), ARow);
        }
    };
    ASSERT_TRUE(Grid->Populate());
    EXPECT_EQ(PositionAtNewFill, 1) << "only the new fill's own lock while the first window is read";
    EXPECT_EQ(IdAtNewFill, "0") << "the new fill starts at the first record";
    EXPECT_TRUE(Grid->BackgroundActive()) << "the new fill fetches the rest again";
    EXPECT_EQ(View.Query->RowNo, RowNo) << "the record from before the first fill, given back before the new one";
    EXPECT_EQ(QueryId(), "7");
    EXPECT_EQ(View.Query->LockDepth, 1) << "the new fetch's lock alone";
    Grid->OnInternalAfterFetch = nullptr;
    View.WaitUntil([&] { return !Grid->BackgroundActive(); });
    EXPECT_EQ(View.Query->LockDepth, 0);
    EXPECT_EQ(View.Query->RowNo, RowNo) << "the new fetch gives back the same record";
    EXPECT_EQ(QueryId(), "7");
    EXPECT_EQ(Grid->RowCount(), Grid->FixedRows() + 1000);
    EXPECT_EQ(View.ShownIds(), dbgridkit::Range(0, 999));
}

}  // namespace
