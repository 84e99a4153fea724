/*
 * Puts a wrapper into a control's window procedure and takes it out again. Hook and Unhook do the
 * swap, and FHooked tells whether FPrevious is in use; a new control, the active flag and
 * destruction all go through them. A message passes BeforeMessage, the saved procedure and
 * AfterMessage in turn, ending early when it is handled or the hook is freed.
 */
#include "RxWindowHook.h"

TRxWindowHook::TRxWindowHook(TComponent* AOwner) : TComponent(AOwner) {}

TRxWindowHook::~TRxWindowHook() {
    *FAlive = false;
    Unhook();
    if (FWinControl)
        FWinControl->RemoveFreeNotification(this);
}

void TRxWindowHook::SetWinControl(TWinControl* Value) {
    if (Value == FWinControl)
        return;
    // Unhook writes through the old FWinControl, so it must run before the pointer changes.
    Unhook();
    if (FWinControl)
        FWinControl->RemoveFreeNotification(this);
    FWinControl = Value;
    if (FWinControl)
        FWinControl->FreeNotification(this);
    if (FActive)
        Hook();
}

void TRxWindowHook::SetActive(bool Value) {
    if (Value == FActive)
        return;
    FActive = Value;
    if (FActive)
        Hook();
    else
        Unhook();
}

void TRxWindowHook::Hook() {
    if (FHooked || !FWinControl)
        return;
    FPrevious = FWinControl->WindowProc;
    FWinControl->WindowProc = [this](TMessage& Msg) { HookedProc(Msg); };
    FHooked = true;
}

void TRxWindowHook::Unhook() {
    if (!FHooked)
        return;
    FHooked = false;
    if (FWinControl)
        FWinControl->WindowProc = FPrevious;
    FPrevious = nullptr;
}

void TRxWindowHook::HookedProc(TMessage& Msg) {
    // Copies: the control's handling may stop the hook or free it.
    const TWndMethod previous = FPrevious;
    const std::shared_ptr<bool> alive = FAlive;
    bool handled = false;
    if (BeforeMessage)
        BeforeMessage(this, Msg, handled);
    // The flag is read through the local copy, which outlives a freed hook; members may be used
    // only after this test.
    if (handled || !*alive)
        return;
    if (previous)
        previous(Msg);
    if (*alive && AfterMessage)
        AfterMessage(this, Msg, handled);
}

void TRxWindowHook::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FWinControl) {
        // The control and its window procedure go together.
        FHooked = false;
        FPrevious = nullptr;
        FWinControl = nullptr;
    }
}
