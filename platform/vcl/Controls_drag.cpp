// Dragging controls with the mouse: one drag at a time, over every control.

#include "Controls.h"

#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QApplication>
#include <QCursor>

namespace {

// Drag state of the one drag that can run.
struct DragInfo {
    // Null while no drag exists. A source with Started still false is a press that has not yet
    // moved far enough.
    TControl* Source = nullptr;
    TControl* Target = nullptr;
    // The answer of the last DragOver; EndDrag drops only when it is true.
    bool Accepted = false;
    bool Started = false;
    int Threshold = 5;
    QPoint StartPos;
};
// Returns the shared state by reference, so handlers called during a drag can change what the
// caller is looking at.
DragInfo& Drag() {
    static DragInfo d;
    return d;
}

// Where the last mouse event happened, in screen coordinates.
QPoint lastMousePos;

}  // namespace

void VclMouseAt(QPoint globalPos) { lastMousePos = globalPos; }

void VclForgetDrag(const TControl* control) {
    // Clears the whole drag without raising an event, so no pointer to the control stays in the
    // state.
    if (Drag().Source == control || Drag().Target == control)
        Drag() = DragInfo{};
}

void TControl::BeginDrag(bool immediate, int threshold) {
    DragInfo& d = Drag();
    // A drag still pending or running is replaced without any end event.
    d = DragInfo{};
    d.Source = this;
    d.Threshold = threshold < 0 ? 5 : threshold;
    d.StartPos = lastMousePos;
    // An immediate drag raises OnStartDrag at once; otherwise VclDragMouse starts it when the
    // mouse has moved far enough.
    if (immediate) {
        d.Started = true;
        DoStartDrag();
    }
}

bool TControl::Dragging() const { return Drag().Source == this && Drag().Started; }

void TControl::EndDrag(bool drop) {
    // Works on a copy, because the shared state is cleared before the handlers run. They see
    // Dragging() as false and may begin a new drag.
    DragInfo d = Drag();
    if (d.Source != this)
        return;
    Drag() = DragInfo{};
    QApplication::restoreOverrideCursor();
    if (!d.Started)
        return;
    QPoint gp = lastMousePos;
    TControl* target = drop && d.Accepted ? d.Target : nullptr;
    // A target that gets no drop is told that the drag has left it.
    if (d.Target && !target) {
        TPoint p = d.Target->ScreenToClient({gp.x(), gp.y()});
        bool accept = false;
        d.Target->DragOver(this, p.X, p.Y, dsDragLeave, accept);
    }
    // Stays at 0, 0 when nothing is dropped, and OnEndDrag then gets a null target.
    TPoint tp{};
    if (target) {
        tp = target->ScreenToClient({gp.x(), gp.y()});
        target->DragDrop(this, tp.X, tp.Y);
    }
    DoEndDrag(target, tp.X, tp.Y);
}

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    accept = false;
    if (OnDragOver) {
        // Having a handler counts as consent until it sets accept to false; without one the drag
        // is refused.
        accept = true;
        OnDragOver(this, source, x, y, state, accept);
    }
}

void TControl::DragDrop(TObject* source, int x, int y) {
    if (OnDragDrop)
        OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
    if (OnEndDrag)
        OnEndDrag(this, target, x, y);
}

void TControl::DoStartDrag() {
    if (OnStartDrag)
        OnStartDrag(this);
}

// Mouse moves and the release while a drag runs; true when the drag took them.
bool VclDragMouse(QEvent::Type type, QPoint globalPos) {
    DragInfo& d = Drag();
    if (!d.Source)
        return false;
    if (!d.Started) {
        if (type == QEvent::MouseButtonRelease) {
            // A release before the threshold was only a click, so it is passed on as an ordinary
            // event.
            d = DragInfo{};
            return false;
        }
        // With a threshold of 5, a move of 3 across and 1 down adds up to 4 and is ignored; 3 and
        // 2 start the drag.
        if ((globalPos - d.StartPos).manhattanLength() < d.Threshold)
            return false;
        d.Started = true;
        QApplication::setOverrideCursor(VclQtCursor(crNoDrop));
        d.Source->DoStartDrag();
    }
    if (type == QEvent::MouseButtonRelease) {
        d.Source->EndDrag(true);
        return true;
    }
    QWidget* under = QApplication::widgetAt(globalPos);
    TControl* target = under ? ControlOfWidget(under) : nullptr;
    // Kept in a local because a DragOver handler may end or replace the drag; the checks below
    // compare against it.
    TControl* source = d.Source;
    // The old target gets its leave before the new one gets its enter.
    if (target != d.Target && d.Target) {
        TPoint p = d.Target->ScreenToClient({globalPos.x(), globalPos.y()});
        bool accept = false;
        d.Target->DragOver(source, p.X, p.Y, dsDragLeave, accept);
    }
    TDragState state = target != d.Target ? dsDragEnter : dsDragMove;
    d.Target = target;
    // Over no control at all, the drag counts as refused.
    d.Accepted = false;
    if (target) {
        TPoint p = target->ScreenToClient({globalPos.x(), globalPos.y()});
        bool accept = false;
        target->DragOver(source, p.X, p.Y, state, accept);
        if (Drag().Source == source)
            Drag().Accepted = accept;
    }
    if (Drag().Source == source) {
        QApplication::changeOverrideCursor(VclQtCursor(Drag().Accepted ? source->DragCursor() : crNoDrop));
        // changeOverrideCursor has no effect when no override is set, as after an immediate
        // BeginDrag, so the cursor is set here instead.
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(VclQtCursor(Drag().Accepted ? source->DragCursor() : crNoDrop));
    }
    return true;
}
