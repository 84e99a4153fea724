#pragma once
// Appearance rules that module windows, grids and edits share: the palette
// of highlight colours, lighter and darker colours, the look of read-only
// edits, the last grid column widened to the grid, and the focus moved on in
// tab order.

#include "Graphics.h"

class TCanvas;
class TControl;
class TWinControl;

// What the column fit reads and writes of a grid, which lives in a higher layer.
class TColumnFitGrid {
public:
    virtual int ColCount() const = 0;
    virtual int GetColWidths(int Index) const = 0;
    virtual void SetColWidths(int Index, int Value) = 0;

protected:
    ~TColumnFitGrid() = default;
};

// What the looks read of the system's code-list edits (a higher layer): the
// permanent read-only lock, and whether the edit is the data-bound one.
class TLockableEdit {
public:
    virtual bool PermanentReadOnly() const = 0;
    virtual bool DataBound() const = 0;

protected:
    ~TLockableEdit() = default;
};

// Highlight colour 0 to 9 (EKel 24504 above 9) for the canvas's device, or
// the screen's without a canvas; screens of fewer than 16 bits per pixel get
// solid colours.
TColor GetHighlightColor(int Index, TCanvas* Canvas = nullptr);
// The same for a given colour depth.
TColor HighlightColorForDepth(int Index, int BitsPerPixel);
TColor GetDefaultHighlightColor();
int ScreenBitsPerPixel();

// Step added to (taken from) each of red, green and blue, capped at 255 (0).
// On a screen of fewer than 16 bits per pixel, UseNearest gives the nearest
// solid colour and else UseFallback gives Fallback.
TColor LightenColor(TColor Color, Byte Step, bool UseNearest, TColor Fallback, bool UseFallback);
TColor DarkenColor(TColor Color, Byte Step, bool UseNearest, TColor Fallback, bool UseFallback);
// The same rule for a given colour depth.
TColor AdjustColorForDepth(TColor Rgb, bool UseNearest, TColor Fallback, bool UseFallback, int BitsPerPixel);

void ApplyReadOnlyColor(TControl* Control);
void SetEditReadOnly(TControl* Control, bool ReadOnly);
void SetEditReadOnlyColored(TControl* Control, bool ReadOnly, TColor Color);
void SetEditReadOnlyLook(TControl* Control, bool ReadOnly);

// The last column of the grid as wide as the rest of the grid leaves, at
// least 1 pixel; nothing for a control that is no grid.
void FitLastColumn(TWinControl* Grid);
void FitLastColumnPlus(TWinControl* Grid, int Extra);

// Focus to the next (previous) control of the container in tab order that
// can take it and is a tab stop.
void FocusNextControl(TWinControl* Container, TWinControl* Current, bool Forward);
