// Geometry of the grid: the draw info of both axes, cells to client
// rectangles, client points to cells, and the largest top-left.
#include "Grids_p.h"

#include <algorithm>

namespace {

// Turns column widths, row heights, line width and scroll position into pixel geometry, and back
// again from pixels to cells. Each axis is worked out separately and in the same way: the fixed
// cells are measured first, then the scrollable cells are laid out behind them until the client
// extent is used up. Rectangle lookup, hit testing, visible counts and the scroll limit read the
// resulting draw info, which is rebuilt from the grid's current fields on each call and not
// cached. The axis holds a pointer to the grid's own extent vector, so a draw info must not
// outlive a change to that vector.
void CalcFixedAxis(TGridAxisDrawInfo& Axis, bool Lines, int LineWidth, int FixedCount, int FirstCell, int CellCount,
                   const std::vector<int>& Extents, int DefaultExtent) {
    Axis.EffectiveLineWidth = Lines ? LineWidth : 0;
    Axis.FixedCellCount = FixedCount;
    Axis.FirstGridCell = FirstCell;
    Axis.GridCellCount = CellCount;
    Axis.Extents = Extents.empty() ? nullptr : &Extents;
    Axis.DefaultExtent = DefaultExtent;
    Axis.FixedBoundary = 0;
    for (int I = 0; I < FixedCount; ++I)
        Axis.FixedBoundary += Axis.GetExtent(I) + Axis.EffectiveLineWidth;
}

// Needs FixedBoundary, so CalcFixedAxis must have run on the axis. With a fixed boundary of 50,
// cells of 64, lines of 1 and an extent of 200, the boundary goes 115, 180, 245; the third cell
// overruns, so GridBoundary becomes 200 and FullVisBoundary stays 180.
void CalcAxis(TGridAxisDrawInfo& Axis, int UseExtent) {
    Axis.GridExtent = UseExtent;
    Axis.GridBoundary = Axis.FixedBoundary;
    Axis.FullVisBoundary = Axis.FixedBoundary;
    // Preset so that a first cell wider than the client area still counts as the last fully
    // visible one.
    Axis.LastFullVisibleCell = Axis.FirstGridCell;
    for (int I = Axis.FirstGridCell; I < Axis.GridCellCount; ++I) {
        Axis.GridBoundary += Axis.GetExtent(I) + Axis.EffectiveLineWidth;
        // The extra line width lets a cell count as fully visible when only its trailing line
        // falls outside.
        if (Axis.GridBoundary > Axis.GridExtent + Axis.EffectiveLineWidth) {
            Axis.GridBoundary = Axis.GridExtent;
            break;
        }
        Axis.LastFullVisibleCell = I;
        Axis.FullVisBoundary = Axis.GridBoundary;
    }
}

// Client coordinate of the leading edge of a cell; 0 when it is not visible.
int LinePos(const TGridAxisDrawInfo& Axis, int Line) {
    int Start = 0;
    int Cell = 0;
    if (Line < Axis.FixedCellCount) {
        Start = 0;
        Cell = 0;
    } else if (Line >= Axis.FirstGridCell) {
        Start = Axis.FixedBoundary;
        Cell = Axis.FirstGridCell;
    } else {
        // Cells scrolled away between the fixed ones and the first grid cell have no position.
        return 0;
    }
    for (; Cell < Line; ++Cell) {
        Start += Axis.GetExtent(Cell) + Axis.EffectiveLineWidth;
        if (Start > Axis.GridExtent)
            return 0;
    }
    return Start;
}

// Projects the cell range Min..Max onto client coordinates, clipped to what is on screen; false
// when the whole range is scrolled out behind the fixed cells.
bool CalcScreenAxis(const TGridAxisDrawInfo& Axis, int Min, int Max, int& ScreenMin, int& ScreenMax,
                    bool IncludeLine) {
    if (Min >= Axis.FixedCellCount && Min < Axis.FirstGridCell) {
        if (Max < Axis.FirstGridCell)
            return false;
        // The range starts out of sight but reaches the visible part, so it is cut to its visible
        // start.
        Min = Axis.FirstGridCell;
    }
    if (Max > Axis.LastFullVisibleCell) {
        Max = Axis.LastFullVisibleCell;
        // One cell past the last full one may be partly visible. It is taken in, and given up
        // again if its leading edge lies beyond the extent.
        if (Max < Axis.GridCellCount - 1)
            ++Max;
        if (LinePos(Axis, Max) == 0)
            --Max;
    }
    ScreenMin = LinePos(Axis, Min);
    ScreenMax = LinePos(Axis, Max);
    // LinePos also gives 0 for a cell that really starts at 0. Min and Max are then the same cell,
    // so measuring from Min gives the right edge.
    if (ScreenMax == 0)
        ScreenMax = ScreenMin + Axis.GetExtent(Min);
    else
        ScreenMax += Axis.GetExtent(Max);
    if (ScreenMax > Axis.GridExtent)
        ScreenMax = Axis.GridExtent;
    // Added after the clipping, so the result may pass the extent by one line width.
    if (IncludeLine)
        ScreenMax += Axis.EffectiveLineWidth;
    return true;
}

// The cell of an axis under a client coordinate; a cell owns the line after it.
int CalcCoord(const TGridAxisDrawInfo& Axis, int N) {
    int Start = 0;
    int First = 0;
    // Coordinates beyond the fixed part start at the first scrolled cell. With a fixed boundary of
    // 41, first cell 5, widths of 64 and lines of 1, 41 to 105 hit cell 5 and 106 hits cell 6.
    if (N >= Axis.FixedBoundary) {
        Start = Axis.FixedBoundary;
        First = Axis.FirstGridCell;
    }
    for (int I = First; I < Axis.GridCellCount; ++I) {
        Start += Axis.GetExtent(I) + Axis.EffectiveLineWidth;
        if (N < Start)
            return I;
    }
    // Reached only when the point lies after the last cell.
    return -1;
}

}  // namespace

// The smallest first cell that still shows Last in full, found by walking back from Last. With an
// extent of 200, lines of 1, a fixed boundary of 51, cells of 64 and Last 9, the room left goes
// 136, 71, 6, so the result is 8. If not even Last fits, Last itself is returned.
int CalcMaxCell(const TGridAxisDrawInfo& Axis, int Last) {
    int Result = Last;
    int Line = Axis.GridExtent + Axis.EffectiveLineWidth;
    for (int I = Last; I >= Axis.FixedCellCount; --I) {
        Line -= Axis.GetExtent(I) + Axis.EffectiveLineWidth;
        if (Line < Axis.FixedBoundary)
            break;
        Result = I;
    }
    return Result;
}

// Grid rectangles include their right and bottom cells.
bool PointInGridRect(int Col, int Row, const TGridRect& Rect) {
    return Col >= Rect.Left && Col <= Rect.Right && Row >= Rect.Top && Row <= Rect.Bottom;
}

void TCustomGrid_::CalcDrawInfoXY(TGridDrawInfo& DrawInfo, int UseWidth, int UseHeight) const {
    // Either line option reserves the line width on the whole axis, fixed and scrollable cells
    // alike.
    CalcFixedAxis(DrawInfo.Horz, FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine), FGridLineWidth,
                  FFixedCols, FTopLeft.X, FColCount, FColWidths, FDefaultColWidth);
    CalcFixedAxis(DrawInfo.Vert, FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine), FGridLineWidth,
                  FFixedRows, FTopLeft.Y, FRowCount, FRowHeights, FDefaultRowHeight);
    CalcAxis(DrawInfo.Horz, UseWidth);
    CalcAxis(DrawInfo.Vert, UseHeight);
}

void TCustomGrid_::CalcDrawInfo(TGridDrawInfo& DrawInfo) const { CalcDrawInfoXY(DrawInfo, ClientWidth(), ClientHeight()); }

TRect TCustomGrid_::GridRectToScreenRect(const TGridRect& GridRect, bool IncludeLine) const {
    TRect Screen;
    if (GridRect.Left > GridRect.Right || GridRect.Top > GridRect.Bottom)
        return Screen;
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    // The one cell past the last full one is let through because it may be partly visible.
    if (GridRect.Left > DrawInfo.Horz.LastFullVisibleCell + 1 || GridRect.Top > DrawInfo.Vert.LastFullVisibleCell + 1)
        return Screen;
    // The horizontal call may already have filled Left and Right when the vertical one fails,
    // hence the fresh rectangle.
    if (!CalcScreenAxis(DrawInfo.Horz, GridRect.Left, GridRect.Right, Screen.Left, Screen.Right, IncludeLine) ||
        !CalcScreenAxis(DrawInfo.Vert, GridRect.Top, GridRect.Bottom, Screen.Top, Screen.Bottom, IncludeLine))
        return TRect{};
    return Screen;
}

TRect TCustomGrid_::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const {
    TGridRect GridRect{std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight),
                       std::max(ATop, ABottom)};
    return GridRectToScreenRect(GridRect, false);
}

TRect TCustomGrid_::CellRect(int ACol, int ARow) const { return BoxRect(ACol, ARow, ACol, ARow); }

TGridCoord TCustomGrid_::MouseCoord(int X, int Y) const {
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    // Both coordinates are valid or both are -1, so callers can test either one.
    TGridCoord Result{CalcCoord(DrawInfo.Horz, X), -1};
    if (Result.X >= 0) {
        Result.Y = CalcCoord(DrawInfo.Vert, Y);
        if (Result.Y < 0)
            Result.X = -1;
    }
    return Result;
}

TGridCoord TCustomGrid_::CalcMaxTopLeft(const TGridDrawInfo& DrawInfo) const {
    return {CalcMaxCell(DrawInfo.Horz, FColCount - 1), CalcMaxCell(DrawInfo.Vert, FRowCount - 1)};
}

int TCustomGrid_::VisibleColCount() const {
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    // Fixed columns are not counted. With the left column at 5 and the last full one at 7 the
    // result is 3; it does not fall below 1, because CalcAxis starts its last full cell at the
    // first.
    return DrawInfo.Horz.LastFullVisibleCell - FTopLeft.X + 1;
}

int TCustomGrid_::VisibleRowCount() const {
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    return DrawInfo.Vert.LastFullVisibleCell - FTopLeft.Y + 1;
}

int TCustomGrid_::LastFullVisibleCol() const {
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    return DrawInfo.Horz.LastFullVisibleCell;
}

// The current cell and the anchor are opposite corners in either order, so they are sorted here to
// keep Left <= Right and Top <= Bottom.
TGridRect TCustomGrid_::Selection() const {
    return {std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y), std::max(FCurrent.X, FAnchor.X),
            std::max(FCurrent.Y, FAnchor.Y)};
}
