// Painting of controls that draw themselves: the update region, the paint
// step and the window functions that invalidate, validate, scroll and update.

#include "Controls.h"

#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"
#include "WinWindow.h"

#include <QPaintEvent>
#include <QPainter>

// Keeps an update region in the manner of Windows on top of Qt's painting, for controls that draw
// themselves, and implements the window functions that work on it. Invalidating adds to FInvalid
// and asks Qt for an update; validating adds to FValidated, which paintEvent takes out of Qt's
// region before it sends WM_PAINT to the control. FErase collects erase requests until the next
// paint event, which passes them on through FErasing. The window functions look up the control by
// its handle and shift client rectangles by the client offset inside the widget. Widgets of other
// classes fall back on plain Qt calls.
TVclPaintWidget::TVclPaintWidget(TControl* control) : FControl(control) {}

void TVclPaintWidget::InvalidateArea(const QRect& r, bool erase) {
    QRect area = r & rect();
    // The request is kept even if the area lies outside the widget, and it applies to the whole
    // next paint, not just to this area.
    if (erase)
        FErase = true;
    if (area.isEmpty())
        return;
    FInvalid += area;
    // What is invalidated after being validated has to be painted again, so it must leave this
    // region.
    FValidated -= area;
    update(area);
}

void TVclPaintWidget::ValidateArea(const QRect& r) {
    QRect area = r & rect();
    FInvalid -= area;
    // Qt keeps its own pending paint; what is validated is left out when it comes.
    FValidated += area;
}

QRegion TVclPaintWidget::ScrollArea(int dx, int dy, const QRect& r, bool erase) {
    QRect area = r & rect();
    if (area.isEmpty() || (dx == 0 && dy == 0))
        return {};
    // Scrolling an area 50 high by a dy of -10 uncovers the strip from 40 to 50. A shift larger
    // than the area uncovers all of it.
    QRegion uncovered = QRegion(area) - QRegion(area.translated(dx, dy));
    // The update region inside the area moves with its pixels.
    QRegion inside = FInvalid & area;
    // Marks outside the area stay, those inside move and are cut at its edge, and the uncovered
    // strip becomes invalid.
    FInvalid = (FInvalid - area) + (inside.translated(dx, dy) & area) + uncovered;
    QRegion validated = FValidated & area;
    // The uncovered strip must not count as validated, or paintEvent would leave it unpainted.
    FValidated = (FValidated - area) + ((validated.translated(dx, dy) & area) - uncovered);
    if (erase)
        FErase = true;
    // This form of scroll moves the pixels but not the child widgets, and Qt itself schedules the
    // paint of the exposed part.
    scroll(dx, dy, area);
    return uncovered;
}

void TVclPaintWidget::PaintUpdateRegion() {
    // A hidden widget keeps its update region for later.
    if (FInvalid.isEmpty() || !isVisible())
        return;
    // Paints before returning instead of waiting for the event loop.
    repaint(FInvalid);
}

void TVclPaintWidget::paintEvent(QPaintEvent* event) {
    if (FControl->ComponentState().Contains(csDestroying))
        return;
    QRegion area = event->region() - FValidated;
    // Validation holds for one paint event only. Both regions are settled before WM_PAINT goes
    // out, so an area invalidated by the handler survives for the next paint.
    FValidated = QRegion();
    FInvalid -= event->region();
    // Windowed controls that draw only part of themselves erase when asked.
    bool erase = FErase || !FControl->ControlStyle().Contains(csOpaque);
    // Reset before painting for the same reason: an erase requested during WM_PAINT belongs to the
    // next one.
    FErase = false;
    if (area.isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRegion(area);
    // The scope switches the flag on and restores it at the end; the line after it puts in the
    // real value for this paint.
    TVclFlagScope erasing(FErasing);
    FErasing = erase;
    VclGuarded([&] {
        TRect clip = FromQRect(area.boundingRect());
        // The painter and the clip rectangle live on this stack frame, so a handler must not keep
        // the pointers. The rectangle is only the bounding box; the painter itself is clipped to
        // the exact region.
        FControl->Perform(WM_PAINT, reinterpret_cast<WPARAM>(&painter), reinterpret_cast<LPARAM>(&clip));
    });
}

bool TVclPaintWidget::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
        // The window system shows new pixels: all of them are painted, erased first.
        FErase = true;
        FValidated = QRegion();
        break;
    default: break;
    }
    return QWidget::event(event);
}

// ---- TControl ----

void TControl::Invalidate() {
    if (!FWidget)
        return;
    if (auto* w = dynamic_cast<TVclPaintWidget*>(FWidget))
        w->InvalidateArea(w->rect(), !FControlStyle.Contains(csOpaque));
    else
        FWidget->update();
}

void TControl::Update() {
    if (!FWidget)
        return;
    // A control that draws itself paints only what is pending, so with nothing invalid this does
    // nothing. Other widgets are repainted whole.
    if (auto* w = dynamic_cast<TVclPaintWidget*>(FWidget))
        w->PaintUpdateRegion();
    else
        FWidget->repaint();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

// ---- window functions ----

namespace {

struct TPaintTarget {
    TWinControl* Control = nullptr;
    TVclPaintWidget* Widget = nullptr;
    QPoint Offset;  // of the client area inside the widget
};

TPaintTarget PaintTarget(HWND wnd) {
    TPaintTarget t;
    t.Control = FindControl(wnd);
    // Callers tell three cases apart: a null Control is an unknown window or one without a widget,
    // a null Widget alone is a widget that Qt paints, and both set is a control with an update
    // region.
    if (!t.Control || !t.Control->Widget(VclKey))
        return {};
    t.Widget = dynamic_cast<TVclPaintWidget*>(t.Control->Widget(VclKey));
    TPoint off = t.Control->WidgetClientOffset(VclKey);
    t.Offset = QPoint(off.X, off.Y);
    return t;
}

QRect ClientArea(const TPaintTarget& t, const TRect* r) {
    TRect client = t.Control->ClientRect();
    // A null rectangle stands for the whole client area; the result is in widget coordinates.
    QRect area = r ? ToQRect(*r) : ToQRect(client);
    return area.translated(t.Offset);
}

}  // namespace

bool InvalidateRect(HWND wnd, const TRect* rect, bool erase) {
    TPaintTarget t = PaintTarget(wnd);
    if (!t.Control)
        return false;
    if (!t.Widget) {
        // There is no update region to keep for such a widget, so the erase flag has no use here.
        t.Control->Widget(VclKey)->update(ClientArea(t, rect));
        return true;
    }
    t.Widget->InvalidateArea(ClientArea(t, rect), erase);
    return true;
}

bool ValidateRect(HWND wnd, const TRect* rect) {
    TPaintTarget t = PaintTarget(wnd);
    // A widget that Qt paints reports success although nothing is validated.
    if (!t.Widget)
        return t.Control != nullptr;
    t.Widget->ValidateArea(ClientArea(t, rect));
    return true;
}

bool GetUpdateRect(HWND wnd, TRect* rect, bool) {
    TPaintTarget t = PaintTarget(wnd);
    // Shifted back into client coordinates; several separate areas come out as one bounding
    // rectangle.
    QRect bounds = t.Widget ? t.Widget->UpdateRegion().boundingRect().translated(-t.Offset) : QRect();
    if (rect)
        *rect = bounds.isEmpty() ? TRect{} : FromQRect(bounds);
    return !bounds.isEmpty();
}

bool UpdateWindow(HWND wnd) {
    TWinControl* control = FindControl(wnd);
    if (!control)
        return false;
    control->Update();
    return true;
}

bool RedrawWindow(HWND wnd, const TRect* rect, void*, UINT flags) {
    TWinControl* control = FindControl(wnd);
    if (!control)
        return false;
    if (flags & RDW_INVALIDATE)
        InvalidateRect(wnd, rect, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE)
        ValidateRect(wnd, rect);
    // Each child with a handle is marked in full, whatever the rectangle was. RDW_UPDATENOW is
    // taken out, so without RDW_ERASENOW the children wait for Qt's next paint.
    if (flags & RDW_ALLCHILDREN)
        for (int i = 0; i < control->ControlCount(); ++i)
            if (auto* child = dynamic_cast<TWinControl*>(control->Controls(i)); child && child->HandleAllocated())
                RedrawWindow(child->Handle(), nullptr, nullptr, flags & ~UINT(RDW_UPDATENOW));
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        control->Update();
    return true;
}

int ScrollWindowEx(HWND wnd, int dx, int dy, const TRect* scroll, const TRect* clip, void*, TRect* update,
                   UINT flags) {
    TPaintTarget t = PaintTarget(wnd);
    // Cleared first, so the caller gets an empty rectangle on failure and when nothing is
    // uncovered.
    if (update)
        *update = {};
    if (!t.Control)
        return ERROR;
    QRect area = ClientArea(t, scroll);
    // Pixels move only within the part common to both rectangles.
    if (clip)
        area &= ClientArea(t, clip);
    if (!t.Widget) {
        t.Control->Widget(VclKey)->scroll(dx, dy, area);
        return SIMPLEREGION;
    }
    QRegion uncovered = t.Widget->ScrollArea(dx, dy, area, (flags & SW_ERASE) != 0);
    if (update && !uncovered.isEmpty())
        *update = FromQRect(uncovered.boundingRect().translated(-t.Offset));
    if (uncovered.isEmpty())
        return NULLREGION;
    // A scroll along one axis uncovers a single strip; a diagonal one can leave an L shape of two
    // rectangles, which is complex.
    return uncovered.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool ScrollWindow(HWND wnd, int dx, int dy, const TRect* scroll, const TRect* clip) {
    return ScrollWindowEx(wnd, dx, dy, scroll, clip, nullptr, nullptr, SW_INVALIDATE) != ERROR;
}

bool GetClientRect(HWND wnd, TRect* rect) {
    TWinControl* control = FindControl(wnd);
    if (!control || !rect)
        return false;
    *rect = control->ClientRect();
    return true;
}

bool GetWindowRect(HWND wnd, TRect* rect) {
    TWinControl* control = FindControl(wnd);
    if (!control || !rect)
        return false;
    // Left and Top are relative to the parent's client area; without a parent they are taken as
    // screen coordinates.
    TPoint origin = control->Parent() ? control->Parent()->ClientToScreen(Point(control->Left(), control->Top()))
                                      : Point(control->Left(), control->Top());
    *rect = Bounds(origin.X, origin.Y, control->Width(), control->Height());
    return true;
}

bool IsWindowVisible(HWND wnd) {
    TWinControl* control = FindControl(wnd);
    return control && control->Showing();
}
