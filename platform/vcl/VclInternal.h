#pragma once
// Pieces shared by the layer's own sources; system code never includes this.

#include "Graphics.h"
#include "VclBaseInternal.h"

#include <QPainter>

// The key the layer's sources hand to the Qt plumbing of its classes.
struct TVclLayer {
    static constexpr TVclKey Key{};
};
inline constexpr const TVclKey& VclKey = TVclLayer::Key;

// Lends painter to canvas for one paint with the painter's state saved; both
// are given back however the paint ends.
class TVclPaintScope {
public:
    TVclPaintScope(TCanvas* canvas, QPainter* painter, const TRect& clip) : FCanvas(canvas), FPainter(painter) {
        FPainter->save();
        FCanvas->BeginPaint(VclKey, painter, clip);
    }
    ~TVclPaintScope() {
        FCanvas->EndPaint(VclKey);
        FPainter->restore();
    }
    TVclPaintScope(const TVclPaintScope&) = delete;
    TVclPaintScope& operator=(const TVclPaintScope&) = delete;

private:
    TCanvas* FCanvas;
    QPainter* FPainter;
};

class QApplication;
// The Qt application of the layer, whose event delivery turns input into messages.
QApplication* CreateVclQtApplication(int& argc, char** argv);
// Palette, style, key tracker, dialog service and focus tracking.
void InstallVclServices();
void RemoveVclServices();
// The application's services for the code beneath the windows.
void InstallApplicationServices();
void RemoveApplicationServices();

class TWinControl;
// The radio buttons of a parent are one group and one Tab stop: the checked
// one, else the first. Whether Tab stops at the control.
bool VclIsTabStop(const TWinControl* control);
// An arrow key in a radio button moves the choice to the next (or
// previous) button of its group, round at its ends, and checks it; false
// for a control of no group.
bool VclSelectInGroup(TWinControl* control, bool goForward);
