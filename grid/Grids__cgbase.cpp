// The columns grid: construction, destruction, its cell store and the
// simple operations of its block of virtual operations.
#include "Grids_p.h"

#include "Forms.h"
#include "KelErrors.h"

#include <algorithm>
#include <iterator>

namespace {

// The row mark: 6 x 11, black on white, an asterisk-like mark in the middle.
const char* const GridRowMark[] = {
    "6 11 2 1", "w c #FFFFFF", "k c #000000", "wwwwww", "wwwwww", "wwwwww", "wkwwkw",
    "wwkkww",   "kkkkkk",      "wwkkww",      "wkwwkw", "wwwwww", "wwwwww", "wwwwww",
};

// The lambda initialises a function-local static, so the bitmap is registered on the first call
// and later grids merely get its name back.
std::string RowMarkResource() {
    static const bool Registered = [] {
        RegisterBitmapResource("GROZN", GridRowMark, static_cast<int>(std::size(GridRowMark)), 4);
        return true;
    }();
    (void)Registered;
    return "GROZN";
}

// T has to be the real type of the stored items: the list keeps untyped pointers, and the delete
// runs the destructor of T. Between the walk and Clear the list holds pointers to freed items, so
// nothing may read it there.
template <class T>
void FreeItems(TSparseList_& List) {
    List.ForEachItem([](int, void* Item) {
        delete static_cast<T*>(Item);
        return 0;
    });
    List.Clear();
}

}  // namespace

TColumnsGrid::TColumnsGrid(TComponent* AOwner) : TDrawGrid_(AOwner) {
    // The limits are exclusive: a grid of exactly 512 columns or 256 rows still takes sbSmall.
    FColViews = std::make_unique<TSparseList_>(ColCount() > 512 ? sbLarge : sbSmall);
    FRowViews = std::make_unique<TSparseList_>(RowCount() > 256 ? sbLarge : sbSmall);
    FCellRows = std::make_unique<TGridCellRows>(RowCount() > 256 ? sbLarge : sbSmall);
    // Through the setter rather than the field, so that column 0 takes the width too when there is
    // a fixed column.
    SetFixColWidth(11);
    FListColumn = std::make_unique<TStringList>();
    FOldListColumn = std::make_unique<TStringList>();
    TBitmap Mark;
    Mark.LoadFromResourceName(HInstance, RowMarkResource());
    // The list takes its image size from the mark before the mark is added, so the whole bitmap
    // goes in as one image. White is the mask colour, which leaves the black pixels to be drawn.
    FDefaultMarkImages.reset(Create<TImageList>(nullptr));
    FDefaultMarkImages->SetWidth(Mark.Width());
    FDefaultMarkImages->SetHeight(Mark.Height());
    FDefaultMarkImages->AddMasked(&Mark, clWhite);
}

TColumnsGrid::~TColumnsGrid() {
    FreeCellStore();
    // Must come before FreeColumns, after which the pointers in FColumns no longer lead to live
    // columns.
    for (TGridGColumn* Column : FColumns)
        Column->FreeCodeList();
    // A destructor must not throw: a failure while freeing the columns is
    // reported as the error it was, and the grid is freed all the same.
    try {
        FreeColumns();
    } catch (const std::exception& E) {
        const EKel Error(24005, E);
        if (Application)
            Application->ShowException(Error);
    }
    // The vectors hold plain pointers, so clearing them frees no column. It drops what is left in
    // them when FreeColumns stopped halfway.
    FColumns.clear();
    FColumnOrder.clear();
}

// The sparse lists do not own their views, hence the delete through FreeItems. The three stores
// themselves stay and can be filled again.
void TColumnsGrid::FreeCellStore() {
    FreeItems<TStringGrid_Strings>(*FRowViews);
    FreeItems<TStringGrid_Strings>(*FColViews);
    FCellRows->Clear();
}

// AComponent is compared by address and not used otherwise: by the time a removal is announced,
// the derived part of the component may already be gone.
void TColumnsGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TDrawGrid_::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // A column freed by its form leaves the grid's lists.
    auto Drop = [AComponent](std::vector<TGridGColumn*>& List) {
        std::erase_if(List, [AComponent](TGridGColumn* Column) { return Column == AComponent; });
    };
    Drop(FColumns);
    Drop(FColumnOrder);
    // With no long column, GetOverflowCol falls back to 999 instead of following a dead pointer.
    if (FLongColumn == AComponent)
        FLongColumn = nullptr;
    if (FLastCreatedColumn == AComponent)
        FLastCreatedColumn = nullptr;
}

// Asks the column to announce its removal, which brings it to Notification and out of the grid's
// lists. CreateColumns, RebuildColumnList and AssignColumns tie the columns they take in.
void TColumnsGrid::TieColumn(TGridGColumn* Column) { Column->FreeNotification(this); }

// ---- the cell store ----

TStringSparseList* TColumnsGrid::CellRowStore(int ARow) const { return FCellRows->Row(ARow); }

TStringSparseList* TColumnsGrid::EnsureCellRow(int ARow) { return FCellRows->EnsureRow(ARow, ColCount()); }

// A view is made on first demand and kept until FreeCellStore. The sign of the number it gets
// tells a row from a column, and the shift by one keeps index 0 distinct: row 4 gives 5, column 4
// gives -5, row 0 gives 1 and column 0 gives -1.
TStringGrid_Strings* TColumnsGrid::EnsureView(int Index, bool IsCol) {
    TSparseList_& Views = IsCol ? *FColViews : *FRowViews;
    auto* View = static_cast<TStringGrid_Strings*>(Views.Get(Index));
    if (!View) {
        View = new TStringGrid_Strings(this, IsCol ? -Index - 1 : Index + 1);
        Views.Put(Index, View);
    }
    return View;
}

TStringGrid_Strings* TColumnsGrid::GetRowStrings(int Index) { return EnsureView(Index, false); }

// This can be more than RowCount, since stored rows outlive a cut in the row count.
// ClearRowsBeyondCount relies on that to find them.
int TColumnsGrid::StoredRowCount() const {
    try {
        return std::max(FRowViews->Count(), FCellRows->Rows().Count());
    } catch (const std::exception& E) {
        throw EKel(24022, E);
    }
}

std::string TColumnsGrid::GetCells(int ACol, int ARow) const { return FCellRows->Get(ACol, ARow); }

// The text is copied straight into the TCellText handed to the callback, whose present room is
// used again when Value fits.
void TColumnsGrid::SetCells(int ACol, int ARow, const std::string& Value) {
    SetCellsInPlace(ACol, ARow, [&Value](TCellText& Text) { Text.assign(Value); });
}

TObject* TColumnsGrid::GetObjects(int ACol, int ARow) const { return FCellRows->GetObject(ACol, ARow); }

// The row is made first where needed, so an object can be set in a row that has no text yet.
void TColumnsGrid::SetObjects(int ACol, int ARow, TObject* Value) {
    EnsureCellRow(ARow)->PutObject(ACol, Value);
    UpdateCell(ACol, ARow);
}

// During a batch a changed cell just raises a flag, and SetUpdateState repaints once at the end.
// The editor is not put off that way: it follows at once, unless FEditUpdateDepth says the change
// comes from the editor itself.
void TColumnsGrid::UpdateCell(int ACol, int ARow) {
    if (FBatchUpdating)
        FRepaintPending = true;
    else
        InvalidateCell(ACol, ARow);
    if (ACol == Col() && ARow == Row() && FEditUpdateDepth == 0)
        InvalidateEditor();
}

void TColumnsGrid::SetUpdateState(bool Updating) {
    FBatchUpdating = Updating;
    if (!Updating && FRepaintPending) {
        InvalidateGrid();
        FRepaintPending = false;
    }
}

// The handler works on a copy, so a change it makes reaches the editor while the stored cell stays
// as it was.
std::string TColumnsGrid::GetEditText(int ACol, int ARow) {
    std::string Value = GetCells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, Value);
    return Value;
}

void TColumnsGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    {
        // The guard lifts the suspension again even when SetCells throws. Without the suspension,
        // writing the typed text to the cell would refresh the very editor it came from.
        DisableEditUpdate();
        struct TEnable {
            TColumnsGrid* Grid;
            ~TEnable() { Grid->EnableEditUpdate(); }
        } Enable{this};
        if (Value != GetCells(ACol, ARow))
            SetCells(ACol, ARow, Value);
    }
    TDrawGrid_::SetEditText(ACol, ARow, Value);
}

// The cell rows move but the row views stay: a view is bound to a row number, not to the contents
// of the row.
void TColumnsGrid::RowMoved(int FromIndex, int ToIndex, bool ByUser) {
    FCellRows->Rows().Move(FromIndex, ToIndex);
    if (ByUser)
        Invalidate();
    TDrawGrid_::RowMoved(FromIndex, ToIndex, ByUser);
}

// ---- the block of virtual operations: the simple ones ----

void TColumnsGrid::DoBeforeWriteText(std::string& DrawText, const TRect& Rect, int ACol, int ARow, TCanvas* Canvas,
                                     TAlignment& Alignment) {
    if (OnBeforeWriteText)
        OnBeforeWriteText(this, DrawText, Rect, ACol, ARow, Canvas, Alignment);
}

void TColumnsGrid::DoBeforeFillRect(int ACol, int ARow, TRect Rect, TCanvas* Canvas) {
    TDrawGrid_::DoBeforeFillRect(ACol, ARow, Rect, Canvas);
}

void TColumnsGrid::DoChangeColumnVisible(TGridGColumn* Column) {
    if (OnChangeColumnVisible)
        OnChangeColumnVisible(this, Column);
}

void TColumnsGrid::DoQuitGrid(bool GoForward_) {
    if (QuitGrid)
        QuitGrid(this, GoForward_);
}

void TColumnsGrid::BeforeCreateColumns() {}

void TColumnsGrid::DoAfterSelectCell(int OldCol, int OldRow) {
    if (OnAfterSelectCell)
        OnAfterSelectCell(this, OldCol, OldRow);
}

void TColumnsGrid::DoBeforeSelectCell(int ACol, int ARow) {
    if (OnBeforeSelectCell)
        OnBeforeSelectCell(this, ACol, ARow);
}

// FEmpty rules out the blank row that ClearRows leaves, which stands for no record.
bool TColumnsGrid::CanMarkRow(int) { return OnSetMark && !FEmpty; }

void TColumnsGrid::DoDelRecord(int DelRow) {
    if (OnDelRecord)
        OnDelRecord(this, DelRow);
}

void TColumnsGrid::DoAfterDelRecord(int DelRow) {
    if (OnAfterDelRecord)
        OnAfterDelRecord(this, DelRow);
}

void TColumnsGrid::DoNewRecord(int NewRow) {
    if (OnNewRecord)
        OnNewRecord(this, NewRow);
}

void TColumnsGrid::DoAfterNewRecord(int NewRow) {
    if (OnAfterNewRecord)
        OnAfterNewRecord(this, NewRow);
}

void TColumnsGrid::GoToLastRow() { FocusCell(Col(), RowCount() - 1, true); }
void TColumnsGrid::UpAtFirstRow() {}
TGuptaColumn* TColumnsGrid::SourceField(const std::string&) { return nullptr; }
TGuptaColumn* TColumnsGrid::SourceFieldAt(int) { return nullptr; }
// The first row below the fixed ones; the current column is kept, as in GoToLastRow.
void TColumnsGrid::GoToFirstRow() { FocusCell(Col(), FixedRows(), true); }
void TColumnsGrid::DownAtLastRow() {}

void TColumnsGrid::NextRow() {
    if (Row() < RowCount() - 1)
        SetRow(Row() + 1);
}

void TColumnsGrid::PageDownAtLastRow() {}
void TColumnsGrid::PageUpAtFirstRow() {}
void TColumnsGrid::BeforeRowSearch(int) {}
void TColumnsGrid::ReservedHook1() {}
// A new text can change how far a long text may run across its neighbours, so the row's overflow
// is redrawn, not just the cell.
void TColumnsGrid::CellTextChanged(int ARow, bool) { InvalidateOverflow(ARow); }
bool TColumnsGrid::IsRowSelect() { return Options().Contains(goRowSelect); }
bool TColumnsGrid::IsEditing() { return Options().Contains(goEditing); }
void TColumnsGrid::ReservedHook2() {}

// A column's Index leaves out the fixed columns: a long column with Index 3 behind one fixed
// column is grid column 4.
int TColumnsGrid::GetOverflowCol() { return FLongColumn ? FLongColumn->Index() + FixedCols() : 999; }

void TColumnsGrid::DoRowMoving(int& ARow, TRowMovingState State, bool Top) {
    if (OnRowMoving)
        OnRowMoving(this, ARow, State, Top);
}

void TColumnsGrid::DoColMouseResize(int ACol) {
    if (OnColMouseResize)
        OnColMouseResize(this, ACol);
}

// A grid without columns answers false, while a column number that leads to no column is an error.
bool TColumnsGrid::ColumnResized(Word ACol, Word NewWidth) {
    if (FColumns.empty())
        return false;
    try {
        TGridGColumn* Column = GetColumn(ACol - FixedCols());
        if (!Column)
            throw EKel(24010);
        Column->SetDisplayWidthField(NewWidth);
        return true;
    } catch (const std::exception& E) {
        throw EKel(24019, E);
    }
}

// On false, Traits is left as the caller passed it.
bool TColumnsGrid::GetColumnTraits(int ACol, TColumnTraits& Traits) {
    TGridGColumn* Column = ColumnAt(ACol);
    if (!Column)
        return false;
    Traits.DataKind = Column->DataKind;
    Traits.CharClass = Column->InputKind;
    Traits.CharCase = Column->CharCase;
    return true;
}

std::string TColumnsGrid::GetNeighbourCellText(int ACol, int ARow) {
    std::string Text = GetCells(ACol, ARow);
    try {
        TGridGColumn* Column = GetColumn(ACol - FixedCols());
        // Such a column counts a zero as blank, so the neighbour's text may run over it. The text
        // must be exactly "0"; "0.00" stays as it is.
        if (Column && Column->WhiteSpaceZero && Text == "0")
            Text.clear();
    } catch (const std::exception&) {
        // The overflow scan takes the text unchanged when its column cannot tell.
    }
    return Text;
}

// Column 0 alone is resized here; ApplyFixColWidth gives the width to the other fixed columns.
// With no fixed column the value is kept for when one appears.
void TColumnsGrid::SetFixColWidth(Word Value) {
    if (Value == FFixColWidth)
        return;
    if (FixedCols() > 0)
        SetColWidths(0, Value);
    FFixColWidth = Value;
}

void TColumnsGrid::SetHideFocusRect(bool Value) {
    if (Value == FHideFocusRect)
        return;
    FHideFocusRect = Value;
    InvalidateCell(Col(), Row());
}
