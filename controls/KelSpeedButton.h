#pragma once
// The coded speed button: a push button that takes its click mode, caption,
// glyph, hint, enabled state and toggle group from its button kind, and
// asks the focused control of the active form before it clicks.

#include "BtnActionCode.h"
#include "Controls.h"

#include <memory>

class TButtonGlyph;
class TMenuItem;

class TKelSpeedButton : public TGraphicControl {
public:
    explicit TKelSpeedButton(TComponent* AOwner);
    ~TKelSpeedButton() override;

    // The kind last applied. Writing another kind applies its row; a kind
    // without one shows where it must be added and changes nothing.
    TBtnActionCode ActionCode() const { return FActionCode; }
    void SetActionCode(TBtnActionCode value);

    // Enabled and disabled with the button; forgotten when it is freed.
    TMenuItem* MenuItem() const { return FMenuItem; }
    void SetMenuItem(TMenuItem* item);

    // 0 and 4: the focused control may refuse the click (WM_KEEPKEY);
    // 1: the focused control opens its code list instead (WM_CODELISTOPEN);
    // 2: the focused control is warned (WM_CODELISTFLAGON), then the click;
    // 3 and others: a plain click.
    Byte ClickMode() const { return FClickMode; }
    void SetClickMode(Byte value) { FClickMode = value; }
    // Enabled state, hint display and the menu item's enabled state together.
    void SetActive(bool value);

    // 0: a plain button; else a toggle of the buttons of one parent.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    // A latched button may be released by clicking it again.
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);
    bool Down() const { return FDown; }
    void SetDown(bool value);

    // The glyph bitmap, copied; null sets none.
    const TBitmap* Glyph() const;
    void SetGlyph(const TBitmap* value);
    int NumGlyphs() const;
    // 0 up, 1 disabled, 2 down, 3 latched.
    Byte DrawState() const { return FState; }

    void Click() override;

protected:
    void Loaded() override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WndProc(TMessage& message) override;
    void TextChanged() override { Invalidate(); }
    void Notification(TComponent* component, TOperation operation) override;

private:
    void UpdateExclusive();
    void ButtonPressed(TMessage& message);
    bool AcceleratorReaches() const;
    void FillLatchedPattern(TCanvas* canvas, const TRect& r) const;
    std::unique_ptr<TButtonGlyph> FGlyph;
    TMenuItem* FMenuItem = nullptr;
    Byte FClickMode = 0;
    TBtnActionCode FActionCode = TBtnActionCode::bacUnknown;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FDragging = false;
    bool FAllowAllUp = false;
    Byte FState = 0;
    // What the mouse release that leads to the click toggled, so that a
    // refused click can put it back.
    struct ReleaseToggle {
        bool Active = false;
        bool WasDown = false;
        TKelSpeedButton* Released = nullptr;  // the one of the group it released
    } FReleaseToggle;
    void UndoReleaseToggle(const ReleaseToggle& toggle);
};
