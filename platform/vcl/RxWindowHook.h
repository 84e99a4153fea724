#pragma once
// RxLib's window hook: a component that sees the messages of one windowed
// control, before the control handles them and after. It stands in the
// control's WindowProc while it is active and puts the one before it back
// when it stops, is freed or the control goes.

#include "Controls.h"

#include <functional>
#include <memory>

using TRxHookMessageEvent = std::function<void(TObject* Sender, TMessage& Msg, bool& Handled)>;

class TRxWindowHook : public TComponent {
public:
    explicit TRxWindowHook(TComponent* AOwner);
    ~TRxWindowHook() override;

    TWinControl* WinControl() const { return FWinControl; }
    void SetWinControl(TWinControl* Value);
    bool Active() const { return FActive; }
    void SetActive(bool Value);

    // Handled set by BeforeMessage keeps the message from the control.
    TRxHookMessageEvent BeforeMessage;
    TRxHookMessageEvent AfterMessage;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Hook();
    void Unhook();
    void HookedProc(TMessage& Msg);

    TWinControl* FWinControl = nullptr;
    bool FActive = true;
    bool FHooked = false;
    TWndMethod FPrevious;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
