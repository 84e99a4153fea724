// The grid's scroll bars: ranges fixed at 0..127 (in pixels for a grid of
// one column), thumbs following the top-left, scroll commands, and the
// window contents scrolled with the view.
#include "Grids_p.h"

#include "Conversions.h"

namespace {

// Thumb position of a first shown cell within Min .. Max.
int ThumbOf(int First, int Min, int Max) { return Max > Min ? MulDiv(First - Min, 127, Max - Min) : 0; }

bool HasHorz(TScrollStyle S) { return S == ssHorizontal || S == ssBoth; }
bool HasVert(TScrollStyle S) { return S == ssVertical || S == ssBoth; }

}  // namespace

// Fits both bars to the current columns, rows and window size, pulls the view back when it stands
// past its last position, then sets the thumbs. TopLeftMoved runs once at the end, and only when
// the view really moved.
void TCustomGrid_::UpdateScrollRange() {
    if (FScrollBars == ssNone || !HandleAllocated())
        return;
    const TGridCoord OldTopLeft = FTopLeft;
    const TScrollStyle OldScrollBars = FScrollBars;
    int Width = ClientWidth();
    int Height = ClientHeight();
    // A shown bar has already been taken off the client size. Adding it back starts the sums from
    // the size the grid would have without bars.
    if (ScrollBarShown(SB_VERT))
        Width += ScrollBarSize();
    if (ScrollBarShown(SB_HORZ))
        Height += ScrollBarSize();
    {
        // Showing or hiding a bar resizes the grid, which asks here again.
        struct RestoreBars {
            TScrollStyle& Bars;
            TScrollStyle Old;
            ~RestoreBars() { Bars = Old; }
        } Restore{FScrollBars, OldScrollBars};
        // With ssNone here a nested call returns at its first test. The old style comes back when
        // the block ends, also through an exception, and it must be back before UpdateScrollPos,
        // which does nothing under ssNone.
        FScrollBars = ssNone;
        bool Updated = false;
        auto UpdateOnce = [&] {
            if (!Updated) {
                // Pending painting is done while FTopLeft still matches what is on the screen, and
                // once at most for both bars.
                Update();
                Updated = true;
            }
        };
        // The range of one bar: 0..127 while the view can scroll that way; a
        // first shown cell past the largest one comes back to it.
        auto CellRange = [&](int Bar) {
            TGridDrawInfo DrawInfo;
            CalcDrawInfoXY(DrawInfo, Width, Height);
            const TGridCoord MaxTopLeft = CalcMaxTopLeft(DrawInfo);
            const bool Horz = Bar == SB_HORZ;
            const int Max = Horz ? MaxTopLeft.X : MaxTopLeft.Y;
            // A reference into FTopLeft, so the assignment below moves the view directly, without
            // MoveTopLeft.
            int& First = Horz ? FTopLeft.X : FTopLeft.Y;
            SetScrollBarRange(Bar, 0, Max > (Horz ? FFixedCols : FFixedRows) ? 127 : 0);
            if (First > Max) {
                UpdateOnce();
                First = Max;
            }
        };
        auto Horizontal = [&] {
            if (!HasHorz(OldScrollBars))
                return;
            if (FColCount > 1)
                CellRange(SB_HORZ);
            else
                SetScrollBarRange(SB_HORZ, 0, std::max(0, GetColWidths(0) - ClientWidth()));
        };
        Horizontal();
        // The horizontal bar may just have come or gone, so the height is read again before the
        // rows are measured.
        Height = ClientHeight();
        if (HasVert(OldScrollBars))
            CellRange(SB_VERT);
        // The vertical bar changes the width. With a bar of 16 and a client of 300 the first pass
        // used 316; if the bar stays, the columns are measured again with 300.
        if (ClientWidth() != Width) {
            Width = ClientWidth();
            Horizontal();
        }
    }
    UpdateScrollPos();
    if (FTopLeft != OldTopLeft)
        TopLeftMoved(OldTopLeft);
}

void TCustomGrid_::UpdateScrollPos() {
    if (!HandleAllocated() || FScrollBars == ssNone)
        return;
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    const TGridCoord MaxTopLeft = CalcMaxTopLeft(DrawInfo);
    if (HasHorz(FScrollBars)) {
        if (FColCount > 1) {
            // With one fixed column and a largest left column of 255, left column 101 gives 100 *
            // 127 / 254 = 50.
            const int Thumb = ThumbOf(FTopLeft.X, FFixedCols, MaxTopLeft.X);
            if (ScrollBarPos(SB_HORZ) != Thumb)
                SetScrollBarPos(SB_HORZ, Thumb);
        } else if (FColOffset > 0 && GetColWidths(0) - FColOffset < ClientWidth()) {
            // The column would end before the right edge of the window. At width 500, offset 200
            // and client 350 only 300 pixels are left, so the offset goes back to 150. That call
            // sets the thumb through its own UpdateScrollPos.
            ModifyPixelScrollBar(SB_THUMBPOSITION, GetColWidths(0) - ClientWidth());
        } else if (ScrollBarPos(SB_HORZ) != FColOffset) {
            SetScrollBarPos(SB_HORZ, FColOffset);
        }
    }
    if (HasVert(FScrollBars))
        SetScrollThumb(SB_VERT, ThumbOf(FTopLeft.Y, FFixedRows, MaxTopLeft.Y));
}

void TCustomGrid_::SetScrollThumb(int Bar, int Pos) {
    if (ScrollBarPos(Bar) != Pos)
        SetScrollBarPos(Bar, Pos);
}

void TCustomGrid_::ModifyScrollBar(int ScrollBar, int ScrollCode, int Pos) {
    // Scrolling brings the focus to the grid, but leaves it alone while the in-place editor has
    // it.
    if (Visible() && CanFocus() && TabStop() && !Designing() && !Focused() &&
        !(FInplaceEdit && FInplaceEdit->Focused()))
        SetFocus();
    if (ScrollBar == SB_HORZ && FColCount == 1) {
        ModifyPixelScrollBar(ScrollCode, Pos);
        return;
    }
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    const TGridCoord MaxTopLeft = CalcMaxTopLeft(DrawInfo);
    const bool Horz = ScrollBar == SB_HORZ;
    const TGridAxisDrawInfo& Axis = Horz ? DrawInfo.Horz : DrawInfo.Vert;
    const int Min = Horz ? FFixedCols : FFixedRows;
    const int Max = Horz ? MaxTopLeft.X : MaxTopLeft.Y;
    const int Old = Horz ? FTopLeft.X : FTopLeft.Y;
    int NewPos = Old;
    switch (ScrollCode) {
    case SB_LINEUP: --NewPos; break;
    case SB_LINEDOWN: ++NewPos; break;
    // The old first cell becomes the last whole one: from 20 with eight rows fitting, the view
    // goes to 13. Old - 1 guarantees a step when a single cell fills the page.
    case SB_PAGEUP: NewPos = std::min(Old - 1, CalcMaxCell(Axis, Old)); break;
    // With cells 10 to 17 shown whole the view moves by 7, so 17 comes first. It moves by at least
    // one.
    case SB_PAGEDOWN: NewPos += std::max(1, Axis.LastFullVisibleCell - Axis.FirstGridCell); break;
    // The reverse of ThumbOf: position 50 between 1 and 255 gives 1 + 50 * 254 / 127 = 101.
    case SB_THUMBPOSITION: NewPos = Min + MulDiv(Pos, Max - Min, 127); break;
    case SB_THUMBTRACK:
        if (FOptions.Contains(goThumbTracking))
            NewPos = Min + MulDiv(Pos, Max - Min, 127);
        break;
    case SB_TOP: NewPos = Min; break;
    case SB_BOTTOM: NewPos = Max; break;
    default: break;
    }
    // Min wins when everything fits and Max lies below it.
    NewPos = ClampToRange(NewPos, Min, Max);
    if (NewPos != Old)
        MoveTopLeft(Horz ? NewPos : FTopLeft.X, Horz ? FTopLeft.Y : NewPos);
}

void TCustomGrid_::ModifyPixelScrollBar(int Code, int Pos) {
    const int Old = FColOffset;
    const int Width0 = GetColWidths(0);
    const int Client = ClientWidth();
    int NewOffset = Old;
    switch (Code) {
    case SB_LINEUP:
        // The step is the width of a "0" in the grid's own font, so the canvas must have that font
        // before it measures.
        Canvas()->Font()->Assign(Font());
        NewOffset -= Canvas()->TextWidth("0");
        break;
    case SB_LINEDOWN:
        Canvas()->Font()->Assign(Font());
        NewOffset += Canvas()->TextWidth("0");
        break;
    case SB_PAGEUP: NewOffset -= Client; break;
    case SB_PAGEDOWN: NewOffset += Client; break;
    // The range of this bar is in pixels, so the position is the offset itself.
    case SB_THUMBPOSITION: NewOffset = Pos; break;
    case SB_THUMBTRACK:
        if (FOptions.Contains(goThumbTracking))
            NewOffset = Pos;
        break;
    case SB_TOP: NewOffset = 0; break;
    case SB_BOTTOM: NewOffset = Width0 - Client; break;
    default: break;
    }
    // A column narrower than the client leaves an empty range, and the offset is 0.
    NewOffset = ClampToRange(NewOffset, 0, Width0 - Client);
    if (NewOffset == Old)
        return;
    FColOffset = NewOffset;
    // The contents move against the offset: from 40 to 60 they go 20 pixels to the left.
    ScrollData(Old - NewOffset, 0);
    if (FFixedRows > 0)
        InvalidateRect(TGridRect{0, 0, 0, FFixedRows - 1});
    Update();
    // The offset is within its range by now, so UpdateScrollPos only sets the thumb and does not
    // come back here.
    UpdateScrollPos();
}

void TCustomGrid_::ScrollData(int DX, int DY) {
    if (DX == 0 && DY == 0)
        return;
    ScrollGridWindow(DX, DY);
}
