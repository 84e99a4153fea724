#include "WinKeyHold.h"

#include "Messages.h"
#include "WinActivate.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <deque>

namespace {

// However a window fails to become active once its showing's messages have
// run, keys wait no longer than this for it; and no key waits longer than
// the second limit, however busy the program is.
constexpr int kHoldLimitMs = 1000;
constexpr int kHeldLimitMs = 5000;
// Keys sent back to the program's window that the server lost (their
// window went meanwhile) are given up after this.
constexpr int kReturnLimitMs = 500;

xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the window is the modal window or lies above it (its child or a
// window transient for it), as Qt decides which windows a modal one blocks.
bool Within(QWindow* window, QWindow* modal) {
    for (QWindow* w = window; w; w = w->parent(QWindow::IncludeTransients))
        if (w == modal)
            return true;
    return false;
}

QWindow* WindowOfId(xcb_window_t id) {
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == id)
            return w;
    return nullptr;
}

class TKeyHold final : public QAbstractNativeEventFilter {
public:
    TKeyHold() {
        FTimer.setSingleShot(true);
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Check(); });
        FMarker = AllocateHWnd([this](TMessage& m) { Posted(m); }, nullptr);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        // A key handed on comes back from the server marked as sent. Should
        // the focus have left the window it was sent to meanwhile (Qt's xcb
        // platform activates a modal window itself when it is mapped), the
        // key waits again, before those typed since, until the window asked
        // for is active.
        if ((event->response_type & 0x80) && FReturning > 0) {
            --FReturning;
            QWindow* focus = QGuiApplication::focusWindow();
            const bool moved = !focus || !focus->handle() || static_cast<xcb_window_t>(focus->winId()) != FSentTo;
            const bool again = moved && FHeldSince.elapsed() < kHeldLimitMs;
            if (again) {
                FHeld.insert(FHeld.begin() + static_cast<std::ptrdiff_t>(FRequeued++), *key);
                FOpening = true;
                FPostedRun = true;
                FPostedSince.start();
                FTimer.start();
            }
            if (FReturning == 0) {
                FRequeued = 0;
                if (!FHeld.empty())
                    FTimer.start();
            }
            return again;
        }
        if (FHeld.empty() && FReturning == 0 && !MustHold(key->event))
            return false;
        if (FHeld.empty() && FReturning == 0)
            FHeldSince.start();
        FHeld.push_back(*key);
        FTimer.start();
        return true;
    }

    void Opening() {
        FOpening = true;
        FPostedRun = false;
    }

    void Opened() {
        if (!FOpening)
            return;
        FAwaited = ++FSerial;
        PostMessage(FMarker, WM_NULL, FAwaited, 0);
    }

private:
    void Posted(TMessage& m) {
        if (m.Msg == WM_NULL && m.WParam == FAwaited) {
            FPostedRun = true;
            FPostedSince.start();
            if (!FHeld.empty())
                FTimer.start();
        }
    }

    bool StillOpening() {
        if (!FOpening)
            return false;
        // What the showing posted runs as soon as the program takes its
        // messages; the window's activation may fail to come.
        if (FPostedRun && (ActivationSettled() || FPostedSince.elapsed() > kHoldLimitMs))
            FOpening = false;
        return FOpening;
    }

    // Qt would give the key to a window the modal form blocks, and drop it.
    static bool Blocked(xcb_window_t source) {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || !modal->isVisible() || QApplication::activePopupWidget())
            return false;
        QWindow* target = QGuiApplication::focusWindow();
        if (!target)
            target = WindowOfId(source);
        return target && !Within(target, modal);
    }

    bool MustHold(xcb_window_t source) { return StillOpening() || Blocked(source); }

    void Check() {
        if (FHeld.empty())
            return;
        if (FReturning > 0) {
            if (FReturnSince.elapsed() < kReturnLimitMs) {
                FTimer.start();
                return;
            }
            FReturning = 0;
        }
        if (MustHold(FHeld.front().event) && FHeldSince.elapsed() < kHeldLimitMs) {
            FTimer.start();
            return;
        }
        HandOn();
    }

    // The keys go back through the server to the window that has the
    // focus, so that Qt reads them as typed, in their order and after
    // whatever it read before.
    void HandOn() {
        xcb_connection_t* connection = QtConnection();
        if (!connection) {
            FHeld.clear();
            return;
        }
        QWindow* target = QGuiApplication::focusWindow();
        if (!target)
            target = QGuiApplication::modalWindow();
        const xcb_window_t window =
            target && target->handle() ? static_cast<xcb_window_t>(target->winId()) : FHeld.front().event;
        for (xcb_key_press_event_t key : FHeld) {
            const uint8_t kind = key.response_type & 0x7f;
            key.response_type = kind;
            key.event = window;
            key.child = XCB_NONE;
            xcb_send_event(connection, false, window,
                           kind == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&key));
        }
        FSentTo = window;
        FReturning = static_cast<int>(FHeld.size());
        FReturnSince.start();
        FHeld.clear();
        xcb_flush(connection);
    }

    std::deque<xcb_key_press_event_t> FHeld;
    QElapsedTimer FHeldSince;
    int FReturning = 0;
    QElapsedTimer FReturnSince;
    std::size_t FRequeued = 0;
    xcb_window_t FSentTo = XCB_NONE;
    bool FOpening = false;
    bool FPostedRun = false;
    QElapsedTimer FPostedSince;
    WPARAM FSerial = 0;
    WPARAM FAwaited = 0;
    HWND FMarker = nullptr;
    QTimer FTimer;
};

// Made once and kept: the message handle it owns must not outlive the
// message table at the program's end.
TKeyHold*& Hold() {
    static TKeyHold* hold = nullptr;
    return hold;
}

// The dispatcher the hold filters, or null.
QPointer<QAbstractEventDispatcher>& Filtered() {
    static QPointer<QAbstractEventDispatcher> dispatcher;
    return dispatcher;
}

}  // namespace

void InstallKeyHold() {
    if (QGuiApplication::platformName() != u"xcb" || !QtConnection())
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || Filtered() == dispatcher)
        return;
    if (!Hold())
        Hold() = new TKeyHold;
    dispatcher->installNativeEventFilter(Hold());
    Filtered() = dispatcher;
}

void RemoveKeyHold() {
    if (Filtered())
        Filtered()->removeNativeEventFilter(Hold());
    Filtered() = nullptr;
}

void FormOpening() {
    if (Hold() && Filtered())
        Hold()->Opening();
}

void FormOpened() {
    if (Hold() && Filtered())
        Hold()->Opened();
}
