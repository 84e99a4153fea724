#pragma once
// Pieces shared by the layer's own sources; system code never includes this.

#include "Graphics.h"

#include <QPainter>

// Hands the exception being handled to the application's handler. Call only
// inside a catch block; every entry from Qt into system code goes through it.
void VclHandleException();

// Runs f; an exception goes to the application's handler.
template <class F>
void VclGuarded(F&& f) {
    try {
        f();
    } catch (...) {
        VclHandleException();
    }
}

// Holds flag set while it lives, then gives it its old value.
class TVclFlagScope {
public:
    explicit TVclFlagScope(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
    ~TVclFlagScope() { FFlag = FOld; }
    TVclFlagScope(const TVclFlagScope&) = delete;
    TVclFlagScope& operator=(const TVclFlagScope&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// Lends painter to canvas for one paint with the painter's state saved; both
// are given back however the paint ends.
class TVclPaintScope {
public:
    TVclPaintScope(TCanvas* canvas, QPainter* painter, const TRect& clip) : FCanvas(canvas), FPainter(painter) {
        FPainter->save();
        FCanvas->BeginPaint(painter, clip);
    }
    ~TVclPaintScope() {
        FCanvas->EndPaint();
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

// While a modal form is closing, posted messages wait, so that the form's
// modal result is looked at after every message, as the system's loop does.
bool VclHoldPostedMessages();
// Lets the messages that waited run again.
void VclReleasePostedMessages();
