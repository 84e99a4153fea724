#pragma once
// The hint bubble: a hint window that a control hangs under its client area
// to say why its value was refused. At most one is shown in the program; it
// goes after the application's hint hide pause, when HideHintBubble is
// called or with the control.

#include "HintWindow.h"

class TTimer;

class TKelHintWindow : public THintWindow {
public:
    explicit TKelHintWindow(TComponent* AOwner);
    ~TKelHintWindow() override;

protected:
    void WndProc(TMessage& message) override;

private:
    TTimer* FHideTimer;
};

// The bubble now shown, or null.
TKelHintWindow* HintBubble();

// Kinds of bubble: the control's own hint, or why the value was refused.
enum : Byte { hbOwnHint = 0, hbRequired = 1, hbNumber = 2, hbDate = 3, hbTime = 4, hbCompactDate = 5 };

// Shows the bubble under the control, with the numbered text of the kind
// (kinds 0 and above 5: the control's own hint); the control's Hint and
// ShowHint are as before afterwards. Nothing while a bubble is shown.
void ShowHintBubble(TWinControl* control, Byte kind);
// Frees the bubble now shown, if any.
void HideHintBubble();
