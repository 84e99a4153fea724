/*
 * Runs a push button that can latch within a group and paints itself. Mouse messages set FState,
 * the look, while FDown holds the latch; code that changes FDown must keep FState in step. A mouse
 * release toggles the button first and then calls Click, which may ask the focused control and put
 * the toggle back if refused. Buttons of a group hold no list of each other: they agree through
 * CM_BUTTONPRESSED, broadcast by their parent.
 */
#include "KelSpeedButton.h"

#include "ButtonFace.h"
#include "Buttons.h"
#include "DataEntryMessages.h"
#include "Forms.h"
#include "KelSpeedButton_glyph.h"
#include "Menus.h"

#include <utility>

namespace {

// Shared by all buttons: how many exist, and the pattern of the latched face,
// made when a latched button is first painted.
int buttonCount = 0;
TBitmap* latchedPattern = nullptr;

// Makes an 8 by 8 checkerboard: (0,0) is white, (1,0) the face colour. The even size lets tiles
// join without a seam. The face colour is resolved once and stays until the bitmap is deleted.
TBitmap* LatchedPattern() {
    if (!latchedPattern) {
        latchedPattern = new TBitmap;
        latchedPattern->SetSize(8, 8);
        TColor face = ColorToRGB(clBtnFace);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                latchedPattern->Canvas()->SetPixel(x, y, (x + y) % 2 == 0 ? clWhite : face);
    }
    return latchedPattern;
}

// What a row of the button-kind table sets, on the button.
class TKindTarget final : public TBtnKindTarget {
public:
    explicit TKindTarget(TKelSpeedButton& button) : FButton(button) {}
    void SetClickMode(std::uint8_t mode) override { FButton.SetClickMode(mode); }
    void SetCaption(const std::string& caption) override { FButton.SetCaption(caption); }
    void SetColor(TColor color) override { FButton.SetColor(color); }
    void SetGlyph(const char* resource) override {
        if (!resource) {
            FButton.SetGlyph(nullptr);
            return;
        }
        // The local bitmap can go at the end of the call because the button copies it.
        TBitmap glyph;
        glyph.LoadFromResourceName(HInstance, resource);
        FButton.SetGlyph(&glyph);
    }
    void SetAllowAllUp(bool on) override { FButton.SetAllowAllUp(on); }
    void SetHint(const std::string& hint) override { FButton.SetHint(hint); }
    void SetActive(bool on) override { FButton.SetActive(on); }
    void SetShowHint(bool on) override { FButton.SetShowHint(on); }
    void SetGroupIndex(int index) override { FButton.SetGroupIndex(index); }

private:
    TKelSpeedButton& FButton;
};

}  // namespace

TKelSpeedButton::TKelSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TButtonGlyph>()) {
    SetBounds(0, 0, 25, 25);
    SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks});
    FGlyph->OnChange = [this] { Invalidate(); };
    FText = "Unknown";
    ++buttonCount;
}

TKelSpeedButton::~TKelSpeedButton() {
    // The last button frees the shared pattern; the null lets a later button make it anew.
    if (--buttonCount == 0) {
        delete latchedPattern;
        latchedPattern = nullptr;
    }
}

void TKelSpeedButton::SetActionCode(TBtnActionCode value) {
    // Writing the present kind again does nothing, so a caption or hint changed since then is not
    // reset.
    if (value == FActionCode)
        return;
    TKindTarget target(*this);
    if (ApplyBtnKind(target, value)) {
        FActionCode = value;
        return;
    }
    Application->MessageBox("Hodnota " + Name() + ".ActionCode  - nenalezena !\n\rJe nutné ji zapsat do souboru:\n\r" +
                                BtnKindListFile() + " nebo\n\r" + BtnKindTableFile(),
                            Application->Title(), MB_OK);
}

void TKelSpeedButton::SetMenuItem(TMenuItem* item) {
    if (item == FMenuItem)
        return;
    // The notification moves with the pointer: Notification clears FMenuItem when the item is
    // freed, and without that SetActive would write to a freed item.
    if (FMenuItem)
        FMenuItem->RemoveFreeNotification(this);
    FMenuItem = item;
    if (item)
        item->FreeNotification(this);
}

void TKelSpeedButton::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FMenuItem)
        FMenuItem = nullptr;
}

void TKelSpeedButton::SetActive(bool value) {
    SetEnabled(value);
    SetShowHint(value);
    if (FMenuItem)
        FMenuItem->SetEnabled(value);
}

void TKelSpeedButton::SetGroupIndex(int value) {
    if (value == FGroupIndex)
        return;
    FGroupIndex = value;
    // A latched button that joins a group releases the one latched there; a button that is up just
    // passes on its FAllowAllUp.
    UpdateExclusive();
}

void TKelSpeedButton::SetAllowAllUp(bool value) {
    if (value == FAllowAllUp)
        return;
    FAllowAllUp = value;
    UpdateExclusive();
}

void TKelSpeedButton::SetDown(bool value) {
    // Without a group there is nothing to latch in, so a request to go down becomes a request to
    // be up.
    if (FGroupIndex == 0)
        value = false;
    if (value == FDown)
        return;
    // The latched button of a group that must keep one down refuses to be released here. It goes
    // up when another is latched, through ButtonPressed.
    if (FDown && !FAllowAllUp)
        return;
    FDown = value;
    FState = value ? dsExclusive : dsUp;
    Invalidate();
    if (value)
        UpdateExclusive();
}

void TKelSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent())
        return;
    // The cast to TObject* must stay: the receiver reads LParam back as a TObject*, and a pointer
    // of another base could differ in address.
    TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex),
               reinterpret_cast<LPARAM>(static_cast<TObject*>(this)), 0};
    Parent()->Broadcast(m);
}

void TKelSpeedButton::ButtonPressed(TMessage& m) {
    auto* sender = dynamic_cast<TKelSpeedButton*>(reinterpret_cast<TObject*>(m.LParam));
    // The broadcast can reach the sender itself, other groups and controls of the same parent, so
    // these are filtered out here.
    if (!sender || sender == this || static_cast<int>(m.WParam) != FGroupIndex)
        return;
    // Writes the fields directly, because SetDown(false) would refuse when FAllowAllUp is off. The
    // sender notes the released button just while a mouse release is under way.
    if (sender->FDown && FDown) {
        FDown = false;
        FState = dsUp;
        Invalidate();
        if (sender->FReleaseToggle.Active)
            sender->FReleaseToggle.Released = this;
    }
    // Keeps the setting equal across the group, also when no latch changed.
    FAllowAllUp = sender->FAllowAllUp;
}

const TBitmap* TKelSpeedButton::Glyph() const { return FGlyph->Glyph(); }

void TKelSpeedButton::SetGlyph(const TBitmap* value) {
    FGlyph->SetGlyph(value);
    Invalidate();
}

int TKelSpeedButton::NumGlyphs() const { return FGlyph->NumGlyphs(); }

void TKelSpeedButton::Loaded() {
    TGraphicControl::Loaded();
    FGlyph->CreateButtonGlyph(Enabled() ? dsUp : dsDisabled);
}

void TKelSpeedButton::Click() {
    // Takes the record out before a message is sent, so that it serves this click alone and a
    // later keyboard click finds it inactive.
    ReleaseToggle toggle = std::exchange(FReleaseToggle, ReleaseToggle{});
    TWinControl* focused = Screen->ActiveControl();
    switch (FClickMode) {
    case 0:
    case 4:
        // A nonzero answer refuses the click. With no focused control there is nobody to ask, and
        // the click goes ahead.
        if (focused && focused->Perform(WM_KEEPKEY, 0, 0) != 0) {
            UndoReleaseToggle(toggle);
            return;
        }
        break;
    case 1:
        if (focused)
            focused->Perform(WM_CODELISTOPEN, 0, 0);
        return;
    case 2:
        if (focused)
            focused->Perform(WM_CODELISTFLAGON, 1, 0);
        break;
    default: break;
    }
    TGraphicControl::Click();
}

// A refused click leaves the group as the mouse found it: the button goes
// back to its old state, and a button it released is latched again. A click
// from the keyboard toggled nothing, so nothing goes back.
void TKelSpeedButton::UndoReleaseToggle(const ReleaseToggle& toggle) {
    // An equal state means SetDown refused the toggle, as for a latched button without
    // FAllowAllUp, so there is nothing to put back.
    if (!toggle.Active || toggle.WasDown == FDown)
        return;
    if (toggle.WasDown) {
        SetDown(true);
        return;
    }
    // Set directly, since SetDown(false) is refused when FAllowAllUp is off.
    FDown = false;
    FState = dsUp;
    Invalidate();
    if (toggle.Released)
        toggle.Released->SetDown(true);
}

void TKelSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled())
        return;
    // A latched button keeps its latched look while pressed. Others are repainted at once to show
    // the press.
    if (!FDown) {
        FState = dsDown;
        Repaint();
    }
    FDragging = true;
}

void TKelSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!FDragging)
        return;
    // The right and bottom edges are exclusive: at width 25, x = 24 is inside and x = 25 is
    // outside.
    bool inside = x >= 0 && x < Width() && y >= 0 && y < Height();
    Byte state = FDown ? dsExclusive : inside ? dsDown : dsUp;
    if (state != FState) {
        FState = state;
        Repaint();
    }
}

void TKelSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!FDragging)
        return;
    FDragging = false;
    bool inside = x >= 0 && x < Width() && y >= 0 && y < Height();
    if (FGroupIndex == 0) {
        FState = dsUp;
        Repaint();
    } else if (inside) {
        // The record must exist before SetDown, whose broadcast fills in Released. With A latched
        // and B clicked, it starts as {true, false, null}, B latches, and A goes up and enters
        // itself. If the click is refused, B goes up and A is latched again.
        FReleaseToggle = ReleaseToggle{true, FDown, nullptr};
        SetDown(!FDown);
    } else {
        // Released outside: the look goes back to what the latch says, and no click follows.
        FState = FDown ? dsExclusive : dsUp;
        Repaint();
    }
    // The click may free the button: nothing of it is touched afterwards.
    if (inside)
        Click();
}

bool TKelSpeedButton::AcceleratorReaches() const {
    // A button on a hidden page or a disabled panel cannot be pressed, so
    // its key does nothing either.
    if (!Enabled() || !Showing())
        return false;
    for (const TControl* c = Parent(); c; c = c->Parent())
        if (!c->Enabled())
            return false;
    return true;
}

void TKelSpeedButton::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<Word>(m.WParam), Caption()) && AcceleratorReaches()) {
            Click();
            // The result marks the key as used, so that no other control with the same letter
            // answers it.
            m.Result = 1;
            return;
        }
        break;
    case CM_BUTTONPRESSED: ButtonPressed(m); return;
    case CM_ENABLEDCHANGED:
        // The base class handles the change first; then the glyph for the new state is prepared
        // before the repaint.
        TGraphicControl::WndProc(m);
        FGlyph->CreateButtonGlyph(Enabled() ? dsUp : dsDisabled);
        Invalidate();
        return;
    case WM_LBUTTONDBLCLK:
        // The second press arrives as a mouse down first.
        TGraphicControl::WndProc(m);
        if (FDown)
            DblClick();
        return;
    default: break;
    }
    TGraphicControl::WndProc(m);
}

void TKelSpeedButton::FillLatchedPattern(TCanvas* canvas, const TRect& r) const {
    TBitmap* pattern = LatchedPattern();
    for (int y = r.Top; y < r.Bottom; y += 8)
        for (int x = r.Left; x < r.Right; x += 8) {
            // Tiles are cut at the right and bottom edges: from 2 to 23 the widths are 8, 8 and 5.
            int w = std::min(8, r.Right - x), h = std::min(8, r.Bottom - y);
            canvas->CopyRect(Bounds(x, y, w, h), pattern->Canvas(), Rect(0, 0, w, h));
        }
}

void TKelSpeedButton::Paint() {
    // Disabling also drops a press under way, so the later mouse release does not click. In the
    // designer a disabled button keeps its normal look.
    if (!Enabled() && !ComponentState().Contains(csDesigning)) {
        FState = dsDisabled;
        FDragging = false;
    } else if (Enabled() && FState == dsDisabled) {
        // A button enabled again while latched shows latched.
        FState = FDown ? dsExclusive : dsUp;
    }
    TCanvas* canvas = Canvas();
    TRect face = DrawButtonFace(canvas, ClientRect(), FState == dsDown || FState == dsExclusive);
    if (FState == dsExclusive) {
        // The pattern and the glyph share this smaller area, and the glyph is drawn last so that
        // the pattern does not cover it.
        --face.Right;
        --face.Bottom;
        FillLatchedPattern(canvas, face);
    }
    FGlyph->Draw(canvas, face, Caption(), FState);
}
