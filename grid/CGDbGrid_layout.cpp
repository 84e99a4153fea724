// The database grid and the saved layout of its columns: applied each time
// the grid builds its columns from the query, saved before it lets them go.
#include "CGDbGrid.h"

#include "Grids__gcolumn.h"
#include "cCfgGrd.h"

namespace {

// The grid's paint lock for the length of a layout's work, so the columns
// show once in their final places; a lock taken before stays.
class TGridPaintLock {
public:
    explicit TGridPaintLock(TGDbGrid& Grid) : FGrid(Grid), FTaken(!Grid.PaintLock()) {
        if (FTaken)
            FGrid.SetPaintLock(true);
    }
    ~TGridPaintLock() {
        if (FTaken)
            FGrid.SetPaintLock(false);
    }
    TGridPaintLock(const TGridPaintLock&) = delete;
    TGridPaintLock& operator=(const TGridPaintLock&) = delete;

private:
    TGDbGrid& FGrid;
    bool FTaken;
};

}  // namespace

void TGDbGrid::SetLayouts(TNewCfgGrid* Value) {
    if (Value == FLayouts)
        return;
    if (FLayouts)
        RemoveFreeNotification(FLayouts);
    FLayouts = Value;
    if (Value)
        FreeNotification(Value);
}

void TGDbGrid::ApplySavedLayout() {
    if (!FLayouts || ColumnCount() == 0)
        return;
    TGridPaintLock Lock(*this);
    // The layouts take a column's first place from this order.
    SnapshotColumnOrder();
    FLayouts->InitLayout();
}

void TGDbGrid::SaveLayout() {
    if (FLayouts && ColumnCount() > 0)
        FLayouts->SaveLayout();
}
