// What the grid asks to repaint: the cells a move changes, a whole row, and
// after a scroll only the cells that came into view; the scroll bars follow
// the view.
#include "GridTestKit.h"
#include "Conversions.h"
#include "WinWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace gridkit;

class GridRepaint : public ::testing::Test {
protected:
    GridRepaint() : Grid(Form.AddGrid(5, 40, 400, 160)) {
        Grid->OnDrawCell = [this](TObject*, int ACol, int ARow, TRect Rect, TGridDrawState_) {
            ++Drawn[ARow];
            DrawStoredText(Grid, ACol, ARow, Rect);
        };
        Form.Activate();
        Grid->SetFocus();
        Pump();
        Grid->Update();
        Drawn.clear();
    }
    // The bounds of what waits to be painted; empty when nothing does.
    TRect Pending() {
        TRect R;
        if (!GetUpdateRect(Grid->Handle(), &R, false))
            return {};
        return R;
    }
    // Without scroll bars: the class library's update region keeps the
    // area under the bars, which the bars cover and nothing paints.
    void WithoutScrollBars() {
        Grid->SetScrollBars(ssNone);
        Pump();
        Grid->Update();
        Drawn.clear();
    }
    int DrawnCells() const {
        int N = 0;
        for (const auto& [Row, Count] : Drawn)
            N += Count;
        return N;
    }
    GridForm Form;
    TProbeGrid* Grid;
    std::map<int, int> Drawn;  // cells painted, by row
};

TEST_F(GridRepaint, AMoveRepaintsTheCellsItLeavesAndEnters) {
    WithoutScrollBars();
    ASSERT_TRUE(Pending().IsEmpty());
    Grid->MoveCurrent(2, 3, true, true);
    TRect Expected = Grid->GridRectToScreenRect(TGridRect{1, 1, 2, 3}, true);
    EXPECT_EQ(Pending(), Expected);
    Grid->Update();
    EXPECT_TRUE(Pending().IsEmpty());
    EXPECT_EQ(Drawn.count(4), 0u) << "rows below are left alone";
}

TEST_F(GridRepaint, ARowRepaintsFromTheFixedColumnToTheLastVisibleOne) {
    WithoutScrollBars();
    Grid->SetColCount(8);
    Grid->SetColWidths(2, 150);
    Grid->MoveTopLeft(2, 5);
    Grid->Update();
    ASSERT_TRUE(Pending().IsEmpty());
    Grid->InvalidateRow(7);
    const TRect R = Pending();
    const TRect Row = Grid->BoxRect(0, 7, 0, 7);
    EXPECT_EQ(R.Left, 0);
    EXPECT_EQ(R.Top, Row.Top);
    EXPECT_EQ(R.Right, Grid->ClientWidth() + 1) << "the partly shown column too, to the edge and its line";
    EXPECT_EQ(R.Bottom, Row.Bottom + 1);
}

TEST_F(GridRepaint, AOneRowScrollPaintsOnlyTheRowsThatCameIntoView) {
    const int Visible = Grid->VisibleRowCount();
    Grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Grid->TopRow(), 2);
    Grid->Update();
    const int Last = Grid->TopRow() + Visible - 1;
    EXPECT_GT(Drawn[Last], 0) << "the row that came into view";
    EXPECT_EQ(Drawn.count(Grid->TopRow()), 0u) << "moved, not painted";
    EXPECT_LE(DrawnCells(), 2 * 5);
}

TEST_F(GridRepaint, AHorizontalScrollPaintsTheCurrentRowAtOnce) {
    Grid->SetColCount(12);
    Grid->MoveCurrent(1, 2, true, true);
    Grid->Update();
    Drawn.clear();
    Grid->Perform(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(Grid->LeftCol(), 2);
    // Before anything else runs, the current row is painted.
    EXPECT_GE(Drawn[2], Grid->VisibleColCount());
}

TEST_F(GridRepaint, TheScrollBarsFollowTheView) {
    SCROLLINFO Info;
    Info.fMask = SIF_RANGE | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(Grid->Handle(), SB_VERT, &Info));
    EXPECT_EQ(Info.nMin, 0);
    EXPECT_EQ(Info.nMax, 127);
    EXPECT_EQ(Info.nPos, 0);
    EXPECT_TRUE(IsScrollBarShown(Grid->Handle(), SB_VERT));
    EXPECT_FALSE(IsScrollBarShown(Grid->Handle(), SB_HORZ)) << "all columns fit: hidden at 0..0";
    struct Case {
        const char* Name;
        int TopRow;
        int Thumb;
    };
    const int MaxTop = 40 - Grid->VisibleRowCount();
    const Case Cases[] = {{"top", 1, 0}, {"middle", 1 + (MaxTop - 1) / 2, MulDiv((MaxTop - 1) / 2, 127, MaxTop - 1)},
                          {"bottom", MaxTop, 127}};
    for (const Case& C : Cases) {
        Grid->MoveTopLeft(1, C.TopRow);
        EXPECT_EQ(GetScrollPos(Grid->Handle(), SB_VERT), C.Thumb) << C.Name;
    }
    Grid->SetRowCount(3);
    EXPECT_FALSE(IsScrollBarShown(Grid->Handle(), SB_VERT)) << "nothing to scroll";
    EXPECT_EQ(Grid->TopRow(), 1);
}

}  // namespace
