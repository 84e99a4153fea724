// The columns grid's keyboard and mouse: the data-entry key table, Enter
// moving once, row marks by Insert, Ctrl-drag and double click, the
// clipboard copy of one cell, the hover highlight and the wheel.
#include "Grids_p.h"

#include "Clipbrd.h"
#include "Forms.h"
#include "KelFiles.h"
#include "KelScreen.h"
#include "KeyState.h"
#include "WinWindow.h"

#include <chrono>
#include <thread>

namespace {

// Turns keys, clicks, drags and wheel messages into moves, row marks, scrolls and copies. KeyDown
// acts on a key and clears FGridAcceptsKey when the key is used up; CanGridAcceptKey gives that
// answer out once. KeyDown and KeyPress share FEnterHandled, so that one press of Enter moves one
// cell. The mouse methods share FMarking with its row range, FLastPress for double clicks, and the
// flash and hot cell fields, which the cell painting reads.
bool KeyIsDown(int VirtualKey) { return GetKeyState(VirtualKey) < 0; }

}  // namespace

// ---- keys ----

bool TColumnsGrid::CanGridAcceptKey(Word, TShiftState) {
    // Reading the answer also resets it: a swallowed key is refused once and the next key starts
    // from true.
    const bool Result = FGridAcceptsKey;
    FGridAcceptsKey = true;
    return Result;
}

void TColumnsGrid::KeyDown(Word& Key, TShiftState Shift) {
    // The handler runs before the key is looked at, so a key it replaces is the one the switches
    // below act on.
    if (OnGridKey)
        OnGridKey(this, Key, Shift, false);
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    const int LastCol = DrawInfo.Horz.GridCellCount - 1;
    const int FirstCol = DrawInfo.Horz.FixedCellCount;
    auto Swallow = [this] { FGridAcceptsKey = false; };
    auto HScroll = [this](int Code) { SendMessage(Handle(), WM_HSCROLL, static_cast<WPARAM>(Code), 0); };
    // Shift is tested before Ctrl, so Ctrl+Shift follows the Shift table; Alt alone fits none of
    // the three and goes straight to the inherited handler.
    const bool Plain = Shift.Empty();
    const bool WithShift = Shift.Contains(ssShift);
    const bool WithCtrl = Shift.Contains(ssCtrl);
    if (Plain) {
        switch (Key) {
        case VK_RETURN:
            if (!IsRowSelect()) {
                // The same press also reaches KeyPress as a carriage return; the flag keeps it
                // from moving a second time there.
                FEnterHandled = true;
                GoToNextCell(false);
                Swallow();
            }
            break;
        case VK_UP:
            if (Row() == FixedRows()) {
                if (IsEditing())
                    DoQuitGrid(false);
                else
                    UpAtFirstRow();
                Swallow();
            }
            break;
        case VK_DOWN:
            // DoAppendRow stands last, so its handler is asked only when a row could be appended.
            // If it refuses while editing, neither branch runs and the key stays with the
            // inherited handler.
            if (Row() == RowCount() - 1 && IsEditing() && Options().Contains(goAutomaticInsertRow) &&
                DoAppendRow()) {
                AppendRecord(Col(), true);
                Swallow();
            } else if (Row() == RowCount() - 1 && !IsEditing()) {
                DownAtLastRow();
                Swallow();
            }
            break;
        case VK_PRIOR:
        case VK_NEXT: PageKey(Key, DrawInfo); break;
        case VK_LEFT:
            if (IsRowSelect()) {
                HScroll(SB_LINELEFT);
                // While editing, the arrow wraps inside the row: with one fixed column and five in
                // all, it goes from column 1 to column 4.
                Swallow();
            } else if (IsEditing() && Col() == FirstCol) {
                SetCol(LastCol);
                Swallow();
            }
            break;
        case VK_RIGHT:
            if (IsRowSelect()) {
                if (DrawInfo.Horz.GridCellCount > 1)
                    HScroll(SB_LINERIGHT);
                Swallow();
            } else if (IsEditing() && Col() == LastCol) {
                SetCol(FirstCol);
                Swallow();
            }
            break;
        case VK_HOME:
            if (IsEditing())
                SetCol(FirstCol);
            else if (IsRowSelect())
                HScroll(SB_LEFT);
            Swallow();
            break;
        case VK_END:
            if (IsEditing())
                SetCol(LastCol);
            else if (IsRowSelect())
                ScrollToLastColumn();
            Swallow();
            break;
        case VK_INSERT:
            // Marks a range of one row and then steps on, so repeated presses mark row after row.
            if (CanMarkRow(Row())) {
                FMarkRowBegin = FMarkRowEnd = Row();
                DoSetMark(FMarkRowBegin, FMarkRowEnd);
                NextRow();
                Swallow();
            }
            break;
        default: break;
        }
    } else if (WithShift) {
        switch (Key) {
        case VK_RETURN:
            if (!IsRowSelect()) {
                FEnterHandled = true;
                GoToPrevCell();
                Swallow();
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
            if (IsRowSelect() && (Key == VK_LEFT || DrawInfo.Horz.GridCellCount > 1))
                HScroll(Key == VK_LEFT ? SB_PAGELEFT : SB_PAGERIGHT);
            Swallow();
            break;
        case VK_UP:
            DoQuitGrid(false);
            Swallow();
            break;
        case VK_DOWN:
            DoQuitGrid(true);
            Swallow();
            break;
        default: break;
        }
    } else if (WithCtrl) {
        switch (Key) {
        case VK_HOME:
            GoToFirstRow();
            Swallow();
            break;
        case VK_END:
            GoToLastRow();
            Swallow();
            break;
        case VK_LEFT:
        // Ctrl with a sideways arrow is left to the inherited handler; Ctrl keys not named here
        // are swallowed.
        case VK_RIGHT: FGridAcceptsKey = true; break;
        default: Swallow(); break;
        }
    }
    TDrawGrid_::KeyDown(Key, Shift);
}

void TColumnsGrid::PageKey(Word Key, const TGridDrawInfo& DrawInfo) {
    // A page step is one row less than the fully visible rows, so one row stays in view. A case
    // that fits no branch leaves FGridAcceptsKey as it is.
    const int LastVisibleRow = DrawInfo.Vert.LastFullVisibleCell;
    const int VisibleRows = LastVisibleRow - TopRow() + 1;
    if (Key == VK_NEXT) {
        if (Row() == TopRow()) {
            FGridAcceptsKey = false;
            SetRow(LastVisibleRow);
        } else if (Row() < LastVisibleRow) {
            FGridAcceptsKey = false;
            // The current row becomes the top one. With rows 1 to 10 in view and row 5 current, R
            // is 5 + 9 = 14 and the top row 14 - 9 = 5; if RowCount is 12, R stops at 11 and the
            // top row at 2.
            const int R = std::min(Row() + VisibleRows - 1, RowCount() - 1);
            SetTopRow(R - (VisibleRows - 1));
            SetRow(R);
        } else if (Row() == RowCount() - 1 && !IsEditing()) {
            PageDownAtLastRow();
            FGridAcceptsKey = false;
        }
        return;
    }
    if (Row() == LastVisibleRow) {
        FGridAcceptsKey = false;
        SetRow(TopRow());
    } else if (Row() > TopRow()) {
        FGridAcceptsKey = false;
        // With rows 20 to 29 in view and row 25 current, R is 25 - 9 = 16, which makes row 25 the
        // last in view. The max keeps R out of the title rows.
        const int R = std::max(Row() - (VisibleRows - 1), FixedRows());
        SetTopRow(R);
        SetRow(R);
    } else if (Row() == FixedRows() && !IsEditing()) {
        PageUpAtFirstRow();
        FGridAcceptsKey = false;
    }
}

void TColumnsGrid::ScrollToLastColumn() {
    if (LastFullVisibleCol() == ColCount() - 1)
        return;
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    SetLeftCol(CalcMaxTopLeft(DrawInfo).X);
}

void TColumnsGrid::KeyPress(char& Key) {
    if (OnGridKey) {
        // Widened as unsigned, so a character above 127 arrives as 128 to 255 and not as a
        // sign-extended word.
        Word W = static_cast<unsigned char>(Key);
        OnGridKey(this, W, TShiftState(), true);
        Key = static_cast<char>(W & 0xFF);
    }
    if (Key == '\r') {
        // KeyPress gets no shift state, so Ctrl and Shift are read from the keyboard.
        if (!KeyIsDown(VK_CONTROL) && EditorMode() && !FEnterHandled) {
            if (!KeyIsDown(VK_SHIFT))
                GoToNextCell(false);
            else
                GoToPrevCell();
        }
        // Cleared whether or not a move was made, so the next Enter starts afresh.
        FEnterHandled = false;
        Key = 0;
    } else if (static_cast<unsigned char>(Key) >= 32 && !ColumnAcceptsKey(Key)) {
        Key = 0;
    }
    TDrawGrid_::KeyPress(Key);
}

// ---- mouse ----

void TColumnsGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // DblClick gets no coordinates, so the press is noted before any branch can return.
    FLastPress = {X, Y};
    const TGridCoord Cell = MouseCoord(X, Y);
    if (Shift.Contains(ssCtrl)) {
        if (CanMarkRow(Cell.Y) && Button == mbLeft && FixedCols() > 0 && Cell.Y >= FixedRows() &&
            Cell.Y < RowCount()) {
            // Nothing is reported yet: MouseMove stretches the range and MouseUp passes it to
            // DoSetMark.
            FMarking = true;
            FMarkRowBegin = FMarkRowEnd = Cell.Y;
            InvalidateCell(0, Cell.Y);
            return;
        }
    } else if (Shift.Contains(ssShift) && Button == mbLeft) {
        if (TGridGColumn* Column = ColumnAt(Cell.X); Column && Cell.X >= 0 && Cell.Y >= 0) {
            CopyCellToClipboard(Cell.X, Cell.Y, Column);
            return;
        }
    }
    TDrawGrid_::MouseDown(Button, Shift, X, Y);
}

void TColumnsGrid::CopyCellToClipboard(int ACol, int ARow, TGridGColumn* Column) {
    std::string Text = Column->GetCellText(ARow);
    if (Column->WhiteSpaceZero && Text == "0")
        Text.clear();
    else
        Text = Column->GetCellDisplayText(ARow);
    if (OnBeforeWriteText) {
        TAlignment Alignment = Column->Alignment();
        OnBeforeWriteText(this, Text, CellRect(ACol, ARow), ACol, ARow, Canvas(), Alignment);
    }
    Clipboard()->SetAsText(Text);
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The cell flashes white on black with what went to the clipboard; the
    // next paint draws it, as nothing draws outside a paint.
    FFlashCell = {ACol, ARow};
    // Read back from the clipboard, so the flash shows what arrived there.
    FFlashText = Clipboard()->AsText();
    FFlashOn = true;
    InvalidateCell(ACol, ARow);
    if (FLongColumn == Column)
        InvalidateRow(ARow);
    // Update paints at once, while FFlashOn is still set. The flag is cleared only after the
    // pause, and the cell is then invalidated to get its normal look back.
    Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    FFlashOn = false;
    InvalidateCell(ACol, ARow);
    InvalidateRow(ARow);
}

void TColumnsGrid::MouseMove(TShiftState Shift, int X, int Y) {
    if (FMarking) {
        const int ARow = MouseCoord(X, Y).Y;
        // Outside the fully visible data rows the range keeps its last end.
        if (ARow >= FixedRows() && ARow <= TopRow() + VisibleRowCount() - 1) {
            FMarkRowEnd = ARow;
            if (FixedCols() > 0)
                InvalidateCol(0);
        }
    } else if (OnCellHover) {
        FLastPointer = {X, Y};
        TrackHotCell();
    }
    TDrawGrid_::MouseMove(Shift, X, Y);
}

void TColumnsGrid::TrackHotCell() {
    const TGridCoord Cell = MouseCoord(FLastPointer.X, FLastPointer.Y);
    if (Cell.X >= FixedCols() && Cell.Y >= FixedRows()) {
        // FHotCellOn is read after the call as the handler's answer whether to highlight this
        // cell.
        OnCellHover(this, ColumnAt(Cell.X), Cell.X, Cell.Y, FHotCellOn);
        if (FHotCellOn) {
            FHotCol = Cell.X;
            FHotRow = Cell.Y;
            InvalidateCell(Cell.X, Cell.Y);
            // The pending paint must run while FHotCellOn is set, as DrawCellContent underlines
            // the cell only then. The neighbours are repainted with the flag off, which wipes an
            // underline left in the one the pointer came from.
            Application->ProcessMessages();
            FHotCellOn = false;
            InvalidateCell(Cell.X - 1, Cell.Y);
            InvalidateCell(Cell.X + 1, Cell.Y);
            InvalidateCell(Cell.X, Cell.Y - 1);
            InvalidateCell(Cell.X, Cell.Y + 1);
            FHotCellShown = true;
        } else if (FHotCol >= FixedCols() && FHotRow >= FixedRows()) {
            InvalidateCell(FHotCol, FHotRow);
            Application->ProcessMessages();
            // With -1 the test above fails, so the old cell is repainted once and not on each
            // further move.
            FHotCol = FHotRow = -1;
        }
    } else if (FHotCellShown) {
        FHotCellShown = false;
        FHotCellOn = false;
        InvalidateGrid();
    }
}

void TColumnsGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FMarking) {
        // Cleared before DoSetMark, because DoGetMark inverts the marks of the dragged range as
        // long as it is set.
        FMarking = false;
        DoSetMark(FMarkRowBegin, FMarkRowEnd);
    }
    TDrawGrid_::MouseUp(Button, Shift, X, Y);
}

void TColumnsGrid::MouseLeaveMessage() {
    if (!OnCellHover)
        return;
    FHotCellOn = false;
    InvalidateGrid();
}

void TColumnsGrid::DblClick() {
    const TGridCoord Cell = MouseCoord(FLastPress.X, FLastPress.Y);
    if (CanMarkRow(Cell.Y) && FixedCols() > 0 && Cell.X == 0 && Cell.Y >= FixedRows()) {
        FMarkRowBegin = FMarkRowEnd = Cell.Y;
        DoSetMark(Cell.Y, Cell.Y);
        return;
    }
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    if (Cell.X >= FixedCols() && Cell.Y >= FixedRows() && Cell.Y <= DrawInfo.Vert.LastFullVisibleCell) {
        if (OnDblClickCell)
            OnDblClickCell(this, Cell.X, Cell.Y);
        if (TGridGColumn* Column = SelectedColumn(); Column && InplaceEditor() && EditorMode())
            Column->OpenCodeListByKey();
    }
    TDrawGrid_::DblClick();
}

void TColumnsGrid::MouseWheelMessage(TMessage& Message) {
    // The wheel turn is the signed high word, so the sign of the low 32 bits gives the direction:
    // 120 makes 0x00780000, above zero, and -120 makes 0xFF880000, below it.
    const bool Up = static_cast<std::int32_t>(Message.WParam) > 0;
    FWheelLines = GetWheelLines();
    // A low word of 1 asks for paging, as Ctrl does; otherwise the high word is the number of
    // lines. The 0x10000 that GetWheelLines falls back to thus scrolls one line.
    if (LOWORD(static_cast<DWORD>(FWheelLines)) == 1 || KeyIsDown(VK_CONTROL)) {
        SendMessage(Handle(), WM_VSCROLL, Up ? SB_PAGEUP : SB_PAGEDOWN, 0);
    } else {
        for (int I = 0; I < HIWORD(static_cast<DWORD>(FWheelLines)); ++I)
            SendMessage(Handle(), WM_VSCROLL, Up ? SB_LINEUP : SB_LINEDOWN, 0);
    }
    Message.Result = 0;
}
