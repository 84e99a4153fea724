/*
 * Shows one hint window at a time under a control. ShowHintBubble lends the control a numbered
 * text, creates the window with the control as its owner and gives the control its own settings
 * back on leaving. The window ends itself: its timer posts a release message, and its destructor
 * clears the shared pointer, which until then blocks a second bubble.
 */
#include "cHint.h"

#include "ExtCtrls.h"
#include "Forms.h"
#include "FreeWatch.h"
#include "KelTexts.h"

namespace {

TKelHintWindow* bubble = nullptr;

int TextNumberOfKind(Byte kind) {
    switch (kind) {
    case hbRequired: return 158;
    case hbNumber: return 437;
    case hbDate: return 438;
    case hbTime: return 439;
    case hbCompactDate: return 546;
    default: return 0;
    }
}

}  // namespace

TKelHintWindow* HintBubble() { return bubble; }

TKelHintWindow::TKelHintWindow(TComponent* AOwner) : THintWindow(AOwner), FHideTimer(new TTimer(this)) {
    FHideTimer->SetInterval(static_cast<Cardinal>(Application->HintHidePause()));
    // The window goes after the timer's event has been delivered, never
    // inside it.
    FHideTimer->SetOnTimer([this](TObject*) {
        FHideTimer->SetEnabled(false);
        PostMessage(Handle(), CM_RELEASE, 0, 0);
    });
}

TKelHintWindow::~TKelHintWindow() {
    FHideTimer->SetEnabled(false);
    FHideTimer->Free();
    if (bubble == this)
        bubble = nullptr;
}

void TKelHintWindow::WndProc(TMessage& m) {
    if (m.Msg == CM_RELEASE) {
        Free();
        return;
    }
    THintWindow::WndProc(m);
}

void ShowHintBubble(TWinControl* control, Byte kind) {
    if (bubble || !control)
        return;
    const std::string hint = control->Hint();
    const bool showHint = control->ShowHint(), parentShowHint = control->ParentShowHint();
    // Messages delivered while the bubble appears may free the control; the restore below then
    // must not touch it.
    TFreeWatch watch(control);
    control->SetShowHint(true);
    bubble = Create<TKelHintWindow>(control);
    // Refers to the locals above, which outlive it because locals are destroyed in reverse order.
    struct Restore {
        TWinControl* Control;
        const TFreeWatch& Watch;
        const std::string& Hint;
        bool ShowHint, ParentShowHint;
        ~Restore() {
            if (Watch.Gone())
                return;
            Control->SetHint(Hint);
            Control->SetShowHint(ShowHint);
            // Comes last, since setting ShowHint switches ParentShowHint off in the VCL.
            if (ParentShowHint)
                Control->SetParentShowHint(true);
        }
    } restore{control, watch, hint, showHint, parentShowHint};

    if (int number = TextNumberOfKind(kind))
        control->SetHint(GetText(number));
    TPoint origin = control->ClientOrigin();
    // The width is limited to the room right of the control's left edge: on a screen 1920 wide, an
    // origin at 1500 leaves 420.
    TRect size = bubble->CalcHintRect(Screen->Width() - origin.X, control->Hint(), nullptr);
    int top = origin.Y + control->ClientHeight();
    bubble->ActivateHint(Rect(origin.X, top, origin.X + size.Width(), top + size.Height()), control->Hint());
    // Painted at once, whatever the caller does next.
    Application->ProcessMessages();
}

void HideHintBubble() {
    if (bubble)
        bubble->Free();
}
