// The grid under the keyboard, the mouse and its scroll commands, driven by
// real key and mouse events on the offscreen platform.
#include "GridTestKit.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace gridkit;
using Log = std::vector<std::string>;

// Shared setup for the input tests: an active form with a focused grid of 5 columns by 20 rows.
// The tests send keys, mouse events or scroll messages, pump where the effect is not immediate,
// then read the result back from the grid. Several tests run a table of cases on the one grid, so
// their loops first put back whatever the previous case changed.
class GridInput : public ::testing::Test {
protected:
    // The form is activated before the grid takes the focus. KeyClick and TypeText name no target,
    // unlike MousePress, so the key tests depend on the grid holding the focus.
    GridInput() : Grid(Form.AddGrid(5, 20, 400, 300)) {
        Form.Activate();
        Grid->SetFocus();
        Pump();
    }
    // Column first, then row, the same order as the coordinates in the case tables.
    TGridCoord Current() const { return {Grid->Col(), Grid->Row()}; }
    // Must stay declared before Grid: members are initialised in declaration order, and the
    // constructor calls Form.AddGrid to fill Grid.
    GridForm Form;
    TProbeGrid* Grid;
};

TEST_F(GridInput, KeysMoveTheCurrentCellAndTheView) {
    struct Case {
        const char* Name;
        TGridOptions_ Extra;
        TGridCoord Start;
        int TopRow;  // before the key
        int Key;
        int Mods;
        TGridCoord Expected;
        int ExpectedTop;
        // The other end of the selection. It equals Expected for a plain move and differs when
        // shift+down extends the range or when row select spans the whole row.
        TGridCoord ExpectedAnchor;
    };
    // Rows take 18 pixels with their line, so 300 pixels hold 16 whole rows, one of them fixed,
    // which leaves 15 that scroll. A page moves by 14: row 1 goes to 15 and row 19 back to 5. With
    // ctrl, page down goes to the last row shown and leaves the view alone.
    const Case Cases[] = {
        {"down", {}, {1, 1}, 1, Qt::Key_Down, 0, {1, 2}, 1, {1, 2}},
        {"up at the first row", {}, {1, 1}, 1, Qt::Key_Up, 0, {1, 1}, 1, {1, 1}},
        {"ctrl+down scrolls without moving", {}, {1, 1}, 1, Qt::Key_Down, ModCtrl, {1, 1}, 2, {1, 1}},
        {"ctrl+up at the top changes nothing", {}, {1, 3}, 1, Qt::Key_Up, ModCtrl, {1, 3}, 1, {1, 3}},
        {"page down", {}, {1, 1}, 1, Qt::Key_PageDown, 0, {1, 15}, 5, {1, 15}},
        {"page up", {}, {1, 19}, 5, Qt::Key_PageUp, 0, {1, 5}, 1, {1, 5}},
        {"ctrl+page down", {}, {2, 3}, 1, Qt::Key_PageDown, ModCtrl, {2, 15}, 1, {2, 15}},
        {"ctrl+end", {}, {2, 3}, 1, Qt::Key_End, ModCtrl, {4, 19}, 5, {4, 19}},
        {"ctrl+home", {}, {3, 19}, 5, Qt::Key_Home, ModCtrl, {1, 1}, 1, {1, 1}},
        {"end", {}, {2, 3}, 1, Qt::Key_End, 0, {4, 3}, 1, {4, 3}},
        {"home", {}, {3, 3}, 1, Qt::Key_Home, 0, {1, 3}, 1, {1, 3}},
        {"f2 does nothing", {goEditing}, {2, 3}, 1, Qt::Key_F2, 0, {2, 3}, 1, {2, 3}},
        {"tab", {goTabs}, {2, 3}, 1, Qt::Key_Tab, 0, {3, 3}, 1, {3, 3}},
        {"tab at the end of a row", {goTabs}, {4, 3}, 1, Qt::Key_Tab, 0, {1, 4}, 1, {1, 4}},
        {"tab from the last cell wraps", {goTabs, goRangeSelect}, {4, 19}, 5, Qt::Key_Tab, 0, {1, 1}, 1, {1, 1}},
        {"shift+tab from the first cell wraps", {goTabs, goRangeSelect}, {1, 1}, 1, Qt::Key_Backtab, ModShift,
         {4, 19}, 5, {4, 19}},
        {"shift+down extends a range", {goRangeSelect}, {2, 3}, 1, Qt::Key_Down, ModShift, {2, 4}, 1, {2, 3}},
        {"right in row select moves down", {goRowSelect}, {1, 3}, 1, Qt::Key_Right, 0, {1, 4}, 1, {4, 4}},
    };
    for (const Case& C : Cases) {
        // The set is built afresh instead of being added to Options(), so goTabs or goRowSelect
        // from one case cannot change what a key does in the next.
        Grid->SetOptions(TGridOptions_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine} + C.Extra);
        Grid->MoveCurrent(C.Start.X, C.Start.Y, true, false);
        // The view is placed after the current cell, so the top row at the key press is the one
        // the case names, wherever the cell lies.
        Grid->MoveTopLeft(1, C.TopRow);
        KeyClick(C.Key, C.Mods);
        EXPECT_EQ(Current(), C.Expected) << C.Name;
        EXPECT_EQ(Grid->TopRow(), C.ExpectedTop) << C.Name;
        EXPECT_EQ(Grid->Anchor(), C.ExpectedAnchor) << C.Name;
    }
}

TEST_F(GridInput, EnterSwitchesTheEditorWhereTypingDoesNot) {
    // Enter opens the editor here only with goEditing on; the fixture does not set it.
    Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing});
    Grid->SetCells(1, 1, "Žába");
    TypeText("x");
    Pump();
    EXPECT_FALSE(Grid->EditorMode()) << "a base grid opens no editor for a typed character";
    KeyClick(Qt::Key_Return);
    Pump();
    // These two checks are ASSERT and not EXPECT because the following lines dereference the
    // editor; a failure has to end the test here.
    ASSERT_TRUE(Grid->EditorMode());
    ASSERT_NE(Grid->InplaceEditor(), nullptr);
    EXPECT_TRUE(Grid->InplaceEditor()->Visible());
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "Žába");
    EXPECT_EQ(Grid->InplaceEditor()->BoundsRect(), Grid->CellRect(1, 1));
    KeyClick(Qt::Key_Return);
    Pump();
    EXPECT_FALSE(Grid->EditorMode());
    // Closing hides the editor but keeps the object, so it can still be asked for its visibility
    // after the second Enter.
    EXPECT_FALSE(Grid->InplaceEditor()->Visible());
    EXPECT_EQ(Grid->GetCells(1, 1), "Žába");
}

TEST_F(GridInput, ClicksMoveTheCurrentCellAndShiftClicksExtendTheRange) {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goRangeSelect});
    // Client coordinates; adding 5 to the left and top lands inside the cell, clear of the grid
    // lines.
    const TRect Cell = Grid->CellRect(3, 4);
    MousePress(Grid, Cell.Left + 5, Cell.Top + 5);
    MouseRelease(Grid, Cell.Left + 5, Cell.Top + 5);
    EXPECT_EQ(Current(), TGridCoord({3, 4}));
    const TRect Other = Grid->CellRect(1, 2);
    MousePress(Grid, Other.Left + 5, Other.Top + 5, ModShift);
    MouseRelease(Grid, Other.Left + 5, Other.Top + 5, ModShift);
    // A shift click leaves the current cell where it was and moves the opposite corner of the
    // selection. Shift+down in the key test does the reverse: there the anchor stays and the
    // current cell moves.
    EXPECT_EQ(Current(), TGridCoord({3, 4}));
    // The rectangle is ordered left, top, right, bottom even though the click went up and to the
    // left of the current cell.
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 2, 3, 4}));
    // A drag selects as it goes.
    MousePress(Grid, Cell.Left + 5, Cell.Top + 5);
    // The plain press before this drops the shift-click range and starts again at 3,4, so the drag
    // yields 3,4 to 4,6.
    const TRect Far = Grid->CellRect(4, 6);
    MouseMoveTo(Grid, Far.Left + 5, Far.Top + 5);
    MouseRelease(Grid, Far.Left + 5, Far.Top + 5);
    EXPECT_EQ(Grid->Selection(), (TGridRect{3, 4, 4, 6}));
    EXPECT_EQ(Grid->GridState(), gsNormal);
}

TEST_F(GridInput, SizingAColumnTakesTheNewWidthButNotOneOfOnePixelOrLess) {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goColSizing, goRowSizing});
    struct Case {
        const char* Name;
        TPoint Press;
        TPoint Release;
        int Col1Width;
        int Row2Height;
    };
    // Column 1 ends at 129, row 2 at 53 (default 64 by 17, lines of 1).
    const Case Cases[] = {
        {"wider", {129, 8}, {180, 8}, 115, 17},
        {"narrower", {128, 8}, {100, 8}, 36, 17},
        {"down to 2 pixels", {129, 8}, {67, 8}, 2, 17},
        {"down to 1 pixel is ignored", {129, 8}, {66, 8}, 64, 17},
        {"past the start is ignored", {129, 8}, {20, 8}, 64, 17},
        {"the border after the fixed column sizes nothing", {64, 8}, {120, 8}, 64, 17},
        {"a row", {30, 53}, {30, 70}, 64, 34},
        {"a row to 1 pixel is ignored", {30, 53}, {30, 37}, 64, 17},
    };
    for (const Case& C : Cases) {
        // Setting the defaults drops the sizes stored by the previous case. Without this the
        // borders would no longer lie at the press points in the table.
        Grid->SetDefaultColWidth(64);
        Grid->SetDefaultRowHeight(17);
        MousePress(Grid, C.Press.X, C.Press.Y);
        MouseMoveTo(Grid, C.Release.X, C.Release.Y);
        MouseRelease(Grid, C.Release.X, C.Release.Y);
        EXPECT_EQ(Grid->GetColWidths(1), C.Col1Width) << C.Name;
        EXPECT_EQ(Grid->GetRowHeights(2), C.Row2Height) << C.Name;
        EXPECT_EQ(Grid->GridState(), gsNormal) << C.Name;
    }
}

TEST_F(GridInput, ARowDragReportsItsPhasesAndMovesTheRow) {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goRowMoving});
    for (int R = 0; R < 20; ++R)
        Grid->SetCells(1, R, "r" + std::to_string(R));
    // Removes what the setup logged, so that the comparison below sees the drag alone.
    Grid->Log.clear();
    // X 30 lies in the fixed column, where a press takes hold of the row. Rows are 18 pixels
    // apart, so 3 * 18 + 5 = 59 falls in row 3 and 5 * 18 + 5 = 95 in row 5.
    MousePress(Grid, 30, 3 * 18 + 5);
    MouseMoveTo(Grid, 100, 5 * 18 + 5);
    MouseRelease(Grid, 100, 5 * 18 + 5);
    EXPECT_EQ(Grid->Log, (Log{"msDown 3 top", "msMove 3 top", "msMove 5 bottom", "msUp 5 bottom"}));
    std::vector<std::pair<int, int>> Moves;
    EXPECT_EQ(Grid->GridState(), gsNormal);
    // The grid moves only its extents; the cell store is the columns grid's.
    Grid->OnRowMoved = [&](TObject*, int From, int To) { Moves.emplace_back(From, To); };
    MousePress(Grid, 30, 6 * 18 + 5);
    MouseMoveTo(Grid, 100, 2 * 18 + 5);
    MouseRelease(Grid, 100, 2 * 18 + 5);
    EXPECT_EQ(Moves, (std::vector<std::pair<int, int>>{{6, 2}}));
}

TEST_F(GridInput, AColumnDroppedOnItsOwnPlaceIsNotMoved) {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goColMoving});
    std::vector<std::pair<int, int>> Moves;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) { Moves.emplace_back(From, To); };
    // Column 2 covers 130 to 194 and column 3 starts at 195, so 150 grabs column 2 and 215 is over
    // column 3.
    MousePress(Grid, 150, 8);
    MouseRelease(Grid, 150, 8);
    EXPECT_TRUE(Moves.empty());
    // Over the title row only the drag timer follows the pointer.
    MousePress(Grid, 150, 8);
    MouseMoveTo(Grid, 215, 8);
    // The wait has to come between the move and the release, while the drag is still on, to give
    // the timer time to fire.
    Pump(150);
    MouseRelease(Grid, 215, 8);
    EXPECT_EQ(Moves, (std::vector<std::pair<int, int>>{{2, 3}}));
}

TEST_F(GridInput, LeavingWithACellThatIsRefusedKeepsTheFocus) {
    auto* Other = new TEdit(Form.Form.get());
    Other->SetParent(Form.Form.get());
    Other->SetBounds(0, 0, 50, 21);
    int Exits = 0;
    Grid->OnExit = [&](TObject*) { ++Exits; };
    // Leaving is validated only in an editable grid; without goEditing the refusal set on the next
    // line would not hold the focus back.
    Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing});
    Grid->RefuseRow = true;
    Other->SetFocus();
    Pump();
    EXPECT_TRUE(Grid->Focused());
    EXPECT_EQ(Form.Form->ActiveControl(), Grid);
    EXPECT_EQ(Exits, 0);
    Grid->RefuseRow = false;
    Other->SetFocus();
    Pump();
    EXPECT_TRUE(Other->Focused());
    // Exactly one exit: the refused attempt must not have been counted, and the accepted one
    // counts once.
    EXPECT_EQ(Exits, 1);
}

TEST_F(GridInput, APressWhileAnotherControlKeepsTheFocusDoesNothing) {
    auto* Other = new TEdit(Form.Form.get());
    Other->SetParent(Form.Form.get());
    Other->SetBounds(0, 0, 50, 21);
    Other->SetFocus();
    Pump();
    // Set once the edit has the focus, so it first runs when the press on the grid tries to take
    // the focus away. It takes the focus straight back, and the grid must then drop the press.
    Other->OnExit = [&](TObject*) { Other->SetFocus(); };
    int Presses = 0;
    Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Presses; };
    const TRect Cell = Grid->CellRect(3, 4);
    MousePress(Grid, Cell.Left + 5, Cell.Top + 5);
    MouseRelease(Grid, Cell.Left + 5, Cell.Top + 5);
    Pump();
    EXPECT_EQ(Current(), TGridCoord({1, 1}));
    EXPECT_EQ(Presses, 0);
    EXPECT_TRUE(Other->Focused());
    // The handler would fight for the focus again on a later exit, so it is removed before the
    // fixture goes away.
    Other->OnExit = nullptr;
}

TEST_F(GridInput, ScrollCommandsMoveTheFirstShownRow) {
    struct Case {
        const char* Name;
        int Code;
        int Pos;
        TGridOptions_ Extra;
        int StartTop;
        int ExpectedTop;
    };
    // 20 rows, 15 shown: the last top row is 5.
    const Case Cases[] = {
        {"bottom edge", SB_BOTTOM, 0, {}, 1, 5},
        {"top edge", SB_TOP, 0, {}, 4, 1},
        {"line down", SB_LINEDOWN, 0, {}, 1, 2},
        {"line up at the top", SB_LINEUP, 0, {}, 1, 1},
        {"page down", SB_PAGEDOWN, 0, {}, 1, 5},
        {"page up", SB_PAGEUP, 0, {}, 5, 1},
        {"thumb to the end", SB_THUMBPOSITION, 127, {}, 1, 5},
        {"thumb half way", SB_THUMBPOSITION, 64, {}, 1, 3},
        {"tracking without thumb tracking", SB_THUMBTRACK, 127, {}, 1, 1},
        {"tracking with thumb tracking", SB_THUMBTRACK, 127, {goThumbTracking}, 1, 5},
    };
    for (const Case& C : Cases) {
        Grid->SetOptions(TGridOptions_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine} + C.Extra);
        Grid->MoveTopLeft(1, C.StartTop);
        // A scroll message carries the command in the low word of WPARAM and the thumb position in
        // the high word, hence the shift by 16.
        Grid->Perform(WM_VSCROLL, static_cast<WPARAM>(C.Code | (C.Pos << 16)), 0);
        EXPECT_EQ(Grid->TopRow(), C.ExpectedTop) << C.Name;
    }
}

TEST_F(GridInput, AGridOfOneColumnScrollsByPixels) {
    // With a single column there is no next column to scroll to, so the offset inside the column
    // is what moves.
    Grid->SetColCount(1);
    Grid->SetColWidths(0, 1000);
    // Taken from the grid and not assumed to be 400, since the expected offsets depend on the
    // width really available. The largest offset is 1000 - Client, where the right end of the
    // column meets the edge.
    const int Client = Grid->ClientWidth();
    struct Case {
        const char* Name;
        int Code;
        int Pos;
        int Expected;
    };
    const Case Cases[] = {
        {"right edge", SB_RIGHT, 0, 1000 - Client},
        {"left edge", SB_LEFT, 0, 0},
        {"page right", SB_PAGERIGHT, 0, Client},
        {"thumb", SB_THUMBPOSITION, 100, 100},
        {"thumb past the end", SB_THUMBPOSITION, 5000, 1000 - Client},
    };
    for (const Case& C : Cases) {
        // Back to offset 0 first, because a page step is relative to where the previous case left
        // the view.
        Grid->Perform(WM_HSCROLL, SB_LEFT, 0);
        Grid->Perform(WM_HSCROLL, static_cast<WPARAM>(C.Code | (C.Pos << 16)), 0);
        EXPECT_EQ(Grid->ColOffset(), C.Expected) << C.Name;
    }
}

}  // namespace
