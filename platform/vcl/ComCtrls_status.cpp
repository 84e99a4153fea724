// Status bars: panels of text side by side, or one simple panel.

#include "ComCtrls.h"

#include <algorithm>

// ---- TStatusPanel ----

void TStatusPanel::SetText(const std::string& text) {
    if (text == FText)
        return;
    FText = text;
    // Panels don't draw themselves; a change repaints the whole bar, which reads the panels anew.
    FBar->Invalidate();
}

void TStatusPanel::SetWidth(int width) {
    if (width == FWidth)
        return;
    FWidth = width;
    FBar->Invalidate();
}

void TStatusPanel::SetAlignment(TAlignment alignment) {
    FAlignment = alignment;
    FBar->Invalidate();
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel) {
    FBevel = bevel;
    FBar->Invalidate();
}

void TStatusPanel::SetStyle(TStatusPanelStyle style) {
    FStyle = style;
    FBar->Invalidate();
}

int TStatusPanel::Index() const { return FBar->Panels()->IndexOf(this); }

// ---- TStatusPanels ----

TStatusPanel* TStatusPanels::Add() {
    // Panels are held by pointer, so the address returned stays valid as more are added, until
    // Delete or Clear destroys the panel. The private constructor rules out std::make_unique.
    FItems.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(FBar)));
    FBar->Invalidate();
    return FItems.back().get();
}

TStatusPanel* TStatusPanels::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FItems[static_cast<std::size_t>(index)].get();
}

// Compares addresses, not texts, and gives -1 for a panel that isn't in this list.
int TStatusPanels::IndexOf(const TStatusPanel* panel) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == panel)
            return static_cast<int>(i);
    return -1;
}

void TStatusPanels::Delete(int index) {
    // Called only for its range check: a bad index throws here, before erase could be given an
    // invalid iterator.
    Items(index);
    FItems.erase(FItems.begin() + index);
    FBar->Invalidate();
}

void TStatusPanels::Clear() {
    FItems.clear();
    FBar->Invalidate();
}

// ---- TStatusBar ----

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), FPanels(this) {
    SetAlign(alBottom);
    SetBounds(0, 0, 150, 19);
    SetColor(clBtnFace);
    FControlStyle.Exclude(csAcceptsControls);
}

void TStatusBar::SetSimplePanel(bool on) {
    if (on == FSimplePanel)
        return;
    FSimplePanel = on;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& text) {
    if (text == FSimpleText)
        return;
    FSimpleText = text;
    // While the panels are showing, the text is just stored; SetSimplePanel repaints when it turns
    // the simple panel on.
    if (FSimplePanel)
        Invalidate();
}

// The panels stand left to right at their widths; the last one reaches the
// right edge.
TRect TStatusBar::PanelRect(int index) const {
    const TRect client = ClientRect();
    // In simple mode the index isn't looked at, so no range check takes place.
    if (FSimplePanel)
        return client;
    // Throws on a bad index before any position is worked out.
    FPanels.Items(index);
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += std::max(0, FPanels.Items(i)->Width());
    // In a bar 300 wide with panels of 50, 100 and 50, panel 1 spans 50 to 150 and the last one
    // 150 to 300, whatever its own width. Negative widths count as 0.
    int right = index == FPanels.Count() - 1 ? client.Right : left + std::max(0, FPanels.Items(index)->Width());
    // Both edges are held to the client area: in a bar only 120 wide, panel 1 is cut to 50 to 120
    // and panel 2 shrinks to nothing at 120, so Paint skips it.
    return Rect(std::min(left, client.Right), client.Top, std::min(right, client.Right), client.Bottom);
}

void TStatusBar::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->Font()->Assign(Font());
    if (FSimplePanel) {
        DrawPanelText(ClientRect(), FSimpleText, taLeftJustify, pbLowered);
        return;
    }
    for (int i = 0; i < FPanels.Count(); ++i) {
        TStatusPanel* panel = FPanels.Items(i);
        TRect r = PanelRect(i);
        if (r.Width() <= 0)
            continue;
        if (panel->Style() == psOwnerDraw) {
            TRect inner = r;
            InflateRect(inner, -1, -1);
            // Without a handler the panel just shows the background already filled in above.
            if (OnDrawPanel)
                OnDrawPanel(this, panel, inner);
            continue;
        }
        DrawPanelText(r, panel->Text(), panel->Alignment(), panel->Bevel());
    }
}

// The rectangle is passed by value, so trimming it for the gap, the frame and the text margin
// doesn't affect the caller.
void TStatusBar::DrawPanelText(TRect r, const std::string& text, TAlignment alignment, TStatusPanelBevel bevel) {
    TCanvas* canvas = Canvas();
    r.Right -= 2;  // the gap between two panels
    if (bevel != pbNone)
        Frame3D(canvas, r, bevel == pbLowered ? clBtnShadow : clBtnHighlight,
                bevel == pbLowered ? clBtnHighlight : clBtnShadow, 1);
    InflateRect(r, -1, 0);
    // Ampersands are drawn as they are, and text too long for the panel ends in an ellipsis. Left
    // alignment needs no flag of its own.
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (alignment == taRightJustify)
        format |= DT_RIGHT;
    else if (alignment == taCenter)
        format |= DT_CENTER;
    // Keeps the text from filling its background; the solid brush is put back for later drawing on
    // the same canvas.
    canvas->Brush()->SetStyle(bsClear);
    DrawText(canvas, text, r, format);
    canvas->Brush()->SetStyle(bsSolid);
}
