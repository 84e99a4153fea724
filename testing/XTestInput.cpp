/*
 * Feeds keys, pointer motion and left button events to the X server over connections separate from
 * Qt's, and waits until Qt has handled them. Key, MoveTo and LeftButton queue XTest requests and
 * then call Deliver, which sends a numbered client message to a window of Qt's connection and runs
 * the event loop until the native event filter has seen that number. The connections, the filter
 * and its counters are made on first use and kept for the rest of the process. TypeAhead goes
 * another way: its thread types over a second connection and does not wait for Qt.
 */
#include "XTestInput.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/Xatom.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace testkit::xtest {

namespace {

Display* Connection() {
    // If the lambda throws, the static stays uninitialised and the next call tries again.
    static Display* display = [] {
        Display* d = XOpenDisplay(nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!d || !XTestQueryExtension(d, &event, &error, &major, &minor))
            throw std::runtime_error("the X server offers no XTest");
        return d;
    }();
    return display;
}

// The order of the tests decides: keypad symbols, named keys, function keys, then the text, and
// the bare key code last. Key_A without text gives XK_a, but with the text "A" it gives the
// capital's symbol, for which KeyOf can then ask for Shift.
KeySym KeySymOf(int qtKey, Mods mods, const QString& text) {
    const bool keypad = mods.Keypad;
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return XK_KP_0 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Plus: return XK_KP_Add;
        case Qt::Key_Minus: return XK_KP_Subtract;
        case Qt::Key_Asterisk: return XK_KP_Multiply;
        case Qt::Key_Slash: return XK_KP_Divide;
        case Qt::Key_Enter:
        case Qt::Key_Return: return XK_KP_Enter;
        case Qt::Key_Comma:
        case Qt::Key_Period: return XK_KP_Decimal;
        default: break;
        }
    }
    switch (qtKey) {
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Backtab: return XK_ISO_Left_Tab;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    case Qt::Key_Space: return XK_space;
    default: break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return XK_F1 + (qtKey - Qt::Key_F1);
    if (text.size() == 1 && text[0].unicode() >= 0x20) {
        const char16_t c = text[0].unicode();
        // A Latin-1 character is its own keysym; any other is its code point with 0x01000000 set.
        // U+00E9 gives 0xe9, U+010D gives 0x0100010d.
        return c < 0x100 ? KeySym(c) : KeySym(0x01000000 | c);
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return XK_a + (qtKey - Qt::Key_A);
    if (qtKey >= 0x20 && qtKey < 0x7f)
        return KeySym(qtKey);
    throw std::runtime_error("no X key for Qt key " + std::to_string(qtKey));
}

// A key that types the symbol, and whether Shift picks it; a symbol no key
// has gets a free key of its own (as a keyboard of that language has it).
KeyCode KeyOf(Display* d, KeySym sym, bool& shift) {
    KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0) {
        int min = 0, max = 0, perCode = 0;
        XDisplayKeycodes(d, &min, &max);
        KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &perCode);
        // Looks from the highest keycode down for a key with no symbol in any column. The map
        // holds perCode symbols for each key, counted from min: with min 8 and perCode 7, key 10
        // starts at index 14.
        for (int k = max; k >= min && code == 0; --k) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                empty = empty && map[(k - min) * perCode + i] == NoSymbol;
            if (empty)
                code = static_cast<KeyCode>(k);
        }
        XFree(map);
        if (code == 0)
            throw std::runtime_error("no free key on the X keyboard");
        // Both the plain and the shifted column get the symbol, so a Shift held by the caller does
        // not change what the key types.
        KeySym both[2] = {sym, sym};
        XChangeKeyboardMapping(d, code, 2, both, 1);
        XSync(d, False);
        // Qt must learn of the new mapping before the press arrives, or it would translate the
        // press by the old one.
        Deliver();
    }
    // Shift is asked for only if the plain level lacks the symbol and the shifted level has it: on
    // a US layout false for "a" and true for "A". Only the first layout group is looked at.
    shift = XkbKeycodeToKeysym(d, code, 0, 0) != sym && XkbKeycodeToKeysym(d, code, 0, 1) == sym;
    return code;
}

// Qt's xcb platform reads the server's events on a thread of its own: a
// round trip to the server does not mean that they are in Qt's queue yet.
// So a marker is sent after them to a window of Qt's connection (its client
// leader, which lives as long as the connection), and the events count as
// delivered once Qt has handled the marker, which the server sends after
// them.
class MarkerFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The server sets the top bit of response_type on events sent with XSendEvent, as the
        // marker is, so it is masked off before the comparison.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->type != Atom || client->format != 32)
            return false;
        // Holds the highest number handled, so a later marker also answers for those sent before
        // it. Returning true keeps the marker from going further into Qt.
        Seen = std::max(Seen, client->data.data32[0]);
        return true;
    }
    unsigned long Atom = 0;
    uint32_t Seen = 0;
    uint32_t Sent = 0;
    // While this is 0, Deliver looks for the leader again on each call.
    unsigned long Leader = 0;
};

// The first call installs the filter on the calling thread's event dispatcher, so the application
// object must exist by then. The dispatcher keeps the pointer, which is why the filter is never
// deleted.
MarkerFilter& Marker() {
    static MarkerFilter* filter = [] {
        auto* f = new MarkerFilter;
        f->Atom = XInternAtom(Connection(), "_KEL_XTEST_DELIVERED", False);
        QAbstractEventDispatcher::instance()->installNativeEventFilter(f);
        return f;
    }();
    return *filter;
}

// The client leader named by a window of Qt's.
unsigned long QtClientLeader(Display* d) {
    static const ::Atom leaderAtom = XInternAtom(d, "WM_CLIENT_LEADER", False);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Unlike winId, internalWinId creates no native window; widgets that have none yet are
        // passed over.
        const WId id = w->internalWinId();
        if (!id)
            continue;
        ::Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, id, leaderAtom, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            // Xlib returns format 32 data as an array of long, even where long has 64 bits.
            const unsigned long leader = format == 32 && count == 1 ? *reinterpret_cast<unsigned long*>(data) : 0;
            XFree(data);
            if (leader)
                return leader;
        }
    }
    return 0;
}

void Press(Display* d, KeySym sym, bool down) {
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), down ? True : False, CurrentTime);
}

}  // namespace

// Modifiers go down before the key and come up after it in reverse order, so none stays held for
// the next call. The requests are only queued until Deliver sends them off.
void Key(int qtKey, Mods mods, const QString& text) {
    Display* d = Connection();
    bool shift = false;
    const KeyCode code = KeyOf(d, KeySymOf(qtKey, mods, text), shift);
    shift = shift || mods.Shift;
    if (mods.Ctrl)
        Press(d, XK_Control_L, true);
    if (mods.Alt)
        Press(d, XK_Alt_L, true);
    if (shift)
        Press(d, XK_Shift_L, true);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shift)
        Press(d, XK_Shift_L, false);
    if (mods.Alt)
        Press(d, XK_Alt_L, false);
    if (mods.Ctrl)
        Press(d, XK_Control_L, false);
    Deliver();
}

void MoveTo(QPoint screen) {
    Display* d = Connection();
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(d, -1, screen.x(), screen.y(), CurrentTime);
    Deliver();
}

void LeftButton(bool down) {
    XTestFakeButtonEvent(Connection(), 1, down ? True : False, CurrentTime);
    Deliver();
}

unsigned long FocusWindow() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(Connection(), &focus, &revert);
    // PointerRoot is a focus mode and not a window's id, so it is reported as no window.
    return focus == PointerRoot ? 0 : focus;
}

void Deliver() {
    Display* d = Connection();
    MarkerFilter& marker = Marker();
    // Without a leader, for instance before any top-level widget has a native window, no marker is
    // sent and only the syncs and event passes below remain.
    if (!marker.Leader)
        marker.Leader = QtClientLeader(d);
    if (marker.Leader) {
        XClientMessageEvent event{};
        event.type = ClientMessage;
        event.window = marker.Leader;
        event.message_type = marker.Atom;
        event.format = 32;
        // The marker follows the faked input on the same connection, so the server handles the
        // input first. The third marker carries 3, and the loop below waits until Seen reaches 3.
        event.data.l[0] = static_cast<long>(++marker.Sent);
        // With an empty event mask the server gives the event to the client that created the
        // window, here Qt.
        XSendEvent(d, marker.Leader, False, NoEventMask, reinterpret_cast<XEvent*>(&event));
    }
    XSync(d, False);
    QGuiApplication::sync();
    QApplication::processEvents();
    // A machine under load may take its time; a lost marker ends the wait.
    QElapsedTimer timer;
    timer.start();
    while (marker.Leader && marker.Seen < marker.Sent && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    // What handling them posted.
    QApplication::processEvents();
}

namespace {

// The type-ahead's own connection, opened on the main thread, used by one
// thread at a time.
Display* TypeAheadConnection() {
    static Display* display = [] {
        Display* d = XOpenDisplay(nullptr);
        if (!d)
            throw std::runtime_error("no X server for the type-ahead");
        return d;
    }();
    return display;
}

}  // namespace

// Keys are turned into keycodes on the calling thread, so an unknown key throws before the thread
// starts, and the constructor is done with the display by then. No spare key is set up and no
// modifier is held, so the keys must be ones the keyboard types unshifted.
TypeAhead::TypeAhead(std::chrono::milliseconds delay, std::vector<int> qtKeys) {
    Display* d = TypeAheadConnection();
    std::vector<KeyCode> codes;
    for (int key : qtKeys)
        codes.push_back(XKeysymToKeycode(d, KeySymOf(key, {}, QString())));
    FThread = std::thread([this, d, delay, codes] {
        std::this_thread::sleep_for(delay);
        for (KeyCode code : codes) {
            XTestFakeKeyEvent(d, code, True, CurrentTime);
            XTestFakeKeyEvent(d, code, False, CurrentTime);
            XFlush(d);
        }
        // The round trip makes Typed mean that the server has processed the keys, not just that
        // they were written out.
        XSync(d, False);
        FTyped = true;
    });
}

// The thread writes to FTyped, so it has to end before the members go. Destroying the object early
// therefore blocks for the rest of the delay and the typing.
TypeAhead::~TypeAhead() {
    if (FThread.joinable())
        FThread.join();
}

}  // namespace testkit::xtest
