/*
 * Works out the shared look of edits and grids: highlight, lightened and darkened colours,
 * read-only colouring, the width of the last grid column and the step to the next control. Colours
 * depend on the depth of the screen or canvas, with 16 bits per pixel as the border between rich
 * and solid ones. The edit functions find the kind of control by dynamic_cast, set its read-only
 * state and then colour it from the state the edit reports back; other kinds of control are left
 * as they are.
 */
#include "KelLook.h"

#include "CanvasDepth.h"
#include "Controls.h"
#include "KelErrors.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "WinWindow.h"

#include <algorithm>
#include <climits>

namespace {

// One highlight colour for both sides of the 16-bit border. The values have blue in the high byte
// and red in the low one.
struct HighlightPair {
    TColor Rich;
    TColor Solid;
};

constexpr HighlightPair HighlightColors[10] = {
    {0xFFFFCA, 0xFFFF00}, {0xFFFF80, 0xFFFF00}, {0x80FF80, 0x00FF00}, {0xE1FFFF, 0xE1FFFF}, {0x80FFFF, 0x00FFFF},
    {0xFFCAFF, 0xFF00FF}, {0xFF80FF, 0xFF00FF}, {0xF0CAA6, 0xF0CAA6}, {0xC0DCC0, 0xC0DCC0}, {0xFFFFE8, 0xFFFF00},
};

// The colours a palette screen always shows: the sixteen of a 16-colour
// screen, and four more on a 256-colour one.
constexpr TColor SolidColors[20] = {
    clBlack, clMaroon, clGreen, clOlive, clNavy,   clPurple,     clTeal,    clGray,   clSilver,  clRed,
    clLime,  clYellow, clBlue,  clFuchsia, clAqua, clWhite, clMoneyGreen, clSkyBlue, clCream, clMedGray,
};

TColor NearestSolidColor(TColor Rgb, int BitsPerPixel) {
    // The last four entries count only from 8 bits up, so SolidColors must keep its order.
    const int Count = BitsPerPixel >= 8 ? 20 : 16;
    TColor Best = clBlack;
    long BestDistance = LONG_MAX;
    for (int I = 0; I < Count; ++I) {
        TColor C = SolidColors[I];
        long DR = GetRValue(C) - GetRValue(Rgb), DG = GetGValue(C) - GetGValue(Rgb), DB = GetBValue(C) - GetBValue(Rgb);
        long Distance = DR * DR + DG * DG + DB * DB;
        // Strictly less, so of two equally near colours the earlier one in the table wins.
        if (Distance < BestDistance) {
            BestDistance = Distance;
            Best = C;
        }
    }
    return Best;
}

TColor StepColor(TColor Color, int Step) {
    // System colours such as clBtnFace have no red, green and blue parts until ColorToRGB resolves
    // them.
    TColor Rgb = ColorToRGB(Color);
    auto Part = [Step](int Value) { return std::clamp(Value + Step, 0, 255); };
    return RGB(Part(GetRValue(Rgb)), Part(GetGValue(Rgb)), Part(GetBValue(Rgb)));
}

bool IsPlainEdit(const TControl* Control) { return dynamic_cast<const TEdit*>(Control) != nullptr; }
bool IsMemo(const TControl* Control) { return dynamic_cast<const TMemo*>(Control) != nullptr; }
// TLockableEdit is no TControl, so the cast succeeds for a control class that inherits both and
// gives null otherwise.
const TLockableEdit* LockableEdit(const TControl* Control) { return dynamic_cast<const TLockableEdit*>(Control); }

// ReadOnly set (a locked edit stays read-only), and the edit out of the tab
// order while it is read-only.
void SetReadOnlyAndTabStop(TCustomEdit* Edit, bool ReadOnly) {
    const TLockableEdit* Lockable = LockableEdit(Edit);
    Edit->SetReadOnly(ReadOnly || (Lockable && Lockable->PermanentReadOnly()));
    // Read back from the edit, so a permanent lock keeps it out of the tab order even when
    // ReadOnly is false.
    Edit->SetTabStop(!Edit->ReadOnly());
}

}  // namespace

int ScreenBitsPerPixel() { return ScreenColorDepth(); }

TColor HighlightColorForDepth(int Index, int BitsPerPixel) {
    // A negative index raises the same error as one above 9.
    if (Index < 0 || Index > 9)
        throw EKel(24504);
    const HighlightPair& Pair = HighlightColors[Index];
    return BitsPerPixel >= 16 ? Pair.Rich : Pair.Solid;
}

TColor GetHighlightColor(int Index, TCanvas* Canvas) {
    return HighlightColorForDepth(Index, Canvas ? CanvasBitsPerPixel(Canvas) : ScreenBitsPerPixel());
}

TColor GetDefaultHighlightColor() { return GetHighlightColor(8); }

TColor AdjustColorForDepth(TColor Rgb, bool UseNearest, TColor Fallback, bool UseFallback, int BitsPerPixel) {
    // With both flags off the colour stays as it is even on a palette screen; with both on,
    // UseNearest is tested first and wins.
    if ((!UseNearest && !UseFallback) || BitsPerPixel >= 16)
        return Rgb;
    if (UseNearest)
        return NearestSolidColor(Rgb, BitsPerPixel);
    return Fallback;
}

TColor LightenColor(TColor Color, Byte Step, bool UseNearest, TColor Fallback, bool UseFallback) {
    return AdjustColorForDepth(StepColor(Color, Step), UseNearest, Fallback, UseFallback, ScreenBitsPerPixel());
}

TColor DarkenColor(TColor Color, Byte Step, bool UseNearest, TColor Fallback, bool UseFallback) {
    return AdjustColorForDepth(StepColor(Color, -Step), UseNearest, Fallback, UseFallback, ScreenBitsPerPixel());
}

void ApplyReadOnlyColor(TControl* Control) {
    auto* Edit = dynamic_cast<TCustomEdit*>(Control);
    if (!Edit)
        return;
    // Tested before the plain kinds, because a lock has its own darker face. Below 16 bits per
    // pixel DarkenColor falls back to clBtnFace, so a locked edit then looks like any other
    // read-only one.
    if (const TLockableEdit* Lockable = LockableEdit(Control)) {
        if (Lockable->PermanentReadOnly())
            Edit->SetColor(DarkenColor(clBtnFace, 11, false, clBtnFace, true));
        else
            Edit->SetColor(Edit->ReadOnly() ? clBtnFace : clWindow);
        return;
    }
    if (IsPlainEdit(Control) || IsMemo(Control))
        Edit->SetColor(Edit->ReadOnly() ? clBtnFace : clWindow);
}

void SetEditReadOnly(TControl* Control, bool ReadOnly) {
    auto* Edit = dynamic_cast<TCustomEdit*>(Control);
    if (!Edit)
        return;
    // A memo's tab stop is left alone, unlike that of the edits below.
    if (IsMemo(Control)) {
        Edit->SetReadOnly(ReadOnly);
        ApplyReadOnlyColor(Control);
    } else if (IsPlainEdit(Control) || LockableEdit(Control)) {
        SetReadOnlyAndTabStop(Edit, ReadOnly);
        ApplyReadOnlyColor(Control);
    }
}

void SetEditReadOnlyColored(TControl* Control, bool ReadOnly, TColor Color) {
    auto* Edit = dynamic_cast<TCustomEdit*>(Control);
    if (!Edit || !(IsPlainEdit(Control) || LockableEdit(Control)))
        return;
    SetReadOnlyAndTabStop(Edit, ReadOnly);
    // The colour follows the state after the lock was applied, so a locked edit gets Color even
    // when ReadOnly is false.
    Edit->SetColor(Edit->ReadOnly() ? Color : clWindow);
}

void SetEditReadOnlyLook(TControl* Control, bool ReadOnly) {
    auto* Edit = dynamic_cast<TCustomEdit*>(Control);
    const TLockableEdit* Lockable = LockableEdit(Control);
    // A code-list edit takes part only when it is data-bound. Both branches below set the font
    // colour, so the grey text does not outlast the read-only state.
    if (!Edit || !(IsPlainEdit(Control) || (Lockable && Lockable->DataBound())))
        return;
    SetReadOnlyAndTabStop(Edit, ReadOnly);
    if (Edit->ReadOnly()) {
        Edit->SetColor(clBtnFace);
        Edit->Font()->SetColor(clGrayText);
    } else {
        Edit->SetColor(clWindow);
        Edit->Font()->SetColor(clWindowText);
    }
}

namespace {

// The upper end of the window's vertical scroll range.
int VerticalScrollMax(TWinControl* Control) {
    int Min = 0, Max = 0;
    GetScrollRange(Control->Handle(), SB_VERT, &Min, &Max);
    return Max;
}

int VerticalScrollBarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

}  // namespace

void FitLastColumn(TWinControl* Grid) {
    auto* Fit = dynamic_cast<TColumnFitGrid*>(Grid);
    if (!Fit)
        return;
    const int N = Fit->ColCount();
    // A saved layout's widths may sum past an int: the room is counted wide.
    long long Used = 0;
    for (int I = 0; I < N - 1; ++I)
        Used += Fit->GetColWidths(I);
    long long Width = Grid->Width() - Used;
    if (VerticalScrollMax(Grid) > 100)
        Width -= VerticalScrollBarWidth();
    // Takes off 2 pixels, and 2 more for each column but the last. A grid 300 wide with columns of
    // 80 and 100 before the last leaves 300 - 180 - 2 - 4 = 114 when no scroll bar is counted.
    Width = Width - 2 - 2 * static_cast<long long>(N - 1);
    // The lower bound holds when the other columns already fill the grid; the upper one lets the
    // value fit the cast to int.
    Fit->SetColWidths(N - 1, static_cast<int>(std::clamp<long long>(Width, 1, INT_MAX)));
}

void FitLastColumnPlus(TWinControl* Grid, int Extra) {
    FitLastColumn(Grid);
    auto* Fit = dynamic_cast<TColumnFitGrid*>(Grid);
    if (!Fit)
        return;
    const int Last = Fit->ColCount() - 1;
    // FitLastColumn has just set this width anew, so Extra does not add up over repeated calls.
    Fit->SetColWidths(Last, Fit->GetColWidths(Last) + Extra);
}

void FocusNextControl(TWinControl* Container, TWinControl* Current, bool Forward) {
    if (!Container)
        return;
    // The flags ask for tab stops and let the search go into nested containers. On null the focus
    // stays where it is.
    if (TWinControl* Next = Container->FindNextControl(Current, Forward, true, false))
        Next->SetFocus();
}
