#include "cOznGrid.h"

#include "CGDataS.h"
#include "CQueryZ.h"
#include "FlagScope.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"

TOznQueryGrid::TOznQueryGrid(TColumnsGrid* Grid, TGuptaDataSource* DataSource)
    : FGrid(Grid), FDataSource(DataSource) {
    FLink.RowRefreshed = [this](TObject*, int Row) {
        if (Row >= 0 && Row < FRecords)
            WriteRecord(Row);
    };
    // The grid's current row follows the query's record, and the other way.
    FLink.RowFetched = [this](TObject*) {
        TGuptaQueryZakl* Source = Query();
        const int Record = Source ? Source->RowNo - 1 : -1;
        if (FFilling || Record < 0 || Record >= FRecords || GridRowToRecNo(FGrid->Row()) == Record)
            return;
        TFlagScope Moving(FFilling);
        FGrid->SetRow(RecNoToGridRow(Record));
    };
    FGrid->OnAfterSelectCell = [this](TObject*, int, int) {
        TGuptaQueryZakl* Source = Query();
        const int Record = GridRowToRecNo(FGrid->Row());
        if (FFilling || !Source || !Source->Active || Record < 0 || Record >= FRecords || Source->RowNo - 1 == Record)
            return;
        TFlagScope Moving(FFilling);
        Source->FetchRow(Record);
    };
    FDataSource->AddLink(&FLink);
}

TOznQueryGrid::~TOznQueryGrid() {
    FGrid->OnAfterSelectCell = nullptr;
    FDataSource->RemoveLink(&FLink);
}

TGuptaQueryZakl* TOznQueryGrid::Query() { return FDataSource->Query(); }

int TOznQueryGrid::GridRowToRecNo(int ARow) { return ARow - FGrid->FixedRows(); }

int TOznQueryGrid::RecNoToGridRow(int Record) const { return Record + FGrid->FixedRows(); }

void TOznQueryGrid::WriteRecord(int Record) {
    TGuptaQueryZakl* Source = Query();
    const int Row = RecNoToGridRow(Record);
    for (int i = 0; i < FGrid->ColumnCount(); ++i) {
        // By the name the grid's list gave the column: a column kind may
        // name another field (JMUZ_VLOZ reads JMUZ).
        TGuptaColumn* Field = Source->FindField(FGrid->GetColumn(i)->GetListColumnName());
        FGrid->SetCells(FGrid->FixedCols() + i, Row, Field ? Field->GetAsString() : std::string());
    }
}

void TOznQueryGrid::RefreshCurrentRow() {
    TGuptaQueryZakl* Source = Query();
    if (!Source || !Source->Active)
        return;
    const int Record = GridRowToRecNo(FGrid->Row());
    if (Record < 0 || Record >= FRecords)
        return;
    const std::uint8_t Status = Source->FetchRow(Record);
    if (Status == fsRow || Status == fsRowStatus2)
        Source->RefreshCurrentRow();
}

void TOznQueryGrid::Populate() {
    TGuptaQueryZakl* Source = Query();
    TFlagScope Filling(FFilling);
    FGrid->ClearRows();
    FRecords = 0;
    if (!Source || !Source->Active)
        return;
    if (FGrid->ListColumn()->Count() == 0) {
        TStringList Names;
        for (int i = 0; i < Source->ColumnCount(); ++i)
            Names.Add(Source->Columns(i)->Name);
        FGrid->SetListColumn(&Names);
    }
    const int Total = Source->RowCount();
    if (Total <= 0)
        return;
    FGrid->AppendRecord(-1, false);
    FGrid->SetRowCount(FGrid->FixedRows() + Total);
    FRecords = Total;
    for (int Record = 0; Record < Total; ++Record) {
        const std::uint8_t Status = Source->FetchRow(Record);
        if (Status != fsRow && Status != fsRowStatus2) {
            FRecords = Record;
            break;
        }
        WriteRecord(Record);
    }
    if (FRecords > 0) {
        FGrid->SetRow(FGrid->FixedRows());
        Source->FetchRow(0);
    }
    FGrid->Invalidate();
}

void LayMarkListColumns(TColumnsGrid* Grid, const TMarkListColumn (&Columns)[3]) {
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
    }
    Grid->ApplyColumnWidths();
    Grid->WriteTitles();
}
