#pragma once
// The window functions of the Windows API over the class library's windowed
// controls: scroll bars, scrolling the client area, the update region and
// the system's metrics.
//
// A window created with WS_HSCROLL or WS_VSCROLL in its creation parameters
// has a standard scroll bar on that side, outside its client area. The bar
// sends WM_HSCROLL or WM_VSCROLL with an SB_ code in the low word of WParam
// (the thumb position in the high word for SB_THUMBTRACK and
// SB_THUMBPOSITION) and moves only when the window sets its position.

#include "Messages.h"

// Scroll bar information.
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// Sets what fMask names; the page is cut to the range and the position to
// nMin .. nMax - nPage + 1. A bar whose range no longer scrolls is hidden
// (disabled with SIF_DISABLENOSCROLL); a range that scrolls shows it again.
// Returns the position.
int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO* info, bool redraw);
// Fills what info's fMask names; false for a window without that bar.
bool GetScrollInfo(HWND wnd, int bar, SCROLLINFO* info);
// Returns the previous position.
int SetScrollPos(HWND wnd, int bar, int pos, bool redraw);
int GetScrollPos(HWND wnd, int bar);
bool SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, bool redraw);
bool GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos);
bool ShowScrollBar(HWND wnd, int bar, bool show);
// True while the bar is shown (the window's WS_HSCROLL / WS_VSCROLL style).
bool IsScrollBarShown(HWND wnd, int bar);

// Flags of ScrollWindowEx.
inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;

// Moves the pixels of scroll (the client area when null), cut to clip, by
// dx, dy; the uncovered part joins the update region, and so does the
// update region inside scroll moved along. update gets the uncovered
// rectangle's bounds. Returns the kind of the uncovered region (SIMPLEREGION
// or NULLREGION), ERROR for a window without pixels.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
int ScrollWindowEx(HWND wnd, int dx, int dy, const TRect* scroll, const TRect* clip, void* updateRegion,
                   TRect* update, UINT flags);
bool ScrollWindow(HWND wnd, int dx, int dy, const TRect* scroll, const TRect* clip);

// Adds the rectangle (the client area when null) to the update region; with
// erase the background is erased (WM_ERASEBKGND) before the next paint.
bool InvalidateRect(HWND wnd, const TRect* rect, bool erase);
// Takes the rectangle (the whole client area when null) out of the update region.
bool ValidateRect(HWND wnd, const TRect* rect);
// The bounds of the update region; false when it is empty.
bool GetUpdateRect(HWND wnd, TRect* rect, bool erase);
// Paints the update region now; nothing when it is empty.
bool UpdateWindow(HWND wnd);

inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_FRAME = 0x0400;
bool RedrawWindow(HWND wnd, const TRect* rect, void* region, UINT flags);

bool GetClientRect(HWND wnd, TRect* rect);
bool GetWindowRect(HWND wnd, TRect* rect);
bool IsWindowVisible(HWND wnd);

// The system's metrics as a classic Windows desktop at 96 pixels per inch has them.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
int GetSystemMetrics(int index);
// Milliseconds between the clicks of a double click; the toolkit uses the same.
inline constexpr UINT DoubleClickTime = 500;
UINT GetDoubleClickTime();
