/*
 * Builds a list grid in an order that matters: parent, fixed cells and fetch size first, then the
 * field list, and only then the columns by index with their titles, widths and query positions.
 */
#include "cOznGrid.h"

#include "CGDbGrid.h"
#include "Grids__gcolumn.h"

TGDbGrid* CreateMarkListGrid(TComponent* Owner, TWinControl* Parent, const TMarkListColumn (&Columns)[3]) {
    auto* Grid = new TGDbGrid(Owner);
    Grid->SetName("Grid");
    Grid->SetParent(Parent);
    Grid->SetAlign(alClient);
    Grid->SetFixedCols(1);
    Grid->SetFixedRows(1);
    Grid->SetFixColWidth(11);
    Grid->Loaded();
    Grid->SetMaxFetchRows(kMarkListFetchRows);
    TStringList Names;
    for (const TMarkListColumn& Column : Columns)
        Names.Add(Column.Field);
    Grid->SetListColumn(&Names);
    for (int i = 0; i < 3; ++i) {
        TGridGColumn* Column = Grid->GetColumn(i);
        TActionCodeInfo Info;
        GetActionCodeInfo(Columns[i].Kind, Info);
        Column->SetTitle(Info.Title);
        Column->SetTitleColor(clNavy);
        Column->SetDisplayWidth(Columns[i].Width);
        Column->ReadOnly = true;
        // Binds by place, so Columns must follow the order of the select list.
        Column->QueryColumnIndex = i;
    }
    Grid->ApplyColumnWidths();
    Grid->WriteTitles();
    return Grid;
}
