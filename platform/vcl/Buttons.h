/*
 * Declares a button that draws its own face and takes the mouse through overridden protected
 * handlers. Callers read its settings through inline getters and change them through setters,
 * while the drawn state has a getter but no setter, so outside code can read it and not assign it.
 * The glyph bitmap belongs to the button.
 */
#pragma once
// Speed buttons: a caption and a glyph of up to four images (up, disabled,
// down, latched), plain or latching in a group.

#include "Controls.h"

#include <memory>

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// True when caption marks key's character with "&" (case ignored).
bool IsAccel(Word key, const std::string& caption);

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    // Lends the bitmap without giving it away: callers must not delete it or keep the pointer
    // beyond the button's life. The result is null while FGlyph holds nothing.
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TBitmap* bitmap);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int n);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index);
    bool Down() const { return FDown; }
    void SetDown(bool down);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool on);
    bool Flat() const { return FFlat; }
    void SetFlat(bool on);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return FMargin; }
    void SetMargin(int margin);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    TButtonState State() const { return FState; }
    void Click() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WndProc(TMessage& message) override;
    // The caption is part of the button's picture, so a new text has to ask for a repaint.
    void TextChanged() override { Invalidate(); }
    void UpdateExclusive();

private:
    // Sole owner of the bitmap, so replacing it leaves pointers got earlier from Glyph() dangling.
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = false;
    bool FMouseInside = false;
    bool FDragging = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    TButtonState FState = bsUp;
};
