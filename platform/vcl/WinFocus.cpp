/*
 * Moves Qt's focus to the window's control and returns the earlier holder, even when the window
 * cannot take focus.
 */
#include "WinFocus.h"

#include "Controls.h"
#include "VclWidgets.h"

#include <QWidget>

HWND SetFocus(HWND wnd) {
    HWND previous = GetFocus();
    TWinControl* control = FindControl(wnd);
    if (!control || !control->CanFocus())
        return previous;
    control->HandleNeeded();
    if (QWidget* w = control->Widget(VclKey))
        w->setFocus(Qt::OtherFocusReason);
    return previous;
}
