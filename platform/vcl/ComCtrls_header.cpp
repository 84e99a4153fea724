// Header controls: sections of text side by side, resized with the mouse.

#include "ButtonFace.h"
#include "ComCtrls.h"

#include <algorithm>

namespace {

// How near the mouse must come to a section's right edge to grab it.
constexpr int kEdgeGrip = 3;

}  // namespace

// ---- THeaderSection ----

void THeaderSection::SetText(const std::string& text) {
    if (text == FText)
        return;
    FText = text;
    FHeader->Invalidate();
}

void THeaderSection::SetWidth(int width) {
    // Negative widths become 0, which keeps each section's right edge from lying before its left
    // one.
    width = std::max(0, width);
    if (width == FWidth)
        return;
    FWidth = width;
    FHeader->Invalidate();
}

// Adds up the widths of the sections before this one, so widening one moves all that follow: after
// widths 50 and 80 the third starts at 130.
int THeaderSection::Left() const {
    int left = 0;
    const THeaderSections* sections = FHeader->Sections();
    for (int i = 0; i < sections->Count() && sections->Items(i) != this; ++i)
        left += sections->Items(i)->Width();
    return left;
}

int THeaderSection::Index() const { return FHeader->Sections()->IndexOf(this); }

// ---- THeaderSections ----

THeaderSection* THeaderSections::Add() {
    // The constructor is private to the friend class, so std::make_unique can't reach it. Holding
    // sections by pointer keeps their addresses valid as the vector grows.
    FItems.push_back(std::unique_ptr<THeaderSection>(new THeaderSection(FHeader)));
    FHeader->Invalidate();
    return FItems.back().get();
}

THeaderSection* THeaderSections::Items(int index) const {
    // Throws on a bad index rather than returning null, so callers need no null test.
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FItems[static_cast<std::size_t>(index)].get();
}

int THeaderSections::IndexOf(const THeaderSection* section) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == section)
            return static_cast<int>(i);
    return -1;
}

// ---- THeaderControl ----

THeaderControl::THeaderControl(TComponent* AOwner) : TCustomControl(AOwner), FSections(this) {
    SetAlign(alTop);
    SetBounds(0, 0, 150, 17);
    SetColor(clBtnFace);
    FControlStyle.Exclude(csAcceptsControls);
}

// Searches from the left, so where several edges are in reach the lowest index wins, not the
// nearest edge.
int THeaderControl::SectionEdgeAt(int x) const {
    for (int i = 0; i < FSections.Count(); ++i)
        if (std::abs(x - FSections.Items(i)->Right()) <= kEdgeGrip)
            return i;
    return -1;
}

void THeaderControl::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->Font()->Assign(Font());
    const TRect client = ClientRect();
    for (int i = 0; i < FSections.Count(); ++i) {
        const THeaderSection* section = FSections.Items(i);
        const TRect r = Rect(section->Left(), client.Top, section->Right(), client.Bottom);
        // A section dragged down to nothing has no face to draw.
        if (r.Width() <= 0)
            continue;
        TRect face = DrawButtonFace(canvas, r, false);
        InflateRect(face, -3, 0);
        // The text must not paint over the button face, so the brush is clear while it is drawn
        // and solid again afterwards.
        canvas->Brush()->SetStyle(bsClear);
        DrawText(canvas, section->Text(), face, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        canvas->Brush()->SetStyle(bsSolid);
    }
}

void THeaderControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Remembers the grabbed section until the left button is released; a press away from the edges
    // gives -1 and starts no drag.
    if (button == mbLeft)
        FResizing = SectionEdgeAt(x);
    TCustomControl::MouseDown(button, shift, x, y);
}

void THeaderControl::MouseMove(TShiftState shift, int x, int y) {
    if (FResizing >= 0) {
        THeaderSection* section = FSections.Items(FResizing);
        // The width follows the mouse from the section's fixed left edge: with left 50, x = 130
        // gives 80, and an x before 50 gives 0. OnSectionResize is called only when the width
        // really changes, and not by SetWidth itself.
        const int width = std::max(0, x - section->Left());
        if (width != section->Width()) {
            section->SetWidth(width);
            if (OnSectionResize)
                OnSectionResize(this, section);
        }
    }
    // The split cursor stays during a drag even when the mouse is no longer near the edge, as
    // happens once the width has stopped at 0.
    SetCursor(FResizing >= 0 || SectionEdgeAt(x) >= 0 ? crHSplit : crDefault);
    TCustomControl::MouseMove(shift, x, y);
}

void THeaderControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft)
        FResizing = -1;
    TCustomControl::MouseUp(button, shift, x, y);
}
