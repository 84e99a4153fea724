/*
 * Draws rows of fixed height and records what was painted and which scroll messages came, so tests
 * can compare them. WndProc turns scroll bar commands into row steps; ScrollRows clamps the step,
 * shifts the pixels and has the uncovered strip painted at once through Paint. FTopRow ties these
 * together and must change before the repaint, because Paint maps pixels to rows with it.
 */
#include "RowProbe.h"

#include "WinWindow.h"

#include <algorithm>
#include <string>

TRowProbe::TRowProbe(TComponent* AOwner, int rowCount) : TCustomControl(AOwner), FRowCount(rowCount) {
    FControlStyle.Include(csOpaque);
}

TColor TRowProbe::RowColor(int row) { return RGB((row * 37) % 256, (row * 91) % 256, 128 + row % 2 * 64); }

void TRowProbe::SetRowCount(int count) {
    FRowCount = count;
    // A shorter list pulls the top back to the last full page: 5 rows with 10 visible give max(0,
    // -5), so the top becomes 0.
    FTopRow = std::min(FTopRow, std::max(0, count - VisibleRows()));
    if (HandleAllocated())
        UpdateScrollRange();
    Invalidate();
}

void TRowProbe::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    params.Style |= WS_VSCROLL;
}

void TRowProbe::CreateWnd() {
    TCustomControl::CreateWnd();
    UpdateScrollRange();
}

void TRowProbe::Resize() {
    TCustomControl::Resize();
    if (HandleAllocated())
        UpdateScrollRange();
}

void TRowProbe::UpdateScrollRange() {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = FRowCount - 1;
    info.nPage = static_cast<UINT>(std::max(1, VisibleRows()));
    info.nPos = FTopRow;
    SetScrollInfo(Handle(), SB_VERT, &info, true);
}

void TRowProbe::Paint() {
    TRect clip = Canvas()->ClipRect();
    PaintClips.push_back(clip);
    int first = FTopRow + clip.Top / RowHeight;
    // Bottom is exclusive, hence the minus one: at top 0 a clip from 32 to 64 covers rows 2 and 3,
    // not row 4.
    int last = std::min(FRowCount - 1, FTopRow + (clip.Bottom - 1) / RowHeight);
    for (int row = first; row <= last; ++row) {
        int y = (row - FTopRow) * RowHeight;
        Canvas()->Brush()->SetColor(RowColor(row));
        Canvas()->FillRect(Rect(0, y, ClientWidth(), y + RowHeight));
        // Cells of text, as a grid row has them, right of a margin left plain.
        for (int x = TextLeft; x < ClientWidth(); x += 120)
            Canvas()->TextOut(x, y + 1, "Řádek " + std::to_string(row));
        PaintedRows.push_back(row);
    }
}

void TRowProbe::ScrollRows(int rows) {
    int top = std::clamp(FTopRow + rows, 0, std::max(0, FRowCount - VisibleRows()));
    if (top == FTopRow)
        return;
    // One row down gives -16, which moves the picture up.
    int dy = (FTopRow - top) * RowHeight;
    FTopRow = top;
    SetScrollPos(Handle(), SB_VERT, FTopRow, true);
    if (std::abs(dy) < ClientHeight())
        ScrollWindowEx(Handle(), 0, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    else
        InvalidateRect(Handle(), nullptr, false);
    UpdateWindow(Handle());
}

void TRowProbe::WndProc(TMessage& m) {
    if (m.Msg != WM_VSCROLL) {
        TCustomControl::WndProc(m);
        return;
    }
    int code = m.WParamLo(), pos = m.WParamHi();
    ScrollMessages.emplace_back(code, pos);
    switch (code) {
    case SB_LINEDOWN: ScrollRows(1); break;
    case SB_LINEUP: ScrollRows(-1); break;
    case SB_PAGEDOWN: ScrollRows(VisibleRows()); break;
    case SB_PAGEUP: ScrollRows(-VisibleRows()); break;
    case SB_TOP: ScrollRows(-FRowCount); break;
    case SB_BOTTOM: ScrollRows(FRowCount); break;
    case SB_THUMBPOSITION: {
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(Handle(), SB_VERT, &info);
        // The message holds only 16 bits of position, too few for 100000 rows, so the full value
        // is read from the bar.
        ScrollRows(info.nTrackPos - FTopRow);
        break;
    }
    default: break;
    }
}
