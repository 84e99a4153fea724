#pragma once
// Keys typed while a window opens, on X11. Windows keeps the keyboard's
// input in the program's queue and hands a key, after the messages posted
// before it, to the window that has the focus when the key is taken. The X
// server sends a key at once to the window that holds the X focus then,
// which while a form opens is still the window beneath (one the new modal
// form blocks: Qt drops its keys) or a form whose showing has not yet run
// what it posted (the search edit's whole text is not yet selected). So
// from a form's showing until what it posted has run and the window asked
// for last is active, and while the X focus is in a window a modal form
// blocks, keys wait here; then they go, in the order typed, to the window
// that has the focus. Layer-internal; only Qt's xcb platform has it.

// Installs the hold where the windows are on an X server.
void InstallKeyHold();
void RemoveKeyHold();
// A form's showing starts: keys wait from now on.
void FormOpening();
// Its showing has ended: the keys wait for what it posted until now.
void FormOpened();
