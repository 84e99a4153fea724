// What the grid needs of the class library's windows: scroll bars, window
// scrolling, the focus, the double-click time, the input filters.
#include "Grids_p.h"

#include "Controls.h"

bool TCustomGrid_::ScrollBarShown(int Bar) const { return FBarMax[Bar] > 0; }
int TCustomGrid_::ScrollBarSize() const { return 16; }
void TCustomGrid_::SetScrollBarRange(int Bar, int, int Max) { FBarMax[Bar] = Max; }
int TCustomGrid_::ScrollBarPos(int Bar) const { return FBarPos[Bar]; }
void TCustomGrid_::SetScrollBarPos(int Bar, int Pos) { FBarPos[Bar] = Pos; }
void TCustomGrid_::ScrollGridWindow(int, int) { InvalidateGrid(); }

void SetFocusToWindow(HWND Wnd) {
    if (TWinControl* Control = FindControl(Wnd))
        if (Control->CanFocus())
            Control->SetFocus();
}

int GridDoubleClickTime() { return 500; }

bool GridTextAllowedForKind(const std::string&, Byte) { return true; }
