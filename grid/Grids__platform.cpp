// What the grid needs of the class library's windows: scroll bars, window
// scrolling and the update region.
#include "Grids_p.h"

#include "Controls.h"
#include "WinWindow.h"

// Connects the grid to the Win32 calls for scroll bars, scrolling and invalidation. Queries answer
// false or 0 before a window exists, and scrolling or invalidating then does nothing.
// ScrollGridWindow moves the pixels already on screen and leaves only the uncovered strips to be
// painted.
bool TCustomGrid_::ScrollBarShown(int Bar) const {
    return HandleAllocated() && IsScrollBarShown(const_cast<TCustomGrid_*>(this)->Handle(), Bar);
}

int TCustomGrid_::ScrollBarSize() const { return GetSystemMetrics(SM_CXVSCROLL); }

void TCustomGrid_::SetScrollBarRange(int Bar, int Min, int Max) { SetScrollRange(Handle(), Bar, Min, Max, true); }

int TCustomGrid_::ScrollBarPos(int Bar) const {
    return HandleAllocated() ? GetScrollPos(const_cast<TCustomGrid_*>(this)->Handle(), Bar) : 0;
}

void TCustomGrid_::SetScrollBarPos(int Bar, int Pos) { SetScrollPos(Handle(), Bar, Pos, true); }

void TCustomGrid_::ScrollGridWindow(int DX, int DY) {
    if (!HandleAllocated())
        return;
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    const TGridAxisDrawInfo& H = DrawInfo.Horz;
    const TGridAxisDrawInfo& V = DrawInfo.Vert;
    // With default drawing the cells fill their own background, so erasing first would only add
    // flicker.
    const UINT Flags = SW_INVALIDATE | (FDefaultDrawing ? 0 : SW_ERASE);
    // The data area moves both ways, the fixed bands only along themselves.
    const TRect Data{H.FixedBoundary, V.FixedBoundary, H.GridExtent, V.GridExtent};
    // The same rectangle serves as scroll area and clip, so the moved pixels can't spill into the
    // fixed bands.
    ScrollWindowEx(Handle(), DX, DY, &Data, &Data, nullptr, nullptr, Flags);
    if (DX != 0) {
        const TRect Titles{H.FixedBoundary, 0, H.GridExtent, V.FixedBoundary};
        ScrollWindowEx(Handle(), DX, 0, &Titles, &Titles, nullptr, nullptr, Flags);
    }
    if (DY != 0) {
        const TRect Indicators{0, V.FixedBoundary, H.FixedBoundary, V.GridExtent};
        ScrollWindowEx(Handle(), 0, DY, &Indicators, &Indicators, nullptr, nullptr, Flags);
    }
}

void TCustomGrid_::InvalidateClientRect(const TRect& R) {
    // An empty rectangle has nothing to repaint.
    if (!HandleAllocated() || R.IsEmpty())
        return;
    ::InvalidateRect(Handle(), &R, false);
}

