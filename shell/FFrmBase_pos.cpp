// The memory of a module window's position and size in the configuration
// store, its default placement, its minimum size and the maximize that
// waits for the first paint.

#include "FFrmBase.h"

#include "Conversions.h"
#include "CzText.h"
#include "KelErrors.h"
#include "cConfig.h"
#include "uAppStart.h"
#include "uCfgDef_params.h"
#include "uCmdLine.h"
#include "uModuleWindows.h"

#include <algorithm>

namespace {

// Items count from 0: in "10,20,800,600,1" index 2 gives 800 and index 4 the maximized flag.
int PositionItem(const std::string& Value, int Index) {
    std::string item;
    GetListItem(Index, ',', Value, item);
    return StrToInt(item);
}

// A window stored on a screen that is no longer there comes back onto this
// one, keeping its size.
void BringOntoScreen(int& Left, int& Top, int Width, int Height) {
    const TRect area = Screen->WorkAreaRect();
    // The comparisons are strict, so a window that only touches an edge of the work area counts as
    // unseen: with Right at 1920, Left 1919 is still seen and 1920 is not.
    const bool seen = Left < area.Right && Left + Width > area.Left && Top < area.Bottom && Top + Height > area.Top;
    if (seen)
        return;
    // The inner maximum keeps the upper limit from falling below the lower one, which std::clamp
    // requires; a window wider than the area starts at its left edge. With an area from 0 to 1920,
    // width 800 and Left 2500, the result is 1120.
    Left = std::clamp(Left, area.Left, std::max(area.Left, area.Right - Width));
    Top = std::clamp(Top, area.Top, std::max(area.Top, area.Bottom - Height));
}

}  // namespace

PIDG TFrmBase::GetPosDescriptor() {
    if (!PosDescriptor)
        PosDescriptor = &IDG74;
    return PosDescriptor;
}

void TFrmBase::GetPosOptions(bool& Enabled, int& Id) {
    Enabled = false;
    Id = 0;
}

void TFrmBase::SetDefaultBounds() {
    if (FormStyle() == fsMDIForm)
        return;
    SetBounds(0, 0, Width(), Height());
}

void TFrmBase::GetMinSize(int& MinHeight, int& MinWidth) {
    MinHeight = 150;
    MinWidth = 150;
}

// Must run while the window still has its normal size: SaveWindowPos writes these values for a
// maximized window.
void TFrmBase::KeepNormalBounds() {
    FNormalLeft = Left();
    FNormalTop = Top();
    FNormalWidth = Width();
    FNormalHeight = Height();
}

bool TFrmBase::AnyMdiChildMaximized() {
    const TCustomForm* main = Application->MainForm();
    for (int i = 0; main && i < main->MDIChildCount(); ++i)
        if (main->MDIChildren(i)->WindowState() == wsMaximized)
            return true;
    return false;
}

void TFrmBase::RestoreWindowPos() {
    if (!AppStart().IsLevel(11))
        return;
    // Cleared before the early returns below, so that no maximize from an earlier call stays
    // pending.
    FDeferredMaximize = false;
    bool enabled = false;
    int id = 0;
    GetPosOptions(enabled, id);
    if (!enabled || HasParamSwitch("NOWNDPOS"))
        return;
    std::string value;
    try {
        value = Config()->Param(GetPosDescriptor(), id, CfgDE, CfgRR, CfgRD, CfgOP).GetAsString();
    } catch (const std::exception& e) {
        throw EKel(20054, e);
    }
    int minHeight = 0, minWidth = 0;
    if (value.empty()) {
        // The size is taken before SetDefaultBounds can change it, because a dialog takes over
        // only the new position and keeps this size.
        const int width = Width(), height = Height();
        SetDefaultBounds();
        if (BorderStyle() == bsDialog) {
            SetBounds(Left(), Top(), width, height);
        } else {
            GetMinSize(minHeight, minWidth);
            SetBounds(Left(), Top(), std::max(Width(), minWidth), std::max(Height(), minHeight));
        }
        KeepNormalBounds();
        return;
    }
    // The fifth item may be missing: four items are accepted and restore a normal window.
    const int items = ListItemCount(',', value);
    if (items > 5)
        throw EKel(20055);
    int left = PositionItem(value, 0), top = PositionItem(value, 1);
    int width = PositionItem(value, 2), height = PositionItem(value, 3);
    if (BorderStyle() == bsDialog) {
        width = Width();
        height = Height();
    } else {
        GetMinSize(minHeight, minWidth);
        width = std::max(width, minWidth);
        height = std::max(height, minHeight);
    }
    // Runs after the size is settled, since the limits depend on the final width and height.
    BringOntoScreen(left, top, width, height);
    SetBounds(left, top, width, height);
    if (items == 5 && PositionItem(value, 4) == 1) {
        // An MDI child in creation is already one of the frame's children.
        const TCustomForm* main = Application->MainForm();
        // A child is maximized only while it is the frame's sole child; otherwise the stored flag
        // is passed over and the normal path follows.
        if (FormStyle() == fsMDIForm || (main && main->MDIChildCount() == 1)) {
            KeepNormalBounds();
            SetWindowState(wsMaximized);
            FDeferredMaximize = true;
            return;
        }
    }
    if (!AnyMdiChildMaximized())
        SetWindowState(wsNormal);
    KeepNormalBounds();
}

void TFrmBase::SaveWindowPos() {
    if (!AppStart().IsLevel(11))
        return;
    bool enabled = false;
    int id = 0;
    GetPosOptions(enabled, id);
    if (!enabled)
        return;
    // The order is the one RestoreWindowPos reads: a normal window at 10,20 of 800 by 600 gives
    // "10,20,800,600,0".
    auto join = [](int l, int t, int w, int h, int flag) {
        return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(w) + "," + std::to_string(h) +
               "," + std::to_string(flag);
    };
    std::string text;
    switch (WindowState()) {
    case wsNormal: text = join(Left(), Top(), Width(), Height(), 0); break;
    case wsMaximized: text = join(FNormalLeft, FNormalTop, FNormalWidth, FNormalHeight, 1); break;
    // A minimized window leaves the value stored before untouched.
    case wsMinimized: return;
    }
    try {
        Config()->Param(GetPosDescriptor(), id, CfgDE, CfgRR, CfgRD, CfgOP).SetAsString(text);
    } catch (...) {
        // The window closes whatever the store says; a lost position only
        // means the default placement next time.
    }
}

void TFrmBase::ApplyDeferredMaximize() {
    if (!FDeferredMaximize)
        return;
    // Cleared before the messages go out, so that a paint they cause does not start the resend
    // again.
    FDeferredMaximize = false;
    ResendSize();
    ResendSize();
}

void TFrmBase::ResendSize() {
    if (WindowState() != wsMaximized)
        return;
    // WM_SIZE carries the width in the low word and the height in the high word: 800 by 600 gives
    // 39322400.
    const LPARAM size = ClientWidth() + ClientHeight() * 65536;
    Perform(WM_SIZE, SIZE_RESTORED, size);
    Perform(WM_SIZE, SIZE_MAXIMIZED, size);
}
