/*
 * Draws panels, bevels, shapes and images, lets the user drag a splitter, and keeps a grid of
 * radio buttons in step with a list of strings. The drawing setters store a value and invalidate,
 * so painting happens later from the fields as they are then; panel setters that change the inner
 * space also realign the children. Pens, brushes, pictures and item lists report edits through
 * OnChange, which is how a change made through their pointers reaches the control. A splitter's
 * drag runs from MouseDown to MouseUp over one remembered neighbour.
 */
#include "ExtCtrls.h"

#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QWidget>

#include <algorithm>

// ---- TCustomPanel ----

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable};
    FWidth = 185;
    FHeight = 41;
    SetColor(clBtnFace);
}

// These widths must match the one-pixel frames PaintNonClient draws, two with Ctl3D and one
// without, or a frame would run into the client area or leave a strip unpainted.
TRect TCustomPanel::NonClientInsets() const {
    if (FBorderStyle != bsSingle)
        return {};
    int w = Ctl3D() ? 2 : 1;
    return {w, w, w, w};
}

void TCustomPanel::PaintNonClient(TCanvas* canvas) {
    if (FBorderStyle != bsSingle)
        return;
    TRect r = Rect(0, 0, Width(), Height());
    if (Ctl3D()) {
        // Each Frame3D call shrinks r, so the second frame lands just inside the first.
        Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
        Frame3D(canvas, r, cl3DDkShadow, cl3DLight, 1);
    } else {
        Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
    }
}

// Takes room for the bevels from the area in which children are aligned. With both bevels set and
// a width of 2, bevel is 4 and each side loses 4 pixels.
void TCustomPanel::AdjustClientRect(TRect& r) const {
    TCustomControl::AdjustClientRect(r);
    int bevel = 0;
    if (FBevelOuter != bvNone)
        bevel += FBevelWidth;
    if (FBevelInner != bvNone)
        bevel += FBevelWidth;
    InflateRect(r, -bevel, -bevel);
}

namespace {

// Any cut but bvLowered gets the raised colours, bvSpace included, so callers rule out bvNone
// first.
void BevelColors(TBevelCut cut, TColor& top, TColor& bottom) {
    top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
}

}  // namespace

// Works from the outside in: outer bevel, border width in the panel's own colour, inner bevel,
// fill. Each Frame3D leaves r smaller by what it drew, so the order is the layout and FillRect
// covers just the rest.
void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    TColor top, bottom;
    if (FBevelOuter != bvNone) {
        BevelColors(FBevelOuter, top, bottom);
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    Frame3D(c, r, Color(), Color(), BorderWidth());
    if (FBevelInner != bvNone) {
        BevelColors(FBevelInner, top, bottom);
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    int h = c->TextHeight("W");
    // Centres one line of text by narrowing r to the font's height. With r from 1 to 40 and h of
    // 13, Top is (40 + 1 - 13) / 2 = 14 and Bottom 27.
    r.Top = (r.Bottom + r.Top - h) / 2;
    r.Bottom = r.Top + h;
    UINT align = FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
    DrawText(c, GetText(), r, DT_EXPANDTABS | DT_VCENTER | align);
}

void TCustomPanel::SetBevelInner(TBevelCut cut) {
    FBevelInner = cut;
    // AdjustClientRect counts the bevels, so aligned children need a new layout as well as a
    // repaint.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut cut) {
    FBevelOuter = cut;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int width) {
    FBevelWidth = width;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style) {
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    // The children stand inside the border, as in a window's client area.
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->UpdateWidgetGeometry(VclKey);
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment a) {
    FAlignment = a;
    Invalidate();
}

// ---- TBevel ----

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle.Include(csReplicatable);
    FWidth = 50;
    FHeight = 50;
}

void TBevel::SetShape(TBevelShape shape) {
    FShape = shape;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle style) {
    FStyle = style;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* c = Canvas();
    TColor c1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor c2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    // Colour a goes to the left and top edges, b to the right and bottom ones.
    auto rect = [&](TRect r, TColor a, TColor b) {
        c->Pen()->SetColor(a);
        c->Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
        c->Pen()->SetColor(b);
        c->Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}});
    };
    auto line = [&](TColor col, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(col);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    int w = Width(), h = Height();
    c->Pen()->SetWidth(1);
    switch (FShape) {
    case bsBox: rect(Rect(0, 0, w - 1, h - 1), c1, c2); break;
    case bsFrame:
        // Two one-colour boxes a pixel apart look like an etched groove; the c1 box comes second
        // and wins where they cross.
        rect(Rect(1, 1, w - 1, h - 1), c2, c2);
        rect(Rect(0, 0, w - 2, h - 2), c1, c1);
        break;
    case bsTopLine:
        line(c1, 0, 0, w, 0);
        line(c2, 0, 1, w, 1);
        break;
    case bsBottomLine:
        line(c1, 0, h - 2, w, h - 2);
        line(c2, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(c1, 0, 0, 0, h);
        line(c2, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(c1, w - 2, 0, w - 2, h);
        line(c2, w - 1, 0, w - 1, h);
        break;
    case bsSpacer: break;
    }
}

// ---- TShape ----

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
    FControlStyle.Include(csReplicatable);
    FWidth = 65;
    FHeight = 65;
    // Pen and brush can be edited in place through their pointers, and these callbacks make the
    // shape repaint then. Capturing this holds because the shape owns both objects.
    FPen->OnChange = [this](TObject*) { Invalidate(); };
    FBrush->OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType shape) {
    FShape = shape;
    Invalidate();
}

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->Pen()->Assign(FPen.get());
    c->Brush()->Assign(FBrush.get());
    int pw = FPen->Width();
    // The outline moves in by half the pen so that a thick line stays within the control. A pen 3
    // wide on a 65-pixel shape gives x = 1 and w = 63; a pen of 0 would give 66, which the
    // correction below brings back to 65.
    int x = pw / 2, y = x;
    int w = Width() - pw + 1, h = Height() - pw + 1;
    if (pw == 0) {
        --w;
        --h;
    }
    // The square kinds take the shorter side and centre it: 65 by 41 with a one-pixel pen gives s
    // = 41, x = 12, y = 0. The rounded kinds also take their corner size from s.
    int s = std::min(w, h);
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = s;
        h = s;
    }
    switch (FShape) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: c->RoundRect(x, y, x + w, y + h, s / 4, s / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
    }
}

// ---- TImage ----

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    FControlStyle.Include(csReplicatable);
    FWidth = 105;
    FHeight = 105;
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::PictureChanged() {
    // The setting belongs to the control, so it is put on the bitmap again after every change of
    // the picture.
    FPicture->Bitmap()->SetTransparent(FTransparent);
    if (AutoSize())
        AdjustSize();
    Invalidate();
}

// An empty picture leaves the bounds alone, so clearing it does not shrink the control to nothing.
void TImage::AdjustSize() {
    if (AutoSize() && !FPicture->Bitmap()->Empty())
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

void TImage::SetStretch(bool on) {
    FStretch = on;
    Invalidate();
}

void TImage::SetCenter(bool on) {
    FCenter = on;
    Invalidate();
}

void TImage::SetTransparent(bool on) {
    FTransparent = on;
    FPicture->Bitmap()->SetTransparent(on);
    Invalidate();
}

void TImage::Paint() {
    TBitmap* bmp = FPicture->Bitmap();
    if (bmp->Empty())
        return;
    TCanvas* c = Canvas();
    // Stretching ignores the picture's proportions and wins over centring.
    if (FStretch) {
        c->StretchDraw(ClientRect(), bmp);
        return;
    }
    int x = 0, y = 0;
    if (FCenter) {
        // A picture larger than the control gets a negative offset and shows its middle: 205 wide
        // in 105 gives x = -50.
        x = (Width() - bmp->Width()) / 2;
        y = (Height() - bmp->Height()) / 2;
    }
    c->Draw(x, y, bmp);
}

// ---- TPaintBox ----

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle.Include(csReplicatable);
    FWidth = 105;
    FHeight = 105;
}

void TPaintBox::Paint() {
    if (OnPaint)
        OnPaint(this);
}

// ---- TSplitter ----

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetAlign(alLeft);
    FWidth = 3;
    FHeight = 100;
    SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool on) {
    FBeveled = on;
    Invalidate();
}

void TSplitter::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    if (!FBeveled)
        return;
    TRect r = ClientRect();
    // The rectangle is pushed past the splitter's two ends, so the frame's short sides fall
    // outside and the lines along its length remain.
    if (Align() == alLeft || Align() == alRight)
        InflateRect(r, -1, 2);
    else
        InflateRect(r, 2, -1);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
}

void TSplitter::WndProc(TMessage& m) {
    if (m.Msg == CM_PARENTCOLORCHANGED || m.Msg == CM_COLORCHANGED)
        Invalidate();
    TGraphicControl::WndProc(m);
    // The alignment may have changed since the constructor chose the cursor for alLeft, so it is
    // chosen again here.
    if (m.Msg == CM_VISIBLECHANGED)
        SetCursor(Align() == alTop || Align() == alBottom ? crVSplit : crHSplit);
}

// Looks for the neighbour by position: p lies just beyond the splitter's edge on its aligned side,
// halfway along. A left-aligned splitter at Left 100 probes x = 99. The first visible sibling of
// the same alignment holding p is taken; null means the drag sizes nothing.
TControl* TSplitter::FindSizedControl() const {
    if (!Parent())
        return nullptr;
    TPoint p;
    switch (Align()) {
    case alLeft: p = {Left() - 1, Top() + Height() / 2}; break;
    case alRight: p = {Left() + Width(), Top() + Height() / 2}; break;
    case alTop: p = {Left() + Width() / 2, Top() - 1}; break;
    case alBottom: p = {Left() + Width() / 2, Top() + Height()}; break;
    default: return nullptr;
    }
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        if (c != this && c->Visible() && c->Align() == Align() && PtInRect(c->BoundsRect(), p))
            return c;
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    FControl = FindSizedControl();
    // Screen coordinates, because the splitter can itself move as the neighbour is resized, and
    // local ones would shift with it.
    FDownPos = ClientToScreen({x, y});
    if (FControl)
        FStartSize = (Align() == alLeft || Align() == alRight) ? FControl->Width() : FControl->Height();
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!FControl || !shift.Contains(ssLeft))
        return;
    TPoint p = ClientToScreen({x, y});
    int delta = 0;
    // The sign turns pointer movement into growth. A right-aligned splitter pressed at x = 500 and
    // dragged to 480 gives a delta of 20, so the neighbour widens.
    switch (Align()) {
    case alLeft: delta = p.X - FDownPos.X; break;
    case alRight: delta = FDownPos.X - p.X; break;
    case alTop: delta = p.Y - FDownPos.Y; break;
    case alBottom: delta = FDownPos.Y - p.Y; break;
    default: return;
    }
    // Counted from the size at the start of the drag, so steps held back by the minimum do not add
    // up. A start of 100 and a delta of -90 give 30 with a minimum of 30.
    int size = std::max(FMinSize, FStartSize + delta);
    if (Align() == alLeft || Align() == alRight)
        FControl->SetWidth(size);
    else
        FControl->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (FControl && button == mbLeft) {
        // Cleared before the event, so the drag is over by the time the handler runs.
        FControl = nullptr;
        if (OnMoved)
            OnMoved(this);
    }
}


// ---- TCustomRadioGroup ----

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FItems(std::make_unique<TStringList>()) {
    FItems->OnChange = [this](TObject*) {
        if (!FUpdating)
            UpdateButtons();
    };
}

TCustomRadioGroup::~TCustomRadioGroup() {
    // Detached first, so that nothing the list does while it goes can rebuild buttons already
    // freed.
    FItems->OnChange = nullptr;
    for (TRadioButton* b : FButtons)
        b->Free();
}

// Adds or frees buttons at the end until there is one for each item, then rewrites all captions
// and check marks, since an insertion in the middle shifts the texts. The buttons have no owner;
// the group frees them here and in its destructor.
void TCustomRadioGroup::UpdateButtons() {
    while (static_cast<int>(FButtons.size()) > FItems->Count()) {
        FButtons.back()->Free();
        FButtons.pop_back();
    }
    while (static_cast<int>(FButtons.size()) < FItems->Count()) {
        auto* b = new TRadioButton(nullptr);
        b->SetParent(this);
        b->OnClick = [this, b](TObject*) {
            // Check marks set by code are kept out by FUpdating, and a button losing its mark is
            // ignored, so a move from one item to another counts once.
            if (FUpdating || !b->Checked())
                return;
            auto it = std::find(FButtons.begin(), FButtons.end(), b);
            int index = static_cast<int>(it - FButtons.begin());
            if (index != FItemIndex) {
                FItemIndex = index;
                Click();
            }
        };
        FButtons.push_back(b);
    }
    {
        TVclFlagScope updating(FUpdating);
        for (std::size_t i = 0; i < FButtons.size(); ++i) {
            FButtons[i]->SetCaption(FItems->Get(static_cast<int>(i)));
            FButtons[i]->SetChecked(static_cast<int>(i) == FItemIndex);
        }
    }
    // The selection is kept by number, not by text; one left past the end is dropped without a
    // Click.
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
    if (FButtons.empty())
        return;
    Canvas()->Font()->Assign(Font());
    int h = Canvas()->TextHeight("0");
    int columns = std::max(1, FColumns);
    // Rounds up, then fills column by column: 5 items in 2 columns need 3 rows, and item 3 lands
    // in column 1, row 0.
    int rows = (static_cast<int>(FButtons.size()) + columns - 1) / columns;
    int width = (Width() - 10) / columns;
    // The caption's height comes off first, and pixels left by the division are split above and
    // below. A height of 105 with h = 13 and 4 rows gives 21 a row, 3 left over, and top = 14 + 1
    // = 15.
    int itemHeight = (Height() - h - 5) / std::max(1, rows);
    int top = h + 1 + ((Height() - h - 5) % std::max(1, rows)) / 2;
    for (std::size_t i = 0; i < FButtons.size(); ++i) {
        int col = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
        FButtons[i]->SetBounds(col * width + 8, top + row * itemHeight, width, itemHeight);
    }
}

void TCustomRadioGroup::SetItemIndex(int index) {
    // An index out of range clears the selection, so the items must be filled before the index is
    // set. No Click follows a change made here.
    if (index < -1 || index >= FItems->Count())
        index = -1;
    if (index == FItemIndex)
        return;
    FItemIndex = index;
    TVclFlagScope updating(FUpdating);
    for (std::size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i]->SetChecked(static_cast<int>(i) == index);
}

void TCustomRadioGroup::SetColumns(int columns) {
    FColumns = std::clamp(columns, 1, 16);
    ArrangeButtons();
}

void TCustomRadioGroup::Resize() {
    TCustomGroupBox::Resize();
    ArrangeButtons();
}

void TCustomRadioGroup::FontChanged() {
    TCustomGroupBox::FontChanged();
    ArrangeButtons();
}
