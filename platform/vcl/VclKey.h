#pragma once
// The key to the class library's Qt plumbing.

class QWidget;
class TControl;

namespace testkit {
QWidget* WidgetOf(TControl* control);
}

// Opens the Qt plumbing of the layer's classes: a control's widget, its
// making and geometry, the paint step and the key input of the event
// dispatch; a canvas's painter; a menu's bar and actions. Only the layer's
// own sources (through TVclLayer, VclWidgets.h) and the test driver's
// WidgetOf make one, so that the system's controls see VCL members only.
class TVclKey {
public:
    TVclKey(const TVclKey&) = delete;
    TVclKey& operator=(const TVclKey&) = delete;

private:
    constexpr TVclKey() = default;
    friend struct TVclLayer;
    friend QWidget* testkit::WidgetOf(TControl* control);
};
