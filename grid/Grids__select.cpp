// The current cell, the anchor and the view: moves with their leave
// validation, the top-left scroll position, and leaving the grid.
#include "Grids_p.h"

#include "Forms.h"

#include <algorithm>
#include <optional>

// Moves the current cell. An index outside the grid throws; a refusal by SelectCell or
// ValidateCell returns false with the current cell, the anchor and the view as they were.
bool TCustomGrid_::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show) {
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
        InvalidGridOp(SIndexOutOfRange);
    if (!SelectCell(ACol, ARow))
        return false;
    const int OldCol = FCurrent.X;
    const int OldRow = FCurrent.Y;
    // Set before the validation, so that the target is already known while the old cell is
    // checked.
    FTargetCell = {ACol, ARow};
    // The old cell is validated only in an editing grid, on a real move, and when there was a
    // current cell at all (-1 means none).
    if (!Loading() && FOptions.Contains(goEditing) && !RowChanging() && (ACol != OldCol || ARow != OldRow) &&
        OldCol != -1) {
        bool CanLeave = true;
        ValidateCell(OldCol, OldRow, CanLeave);
        if (!CanLeave)
            return false;
    }
    DoBeforeSelectCell(ACol, ARow);
    // Taken before the current cell and the anchor change, as InvalidateSelectionChange compares
    // it with the selection after the move.
    const TGridRect OldSel = Selection();
    FCurrent = {ACol, ARow};
    if (Loading() || !FOptions.Contains(goEditing))
        HideEditor();
    else if (CanShowEditor(ACol, ARow))
        ShowEditor();
    else
        HideEditor();
    // Without range selection the anchor cannot stay behind, whatever the caller asked for.
    if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
        FAnchor = FCurrent;
        if (FOptions.Contains(goRowSelect))
            FAnchor.X = FColCount - 1;
    }
    // With whole rows selected the current cell stands in the first shown column and the anchor in
    // the last one, so the column asked for is not kept.
    if (FOptions.Contains(goRowSelect))
        FCurrent.X = FTopLeft.X;
    if (Show)
        ClampInView(FCurrent);
    InvalidateSelectionChange(OldSel);
    // The selection rectangle may be unchanged and then repaints nothing, so both cells are
    // repainted by themselves.
    if (!FOptions.Contains(goRowSelect)) {
        InvalidateCell(OldCol, OldRow);
        InvalidateCell(ACol, ARow);
    }
    // The notifications come last, when the current cell, the editor and the view are settled; the
    // row's come before the column's.
    if (!Loading()) {
        DoAfterSelectCell(OldCol, OldRow);
        InvalidateOverflow(ARow);
        if (ARow != OldRow) {
            InvalidateOverflow(OldRow);
            RowChanged(OldRow, ARow);
            RowEntered(OldRow, ARow);
        }
        if (ACol != OldCol)
            ColChanged(OldCol, ACol);
    }
    return true;
}

// Under range selection without editing only the anchor moves and the current cell stays.
// Otherwise the whole current cell goes there, if CanMoveToAnchor allows it.
void TCustomGrid_::MoveAnchor(const TGridCoord& NewAnchor) {
    if (FOptions.Contains(goRangeSelect) && !FOptions.Contains(goEditing)) {
        const TGridRect OldSel = Selection();
        FAnchor = NewAnchor;
        if (FOptions.Contains(goRowSelect))
            FAnchor.X = FColCount - 1;
        ClampInView(NewAnchor);
        InvalidateSelectionChange(OldSel);
    } else if (CanMoveToAnchor(NewAnchor)) {
        MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
    }
}

void TCustomGrid_::InvalidateSelectionChange(const TGridRect& OldSel) {
    const TGridRect NewSel = Selection();
    if (NewSel == OldSel)
        return;
    InvalidateRect(OldSel);
    InvalidateRect(NewSel);
}

// UpdateEdit and Click come after the move, so that they meet the new current cell.
void TCustomGrid_::FocusCell(int ACol, int ARow, bool MoveAnchor) {
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
    Click();
}

void TCustomGrid_::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) {
    MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

void TCustomGrid_::SetCol(int Value) {
    if (Value != FCurrent.X)
        FocusCell(Value, FCurrent.Y, true);
}

void TCustomGrid_::SetRow(int Value) {
    if (Value != FCurrent.Y)
        FocusCell(FCurrent.X, Value, true);
}

void TCustomGrid_::SetLeftCol(int Value) {
    if (Value != FTopLeft.X)
        MoveTopLeft(Value, FTopLeft.Y);
}

void TCustomGrid_::SetTopRow(int Value) {
    if (Value != FTopLeft.Y)
        MoveTopLeft(FTopLeft.X, Value);
}

// Scrolls just far enough to show the cell whole, each axis by itself. Without a window handle
// there is no view to move.
void TCustomGrid_::ClampInView(const TGridCoord& Coord) {
    if (!HandleAllocated())
        return;
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    const TGridCoord OldTopLeft = FTopLeft;
    TGridCoord NewTopLeft = FTopLeft;
    // Fixed cells never scroll, so they never move the view.
    if (Coord.X >= FFixedCols) {
        if (Coord.X < FTopLeft.X)
            NewTopLeft.X = Coord.X;
        else if (Coord.X > DrawInfo.Horz.LastFullVisibleCell)
            NewTopLeft.X = CalcMaxCell(DrawInfo.Horz, Coord.X);
    }
    if (Coord.Y >= FFixedRows) {
        // With rows 10 to 17 shown whole, row 8 becomes the top row, while row 20 becomes the last
        // whole one and the top row is 13.
        if (Coord.Y < FTopLeft.Y)
            NewTopLeft.Y = Coord.Y;
        else if (Coord.Y > DrawInfo.Vert.LastFullVisibleCell)
            NewTopLeft.Y = CalcMaxCell(DrawInfo.Vert, Coord.Y);
    }
    if (NewTopLeft == OldTopLeft)
        return;
    // Paints what is pending with the old top-left, before the window contents are shifted.
    Update();
    FTopLeft = NewTopLeft;
    TopLeftMoved(OldTopLeft);
}

// The values are taken as given; ModifyScrollBar clamps its own before the call.
void TCustomGrid_::MoveTopLeft(int ALeft, int ATop) {
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y)
        return;
    Update();
    const TGridCoord OldTopLeft = FTopLeft;
    FTopLeft = {ALeft, ATop};
    TopLeftMoved(OldTopLeft);
}

namespace {

// Pixels between the old and the new first cell of an axis, when both views
// share cells; none when the view moved by a whole page or more.
std::optional<int> ScrollDistance(const TGridAxisDrawInfo& Axis, int OldFirst, int NewFirst) {
    const int Low = std::min(OldFirst, NewFirst);
    const int High = std::max(OldFirst, NewFirst);
    // Only the part after the fixed cells scrolls, so only that part counts as a page.
    const int Visible = Axis.GridExtent - Axis.FixedBoundary;
    int Distance = 0;
    for (int I = Low; I < High; ++I) {
        // With rows of 20, a line of 1 and 100 visible pixels, two rows give 42, while five give
        // 105 and so no distance.
        Distance += Axis.GetExtent(I) + Axis.EffectiveLineWidth;
        if (Distance >= Visible)
            return std::nullopt;
    }
    return NewFirst > OldFirst ? Distance : -Distance;
}

}  // namespace

void TCustomGrid_::TopLeftMoved(const TGridCoord& OldTopLeft) {
    UpdateScrollPos();
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    const std::optional<int> DX = ScrollDistance(DrawInfo.Horz, OldTopLeft.X, FTopLeft.X);
    const std::optional<int> DY = ScrollDistance(DrawInfo.Vert, OldTopLeft.Y, FTopLeft.Y);
    // This tests whether both distances exist, not whether they are nonzero: an axis that stayed
    // has the distance 0 and still allows scrolling. One axis without a distance repaints the
    // whole grid.
    if (DX && DY)
        ScrollData(-*DX, -*DY);
    else
        InvalidateGrid();
    if (FTopLeft.X != OldTopLeft.X) {
        // The current row shows at once where it went.
        InvalidateRect(TGridRect{FFixedCols, FCurrent.Y, FColCount - 1, FCurrent.Y});
        Update();
        if (GetOverflowCol() >= FTopLeft.X)
            InvalidateAllOverflow();
    }
    TopLeftChanged();
}

// ---- leaving the grid ----

bool TCustomGrid_::ValidateCellAndRow(int ACol, int ARow) {
    // No row is the target when the grid itself is left; MoveCurrent puts the real one here.
    FTargetCell.Y = -1;
    bool CanLeave = true;
    ValidateCell(ACol, ARow, CanLeave);
    return CanLeave;
}

// Two checks can refuse the exit, the cell's validation and then the closing of the editor. Each
// takes the focus back, and the inherited exit runs only when both have passed.
void TCustomGrid_::DoExit() {
    if (!ValidateCellAndRow(FCurrent.X, FCurrent.Y)) {
        SetFocus();
        return;
    }
    // A text the column cannot take keeps the focus here too, so that it is
    // neither lost nor stored unchecked.
    if (!FOptions.Contains(goAlwaysShowEditor) && !HideEditor()) {
        SetFocus();
        return;
    }
    InvalidateOverflow(FCurrent.Y);
    TCustomControl::DoExit();
}
