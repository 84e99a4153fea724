/*
 * Ties a timer to the life of the panel's window and swaps the caption at each tick, except in the
 * designer.
 */
#include "cBlinkPn.h"

namespace {

// One identifier, so that a window made again never runs two timers.
constexpr UINT_PTR BlinkTimer = 1;
constexpr UINT BlinkInterval = 500;

}  // namespace

void TBlinkPanel::WndProc(TMessage& m) {
    bool designing = ComponentState().Contains(csDesigning);
    switch (m.Msg) {
    case WM_CREATE:
        TCustomPanel::WndProc(m);
        if (!designing) {
            SetCaption(CaptionON);
            SetTimer(Handle(), BlinkTimer, BlinkInterval);
        }
        return;
    case WM_TIMER:
        TCustomPanel::WndProc(m);
        // Any text other than CaptionON, even one set from outside, turns into CaptionON.
        SetCaption(Caption() == CaptionON ? CaptionOFF : CaptionON);
        return;
    case WM_DESTROY:
        // The timer is stopped while the window handle is still valid.
        if (!designing)
            KillTimer(Handle(), BlinkTimer);
        TCustomPanel::WndProc(m);
        return;
    default: TCustomPanel::WndProc(m);
    }
}
