/*
 * Sends made-up key events straight to the Qt widget that has the focus, or to the active window
 * when none has it. A form therefore has to be shown with ShowActive before keys are sent.
 * TypeText passes each character through KeyClick, which ends by running the waiting events, so
 * their effects are in place when it returns.
 */
#include "ShellTestKit.h"

#include "Cp1250.h"
#include "Forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace shellkit {

namespace {

QWidget* FocusTarget() {
    QWidget* w = QApplication::focusWidget();
    return w ? w : QApplication::activeWindow();
}

}  // namespace

void KeyClick(int QtKey, int Mods, const std::string& Text) {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    if (Mods & ModShift)
        m |= Qt::ShiftModifier;
    if (Mods & ModCtrl)
        m |= Qt::ControlModifier;
    if (Mods & ModAlt)
        m |= Qt::AltModifier;
    if (Mods & ModKeypad)
        m |= Qt::KeypadModifier;
    const QString text = QString::fromStdU16String(text::Cp1250ToUtf16(Text));
    QKeyEvent press(QEvent::KeyPress, QtKey, m, text);
    QApplication::instance()->notify(FocusTarget(), &press);
    QKeyEvent release(QEvent::KeyRelease, QtKey, m, text);
    QApplication::instance()->notify(FocusTarget(), &release);
    // The modifiers go up too, so that the key tracker sees them released.
    for (int modifier : {int(Qt::Key_Control), int(Qt::Key_Shift), int(Qt::Key_Alt)}) {
        // The target is asked for again in each round because the key may have closed the form.
        if (Mods == ModNone || Mods == ModKeypad || !FocusTarget())
            break;
        QKeyEvent up(QEvent::KeyRelease, modifier, Qt::NoModifier);
        QApplication::instance()->notify(FocusTarget(), &up);
    }
    QApplication::processEvents();
}

void TypeText(const std::string& Text) {
    for (char c : Text) {
        // Qt numbers digit keys like their characters ('7' is Qt::Key_7), so a cast is enough.
        const int key = c == ',' ? Qt::Key_Comma : c == '.' ? Qt::Key_Period : static_cast<int>(c);
        KeyClick(key, ModNone, std::string(1, c));
    }
}

void ShowActive(TCustomForm* Form) {
    Form->Show();
    QApplication::setActiveWindow(Form->Widget());
    QApplication::processEvents();
}

void ProcessEvents() { QApplication::processEvents(); }

}  // namespace shellkit
