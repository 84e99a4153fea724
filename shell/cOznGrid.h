#pragma once
// A columns grid over the whole result of its data source's query, for the
// short lists of the row marking (the sixteen marks of a table): record n
// on grid row FixedRows + n, every record read at Populate, a refreshed
// record written back into its row.

#include "ActionCode.h"
#include "cOzn.h"
#include "uQueryDf.h"

#include <string>
#include <vector>

class TColumnsGrid;
class TGuptaDataSource;

// A column of the marks' lists: field, column kind, display width.
struct TMarkListColumn {
    const char* Field;
    TActionCode Kind;
    int Width;
};

// The three read-only columns of a marks' list (number, name, owner), titled
// from their column kinds.
void LayMarkListColumns(TColumnsGrid* Grid, const TMarkListColumn (&Columns)[3]);

class TOznQueryGrid final : public TOznGrid {
public:
    // Neither the grid nor the data source is owned.
    TOznQueryGrid(TColumnsGrid* Grid, TGuptaDataSource* DataSource);
    ~TOznQueryGrid() override;
    TOznQueryGrid(const TOznQueryGrid&) = delete;
    TOznQueryGrid& operator=(const TOznQueryGrid&) = delete;

    TColumnsGrid* Control() override { return FGrid; }
    TGuptaQueryZakl* Query() override;
    int GridRowToRecNo(int ARow) override;
    void RefreshCurrentRow() override;
    // The columns are the fields of the grid's ListColumn when it has any,
    // else every column of the result.
    void Populate() override;

    int RecNoToGridRow(int Record) const;
    // Records read by the last Populate.
    int RecordCount() const { return FRecords; }

private:
    void WriteRecord(int Record);

    TColumnsGrid* FGrid;
    TGuptaDataSource* FDataSource;
    TDataSourceLinkRec FLink;
    int FRecords = 0;
    bool FFilling = false;  // while the grid and the query are brought together
};
