/*
 * Sends synthetic Ctrl chords to the X server over a connection of its own, opened on construction
 * and closed on destruction. CtrlKey needs that connection, so Open must have returned true first.
 */
#include "XKeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

struct TXKeyboard::TDisplay {
    Display* X = XOpenDisplay(nullptr);
    ~TDisplay() {
        if (X)
            XCloseDisplay(X);
    }
};

TXKeyboard::TXKeyboard() : FDisplay(std::make_unique<TDisplay>()) {}

TXKeyboard::~TXKeyboard() = default;

bool TXKeyboard::Open() const { return FDisplay->X != nullptr; }

void TXKeyboard::CtrlKey(char key) {
    Display* x = FDisplay->X;
    const KeyCode control = XKeysymToKeycode(x, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(x, key == '\r' ? XK_Return : static_cast<KeySym>(key));
    // Control goes down first and up last, so the key's press and release both fall inside it.
    XTestFakeKeyEvent(x, control, True, CurrentTime);
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    XTestFakeKeyEvent(x, control, False, CurrentTime);
    // Xlib buffers requests; without the flush the events could wait here unsent.
    XFlush(x);
}
