#pragma once
// Window messages between module windows, their MDI frame and the menu
// builder (WM_USER + n). Those of the data-entry protocol (WM_FORMKEY,
// WM_KEEPKEY, the code-list context, the grids' WM_GETWHEELLINES) are in
// DataEntryMessages.h.

#include "Messages.h"

inline constexpr UINT WM_QUERYBUSY = 1151;       // to each MDI child: 1 = busy
inline constexpr UINT WM_MENUALLOWED = 1209;     // to the active form: nonzero = run the command
inline constexpr UINT WM_CLOSEQUICKFIND = 1212;  // to the active form: the quick find closes itself
