/*
 * Draws the lines held by FLines and keeps the scroll position and the selection in step with
 * them. Arrow and page keys and the mouse go through MoveSelection, the scroll bars through
 * Scroll, and both end in SetTopLine or SetLeftPixel, which clamp, move the scroll bar and
 * repaint. The line store reports its changes to LinesChanged, which pulls the state back into
 * range before the scroll ranges are set from it. Vertical positions are counted in lines,
 * horizontal ones in pixels.
 */
#include "LogView.h"

#include "Clipbrd.h"
#include "Forms.h"
#include "LogView_p.h"
#include "WinWindow.h"

#include <algorithm>

namespace {

constexpr int kMargin = 2;       // pixels left of the text
constexpr int kWheelLines = 3;   // lines a wheel notch scrolls
constexpr Word kKeyA = 'A';
constexpr Word kKeyC = 'C';

}  // namespace

TCustomLogView::TCustomLogView(TComponent* AOwner)
    : TCustomControl(AOwner), FLines(std::make_unique<TLogLines>(this)) {
    FWidth = 185;
    FHeight = 89;
    SetColor(clWindow);
    FControlStyle.Include(csOpaque);
}

// Defined here, where TLogLines is a complete type, because the unique_ptr needs that to delete
// the lines.
TCustomLogView::~TCustomLogView() = default;

TStrings* TCustomLogView::Lines() const { return FLines.get(); }

void TCustomLogView::SetScrollBars(TScrollStyle style) {
    if (style == FScrollBars)
        return;
    FScrollBars = style;
    // The bars are window styles read in CreateParams, so a live window has to be made again;
    // without one, the next creation picks the style up.
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomLogView::SetBorderStyle(TBorderStyle style) {
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomLogView::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        params.Style |= WS_HSCROLL;
    if (FBorderStyle == bsSingle)
        params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomLogView::CreateWnd() {
    TCustomControl::CreateWnd();
    UpdateScrollRanges();
}

TRect TCustomLogView::NonClientInsets() const {
    TRect insets = TCustomControl::NonClientInsets();
    if (FBorderStyle == bsSingle) {
        // Two pixels a side hold the two one-pixel frames that PaintNonClient draws, so the two
        // methods must change together.
        insets.Left += 2;
        insets.Top += 2;
        insets.Right += 2;
        insets.Bottom += 2;
    }
    return insets;
}

void TCustomLogView::PaintNonClient(TCanvas* canvas) {
    if (FBorderStyle != bsSingle)
        return;
    TRect r = Rect(0, 0, Width(), Height());
    Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(canvas, r, cl3DDkShadow, cl3DLight, 1);
}

int TCustomLogView::LineHeight() const {
    // Height and character width are measured together, on first use after a font change, so
    // FCharWidth may be read only after a call to LineHeight. The floor of 1 keeps divisions by
    // the height defined.
    if (FLineHeight == 0) {
        TCanvas measure;
        measure.Font()->Assign(Font());
        FLineHeight = std::max(1, measure.TextHeight("Ag"));
        FCharWidth = std::max(1, measure.TextWidth("W"));
    }
    return FLineHeight;
}

// Counts whole lines, but gives 1 even when the client area is lower than a line: 100 pixels at 16
// a line give 6.
int TCustomLogView::VisibleLineCount() const { return std::max(1, ClientHeight() / LineHeight()); }

// The top line that puts the last line at the bottom: 100 lines with 6 in view give 94, and fewer
// lines than fit give 0.
int TCustomLogView::LastTopLine() const { return std::max(0, FLines->Count() - VisibleLineCount()); }

int TCustomLogView::LongestLinePixels() const {
    // Called for its side effect of measuring FCharWidth.
    LineHeight();
    // An estimate, bytes times the width of a W: 80 bytes at 10 pixels give 804 with both margins.
    // The cap of 1048576 bytes keeps the result within an int for character widths up to 2047.
    return kMargin * 2 + static_cast<int>(std::min<std::size_t>(FLines->LongestLine(), 1 << 20)) * FCharWidth;
}

int TCustomLogView::LineAt(int y) const {
    const int line = FTopLine + std::max(0, y) / LineHeight();
    return line < FLines->Count() ? line : -1;
}

void TCustomLogView::FontChanged() {
    TCustomControl::FontChanged();
    // Zero makes the next LineHeight call measure again, which UpdateScrollRanges needs for both
    // bars.
    FLineHeight = 0;
    if (HandleAllocated())
        UpdateScrollRanges();
    Invalidate();
}

void TCustomLogView::Resize() {
    TCustomControl::Resize();
    // A taller window lowers the last top line: with 100 lines, growing from 6 to 10 in view moves
    // a top line of 94 to 90.
    FTopLine = std::min(FTopLine, LastTopLine());
    if (HandleAllocated())
        UpdateScrollRanges();
}

void TCustomLogView::UpdateScrollRanges() {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // Windows stops the thumb at nMax - nPage + 1, which here equals LastTopLine: 99 - 6 + 1 is 94
    // for 100 lines with 6 in view.
    info.nMax = std::max(0, FLines->Count() - 1);
    info.nPage = static_cast<UINT>(VisibleLineCount());
    info.nPos = FTopLine;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        SetScrollInfo(Handle(), SB_VERT, &info, true);
    info.nMax = LongestLinePixels() - 1;
    info.nPage = static_cast<UINT>(std::max(1, ClientWidth()));
    // Clamped before it is handed over as the position, since the lines, the font or the width may
    // have changed since it was set.
    FLeftPixel = std::clamp(FLeftPixel, 0, std::max(0, LongestLinePixels() - ClientWidth()));
    info.nPos = FLeftPixel;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        SetScrollInfo(Handle(), SB_HORZ, &info, true);
}

void TCustomLogView::LinesChanged(int firstChanged) {
    const int count = FLines->Count();
    // Both ends are held inside the list; with no lines left they become -1, so the selection is
    // either fully set or fully absent.
    FAnchor = std::min(FAnchor, count - 1);
    FCurrent = std::min(FCurrent, count - 1);
    if (FAnchor < 0 || FCurrent < 0)
        FAnchor = FCurrent = -1;
    FTopLine = std::min(FTopLine, LastTopLine());
    if (!HandleAllocated())
        return;
    UpdateScrollRanges();
    // Lines added below the view change nothing that is seen.
    if (firstChanged < FTopLine + VisibleLineCount() + 1)
        Invalidate();
}

void TCustomLogView::SetTopLine(int line) {
    // Callers rely on this clamp and pass positions outside the range, such as FTopLine - 1 at the
    // very top.
    line = std::clamp(line, 0, LastTopLine());
    if (line == FTopLine)
        return;
    FTopLine = line;
    if (HandleAllocated() && (FScrollBars == ssVertical || FScrollBars == ssBoth))
        SetScrollPos(Handle(), SB_VERT, FTopLine, true);
    Invalidate();
}

void TCustomLogView::SetLeftPixel(int pixel) {
    pixel = std::clamp(pixel, 0, std::max(0, LongestLinePixels() - ClientWidth()));
    if (pixel == FLeftPixel)
        return;
    FLeftPixel = pixel;
    if (HandleAllocated() && (FScrollBars == ssHorizontal || FScrollBars == ssBoth))
        SetScrollPos(Handle(), SB_HORZ, FLeftPixel, true);
    Invalidate();
}

void TCustomLogView::ShowEnd() { SetTopLine(LastTopLine()); }

int TCustomLogView::SelFirst() const { return FAnchor < 0 ? -1 : std::min(FAnchor, FCurrent); }

int TCustomLogView::SelLast() const { return FAnchor < 0 ? -1 : std::max(FAnchor, FCurrent); }

void TCustomLogView::SelectLines(int anchor, int current) {
    const int last = FLines->Count() - 1;
    // A negative end or an empty list clears the selection, so SelectAll on no lines, which passes
    // -1, selects nothing.
    if (last < 0 || anchor < 0 || current < 0) {
        FAnchor = FCurrent = -1;
    } else {
        FAnchor = std::min(anchor, last);
        FCurrent = std::min(current, last);
    }
    Invalidate();
}

void TCustomLogView::SelectAll() { SelectLines(0, FLines->Count() - 1); }

void TCustomLogView::CopyToClipboard() {
    // With nothing selected the clipboard keeps what it holds.
    if (SelFirst() < 0)
        return;
    std::string text;
    for (int line = SelFirst(); line <= SelLast(); ++line) {
        text += FLines->Line(line);
        text += "\r\n";
    }
    Clipboard()->SetAsText(text);
}

void TCustomLogView::MoveSelection(int line, bool extend) {
    if (FLines->Count() == 0)
        return;
    // Lets the key and mouse handlers pass lines before the first or past the last.
    line = std::clamp(line, 0, FLines->Count() - 1);
    // Without Shift, or with no anchor yet, the line becomes both ends; otherwise the anchor stays
    // and just the moving end follows.
    SelectLines(extend && FAnchor >= 0 ? FAnchor : line, line);
    if (line < FTopLine)
        SetTopLine(line);
    else if (line >= FTopLine + VisibleLineCount())
        SetTopLine(line - VisibleLineCount() + 1);
}

void TCustomLogView::Paint() {
    TCanvas* canvas = Canvas();
    const TRect clip = canvas->ClipRect();
    const int height = LineHeight();
    canvas->Brush()->SetColor(Color());
    // The whole clip is filled first because the control is csOpaque; the loop then fills just the
    // selected rows over it.
    canvas->FillRect(clip);
    const TColor text = Font()->Color();
    const int first = FTopLine + std::max(0, clip.Top) / height;
    // The clip's bottom is exclusive: at 16 pixels a line, a bottom of 32 ends with row 1, where
    // dividing 32 itself would add row 2.
    const int last = std::min(FLines->Count() - 1, FTopLine + (clip.Bottom - 1) / height);
    for (int line = first; line <= last; ++line) {
        const int y = (line - FTopLine) * height;
        const bool selected = line >= SelFirst() && line <= SelLast() && SelFirst() >= 0;
        if (selected) {
            canvas->Brush()->SetColor(clHighlight);
            canvas->FillRect(Rect(clip.Left, y, clip.Right, y + height));
        }
        canvas->Font()->SetColor(selected ? clHighlightText : text);
        // A clear brush lets the row's fill show behind the glyphs; it is made solid again for the
        // next row's FillRect.
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextOut(kMargin - FLeftPixel, y, std::string(FLines->Line(line)));
        canvas->Brush()->SetStyle(bsSolid);
    }
}

void TCustomLogView::Scroll(int bar, int code) {
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS;
    // The thumb position is asked for here because the scroll message carries just 16 bits of it,
    // too few for a long log.
    GetScrollInfo(Handle(), bar, &info);
    if (bar == SB_VERT) {
        const int page = VisibleLineCount();
        switch (code) {
        case SB_LINEUP: SetTopLine(FTopLine - 1); break;
        case SB_LINEDOWN: SetTopLine(FTopLine + 1); break;
        case SB_PAGEUP: SetTopLine(FTopLine - page); break;
        case SB_PAGEDOWN: SetTopLine(FTopLine + page); break;
        case SB_TOP: SetTopLine(0); break;
        case SB_BOTTOM: ShowEnd(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetTopLine(info.nTrackPos); break;
        default: break;
        }
        return;
    }
    LineHeight();
    // A horizontal page keeps one character of overlap: 300 pixels at 10 a character move by 290.
    const int page = std::max(FCharWidth, ClientWidth() - FCharWidth);
    // Windows gives the horizontal codes the same values as the vertical ones, so SB_LINEUP here
    // means one step left.
    switch (code) {
    case SB_LINEUP: SetLeftPixel(FLeftPixel - FCharWidth); break;
    case SB_LINEDOWN: SetLeftPixel(FLeftPixel + FCharWidth); break;
    case SB_PAGEUP: SetLeftPixel(FLeftPixel - page); break;
    case SB_PAGEDOWN: SetLeftPixel(FLeftPixel + page); break;
    case SB_TOP: SetLeftPixel(0); break;
    case SB_BOTTOM: SetLeftPixel(LongestLinePixels()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetLeftPixel(info.nTrackPos); break;
    default: break;
    }
}

void TCustomLogView::WndProc(TMessage& message) {
    if (message.Msg == WM_VSCROLL || message.Msg == WM_HSCROLL) {
        Scroll(message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, message.WParamLo());
        return;
    }
    TCustomControl::WndProc(message);
}

// Keeps a dialog from taking the arrow keys to move the focus between its controls.
LRESULT TCustomLogView::DialogCode() const { return DLGC_WANTARROWS; }

void TCustomLogView::KeyDown(Word& key, TShiftState shift) {
    // Runs first, so a handler that sets the key to 0 leaves the switch nothing to act on.
    TCustomControl::KeyDown(key, shift);
    const bool extend = shift.Contains(ssShift);
    const bool ctrl = shift.Contains(ssCtrl);
    const int at = FCurrent >= 0 ? FCurrent : FTopLine;
    const int page = VisibleLineCount();
    switch (key) {
    case VK_UP: MoveSelection(at - 1, extend); break;
    case VK_DOWN: MoveSelection(at + 1, extend); break;
    case VK_PRIOR: MoveSelection(at - page, extend); break;
    case VK_NEXT: MoveSelection(at + page, extend); break;
    case VK_HOME:
        if (ctrl)
            MoveSelection(0, extend);
        else
            SetLeftPixel(0);
        break;
    case VK_END:
        if (ctrl)
            MoveSelection(FLines->Count() - 1, extend);
        else
            SetLeftPixel(LongestLinePixels());
        break;
    case VK_LEFT: Scroll(SB_HORZ, SB_LINEUP); break;
    case VK_RIGHT: Scroll(SB_HORZ, SB_LINEDOWN); break;
    case kKeyA:
        if (!ctrl)
            return;
        SelectAll();
        break;
    case kKeyC:
        if (!ctrl)
            return;
        CopyToClipboard();
        break;
    default: return;
    }
    // Marks the key as used; keys that return above are passed on unchanged.
    key = 0;
}

void TCustomLogView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (CanFocus() && !Focused())
        SetFocus();
    if (button != mbLeft)
        return;
    const int line = LineAt(y);
    // A click under the last line selects the last line; in an empty view MoveSelection ignores
    // the -1.
    if (line < 0)
        MoveSelection(FLines->Count() - 1, shift.Contains(ssShift));
    else
        MoveSelection(line, shift.Contains(ssShift));
}

void TCustomLogView::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    // Without an anchor there is no selection to extend, as after a press in an empty view.
    if (!shift.Contains(ssLeft) || FAnchor < 0)
        return;
    // Dragging past the top or bottom scrolls the view along.
    const int line = y < 0 ? FTopLine - 1 : LineAt(y) < 0 ? FLines->Count() - 1 : LineAt(y);
    MoveSelection(line, true);
}

bool TCustomLogView::DoMouseWheel(TShiftState shift, int delta, TPoint pos) {
    if (TCustomControl::DoMouseWheel(shift, delta, pos))
        return true;
    // Wheel deltas come in units of 120, positive away from the user: 240 scrolls 6 lines up.
    SetTopLine(FTopLine - delta / 120 * kWheelLines);
    return true;
}
