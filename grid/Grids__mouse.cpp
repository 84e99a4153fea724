// The grid's mouse: selecting, sizing and moving columns and rows, the
// drag timer that scrolls while the pointer is outside, and the lines shown
// while sizing or moving.
#include "Grids_p.h"

#include "Forms.h"

namespace {

// Runs each drag as a small state machine around FGridState: MouseDown chooses the state,
// MouseMove and DragTimer act on it, and MouseUp completes the action and returns to gsNormal.
// FHitTest holds the last pointer position, so the timer can go on while no mouse messages come.
// DrawSizingLine and DrawMove are toggles, showing the line on one call and removing it on the
// next, so their calls have to stay paired. They only record a rectangle and invalidate it; the
// painting happens later.
constexpr UINT_PTR DragTimerId = 1;
// In milliseconds, as SetTimer takes it. A tick moves a selection by at most one cell on each
// axis, so this sets the scrolling speed.
constexpr UINT DragTimerInterval = 60;

// Whether the point lies in a sizing zone of the axis: after each shown
// cell, and at the end of the grid's extent.
bool SizingZoneHit(const TGridAxisDrawInfo& Axis, int Pos, int& Index, int& SizingPos, int& SizingOfs) {
    const int LineWidth = Axis.EffectiveLineWidth;
    int Range = LineWidth;
    int Back = 0;
    if (Range < 7) {
        Range = 7;
        Back = (Range - LineWidth) >> 1;
    }
    int Line = Axis.FixedBoundary;
    for (int I = Axis.FirstGridCell; I < Axis.GridCellCount; ++I) {
        Line += Axis.GetExtent(I);
        // A cell whose far edge lies beyond the boundary is cut off, so that edge can't be
        // grabbed; the test after the loop deals with this case.
        if (Line > Axis.GridBoundary)
            break;
        if (Pos >= Line - Back && Pos <= Line - Back + Range) {
            Index = I;
            SizingPos = Line;
            // The distance from pointer to border is kept so that the line doesn't jump: a press
            // at 98 on a border at 100 stores 2, which MouseMove adds back.
            SizingOfs = Line - Pos;
            return true;
        }
        Line += LineWidth;
    }
    // The cells reach the end of the extent, so its edge stands in for the border of the cell
    // after the last full one. With cell 6 the last full one of 10, Index is 7; with only 7 cells
    // it is held at 6.
    if (Axis.GridBoundary == Axis.GridExtent && Pos >= Axis.GridExtent - Back && Pos <= Axis.GridExtent) {
        Index = std::min(Axis.LastFullVisibleCell + 1, Axis.GridCellCount - 1);
        SizingPos = Axis.GridExtent;
        SizingOfs = Axis.GridExtent - Pos;
        return true;
    }
    return false;
}

}  // namespace

void TCustomGrid_::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                   const TGridDrawInfo& DrawInfo) const {
    // SizingPos and SizingOfs are written only on a hit, so they mean something only when State
    // isn't gsNormal.
    State = gsNormal;
    Index = -1;
    const bool ColSizing = FOptions.Contains(goColSizing) || Designing();
    const bool RowSizing = FOptions.Contains(goRowSizing) || Designing();
    // Columns are sized from the title band and rows from the fixed columns. The corner where the
    // bands meet sizes neither.
    if (ColSizing && X >= DrawInfo.Horz.FixedBoundary && Y < DrawInfo.Vert.FixedBoundary) {
        if (SizingZoneHit(DrawInfo.Horz, X, Index, SizingPos, SizingOfs))
            State = gsColSizing;
    } else if (RowSizing && Y >= DrawInfo.Vert.FixedBoundary && X < DrawInfo.Horz.FixedBoundary) {
        if (SizingZoneHit(DrawInfo.Vert, Y, Index, SizingPos, SizingOfs))
            State = gsRowSizing;
    }
}

void TCustomGrid_::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    HideEdit();
    if (!Designing() && CanFocus()) {
        SetFocus();
        // Another control kept the focus (its validation refused).
        if (!IsActiveControl()) {
            SetMouseCapture(false);
            return;
        }
    }
    FHitTest = {X, Y};
    // Tells the catch block that the line was toggled on, so that it toggles it off exactly once.
    bool MoveLineDrawn = false;
    try {
        if (Button == mbLeft && Shift.Contains(ssDouble)) {
            DblClick();
        } else if (Button == mbLeft) {
            TGridDrawInfo DrawInfo;
            CalcDrawInfo(DrawInfo);
            // Sizing is tested before the cell, so a press near a border never selects or moves.
            // It returns at once, and the inherited MouseDown isn't called.
            CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, DrawInfo);
            if (FGridState == gsColSizing || FGridState == gsRowSizing) {
                DrawSizingLine(DrawInfo);
                return;
            }
            const TGridCoord Cell = MouseCoord(X, Y);
            if (Cell.X >= FFixedCols && Cell.Y >= FFixedRows) {
                if (FOptions.Contains(goEditing)) {
                    // With goEditing a press doesn't start a drag selection: on the current cell
                    // it opens the editor if allowed, elsewhere it moves there first.
                    if (Cell == FCurrent) {
                        if (CanShowEditor(Cell.X, Cell.Y))
                            ShowEditor();
                    } else {
                        MoveCurrent(Cell.X, Cell.Y, true, true);
                        UpdateEdit();
                    }
                    Click();
                } else {
                    // The state is set along with the timer because DragTimer ignores ticks in
                    // other states.
                    FGridState = gsSelecting;
                    StartDragTimer();
                    if (Shift.Contains(ssShift))
                        MoveAnchor(Cell);
                    else
                        MoveCurrent(Cell.X, Cell.Y, true, true);
                }
            } else if (FOptions.Contains(goRowMoving) && Cell.X >= 0 && Cell.X < FFixedCols &&
                       Cell.Y >= FFixedRows) {
                FGridState = gsRowMoving;
                // Source and target start equal, so a release without movement leaves the order
                // unchanged.
                FMoveIndex = FMovePos = Cell.Y;
                Update();
                DrawMove(msDown);
                MoveLineDrawn = true;
                StartDragTimer();
            } else if (FOptions.Contains(goColMoving) && Cell.Y >= 0 && Cell.Y < FFixedRows &&
                       Cell.X >= FFixedCols && CanStartColumnMove(X, Y)) {
                FGridState = gsColMoving;
                FMoveIndex = FMovePos = Cell.X;
                Update();
                DrawMove(msDown);
                MoveLineDrawn = true;
                StartDragTimer();
            }
        }
        TCustomControl::MouseDown(Button, Shift, X, Y);
    } catch (...) {
        if (MoveLineDrawn) {
            DrawMove(msUp);
            StopDragTimer();
            FGridState = gsNormal;
        }
        throw;
    }
}

void TCustomGrid_::MouseMove(TShiftState Shift, int X, int Y) {
    FHitTest = {X, Y};
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    switch (FGridState) {
    case gsSelecting:
    case gsColMoving:
    case gsRowMoving: {
        const TGridCoord Cell = MouseCoord(X, Y);
        // One cell past the last full one is accepted, so the partly shown cell at the edge can be
        // reached. Positions over the fixed cells are left to DragTimer, which has no such test.
        if (Cell.X >= FFixedCols && Cell.Y >= FFixedRows && Cell.X <= DrawInfo.Horz.LastFullVisibleCell + 1 &&
            Cell.Y <= DrawInfo.Vert.LastFullVisibleCell + 1) {
            if (FGridState == gsSelecting) {
                if (Cell != FAnchor)
                    MoveAnchor(Cell);
            } else if (FGridState == gsColMoving) {
                MoveAndScroll(X, Cell.X, DrawInfo, DrawInfo.Horz, SB_HORZ, {X, Y});
            } else {
                MoveAndScroll(Y, Cell.Y, DrawInfo, DrawInfo.Vert, SB_VERT, {X, Y});
            }
        }
        break;
    }
    case gsRowSizing:
    case gsColSizing:
        // The first call removes the line at its old place, the second shows it at the new one.
        // Without the pair the line would blink off on every other move.
        DrawSizingLine(DrawInfo);
        FSizingPos = (FGridState == gsRowSizing ? Y : X) + FSizingOfs;
        DrawSizingLine(DrawInfo);
        break;
    default: {
        // The split cursor over a border that a press would size.
        TGridState State = gsNormal;
        int Index = 0, Pos = 0, Ofs = 0;
        CalcSizingState(X, Y, State, Index, Pos, Ofs, DrawInfo);
        const TCursor Wanted = State == gsColSizing ? crHSplit : State == gsRowSizing ? crVSplit : FUserCursor;
        if (Cursor() != Wanted) {
            // A split cursor is never saved as the user's, otherwise leaving the border would
            // restore the split cursor.
            if (Cursor() != crHSplit && Cursor() != crVSplit)
                FUserCursor = Cursor();
            SetCursor(State == gsNormal ? FUserCursor : Wanted);
        }
        break;
    }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid_::MoveAndScroll(int Mouse, int CellHit, TGridDrawInfo& DrawInfo, TGridAxisDrawInfo& Axis,
                                 int ScrollBar, const TPoint&) {
    if (CellHit == FMovePos)
        return;
    // The target is already the first movable cell and the pointer is still before it, so there is
    // nothing to scroll to. The next test does the same at the far end.
    if (FMovePos == Axis.FixedCellCount && Mouse < Axis.FixedBoundary)
        return;
    if (FMovePos == Axis.GridCellCount - 1 && Mouse > Axis.GridBoundary)
        return;
    // Removes the line at the old target before any scrolling; the call at the end shows it at the
    // new one.
    DrawMove(msMove);
    if (Mouse < Axis.FixedBoundary) {
        if (FMovePos > Axis.FixedCellCount) {
            ModifyScrollBar(ScrollBar, SB_LINEUP, 0);
            Update();
            // Axis refers into DrawInfo, so this refresh also updates the FirstGridCell read
            // below. If the scroll takes it from 5 to 4, the target becomes 4.
            CalcDrawInfo(DrawInfo);
        }
        CellHit = Axis.FirstGridCell;
    } else if (Mouse >= Axis.FullVisBoundary) {
        // Scrolls only once the target has reached the last full cell; before that, the target
        // just jumps there.
        if (FMovePos == Axis.LastFullVisibleCell && FMovePos < Axis.GridCellCount - 1) {
            ModifyScrollBar(ScrollBar, SB_LINEDOWN, 0);
            Update();
            CalcDrawInfo(DrawInfo);
        }
        CellHit = Axis.LastFullVisibleCell;
    } else if (CellHit < 0) {
        CellHit = FMovePos;
    }
    FMovePos = CellHit;
    DrawMove(msMove);
}

void TCustomGrid_::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Resets the state when the function is left, by an exception too. It must not happen sooner,
    // since the cases and the MouseMove call below still read FGridState.
    struct NormalAfter {
        TGridState& State;
        ~NormalAfter() { State = gsNormal; }
    } Guard{FGridState};
    switch (FGridState) {
    case gsSelecting:
        // Takes the release point into the selection, which works only while the state is still
        // gsSelecting.
        MouseMove(Shift, X, Y);
        StopDragTimer();
        UpdateEdit();
        Click();
        break;
    case gsRowSizing:
    case gsColSizing: {
        TGridDrawInfo DrawInfo;
        CalcDrawInfo(DrawInfo);
        DrawSizingLine(DrawInfo);
        const TGridAxisDrawInfo& Axis = FGridState == gsColSizing ? DrawInfo.Horz : DrawInfo.Vert;
        // Finds the near edge of the sized cell. With a fixed boundary of 20, one cell of 50
        // before it and lines of 1, Start is 71; a line dropped at 141 then gives a size of 70.
        int Start = Axis.FixedBoundary;
        for (int I = Axis.FirstGridCell; I < FSizingIndex; ++I)
            Start += Axis.GetExtent(I) + Axis.EffectiveLineWidth;
        const int NewSize = FSizingPos - Start;
        // A line dropped at or before the near edge, or one pixel past it, changes nothing.
        if (NewSize > 1) {
            if (FGridState == gsColSizing) {
                ColumnSizedByUser(FSizingIndex);
                ColumnResized(static_cast<Word>(FSizingIndex), static_cast<Word>(NewSize));
                SetColWidths(FSizingIndex, NewSize);
                DoColMouseResize(FSizingIndex);
            } else {
                SetRowHeights(FSizingIndex, NewSize);
            }
        }
        break;
    }
    case gsColMoving:
    case gsRowMoving:
        DrawMove(msUp);
        StopDragTimer();
        if (FMovePos != FMoveIndex) {
            if (FGridState == gsColMoving) {
                ColumnMovedByUser(FMoveIndex);
                MoveColumn(FMoveIndex, FMovePos, true);
            } else {
                MoveRow(FMoveIndex, FMovePos, true);
            }
        }
        UpdateEdit();
        break;
    default: UpdateEdit(); break;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- the lines shown while sizing and moving ----

void TCustomGrid_::DrawSizingLine(const TGridDrawInfo& DrawInfo) {
    // Drawn twice the line is gone, as an inverted line on the screen was.
    if (FSizingLineShown) {
        // Removal uses the stored rectangle, so FSizingPos may have changed since the line was
        // shown.
        FSizingLineShown = false;
        InvalidateClientRect(FSizingLineRect);
        return;
    }
    if (FGridState == gsColSizing)
        FSizingLineRect = {FSizingPos, 0, FSizingPos + 1, DrawInfo.Vert.GridBoundary};
    else
        FSizingLineRect = {0, FSizingPos, DrawInfo.Horz.GridBoundary, FSizingPos + 1};
    FSizingLineShown = true;
    InvalidateClientRect(FSizingLineRect);
}

void TCustomGrid_::DrawMove(TRowMovingState Phase) {
    // Comes before the toggle, so it is called when the line is removed as well as when it is
    // shown. One row step therefore reports msMove twice, for the old target and then the new.
    if (FGridState == gsRowMoving)
        DoRowMoving(FMovePos, Phase, FMovePos <= FMoveIndex);
    if (FMoveLineShown) {
        FMoveLineShown = false;
        InvalidateClientRect(FMoveLineRect);
        return;
    }
    constexpr int Half = 2;
    if (FGridState == gsColMoving) {
        const TRect R = BoxRect(FMovePos, 0, FMovePos, 0);
        // The line marks the side on which the column will land: moving 2 to 5 puts it at the
        // right edge of 5, moving 5 to 2 at the left edge of 2.
        const int X = FMovePos > FMoveIndex ? R.Right : R.Left;
        FMoveLineRect = {X - Half, 0, X + Half + 1, ClientHeight()};
    } else {
        const TRect R = BoxRect(0, FMovePos, 0, FMovePos);
        const int Y = FMovePos > FMoveIndex ? R.Bottom : R.Top;
        FMoveLineRect = {0, Y - Half, ClientWidth(), Y + Half + 1};
    }
    FMoveLineShown = true;
    InvalidateClientRect(FMoveLineRect);
}

// ---- the drag timer ----

void TCustomGrid_::StartDragTimer() {
    if (!HandleAllocated())
        return;
    SetTimer(Handle(), DragTimerId, DragTimerInterval);
    FDragTimerOn = true;
}

void TCustomGrid_::StopDragTimer() {
    if (!FDragTimerOn)
        return;
    FDragTimerOn = false;
    if (HandleAllocated())
        KillTimer(Handle(), DragTimerId);
}

void TCustomGrid_::DragTimer() {
    // A tick already queued can still arrive after KillTimer, when the drag is over.
    if (FGridState != gsSelecting && FGridState != gsRowMoving && FGridState != gsColMoving)
        return;
    const TPoint P = FHitTest;
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    const TGridCoord Cell = MouseCoord(P.X, P.Y);
    if (FGridState == gsSelecting) {
        // The axes are tested separately, so a pointer beyond a corner scrolls both ways at once.
        TGridScrollDirection Direction;
        if (P.X < DrawInfo.Horz.FixedBoundary)
            Direction.Include(sdLeft);
        else if (P.X > DrawInfo.Horz.FullVisBoundary)
            Direction.Include(sdRight);
        if (P.Y < DrawInfo.Vert.FixedBoundary)
            Direction.Include(sdUp);
        else if (P.Y > DrawInfo.Vert.FullVisBoundary)
            Direction.Include(sdDown);
        if (!Direction.Empty())
            TimedScroll(Direction);
    } else if (FGridState == gsColMoving) {
        MoveAndScroll(P.X, Cell.X, DrawInfo, DrawInfo.Horz, SB_HORZ, P);
    } else {
        MoveAndScroll(P.Y, Cell.Y, DrawInfo, DrawInfo.Vert, SB_VERT, P);
    }
}

void TCustomGrid_::TimedScroll(TGridScrollDirection Direction) {
    TGridCoord NewAnchor = FAnchor;
    // Each step stops at the edge of the movable cells: in a grid of 10 columns, an anchor at
    // column 9 stays there under sdRight.
    if (Direction.Contains(sdLeft) && NewAnchor.X > FFixedCols)
        --NewAnchor.X;
    if (Direction.Contains(sdRight) && NewAnchor.X < FColCount - 1)
        ++NewAnchor.X;
    if (Direction.Contains(sdUp) && NewAnchor.Y > FFixedRows)
        --NewAnchor.Y;
    if (Direction.Contains(sdDown) && NewAnchor.Y < FRowCount - 1)
        ++NewAnchor.Y;
    if (NewAnchor != FAnchor)
        MoveAnchor(NewAnchor);
}
