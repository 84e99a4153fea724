#pragma once
// Keys and mouse buttons given through the X server (its XTest extension),
// as a keyboard and a mouse give them: they reach the window that holds the
// X focus or lies under the pointer, and Qt's xcb platform reads them from
// the server like any other input. Only for windows on an X server.

#include <QPoint>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace testkit::xtest {

// Modifiers held around a key.
struct Mods {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool Keypad = false;  // the key of the numeric keypad
};
// A key pressed and released with the modifiers held; text, when given, is
// the character the key types and picks the key.
void Key(int qtKey, Mods mods, const QString& text);
// The pointer moved to screen coordinates, and the left button.
void MoveTo(QPoint screen);
void LeftButton(bool down);
// The window that holds the X focus (a top-level window's id), or 0.
unsigned long FocusWindow();
// Waits until what the server sent has reached Qt and has been handled.
void Deliver();

// Keys (Qt keys of letters, digits, Return) typed Delay after the start,
// from a thread of its own through a connection of its own, as a user types
// on while the program is busy opening a window: they reach the server
// whatever the program does meanwhile. One at a time.
class TypeAhead {
public:
    TypeAhead(std::chrono::milliseconds delay, std::vector<int> qtKeys);
    ~TypeAhead();
    TypeAhead(const TypeAhead&) = delete;
    TypeAhead& operator=(const TypeAhead&) = delete;
    // The server has taken every key.
    bool Typed() const { return FTyped; }

private:
    std::atomic<bool> FTyped{false};
    std::thread FThread;
};

}  // namespace testkit::xtest
