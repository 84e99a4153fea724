// The grid base: construction, counts and fixed counts, options, extents,
// column and row moves, the paint lock and repaint requests.
#include "Grids_p.h"

#include "Forms.h"
#include "KelErrors.h"
#include "KelFiles.h"
#include "KelLook.h"

#include <algorithm>
#include <new>

// Keeps the shape and position state of a grid control and turns changes to it into repaints.
// Setters store a value, call a change hook where there is one, and then ask for a repaint through
// InvalidateGrid, which drops the request while painting is locked or no window exists. Column
// widths, tab stops and row heights stay empty while the defaults apply and are filled on the
// first individual change. Count changes run through ChangeSize, which resizes those arrays and
// pulls the current cell back into range; deletion moves the item to the end and then lowers the
// count.
void InvalidGridOp(const char* Message) { throw EInvalidGridOperation_(Message); }

namespace {

// The extent arrays of the grid: bounded as the platform grid bounds them.
template <class T>
void ResizeExtent(std::vector<T>& Extent, int NewSize, T Default) {
    // Tested before the cast to size_t below, where a negative count would turn into a huge one.
    if (NewSize < 0)
        InvalidGridOp(STooManyDeleted);
    // The largest size accepted is 134217725.
    if (NewSize >= 134217726)
        InvalidGridOp(SGridTooLarge);
    // Running out of memory is rethrown as the program's own exception type, with the original
    // attached.
    try {
        Extent.resize(static_cast<std::size_t>(NewSize), Default);
    } catch (const std::bad_alloc& e) {
        throw EKel(24577, e);
    }
}

// Takes the item out and puts it back so that it ends at ToIndex. Moving 0 to 2 in {a, b, c, d}
// gives {b, c, d} after the erase and {b, c, a, d} after the insert. Both indexes are checked
// before anything changes.
template <class T>
void MoveExtent(std::vector<T>& Extent, int FromIndex, int ToIndex) {
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= static_cast<int>(Extent.size()) ||
        ToIndex >= static_cast<int>(Extent.size()))
        InvalidGridOp(SIndexOutOfRange);
    T Item = Extent[static_cast<std::size_t>(FromIndex)];
    Extent.erase(Extent.begin() + FromIndex);
    Extent.insert(Extent.begin() + ToIndex, Item);
}

// An index after the item at FromIndex went to ToIndex.
void ShiftIndex(int& Index, int FromIndex, int ToIndex) {
    // The moved item takes the new index and those it passed shift by one the other way. For a
    // move from 1 to 3, index 1 becomes 3, 2 becomes 1 and 3 becomes 2; indexes outside that span
    // keep their value.
    if (Index == FromIndex)
        Index = ToIndex;
    else if (FromIndex < ToIndex && Index > FromIndex && Index <= ToIndex)
        --Index;
    else if (FromIndex > ToIndex && Index >= ToIndex && Index < FromIndex)
        ++Index;
}

}  // namespace

TCustomGrid_::TCustomGrid_(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks});
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    FOptions = TGridOptions_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goAutomaticInsertRow,
                             goDrawIndicator};
    FDefaultRowHeight = Screen->PixelsPerInch() == 96 ? 17 : ScalePixels(17) - 2;
    FBtnFaceLineColor = DarkenColor(clBtnFace, 64, false, 0xC0C0C0, true);
    FWindowLineColor = DarkenColor(clWindow, 64, false, 0xC0C0C0, true);
    // The starting size is just the counts times the default extents; grid lines are not added.
    SetBounds(Left(), Top(), FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
    InitializePosition();
}

TCustomGrid_::~TCustomGrid_() {
    StopDragTimer();
    // The editor is a component of the grid; it goes with the others.
    FInplaceEdit = nullptr;
}

// Puts the view and the current cell on the first cell that is not fixed: with 2 fixed columns and
// 1 fixed row that is column 2, row 1. Under goRowSelect the anchor goes to the last column, so
// the selection spans the row.
void TCustomGrid_::InitializePosition() {
    FTopLeft = {FFixedCols, FFixedRows};
    FCurrent = FTopLeft;
    FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect))
        FAnchor.X = FColCount - 1;
}

// Scroll bars and border are window styles read only at creation, which is why SetBorderStyle and
// SetScrollBars recreate the window.
void TCustomGrid_::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_TABSTOP;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        Params.Style |= WS_HSCROLL;
    if (FBorderStyle == bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

void TCustomGrid_::CreateWnd() {
    TCustomControl::CreateWnd();
    UpdateScrollRange();
}

TRect TCustomGrid_::NonClientInsets() const {
    TRect Insets = TCustomControl::NonClientInsets();
    if (FBorderStyle == bsSingle) {
        // Must agree with PaintNonClient, which draws two one-pixel frames for the 3D look and one
        // for the flat look.
        const int Border = Ctl3D() ? 2 : 1;
        Insets.Left += Border;
        Insets.Top += Border;
        Insets.Right += Border;
        Insets.Bottom += Border;
    }
    return Insets;
}

void TCustomGrid_::PaintNonClient(TCanvas* Canvas) {
    if (FBorderStyle != bsSingle)
        return;
    TRect R = Rect(0, 0, Width(), Height());
    if (Ctl3D()) {
        Frame3D(Canvas, R, clBtnShadow, clBtnHighlight, 1);
        Frame3D(Canvas, R, cl3DDkShadow, cl3DLight, 1);
    } else {
        Frame3D(Canvas, R, clWindowFrame, clWindowFrame, 1);
    }
}

// Inside a form the form's active control decides, not the keyboard focus; Focused is asked only
// when there is no parent form.
bool TCustomGrid_::IsActiveControl() const {
    if (TCustomForm* Form = GetParentForm(this))
        return Form->ActiveControl() == this;
    return Focused();
}

// ---- counts ----

void TCustomGrid_::SetColCount(int Value) {
    if (Value == FColCount)
        return;
    if (Value < 1)
        Value = 1;
    if (Value <= FFixedCols)
        SetFixedCols(Value - 1);
    ChangeSize(Value, FRowCount);
    // ChangeSize may have pulled the anchor onto the current cell, so row selection has to be
    // stretched to the last column again.
    if (FOptions.Contains(goRowSelect)) {
        FAnchor.X = FColCount - 1;
        Invalidate();
    }
}

void TCustomGrid_::SetRowCount(int Value) {
    if (Value == FRowCount)
        return;
    if (Value < 1)
        Value = 1;
    // The fixed rows are lowered first so that at least one normal row remains: going down to 2
    // rows with 2 fixed leaves 1 fixed.
    if (Value <= FFixedRows)
        SetFixedRows(Value - 1);
    ChangeSize(FColCount, Value);
}

// Applies new counts as a unit. If any step throws, including the SizeChanged hook, the old counts
// and the cut-off extents are put back, the same steps run again for the old size, and the
// exception goes on to the caller.
void TCustomGrid_::ChangeSize(int NewColCount, int NewRowCount) {
    const int OldColCount = FColCount;
    const int OldRowCount = FRowCount;
    // What shrinking cuts off, so that a failure can put it back.
    std::vector<int> CutWidths, CutHeights;
    std::vector<bool> CutTabStops;
    // Nothing is saved when growing, and a negative count is kept out of the iterator arithmetic;
    // ResizeExtent rejects it later.
    if (!FColWidths.empty() && NewColCount < OldColCount && NewColCount >= 0) {
        CutWidths.assign(FColWidths.begin() + NewColCount, FColWidths.end());
        CutTabStops.assign(FTabStops.begin() + NewColCount, FTabStops.end());
    }
    if (!FRowHeights.empty() && NewRowCount < OldRowCount && NewRowCount >= 0)
        CutHeights.assign(FRowHeights.begin() + NewRowCount, FRowHeights.end());

    // Reads the counts from the members, not from parameters, so the same steps serve both the
    // change and the rollback.
    auto Apply = [this, OldColCount, OldRowCount] {
        if (!FColWidths.empty()) {
            ResizeExtent(FColWidths, FColCount, FDefaultColWidth);
            ResizeExtent(FTabStops, FColCount, true);
        }
        if (!FRowHeights.empty())
            ResizeExtent(FRowHeights, FRowCount, FDefaultRowHeight);
        // With the current column at 4 and a new count of 3, the column becomes min(4, 2) = 2.
        TGridCoord NewCur{std::min(FCurrent.X, FColCount - 1), std::min(FCurrent.Y, FRowCount - 1)};
        if (NewCur != FCurrent)
            MoveCurrent(NewCur.X, NewCur.Y, true, true);
        if (FAnchor != NewCur)
            MoveAnchor(NewCur);
        InvalidateGrid();
        UpdateScrollRange();
        SizeChanged(OldColCount, OldRowCount);
    };

    // The counts must be stored before Apply runs, since it sizes the arrays from them.
    FColCount = NewColCount;
    FRowCount = NewRowCount;
    if (FFixedCols > NewColCount)
        FFixedCols = NewColCount - 1;
    if (FFixedRows > NewRowCount)
        FFixedRows = NewRowCount - 1;
    try {
        Apply();
    } catch (...) {
        FColCount = OldColCount;
        FRowCount = OldRowCount;
        if (!FColWidths.empty()) {
            // The failure may have come before or after this array was resized. Trimming to the
            // new count first makes both cases alike: shrinking from 5 to 3 leaves 3 widths, and
            // the 2 saved ones bring it back to 5. After a failed growth nothing is appended, and
            // Apply trims any surplus.
            FColWidths.resize(std::min<std::size_t>(FColWidths.size(), static_cast<std::size_t>(NewColCount)));
            FColWidths.insert(FColWidths.end(), CutWidths.begin(), CutWidths.end());
            FTabStops.resize(std::min<std::size_t>(FTabStops.size(), static_cast<std::size_t>(NewColCount)));
            FTabStops.insert(FTabStops.end(), CutTabStops.begin(), CutTabStops.end());
        }
        if (!FRowHeights.empty()) {
            FRowHeights.resize(std::min<std::size_t>(FRowHeights.size(), static_cast<std::size_t>(NewRowCount)));
            FRowHeights.insert(FRowHeights.end(), CutHeights.begin(), CutHeights.end());
        }
        Apply();
        throw;
    }
    InvalidateGrid();
}

void TCustomGrid_::SetFixedCols(int Value) {
    if (Value == FFixedCols)
        return;
    // At run time the fixed columns stay as the form made them.
    if (!Designing() && !Loading())
        return;
    if (Value < 0)
        InvalidGridOp(SIndexOutOfRange);
    const int Old = FFixedCols;
    InsertFixedCols(Old, Value);
    if (Value >= FColCount)
        InvalidGridOp(SFixedColTooBig);
    FFixedCols = Value;
    // Changing the fixed columns discards the scroll position and selection, which might otherwise
    // point into the fixed area.
    InitializePosition();
    FixedColsChanged(Old, Value);
    InvalidateGrid();
}

// Unlike SetFixedCols, this also takes effect at run time. The value must stay below the row
// count, so one normal row is always left.
void TCustomGrid_::SetFixedRows(int Value) {
    if (Value == FFixedRows)
        return;
    if (Value < 0)
        InvalidGridOp(SIndexOutOfRange);
    const int Old = FFixedRows;
    InsertFixedRows(Old, Value);
    if (Value >= FRowCount)
        InvalidGridOp(SFixedRowTooBig);
    FFixedRows = Value;
    InitializePosition();
    FixedRowsChanged(Old, Value);
    InvalidateGrid();
}

void TCustomGrid_::SetOptions(TGridOptions_ Value) {
    if (Value == FOptions)
        return;
    // Row selection and a permanently shown editor exclude each other; row selection wins.
    if (Value.Contains(goRowSelect))
        Value.Exclude(goAlwaysShowEditor);
    const TGridOptions_ Old = FOptions;
    FOptions = Value;
    if (!FEditorMode) {
        if (FOptions.Contains(goAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor();
    }
    if (Col() > FColCount - 1)
        SetCol(FColCount - 1);
    if (Row() > FRowCount - 1)
        SetRow(FRowCount - 1);
    if (FOptions.Contains(goRowSelect))
        MoveCurrent(Col(), Row(), true, false);
    if (!Designing() && !Loading()) {
        UpdateScrollRange();
        // Leaving row selection shrinks the selection back to the current column, as the anchor
        // was still at the last one.
        if (Old.Contains(goRowSelect) && !FOptions.Contains(goRowSelect))
            FAnchor.X = Col();
    }
    InvalidateGrid();
}

// ---- extents ----

int TCustomGrid_::GetColWidths(int Index) const {
    // An empty array means that every column has the default width. An index out of range also
    // yields the default instead of an error, unlike in SetColWidths.
    if (FColWidths.empty() || Index < 0 || Index >= FColCount)
        return FDefaultColWidth;
    return FColWidths[static_cast<std::size_t>(Index)];
}

void TCustomGrid_::SetColWidths(int Index, int Value) {
    // Widths and tab stops are created together. ChangeSize and MoveColumn test only FColWidths
    // before touching both, so one must never be filled without the other.
    if (FColWidths.empty()) {
        ResizeExtent(FColWidths, FColCount, FDefaultColWidth);
        ResizeExtent(FTabStops, FColCount, true);
    }
    if (Index < 0 || Index >= FColCount)
        InvalidGridOp(SIndexOutOfRange);
    if (Value == FColWidths[static_cast<std::size_t>(Index)])
        return;
    FColWidths[static_cast<std::size_t>(Index)] = Value;
    ColWidthsChanged();
    InvalidateGrid();
}

int TCustomGrid_::GetRowHeights(int Index) const {
    if (FRowHeights.empty() || Index < 0 || Index >= FRowCount)
        return FDefaultRowHeight;
    return FRowHeights[static_cast<std::size_t>(Index)];
}

void TCustomGrid_::SetRowHeights(int Index, int Value) {
    if (FRowHeights.empty())
        ResizeExtent(FRowHeights, FRowCount, FDefaultRowHeight);
    if (Index < 0 || Index >= FRowCount)
        InvalidGridOp(SIndexOutOfRange);
    if (Value == FRowHeights[static_cast<std::size_t>(Index)])
        return;
    InvalidateGrid();
    FRowHeights[static_cast<std::size_t>(Index)] = Value;
    RowHeightsChanged();
}

// Without stored values, or outside their range, a column counts as a tab stop.
bool TCustomGrid_::GetTabStops(int Index) const {
    if (FTabStops.empty() || Index < 0 || Index >= static_cast<int>(FTabStops.size()))
        return true;
    return FTabStops[static_cast<std::size_t>(Index)];
}

// Drops all individual widths, and the tab stops with them, so that every column takes the new
// default.
void TCustomGrid_::SetDefaultColWidth(int Value) {
    FColWidths.clear();
    FTabStops.clear();
    FDefaultColWidth = Value;
    ColWidthsChanged();
    InvalidateGrid();
}

void TCustomGrid_::SetDefaultRowHeight(int Value) {
    FRowHeights.clear();
    FDefaultRowHeight = Value;
    RowHeightsChanged();
    InvalidateGrid();
}

// ---- looks ----

void TCustomGrid_::SetFixedColor(TColor Value) {
    if (Value == FFixedColor)
        return;
    FFixedColor = Value;
    InvalidateGrid();
}

void TCustomGrid_::SetGridLineWidth(int Value) {
    if (Value == FGridLineWidth)
        return;
    FGridLineWidth = Value;
    InvalidateGrid();
}

void TCustomGrid_::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomGrid_::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars)
        return;
    FScrollBars = Value;
    RecreateWnd();
}

void TCustomGrid_::SetDefaultDrawing(bool Value) {
    if (Value == FDefaultDrawing)
        return;
    FDefaultDrawing = Value;
    InvalidateGrid();
}

// ---- structure ----

void TCustomGrid_::MoveColumn(int FromIndex, int ToIndex, bool ByUser) {
    if (FromIndex == ToIndex)
        return;
    if (!FColWidths.empty()) {
        MoveExtent(FColWidths, FromIndex, ToIndex);
        MoveExtent(FTabStops, FromIndex, ToIndex);
    }
    // The current cell, the anchor and the editor's column follow their contents, so the same data
    // stays selected after the move.
    ShiftIndex(FCurrent.X, FromIndex, ToIndex);
    ShiftIndex(FAnchor.X, FromIndex, ToIndex);
    // -1 marks that no column is held for the editor and must not be shifted.
    if (FInplaceCol != -1)
        ShiftIndex(FInplaceCol, FromIndex, ToIndex);
    if (FOptions.Contains(goRowSelect))
        FAnchor.X = FColCount - 1;
    // Only the columns between the two positions change their place, so only that band is
    // repainted, from row 0 down past the last visible row.
    InvalidateRect(TGridRect{std::min(FromIndex, ToIndex), 0, std::max(FromIndex, ToIndex),
                             TopRow() + VisibleRowCount()});
    ColumnMoved(FromIndex, ToIndex, ByUser);
    if (!FColWidths.empty())
        ColWidthsChanged();
    UpdateEdit();
}

void TCustomGrid_::MoveRow(int FromIndex, int ToIndex, bool ByUser) {
    // Equal indexes skip only the array move; RowMoved is still called, whereas MoveColumn returns
    // at once.
    if (!FRowHeights.empty() && FromIndex != ToIndex)
        MoveExtent(FRowHeights, FromIndex, ToIndex);
    // A deletion leaves the current row index where it was.
    if (ByUser) {
        ShiftIndex(FCurrent.Y, FromIndex, ToIndex);
        ShiftIndex(FAnchor.Y, FromIndex, ToIndex);
        if (FInplaceRow != -1)
            ShiftIndex(FInplaceRow, FromIndex, ToIndex);
    }
    RowMoved(FromIndex, ToIndex, ByUser);
    if (!FRowHeights.empty())
        RowHeightsChanged();
    if (ByUser)
        UpdateEdit();
}

// Deleting column 1 of 5 moves it to index 4 and lowers the count to 4, which cuts off its width
// there. SetColCount keeps at least one column.
void TCustomGrid_::DeleteColumn(int ACol) {
    MoveColumn(ACol, FColCount - 1, false);
    SetColCount(FColCount - 1);
}

// Passing false for ByUser keeps the current row index; if it then lies past the end, ChangeSize
// pulls it back.
void TCustomGrid_::DeleteRow(int ARow) {
    MoveRow(ARow, FRowCount - 1, false);
    SetRowCount(FRowCount - 1);
}

// ---- paint lock and repaint requests ----

void TCustomGrid_::SetPaintLock(bool Value) {
    if (Value == FPaintLock)
        return;
    FPaintLock = Value;
    if (!Value) {
        Invalidate();
        Update();
    }
}

void TCustomGrid_::InvalidateGrid() {
    if (FPaintLock || !HandleAllocated())
        return;
    Invalidate();
}

void TCustomGrid_::InvalidateRect(const TGridRect& ARect) {
    if (FPaintLock || !HandleAllocated())
        return;
    // Takes cell coordinates, both corners included, and converts them to client pixels for the
    // request.
    InvalidateClientRect(GridRectToScreenRect(ARect, true));
}

void TCustomGrid_::InvalidateCell(int ACol, int ARow) { InvalidateRect(TGridRect{ACol, ARow, ACol, ARow}); }

void TCustomGrid_::InvalidateCol(int ACol) {
    // Tested here as well as in InvalidateRect, so that the visible row count is not worked out
    // without a window. InvalidateRow does the same for columns.
    if (!HandleAllocated())
        return;
    InvalidateRect(TGridRect{ACol, 0, ACol, TopRow() + VisibleRowCount()});
}

void TCustomGrid_::InvalidateRow(int ARow) {
    if (!HandleAllocated())
        return;
    InvalidateRect(TGridRect{0, ARow, LeftCol() + VisibleColCount(), ARow});
}
