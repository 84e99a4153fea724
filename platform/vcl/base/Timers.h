#pragma once
// The timer component: OnTimer every Interval milliseconds from the message
// queue, through a window of its own.

#include "Classes.h"
#include "Messages.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool on);
    Cardinal Interval() const { return FInterval; }
    void SetInterval(Cardinal ms);
    // OnTimer is a field: assigning it takes effect at the next UpdateTimer.
    TNotifyEvent OnTimer;
    void SetOnTimer(TNotifyEvent handler);
    HWND Handle() const { return FHandle; }

protected:
    virtual void Timer();
    void Loaded() override;

private:
    void UpdateTimer();
    HWND FHandle = nullptr;
    bool FEnabled = true;
    Cardinal FInterval = 1000;
};
