#pragma once
// The database grid of the marks' lists (the sixteen marks of a table and
// series, or those that mark one row): the columns number, name and owner
// of the list statement, read only, and the indicator column of the glyphs.

#include "ActionCode.h"

class TComponent;
class TGDbGrid;
class TWinControl;

// A column of the marks' lists: field, column kind, display width.
struct TMarkListColumn {
    const char* Field;
    TActionCode Kind;
    int Width;
};

// The rows fetched at a time by the lists' grids.
constexpr int kMarkListFetchRows = 40;

// A grid filling Parent with the three columns, titled from their column
// kinds and bound by their place in the list statement (the owner's column
// is JMUZ_VLOZ there, while its kind names the field JMUZ).
TGDbGrid* CreateMarkListGrid(TComponent* Owner, TWinControl* Parent, const TMarkListColumn (&Columns)[3]);
