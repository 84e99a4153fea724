#pragma once
// The keyboard focus as the Windows API gives it: to a window, without the
// window's form taking it as its active control (the form learns of it
// through WM_SETFOCUS, as with any focus change).

#include "Messages.h"

// Returns the window that had the focus, or null.
HWND SetFocus(HWND wnd);
