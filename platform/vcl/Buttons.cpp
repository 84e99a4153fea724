/*
 * Implements a speed button without a window of its own, which can latch down as one of a group,
 * and the caption test for accelerator keys. Mouse handlers and property setters change FDown, the
 * lasting latch, and FState, the look of the moment, then invalidate; Paint derives the picture
 * from them. Buttons of a group do not know each other: a change is broadcast through the parent
 * as CM_BUTTONPRESSED, and each receiver adjusts itself in WndProc.
 */
#include "Buttons.h"

#include "SysStrings.h"
#include "VclQt.h"

#include <QImage>
#include <QPainter>

bool IsAccel(Word key, const std::string& caption) {
    // Stops one short of the end, so a trailing "&" marks nothing. The first single "&" decides
    // the result: in "A&&B&C" the pair is skipped as a literal ampersand and the key is C.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        char c = AnsiUpperChar(caption[i + 1]);
        char k = AnsiUpperChar(static_cast<char>(key & 0xFF));
        return c == k;
    }
    return false;
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    // csCaptureMouse matters to the drag logic: MouseMove and MouseUp also have to arrive for
    // points outside the button.
    FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque};
    FWidth = 23;
    FHeight = 22;
    SetColor(clBtnFace);
    FGlyph->OnChange = [this](TObject*) { Invalidate(); };
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGlyph(const TBitmap* bitmap) {
    if (bitmap)
        FGlyph->Assign(bitmap);
    else
        FGlyph->SetSize(0, 0);
    // Square images side by side are counted from the bitmap's shape: 32x16 gives 2. If the width
    // is no multiple of the height the old count stays, so a count set by hand belongs after this
    // call.
    if (!FGlyph->Empty() && FGlyph->Height() > 0 && FGlyph->Width() % FGlyph->Height() == 0)
        FNumGlyphs = std::clamp(FGlyph->Width() / FGlyph->Height(), 1, 4);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int n) {
    FNumGlyphs = std::clamp(n, 1, 4);
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int index) {
    if (index == FGroupIndex)
        return;
    FGroupIndex = index;
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool on) {
    if (on == FAllowAllUp)
        return;
    FAllowAllUp = on;
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool down) {
    // Without a group there is no latch, so a request to go down becomes a request to be up.
    if (FGroupIndex == 0)
        down = false;
    if (down == FDown)
        return;
    // When the group must keep one button down, the latched one cannot be released here; it goes
    // up only when another button's broadcast reaches WndProc.
    if (FDown && !FAllowAllUp)
        return;
    FDown = down;
    FState = down ? bsExclusive : bsUp;
    Invalidate();
    if (down)
        UpdateExclusive();
}

// Also sent for a button that is up, since receivers take over AllowAllUp as well. Without a
// parent nothing is sent.
void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent())
        return;
    TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(m);
}

void TSpeedButton::SetFlat(bool on) {
    FFlat = on;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout layout) {
    FLayout = layout;
    Invalidate();
}

void TSpeedButton::SetMargin(int margin) {
    FMargin = margin;
    Invalidate();
}

void TSpeedButton::SetSpacing(int spacing) {
    FSpacing = spacing;
    Invalidate();
}

void TSpeedButton::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_BUTTONPRESSED: {
        // Any control of the group may announce its press; only a speed
        // button's state is read.
        auto* sender = dynamic_cast<TSpeedButton*>(reinterpret_cast<TObject*>(m.LParam));
        // The broadcast comes back to its sender too, which must not release itself.
        if (sender && static_cast<int>(m.WParam) == FGroupIndex && sender != this) {
            if (sender->Down() && FDown) {
                // Written directly, not through SetDown, which would refuse the release while
                // AllowAllUp is off.
                FDown = false;
                FState = bsUp;
                Invalidate();
            }
            FAllowAllUp = sender->AllowAllUp();
        }
        return;
    }
    case CM_DIALOGCHAR:
        if (Enabled() && Visible() && IsAccel(static_cast<Word>(m.WParam), GetText())) {
            Click();
            // A nonzero result reports the key as handled.
            m.Result = 1;
        }
        return;
    case CM_MOUSEENTER:
        FMouseInside = true;
        if (FFlat)
            Invalidate();
        return;
    case CM_MOUSELEAVE:
        FMouseInside = false;
        if (FFlat)
            Invalidate();
        return;
    case CM_ENABLEDCHANGED:
        TGraphicControl::WndProc(m);
        Invalidate();
        return;
    default: TGraphicControl::WndProc(m);
    }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled())
        return;
    // A latched button keeps its bsExclusive look while pressed, but the drag starts all the same
    // so that the release is handled.
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!FDragging)
        return;
    // An unlatched button pops up while the pointer is outside and sinks again on return; a
    // latched one looks the same in both places. Repainting only on a change avoids needless
    // redraws during the drag.
    TButtonState s = bsUp;
    if (PtInRect(ClientRect(), {x, y}))
        s = FDown ? bsExclusive : bsDown;
    else if (FDown)
        s = bsExclusive;
    if (s != FState) {
        FState = s;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!FDragging || button != mbLeft)
        return;
    // Cleared before the state changes, because Paint leaves out the latched pattern while a drag
    // is on.
    FDragging = false;
    bool inside = PtInRect(ClientRect(), {x, y});
    if (FGroupIndex == 0) {
        FState = bsUp;
        Invalidate();
    } else if (inside) {
        SetDown(!FDown);
    } else {
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    }
    // Comes last, so that a click handler already sees the new Down value. A release outside the
    // button cancels the click.
    if (inside)
        Click();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    bool pressed = FState == bsDown || FState == bsExclusive;
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(r);
    if (!FFlat || FMouseInside || pressed) {
        if (pressed) {
            Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
        } else if (FFlat) {
            Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
        } else {
            Frame3D(c, r, clBtnHighlight, cl3DDkShadow, 1);
            Frame3D(c, r, cl3DLight, clBtnShadow, 1);
        }
    }
    // Frame3D has shrunk r, so the pattern stays inside the bevel; the y & 1 shift turns its dots
    // into a checkerboard.
    if (FState == bsExclusive && !FDragging) {
        // The latched face shows a dotted pattern of highlight pixels.
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left + (y & 1); x < r.Right; x += 2)
                c->SetPixel(x, y, clBtnHighlight);
    }
    int gw = 0, gh = 0;
    if (!FGlyph->Empty()) {
        // FGlyph is a strip of FNumGlyphs images of equal width; gw is the width of one.
        gw = FGlyph->Width() / FNumGlyphs;
        gh = FGlyph->Height();
    }
    c->Font()->Assign(Font());
    std::string caption = GetText();
    TRect textRect = Rect(0, 0, 0, 0);
    if (!caption.empty())
        DrawText(c, caption, textRect, DT_CALCRECT | DT_SINGLELINE);
    int tw = textRect.Width(), th = textRect.Height();
    // The gap counts only when there are both a glyph and a caption, otherwise a lone item would
    // sit off centre.
    int spacing = (gw == 0 || tw == 0) ? 0 : FSpacing;
    int w = Width(), h = Height();
    int gx, gy, tx, ty;
    if (FLayout == blGlyphLeft || FLayout == blGlyphRight) {
        int total = gw + spacing + tw;
        // A negative margin centres glyph and caption as one block: a 16-pixel glyph alone on a
        // button 23 wide gets (23 - 16) / 2 = 3. Otherwise the margin is the distance from the
        // edge on the glyph's side.
        int margin = FMargin < 0 ? (w - total) / 2 : FMargin;
        gy = (h - gh) / 2;
        ty = (h - th) / 2;
        if (FLayout == blGlyphLeft) {
            gx = margin;
            tx = gx + gw + spacing;
        } else {
            gx = w - margin - gw;
            tx = gx - spacing - tw;
        }
    } else {
        int total = gh + spacing + th;
        int margin = FMargin < 0 ? (h - total) / 2 : FMargin;
        gx = (w - gw) / 2;
        tx = (w - tw) / 2;
        if (FLayout == blGlyphTop) {
            gy = margin;
            ty = gy + gh + spacing;
        } else {
            gy = h - margin - gh;
            ty = gy - spacing - th;
        }
    }
    // Moves the contents one pixel right and down with the pressed face.
    if (pressed) {
        ++gx;
        ++gy;
        ++tx;
        ++ty;
    }
    if (gw > 0 && gh > 0) {
        // Strip order is normal, disabled, down, latched. A strip too short for the current state
        // falls back to the normal image, and disabled takes precedence over the pressed states.
        int image = 0;
        if (!Enabled() && FNumGlyphs > 1)
            image = 1;
        else if (FState == bsDown && FNumGlyphs > 2)
            image = 2;
        else if (FState == bsExclusive && FNumGlyphs > 3)
            image = 3;
        TBitmap part;
        part.SetSize(gw, gh);
        part.Canvas()->CopyRect(Rect(0, 0, gw, gh), FGlyph->Canvas(), Bounds(image * gw, 0, gw, gh));
        part.SetTransparent(true);
        // Taken from the whole strip, so that each cut-out image uses the same transparent colour.
        part.SetTransparentColor(FGlyph->TransparentColor());
        c->Draw(gx, gy, &part);
    }
    if (!caption.empty()) {
        c->Brush()->SetStyle(bsClear);
        TRect tr = Bounds(tx, ty, tw, th);
        if (!Enabled()) {
            // Disabled text looks engraved: a highlight copy one pixel right and down, then the
            // shadow-coloured text over it. The clear brush keeps the second pass from painting
            // out the first.
            OffsetRect(tr, 1, 1);
            c->Font()->SetColor(clBtnHighlight);
            DrawText(c, caption, tr, DT_SINGLELINE);
            OffsetRect(tr, -1, -1);
            c->Font()->SetColor(clBtnShadow);
        }
        DrawText(c, caption, tr, DT_SINGLELINE);
    }
}
