#pragma once
// A columns grid over the whole result of its data source's query, for the
// short lists of the row marking (the sixteen marks of a table): record n
// on grid row FixedRows + n, every record read at Populate, a refreshed
// record written back into its row.

#include "cOzn.h"
#include "uQueryDf.h"

#include <string>
#include <vector>

class TGuptaDataSource;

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
