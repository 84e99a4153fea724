#pragma once
// The colour depth of a canvas's device.

class TCanvas;

// Bits per pixel of the canvas's device: a bitmap's canvas has the depth of
// its pixel format (the screen's for pfDevice), a control's canvas while it
// paints that of the surface painted on; any other canvas stands for the
// screen.
int CanvasBitsPerPixel(TCanvas* canvas);
