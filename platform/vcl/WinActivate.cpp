#include "WinActivate.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<QWidget>& Waiting() {
    static QPointer<QWidget> waiting;
    return waiting;
}

// The window activated last on request, for a while after. Qt's xcb platform
// activates a modal window itself at its map (a deferred request of its own)
// and at times after the window asked for; the request then stands again.
struct TActivated {
    QPointer<QWidget> Window;
    QElapsedTimer Since;
    int Renewed = 0;
    bool Watching = false;
};

TActivated& Activated() {
    static TActivated activated;
    return activated;
}

// The window asked for last, whether it waits or was activated.
QPointer<QWidget>& AskedLast() {
    static QPointer<QWidget> asked;
    return asked;
}

bool TransientFor(QWindow* window, QWindow* above) {
    for (QWindow* w = window ? window->transientParent() : nullptr; w; w = w->transientParent())
        if (w == above)
            return true;
    return false;
}

void FocusWindowChanged(QWindow* now) {
    TActivated& last = Activated();
    QWidget* wanted = last.Window;
    if (!wanted || !now || now == wanted->windowHandle())
        return;
    if (last.Since.elapsed() > 2000 || last.Renewed >= 3) {
        last.Window = nullptr;
        return;
    }
    if (now == QGuiApplication::modalWindow() && wanted->isVisible() && TransientFor(wanted->windowHandle(), now)) {
        ++last.Renewed;
        wanted->activateWindow();
    }
}

void Activate(QWidget* window) {
    TActivated& last = Activated();
    if (QGuiApplication::platformName() == u"xcb") {
        if (!last.Watching) {
            last.Watching = true;
            QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, &FocusWindowChanged);
        }
        last.Window = window;
        last.Since.start();
        last.Renewed = 0;
    }
    window->activateWindow();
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
    Activated().Window = nullptr;
    AskedLast() = window;
    if (!window)
        return;
    // Only a window system that maps windows keeps a request until the map.
    if (QGuiApplication::platformName() != u"xcb" || Ready(window)) {
        Activate(window);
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
        Activate(waiting);
}

bool ActivationSettled() {
    if (Waiting())
        return false;
    QWidget* asked = AskedLast();
    if (!asked || !asked->isVisible())
        return true;
    QWindow* handle = asked->windowHandle();
    return handle && QGuiApplication::focusWindow() == handle;
}

bool ActiveOrAsked(QWidget* window) {
    if (!window)
        return false;
    if (QApplication::activeWindow() == window || Waiting() == window)
        return true;
    if (AskedLast() != window)
        return false;
    QWindow* handle = window->windowHandle();
    return !handle || QGuiApplication::focusWindow() != handle;
}
