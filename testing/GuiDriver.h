#pragma once
// Drives the class library's windows in tests as a user would: keys and
// typing where the focus is or into a control, mouse clicks and drags in a
// control's client coordinates, forms found by their class name or caption,
// and waiting for a form to show (from a timer of its own, so that it runs
// inside modal loops too). On an X server (Qt's xcb platform) the keys where
// the focus is and the mouse go through the server, showing and activating
// wait for the server's answer; offscreen they are Qt's events.

#include "Forms.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QWidget;
class TTimer;

namespace testkit {

// Modifiers: the sum of these flags.
enum KeyMods : int { ModNone = 0, ModShift = 1, ModCtrl = 2, ModAlt = 4, ModKeypad = 8 };

// True when the windows run on an X server.
bool OnXServer();
// True when the X server's keyboard focus is in the form's window (always
// offscreen, where no server has one).
bool HoldsXFocus(TCustomForm* form);

// Shows the form, makes it the active window and runs what waits.
void ShowActive(TCustomForm* form);
// Makes the (shown) form the active window.
void Activate(TCustomForm* form);
void ProcessEvents();
// Lets posted messages and timers run for the time given.
void Pump(int milliseconds = 0);

// A key pressed and released where the focus is, then what it posted run.
// qtKey is a Qt::Key; text is the character it types, by default the
// control character of Return, Tab, Esc and Backspace without Ctrl. The
// modifiers go up afterwards, so that the key tracker sees them released.
void KeyClick(int qtKey, int mods = ModNone, const std::string& text = std::string());
// Characters (Windows-1250) typed one by one where the focus is, each on
// its key: letters and digits on theirs, the comma on the comma key.
void TypeText(const std::string& cp1250);

// A key pressed and released in the control's window.
void KeyClick(TControl* control, int qtKey, int mods = ModNone);
// Qt's modifiers would pass for flags of the wrong meaning.
void KeyClick(int qtKey, Qt::KeyboardModifier mods, const std::string& text = std::string()) = delete;
void KeyClick(int qtKey, Qt::KeyboardModifiers mods, const std::string& text = std::string()) = delete;
void KeyClick(TControl* control, int qtKey, Qt::KeyboardModifier mods) = delete;
void KeyClick(TControl* control, int qtKey, Qt::KeyboardModifiers mods) = delete;
// Types the text key by key into the control's window; a letter beyond
// ASCII comes as the character of an unknown key, as a Czech keyboard's
// letters come.
void Keys(TControl* control, const std::string& cp1250);
// Types text that may hold characters Windows-1250 lacks, as a keyboard of
// another language would; a character beyond the basic plane comes whole.
void TypeUnicode(TControl* control, const QString& text);

// A left click in the middle of the control.
void Click(TControl* control);
// Left button input at x, y of the control's client area.
void MousePress(TControl* control, int x, int y, int mods = ModNone, bool dbl = false);
void MouseMoveTo(TControl* control, int x, int y, bool leftDown = true);
void MouseRelease(TControl* control, int x, int y, int mods = ModNone);

// What the control's window shows now.
QImage Grab(TControl* control);
// The control's Qt window, for checks no VCL member answers.
QWidget* WidgetOf(TControl* control);

// The first showing form of that class name (and caption, when given), or null.
TCustomForm* FindForm(const std::string& className, const std::string& caption = std::string());
// The first form of that type, or null; with showing, only a visible one.
template <class T>
T* FindForm(bool showing = true) {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* form = dynamic_cast<T*>(Screen->Forms(i)); form && (!showing || form->Visible()))
            return form;
    return nullptr;
}
// Runs the message loop until a form of that class name shows; null when
// the time runs out first.
TCustomForm* WaitForForm(const std::string& className, std::chrono::milliseconds time = std::chrono::seconds(2));

// While it lives, looks from a timer of its own for the form that find
// gives; while that form is showing, answer runs at each tick until it
// gives true. A tick that comes while answer runs (its clicks and keys wait
// for the X server in a loop of their own) does not run it again.
class FormWatch {
public:
    FormWatch(std::function<TCustomForm*()> find, std::function<bool(TCustomForm*)> answer, int intervalMs = 5);
    ~FormWatch();
    FormWatch(const FormWatch&) = delete;
    FormWatch& operator=(const FormWatch&) = delete;

    // Ticks that found the form showing.
    int Ticks() const { return FTicks; }
    bool Done() const { return FDone; }

private:
    TUniquePtr<TTimer> FTimer;
    int FTicks = 0;
    bool FDone = false;
    bool FAnswering = false;
};

}  // namespace testkit
