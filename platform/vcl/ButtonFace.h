#pragma once
// The three-dimensional face of a push button, drawn on a canvas.

#include "Graphics.h"

// Fills client in the button-face colour with a Windows 95 bevel, raised or
// (down) sunken, square corners and no focus frame. Returns the face area
// inside the bevel: client less one pixel on the left and at the top and two
// on the right and at the bottom, one pixel further right and down when down.
TRect DrawButtonFace(TCanvas* canvas, const TRect& client, bool isDown);
