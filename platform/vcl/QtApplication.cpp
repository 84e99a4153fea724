// The layer's Qt application: input events become the system's messages
// before Qt's widgets see them, and the key tracker answers GetKeyState.

#include "Cp1250.h"
#include "DeferredIcon.h"
#include "Dialogs.h"
#include "Forms.h"
#include "KeyState.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"
#include "WinActivate.h"
#include "WinKeyHold.h"
#include "WinWindow.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleFactory>
#include <QWheelEvent>

#include <array>
#include <optional>

// Turns Qt's input events into Windows messages and hands them to the layer's controls before Qt's
// widgets act on them. TQtApplication::notify sees an event first, finds the control of the
// receiving widget and performs the message on it inside a NativeInputScope; the Passed flag left
// in the NativeInput then tells the key paths whether the widget still gets the event through
// Base, which skips the translation. The key tracker is updated before the dispatch, so handlers
// that ask GetKeyState see the state of the event they handle. CreateVclQtApplication comes first,
// then InstallVclServices, which connects to the application object, and RemoveVclServices undoes
// the installation.
std::unique_ptr<IDialogService> CreateQtDialogService();

namespace {

// ---- key tracker ----

struct KeyTracker {
    // Both arrays are indexed by virtual key. Down holds what is pressed now, Toggled flips at
    // each new press.
    std::array<bool, 256> Down{};
    std::array<bool, 256> Toggled{};

    // An auto-repeated press finds Down already set and leaves Toggled alone, so holding a key
    // flips it once. Codes outside 1 to 255 are ignored, among them the 0 that VirtualKeyOf gives
    // for an unknown key.
    void Set(int vk, bool down) {
        if (vk <= 0 || vk > 255)
            return;
        if (down && !Down[static_cast<std::size_t>(vk)])
            Toggled[static_cast<std::size_t>(vk)] = !Toggled[static_cast<std::size_t>(vk)];
        Down[static_cast<std::size_t>(vk)] = down;
    }
    // Overwrites the three keys from the event's own flags, so a modifier released while another
    // program had the focus does not stay down here. Toggled is not touched.
    void Modifiers(Qt::KeyboardModifiers m) {
        Down[VK_SHIFT] = m & Qt::ShiftModifier;
        Down[VK_CONTROL] = m & Qt::ControlModifier;
        Down[VK_MENU] = m & Qt::AltModifier;
    }
    // On a release Qt's buttons() no longer includes the button let go, so that button reads as up
    // while the release is handled.
    void Buttons(Qt::MouseButtons b) {
        Down[VK_LBUTTON] = b & Qt::LeftButton;
        Down[VK_RBUTTON] = b & Qt::RightButton;
        Down[VK_MBUTTON] = b & Qt::MiddleButton;
    }
    SHORT State(int vk) const {
        if (vk <= 0 || vk > 255)
            return 0;
        // The value is negative while the key is down, which is what callers test with
        // GetKeyState(vk) < 0, and bit 0 is the toggle. A key both down and toggled gives -128 | 1
        // = -127.
        SHORT s = Down[static_cast<std::size_t>(vk)] ? SHORT(-128) : SHORT(0);
        if (Toggled[static_cast<std::size_t>(vk)])
            s = SHORT(s | 1);
        return s;
    }
};

KeyTracker& Keys() {
    static KeyTracker tracker;
    return tracker;
}

// ---- virtual keys ----

struct KeyPair {
    int Qt;
    int Vk;
};

// Read in both directions, and the first match wins, so the order of the rows matters. VK_RETURN
// goes back to Key_Return because that row stands before Key_Enter, and VK_OEM_1 goes back to
// Key_Semicolon because the Czech letter comes later.
const KeyPair KeyTable[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},  {Qt::Key_Alt, VK_MENU},        {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},      {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},          {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},            {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},   {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},        {Qt::Key_Meta, VK_LWIN},       {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},  {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Plus, VK_OEM_PLUS},    {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_Backslash, VK_OEM_5}, {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Less, VK_OEM_102},     {Qt::Key_Greater, VK_OEM_102},
    // The Czech keyboard's letters with diacritics sit on the number row.
    {0x011A, '2'},          {0x0160, '3'},         {0x010C, '4'},
    {0x0158, '5'},          {0x017D, '6'},         {Qt::Key_Yacute, '7'},
    {Qt::Key_Aacute, '8'},          {Qt::Key_Iacute, '9'},         {Qt::Key_Eacute, '0'},
    {Qt::Key_Uacute, VK_OEM_4},     {0x016E, VK_OEM_1},     {Qt::Key_section, VK_OEM_7},
};

}  // namespace

// Gives 0 for a key it does not know. The keypad is looked at first because Qt uses the same key
// codes for both blocks: Key_5 is VK_NUMPAD5 with the keypad flag and '5' without it. Keypad keys
// the switch does not list, such as Home, fall through to the common rules.
int VirtualKeyOf(int key, bool keypad) {
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Slash: return VK_DIVIDE;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Enter: return VK_RETURN;
        default: break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    for (const KeyPair& p : KeyTable)
        if (p.Qt == key)
            return p.Vk;
    return 0;
}

// The way back is not exact: the keypad is lost, so VK_NUMPAD5 becomes a plain Key_5. Digits are
// settled before the table is searched, so '2' gives Key_2 and not the Czech letter that shares
// its key.
int QtKeyOfVirtualKey(int vk) {
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + (vk - VK_F1);
    for (const KeyPair& p : KeyTable)
        if (p.Vk == vk)
            return p.Qt;
    return Qt::Key_unknown;
}

namespace {

// The character the system's keyboard translation gives, or -1.
int CharOf(const QKeyEvent* e, int vk) {
    Qt::KeyboardModifiers m = e->modifiers();
    bool ctrl = m & Qt::ControlModifier, alt = m & Qt::AltModifier;
    // Ctrl alone turns letters into control codes, Ctrl+C into 'C' - 'A' + 1 = 3, and keys without
    // such a code give none. Ctrl together with Alt is how AltGr shows up, so that pair goes on to
    // the text the key typed.
    if (ctrl && !alt) {
        if (vk >= 'A' && vk <= 'Z')
            return vk - 'A' + 1;
        if (vk == VK_RETURN)
            return 10;
        if (vk == VK_BACK)
            return 127;
        if (vk == VK_OEM_4)
            return 27;
        if (vk == VK_OEM_6)
            return 29;
        if (vk == VK_OEM_5)
            return 28;
        return -1;
    }
    switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    // Qt may give Delete the text 0x7F, while Windows sends no character for it.
    case VK_DELETE: return -1;
    default: break;
    }
    QString t = e->text();
    if (t.isEmpty())
        return -1;
    char16_t c = t.at(0).unicode();
    // Control codes that are wanted were answered above; one that turns up in the text here is no
    // typed character.
    if (c < 0x20 || c == 0x7F)
        return -1;
    return text::Cp1250ByteOf(c);
}

// Builds the message's lParam: repeat count 1 in the low word, bit 29 for Alt, bit 30 for a key
// that was already down, bit 31 for a release. A plain release gives 0xC0000001, an auto-repeated
// Alt key 0x60000001. The scan code bits stay 0.
LPARAM KeyData(const QKeyEvent* e, bool alt) {
    std::uint32_t data = 1;
    if (alt)
        data |= 1u << 29;
    if (e->isAutoRepeat())
        data |= 1u << 30;
    if (e->type() == QEvent::KeyRelease)
        data |= (1u << 30) | (1u << 31);
    return static_cast<LPARAM>(data);
}

// Set by CreateVclQtApplication and cleared by RemoveVclServices. It does not own the application.
QApplication* BaseApp = nullptr;

class TQtApplication final : public QApplication {
public:
    TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* e) override;
    // Runs Qt's own delivery directly. Sending the event through notify again would translate it a
    // second time and recurse.
    bool Base(QObject* receiver, QEvent* e) { return QApplication::notify(receiver, e); }
};

// The downcast holds because CreateVclQtApplication is the one place that stores an object here,
// and it stores a TQtApplication.
TQtApplication* App() { return static_cast<TQtApplication*>(BaseApp); }

// An empty result means the event is not the layer's and Qt handles it as usual; a value is what
// notify returns. A press runs through CN_KEYDOWN, WM_KEYDOWN, the form's accelerators and
// WM_CHAR, and reaches the widget at the end if nothing on the way consumed it. A handler may
// destroy the control at any step, hence the repeated tests of the window and the widget.
std::optional<bool> DispatchKey(QWidget* w, QKeyEvent* e) {
    auto* control = dynamic_cast<TWinControl*>(ControlOfWidget(w));
    if (!control || control->ComponentState().Contains(csDestroying))
        return std::nullopt;
    bool keypad = e->modifiers() & Qt::KeypadModifier;
    int vk = VirtualKeyOf(e->key(), keypad);
    // A key with no virtual key still needs a code, so that its messages are sent and its
    // character can reach WM_CHAR.
    if (vk == 0)
        vk = VK_OEM_8;
    // Ctrl+Alt counts as an ordinary key, not a system key, so characters typed with AltGr arrive
    // as WM_CHAR.
    bool alt = (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier);
    LPARAM data = KeyData(e, alt);
    // Taken before the first message: afterwards the control may be gone, and IsWindow can test
    // the handle without touching the object.
    HWND hwnd = control->Handle();
    QPointer<QWidget> guard(w);

    if (e->type() == QEvent::KeyRelease) {
        NativeInput input{control, alt ? WM_SYSKEYUP : WM_KEYUP, w, e};
        {
            NativeInputScope scope(input);
            control->Perform(input.Msg, static_cast<WPARAM>(vk), data);
        }
        // Passed is read after the scope has closed. A release that a handler consumed is not
        // given to the widget, but still counts as handled.
        if (input.Passed && guard && IsWindow(hwnd))
            return App()->Base(w, e);
        return true;
    }

    // A nonzero answer ends the key here: neither WM_KEYDOWN nor WM_CHAR follows, and the widget
    // sees nothing.
    if (control->Perform(alt ? CN_SYSKEYDOWN : CN_KEYDOWN, static_cast<WPARAM>(vk), data) != 0)
        return true;
    if (!IsWindow(hwnd) || !guard)
        return true;
    // Passed is kept for later. The event is not delivered yet, because WM_CHAR may still consume
    // or change the character, and Qt's single key press carries both the key and its text.
    NativeInput key{control, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, w, e};
    {
        NativeInputScope scope(key);
        control->Perform(key.Msg, static_cast<WPARAM>(vk), data);
    }
    if (!IsWindow(hwnd) || !guard)
        return true;
    int ch = CharOf(e, vk);
    TCustomForm* form = GetParentForm(control);
    if (alt) {
        // Alt with a character offers it to the form's accelerators, then
        // goes on to the native handling (Qt's mnemonics, menus).
        QString t = e->text();
        int sys = t.isEmpty() ? (vk < 128 ? vk : -1) : text::Cp1250ByteOf(t.at(0).unicode());
        // Alt pressed by itself also gets here, with VK_MENU as its key, and must not be offered
        // as an accelerator.
        if (sys > 0 && vk != VK_MENU && form && form->Perform(CM_DIALOGCHAR, static_cast<WPARAM>(sys), data) != 0)
            return true;
        return key.Passed ? App()->Base(w, e) : true;
    }
    // Keys without a character, such as the arrows, have no WM_CHAR step, so WM_KEYDOWN alone
    // decides whether the widget gets them.
    if (ch < 0)
        return key.Passed ? App()->Base(w, e) : true;
    // A control that takes no characters lets the form's accelerators have them.
    if (ch >= 32 && form && (control->Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0 &&
        form->Perform(CM_DIALOGCHAR, static_cast<WPARAM>(ch), data) != 0)
        return true;
    if (!IsWindow(hwnd) || !guard)
        return true;
    // The handler may replace the character by writing another WParam, which is why chr is read
    // again after the scope.
    NativeInput chr{control, WM_CHAR, w, e};
    {
        NativeInputScope scope(chr);
        control->Perform(WM_CHAR, static_cast<WPARAM>(ch), data);
    }
    if (!IsWindow(hwnd) || !guard)
        return true;
    if (!chr.Passed)
        return true;  // the character was consumed, and with it what the key does
    int newCh = static_cast<int>(chr.WParam & 0xFF);
    // The original event serves only when both messages passed and the character is unchanged. If
    // WM_KEYDOWN was consumed, or 'a' (97) became 'A' (65), a new press carrying just the
    // resulting character is sent instead.
    if (key.Passed && newCh == ch)
        return App()->Base(w, e);
    // The character alone (or another one) reaches the widget.
    TMessage m{WM_CHAR, static_cast<WPARAM>(newCh), data, 0};
    SynthesizeKeyInput(control, m);
    return true;
}

// Characters an input method composes (dead keys) reach KeyPress as typed ones do.
std::optional<bool> DispatchInputMethod(QWidget* w, QInputMethodEvent* e) {
    auto* control = dynamic_cast<TWinControl*>(ControlOfWidget(w));
    // Composition still under way has no committed text yet and is left to Qt.
    if (!control || control->ComponentState().Contains(csDestroying) || e->commitString().isEmpty())
        return std::nullopt;
    HWND hwnd = control->Handle();
    QString commit;
    bool changed = false;
    for (QChar ch : e->commitString()) {
        int byte = text::Cp1250ByteOf(ch.unicode());
        // Results below 32 are copied into the new text as they are, with no WM_CHAR for them.
        if (byte < 32) {
            commit += ch;
            continue;
        }
        NativeInput chr{control, WM_CHAR, w, e};
        {
            NativeInputScope scope(chr);
            control->Perform(WM_CHAR, static_cast<WPARAM>(byte), 1);
        }
        // The control was destroyed by its handler. The rest of the text has nowhere to go, so the
        // event ends as handled.
        if (!IsWindow(hwnd))
            return true;
        int out = static_cast<int>(chr.WParam & 0xFF);
        if (!chr.Passed) {
            changed = true;
            continue;
        }
        if (out != byte) {
            changed = true;
            // The handler's byte is turned back into Unicode; one with no code point adds nothing
            // to the text.
            int cp = text::Cp1250CodePoint(static_cast<unsigned char>(out));
            if (cp >= 0)
                commit += QChar(static_cast<char16_t>(cp));
            continue;
        }
        commit += ch;
    }
    // With every character unchanged the original event goes on, and the collected text is not
    // used.
    if (!changed)
        return App()->Base(w, e);
    // Only the committed text differs. The preedit text, attributes and replacement range are
    // carried over, so if the handler consumes the first letter of "ab", "b" is committed at the
    // place meant for both.
    QInputMethodEvent replaced(e->preeditString(), e->attributes());
    replaced.setCommitString(commit, e->replacementStart(), e->replacementLength());
    return App()->Base(w, &replaced);
}

// Gives the low word of wParam for mouse and wheel messages. Alt has no flag there.
WPARAM MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    WPARAM f = 0;
    if (b & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (b & Qt::RightButton)
        f |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (m & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

// The widget a press gives the focus to, as Qt walks up from the one
// pressed: the first that takes it on a click; none past one that has it
// or past the window.
QWidget* ClickFocusTarget(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        QWidget* f = w->focusProxy() ? w->focusProxy() : w;
        // A widget with a focus proxy counts only if the proxy takes click focus too. A disabled
        // widget is passed over and the walk goes on to its parent.
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) && (f->focusPolicy() & Qt::ClickFocus))
            return w;
        if (w->isWindow() || f->hasFocus())
            return nullptr;
    }
    return nullptr;
}

// Windows gives a press's focus to the control pressed or to none, never to
// a windowed parent (a page control around the page pressed, say).
bool FocusGoesToAParent(QWidget* w, TControl* control, const QMouseEvent* e) {
    // Only a press from the window system moves the focus, so other events need no check.
    if ((e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) || !e->spontaneous())
        return false;
    QWidget* target = ClickFocusTarget(w);
    auto* owner = dynamic_cast<TWinControl*>(target ? ControlOfWidget(target) : nullptr);
    // A control that takes the focus of its own press is fine; the case sought is a different
    // control that contains the one pressed.
    return owner && owner != control && owner->ContainsControl(control);
}

std::optional<bool> DispatchMouse(QWidget* w, QMouseEvent* e) {
    // A scroll bar is the window's frame: it works by itself and sends scroll messages.
    if (dynamic_cast<TVclScrollBar*>(w))
        return std::nullopt;
    TControl* control = ControlOfWidget(w);
    // The control's own widget is needed below to map the position, so a control without one is
    // left to Qt.
    if (!control || control->ComponentState().Contains(csDestroying) || !control->Widget(VclKey))
        return std::nullopt;
    QPoint global = e->globalPosition().toPoint();
    VclMouseAt(global);
    // While a drag takes the event, the control gets no mouse message for it.
    if ((e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease) &&
        VclDragMouse(e->type(), global))
        return true;
    // The widget hit may be a part inside the control's widget, so the position is mapped from the
    // screen to the control's widget and then shifted to its client area. A point that maps to
    // (50, 30) with a client offset of (2, 20) is sent as (48, 10).
    QPoint local = control->Widget(VclKey)->mapFromGlobal(global);
    TPoint off = control->WidgetClientOffset(VclKey);
    LPARAM pos = MAKELPARAM(local.x() - off.X, local.y() - off.Y);
    UINT msg = 0;
    // A control without csDoubleClicks gets the second press as an ordinary button down, so each
    // of two fast clicks counts as a press.
    bool dbl = e->type() == QEvent::MouseButtonDblClick && control->ControlStyle().Contains(csDoubleClicks);
    Qt::MouseButton b = e->button();
    switch (e->type()) {
    case QEvent::MouseMove: msg = WM_MOUSEMOVE; break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        msg = b == Qt::LeftButton    ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN)
              : b == Qt::RightButton ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN)
              : b == Qt::MiddleButton ? (dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN)
                                      : 0;
        break;
    case QEvent::MouseButtonRelease:
        msg = b == Qt::LeftButton ? WM_LBUTTONUP : b == Qt::RightButton ? WM_RBUTTONUP
              : b == Qt::MiddleButton ? WM_MBUTTONUP : 0;
        break;
    default: break;
    }
    // Buttons other than left, right and middle have no message here and stay with Qt.
    if (msg == 0)
        return std::nullopt;
    QPointer<QWidget> guard(w);
    // Such a press comes as an event of the program's, which moves no focus.
    std::optional<QMouseEvent> unfocusing;
    if (FocusGoesToAParent(w, control, e))
        unfocusing.emplace(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                           e->buttons(), e->modifiers(), e->pointingDevice());
    QMouseEvent* event = unfocusing ? &*unfocusing : e;
    NativeInput input{control, msg, w, event};
    // Unlike the key paths, no call to Base follows the message: the flag asks for the widget to
    // get the event while the message is being performed.
    input.DeliverNow = true;
    bool result = true;
    {
        NativeInputScope scope(input);
        control->Perform(msg, MouseFlags(e->buttons(), e->modifiers()), pos);
    }
    if (input.Passed && !input.DeliverNow) {
        // The widget may have seen the copy made above, so its answer is carried over to the event
        // Qt holds.
        e->setAccepted(event->isAccepted());
        result = e->isAccepted();
    }
    // The layer's own painted controls take their mouse events.
    if (guard && dynamic_cast<TVclPaintWidget*>(w)) {
        e->accept();
        result = true;
    }
    return result;
}

std::optional<bool> DispatchWheel(QWidget* w, QWheelEvent* e) {
    if (dynamic_cast<TVclScrollBar*>(w))
        return std::nullopt;
    TControl* control = ControlOfWidget(w);
    if (!control || control->ComponentState().Contains(csDestroying))
        return std::nullopt;
    int delta = e->angleDelta().y();
    QPoint g = e->globalPosition().toPoint();
    // The signed delta goes into the high word: one notch back is -120, which is 0xFF88 there. The
    // masking keeps the sign bits from spilling past that word.
    WPARAM wp = MouseFlags(e->buttons(), e->modifiers()) | (static_cast<WPARAM>(delta & 0xFFFF) << 16);
    NativeInput input{control, WM_MOUSEWHEEL, w, e};
    input.DeliverNow = true;
    {
        NativeInputScope scope(input);
        // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages, so nothing is
        // mapped.
        control->Perform(WM_MOUSEWHEEL, wp, MAKELPARAM(g.x(), g.y()));
    }
    return true;
}

// A dispatcher that returns a value ends the event here; an empty result leaves the switch and
// goes to Qt's delivery at the bottom. The try block covers the handlers run from the switch, as
// Qt does not support exceptions passing through its event loop.
bool TQtApplication::notify(QObject* receiver, QEvent* e) {
    try {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            int vk = VirtualKeyOf(k->key(), k->modifiers() & Qt::KeypadModifier);
            Keys().Modifiers(k->modifiers());
            // The key itself is set after the modifier flags, so for Shift, Ctrl and Alt the press
            // or release has the last word over flags that may not show it yet.
            Keys().Set(vk, e->type() == QEvent::KeyPress);
            if (auto* w = qobject_cast<QWidget*>(receiver))
                if (auto r = DispatchKey(w, k))
                    return *r;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            Keys().Modifiers(m->modifiers());
            Keys().Buttons(m->buttons());
            if (auto* w = qobject_cast<QWidget*>(receiver))
                if (auto r = DispatchMouse(w, m))
                    return *r;
            break;
        }
        case QEvent::InputMethod:
            if (auto* w = qobject_cast<QWidget*>(receiver))
                if (auto r = DispatchInputMethod(w, static_cast<QInputMethodEvent*>(e)))
                    return *r;
            break;
        case QEvent::Wheel:
            if (auto* w = qobject_cast<QWidget*>(receiver))
                if (auto r = DispatchWheel(w, static_cast<QWheelEvent*>(e)))
                    return *r;
            break;
        case QEvent::Enter:
        case QEvent::Leave:
            if (auto* w = qobject_cast<QWidget*>(receiver)) {
                TControl* c = ControlOfWidget(w);
                // Only the control's main widget counts. Moving between the parts inside a control
                // would otherwise look like leaving and entering it.
                if (c && c->Widget(VclKey) == w && !c->ComponentState().Contains(csDestroying))
                    c->Perform(e->type() == QEvent::Enter ? CM_MOUSEENTER : CM_MOUSELEAVE);
            }
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (auto* w = qobject_cast<QWidget*>(receiver)) {
                // MDI children are activated by their MDI form, not by the window system.
                auto* form = dynamic_cast<TCustomForm*>(ControlOfWidget(w));
                if (form && form->Widget(VclKey) == w && w->isWindow() &&
                    !form->ComponentState().Contains(csDestroying))
                    form->Perform(e->type() == QEvent::WindowActivate ? CM_ACTIVATE : CM_DEACTIVATE);
            }
            break;
        case QEvent::Close:
            if (auto* w = qobject_cast<QWidget*>(receiver)) {
                auto* form = dynamic_cast<TCustomForm*>(ControlOfWidget(w));
                // A spontaneous close is the user's, through the window system. Qt's own closing
                // is refused and the form's Close decides; a close asked for by the program goes
                // to Qt unchanged.
                if (form && form->Widget(VclKey) == w && e->spontaneous()) {
                    e->ignore();
                    form->Close();
                    return true;
                }
            }
            break;
        case QEvent::Resize:
        case QEvent::Move:
            // Only moves and sizes made by the window system are reported to the form; those the
            // program makes itself are not echoed back.
            if (e->spontaneous())
                if (auto* w = qobject_cast<QWidget*>(receiver)) {
                    auto* form = dynamic_cast<TCustomForm*>(ControlOfWidget(w));
                    if (form && form->Widget(VclKey) == w && w->isWindow()) {
                        // Qt handles the event first, and the geometry is read after that.
                        bool r = Base(receiver, e);
                        QRect g = w->geometry();
                        form->WidgetMovedOrSized(VclKey, g.x(), g.y(), g.width(), g.height());
                        return r;
                    }
                }
            break;
        default: break;
        }
    } catch (...) {
        VclHandleException();
        // The event is treated as handled after the error is reported, so it is not delivered a
        // second time below.
        return true;
    }
    if (e->type() == QEvent::Expose) {
        const bool result = QApplication::notify(receiver, e);
        WindowExposed(receiver);
        return result;
    }
    return QApplication::notify(receiver, e);
}

// Connected to Qt's focusChanged signal. Either widget may be null, when the focus comes from or
// goes to nothing in the program.
void FocusChanged(QWidget* old, QWidget* now) {
    VclGuarded([&] {
        auto* from = dynamic_cast<TWinControl*>(old ? ControlOfWidget(old) : nullptr);
        auto* to = dynamic_cast<TWinControl*>(now ? ControlOfWidget(now) : nullptr);
        // Covers the focus moving between two widgets of one control, which for the control is no
        // change.
        if (from == to)
            return;
        // The message names the control that gains the focus, or null. HandleAllocated is asked
        // first, so that no handle has to be made just to name it.
        if (from && !from->ComponentState().Contains(csDestroying))
            from->Perform(WM_KILLFOCUS, reinterpret_cast<WPARAM>(to && to->HandleAllocated() ? to->Handle() : nullptr));
        if (to && !to->ComponentState().Contains(csDestroying))
            to->Perform(WM_SETFOCUS, 0);
    });
}

// Hint timing follows the application's settings. The extension buttons'
// icons are made when first drawn: every menu bar asks for one when it is
// made, and loading it loads Qt's image format plugins, while the button
// shows only when the bar's items do not fit.
class TVclStyle final : public QProxyStyle {
public:
    // The proxy style owns the Fusion style and falls back on it for whatever is not overridden
    // below.
    TVclStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_qs)) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        // Read at each query, so a changed hint setting applies without a new style.
        if (hint == SH_ToolTip_WakeUpDelay)
            return Application->HintPause();
        if (hint == SH_ToolTip_FallAsleepDelay)
            return Application->HintHidePause();
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // A tab is as wide as its caption and the padding of six pixels
        // either side that Windows gives it, so that the tabs the forms
        // were made for fit their page controls.
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        // The icon depends on the layout direction alone: the one of now.
        QStyleOption direction;
        // The icon may be made long after this call, when option is no longer valid, so the
        // direction is copied by value.
        direction.direction = option ? option->direction : QGuiApplication::layoutDirection();
        // The base style can be gone by the time the icon is drawn; the button then gets an empty
        // icon.
        QPointer<QStyle> base = baseStyle();
        return DeferredIcon([base, icon, direction] {
            return base ? base->standardIcon(icon, &direction, nullptr) : QIcon();
        });
    }
};

QPalette SystemPalette() {
    QPalette p;
    auto set = [&](QPalette::ColorRole role, TColor c) { p.setColor(role, ToQColor(c)); };
    set(QPalette::Window, clBtnFace);
    set(QPalette::WindowText, clWindowText);
    set(QPalette::Base, clWindow);
    set(QPalette::AlternateBase, clBtnFace);
    set(QPalette::Text, clWindowText);
    set(QPalette::Button, clBtnFace);
    set(QPalette::ButtonText, clBtnText);
    set(QPalette::Highlight, clHighlight);
    set(QPalette::HighlightedText, clHighlightText);
    set(QPalette::Light, clBtnHighlight);
    set(QPalette::Midlight, cl3DLight);
    set(QPalette::Mid, clBtnShadow);
    set(QPalette::Dark, clBtnShadow);
    set(QPalette::Shadow, cl3DDkShadow);
    set(QPalette::ToolTipBase, clInfoBk);
    set(QPalette::ToolTipText, clInfoText);
    set(QPalette::PlaceholderText, clGrayText);
    // Setting a role without a group sets it for all groups, so the disabled colours must come
    // after the calls above or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(clGrayText));
    p.setColor(QPalette::Disabled, QPalette::Text, ToQColor(clGrayText));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, ToQColor(clGrayText));
    return p;
}

// Owns the dialog service; SetDialogService is given only the bare pointer. The object therefore
// stays here until RemoveVclServices.
std::unique_ptr<IDialogService>& QtDialogs() {
    static std::unique_ptr<IDialogService> service;
    return service;
}

QMetaObject::Connection& FocusConnection() {
    static QMetaObject::Connection c;
    return c;
}

}  // namespace

// Gives the event to the receiver without turning it into messages again. Without the layer's
// application it falls back on Qt's ordinary sending.
bool DeliverNative(QObject* receiver, QEvent* event) {
    if (App())
        return App()->Base(receiver, event);
    return QCoreApplication::sendEvent(receiver, event);
}

// A character message becomes a press with text, a key message a press or release without text.
// Both go through DeliverNative, so the control gets no second round of messages.
void SynthesizeKeyInput(TWinControl* control, const TMessage& m) {
    QWidget* w = control->Widget(VclKey);
    if (!w)
        return;
    if (m.Msg == WM_CHAR || m.Msg == WM_SYSCHAR) {
        int ch = static_cast<int>(m.WParam & 0xFF);
        int key = Qt::Key_unknown;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        QString text;
        // The reverse of CharOf for the codes listed: 3 becomes Ctrl+C and 127 Ctrl+Backspace,
        // without text, so the widget runs its command. 10 and 13 both become a plain Return.
        switch (ch) {
        case 8: key = Qt::Key_Backspace; text = QChar(8); break;
        case 9: key = Qt::Key_Tab; text = QChar(9); break;
        case 10:
        case 13: key = Qt::Key_Return; text = QChar(13); break;
        case 27: key = Qt::Key_Escape; text = QChar(27); break;
        case 1: key = Qt::Key_A; mods = Qt::ControlModifier; break;
        case 3: key = Qt::Key_C; mods = Qt::ControlModifier; break;
        case 22: key = Qt::Key_V; mods = Qt::ControlModifier; break;
        case 24: key = Qt::Key_X; mods = Qt::ControlModifier; break;
        case 26: key = Qt::Key_Z; mods = Qt::ControlModifier; break;
        case 127: key = Qt::Key_Backspace; mods = Qt::ControlModifier; break;
        default: {
            // Other characters keep Key_unknown and travel in the text alone: byte 0xE8 is sent as
            // U+010D. Control codes not listed above and bytes without a code point send nothing.
            int cp = text::Cp1250CodePoint(static_cast<unsigned char>(ch));
            if (cp < 0x20)
                return;
            text = QChar(static_cast<char16_t>(cp));
            break;
        }
        }
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        DeliverNative(w, &press);
        return;
    }
    int key = QtKeyOfVirtualKey(static_cast<int>(m.WParam));
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    // The message does not carry the shift state, so it is taken from the key state, where a
    // negative value means down.
    if (GetKeyState(VK_SHIFT) < 0)
        mods |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0)
        mods |= Qt::ControlModifier;
    // A key message alone does what the key does without its character.
    bool up = m.Msg == WM_KEYUP || m.Msg == WM_SYSKEYUP;
    QKeyEvent ev(up ? QEvent::KeyRelease : QEvent::KeyPress, key, mods, QString());
    DeliverNative(w, &ev);
}

// The caller owns the application returned. Qt keeps the reference to argc and the argv pointer,
// so both must outlive it.
QApplication* CreateVclQtApplication(int& argc, char** argv) {
    auto* app = new TQtApplication(argc, argv);
    BaseApp = app;
    return app;
}

void InstallVclServices() {
    QApplication::setStyle(new TVclStyle);
    QApplication::setPalette(SystemPalette());
    VclLoadFonts();
    // Closing the last window must not end the event loop by itself.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDoubleClickInterval(static_cast<int>(DoubleClickTime));
    SetKeyStateProvider([](int vk) { return Keys().State(vk); });
    QtDialogs() = CreateQtDialogService();
    SetDialogService(QtDialogs().get());
    // The connection is kept because FocusChanged is a plain function with no object whose end
    // would undo it; RemoveVclServices disconnects by this handle.
    FocusConnection() = QObject::connect(qApp, &QApplication::focusChanged, FocusChanged);
    InstallKeyHold();
}

void RemoveVclServices() {
    RemoveKeyHold();
    QObject::disconnect(FocusConnection());
    // A service that someone else has set since is left in place. The layer's own is unset before
    // the reset below destroys it, so no pointer to a dead object remains.
    if (&DialogService() == QtDialogs().get())
        SetDialogService(nullptr);
    QtDialogs().reset();
    SetKeyStateProvider({});
    // From here on DeliverNative uses Qt's ordinary sending.
    BaseApp = nullptr;
}
