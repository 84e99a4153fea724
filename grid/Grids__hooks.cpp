// What the grid base does where its descendants hook in: a grid without
// column objects and without a cell store.
#include "Grids_p.h"

// Gives the base grid's default behaviour at the points its descendants override. Many
// notifications do nothing, the questions about selecting, moving, drawing lines and accepting
// keys are answered with yes, and the cell accessors act as an empty store. Some defaults do real
// work: they pass cell validation on to the row, keep the inplace editor and the scroll range in
// step with the layout, and fire the event before a cell is filled. An override of one of those
// has to call the base or do the same work itself.
int TCustomGrid_::GetOverflowCol() { return 999; }
void TCustomGrid_::RowChanged(int, int) {}
void TCustomGrid_::ColChanged(int, int) {}
bool TCustomGrid_::ColumnResized(Word, Word) { return true; }
TInplaceEdit_* TCustomGrid_::CreateEditor() { return new TInplaceEdit_(this); }

// CanLeave is only passed on, never set here. On a move within the row, or with the empty
// ValidateRow below, it keeps the value the caller put in.
void TCustomGrid_::ValidateCell(int ACol, int ARow, bool& CanLeave) {
    // A move within the row leaves the row as it is.
    if (ARow != FTargetCell.Y)
        ValidateRow(ACol, ARow, CanLeave);
}

void TCustomGrid_::DoRowMoving(int&, TRowMovingState, bool) {}
void TCustomGrid_::ValidateRow(int, int, bool&) {}
bool TCustomGrid_::CanMoveToAnchor(const TGridCoord&) { return true; }
bool TCustomGrid_::SelectCell(int, int) { return true; }
bool TCustomGrid_::CanDrawFixedCellEdge(TRect, int, int, TGridDrawState_) { return true; }
void TCustomGrid_::AfterDrawGridLines() {}
bool TCustomGrid_::CanDrawGridLine(int, bool) { return true; }
bool TCustomGrid_::CanStartColumnMove(int, int) { return true; }
void TCustomGrid_::BeforeStepToCell(int, int) {}
void TCustomGrid_::RowEntered(int, int) {}
void TCustomGrid_::TintHeaderCell(int, int, TRect, TCanvas*) {}
// Unlike the other permission hooks this one refuses, so a descendant that wants editing must
// override it.
bool TCustomGrid_::CanShowEditor(int, int) { return false; }
void TCustomGrid_::BeforePaste() {}

bool TCustomGrid_::CanEditAcceptKey(char) { return true; }
bool TCustomGrid_::CanGridAcceptKey(Word, TShiftState) { return true; }
// Answered from the grid's own field, so it follows the grid's state without an override.
bool TCustomGrid_::CanEditModify() { return FCanEditModify; }
std::string TCustomGrid_::GetEditText(int, int) { return {}; }
void TCustomGrid_::SetEditText(int, int, const std::string&) {}
std::string TCustomGrid_::GetEditMask(int, int) { return {}; }
int TCustomGrid_::GetEditLimit() { return 0; }
void TCustomGrid_::ColumnMoved(int, int, bool) {}
void TCustomGrid_::RowMoved(int, int, bool) {}
void TCustomGrid_::SizeChanged(int, int) {}

// The current cell has a new place after scrolling, so an open editor is moved to the rectangle
// computed from the new top-left. Without this it would stay over a different cell.
void TCustomGrid_::TopLeftChanged() {
    if (FEditorMode && FInplaceEdit)
        FInplaceEdit->Move(CellRect(FCurrent.X, FCurrent.Y));
}

// New widths change how many columns fit and where the current cell lies, so both the scroll range
// and the editor are refreshed.
void TCustomGrid_::ColWidthsChanged() {
    UpdateScrollRange();
    UpdateEdit();
}

void TCustomGrid_::RowHeightsChanged() {
    UpdateScrollRange();
    UpdateEdit();
}

// False means there is no column object to describe; the traits argument is left untouched.
bool TCustomGrid_::GetColumnTraits(int, TColumnTraits&) { return false; }
bool TCustomGrid_::RowChanging() { return false; }
bool TCustomGrid_::EditTextChanged(int, int, const std::string&) { return false; }
void TCustomGrid_::DoBeforeSelectCell(int, int) {}
void TCustomGrid_::DoAfterSelectCell(int, int) {}
void TCustomGrid_::ReformatCurrentCell() {}
void TCustomGrid_::EditingStarted(const std::string&) {}
void TCustomGrid_::SetCodeListButtonEnabled(bool) {}
void TCustomGrid_::EditorKeyDown(Word&, TShiftState, const std::string&) {}
void TCustomGrid_::ColumnSizedByUser(int) {}
void TCustomGrid_::ColumnMovedByUser(int) {}
void TCustomGrid_::DoColMouseResize(int) {}
void TCustomGrid_::InsertFixedCols(int, int) {}
void TCustomGrid_::FixedColsChanged(int, int) {}
void TCustomGrid_::InsertFixedRows(int, int) {}
void TCustomGrid_::FixedRowsChanged(int, int) {}

// An override that does not call this base silences OnBeforeFillRect.
void TCustomGrid_::DoBeforeFillRect(int ACol, int ARow, TRect Rect, TCanvas* Canvas) {
    if (OnBeforeFillRect)
        OnBeforeFillRect(this, ACol, ARow, Rect, Canvas);
}

std::string TCustomGrid_::GetCells(int, int) const { return {}; }
// Written text is dropped, and GetCells above keeps returning an empty string.
void TCustomGrid_::SetCells(int, int, const std::string&) {}
TObject* TCustomGrid_::GetObjects(int, int) const { return nullptr; }
void TCustomGrid_::SetObjects(int, int, TObject*) {}
// Null because the base keeps no rows of cells; callers must check before using the result.
TStringSparseList* TCustomGrid_::CellRowStore(int) const { return nullptr; }
void TCustomGrid_::SetUpdateState(bool) {}
// Reads through GetCells, so a descendant that supplies cell text gets matching neighbour text
// without overriding this too.
std::string TCustomGrid_::GetNeighbourCellText(int ACol, int ARow) { return GetCells(ACol, ARow); }
bool TCustomGrid_::FocusRectHidden() const { return false; }
