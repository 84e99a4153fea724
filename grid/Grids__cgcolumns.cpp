// The columns grid's column list: finding, creating and freeing the column
// objects, the grid structure that follows them (moved columns, fixed
// columns and rows), visibility, titles and the messages answered for the
// current column.
#include "Grids_p.h"

#include "Forms.h"
#include "KelErrors.h"
#include "SysStrings.h"

#include <algorithm>
#include <memory>

namespace {

// The work of an operation that reports any failure as its own numbered error.
template <class F>
void Numbered(int Code, F&& Work) {
    // The first failure is carried inside the new error, so its cause is kept while the number
    // tells which operation failed.
    try {
        Work();
    } catch (const std::exception& E) {
        throw EKel(Code, E);
    }
}

// To is the position the item has afterwards, counted in the list without it. In A B C D, moving 0
// to 2 leaves B C D and then gives B C A D. Both positions must exist, and the item is copied
// first because erase destroys its slot.
template <class T>
void MoveEntry(std::vector<T>& List, int From, int To) {
    T Item = List[static_cast<std::size_t>(From)];
    List.erase(List.begin() + From);
    List.insert(List.begin() + To, Item);
}

}  // namespace

// ---- lookup ----

TGridGColumn* TColumnsGrid::FindColumn(const std::string& FieldName) const {
    // Letter case is ignored as the code page has it, accents included.
    const std::string Wanted = ColumnComponentName(FieldName);
    for (TGridGColumn* Column : FColumns)
        if (AnsiUpperCase(Column->Name()) == AnsiUpperCase(Wanted))
            return Column;
    return nullptr;
}

// For callers that cannot go on without the column; FindColumn answers null instead.
TGridGColumn* TColumnsGrid::ColumnByName(const std::string& FieldName) const {
    TGridGColumn* Column = FindColumn(FieldName);
    if (!Column)
        throw EKel(24010);
    return Column;
}

// ACol counts the fixed columns and the list does not: with two of them, grid column 5 is entry 3,
// and a fixed column gives a negative index.
TGridGColumn* TColumnsGrid::ColumnAt(int ACol) const { return GetColumn(ACol - FixedCols()); }

TGridGColumn* TColumnsGrid::ColumnAfter(int Index) const { return GetColumn(Index + 1); }

TComponent* TColumnsGrid::FindFormComponent(const std::string& AName) const {
    TCustomForm* Form = GetParentForm(const_cast<TColumnsGrid*>(this));
    return Form ? Form->FindComponent(AName) : nullptr;
}

// ---- building the list ----

void TColumnsGrid::SetListColumn(const TStrings* Value) {
    // The objects are compared, not their contents: an equal list in another object still runs the
    // whole rebuild.
    if (Value == FListColumn.get())
        return;
    // Kept for the comparison that follows: with old names A, B and new names B, C, CreateColumns
    // makes C, FreeDroppedColumns frees A, and B keeps its object and settings.
    FOldListColumn->Assign(FListColumn.get());
    std::unique_ptr<TStringList> Hidden;
    // ShowAllColumns below makes every column visible, so the hidden ones are noted by name while
    // the old list still stands.
    if (Designing()) {
        Hidden = std::make_unique<TStringList>();
        for (int I = 0; I < FOldListColumn->Count(); ++I)
            if (!ColumnByName(FOldListColumn->Get(I))->Visible())
                Hidden->Add(FOldListColumn->Get(I));
    }
    FListColumn->Assign(Value);
    ClearTitles();
    // This order matters. CreateColumns also corrects the names that the later steps read,
    // RebuildColumnList fails when a named column does not exist yet, and numbers, widths and
    // titles are taken from the rebuilt list.
    CreateColumns();
    FreeDroppedColumns();
    RebuildColumnList();
    RenumberColumns();
    ShowAllColumns();
    ApplyColumnWidths();
    WriteTitles();
    if (Hidden) {
        Hidden->SetCaseSensitive(true);
        for (int I = FListColumn->Count() - 1; I >= 0; --I)
            if (Hidden->IndexOf(FListColumn->Get(I)) >= 0)
                ColumnByName(FListColumn->Get(I))->SetVisible(false);
    }
}

// Empty entries go and a repeated name gets an underscore. The scan restarts after each change
// because the new name can itself be a repeat: A, A, A_ becomes A, A_, A_ and then A, A_, A__.
void TColumnsGrid::NormalizeListColumn() {
    for (bool Changed = true; Changed;) {
        Changed = false;
        for (int I = 0; I < FListColumn->Count(); ++I) {
            const std::string Entry = FListColumn->Get(I);
            const int First = FListColumn->IndexOf(Entry);
            if (First != -1 && First < I) {
                FListColumn->Put(I, Entry + "_");
                Changed = true;
                break;
            }
            if (Entry.empty()) {
                FListColumn->Delete(I);
                Changed = true;
                break;
            }
        }
    }
}

void TColumnsGrid::CreateColumns() {
    BeforeCreateColumns();
    NormalizeListColumn();
    for (int I = 0; I < FListColumn->Count(); ++I) {
        const std::string FieldName = FListColumn->Get(I);
        // A name from the old list already has its column, which is kept as it is.
        if (FOldListColumn->IndexOf(FieldName) != -1)
            continue;
        TGridGColumn* Column = TGridGColumn::CreateForGrid(GetParentForm(this), this, FieldName, I);
        TieColumn(Column);
        FLastCreatedColumn = Column;
    }
}

// The columns are looked up on the form by name. A name without a component there is skipped, and
// a freed column leaves FColumns through Notification.
void TColumnsGrid::FreeDroppedColumns() {
    for (int I = 0; I < FOldListColumn->Count(); ++I) {
        const std::string FieldName = FOldListColumn->Get(I);
        if (FListColumn->IndexOf(FieldName) == -1)
            if (TComponent* Column = FindFormComponent(ColumnComponentName(FieldName)))
                Column->Free();
    }
}

void TColumnsGrid::FreeColumns() {
    // The loop runs over the names and not over FColumns, because freeing a column makes
    // Notification erase it from that vector.
    for (int I = 0; I < FListColumn->Count(); ++I) {
        // The grid knows its own columns even without a form to look in.
        TComponent* Column = FindColumn(FListColumn->Get(I));
        if (!Column)
            Column = FindFormComponent(ColumnComponentName(FListColumn->Get(I)));
        if (Column)
            Column->Free();
    }
}

// Fills FColumns in the order of FListColumn, so that a position means the same column in both.
void TColumnsGrid::RebuildColumnList() {
    FColumns.clear();
    for (int I = 0; I < FListColumn->Count(); ++I) {
        TComponent* Found = FindFormComponent(ColumnComponentName(FListColumn->Get(I)));
        if (!Found)
            continue;
        // A component of another kind under a column's name is no column.
        auto* Column = dynamic_cast<TGridGColumn*>(Found);
        if (!Column)
            throw EKel(24011);
        TieColumn(Column);
        Column->SetStringGrid_(this);
        FColumns.push_back(Column);
    }
    // Catches the names skipped above: three names with two columns found is an error, since the
    // positions of the two lists would no longer match.
    if (static_cast<int>(FColumns.size()) != FListColumn->Count())
        throw EKel(24011);
}

// Index must equal the position in FColumns, as widths, overflow and ShowColumn work out grid
// columns from it. Run this after any change of the order.
void TColumnsGrid::RenumberColumns() {
    Numbered(24016, [&] {
        for (int I = 0; I < ColumnCount(); ++I)
            FColumns[static_cast<std::size_t>(I)]->SetIndexField(I);
    });
}

// Columns are found on the form by ColumnComponentName, so their names have to follow when the
// grid is renamed.
void TColumnsGrid::RenameColumns() {
    if (Loading() || FColumns.empty())
        return;
    Numbered(24017, [&] {
        for (int I = 0; I < ColumnCount(); ++I) {
            TGridGColumn* Column = FColumns[static_cast<std::size_t>(I)];
            TFlagScope Renaming(Column->Renaming);
            Column->SetName(ColumnComponentName(FListColumn->Get(I)));
        }
    });
}

void TColumnsGrid::SetName(const std::string& NewName) {
    TDrawGrid_::SetName(NewName);
    RenameColumns();
}

void TColumnsGrid::ShowAllColumns() {
    for (TGridGColumn* Column : FColumns)
        Column->SetVisibleField(true);
    // One column beside the fixed ones stays even with an empty list: one fixed column and no
    // columns give a count of 2.
    Numbered(24018, [&] { SetColCount(FixedCols() + std::max(ColumnCount(), 1)); });
}

// Hidden columns are passed over: at run time they lie behind the visible ones, beyond the grid's
// column count, and have no width to set.
void TColumnsGrid::ApplyColumnWidths() {
    for (TGridGColumn* Column : FColumns)
        if (Column && Column->Visible())
            SetColWidths(FixedCols() + Column->Index(), Column->DisplayWidth());
}

void TColumnsGrid::ApplyFixColWidth() {
    for (int C = 0; C < FixedCols(); ++C)
        SetColWidths(C, FFixColWidth);
}

int TColumnsGrid::VisibleColumnCount() const {
    int Count = 0;
    for (int I = 0; I < FListColumn->Count(); ++I)
        if (TGridGColumn* Column = GetColumn(I); Column && Column->Visible())
            ++Count;
    return Count;
}

// The first long column in list order wins. The pointer is reset beforehand, so a grid without one
// ends with null.
void TColumnsGrid::FindLongColumn() {
    FLongColumn = nullptr;
    for (TGridGColumn* Column : FColumns)
        if (Column && Column->Long()) {
            FLongColumn = Column;
            return;
        }
}

// The snapshot keeps hidden columns at their intended places, whereas FColumns has them at the
// end. ShowPosition needs it to bring a column back where it belongs.
void TColumnsGrid::SnapshotColumnOrder() { FColumnOrder = FColumns; }

// The names are appended last, which works because the titles are written from FColumns. Names and
// columns line up when FListColumn is empty on entry.
void TColumnsGrid::AssignColumns(const std::vector<TGridGColumn*>& Columns) {
    FColumns = Columns;
    for (TGridGColumn* Column : FColumns)
        TieColumn(Column);
    ShowAllColumns();
    SnapshotColumnOrder();
    WriteTitles();
    // Appended as they are, without the ListColumn setter's rebuild.
    for (TGridGColumn* Column : Columns)
        FListColumn->Add(Column->SourceFieldName);
}

// ---- titles and rows ----

void TColumnsGrid::SetColumnTitle(int ACol, const std::string& Title) {
    // Without a fixed row there is no cell for the title, yet the handler is still told.
    Numbered(24107, [&] {
        if (FixedRows() > 0)
            SetCells(ACol, 0, Title);
        if (OnChangeColumnTitle)
            OnChangeColumnTitle(ACol, Title);
    });
}

// Goes by the names and not by FColumns, so SetListColumn can call it before the columns are
// rebuilt.
void TColumnsGrid::ClearTitles() {
    for (int I = 0; I < FListColumn->Count(); ++I)
        SetColumnTitle(FixedCols() + I, std::string());
}

void TColumnsGrid::WriteTitles() {
    if (FixedRows() == 0)
        return;
    Numbered(24014, [&] {
        GetRowStrings(0)->Clear();
        for (int I = 0; I < ColumnCount(); ++I)
            SetColumnTitle(FixedCols() + I, FColumns[static_cast<std::size_t>(I)]->Title());
    });
}

void TColumnsGrid::ClearRowCells(int ARow) { GetRowStrings(ARow)->Clear(); }

// One blank row stays below the fixed ones, and FEmpty marks it as no record. With one fixed row
// the count becomes 2, row 1 is cleared, and ClearRowsBeyondCount then empties stored rows from 2
// on, which the smaller count alone would leave filled.
void TColumnsGrid::ClearRows() {
    FEmpty = true;
    SetRowCount(FixedRows() + 1);
    ClearRowCells(FixedRows());
    ClearRowsBeyondCount();
    Invalidate();
    Update();
}

void TColumnsGrid::ClearRowsBeyondCount() { ClearCellRows(RowCount(), StoredRowCount() - 1); }

void TColumnsGrid::ClearCellRows(int FromRow, int ToRow) {
    // Straight in the store: a cell at a time through the views cost a
    // result of many rows longer than fetching it.
    bool Cleared = false;
    // A negative start is raised to 0, and a range whose end lies before its start does nothing.
    // Rows without a store are skipped rather than created.
    for (int R = std::max(FromRow, 0); R <= ToRow; ++R) {
        TStringSparseList* Store = FCellRows->Row(R);
        if (Store && Store->Count() > 0) {
            Store->ClearItems();
            Cleared = true;
        }
    }
    if (!Cleared)
        return;
    // Writing to the store goes past UpdateCell, so its rules are repeated here for the whole
    // range: one repaint, put off during a batch, and a fresh editor when the current row was in
    // the range.
    if (FBatchUpdating)
        FRepaintPending = true;
    else
        InvalidateGrid();
    if (Row() >= FromRow && Row() <= ToRow && FEditUpdateDepth == 0)
        InvalidateEditor();
}

void TColumnsGrid::ReformatCurrentCell() {
    if (FColumns.empty())
        return;
    Numbered(24021, [&] { SetCells(Col(), Row(), GetCells(Col(), Row())); });
}

// ---- moved columns and fixed counts ----

void TColumnsGrid::ColumnMoved(int FromIndex, int ToIndex, bool ByUser) {
    // Cells are moved in all stored rows, whichever columns are involved; the column lists follow
    // below only for a move within them.
    FCellRows->Rows().ForEachItem([&](int, void* Item) {
        auto* Store = static_cast<TStringSparseList*>(Item);
        Store->Move(FromIndex, ToIndex);
        return 0;
    });
    Invalidate();
    if (FListColumn->Count() > 0) {
        const int From = FromIndex - FixedCols();
        const int To = ToIndex - FixedCols();
        const int Last = FListColumn->Count() - 1;
        // A move that touches a fixed column, or one past the list, ends here with the lists
        // unchanged. With two fixed columns, moving grid column 4 to 1 gives To = -1.
        if (From < 0 || To < 0 || From > Last || To > Last)
            return;
        try {
            // Hiding and showing also move columns, with ByUser false, and must leave FColumnOrder
            // alone. Positions are looked up by column because hidden ones shift them: with order
            // A B C D and B hidden, FColumns is A C D B, and dragging D onto C moves 2 to 1 there
            // but 3 to 2 in the order, giving A B D C.
            if (!Designing() && ByUser) {
                auto First = std::find(FColumnOrder.begin(), FColumnOrder.end(), GetColumn(From));
                auto Second = std::find(FColumnOrder.begin(), FColumnOrder.end(), GetColumn(To));
                if (First == FColumnOrder.end() || Second == FColumnOrder.end())
                    throw EKel(24100);
                MoveEntry(FColumnOrder, static_cast<int>(First - FColumnOrder.begin()),
                          static_cast<int>(Second - FColumnOrder.begin()));
            }
            FListColumn->Move(From, To);
            if (From < ColumnCount() && To < ColumnCount())
                MoveEntry(FColumns, From, To);
        } catch (...) {
            // The lists may have changed before the failure, so the numbers are brought in line
            // with FColumns before the error passes on.
            RenumberColumns();
            throw;
        }
        RenumberColumns();
    }
    TDrawGrid_::ColumnMoved(FromIndex, ToIndex, ByUser);
}

void TColumnsGrid::ColWidthsChanged() {
    TDrawGrid_::ColWidthsChanged();
    if (OnColWidthsChange)
        OnColWidthsChange(this);
}

void TColumnsGrid::InsertFixedCols(int OldValue, int NewValue) {
    if (Loading() || NewValue <= OldValue)
        return;
    SetColCount(ColCount() + (NewValue - OldValue));
    // Each round brings the last column to the front and shifts the others right together with
    // their cells. Going from 1 to 3 fixed columns in a grid of 5 makes the count 7, then moves
    // column 6 to 0 twice.
    for (int I = 0; I < NewValue - OldValue; ++I)
        MoveColumn(ColCount() - 1, 0, false);
}

void TColumnsGrid::FixedColsChanged(int OldValue, int NewValue) {
    if (Loading())
        return;
    if (OldValue > NewValue) {
        // From the highest down, so that a deletion does not shift the columns still to go: from 3
        // to 1, column 2 goes first, then column 1.
        for (int I = OldValue - 1; I >= NewValue; --I)
            DeleteColumn(I);
        RenumberColumns();
        ApplyFixColWidth();
    } else {
        RenumberColumns();
        ApplyFixColWidth();
        ApplyColumnWidths();
        WriteTitles();
    }
}

void TColumnsGrid::InsertFixedRows(int OldValue, int NewValue) {
    if (Loading() || NewValue <= OldValue)
        return;
    SetRowCount(RowCount() + (NewValue - OldValue));
    // The new fixed rows come in above the old first row. An old title row
    // comes down empty; a first record (no fixed row before) keeps its cells
    // rather than being wiped by the new title row.
    for (int I = 0; I < NewValue - OldValue; ++I) {
        if (OldValue > 0 || I > 0)
            ClearRowCells(0);
        // The last row can still hold cells stored when the grid was longer, and these would
        // surface in the new fixed row.
        ClearRowCells(RowCount() - 1);
        MoveRow(RowCount() - 1, 0, false);
    }
}

void TColumnsGrid::FixedRowsChanged(int OldValue, int NewValue) {
    if (Loading())
        return;
    // Row 0 is taken each time, because the next one moves up into its place.
    if (OldValue > NewValue)
        for (int I = 0; I < OldValue - NewValue; ++I) {
            ClearRowCells(0);
            DeleteRow(0);
        }
    // With FixedRows at zero this writes no cell; it tells the title handler that the titles are
    // now empty.
    if (NewValue < 1)
        ClearTitles();
    else
        WriteTitles();
}

// ---- loading and visibility ----

void TColumnsGrid::Loaded() {
    TDrawGrid_::Loaded();
    if (!FColumns.empty())
        return;
    RebuildColumnList();
    WriteTitles();
    if (Designing())
        return;
    FindLongColumn();
    // Taken before any column is hidden, since hiding moves a column to the end of FColumns and
    // its intended place would be lost.
    SnapshotColumnOrder();
    Numbered(24101, [&] {
        // Backwards, because a hidden column moves to the end and those after it slide down one.
        // In A B C D with B and D hidden, D goes first and then B, giving A C B D; going forwards
        // would meet B a second time.
        for (int I = ColumnCount() - 1; I >= 0; --I)
            if (!FColumns[static_cast<std::size_t>(I)]->Visible())
                ShowColumn(FColumns[static_cast<std::size_t>(I)], false);
    });
}

// The place is right behind the nearest visible column before it in FColumnOrder, or 0 when there
// is none. With order A B C D and B hidden, A has Index 0, so B returns to 1.
int TColumnsGrid::ShowPosition(TGridGColumn* Column) const {
    auto It = std::find(FColumnOrder.begin(), FColumnOrder.end(), Column);
    if (It == FColumnOrder.end())
        throw EKel(24099);
    for (auto Before = It; Before != FColumnOrder.begin();) {
        --Before;
        if ((*Before)->Visible())
            return (*Before)->Index() + 1;
    }
    return 0;
}

void TColumnsGrid::ShowColumn(TGridGColumn* Column, bool Show) {
    if (Designing())
        return;
    if (!Show) {
        // The move comes before the cut, or the last visible column would be lost instead. The
        // hidden column stays in FColumns, just beyond the column count.
        MoveColumn(FixedCols() + Column->Index(), ColCount() - 1, false);
        SetColCount(ColCount() - 1);
        return;
    }
    const int OldCount = ColCount();
    const int Target = std::min(FixedCols() + ShowPosition(Column), ColCount());
    // The count is first stretched to reach the hidden column, so that the move finds it. With one
    // fixed column, FColumns A C D B and D and B hidden, showing B raises the count from 3 to 5,
    // moves grid column 4 to 2 and sets the count to 4: A B C are visible and D is outside.
    Numbered(24025, [&] { SetColCount(FixedCols() + Column->Index() + 1); });
    // Runs as the function ends, after the final count is set, and also when the move fails, so
    // the visible columns get their own widths either way. A destructor must not throw, hence the
    // catch.
    struct TWidths {
        TColumnsGrid* Grid;
        ~TWidths() {
            try {
                Grid->ApplyColumnWidths();
            } catch (const std::exception&) {
                // The first failure is the one that passes on.
            }
        }
    } Widths{this};
    MoveColumn(FixedCols() + Column->Index(), Target, false);
    SetColCount(OldCount + 1);
}

// ---- messages for the current column ----

void TColumnsGrid::WndProc(TMessage& Message) {
    const bool HasColumns = FListColumn->Count() > 0;
    auto Current = [this] { return GetColumn(Col() - FixedCols()); };
    // With no columns the work is skipped and the answer is 0, whereas a grid that has columns but
    // none at the current position is an error. A failure leaves through Numbered before Result is
    // set.
    auto ForCurrent = [&](int Code, auto&& Work) {
        Numbered(Code, [&] {
            if (HasColumns) {
                TGridGColumn* Column = Current();
                if (!Column)
                    throw EKel(24010);
                Work(Column);
            }
        });
        Message.Result = 0;
    };
    switch (Message.Msg) {
    case WM_CODELISTOPEN: ForCurrent(24080, [](TGridGColumn* C) { C->OpenCodeListRequest(); }); return;
    case WM_CODELISTFLAGON:
        ForCurrent(24079, [](TGridGColumn* C) { C->SetCodeListButtonPressed(true); });
        // The button's click follows the send; once it is over, cancelled
        // or not, the checks apply again.
        PostMessage(Handle(), WM_CODELISTFLAGOFF, 0, 0);
        return;
    case WM_CODELISTFLAGOFF: ForCurrent(24102, [](TGridGColumn* C) { C->SetCodeListButtonPressed(false); }); return;
    case WM_CODELISTRESET:
        Numbered(24103, [&] {
            for (TGridGColumn* Column : FColumns)
                Column->ResetEntryState();
        });
        Message.Result = 0;
        return;
    case WM_VALIDATEVALUE: {
        // The answer is inverted: 0 means valid and 1 invalid. A grid without columns leaves this
        // false and so answers 1.
        bool Valid = false;
        Numbered(24081, [&] {
            if (HasColumns) {
                TGridGColumn* Column = Current();
                if (!Column)
                    throw EKel(24010);
                Valid = Column->IsCurrentValueValid();
            }
        });
        Message.Result = Valid ? 0 : 1;
        return;
    }
    case WM_KEEPKEY: {
        // Here the default is the other way round: with no open editor or no selected column there
        // is nothing to check, and the answer is 0.
        bool Ok = true;
        if (EditorMode() && InplaceEditor())
            if (TGridGColumn* Column = SelectedColumn())
                Column->ValidateCellText(GetCells(Col(), Row()), Ok);
        Message.Result = Ok ? 0 : 1;
        return;
    }
    case WM_ISCODELISTACTIVE: {
        TGridGColumn* Column = EditorMode() && InplaceEditor() ? SelectedColumn() : nullptr;
        Message.Result = Column && Column->IsBrowserShown() ? 1 : 0;
        return;
    }
    case WM_RELEASEREADONLY:
        for (TGridGColumn* Column : FColumns)
            if (Column)
                Column->ReleaseReadOnly();
        Message.Result = 0;
        return;
    case WM_MOUSEWHEEL: MouseWheelMessage(Message); return;
    // Unlike the cases that return, this one goes on to the inherited handler after the grid's own
    // work.
    case CM_MOUSELEAVE: MouseLeaveMessage(); break;
    default: break;
    }
    TDrawGrid_::WndProc(Message);
}
