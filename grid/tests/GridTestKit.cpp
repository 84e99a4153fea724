/*
 * Supplies a draw grid that stores its own cell texts and records how its hooks are called. A
 * write makes sure the row has a list, stores the value and invalidates the cell; the draw handler
 * later reads the text back from the same store. Text typed in the editor takes the same path,
 * with a flag that keeps the editor from being refreshed by its own writing. Several hooks append
 * to Log in call order, and others answer from public fields, so a test sets the fields, acts, and
 * then reads the log. The form owns the grids it hands out.
 */
#include "GridTestKit.h"

#include "Cp1250.h"
#include "FlagScope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace gridkit {

TProbeGrid::TProbeGrid(TComponent* AOwner)
    : TDrawGrid_(AOwner), FCellRows(std::make_unique<TGridCellRows>(sbLarge)) {
    // Only a default: a test may assign its own handler, for instance to count calls or align
    // columns.
    OnDrawCell = [this](TObject*, int ACol, int ARow, TRect Rect, TGridDrawState_) {
        DrawStoredText(this, ACol, ARow, Rect);
    };
}

TProbeGrid::~TProbeGrid() = default;

TStringSparseList* TProbeGrid::EnsureCellRow(int ARow) { return FCellRows->EnsureRow(ARow, ColCount()); }

std::string TProbeGrid::GetCells(int ACol, int ARow) const { return FCellRows->Get(ACol, ARow); }

// Inside a batch the value is stored but neither counted in Repaints nor invalidated. The editor
// check below applies in both cases.
void TProbeGrid::SetCells(int ACol, int ARow, const std::string& Value) {
    EnsureCellRow(ARow)->Put(ACol, Value);
    if (!Batching) {
        ++Repaints;
        InvalidateCell(ACol, ARow);
    }
    // The editor shows what was written from outside, not what it wrote itself.
    if (ACol == Col() && ARow == Row() && !FEditorWriting)
        InvalidateEditor();
}

TObject* TProbeGrid::GetObjects(int ACol, int ARow) const { return FCellRows->GetObject(ACol, ARow); }

// Invalidates the cell in a batch too, unlike SetCells, and leaves Repaints as it is.
void TProbeGrid::SetObjects(int ACol, int ARow, TObject* Value) {
    EnsureCellRow(ARow)->PutObject(ACol, Value);
    InvalidateCell(ACol, ARow);
}

TStringSparseList* TProbeGrid::CellRowStore(int ARow) const { return FCellRows->Row(ARow); }

void TProbeGrid::SetUpdateState(bool Updating) {
    Batching = Updating;
    Log.push_back(Updating ? "update on" : "update off");
}

// The view's index tells rows from columns by its sign: Rows(2) passes 3 and Cols(2) passes -3.
// The shift by one keeps row 0 (1) and column 0 (-1) apart. Each call adds a view, and its pointer
// stays valid as long as the grid, since FViews holds the objects by pointer.
TStringGrid_Strings* TProbeGrid::Rows(int ARow) {
    FViews.push_back(std::make_unique<TStringGrid_Strings>(this, ARow + 1));
    return FViews.back().get();
}

TStringGrid_Strings* TProbeGrid::Cols(int ACol) {
    FViews.push_back(std::make_unique<TStringGrid_Strings>(this, -ACol - 1));
    return FViews.back().get();
}

void TProbeGrid::ValidateCell(int ACol, int ARow, bool& CanLeave) {
    Log.push_back("cell " + std::to_string(ACol) + "," + std::to_string(ARow));
    if (RefuseCell)
        CanLeave = false;
    else
        TDrawGrid_::ValidateCell(ACol, ARow, CanLeave);
}

// Unlike ValidateCell, this does not call the base class: unless RefuseRow is set, CanLeave keeps
// the value the caller gave it.
void TProbeGrid::ValidateRow(int ACol, int ARow, bool& CanLeave) {
    Log.push_back("row " + std::to_string(ARow));
    (void)ACol;
    if (RefuseRow)
        CanLeave = false;
}

void TProbeGrid::DoRowMoving(int& ARow, TRowMovingState State, bool Top) {
    // Indexed by the state's value, so the names must stay in the order of the enumeration.
    static const char* Names[] = {"msDown", "msUp", "msMove"};
    Log.push_back(std::string(Names[State]) + " " + std::to_string(ARow) + (Top ? " top" : " bottom"));
    // The log above already holds the row as it came in. ARow is a reference, so the replacement
    // reaches the caller; -1 means leave it alone, while 0 is a row that can be set.
    if (MovingRowSet >= 0)
        ARow = MovingRowSet;
}

bool TProbeGrid::CanShowEditor(int, int) { return ShowEditorOnMove; }

bool TProbeGrid::GetColumnTraits(int ACol, TColumnTraits& Result) {
    // Fixed columns report no traits even when HasColumns is set. All the others share the one
    // Traits value.
    if (!HasColumns || ACol < FixedCols())
        return false;
    Result = Traits;
    return true;
}

int TProbeGrid::GetEditLimit() { return EditLimit; }

std::string TProbeGrid::GetEditText(int ACol, int ARow) { return GetCells(ACol, ARow); }

void TProbeGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    TFlagScope Writing(FEditorWriting);
    // Unchanged text is not written again, so it adds nothing to Repaints and asks for no
    // painting.
    if (Value != GetCells(ACol, ARow))
        SetCells(ACol, ARow, Value);
}

void TProbeGrid::DoBeforeSelectCell(int ACol, int ARow) {
    Log.push_back("before " + std::to_string(ACol) + "," + std::to_string(ARow));
}

void TProbeGrid::DoAfterSelectCell(int OldCol, int OldRow) {
    Log.push_back("after " + std::to_string(OldCol) + "," + std::to_string(OldRow));
}

void TProbeGrid::SizeChanged(int OldColCount, int OldRowCount) {
    // Throws before the base class hears of the new size, so a test can see what the grid does
    // when the change fails halfway.
    if (FailSizeChange)
        throw EInvalidGridOperation_("size refused");
    TDrawGrid_::SizeChanged(OldColCount, OldRowCount);
}

void TProbeGrid::BeforePaste() { Log.push_back("before paste"); }

void TProbeGrid::WndProc(TMessage& Message) {
    // Only counts the message; the base class still handles it.
    if (Message.Msg == WM_GRIDUPDATEEDIT)
        ++UpdateEditPosts;
    TDrawGrid_::WndProc(Message);
}

void DrawStoredText(TProbeGrid* Grid, int ACol, int ARow, const TRect& Rect, const std::vector<int>& RightAligned) {
    bool Right = false;
    for (int C : RightAligned)
        Right = Right || C == ACol;
    DrawCellText(Grid->Canvas(), Rect, Grid->GetCells(ACol, ARow), Right ? taRightJustify : taLeftJustify, false);
}

GridForm::GridForm(int Width, int Height) : Form(CreateUnique<TForm>(nullptr)) {
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(10, 10, Width, Height);
}

TProbeGrid* GridForm::AddGrid(int ColCount, int RowCount, int Width, int Height) {
    // The form owns the grid, so callers must not delete it, nor use the pointer once the form is
    // gone.
    auto* Grid = new TProbeGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, Width, Height);
    Grid->SetColCount(ColCount);
    Grid->SetRowCount(RowCount);
    return Grid;
}

void GridForm::Activate() { ShowActive(Form.get()); }

}  // namespace gridkit
