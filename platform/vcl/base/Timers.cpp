/*
 * Turns WM_TIMER messages to a private window into OnTimer calls. The setters and Loaded go
 * through UpdateTimer, which stops the timer and restarts it only if it may run.
 */
#include "Timers.h"

#include "VclBaseInternal.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    FHandle = AllocateHWnd(
        [this](TMessage& m) {
            if (m.Msg == WM_TIMER) {
                VclGuarded([&] { Timer(); });
            }
        },
        this);
}

TTimer::~TTimer() {
    KillTimer(FHandle, 1);
    DeallocateHWnd(FHandle);
}

void TTimer::UpdateTimer() {
    KillTimer(FHandle, 1);
    // Interval 0 means no ticks. During loading nothing starts, so Loaded calls this again. Each
    // restart waits a whole interval.
    if (FInterval != 0 && FEnabled && OnTimer && !ComponentState().Contains(csLoading))
        SetTimer(FHandle, 1, FInterval);
}

void TTimer::SetEnabled(bool on) {
    if (on == FEnabled)
        return;
    FEnabled = on;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal ms) {
    if (ms == FInterval)
        return;
    FInterval = ms;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    OnTimer = std::move(handler);
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::Timer() {
    if (OnTimer)
        OnTimer(this);
}
