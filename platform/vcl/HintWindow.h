#pragma once
// The hint window: a small borderless window on top of the others that shows
// a text on the hint colour, placed on the screen by its caller, without
// taking the focus.

#include "Controls.h"

#include <string>

class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* AOwner);

    // The rectangle at (0, 0) that the hint needs, its text wrapped so that
    // it is never wider than maxWidth. data is for descendants.
    virtual TRect CalcHintRect(int maxWidth, const std::string& hint, void* data);
    // Shows hint in rect, in screen coordinates.
    virtual void ActivateHint(const TRect& rect, const std::string& hint);
    // Hides the window; the next ActivateHint shows it again.
    void ReleaseHandle();
    // The window is on the screen.
    bool Shown() const;

protected:
    QWidget* CreateWidget(const TVclKey&) override;
    void Paint() override;
};
