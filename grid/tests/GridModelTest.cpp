// The grid's model: moves with their leave validation, fixed counts at run
// time, counts that fail to change, extents, geometry and the paint lock.
#include "GridTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using gridkit::GridForm;
using gridkit::TProbeGrid;
using Log = std::vector<std::string>;

// Shared setup for the model tests: a grid of 5 columns by 6 rows on a form that is neither
// activated nor focused, since the tests call the grid directly. The probe grid logs its move and
// validation hooks as text and can be told to refuse a cell, a row or a size change, which lets a
// test check both the order of the steps and what a refusal leaves behind.
class GridModel : public ::testing::Test {
protected:
    GridModel() : Grid(Form.AddGrid(5, 6, 400, 300)) {}
    // Declared ahead of Grid because the constructor initialises Grid from it.
    GridForm Form;
    TProbeGrid* Grid;
};

TEST_F(GridModel, LeavingACellValidatesTheCellAndOnAnotherRowTheRow) {
    struct Case {
        const char* Name;
        TGridCoord Target;
        bool RefuseCell;
        bool RefuseRow;
        Log Expected;
        TGridCoord After;
    };
    // The order is cell check, row check if the row changes, then the move. The first refusal ends
    // the sequence, so a refused cell leaves no row entry. "before" names the target and "after"
    // the cell that was left. Moving to the current cell checks nothing, which is why it succeeds
    // with both refusals set.
    const Case Cases[] = {
        {"same row", {3, 1}, false, false, {"cell 1,1", "before 3,1", "after 1,1"}, {3, 1}},
        {"other row", {1, 4}, false, false, {"cell 1,1", "row 1", "before 1,4", "after 1,1"}, {1, 4}},
        {"other cell and row", {2, 3}, false, false, {"cell 1,1", "row 1", "before 2,3", "after 1,1"}, {2, 3}},
        {"cell refused", {3, 1}, true, false, {"cell 1,1"}, {1, 1}},
        {"row refused", {1, 4}, false, true, {"cell 1,1", "row 1"}, {1, 1}},
        {"refused row, same row", {4, 1}, false, true, {"cell 1,1", "before 4,1", "after 1,1"}, {4, 1}},
        {"the current cell itself", {1, 1}, true, true, {"before 1,1", "after 1,1"}, {1, 1}},
    };
    // Validation happens only with goEditing; the next test covers the grid without it.
    Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing, goRangeSelect});
    for (const Case& C : Cases) {
        // The refusals are lifted before going back to 1,1, or that move could itself be refused
        // and the case would start from the wrong cell. The log is cleared after it for the same
        // reason.
        Grid->RefuseCell = Grid->RefuseRow = false;
        Grid->MoveCurrent(1, 1, true, true);
        Grid->Log.clear();
        Grid->RefuseCell = C.RefuseCell;
        Grid->RefuseRow = C.RefuseRow;
        const bool Moved = Grid->MoveCurrent(C.Target.X, C.Target.Y, false, true);
        EXPECT_EQ(Grid->Log, C.Expected) << C.Name;
        EXPECT_EQ(TGridCoord({Grid->Col(), Grid->Row()}), C.After) << C.Name;
        // The return value says whether the current cell is now the target, so a move to the cell
        // it is already on counts as a success.
        EXPECT_EQ(Moved, C.After == C.Target) << C.Name;
        if (!Moved) {
            EXPECT_EQ(Grid->Anchor(), TGridCoord({1, 1})) << C.Name << ": the anchor stays";
        }
    }
}

TEST_F(GridModel, WithoutEditingNothingIsValidated) {
    Grid->Log.clear();
    // The refusal is armed on purpose: the move must succeed because the check is not made at all,
    // not because it passed.
    Grid->RefuseCell = true;
    EXPECT_TRUE(Grid->MoveCurrent(3, 4, true, true));
    EXPECT_EQ(Grid->Log, (Log{"before 3,4", "after 1,1"}));
}

TEST_F(GridModel, LeavingTheGridValidatesCellAndRowEvenWithinTheRow) {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing});
    Grid->MoveCurrent(2, 2, true, true);
    Grid->Log.clear();
    // Asked with the current cell itself. MoveCurrent would check nothing here, but leaving the
    // whole grid has to check the row too.
    EXPECT_TRUE(Grid->ValidateCellAndRow(2, 2));
    EXPECT_EQ(Grid->Log, (Log{"cell 2,2", "row 2"}));
    Grid->RefuseRow = true;
    EXPECT_FALSE(Grid->ValidateCellAndRow(2, 2));
}

TEST_F(GridModel, CellsOutsideTheCountsRaiseTheIndexError) {
    // Valid columns are 0 to 4 and valid rows 0 to 5, so the calls use the first index past the
    // end or -1.
    const std::function<void()> Calls[] = {
        [&] { Grid->MoveCurrent(5, 1, true, true); },
        [&] { Grid->MoveCurrent(1, -1, true, true); },
        [&] { Grid->SetColWidths(5, 10); },
        [&] { Grid->SetRowHeights(-1, 10); },
        [&] { Grid->SetRow(6); },
    };
    for (const auto& Call : Calls) {
        try {
            Call();
            // Reached only if the call returned without an exception, so a missing error is
            // reported and the loop goes on.
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGridOperation_& e) {
            EXPECT_EQ(e.Message, "Grid index out of range");
        }
    }
    // None of the failed calls may have moved the current cell before raising its error.
    EXPECT_EQ(TGridCoord({Grid->Col(), Grid->Row()}), TGridCoord({1, 1}));
}

// A form whose constructor sets the grid up, as forms load their controls.
class LoadingForm : public TForm {
public:
    // The setters run while the form is still being constructed, which counts as loading. That is
    // why SetFixedCols(2) takes effect here, although the same setter is ignored once the form is
    // finished.
    explicit LoadingForm(TComponent* Owner) : TForm(Owner) {
        Grid = new TProbeGrid(this);
        Grid->SetParent(this);
        Grid->SetColCount(6);
        Grid->SetFixedCols(2);
        Grid->SetFixedRows(0);
    }
    TProbeGrid* Grid;
};

TEST_F(GridModel, FixedColumnsChangeOnlyWhileTheFormLoads) {
    struct Case {
        const char* Name;
        std::function<void(TProbeGrid*)> Change;
        int ColCount;
        int FixedCols;
        int FixedRows;
    };
    // Fixed rows can change at run time, fixed columns cannot. A column count equal to the fixed
    // count keeps both fixed columns, but with 1 column against 2 fixed ones the fixed count falls
    // to 0.
    const Case Cases[] = {
        {"nothing changed after loading", [](TProbeGrid*) {}, 6, 2, 0},
        {"fixed columns at run time", [](TProbeGrid* G) { G->SetFixedCols(3); }, 6, 2, 0},
        {"fixed rows at run time", [](TProbeGrid* G) { G->SetFixedRows(1); }, 6, 2, 1},
        {"column count down to the fixed count", [](TProbeGrid* G) { G->SetColCount(2); }, 2, 2, 0},
        {"column count below the fixed count", [](TProbeGrid* G) { G->SetColCount(1); }, 1, 0, 0},
    };
    for (const Case& C : Cases) {
        // A new form for each case, because the changes cannot be undone at run time. The grid
        // pointer is valid only as long as Loaded lives.
        auto Loaded = CreateUnique<LoadingForm>(nullptr);
        TProbeGrid* G = Loaded->Grid;
        C.Change(G);
        EXPECT_EQ(G->ColCount(), C.ColCount) << C.Name;
        EXPECT_EQ(G->FixedCols(), C.FixedCols) << C.Name;
        EXPECT_EQ(G->FixedRows(), C.FixedRows) << C.Name;
    }
    auto Loaded = CreateUnique<LoadingForm>(nullptr);
    EXPECT_EQ(Loaded->Grid->LeftCol(), 2) << "the view starts after the fixed columns";
}

TEST_F(GridModel, AFailedSizeChangeRestoresCountsAndExtents) {
    struct Case {
        const char* Name;
        std::function<void(TProbeGrid*)> Change;
    };
    const Case Cases[] = {
        {"too many rows", [](TProbeGrid* G) { G->SetRowCount(200'000'000); }},
        {"size change refused, growing", [](TProbeGrid* G) {
             // Set just before the call, so the grid's own setup goes through and only this change
             // is refused.
             G->FailSizeChange = true;
             G->SetRowCount(9);
         }},
        {"size change refused, shrinking", [](TProbeGrid* G) {
             G->FailSizeChange = true;
             G->SetColCount(2);
         }},
    };
    for (const Case& C : Cases) {
        TProbeGrid* G = Form.AddGrid(5, 6, 300, 200);
        // The last row and last column get sizes that differ from the defaults. Shrinking to 2
        // columns would drop column 4, so finding 90 there again shows that the extents were
        // restored along with the counts.
        G->SetRowHeights(5, 30);
        G->SetColWidths(4, 90);
        G->MoveCurrent(4, 5, true, true);
        EXPECT_THROW(C.Change(G), EInvalidGridOperation_) << C.Name;
        // Switched off before the checks so that later size changes of this grid are not refused
        // as well.
        G->FailSizeChange = false;
        EXPECT_EQ(G->ColCount(), 5) << C.Name;
        EXPECT_EQ(G->RowCount(), 6) << C.Name;
        EXPECT_EQ(G->GetRowHeights(5), 30) << C.Name;
        EXPECT_EQ(G->GetColWidths(4), 90) << C.Name;
    }
}

TEST_F(GridModel, CountsKeepTheCurrentCellInside) {
    Grid->MoveCurrent(4, 5, true, true);
    Grid->SetRowCount(3);
    Grid->SetColCount(3);
    // Both coordinates are pulled back to the last valid index: 4,5 becomes 2,2 in a grid of 3 by
    // 3, and the anchor follows.
    EXPECT_EQ(TGridCoord({Grid->Col(), Grid->Row()}), TGridCoord({2, 2}));
    EXPECT_EQ(Grid->Anchor(), TGridCoord({2, 2}));
    Grid->SetRowCount(0);
    EXPECT_EQ(Grid->RowCount(), 1) << "never below one row";
    // With a single row left, the fixed row is given up so that the grid still has a row that is
    // not fixed.
    EXPECT_EQ(Grid->FixedRows(), 0);
}

TEST_F(GridModel, ExtentsExistOnlyAfterTheFirstExplicitValue) {
    EXPECT_FALSE(Grid->HasColWidths());
    EXPECT_EQ(Grid->GetColWidths(2), 64);
    // Reading a width outside the columns gives the default, whereas setting one raises the index
    // error.
    EXPECT_EQ(Grid->GetColWidths(99), 64);
    EXPECT_EQ(Grid->GetRowHeights(1), 17);
    Grid->SetColWidths(2, 100);
    EXPECT_TRUE(Grid->HasColWidths());
    EXPECT_EQ(Grid->GetColWidths(1), 64);
    EXPECT_EQ(Grid->GetColWidths(2), 100);
    Grid->SetDefaultColWidth(50);
    EXPECT_FALSE(Grid->HasColWidths()) << "a new default drops the stored widths";
    EXPECT_EQ(Grid->GetColWidths(2), 50);
}

TEST_F(GridModel, CellsAndPointsInClientCoordinates) {
    Grid->SetColWidths(2, 100);
    struct Case {
        const char* Name;
        TGridCoord Cell;
        TRect Rect;
    };
    // Each column starts one pixel after the previous right edge, the gap being the grid line.
    // With column 2 at 100 wide it runs from 130 to 230, column 3 from 231 to 295 and column 4
    // from 296 to 360.
    const Case Rects[] = {
        {"fixed corner", {0, 0}, {0, 0, 64, 17}},
        {"first data cell", {1, 1}, {65, 18, 129, 35}},
        {"wide column", {2, 1}, {130, 18, 230, 35}},
        {"last column", {4, 1}, {296, 18, 360, 35}},
    };
    for (const Case& C : Rects)
        EXPECT_EQ(Grid->CellRect(C.Cell.X, C.Cell.Y), C.Rect) << C.Name;
    struct PointCase {
        TPoint Point;
        TGridCoord Cell;
    };
    // A grid line belongs to the cell before it, so 64,17 is still 0,0 and 129,18 is still 1,1. If
    // either coordinate misses the cells, both come back as -1: 70,299 is within column 1 but
    // below the last row.
    const PointCase Points[] = {
        {{0, 0}, {0, 0}},     {{64, 17}, {0, 0}},    {{65, 18}, {1, 1}},      {{129, 18}, {1, 1}},
        {{130, 18}, {2, 1}},  {{399, 120}, {-1, -1}}, {{70, 299}, {-1, -1}},
    };
    for (const PointCase& C : Points) {
        const TGridCoord Hit = Grid->MouseCoord(C.Point.X, C.Point.Y);
        EXPECT_EQ(Hit, C.Cell) << C.Point.X << "," << C.Point.Y;
    }
}

TEST_F(GridModel, ScrolledOutCellsHaveNoRectangleAndRowsReachTheEdge) {
    Grid->SetRowCount(40);
    // Column 2 and row 10 become the first shown after the fixed ones, so row 10 is drawn at 18,
    // directly under the title row.
    Grid->MoveTopLeft(2, 10);
    EXPECT_TRUE(Grid->CellRect(1, 12).IsEmpty()) << "a column scrolled out";
    EXPECT_TRUE(Grid->CellRect(2, 5).IsEmpty()) << "a row scrolled out";
    EXPECT_EQ(Grid->CellRect(0, 10), TRect({0, 18, 64, 35})) << "fixed cells stay";
    const TRect Row = Grid->GridRectToScreenRect(TGridRect{0, 10, 4, 10}, false);
    EXPECT_EQ(Row.Left, 0);
    // Column 1 is skipped: the fixed column ends at 64, then columns 2, 3 and 4 end at 129, 194
    // and 259.
    EXPECT_EQ(Row.Right, 259) << "the last column, fully shown";
    EXPECT_EQ(Grid->VisibleRowCount(), 15);
}

TEST_F(GridModel, RowSelectKeepsTheCurrentColumnAtTheLeftAndRefusesTheAlwaysShownEditor) {
    Grid->MoveCurrent(3, 2, true, true);
    Grid->SetOptions(Grid->Options() + TGridOptions_{goRowSelect, goAlwaysShowEditor});
    EXPECT_FALSE(Grid->Options().Contains(goAlwaysShowEditor));
    // Switching to row select moves the current cell from column 3 to the left column and puts the
    // anchor in the last column, so the selection spans the row.
    EXPECT_EQ(Grid->Col(), Grid->LeftCol());
    EXPECT_EQ(Grid->Anchor().X, 4);
    Grid->MoveCurrent(3, 4, true, true);
    // The column asked for, 3, is replaced by the left one; only the row of the request counts.
    EXPECT_EQ(Grid->Col(), Grid->LeftCol());
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 4, 4, 4}));
}

TEST_F(GridModel, DeletingARowAboveKeepsTheRowIndex) {
    for (int R = 0; R < 6; ++R)
        Grid->SetCells(1, R, "r" + std::to_string(R));
    Grid->MoveCurrent(1, 4, true, true);
    Grid->DeleteRow(2);
    EXPECT_EQ(Grid->RowCount(), 5);
    // The index is kept, not the row it pointed to: the current cell does not follow its old row
    // up to 3. Index 4 is still valid as the last of the 5 rows.
    EXPECT_EQ(Grid->Row(), 4);
}

TEST_F(GridModel, MovingAColumnTakesItsWidthAndTheCurrentColumnAlong) {
    Grid->SetColWidths(1, 80);
    Grid->MoveCurrent(1, 2, true, true);
    Grid->MoveColumn(1, 3, true);
    EXPECT_EQ(Grid->GetColWidths(3), 80);
    EXPECT_EQ(Grid->GetColWidths(1), 64);
    EXPECT_EQ(Grid->Col(), 3);
    Grid->MoveCurrent(2, 2, true, true);
    // Moving column 4 to place 1 pushes columns 1 to 3 one to the right, so the current column
    // goes from 2 to 3 without being moved itself.
    Grid->MoveColumn(4, 1, true);
    EXPECT_EQ(Grid->Col(), 3) << "the columns between shift by one";
}

TEST_F(GridModel, ALongTextOverflowsIntoTheRestOfItsRow) {
    Grid->OverflowCol = 2;
    Grid->SetCells(2, 1, "krátký");
    Grid->SetCells(2, 2, "Příliš žluťoučký kůň úpěl ďábelské ódy");
    struct Case {
        const char* Name;
        int OverflowCol;
        int LeftCol;
        TGridCoord Cell;
        bool Band;  // else the cell's own rectangle
    };
    // The band runs from the overflow column to the last one and is returned for any cell asked
    // about in it, such as 3,2. It needs a text too long for its cell and the overflow column in
    // view; otherwise the cell gets its own rectangle. 999 lies past the last column and so
    // matches none.
    const Case Cases[] = {
        {"a text that fits has no band", 2, 1, {2, 1}, false},
        {"a long text runs to the last column", 2, 1, {3, 2}, true},
        {"asked for the long cell itself", 2, 1, {2, 2}, true},
        {"the overflow column scrolled off", 2, 3, {3, 2}, false},
        {"no overflow column", 999, 1, {3, 2}, false},
    };
    for (const Case& C : Cases) {
        Grid->OverflowCol = C.OverflowCol;
        Grid->MoveTopLeft(C.LeftCol, 1);
        const TRect Expected = C.Band ? Grid->GridRectToScreenRect(TGridRect{2, C.Cell.Y, 4, C.Cell.Y}, true)
                                      : Grid->CellRect(C.Cell.X, C.Cell.Y);
        EXPECT_EQ(Grid->OverflowCellRect(C.Cell.X, C.Cell.Y), Expected) << C.Name;
    }
}

TEST_F(GridModel, ThePaintLockDoesNotNest) {
    Grid->SetPaintLock(true);
    Grid->SetPaintLock(true);
    EXPECT_TRUE(Grid->PaintLock());
    // One release undoes both locks: the lock is a flag, not a counter, so an inner unlock also
    // ends the lock of an outer caller.
    Grid->SetPaintLock(false);
    EXPECT_FALSE(Grid->PaintLock());
}

}  // namespace
