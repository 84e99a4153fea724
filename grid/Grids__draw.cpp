// The draw grid: the base's hooks fired as events.
#include "Grids_p.h"

void TDrawGrid_::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    const TGridCoord Coord = MouseCoord(X, Y);
    ACol = Coord.X;
    ARow = Coord.Y;
}

// The unnamed argument, which tells whether the user made the move, is not passed on, so a handler
// cannot tell the two cases apart.
void TDrawGrid_::ColumnMoved(int FromIndex, int ToIndex, bool) {
    if (OnColumnMoved)
        OnColumnMoved(this, FromIndex, ToIndex);
}

void TDrawGrid_::RowMoved(int FromIndex, int ToIndex, bool) {
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
}

// Without a handler the mask stays empty.
std::string TDrawGrid_::GetEditMask(int ACol, int ARow) {
    std::string Result;
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, Result);
    return Result;
}

std::string TDrawGrid_::GetEditText(int ACol, int ARow) {
    std::string Result;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, Result);
    return Result;
}

void TDrawGrid_::SetEditText(int ACol, int ARow, const std::string& Value) {
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

// The base does its own work first, so the handler runs after it.
void TDrawGrid_::TopLeftChanged() {
    TCustomGrid_::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void TDrawGrid_::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState_ AState) {
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

// Starts as true, so without a handler this hook refuses no cell; a handler refuses one by setting
// Result to false.
bool TDrawGrid_::SelectCell(int ACol, int ARow) {
    bool Result = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, Result);
    return Result;
}
