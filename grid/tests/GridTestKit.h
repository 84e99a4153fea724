#pragma once
// A draw grid with a cell store, and probes on the grid's hooks, for the
// grid tests and benchmarks: one sparse row list per written row, texts
// drawn as the grid draws cell texts.

#include "Forms.h"
#include "Grids_.h"
#include "Grids__cellstore.h"
#include "GuiDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace gridkit {

class TProbeGrid : public TDrawGrid_ {
public:
    explicit TProbeGrid(TComponent* AOwner);
    ~TProbeGrid() override;

    // The cell store.
    std::string GetCells(int ACol, int ARow) const override;
    void SetCells(int ACol, int ARow, const std::string& Value) override;
    TObject* GetObjects(int ACol, int ARow) const override;
    void SetObjects(int ACol, int ARow, TObject* Value) override;
    TStringSparseList* CellRowStore(int ARow) const override;
    void SetUpdateState(bool Updating) override;
    TStringGrid_Strings* Rows(int ARow);
    TStringGrid_Strings* Cols(int ACol);
    const TSparseList_& CellRows() const { return FCellRows->Rows(); }
    int Repaints = 0;  // cells written while not batching
    bool Batching = false;

    // What the tests see and steer of the hooks.
    std::vector<std::string> Log;
    bool RefuseCell = false;
    bool RefuseRow = false;
    bool ShowEditorOnMove = false;
    bool HasColumns = false;
    TColumnTraits Traits;
    int EditLimit = 0;
    int MovingRowSet = -1;  // a row the moving handler puts in place of the drop row
    int OverflowCol = 999;  // the column whose text may run on to the right
    int UpdateEditPosts = 0;  // WM_GRIDUPDATEEDIT messages that arrived
    void WndProc(TMessage& Message) override;

    using TCustomGrid_::CalcDrawInfo;
    using TCustomGrid_::MoveCurrent;
    using TCustomGrid_::MoveTopLeft;
    using TCustomGrid_::Paint;

protected:
    void ValidateCell(int ACol, int ARow, bool& CanLeave) override;
    void ValidateRow(int ACol, int ARow, bool& CanLeave) override;
    void DoRowMoving(int& ARow, TRowMovingState State, bool Top) override;
    bool CanShowEditor(int ACol, int ARow) override;
    bool GetColumnTraits(int ACol, TColumnTraits& Result) override;
    int GetEditLimit() override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    void DoBeforeSelectCell(int ACol, int ARow) override;
    void DoAfterSelectCell(int OldCol, int OldRow) override;
    void SizeChanged(int OldColCount, int OldRowCount) override;
    void BeforePaste() override;
    int GetOverflowCol() override { return OverflowCol; }

public:
    bool FailSizeChange = false;

private:
    TStringSparseList* EnsureCellRow(int ARow);
    bool FEditorWriting = false;
    std::unique_ptr<TGridCellRows> FCellRows;
    std::vector<std::unique_ptr<TStringGrid_Strings>> FViews;
};

// Draws the cell's text from the store, left-aligned, or right-aligned in
// columns listed in RightAligned.
void DrawStoredText(TProbeGrid* Grid, int ACol, int ARow, const TRect& Rect, const std::vector<int>& RightAligned = {});

// Real input, as the keyboard and the mouse give it, by the shared driver.
using testkit::KeyClick;
using testkit::ModAlt;
using testkit::ModCtrl;
using testkit::ModShift;
using testkit::MouseMoveTo;
using testkit::MousePress;
using testkit::MouseRelease;
using testkit::Pump;
using testkit::ShowActive;
using testkit::TypeText;

// A borderless form with the grid, shown and active.
struct GridForm {
    explicit GridForm(int Width = 400, int Height = 300);
    TProbeGrid* AddGrid(int ColCount, int RowCount, int Width, int Height);
    void Activate();
    TUniquePtr<TForm> Form;
};

}  // namespace gridkit
