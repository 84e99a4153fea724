// The grid's picture, rendered into an image and read pixel by pixel: grid
// lines and their colours, fixed cells, the focus rectangle and the frame
// that keeps the selection visible, selection colours, cell texts and the
// paint lock.
#include "GridTestKit.h"
#include "KelLook.h"
#include "WinWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace gridkit;

// Written as a literal so that it compares equal to what Pixel returns. The grid's data area has
// this colour unless a test sets another.
constexpr TColor White = 0xFFFFFF;

// Bounding box of dark pixels, edges inclusive. The start values lie outside the cells measured
// here, so the first dark pixel replaces all four through min and max. Right stays -1 when nothing
// dark was met, which is what Found tests. Two empty boxes compare equal, so a comparison needs a
// Found check beside it.
struct Ink {
    int Left = 10000, Top = 10000, Right = -1, Bottom = -1;
    bool Found() const { return Right >= 0; }
    bool operator==(const Ink&) const = default;
};

// Dark pixels within r, relative to r.
Ink InkIn(TCanvas* C, const TRect& R) {
    Ink I;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X) {
            const TColor P = C->Pixel(X, Y);
            // All three channels must be below 110. Black text passes, while grid lines of
            // 0xC0C0C0 (192 per channel) and a white background do not count as ink.
            if (GetRValue(P) < 110 && GetGValue(P) < 110 && GetBValue(P) < 110) {
                // Subtracting the rectangle's corner makes boxes from different places comparable:
                // ink at x 67 in a cell that starts at 65 gives Left 2.
                I.Left = std::min(I.Left, X - R.Left);
                I.Right = std::max(I.Right, X - R.Left);
                I.Top = std::min(I.Top, Y - R.Top);
                I.Bottom = std::max(I.Bottom, Y - R.Top);
            }
        }
    return I;
}

// Puts a focused 4 x 4 grid on a form, with an edit below it that can take the focus away. A test
// changes the grid, calls Shoot, then reads pixels with At. The picture is a snapshot, so each
// later change needs another Shoot before it can be seen.
class GridPaint : public ::testing::Test {
protected:
    GridPaint() : Grid(Form.AddGrid(4, 4, 300, 120)) {
        // The form owns the edit, and the raw pointer is only borrowed. At y 200 it lies clear of
        // the grid, which ends at 120, so it covers no pixel that is read.
        Other = new TEdit(Form.Form.get());
        Other->SetParent(Form.Form.get());
        Other->SetBounds(0, 200, 100, 21);
        Form.Activate();
        Grid->SetFocus();
        Pump();
    }
    // The form's picture, and pixels of it in the grid's client coordinates.
    void Shoot() {
        // Pending paint and focus messages are handled first; otherwise the picture could show the
        // state before the test's last change.
        Pump();
        Image = Form.Form->GetFormImage();
        // Both origins are on the screen, so their difference is where the grid's client area
        // starts inside the form's picture.
        const TPoint Origin = Grid->ClientOrigin();
        const TPoint FormOrigin = Form.Form->ClientOrigin();
        Offset = {Origin.X - FormOrigin.X, Origin.Y - FormOrigin.Y};
    }
    // Needs an earlier Shoot, since Image is null and Offset is not yet worked out before the
    // first one.
    TColor At(int X, int Y) const { return Image->Canvas()->Pixel(Offset.X + X, Offset.Y + Y); }
    // R is a copy, so the caller's cell rectangle keeps its grid coordinates.
    TRect OnImage(TRect R) const {
        OffsetRect(R, Offset.X, Offset.Y);
        return R;
    }
    // Must stay declared before Grid: members are initialised in declaration order, and Grid gets
    // its value from Form.AddGrid.
    GridForm Form;
    TProbeGrid* Grid;
    TEdit* Other;
    TUniquePtr<TBitmap> Image;
    TPoint Offset;
};

TEST_F(GridPaint, LinesAndFixedCells) {
    Shoot();
    struct Case {
        const char* Name;
        TPoint Where;
        TColor Expected;
    };
    // Columns are 64 wide and rows 17 high, each followed by a one-pixel line. Column 0 covers x 0
    // to 63 with its line at 64, and column 1 covers 65 to 128 with its line at 129. Row 0 covers
    // y 0 to 16 with its line at 17, and row 1 covers 18 to 34 with its line at 35. The last lines
    // fall at x 259 and y 71, so 285 and 90 lie outside the cells.
    const Case Cases[] = {
        {"fixed vertical line", {64, 8}, clBlack},
        {"fixed horizontal line", {30, 17}, clBlack},
        {"title line between columns", {129, 8}, clBlack},
        {"data vertical line", {129, 25}, 0xC0C0C0},
        {"data horizontal line", {100, 35}, 0xC0C0C0},
        {"fixed cell", {30, 8}, ColorToRGB(clBtnFace)},
        {"fixed cell's raised edge, left", {0, 8}, ColorToRGB(clBtnHighlight)},
        {"fixed cell's raised edge, top", {30, 0}, ColorToRGB(clBtnHighlight)},
        {"fixed cell's raised edge, right", {63, 8}, ColorToRGB(clBtnShadow)},
        {"fixed cell's raised edge, bottom", {30, 16}, ColorToRGB(clBtnShadow)},
        {"data cell", {100, 44}, White},
        {"past the last column", {285, 40}, White},
        {"below the last row", {100, 90}, White},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(At(C.Where.X, C.Where.Y), C.Expected) << C.Name;
}

TEST_F(GridPaint, TheDataLineColourFollowsTheBackground) {
    struct Case {
        const char* Name;
        TColor Back;
        TColor Line;
    };
    const Case Cases[] = {
        {"white", White, 0xC0C0C0},
        {"silver", 0xC0C0C0, 0x808080},
        {"button face", clBtnFace, DarkenColor(clBtnFace, 64, false, 0xC0C0C0, true)},
        {"anything else", clYellow, 0xC0C0C0},
    };
    for (const Case& C : Cases) {
        // The same grid goes through all the colours, so each pass also shows that nothing of the
        // previous background remains.
        Grid->SetColor(C.Back);
        Shoot();
        EXPECT_EQ(At(129, 25), C.Line) << C.Name;
        EXPECT_EQ(At(64, 25), clBlack) << C.Name << ": fixed lines stay black";
        // Back may be a system colour such as clBtnFace, which must be resolved to RGB before it
        // can equal a pixel.
        EXPECT_EQ(At(100, 44), ColorToRGB(C.Back)) << C.Name;
    }
    EXPECT_EQ(Grid->BtnFaceLineColor(), 0xB0B0B0);
}

TEST_F(GridPaint, LinesOfAnOptionThatIsOffTakeTheOffColour) {
    // One fixed and one data line option go off while their counterparts stay on, so the checks
    // also show that each direction is decided separately.
    Grid->SetOptions(Grid->Options() - TGridOptions_{goFixedHorzLine, goVertLine});
    Shoot();
    EXPECT_EQ(At(30, 17), ColorToRGB(clBtnFace)) << "fixed horizontal line in the fixed colour";
    EXPECT_EQ(At(64, 8), clBlack);
    EXPECT_EQ(At(129, 25), White) << "data vertical line in the grid's colour";
    EXPECT_EQ(At(100, 35), 0xC0C0C0);
}

TEST_F(GridPaint, TheFocusedCellHasAFocusRectangleAndAFrameWithoutTheFocus) {
    Shoot();
    // The current cell (1,1) lies at 65,18 .. 129,35.
    EXPECT_EQ(At(65, 18), clBlack) << "dotted focus rectangle";
    // The dots alternate along the top edge: 65 black, 66 background, 67 black. A solid line would
    // fail here.
    EXPECT_EQ(At(66, 18), White);
    EXPECT_EQ(At(67, 18), clBlack);
    EXPECT_EQ(At(128, 20), clBlack);
    EXPECT_EQ(At(90, 27), White) << "the focused cell keeps the area colour";

    // Only the focus moves; the current cell is still 1,1. The pixel at 66, a gap in the dotted
    // rectangle, now has to be coloured, which tells the solid frame from the dots.
    Other->SetFocus();
    Shoot();
    const TColor Frame = ColorToRGB(clHighlight);
    EXPECT_EQ(At(65, 18), Frame) << "one-pixel frame in the highlight colour";
    EXPECT_EQ(At(66, 18), Frame);
    EXPECT_EQ(At(128, 34), Frame);
    EXPECT_EQ(At(90, 27), White);

    // The focus is still on the edit, so this option is the only difference from the picture
    // before.
    Grid->SetOptions(Grid->Options() - TGridOptions_{goDrawIndicator});
    Shoot();
    EXPECT_EQ(At(66, 18), White) << "no frame without the indicator option";
}

TEST_F(GridPaint, SelectedCellsAreHighlightedOnlyWhereTheGridIsActive) {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goRangeSelect});
    Grid->MoveCurrent(1, 1, true, true);
    // The first move takes the anchor along to 1,1. This one leaves it there, so the selection
    // spans 1,1 to 2,2 with 2,2 as the current cell.
    Grid->MoveColRow(2, 2, false, true);
    struct Case {
        const char* Name;
        bool Focused;
        TGridOptions_ Extra;
        TColor Selected;
        TColor Current;
    };
    // The current cell has its own expected colour because it differs from the rest of the
    // selection in the first case: it stays white while the others are highlighted.
    const TColor Highlight = ColorToRGB(clHighlight);
    const Case Cases[] = {
        {"focused", true, {}, Highlight, White},
        {"not focused", false, {}, White, White},
        // Without the focus the current cell is one more selected cell.
        {"not focused, always shown", false, {goAlwaysShowSelection}, Highlight, Highlight},
        {"focused, focus drawn selected", true, {goDrawFocusSelected}, Highlight, Highlight},
    };
    for (const Case& C : Cases) {
        // The options are built from scratch in each pass, so that an Extra from one case does not
        // carry over into the next.
        Grid->SetOptions(TGridOptions_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                                       goDrawIndicator} +
                         C.Extra);
        if (C.Focused)
            Grid->SetFocus();
        else
            Other->SetFocus();
        Shoot();
        // Checked before the colours: had the change of options or focus altered the selection,
        // the pixel checks below would be about the wrong cells.
        ASSERT_EQ(Grid->Selection(), (TGridRect{1, 1, 2, 2})) << C.Name;
        EXPECT_EQ(At(90, 27), C.Selected) << C.Name << ": the anchor 1,1";
        EXPECT_EQ(At(90, 44), C.Selected) << C.Name << ": cell 1,2";
        EXPECT_EQ(At(150, 44), C.Current) << C.Name << ": the current cell 2,2";
    }
}

TEST_F(GridPaint, TextsKeepTwoPixelsFromTheLeftThreeFromTheRightAndTwoFromTheTop) {
    // Replaces the kit's own handler so that column 2 is drawn right-aligned.
    Grid->OnDrawCell = [this](TObject*, int ACol, int ARow, TRect Rect, TGridDrawState_) {
        DrawStoredText(Grid, ACol, ARow, Rect, {2});
    };
    // Moves the current cell away from the cells measured. Its dotted focus rectangle is black and
    // would be counted as ink.
    Grid->MoveCurrent(3, 3, true, true);
    Grid->SetCells(1, 1, "Ťuk");
    Grid->SetCells(2, 1, "Ťuk");
    Grid->SetCells(0, 2, "Řádek");
    Shoot();
    // The same text drawn where the margins say, for comparison.
    TBitmap Reference;
    Reference.SetSize(100, 40);
    TCanvas* C = Reference.Canvas();
    C->Brush()->SetColor(White);
    C->FillRect(Rect(0, 0, 100, 40));
    C->Font()->Assign(Grid->Font());
    C->Brush()->SetStyle(bsClear);
    struct Case {
        const char* Name;
        TGridCoord Cell;
        bool Right;
    };
    const Case Cases[] = {{"left aligned", {1, 1}, false}, {"right aligned", {2, 1}, true}, {"fixed cell", {0, 2}, false}};
    for (const Case& K : Cases) {
        const TRect Cell = Grid->CellRect(K.Cell.X, K.Cell.Y);
        const std::string Text = Grid->GetCells(K.Cell.X, K.Cell.Y);
        // A clear brush fills nothing, so it is made solid to wipe the previous case's text, then
        // clear again so that TextOut leaves the background alone.
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(Rect(0, 0, 100, 40));
        C->Brush()->SetStyle(bsClear);
        // For a text 20 pixels wide in a cell of 64, X is 64 - 3 - 20 = 41. The text then takes 41
        // to 60 and leaves 61 to 63 free.
        const int X = K.Right ? Cell.Width() - 3 - C->TextWidth(Text) : 2;
        C->TextOut(X, 2, Text);
        const Ink Expected = InkIn(C, Rect(0, 0, Cell.Width(), Cell.Height()));
        const Ink Drawn = InkIn(Image->Canvas(), OnImage(Cell));
        // Without this check, a text that was drawn nowhere would match an empty reference.
        ASSERT_TRUE(Expected.Found()) << K.Name;
        EXPECT_EQ(Drawn, Expected) << K.Name;
        EXPECT_GE(Drawn.Left, K.Right ? 0 : 2) << K.Name;
        // Right is inclusive, so three free pixels in a cell of 64 mean that the last ink is at 60
        // or before, hence the 4.
        EXPECT_LE(Drawn.Right, Cell.Width() - (K.Right ? 4 : 0)) << K.Name;
        EXPECT_GE(Drawn.Top, 2) << K.Name;
    }
}

TEST_F(GridPaint, ALongTextRunsOnOverTheEmptyCellsToItsRight) {
    // Names the one column whose text may run on. Row 1 has an empty neighbour and a text in
    // column 3, while row 2 has a text right beside it.
    Grid->OverflowCol = 1;
    Grid->MoveCurrent(3, 3, true, true);
    Grid->SetCells(1, 1, "Příliš žluťoučký kůň úpěl");
    Grid->SetCells(3, 1, "x");
    Grid->SetCells(1, 2, "Příliš žluťoučký kůň úpěl");
    Grid->SetCells(2, 2, "y");
    Shoot();
    const TRect Col2 = Grid->CellRect(2, 1);
    EXPECT_TRUE(InkIn(Image->Canvas(), OnImage(Col2)).Found()) << "the text goes on in the empty cell";
    // Row 1 starts at y 18 and texts start two pixels down, so y 19 is above the letters. White
    // here means that the line itself was covered, whatever the shape of the text.
    EXPECT_EQ(At(Col2.Left - 1, 19), White) << "over the line between them";
    EXPECT_EQ(At(Col2.Right, 19), 0xC0C0C0) << "up to the next cell that holds a text";
    EXPECT_EQ(At(Col2.Left - 1, 37), 0xC0C0C0) << "a neighbour with a text stops it";
}

TEST_F(GridPaint, ThePaintLockDrawsNothingUntilItIsCleared) {
    int Drawn = 0;
    Grid->OnDrawCell = [&](TObject*, int ACol, int ARow, TRect Rect, TGridDrawState_) {
        ++Drawn;
        DrawStoredText(Grid, ACol, ARow, Rect);
    };
    Shoot();
    // Shows that the line and the handler's calls were there before the lock, so the zero counted
    // later means something.
    ASSERT_EQ(At(129, 25), 0xC0C0C0);
    ASSERT_GT(Drawn, 0);
    Grid->SetPaintLock(true);
    // Changed under the lock on purpose: the last part of the test expects this line to be gone
    // once the lock is cleared.
    Grid->SetOptions(Grid->Options() - TGridOptions_{goVertLine});
    Grid->SetCells(1, 1, "Ťuk");
    Grid->InvalidateCell(1, 1);
    Grid->InvalidateRow(2);
    TRect Pending;
    EXPECT_FALSE(GetUpdateRect(Grid->Handle(), &Pending, false)) << "no repaint is asked for";
    // A paint that comes for another reason draws nothing.
    Drawn = 0;
    Grid->Repaint();
    EXPECT_EQ(Drawn, 0);
    Grid->SetPaintLock(false);
    // Stands before Shoot, which pumps messages. The count can therefore only come from a repaint
    // made inside SetPaintLock itself.
    EXPECT_GT(Drawn, 0) << "clearing the lock repaints at once";
    Shoot();
    EXPECT_EQ(At(129, 25), White) << "the picture is made whole";
    EXPECT_TRUE(InkIn(Image->Canvas(), OnImage(Grid->CellRect(1, 1))).Found());
}

TEST_F(GridPaint, TheSizingLineShowsWhileAColumnIsSized) {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goColSizing});
    // Takes hold of the line to the right of column 1, in the title row. The button stays down
    // until MouseRelease, so the first picture is taken in the middle of sizing.
    MousePress(Grid, 129, 8);
    MouseMoveTo(Grid, 170, 8);
    // Counts pixels in one image column that are neither background nor grid line. The line colour
    // has to be left out because column 1 ends up 105 wide from x 65, which puts its own line at
    // 170, just where the sizing line was.
    auto Marked = [this](int X) {
        int N = 0;
        for (int Y = 20; Y < 70; ++Y)
            N += At(X, Y) != White && At(X, Y) != 0xC0C0C0;
        return N;
    };
    Shoot();
    // Asks for 15 of the 50 pixels looked at, so the line need not be solid. The zero at 171 keeps
    // it from being wider to the right.
    EXPECT_GE(Marked(170), 15) << "the line runs down the grid";
    EXPECT_EQ(Marked(171), 0);
    MouseRelease(Grid, 170, 8);
    Shoot();
    EXPECT_EQ(Marked(170), 0) << "gone with the release";
    // The drag went from 129 to 170, which is 41 pixels, and 64 + 41 = 105.
    EXPECT_EQ(Grid->GetColWidths(1), 105);
}

TEST_F(GridPaint, TheLastColumnFillsTheGrid) {
    // Four columns of 64: the first three take 192, and 2 + 2 x 3 go for
    // lines and edges; a vertical scroll range past 100 takes the bar's width.
    const int Bar = GetSystemMetrics(SM_CXVSCROLL);
    struct Shape {
        const char* Name;
        int Width;
        int Rows;
        int Extra;
        int Last;
    };
    // In the plain case 300 - 192 - 8 leaves 100, and an Extra of 10 makes it 110. At a width of
    // 150 the sum would be -50, and the column is held at 1 instead.
    const Shape Cases[] = {
        {"wide grid", 300, 3, 0, 300 - 192 - 8},
        {"with more", 300, 3, 10, 300 - 192 - 8 + 10},
        {"with a vertical scroll bar", 300, 50, 0, 300 - 192 - 8 - Bar},
        {"too narrow", 150, 3, 0, 1},
    };
    for (const Shape& C : Cases) {
        TProbeGrid* G = Form.AddGrid(4, C.Rows, C.Width, 80);
        G->HandleNeeded();
        if (C.Extra)
            FitLastColumnPlus(G, C.Extra);
        else
            FitLastColumn(G);
        EXPECT_EQ(G->GetColWidths(3), C.Last) << C.Name;
        EXPECT_EQ(G->GetColWidths(2), 64) << C.Name;
    }
    // A saved layout's widths summing past an int leave the last one no room.
    TProbeGrid* Wide = Form.AddGrid(4, 3, 300, 80);
    Wide->HandleNeeded();
    // Three widths of 1000000000 make 3000000000, above the 2147483647 that a 32-bit int holds.
    for (int I = 0; I < 3; ++I)
        Wide->SetColWidths(I, 1000000000);
    FitLastColumn(Wide);
    EXPECT_EQ(Wide->GetColWidths(3), 1);
    FitLastColumn(Other);  // no grid: nothing happens
}

}  // namespace
