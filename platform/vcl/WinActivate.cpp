#include "WinActivate.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<QWidget>& Waiting() {
    static QPointer<QWidget> waiting;
    return waiting;
}

// The window is on the screen, and so is the modal window: Qt's xcb
// platform activates a modal window itself once the server maps it, which
// would take the focus from a window activated before.
bool Ready(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed())
        return false;
    QWindow* modal = QGuiApplication::modalWindow();
    return !modal || modal->isExposed() || !modal->isVisible();
}

}  // namespace

void RequestActivation(QWidget* window) {
    Waiting() = nullptr;
    if (!window)
        return;
    // Only a window system that maps windows keeps a request until the map.
    if (QGuiApplication::platformName() != u"xcb" || Ready(window)) {
        window->activateWindow();
        return;
    }
    Waiting() = window;
}

void KeepAboveModal(QWidget* window) {
    if (!window || !window->isWindow() || QGuiApplication::platformName() != u"xcb")
        return;
    QWindow* above = nullptr;
    if (QWidget* parent = window->parentWidget()) {
        parent->window()->winId();
        above = parent->window()->windowHandle();
    } else if (QWindow* modal = QGuiApplication::modalWindow(); modal && modal->isVisible()) {
        above = modal;
    }
    window->winId();
    QWindow* handle = window->windowHandle();
    if (above && handle && above != handle && handle->transientParent() != above && !handle->isAncestorOf(above))
        handle->setTransientParent(above);
}

void ActivateAfterHiding(const std::vector<QWidget*>& candidates) {
    if (QGuiApplication::platformName() != u"xcb")
        return;
    for (QWidget* w : candidates)
        if (w && w->isWindow() && w->isVisible() && !w->isMinimized()) {
            RequestActivation(w);
            return;
        }
}

void WindowExposed(QObject*) {
    QWidget* waiting = Waiting();
    if (!waiting || !Ready(waiting))
        return;
    Waiting() = nullptr;
    if (waiting->isVisible())
        waiting->activateWindow();
}
