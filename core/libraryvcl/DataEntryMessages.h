#pragma once
// Window messages of the data-entry protocol between controls, buttons,
// grids and forms (WM_USER + n). The edits and the columns grid answer them
// for their code lists and checks; forms answer the questions about their
// context.

#include "Messages.h"

inline constexpr UINT WM_CODELISTOPEN = 1155;      // open the control's code list
inline constexpr UINT WM_CODELISTFLAGON = 1159;    // the code-list button is pressed: checks are suspended
inline constexpr UINT WM_DEFERREDENTER = 1174;     // posted to itself after a pick: focus the next control
inline constexpr UINT WM_CODELISTRESET = 1178;     // forget the remembered text
inline constexpr UINT WM_VALIDATEVALUE = 1179;     // 0 when the value is valid, 1 when not
inline constexpr UINT WM_SHOWCODELIST = 1185;      // show the code-list dialog now
inline constexpr UINT WM_FORMKEY = 1191;           // the form forwards a key (WParam) to the active control
inline constexpr UINT WM_KEEPKEY = 1194;           // nonzero: the control keeps the key, the form does not act
inline constexpr UINT WM_CODELISTFLAGOFF = 1195;   // the code-list button is released
inline constexpr UINT WM_ISCODELISTACTIVE = 1196;  // 1 when the control's code list is open
inline constexpr UINT WM_RELEASEREADONLY = 1219;   // clear the read-only lock (an edit's, a grid's columns')
inline constexpr UINT WM_UNLOCKTEXT = 1220;        // clear the control's text lock
inline constexpr UINT WM_GETWHEELLINES = 1224;     // asked of the form: rows per wheel notch (high word), page flag
inline constexpr UINT WM_GETCODELISTINT1 = 1225;   // asked of the form: year
inline constexpr UINT WM_GETCODELISTINT2 = 1226;   // asked of the form: company
inline constexpr UINT WM_GETCODELISTSTR1 = 1227;   // asked of the form: address series, into a buffer
inline constexpr UINT WM_GETCODELISTSTR2 = 1228;   // asked of the form: stock series, into a buffer
inline constexpr UINT WM_CODELISTREQUEST = 1229;   // to the main form when a code list is empty; 1 = handled
