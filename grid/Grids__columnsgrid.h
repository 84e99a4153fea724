/*
 * Keeps cell texts and objects in a store of its own and answers the base grid's hooks for
 * drawing, moving, editing and validation. Callers fill cells by grid coordinates, while work on
 * columns goes by data index or field name to the column objects. The base calls the protected
 * overrides, a form assigns the handlers, and a derived grid replaces the public virtual
 * operations. Layout code reaches the same columns through TLayoutGrid, both by index and by
 * place. Grid columns and data columns are counted differently, so a caller must know which of the
 * two a method takes.
 */
#pragma once
// The columns grid: a draw grid whose data columns are column objects
// listed by field name in ListColumn, with a sparse cell store of its own,
// validation by its columns, record events and row marks.
//
// Grid column 0 is the indicator column when FixedCols > 0, row 0 the
// title row when FixedRows > 0; data column i is grid column FixedCols + i,
// ListColumn[i] its field name and the i-th column object its column.

#include "DataEntryMessages.h"
#include "Grids_.h"
#include "ImgList.h"
#include "cCfgGrd.h"

#include <memory>
#include <string>
#include <vector>

class TGridCellRows;
class TGridGColumn;
class TGuptaColumn;
class TSparseList_;

using TNewRecord = std::function<void(TObject* Sender, int NewRow)>;
using TDelRecord = std::function<void(TObject* Sender, int DelRow)>;
using TAfterDelRecord = std::function<void(TObject* Sender, int DelRow)>;
using TGetMark = std::function<void(TObject* Sender, int DrawRow, bool& Oznacit, int& ImageIndex)>;
using TSetMark = std::function<void(TObject* Sender, int RowBegin, int RowEnd)>;
using TBeforeWriteText = std::function<void(TObject* Sender, std::string& DrawText, const TRect& Rect, int ACol,
                                            int ARow, TCanvas* Canvas, TAlignment& Alignment)>;
using TIfShowEditorEvent = std::function<void(int ACol, int ARow, bool& Show)>;
using TCellValidateEvent =
    std::function<void(int ACol, int ARow, std::string CellText, std::string FieldName, bool& Res)>;
using TRowValidateEvent =
    std::function<void(int ACol, int ARow, std::string CellText, std::string FieldName, bool& Res)>;
using TQuitGrid = std::function<void(TObject* Sender, bool GoForward_)>;
using TAfterSelectCell = std::function<void(TObject* Sender, int OldCol, int OldRow)>;
using TBeforeSelectCell = std::function<void(TObject* Sender, int ACol, int ARow)>;
using TRowMoving = std::function<void(TObject* Sender, int& ARow, TRowMovingState RowMovingState, bool Top)>;
using TColWidthsChange = std::function<void(TObject* Senger)>;
using TColMouseResize = std::function<void(TObject* Sender, int ACol)>;
using TMoveAtFirstCell = std::function<void(TObject* Sender, int ACol, int ARow, bool& Res)>;
using TDblClickCell = std::function<void(TObject* Sender, int ACol, int ARow)>;
using TTestFieldCanEdit = std::function<void(TObject* Sender, TGridGColumn* GCol, int ARow, bool& Res)>;
using TAppendRow = std::function<void(TObject* Sender, bool& bAllow)>;
using TEventColumn = std::function<void(TObject* Sender, TGridGColumn* Column)>;
using TChangeColumnTitle = std::function<void(int ACol, std::string TitleCol)>;
using TGridKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift, bool IsKeyPress)>;
using TCellHoverEvent =
    std::function<void(TObject* Sender, TGridGColumn* Column, int ACol, int ARow, bool& Highlight)>;

class TColumnsGrid : public TDrawGrid_, public TLayoutGrid {
public:
    explicit TColumnsGrid(TComponent* AOwner);
    // Defined out of line because TGridCellRows and TSparseList_ are only declared here, and a
    // unique_ptr can delete an object only where its type is complete.
    ~TColumnsGrid() override;

    // ---- the cell store ----
    std::string GetCells(int ACol, int ARow) const override;
    // Final: a fill writes its cells in place, past any override.
    void SetCells(int ACol, int ARow, const std::string& Value) final;
    // SetCells with the text written by Fill (std::string&) into the cell.
    template <class TFill>
    void SetCellsInPlace(int ACol, int ARow, TFill&& Fill);
    TObject* GetObjects(int ACol, int ARow) const override;
    void SetObjects(int ACol, int ARow, TObject* Value) override;
    TStringSparseList* CellRowStore(int ARow) const override;
    void SetUpdateState(bool Updating) override;
    // The row's view, through which whole rows are read, cleared and assigned.
    TStringGrid_Strings* GetRowStrings(int Index);
    TStringGrid_Strings* EnsureView(int Index, bool IsCol);
    TStringSparseList* EnsureCellRow(int ARow);
    void UpdateCell(int ACol, int ARow);
    // A depth and not a flag, so calls may nest: after two of them it takes two EnableEditUpdate
    // calls to get back to 0. Pair them on the exception path as well.
    void DisableEditUpdate() { ++FEditUpdateDepth; }
    void EnableEditUpdate() { --FEditUpdateDepth; }
    bool BulkFill() const { return FBulkFill; }
    // A plain flag, unlike the edit-update depth: an inner fill that sets it to false ends the
    // outer one too. A caller that may be nested should read BulkFill first and put that value
    // back.
    void SetBulkFill(bool Value) { FBulkFill = Value; }
    // The rows up to the last that holds a cell's store or a view.
    int StoredRowCount() const;
    // Clears the cells of rows FromRow .. ToRow, with one repaint at the end
    // instead of one per cell.
    void ClearCellRows(int FromRow, int ToRow);

    // ---- columns ----
    TStrings* ListColumn() const { return FListColumn.get(); }
    void SetListColumn(const TStrings* Value);
    // Takes a data index, not a grid column. With three columns 0 to 2 are valid, while -1 and 3
    // give null, so a caller can probe past either end but has to test the result.
    TGridGColumn* GetColumn(int Index) const {
        return Index >= 0 && Index < ColumnCount() ? FColumns[static_cast<std::size_t>(Index)] : nullptr;
    }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TGridGColumn* FindColumn(const std::string& FieldName) const;
    // EKel 24010 when no column has that field.
    TGridGColumn* ColumnByName(const std::string& FieldName) const;
    // Takes a grid column, which is why SelectedColumn can pass Col() as it stands. With FixedCols
    // 1, grid column 3 belongs to data column 2; passing a data index here would pick the wrong
    // column.
    TGridGColumn* ColumnAt(int ACol) const;
    TGridGColumn* ColumnAfter(int Index) const;
    // The grid's name in front keeps columns for the same field in two grids apart: grid Grid1 and
    // field CODE give Grid1CODE. Renaming the grid therefore changes the result for every field.
    std::string ColumnComponentName(const std::string& FieldName) const { return Name() + FieldName; }
    TComponent* FindFormComponent(const std::string& AName) const;
    TGridGColumn* LastCreatedColumn() const { return FLastCreatedColumn; }
    TGridGColumn* LongColumn() const { return FLongColumn; }
    TGridGColumn* SelectedColumn() const { return ColumnAt(Col()); }
    // Gives the grid's own vector by reference. A loop over it must not call anything that changes
    // the order; copy the vector first if it has to.
    const std::vector<TGridGColumn*>& ColumnOrder() const { return FColumnOrder; }
    void CreateColumns();
    void FreeDroppedColumns();
    void FreeColumns();
    void RebuildColumnList();
    void ClearTitles();
    void ClearRows();
    void ClearRowsBeyondCount();
    void NormalizeListColumn();
    void ShowColumn(TGridGColumn* Column, bool Show);
    int VisibleColumnCount() const;
    void FindLongColumn();
    void SnapshotColumnOrder();
    // The grid takes a prepared set of columns; their fields are appended to
    // ListColumn.
    void AssignColumns(const std::vector<TGridGColumn*>& Columns);
    void RenumberColumns();
    void RenameColumns();
    void ShowAllColumns();
    void ApplyColumnWidths();
    void ApplyFixColWidth();
    void WriteTitles();
    void SetColumnTitle(int ACol, const std::string& Title);
    // ShowEditor calls this after the editor has been filled and before it reads the cell's text
    // again for EditingStarted.
    void ReformatCurrentCell() override;
    void SetName(const std::string& NewName) override;

    // ---- saved layouts ----
    TComponent* LayoutComponent() override { return this; }
    int LayoutColumnCount() const override { return ColumnCount(); }
    TLayoutColumn* LayoutColumn(int Index) override;
    // Counts FColumnOrder, whereas LayoutColumnCount counts FColumns. The vectors are separate, so
    // an index for LayoutColumn is not a place for LayoutOrderAt.
    int LayoutOrderCount() const override { return static_cast<int>(FColumnOrder.size()); }
    TLayoutColumn* LayoutOrderAt(int Place) override;
    void MoveInLayoutOrder(TLayoutColumn* Column, int Place) override;
    // Lets layout code read the paint lock before it sets it, so that a lock already held can be
    // put back afterwards.
    bool LayoutPaintLock() const override { return PaintLock(); }
    void SetLayoutPaintLock(bool Locked) override { SetPaintLock(Locked); }
    void LayoutChanged() override;

    // ---- looks ----
    Word FixColWidth() const { return FFixColWidth; }
    void SetFixColWidth(Word Value);
    bool HideFocusRect() const { return FHideFocusRect; }
    void SetHideFocusRect(bool Value);
    TCustomImageList* MarkImages() const { return FMarkImages; }
    // Stores the pointer and does nothing more: no copy is made and no repaint asked for, so what
    // is on screen stays until the next paint.
    void SetMarkImages(TCustomImageList* Value) { FMarkImages = Value; }
    const TCustomImageList* DefaultMarkImages() const { return FDefaultMarkImages.get(); }
    bool Empty() const { return FEmpty; }
    void SetEmpty(bool Value) { FEmpty = Value; }
    void SetGridAcceptsKey(bool Value) { FGridAcceptsKey = Value; }

    // ---- editing, validation and records ----
    bool CanEditColumnAt(int ACol);
    bool CanEditCell(TGridGColumn* Column, int ARow);
    // Opens the protected check to outside callers. The call is virtual, so the answer of a
    // derived grid counts.
    bool CanShowEditorAt(int ACol, int ARow) { return CanShowEditor(ACol, ARow); }
    bool DoAppendRow();
    bool ColumnAcceptsKey(char& Key);
    void EditCell(int ACol, int ARow);
    // Drops the result of GoToNextCell; call that one directly where the outcome matters.
    void MoveToNextCell() { GoToNextCell(false); }

    // ---- navigation and marks ----
    bool FindNextEditableCell(int& ACol, int ARow);
    // Compares with the first data row, not with row 0. With FixedRows 1 and RowCount 2, row 1 is
    // both first and last, so this and IsOnLastRow are true together; code that handles one of
    // them must allow for the other.
    bool IsOnFirstRow() const { return Row() == FixedRows(); }
    bool IsOnLastRow() const { return Row() == RowCount() - 1; }
    bool IsSingleRecordCurrent() const;
    int GetWheelLines();
    void RotateRows(bool Up);
    void RotateRowsBy(int Count, bool Up);
    void RepaintDataRows();
    void ScrollToLastColumn();
    bool Marking() const { return FMarking; }

    void WndProc(TMessage& Message) override;

    // The handlers are empty std::function objects until assigned, and calling an empty one throws
    // std::bad_function_call, so test each before firing it. Each holds a single handler: a second
    // assignment replaces the first.
    TNewRecord OnNewRecord;
    TNewRecord OnAfterNewRecord;
    TDelRecord OnDelRecord;
    TAfterDelRecord OnAfterDelRecord;
    // DrawText and Alignment come by reference, so a handler can change what is drawn and how it
    // is aligned; Rect is read-only.
    TBeforeWriteText OnBeforeWriteText;
    TIfShowEditorEvent OnIfShowEditor;
    // The text and the field name come by value, so a handler can answer only through Res;
    // changing its copy of the text has no effect on the cell.
    TCellValidateEvent OnCellValidate;
    TRowValidateEvent OnRowValidate;
    TQuitGrid QuitGrid;
    TAfterSelectCell OnAfterSelectCell;
    TRowMoving OnRowMoving;
    TColWidthsChange OnColWidthsChange;
    TColMouseResize OnColMouseResize;
    TMoveAtFirstCell OnMoveAtFirstCell;
    TDblClickCell OnDblClickCell;
    TTestFieldCanEdit OnTestFieldCanEdit;
    TAppendRow OnAppendRow;
    TGridKeyEvent OnGridKey;
    TCellHoverEvent OnCellHover;
    TGetMark OnGetMark;
    TSetMark OnSetMark;
    TBeforeSelectCell OnBeforeSelectCell;
    TEventColumn OnChangeColumnDisplayFormat;
    TEventColumn OnChangeColumnDisplayWidth;
    TEventColumn OnChangeColumnIndex;
    TEventColumn OnChangeColumnReadOnly;
    TChangeColumnTitle OnChangeColumnTitle;
    TEventColumn OnChangeColumnVisible;

    // ---- the block of virtual operations new in the columns grid ----
    virtual bool GoToNextCell(bool NoWrap);
    virtual void GoToPrevCell();
    virtual void DoBeforeWriteText(std::string& DrawText, const TRect& Rect, int ACol, int ARow, TCanvas* Canvas,
                                   TAlignment& Alignment);
    void DoBeforeFillRect(int ACol, int ARow, TRect Rect, TCanvas* Canvas) override;
    virtual void DoChangeColumnVisible(TGridGColumn* Column);
    virtual void DoQuitGrid(bool GoForward_);
    virtual void BeforeCreateColumns();
    void DoAfterSelectCell(int OldCol, int OldRow) override;
    void DoBeforeSelectCell(int ACol, int ARow) override;
    virtual bool ColumnCanEdit(TGridGColumn* Column);
    virtual bool CanMarkRow(int ARow);
    // The base's EditChanged calls this after it has stored the editor's text. Return true when
    // the override has altered that text, so that it is stored once more; with false the cell
    // keeps the earlier text.
    bool EditTextChanged(int ACol, int ARow, const std::string& Text) override;
    virtual void DoDelRecord(int DelRow);
    virtual void DoAfterDelRecord(int DelRow);
    virtual void DoGetMark(int DrawRow, bool& Oznacit, int& ImageIndex);
    virtual void DoNewRecord(int NewRow);
    virtual void DoAfterNewRecord(int NewRow);
    virtual void DoSetMark(int RowBegin, int RowEnd);
    virtual void GoToLastRow();
    virtual void UpAtFirstRow();
    virtual TGuptaColumn* SourceField(const std::string& FieldName);
    // The query's result column by its place; null without a query.
    virtual TGuptaColumn* SourceFieldAt(int Index);
    virtual void GoToFirstRow();
    virtual void DownAtLastRow();
    virtual void NextRow();
    virtual void PageDownAtLastRow();
    virtual void PageUpAtFirstRow();
    virtual void BeforeRowSearch(int ARow);
    virtual void ReservedHook1();
    virtual bool AppendRecord(int ACol, bool Focus);
    virtual void CellTextChanged(int ARow, bool Changed);
    virtual void DeleteRecord(int ARow, bool Focus);
    virtual bool InsertRecord(int ACol, int ARow, bool Focus);
    virtual bool IsRowSelect();
    virtual bool IsEditing();
    virtual void ReservedHook2();

protected:
    void Loaded() override;
    // The grid holds raw pointers to other components, such as FMarkImages. A component's removal
    // is announced here, the last chance to drop a pointer to it.
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Overrides of the grid base.
    int GetOverflowCol() override;
    void RowChanged(int OldRow, int NewRow) override;
    void ColChanged(int OldCol, int NewCol) override;
    bool ColumnResized(Word ACol, Word NewWidth) override;
    void ValidateCell(int ACol, int ARow, bool& CanLeave) override;
    void DoRowMoving(int& ARow, TRowMovingState State, bool Top) override;
    void ValidateRow(int ACol, int ARow, bool& CanLeave) override;
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState_ AState) override;
    // The base asks this before a typed character opens the editor. On false the character goes on
    // to the control's default handling.
    bool CanShowEditor(int ACol, int ARow) override;
    void RowMoved(int FromIndex, int ToIndex, bool ByUser) override;
    std::string GetEditText(int ACol, int ARow) override;
    // The base's UpdateText calls this from EditChanged and again when the editor is hidden. The
    // coordinates name the cell the editor was filled for, which after a move is no longer the
    // current one, so work with the arguments and not with Col() and Row().
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex, bool ByUser) override;
    void ColWidthsChanged() override;
    bool CanEditAcceptKey(char Key) override;
    bool CanEditModify() override;
    int GetEditLimit() override;
    bool CanGridAcceptKey(Word Key, TShiftState Shift) override;
    // Tells the base the data kind by which HideEditor checks the typed text and the character
    // case UpdateEdit gives the editor. On false both steps are skipped, so any text may leave the
    // cell unchecked.
    bool GetColumnTraits(int ACol, TColumnTraits& Traits) override;
    void EditingStarted(const std::string& Text) override;
    // HideEditor passes false once the editor is hidden, but not when a value of the wrong kind
    // keeps it open.
    void SetCodeListButtonEnabled(bool Enable) override;
    void EditorKeyDown(Word& Key, TShiftState Shift, const std::string& Text) override;
    bool RowChanging() override { return FRowChanging; }
    void DoColMouseResize(int ACol) override;
    void ColumnSizedByUser(int ACol) override;
    void ColumnMovedByUser(int ACol) override;
    void InsertFixedCols(int OldValue, int NewValue) override;
    void FixedColsChanged(int OldValue, int NewValue) override;
    void InsertFixedRows(int OldValue, int NewValue) override;
    void FixedRowsChanged(int OldValue, int NewValue) override;
    std::string GetNeighbourCellText(int ACol, int ARow) override;
    bool FocusRectHidden() const override { return FHideFocusRect; }
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void DoEnter() override;

private:
    // Drawing.
    void DrawCellContent(int ACol, int ARow, const TRect& Rect, bool& Ellipsis);
    bool DrawRowMark(int ARow, const TRect& Rect);
    std::string GetDisplayText(int ACol, int ARow, const TRect& Rect, TAlignment& Alignment, bool& Ellipsis);
    void EraseLeftGridLine(const TRect& Rect);
    // Keys.
    void PageKey(Word Key, const TGridDrawInfo& DrawInfo);
    // Mouse.
    void CopyCellToClipboard(int ACol, int ARow, TGridGColumn* Column);
    void TrackHotCell();
    void MouseWheelMessage(TMessage& Message);
    void MouseLeaveMessage();
    void RepaintCellNow(int ACol, int ARow);
    // Structure.
    int ShowPosition(TGridGColumn* Column) const;
    void ClearRowCells(int ARow);
    void FreeCellStore();
    void TieColumn(TGridGColumn* Column);

    std::unique_ptr<TGridCellRows> FCellRows;
    std::unique_ptr<TSparseList_> FRowViews;
    std::unique_ptr<TSparseList_> FColViews;
    bool FBatchUpdating = false;
    bool FRepaintPending = false;
    int FEditUpdateDepth = 0;
    TGridGColumn* FLastCreatedColumn = nullptr;
    std::unique_ptr<TStringList> FOldListColumn;
    // Owned by the grid, whereas FMarkImages below is a bare pointer set from outside.
    TUniquePtr<TImageList> FDefaultMarkImages;
    TCustomImageList* FMarkImages = nullptr;
    Word FFixColWidth = 0;
    bool FHideFocusRect = false;
    bool FMarking = false;
    int FMarkRowBegin = 0;
    int FMarkRowEnd = 0;
    bool FHotCellOn = false;
    bool FHotCellShown = false;
    // Starts at -1, as does FHotRow, because 0 is a real grid column and row.
    int FHotCol = -1;
    int FHotRow = -1;
    std::unique_ptr<TStringList> FListColumn;
    bool FEmpty = true;
    bool FBulkFill = false;
    TGridGColumn* FLongColumn = nullptr;
    int FWheelLines = 0;
    bool FRowChanging = false;
    // Runs parallel to FListColumn: place i in both is the same column. Change one without the
    // other and GetColumn(i) no longer fits the field name at i.
    std::vector<TGridGColumn*> FColumns;
    // Bare pointers, as in FColumns. A column that is freed has to leave both vectors, and
    // FLastCreatedColumn and FLongColumn as well, or a later read follows a dead pointer.
    std::vector<TGridGColumn*> FColumnOrder;
    bool FEnterHandled = false;
    bool FGridAcceptsKey = true;
    // Where the last press and the pointer were, for the double click and the hover.
    TPoint FLastPress;
    TPoint FLastPointer;
    // The cell that flashes with what a Shift-click copied.
    bool FFlashOn = false;
    TGridCoord FFlashCell;
    std::string FFlashText;
};
