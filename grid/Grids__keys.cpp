// The grid's keys: moving the current cell and the view, Tab between
// cells, Enter switching the editor, and what the grid asks of the dialog.
#include "Grids_p.h"

#include <algorithm>

// Turns a key into two proposals, a new current cell and a new top left cell, each starting from
// the present one. The switch may push either out of range, since both are clamped before use, and
// each is applied only if it changed. Enter is handled apart, in KeyPress, which toggles between
// ShowEditor and HideEditor by FEditorMode. DialogCode must agree with both: a dialog keeps Tab
// and characters for itself unless they are asked for there.
void TCustomGrid_::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // Key is a reference, so zeroing it also tells the caller that the key is used up.
    if (!CanGridAcceptKey(Key, Shift))
        Key = 0;
    if (Key == 0)
        return;
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    TGridCoord NewCurrent = FCurrent;
    TGridCoord NewTopLeft = FTopLeft;
    // With row 5 on top and row 14 the last full one, a page is 9 rows, so the old bottom row
    // becomes the new top. The minimum of 1 keeps paging alive when only one cell fits.
    const int PageWidth = std::max(1, DrawInfo.Horz.LastFullVisibleCell - FTopLeft.X);
    const int PageHeight = std::max(1, DrawInfo.Vert.LastFullVisibleCell - FTopLeft.Y);
    const bool RowSelect = FOptions.Contains(goRowSelect);
    bool TabMove = false;
    if (Shift.Contains(ssCtrl)) {
        switch (Key) {
        // Scrolls the view alone; NewCurrent stays as it was.
        case VK_UP: --NewTopLeft.Y; break;
        case VK_DOWN: ++NewTopLeft.Y; break;
        case VK_LEFT:
            if (!RowSelect) {
                NewCurrent.X -= PageWidth;
                NewTopLeft.X -= PageWidth;
            }
            break;
        case VK_RIGHT:
            if (!RowSelect) {
                NewCurrent.X += PageWidth;
                NewTopLeft.X += PageWidth;
            }
            break;
        case VK_PRIOR: NewCurrent.Y = FTopLeft.Y; break;
        case VK_NEXT: NewCurrent.Y = DrawInfo.Vert.LastFullVisibleCell; break;
        case VK_HOME: NewCurrent = {FFixedCols, FFixedRows}; break;
        case VK_END: NewCurrent = {FColCount - 1, FRowCount - 1}; break;
        }
    } else {
        switch (Key) {
        case VK_UP: --NewCurrent.Y; break;
        case VK_DOWN: ++NewCurrent.Y; break;
        case VK_LEFT:
            if (RowSelect)
                --NewCurrent.Y;
            else
                --NewCurrent.X;
            break;
        case VK_RIGHT:
            if (RowSelect)
                ++NewCurrent.Y;
            else
                ++NewCurrent.X;
            break;
        case VK_NEXT:
            NewCurrent.Y += PageHeight;
            NewTopLeft.Y += PageHeight;
            break;
        case VK_PRIOR:
            NewCurrent.Y -= PageHeight;
            NewTopLeft.Y -= PageHeight;
            break;
        case VK_HOME:
            if (RowSelect)
                NewCurrent.Y = FFixedRows;
            else
                NewCurrent.X = FFixedCols;
            break;
        case VK_END:
            if (RowSelect)
                NewCurrent.Y = FRowCount - 1;
            else
                NewCurrent.X = FColCount - 1;
            break;
        case VK_TAB:
            if (Shift.Contains(ssAlt))
                break;
            TabMove = true;
            if (!Shift.Contains(ssShift)) {
                // With 5 columns, 4 rows and one fixed of each, Tab from (4, 3) overruns both axes
                // and wraps to (1, 1).
                if (++NewCurrent.X >= FColCount) {
                    NewCurrent.X = FFixedCols;
                    if (++NewCurrent.Y >= FRowCount)
                        NewCurrent.Y = FFixedRows;
                }
            } else if (--NewCurrent.X < FFixedCols) {
                NewCurrent.X = FColCount - 1;
                if (--NewCurrent.Y < FFixedRows)
                    NewCurrent.Y = FRowCount - 1;
            }
            break;
        }
    }
    const TGridCoord MaxTopLeft = CalcMaxTopLeft(DrawInfo);
    NewTopLeft.X = ClampToRange(NewTopLeft.X, FFixedCols, MaxTopLeft.X);
    NewTopLeft.Y = ClampToRange(NewTopLeft.Y, FFixedRows, MaxTopLeft.Y);
    if (NewTopLeft != FTopLeft)
        MoveTopLeft(NewTopLeft.X, NewTopLeft.Y);
    NewCurrent.X = ClampToRange(NewCurrent.X, FFixedCols, FColCount - 1);
    NewCurrent.Y = ClampToRange(NewCurrent.Y, FFixedRows, FRowCount - 1);
    // Shift held with a movement key passes false as the last argument. Tab passes true even with
    // Shift, which there only reverses the direction.
    if (NewCurrent != FCurrent)
        FocusCell(NewCurrent.X, NewCurrent.Y, TabMove || !Shift.Contains(ssShift));
}

void TCustomGrid_::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    // Where char is signed, characters from 128 up would be negative and fail the test for 32.
    const auto Code = static_cast<unsigned char>(Key);
    if (Code == 8 || Code >= 32)
        HideGridHintBubble();
    if (!FOptions.Contains(goAlwaysShowEditor) && Key == '\r') {
        if (FEditorMode)
            HideEditor();
        else
            ShowEditor();
        Key = 0;
    }
}

void TCustomGrid_::KeyUp(Word& Key, TShiftState Shift) { TCustomControl::KeyUp(Key, Shift); }

LRESULT TCustomGrid_::DialogCode() const {
    LRESULT Code = DLGC_WANTARROWS;
    // With row selection neither Tab nor characters are requested, whatever goTabs and goEditing
    // say.
    if (!FOptions.Contains(goRowSelect)) {
        if (FOptions.Contains(goTabs))
            Code |= DLGC_WANTTAB;
        if (FOptions.Contains(goEditing))
            Code |= DLGC_WANTCHARS;
    }
    return Code;
}
