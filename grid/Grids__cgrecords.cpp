// The columns grid as a record editor: what may be edited and typed, the
// validation of cell and row, records appended, inserted and deleted, the
// movement from one editable cell to the next and row marks.
#include "Grids_p.h"

#include "Forms.h"
#include "KelErrors.h"
#include "KelInputKinds.h"
#include "WinWindow.h"

// ---- editing checks ----

bool TColumnsGrid::ColumnCanEdit(TGridGColumn* Column) {
    // A missing column is an error here and not a plain "no", so callers that may meet one test it
    // first.
    try {
        if (!Column)
            throw EKel(24010);
        return !Column->ReadOnly;
    } catch (const std::exception& E) {
        throw EKel(24007, E);
    }
}

// ACol counts the fixed columns too, while GetColumn counts from the first data column, hence the
// subtraction.
bool TColumnsGrid::CanEditColumnAt(int ACol) {
    try {
        return ColumnCanEdit(GetColumn(ACol - FixedCols()));
    } catch (const std::exception& E) {
        throw EKel(24006, E);
    }
}

bool TColumnsGrid::CanEditModify() { return CanEditColumnAt(Col()); }

bool TColumnsGrid::CanShowEditor(int ACol, int ARow) {
    // The column gives the first answer and the handler may overrule it either way.
    bool Show = CanEditColumnAt(ACol);
    if (OnIfShowEditor)
        OnIfShowEditor(ACol, ARow, Show);
    return Show;
}

bool TColumnsGrid::CanEditAcceptKey(char Key) {
    // Control codes such as Backspace (8) pass without asking the column's input kind.
    if (static_cast<unsigned char>(Key) < 32)
        return true;
    TGridGColumn* Column = GetColumn(Col() - FixedCols());
    return !Column || CharAllowedForKind(Key, Column->InputKind) != '\0';
}

int TColumnsGrid::GetEditLimit() {
    try {
        TGridGColumn* Column = GetColumn(Col() - FixedCols());
        if (!Column)
            throw EKel(24010);
        return Column->MaxLength;
    } catch (const std::exception& E) {
        throw EKel(24012, E);
    }
}

void TColumnsGrid::EditingStarted(const std::string& Text) {
    if (TGridGColumn* Column = SelectedColumn())
        Column->EditingStarted(Text);
}

void TColumnsGrid::SetCodeListButtonEnabled(bool Enable) {
    if (TGridGColumn* Column = SelectedColumn())
        Column->SetCodeListButtonEnabled(Enable);
}

void TColumnsGrid::EditorKeyDown(Word& Key, TShiftState Shift, const std::string& Text) {
    if (TGridGColumn* Column = SelectedColumn())
        Column->EditorKeyDown(Key, Shift, Text);
}

bool TColumnsGrid::ColumnAcceptsKey(char& Key) {
    // Without defined columns there is nothing to test against, so the key passes.
    if (FListColumn->Count() == 0)
        return true;
    try {
        TGridGColumn* Column = GetColumn(Col() - FixedCols());
        if (!Column)
            throw EKel(24010);
        return Column->AcceptsKey(Key);
    } catch (const std::exception& E) {
        throw EKel(24015, E);
    }
}

bool TColumnsGrid::CanEditCell(TGridGColumn* Column, int ARow) {
    // ReadOnly holds for the whole column; the handler can decide for the single row.
    bool Res = ColumnCanEdit(Column);
    if (OnTestFieldCanEdit)
        OnTestFieldCanEdit(this, Column, ARow, Res);
    return Res;
}

void TColumnsGrid::EditCell(int ACol, int ARow) {
    // Outside editing this does nothing, so the record methods that call it with Focus set leave
    // the current cell alone.
    if (!IsEditing())
        return;
    MoveColRow(ACol, ARow, true, true);
    InvalidateEditor();
}

// ---- validation ----

void TColumnsGrid::ValidateCell(int ACol, int ARow, bool& CanLeave) {
    TGridGColumn* Column = GetColumn(ACol - FixedCols());
    // The tests run from handler to column to inherited check, and each runs only while CanLeave
    // is still true. The column's test also needs an open editor.
    if (OnCellValidate)
        OnCellValidate(ACol, ARow, GetCells(ACol, ARow), Column ? Column->FieldName : std::string(), CanLeave);
    if (CanLeave && InplaceEditor() && EditorMode()) {
        try {
            if (!Column)
                throw EKel(24010);
            Column->ValidateCellText(GetCells(ACol, ARow), CanLeave);
        } catch (const std::exception& E) {
            throw EKel(24008, E);
        }
    }
    if (CanLeave)
        TDrawGrid_::ValidateCell(ACol, ARow, CanLeave);
}

void TColumnsGrid::ValidateRow(int ACol, int ARow, bool& CanLeave) {
    if (!OnRowValidate)
        return;
    // The handler starts from true here; without a handler CanLeave keeps the value it came with.
    CanLeave = true;
    TGridGColumn* Column = GetColumn(ACol - FixedCols());
    OnRowValidate(ACol, ARow, GetCells(ACol, ARow), Column ? Column->FieldName : std::string(), CanLeave);
}

// ---- records ----

bool TColumnsGrid::DoAppendRow() {
    bool Allow = true;
    if (OnAppendRow)
        OnAppendRow(this, Allow);
    return Allow;
}

bool TColumnsGrid::AppendRecord(int ACol, bool Focus) {
    int R = 0;
    {
        TFlagScope Changing(FRowChanging);
        // The record being left is checked before anything changes, so a refusal returns false
        // with the rows as they were.
        if (!FEmpty && !ValidateCellAndRow(Col(), Row()))
            return false;
        // An empty grid keeps one blank data row, and the first record takes it over instead of
        // adding another. With one title row RowCount stays 2; with records present, a RowCount of
        // 5 grows to 6 and R is 5.
        if (FEmpty) {
            FEmpty = false;
            R = Row();
            ClearRowCells(R);
            DoNewRecord(R);
        } else {
            SetRowCount(RowCount() + 1);
            R = RowCount() - 1;
            ClearRowCells(R);
            DoNewRecord(R);
            if (Focus && ACol >= 0)
                EditCell(ACol, R);
        }
    }
    // Called after the block, when the flag scope has ended and FRowChanging is back to its old
    // value.
    DoAfterNewRecord(R);
    return true;
}

bool TColumnsGrid::InsertRecord(int ACol, int ARow, bool Focus) {
    int R = ARow;
    {
        TFlagScope Changing(FRowChanging);
        if (!FEmpty && !ValidateCellAndRow(Col(), Row()))
            return false;
        if (FEmpty) {
            FEmpty = false;
            ClearRowCells(R);
            DoNewRecord(R);
        } else {
            // The new row is made at the bottom, cleared, and then moved into place: with RowCount
            // 5 and ARow 2, row 5 moves to 2 and the old rows 2 to 4 become 3 to 5.
            SetRowCount(RowCount() + 1);
            ClearRowCells(RowCount() - 1);
            MoveRow(RowCount() - 1, ARow, true);
            DoNewRecord(R);
            if (Focus && ACol >= 0)
                EditCell(ACol, R);
        }
    }
    DoAfterNewRecord(R);
    return true;
}

void TColumnsGrid::DeleteRecord(int ARow, bool Focus) {
    if (FEmpty)
        return;
    // Restored on every path: left set, it would switch off the leave
    // validation of every later move.
    TFlagScope Changing(FRowChanging);
    // Comes before the clearing, so the cells still hold the record at this point.
    DoDelRecord(ARow);
    ClearRowCells(ARow);
    // The last remaining record is not removed as a row: its cleared row stays and FEmpty marks it
    // as no record.
    if (RowCount() - FixedRows() == 1 && ARow == Row() && !FEmpty)
        FEmpty = true;
    else
        DeleteRow(ARow);
    DoAfterDelRecord(ARow);
    // After the last row is deleted, ARow lies past the end: with RowCount 6 and ARow 5, RowCount
    // falls to 5 and R is 4.
    const int R = std::min(ARow, RowCount() - 1);
    if (Focus)
        EditCell(Col(), R);
}

bool TColumnsGrid::EditTextChanged(int ACol, int ARow, const std::string& Text) {
    // Typing into an empty grid first creates the record. InsertRecord clears the row, so the
    // typed text is written back, and the caret and the modified flag are set again.
    if (FEmpty && Options().Contains(goAutomaticInsertRow)) {
        TInplaceEdit_* Editor = InplaceEditor();
        const bool WasModified = Editor && Editor->Modified();
        if (InsertRecord(FixedCols(), Row(), false)) {
            SetCells(ACol, ARow, Text);
            if (Editor) {
                Editor->SetSelStart(static_cast<int>(Text.size()));
                Editor->SetModified(WasModified);
            }
        }
    }
    try {
        TGridGColumn* Column = GetColumn(ACol - FixedCols());
        if (!Column)
            throw EKel(24010);
        return Column->EditTextStep(Text);
    } catch (const std::exception& E) {
        throw EKel(24009, E);
    }
}

// ---- movement ----

bool TColumnsGrid::FindNextEditableCell(int& ACol, int ARow) {
    // The search starts right of ACol, so a caller passes FixedCols() - 1 to include the first
    // data column. ACol changes only on success.
    for (int C = ACol + 1; C < ColCount(); ++C) {
        TGridGColumn* Column = GetColumn(C - FixedCols());
        if (Column && Column->Visible() && !Column->Skip && CanEditCell(Column, ARow)) {
            ACol = Column->Index() + FixedCols();
            return true;
        }
    }
    return false;
}

bool TColumnsGrid::GoToNextCell(bool NoWrap) {
    int C = Col();
    int R = Row();
    const int StartRow = Row();
    while (R <= RowCount() - 1) {
        BeforeRowSearch(R);
        if (FindNextEditableCell(C, R)) {
            // When the move went to a later row, the view goes back to the first data column.
            if (MoveCurrent(C, R, true, true) && R > StartRow)
                SetLeftCol(FixedCols());
            if (LastFullVisibleCol() < C)
                ClampInView(TGridCoord{C, R});
            return true;
        }
        C = FixedCols() - 1;
        ++R;
    }
    // The calls further down pass true, so the search after an append or a return to the top
    // cannot append or wrap again.
    if (NoWrap)
        return true;
    if (Options().Contains(goAutomaticInsertRow)) {
        // The -1 keeps AppendRecord from choosing a cell; the search that follows goes on from the
        // old row into the new one.
        if (IsEditing() && DoAppendRow() && AppendRecord(-1, true)) {
            SetLeftCol(FixedCols());
            GoToNextCell(true);
        }
        return true;
    }
    C = FixedCols() - 1;
    R = FixedRows();
    bool Res = true;
    if (OnMoveAtFirstCell) {
        OnMoveAtFirstCell(this, C, R, Res);
        if (!Res)
            return false;
    }
    // The first data cell is taken directly if it can be edited. Otherwise the grid moves there
    // all the same and searches on from it.
    int Found = C;
    if (FindNextEditableCell(Found, R) && Found == FixedCols() && R == FixedRows()) {
        if (MoveCurrent(Found, R, true, true))
            SetLeftCol(FixedCols());
        return true;
    }
    if (MoveCurrent(FixedCols(), FixedRows(), false, false)) {
        SetLeftCol(FixedCols());
        GoToNextCell(true);
    }
    return true;
}

void TColumnsGrid::GoToPrevCell() {
    int C = Col();
    const int StartRow = Row();
    for (int R = StartRow; R >= FixedRows(); --R) {
        for (int Cell = C - 1; Cell >= FixedCols(); --Cell) {
            BeforeStepToCell(Cell, R);
            TGridGColumn* Column = GetColumn(Cell - FixedCols());
            if (Column && Column->Visible() && !Column->Skip && CanEditCell(Column, R)) {
                MoveCurrent(Cell, R, true, true);
                return;
            }
        }
        // Rows further up are searched from their last column; only the starting row begins left
        // of the current cell.
        C = ColCount();
    }
    // Reached when nothing editable was found. The grid is quit only if the search began in the
    // first data row; from a lower row the current cell stays.
    if (StartRow == FixedRows())
        DoQuitGrid(false);
}

bool TColumnsGrid::IsSingleRecordCurrent() const {
    // An empty grid also has exactly one data row, so FEmpty has to be tested as well.
    return RowCount() - FixedRows() == 1 && Row() == RowCount() - 1 && !FEmpty;
}

void TColumnsGrid::RepaintCellNow(int ACol, int ARow) {
    InvalidateCell(ACol, ARow);
    Update();
}

void TColumnsGrid::RowChanged(int OldRow, int NewRow) {
    if (FixedCols() <= 0)
        return;
    // Both indicator cells are painted at once, without waiting for the next paint message.
    RepaintCellNow(0, OldRow);
    RepaintCellNow(0, NewRow);
}

void TColumnsGrid::ColChanged(int OldCol, int NewCol) {
    if (FixedRows() <= 0)
        return;
    InvalidateCell(OldCol, 0);
    InvalidateCell(NewCol, 0);
}

void TColumnsGrid::DoEnter() {
    TDrawGrid_::DoEnter();
    InvalidateOverflow(Row());
}

// ---- marks ----

void TColumnsGrid::DoGetMark(int DrawRow, bool& Oznacit, int& ImageIndex) {
    if (!OnGetMark)
        return;
    OnGetMark(this, DrawRow, Oznacit, ImageIndex);
    // During a drag the rows in the range show the opposite of their mark, as a preview of what
    // MouseUp will report. A drag upwards has its end before its beginning, so 7 to 4 covers rows
    // 4 to 7.
    if (FMarking && DrawRow >= std::min(FMarkRowBegin, FMarkRowEnd) && DrawRow <= std::max(FMarkRowBegin, FMarkRowEnd))
        Oznacit = !Oznacit;
}

void TColumnsGrid::DoSetMark(int RowBegin, int RowEnd) {
    if (!OnSetMark)
        return;
    // The handler gets the range in the direction of the drag; only the repaint below puts it in
    // order.
    OnSetMark(this, RowBegin, RowEnd);
    if (FixedCols() > 0)
        for (int R = std::min(RowBegin, RowEnd); R <= std::max(RowBegin, RowEnd); ++R)
            InvalidateCell(0, R);
}

int TColumnsGrid::GetWheelLines() {
    // MouseWheelMessage stores the result in FWheelLines, so the form is asked only while that is
    // 0. An answer of 0 becomes 0x10000, high word 1 and low word 0.
    int R = FWheelLines;
    if (!Designing() && R == 0)
        if (TCustomForm* Form = GetParentForm(this))
            R = static_cast<int>(SendMessage(Form->Handle(), WM_GETWHEELLINES, 0, 0));
    return R != 0 ? R : 0x10000;
}

// ---- the database grid's record window ----

void TColumnsGrid::RotateRows(bool Up) {
    if (IsEditing())
        return;
    RotateRowsBy(1, Up);
}

void TColumnsGrid::RotateRowsBy(int Count, bool Up) {
    for (int I = 0; I < Count; ++I) {
        // Up brings the last data row to the top: A B C D becomes D A B C, and the other way gives
        // B C D A. Editing is not tested here, only in RotateRows.
        if (Up)
            MoveRow(RowCount() - 1, FixedRows(), false);
        else
            MoveRow(FixedRows(), RowCount() - 1, false);
    }
}

void TColumnsGrid::RepaintDataRows() {
    // Asking for Handle() would create the window, and without one there is nothing to repaint.
    if (!HandleAllocated())
        return;
    const TRect Rows = BoxRect(0, FixedRows(), ColCount() - 1, RowCount() - 1);
    RedrawWindow(Handle(), &Rows, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
