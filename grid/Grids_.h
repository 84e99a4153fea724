#pragma once
// The grid family's base: the grid control with its in-place editor and the
// draw grid; the cell store the columns grid keeps its texts in is in
// Grids__cellstore.h.
//
// The grid paints its own client area on its canvas and keeps its model
// (counts, extents, current cell, anchor, top-left) itself; every change of
// the current cell runs through MoveCurrent, whose leave validation can
// refuse the move.

#include "KelLook.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "uDataType.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TCustomGrid_;
class TInplaceEdit_;
class TStringSparseList;

// Messages the grid posts to itself after a focus change and a size change.
inline constexpr UINT WM_GRIDUPDATEEDIT = WM_USER + 179;
inline constexpr UINT WM_GRIDRESIZED = WM_USER + 183;

enum TGridOption_ {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected, goRowSizing,
    goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor, goThumbTracking,
    goAlwaysShowSelection, goAutomaticInsertRow, goDrawIndicator
};
using TGridOptions_ = TSet<TGridOption_>;

enum TGridDrawStateItem_ { gdSelected, gdFocused, gdFixed };
using TGridDrawState_ = TSet<TGridDrawStateItem_>;

struct TGridCoord {
    int X = 0;  // column
    int Y = 0;  // row
    bool operator==(const TGridCoord&) const = default;
};

// Cells, inclusive on every side.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
enum TRowMovingState { msDown, msUp, msMove };

enum TGridScrollDirectionItem { sdLeft, sdRight, sdUp, sdDown };
using TGridScrollDirection = TSet<TGridScrollDirectionItem>;

// One axis of the visible part of the grid.
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0;
    int FixedBoundary = 0;
    int GridBoundary = 0;
    int GridExtent = 0;
    int LastFullVisibleCell = 0;
    int FullVisBoundary = 0;
    int FixedCellCount = 0;
    int FirstGridCell = 0;
    int GridCellCount = 0;
    // The stored extents (none: every cell has the default one).
    const std::vector<int>* Extents = nullptr;
    int DefaultExtent = 0;
    int GetExtent(int index) const {
        return Extents && index >= 0 && index < static_cast<int>(Extents->size())
                   ? (*Extents)[static_cast<std::size_t>(index)]
                   : DefaultExtent;
    }
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

using TSelectCellEvent_ = std::function<void(TObject* Sender, int Col, int Row, bool& CanSelect)>;
using TDrawCellEvent_ = std::function<void(TObject* Sender, int Col, int Row, TRect Rect, TGridDrawState_ State)>;
using TBeforeFillRect = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TCanvas* Canvas)>;
using TGetEditEvent_ = std::function<void(TObject* Sender, int ACol, int ARow, std::string& Value)>;
using TSetEditEvent_ = std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;
using TMovedEvent_ = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

// Index and size errors of the grid, with the grid's English texts.
class EInvalidGridOperation_ : public Exception {
public:
    using Exception::Exception;
};

// True when the cell lies inside the rectangle.
bool PointInGridRect(int Col, int Row, const TGridRect& Rect);

// One cell's text drawn as the grid draws cell texts: a margin of 2 pixels
// (3 when right-aligned, none when centred), 2 pixels down from the top,
// one line, over the cell's background.
void DrawCellText(TCanvas* Canvas, const TRect& Rect, const std::string& Text, TAlignment Alignment,
                  bool Ellipsis);

// The hint bubble beside a control (kind 2: not a number, 3: not a date, 4:
// not a time) and its closing. The bubble window lives in a higher layer; a
// program installs it here at its start, and until then a refused value is
// told through the dialog service.
struct TGridHintBubbleHooks {
    std::function<void(TWinControl* Control, int Kind)> Show;
    std::function<void()> Hide;
};
void SetGridHintBubbleHooks(TGridHintBubbleHooks Hooks);
void ShowGridHintBubble(TWinControl* Control, int Kind);
void HideGridHintBubble();

// The in-place editor a grid lays over its current cell.
class TInplaceEdit_ : public TMaskEdit {
public:
    explicit TInplaceEdit_(TComponent* AOwner);
    ~TInplaceEdit_() override;

    TCustomGrid_* Grid() const { return FGrid; }
    void SetGrid(TCustomGrid_* Grid) { FGrid = Grid; }

    // Mask, text and length limit of the grid's current cell.
    virtual void UpdateContents();
    // After every placement: the text area keeps 2 pixels from the edges.
    virtual void BoundsChanged();

    void Move(const TRect& Loc) { UpdateLoc(Loc, false); }
    void ShowAt(const TRect& Loc) { UpdateLoc(Loc, true); }
    void UpdateLoc(const TRect& Loc, bool Redraw);
    void Hide();
    void InvalidateEdit();
    // Caret to the end, nothing selected.
    void Deselect();
    bool EditCanModify() override;

    // Time of the grid's last left press, 0 after use.
    void SetClickTime(std::int64_t time) { FClickTime = time; }
    std::int64_t ClickTime() const { return FClickTime; }

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void DblClick() override;
    void Change() override;
    void WndProc(TMessage& Message) override;
    LRESULT DialogCode() const override;

private:
    // The caret and selection as the edit control has them.
    bool CaretAtStart() const;
    bool CaretAtEnd() const;
    void Paste(TMessage& Message);
    TCustomGrid_* FGrid = nullptr;
    std::int64_t FClickTime = 0;
    bool FUpdatingContents = false;
    bool FPendingKeyFlag = false;
    char FPendingKey = 0;
};

// The grid base.
class TCustomGrid_ : public TCustomControl, public TColumnFitGrid {
public:
    explicit TCustomGrid_(TComponent* AOwner);
    ~TCustomGrid_() override;

    // Counts and extents.
    // Final: a fill asks for it at every cell.
    int ColCount() const final { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    int FixedCols() const { return FFixedCols; }
    virtual void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    virtual void SetFixedRows(int Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int GetColWidths(int Index) const override;
    void SetColWidths(int Index, int Value) override;
    int GetRowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    bool HasColWidths() const { return !FColWidths.empty(); }
    bool HasRowHeights() const { return !FRowHeights.empty(); }
    bool GetTabStops(int Index) const;

    // Looks and options.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TGridOptions_ Options() const { return FOptions; }
    virtual void SetOptions(TGridOptions_ Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);
    bool SaveCellExtents() const { return FSaveCellExtents; }
    void SetSaveCellExtents(bool Value) { FSaveCellExtents = Value; }
    TColor BtnFaceLineColor() const { return FBtnFaceLineColor; }
    TColor WindowLineColor() const { return FWindowLineColor; }

    // Current cell, anchor, selection and scroll position.
    int Col() const { return FCurrent.X; }
    void SetCol(int Value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value);
    TGridCoord Anchor() const { return FAnchor; }
    TGridCoord TargetCell() const { return FTargetCell; }
    TGridRect Selection() const;
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    int VisibleColCount() const;
    int VisibleRowCount() const;
    int ColOffset() const { return FColOffset; }
    TGridState GridState() const { return FGridState; }
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);

    // Repaint requests; none while the paint lock is set or before the window exists.
    bool PaintLock() const { return FPaintLock; }
    void SetPaintLock(bool Value);
    void InvalidateCell(int ACol, int ARow);
    void InvalidateCol(int ACol);
    void InvalidateRow(int ARow);
    void InvalidateGrid();
    void InvalidateRect(const TGridRect& ARect);

    // Geometry in client coordinates.
    void CalcDrawInfo(TGridDrawInfo& DrawInfo) const;
    TRect CellRect(int ACol, int ARow) const;
    TRect BoxRect(int ALeft, int ATop, int ARight, int ABottom) const;
    TGridCoord MouseCoord(int X, int Y) const;
    TRect GridRectToScreenRect(const TGridRect& GridRect, bool IncludeLine) const;

    // Structure.
    void DeleteColumn(int ACol);
    void DeleteRow(int ARow);
    void MoveColumn(int FromIndex, int ToIndex, bool ByUser);
    void MoveRow(int FromIndex, int ToIndex, bool ByUser);

    // The in-place editor.
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    TInplaceEdit_* InplaceEditor() const { return FInplaceEdit; }
    int InplaceCol() const { return FInplaceCol; }
    int InplaceRow() const { return FInplaceRow; }
    void UpdateEdit();
    void ShowEditor();
    // False when the editor's text does not suit its column: the editor
    // stays open and a bubble tells why.
    bool HideEditor();
    void ShowEditorChar(char Ch);
    void HideEdit();
    void UpdateText();
    void InvalidateEditor();

    // Text overflow of one column into the empty cells to its right.
    bool CellTextFits(const std::string& Text, char Ch, int& Width, const TRect& Rect);
    int LastFullVisibleCol() const;
    int ColRightEdgeAt(int StartCol, int ARow, int X, int& EndCol) const;
    TRect OverflowCellRect(int ACol, int ARow);
    void InvalidateOverflow(int ARow);
    void InvalidateAllOverflow();

    // The columns grid's cells; a grid without a cell store has only empty cells.
    virtual std::string GetCells(int ACol, int ARow) const;
    virtual void SetCells(int ACol, int ARow, const std::string& Value);
    virtual TObject* GetObjects(int ACol, int ARow) const;
    virtual void SetObjects(int ACol, int ARow, TObject* Value);
    // The row store of a row, or null when none was made.
    virtual TStringSparseList* CellRowStore(int ARow) const;
    // Repaints of written cells held back while a view updates.
    virtual void SetUpdateState(bool Updating);
    // The leave validation of cell and row together.
    virtual bool ValidateCellAndRow(int ACol, int ARow);

    TBeforeFillRect OnBeforeFillRect;

    // Layer messages reach the grid here.
    void WndProc(TMessage& Message) override;
    // The border: a sunken edge (a plain line without Ctl3D) for bsSingle.
    TRect NonClientInsets() const override;

protected:
    friend class TInplaceEdit_;

    // Virtual operations new in the grid base, in the order of their slots.
    virtual int GetOverflowCol();
    virtual void RowChanged(int OldRow, int NewRow);
    virtual void ColChanged(int OldCol, int NewCol);
    virtual bool ColumnResized(Word ACol, Word NewWidth);
    virtual TInplaceEdit_* CreateEditor();
    virtual bool CanEditShow();
    virtual void ValidateCell(int ACol, int ARow, bool& CanLeave);
    virtual void DoRowMoving(int& ARow, TRowMovingState State, bool Top);
    virtual void ValidateRow(int ACol, int ARow, bool& CanLeave);
    virtual void UpdateScrollPos();
    virtual void SetScrollThumb(int Bar, int Pos);
    virtual bool CanMoveToAnchor(const TGridCoord& Coord);
    // (SetFixedCols, SetFixedRows and SetOptions are public above.)
    virtual void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState_ AState) = 0;
    virtual bool SelectCell(int ACol, int ARow);
    virtual bool CanDrawFixedCellEdge(TRect ARect, int ACol, int ARow, TGridDrawState_ AState);
    virtual void AfterDrawGridLines();
    virtual bool CanDrawGridLine(int Cell, bool Flag);
    virtual bool CanStartColumnMove(int X, int Y);
    virtual void BeforeStepToCell(int ACol, int ARow);
    virtual void RowEntered(int OldRow, int NewRow);
    virtual void TintHeaderCell(int ACol, int ARow, TRect Rect, TCanvas* Canvas);
    virtual bool CanShowEditor(int ACol, int ARow);
    virtual void BeforePaste();

    // Overridable operations kept from the platform grid.
    virtual bool CanEditAcceptKey(char Key);
    virtual bool CanGridAcceptKey(Word Key, TShiftState Shift);
    virtual bool CanEditModify();
    virtual std::string GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const std::string& Value);
    virtual std::string GetEditMask(int ACol, int ARow);
    virtual int GetEditLimit();
    virtual void ColumnMoved(int FromIndex, int ToIndex, bool ByUser);
    virtual void RowMoved(int FromIndex, int ToIndex, bool ByUser);
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    virtual void TopLeftChanged();
    virtual void TimedScroll(TGridScrollDirection Direction);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();

    // What the base asks of the columns grid and its column objects; a grid
    // without column objects answers as if it had none.
    struct TColumnTraits {
        TDataType DataKind = dtString;
        Byte CharClass = 0;
        TEditCharCase CharCase = ecNormal;
    };
    virtual bool GetColumnTraits(int ACol, TColumnTraits& Traits);
    virtual bool RowChanging();
    virtual bool EditTextChanged(int ACol, int ARow, const std::string& Text);
    virtual void DoBeforeSelectCell(int ACol, int ARow);
    virtual void DoAfterSelectCell(int OldCol, int OldRow);
    virtual void ReformatCurrentCell();
    // Told to the current column.
    virtual void EditingStarted(const std::string& Text);
    virtual void SetCodeListButtonEnabled(bool Enable);
    virtual void EditorKeyDown(Word& Key, TShiftState Shift, const std::string& Text);
    // Told to the column object under a grid column after a mouse drag.
    virtual void ColumnSizedByUser(int ACol);
    virtual void ColumnMovedByUser(int ACol);
    virtual void DoColMouseResize(int ACol);
    virtual void InsertFixedCols(int OldValue, int NewValue);
    virtual void FixedColsChanged(int OldValue, int NewValue);
    virtual void InsertFixedRows(int OldValue, int NewValue);
    virtual void FixedRowsChanged(int OldValue, int NewValue);
    virtual void DoBeforeFillRect(int ACol, int ARow, TRect Rect, TCanvas* Canvas);
    // The text of a neighbour of the overflow column, as the overflow reads it.
    virtual std::string GetNeighbourCellText(int ACol, int ARow);
    // The focus rectangle left out (the columns grid can hide it).
    virtual bool FocusRectHidden() const;

    // The one place where the current cell changes; false when refused.
    bool MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void MoveAnchor(const TGridCoord& NewAnchor);
    void MoveTopLeft(int ALeft, int ATop);
    // What follows a new top-left: scroll bars, the window contents, the editor.
    void TopLeftMoved(const TGridCoord& OldTopLeft);
    void ClampInView(const TGridCoord& Coord);
    // The largest top-left at which the last column and row are fully visible.
    TGridCoord CalcMaxTopLeft(const TGridDrawInfo& DrawInfo) const;
    void CalcDrawInfoXY(TGridDrawInfo& DrawInfo, int UseWidth, int UseHeight) const;
    void ChangeSize(int NewColCount, int NewRowCount);
    void InitializePosition();
    bool Loading() const { return ComponentState().Contains(csLoading); }
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    // The grid is its form's active control.
    bool IsActiveControl() const;

    // Keyboard, mouse and scrolling.
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    LRESULT DialogCode() const override;
    void UpdateScrollRange();
    void ModifyScrollBar(int ScrollBar, int ScrollCode, int Pos);
    void ScrollData(int DX, int DY);

    // Focus, size and paint.
    void CreateParams(TCreateParams& Params) override;
    // A new window learns its size, and the scroll bars their ranges.
    void CreateWnd() override;
    void DoExit() override;
    void FontChanged() override;
    void Resize() override;
    void Paint() override;
    void PaintNonClient(TCanvas* Canvas) override;

    // The selection repainted as it changes.
    void InvalidateSelectionChange(const TGridRect& OldSel);
    // A client rectangle repainted, when the window exists.
    void InvalidateClientRect(const TRect& R);

private:
    // Mouse and drag state.
    void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         const TGridDrawInfo& DrawInfo) const;
    void MoveAndScroll(int Mouse, int CellHit, TGridDrawInfo& DrawInfo, TGridAxisDrawInfo& Axis, int ScrollBar,
                       const TPoint& MousePt);
    void DrawMove(TRowMovingState Phase);
    void DrawSizingLine(const TGridDrawInfo& DrawInfo);
    void DragTimer();
    void StartDragTimer();
    void StopDragTimer();
    void ModifyPixelScrollBar(int Code, int Pos);
    void ResizedMessage();
    void FocusReceived();
    void FocusLost(HWND To);
    void CharMessage(TMessage& Message);
    void EditChanged();
    // Paint steps.
    void DrawGridLines(TCanvas* Canvas, bool DoHorz, bool DoVert, int ACol, int ARow, const TRect& CellBounds,
                       TColor OnColor, TColor OffColor, TColor DataLineColor, const TGridDrawInfo& DrawInfo);
    void DrawAxisGridLines(TCanvas* Canvas, const TGridAxisDrawInfo& Axis, int Cell, int MajorIndex,
                           bool UseOnColor, TColor OnColor, TColor OffColor, TColor DataLineColor,
                           const TRect& CellBounds);
    void DrawCellArea(TCanvas* Canvas, int ACol, int ARow, int StartX, int StartY, int StopX, int StopY,
                      TColor AreaColor, TGridDrawState_ IncludeState, const TGridDrawInfo& DrawInfo,
                      const TGridRect& Sel);
    bool ComputeTextRect(int CurCol, int CurRow, const TRect& Where, int& LastOverflowCol, TRect& TextRect);
    void DrawDragLines(TCanvas* Canvas, const TGridDrawInfo& DrawInfo);
    // The class library's scroll bars and window scrolling.
    bool ScrollBarShown(int Bar) const;
    int ScrollBarSize() const;
    void SetScrollBarRange(int Bar, int Min, int Max);
    int ScrollBarPos(int Bar) const;
    void SetScrollBarPos(int Bar, int Pos);
    void ScrollGridWindow(int DX, int DY);

    TGridCoord FTargetCell;
    TGridCoord FAnchor;
    TBorderStyle FBorderStyle = bsSingle;
    bool FCanEditModify = true;
    int FColCount = 2;
    std::vector<int> FColWidths;
    std::vector<bool> FTabStops;
    TGridCoord FCurrent;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 17;
    int FFixedCols = 1;
    int FFixedRows = 1;
    TColor FFixedColor = clBtnFace;
    int FGridLineWidth = 1;
    TGridOptions_ FOptions;
    int FRowCount = 2;
    std::vector<int> FRowHeights;
    TScrollStyle FScrollBars = ssBoth;
    TGridCoord FTopLeft;
    int FSizingIndex = 0;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    int FMoveIndex = 0;
    int FMovePos = 0;
    TPoint FHitTest;
    int FInplaceCol = -1;
    int FInplaceRow = -1;
    bool FDefaultDrawing = true;
    bool FEditorMode = false;
    int FColOffset = 0;
    TGridState FGridState = gsNormal;
    bool FSaveCellExtents = true;
    TInplaceEdit_* FInplaceEdit = nullptr;
    TColor FBtnFaceLineColor = 0;
    TColor FWindowLineColor = 0;
    bool FPaintLock = false;
    // What the original drew straight on the screen: the next paint draws it.
    bool FSizingLineShown = false;
    TRect FSizingLineRect;
    bool FMoveLineShown = false;
    TRect FMoveLineRect;
    TCursor FUserCursor = crDefault;
    bool FDragTimerOn = false;
    // The focus last left the editor for the grid.
    bool FFocusFromEditor = false;
};

// The draw grid: the base's hooks as events.
class TDrawGrid_ : public TCustomGrid_ {
public:
    using TCustomGrid_::TCustomGrid_;

    TRect CellRect(int ACol, int ARow) const { return TCustomGrid_::CellRect(ACol, ARow); }
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    TMovedEvent_ OnColumnMoved;
    TDrawCellEvent_ OnDrawCell;
    TGetEditEvent_ OnGetEditMask;
    TGetEditEvent_ OnGetEditText;
    TMovedEvent_ OnRowMoved;
    TSelectCellEvent_ OnSelectCell;
    TSetEditEvent_ OnSetEditText;
    TNotifyEvent OnTopLeftChanged;

protected:
    void ColumnMoved(int FromIndex, int ToIndex, bool ByUser) override;
    void RowMoved(int FromIndex, int ToIndex, bool ByUser) override;
    std::string GetEditMask(int ACol, int ARow) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    void TopLeftChanged() override;
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState_ AState) override;
    bool SelectCell(int ACol, int ARow) override;
};

// A view of one row (signed index Index + 1) or one column (-Index - 1) of
// a grid's cells; it holds nothing itself.
class TStringGrid_Strings : public TStrings {
public:
    TStringGrid_Strings(TCustomGrid_* Grid, int SignedIndex);

    int SignedIndex() const { return FSignedIndex; }
    int Count() const override;
    std::string Get(int Index) const override;
    TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, TObject* AObject) override;
    int Add(const std::string& S) override;
    void Clear() override;
    void Assign(const TPersistent* Source) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    // The grid cell of a position.
    TGridCoord CellOf(int Index) const;
    TCustomGrid_* FGrid;
    int FSignedIndex;
};

// The columns grid and its column objects.
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
