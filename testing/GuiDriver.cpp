/*
 * Turns test actions into key and mouse input and finds or waits for forms. Input at the focus and
 * mouse actions choose their route by OnXServer: through xtest, after waiting for the window to be
 * exposed, or as Qt events delivered directly. Keys aimed at a control go to its widget on either
 * platform. Mouse positions pass from client to screen coordinates through the control itself.
 * FormWatch works from a timer, so it can answer a dialog while the test is still inside the call
 * that opened it.
 */
#include "GuiDriver.h"

#include "Cp1250.h"
#include "MessageWait.h"
#include "Timers.h"
#include "XTestInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace testkit {

namespace {

Qt::KeyboardModifiers QtMods(int mods) {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    if (mods & ModShift)
        m |= Qt::ShiftModifier;
    if (mods & ModCtrl)
        m |= Qt::ControlModifier;
    if (mods & ModAlt)
        m |= Qt::AltModifier;
    if (mods & ModKeypad)
        m |= Qt::KeypadModifier;
    return m;
}

// Without a focused widget the active window gets the key; with neither the result is null, and
// Send then drops the event.
QWidget* FocusTarget() {
    QWidget* w = QApplication::focusWidget();
    return w ? w : QApplication::activeWindow();
}

// notify delivers before it returns, so callers can keep their events on the stack.
void Send(QWidget* target, QEvent* event) {
    if (target)
        QApplication::instance()->notify(target, event);
}

QString ControlCharacterOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Backspace: return QString(QChar(8));
    default: return QString();
    }
}

// The point goes by way of the screen because x and y count from the control's client area, while
// Qt wants them relative to the widget. A move names no button of its own; a button held during it
// is told only in buttons.
void SendMouse(TControl* control, QEvent::Type type, int x, int y, Qt::MouseButtons buttons, int mods) {
    QWidget* w = WidgetOf(control);
    const TPoint screen = control->ClientToScreen({x, y});
    const QPointF global(screen.X, screen.Y);
    const QPointF local = w->mapFromGlobal(global);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, global, button, buttons, QtMods(mods));
    Send(w, &event);
}

// Waits for the X server's answer: the window shown, made active.
void WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    // After five seconds the wait ends without an error and the caller goes on, so a window that
    // never appears shows up in what the test checks next.
    while (!done() && timer.elapsed() < 5000) {
        xtest::Deliver();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The server sends a click to the window under the pointer: the control's
// window is on the screen first (a dialog just shown may not be yet).
void WaitUntilOnScreen(TControl* control) {
    QWidget* w = WidgetOf(control)->window();
    WaitFor([w] { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); });
}

// down is true to press, false to release and empty to move only. The pointer moves first, because
// the button acts wherever the pointer is, and the screen position is read after the wait, when
// the window is in place.
void XMouse(TControl* control, int x, int y, std::optional<bool> down) {
    WaitUntilOnScreen(control);
    const TPoint screen = control->ClientToScreen({x, y});
    xtest::MoveTo(QPoint(screen.X, screen.Y));
    if (down)
        xtest::LeftButton(*down);
}

}  // namespace

bool OnXServer() { return QGuiApplication::platformName() == u"xcb"_qs; }

bool HoldsXFocus(TCustomForm* form) {
    if (!OnXServer())
        return true;
    QWidget* w = WidgetOf(form);
    // internalWinId does not create a native window as winId would; 0 means there is none yet. The
    // focus is compared with a top-level window, so a widget inside another gives false.
    return w && w->isWindow() && w->internalWinId() != 0 && xtest::FocusWindow() == w->internalWinId();
}

void ShowActive(TCustomForm* form) {
    form->Show();
    Activate(form);
    QApplication::processEvents();
}

void Activate(TCustomForm* form) {
    QWidget* w = WidgetOf(form);
    if (!OnXServer()) {
        QApplication::setActiveWindow(w);
        return;
    }
    // X refuses the focus to a window that is not viewable, so activation waits for exposure.
    WaitFor([w] { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); });
    w->activateWindow();
    // Qt's active window and the server's focus can change at different moments; keys sent through
    // the server need the second.
    WaitFor([w, form] { return QApplication::activeWindow() == w && HoldsXFocus(form); });
}

void ProcessEvents() { QApplication::processEvents(); }

void Pump(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    // The loop runs its body first, so even 0 milliseconds gives one round of events.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < milliseconds);
}

void KeyClick(int qtKey, int mods, const std::string& text) {
    // A given text wins. Otherwise Ctrl leaves the key without text: Return alone types \r,
    // Ctrl+Return nothing, and a function key nothing in either case.
    const QString typed = !text.empty()       ? QString::fromStdU16String(text::Cp1250ToUtf16(text))
                          : (mods & ModCtrl) ? QString()
                                             : ControlCharacterOf(qtKey);
    if (OnXServer()) {
        xtest::Key(qtKey, {.Shift = (mods & ModShift) != 0, .Ctrl = (mods & ModCtrl) != 0,
                           .Alt = (mods & ModAlt) != 0, .Keypad = (mods & ModKeypad) != 0},
                   typed);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, qtKey, QtMods(mods), typed);
    Send(FocusTarget(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, QtMods(mods), typed);
    // The target is asked for again because the press may have moved the focus, as Tab does; the
    // release then goes to the new widget.
    Send(FocusTarget(), &release);
    // Keypad is a flag and not a key, so it alone releases nothing: 8 without ModKeypad is 0. With
    // Shift and Keypad, 9 leaves 1, and releases go out for Ctrl, Shift and Alt alike, whichever
    // was held.
    if ((mods & ~ModKeypad) != 0) {
        for (int modifier : {int(Qt::Key_Control), int(Qt::Key_Shift), int(Qt::Key_Alt)}) {
            QKeyEvent up(QEvent::KeyRelease, modifier, Qt::NoModifier);
            Send(FocusTarget(), &up);
        }
    }
    QApplication::processEvents();
}

void TypeText(const std::string& cp1250) {
    for (char16_t c : text::Cp1250ToUtf16(cp1250)) {
        const QChar ch(c);
        // Qt numbers letter keys by their capitals: a (0x61) becomes 0x41, which is Qt::Key_A. The
        // character itself still travels as the text.
        int key = ch.toUpper().unicode();
        if (ch.isDigit() || (c < 128 && ch.isLetter()))
            key = ch.toUpper().toLatin1();
        if (c == u',')
            key = Qt::Key_Comma;
        KeyClick(key, ModNone, text::Utf16ToCp1250(std::u16string(1, c)));
    }
}

// Sent straight to the widget even on an X server, so the keyboard focus does not decide who gets
// it.
void KeyClick(TControl* control, int qtKey, int mods) {
    QTest::keyClick(WidgetOf(control), static_cast<Qt::Key>(qtKey), QtMods(mods));
}

void Keys(TControl* control, const std::string& cp1250) {
    QWidget* widget = WidgetOf(control);
    for (QChar c : QString::fromStdU16String(text::Cp1250ToUtf16(cp1250))) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void TypeUnicode(TControl* control, const QString& text) {
    QWidget* widget = WidgetOf(control);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond the basic plane takes two units: they are sent as one text, and i
        // moves on by one more than the loop does. A high surrogate at the very end goes alone.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const QString one = text.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
        if (one.size() == 1 && one[0].unicode() < 0x80)
            QTest::keyClick(widget, static_cast<char>(one[0].unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, one, Qt::NoModifier);
    }
}

void Click(TControl* control) {
    if (!OnXServer()) {
        QTest::mouseClick(WidgetOf(control), Qt::LeftButton);
        return;
    }
    // In a client area of 100 by 20 this presses at 50, 10. The release needs no move, as the
    // pointer is already there.
    XMouse(control, control->ClientWidth() / 2, control->ClientHeight() / 2, true);
    xtest::LeftButton(false);
}

void MousePress(TControl* control, int x, int y, int mods, bool dbl) {
    // The server makes a double click of two clicks in a short time.
    if (OnXServer() && mods == ModNone) {
        XMouse(control, x, y, true);
        return;
    }
    SendMouse(control, dbl ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, x, y, Qt::LeftButton, mods);
}

// On an X server leftDown has no effect: the server knows the button from the earlier press, so a
// drag must begin with MousePress.
void MouseMoveTo(TControl* control, int x, int y, bool leftDown) {
    if (OnXServer()) {
        XMouse(control, x, y, std::nullopt);
        return;
    }
    SendMouse(control, QEvent::MouseMove, x, y, leftDown ? Qt::LeftButton : Qt::NoButton, ModNone);
}

void MouseRelease(TControl* control, int x, int y, int mods) {
    if (OnXServer() && mods == ModNone) {
        XMouse(control, x, y, false);
        return;
    }
    SendMouse(control, QEvent::MouseButtonRelease, x, y, Qt::NoButton, mods);
}

// Qt paints the widget into the image and does not copy the screen, so windows lying over it do
// not appear.
QImage Grab(TControl* control) { return WidgetOf(control)->grab().toImage(); }

QWidget* WidgetOf(TControl* control) { return control->Widget(TVclKey{}); }

TCustomForm* FindForm(const std::string& className, const std::string& caption) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* form = Screen->Forms(i);
        if (form->Visible() && form->ClassNameIs(className) && (caption.empty() || form->Caption() == caption))
            return form;
    }
    return nullptr;
}

TCustomForm* WaitForForm(const std::string& className, std::chrono::milliseconds time) {
    TCustomForm* found = nullptr;
    RunMessagesUntil([&] { return (found = FindForm(className)) != nullptr; }, time);
    return found;
}

// The timer's handler holds both functions and a pointer to this watch, so the watch has to stay
// at one address; the timer it owns goes with it.
FormWatch::FormWatch(std::function<TCustomForm*()> find, std::function<bool(TCustomForm*)> answer, int intervalMs)
    : FTimer(CreateUnique<TTimer>(nullptr)) {
    FTimer->SetInterval(intervalMs);
    FTimer->SetOnTimer([this, find = std::move(find), answer = std::move(answer)](TObject*) {
        // find runs at each tick, even while answer is at work, so it should be quick and change
        // nothing.
        TCustomForm* form = find();
        // A modal form is visible to the class library before its window shows.
        if (FAnswering || !form || !form->Visible() || !WidgetOf(form) || !WidgetOf(form)->isVisible())
            return;
        ++FTicks;
        // Clears the flag on leaving the block, also when answer throws; a flag left set would
        // keep later ticks from answering.
        struct Answering {
            bool& Flag;
            explicit Answering(bool& flag) : Flag(flag) { Flag = true; }
            ~Answering() { Flag = false; }
        };
        bool done = false;
        {
            const Answering answering(FAnswering);
            done = answer(form);
        }
        if (done) {
            FDone = true;
            // Nothing here enables the timer again, so after the first true the watch stays done.
            FTimer->SetEnabled(false);
        }
    });
}

// Defined here because the header only declares TTimer, and destroying the owned timer needs the
// full type.
FormWatch::~FormWatch() = default;

}  // namespace testkit
