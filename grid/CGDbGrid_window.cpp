// The database grid's record window: filling, fetching records into rows,
// moves by one record, by page and to any record, and the vertical thumb
// over the whole result set.
#include "CGDbGrid.h"

#include "CGDataS.h"
#include "CQueryZ.h"
#include "Conversions.h"
#include "Grids__gcolumn.h"
#include "Grids_p.h"
#include "KelErrors.h"
#include "KelScreen.h"
#include "WinWindow.h"

#include <optional>

namespace {

// Shows the hourglass unless it is shown already, and hides it again.
class THourglassScope {
public:
    THourglassScope() : FShown(!IsHourglass()) {
        if (FShown)
            SetHourglass(true);
    }
    ~THourglassScope() {
        if (FShown)
            SetHourglass(false);
    }
    THourglassScope(const THourglassScope&) = delete;
    THourglassScope& operator=(const THourglassScope&) = delete;

private:
    bool FShown;
};

// The query's position saved and given back at the end, also when a fetch
// in between raised.
class TQueryPositionScope {
public:
    explicit TQueryPositionScope(TGuptaQueryZakl* Query) : FQuery(Query) {
        if (FQuery)
            FQuery->LockPosition(false, FSaved);
    }
    ~TQueryPositionScope() {
        if (!FQuery)
            return;
        // A destructor must not throw: a restore that fails leaves the query
        // where the last fetch put it.
        try {
            FQuery->LockPosition(true, FSaved);
        } catch (const std::exception&) {
        }
    }
    TQueryPositionScope(const TQueryPositionScope&) = delete;
    TQueryPositionScope& operator=(const TQueryPositionScope&) = delete;

private:
    TGuptaQueryZakl* FQuery;
    int FSaved = 0;
};

// The bulk fill flag of the columns grid, set back on every path.
class TBulkFillScope {
public:
    explicit TBulkFillScope(TColumnsGrid* Grid) : FGrid(Grid), FOld(Grid->BulkFill()) { Grid->SetBulkFill(true); }
    ~TBulkFillScope() { FGrid->SetBulkFill(FOld); }
    TBulkFillScope(const TBulkFillScope&) = delete;
    TBulkFillScope& operator=(const TBulkFillScope&) = delete;

private:
    TColumnsGrid* FGrid;
    bool FOld;
};

}  // namespace

int TGDbGrid::RecNoToVisibleGridRow(int RecNo) const {
    const int R = RecNoToGridRow(RecNo);
    return R >= FixedRows() && R <= RowCount() - 1 ? R : -1;
}

int TGDbGrid::QueryCurrentRecNo() const { return Query()->RowNo - 1; }

int TGDbGrid::LastRecNo() {
    try {
        return Query()->RowCount() - 1;
    } catch (const std::exception& E) {
        throw EKel(24042, E);
    }
}

void TGDbGrid::BeforeFillRow(int&) {}
void TGDbGrid::BeforeShowRecord() {}
int TGDbGrid::GetFillRowCount() { return RowCount(); }

void TGDbGrid::ResetRows() {
    FFirstRecNo = 0;
    SetRowCount(FixedRows() + 1);
    GetRowStrings(FixedRows())->Clear();
    SetEmpty(true);
}

void TGDbGrid::DoPopulateDone() {
    DoRecordChanged();
    if (OnPopulateDone)
        OnPopulateDone(this);
}

void TGDbGrid::DoInternalAfterFetch(int ARow) {
    if (OnInternalAfterFetch)
        OnInternalAfterFetch(this, ARow);
}

// ---- fetching ----

bool TGDbGrid::FetchRecord(int RecNo, bool Show) {
    std::uint8_t Status = 0;
    try {
        // A position past the result set is refused by the bridge instead
        // of answering the end of data. The result is read only as far as
        // the record, not counted.
        if (RecNo < 0 || !Query()->HasRow(RecNo))
            return false;
        // The next record needs no move: the fetch gives it anyway.
        Status = Query()->FetchRow(RecNo);
    } catch (const std::exception& E) {
        throw EKel(24043, E);
    }
    const bool Fetched = Status == fsRow || Status == fsRowStatus2;
    if (Fetched) {
        FCurrentRecNo = RecNo;
        if (Show) {
            BeforeShowRecord();
            FillGridRow(RecNoToGridRow(RecNo));
        }
    }
    return Fetched;
}

bool TGDbGrid::FetchRecordQuiet(int RecNo, bool Show) {
    TFlagScope Fetching(FFetching);
    return FetchRecord(RecNo, Show);
}

void TGDbGrid::ClearCellsNotFilled(int ARow) {
    // A row fetched for the first time has no cells: the usual case of a
    // background fetch.
    if (TStringSparseList* Store = CellRowStore(ARow); Store && Store->Count() > 0)
        ClearCellsNotFilled(Store, ARow);
}

void TGDbGrid::ClearCellsNotFilled(TStringSparseList* Store, int ARow) {
    FFilledCols.assign(static_cast<std::size_t>(ColCount()), false);
    for (int I = 0; I < ColumnCount(); ++I) {
        const TGridGColumn* Column = GetColumn(I);
        const int C = Column->GridCol();
        if (Column->FillsFromQuery() && C >= 0 && C < ColCount())
            FFilledCols[static_cast<std::size_t>(C)] = true;
    }
    FStaleCols.clear();
    Store->List().ForEachItem([this](int Index, void*) {
        if (Index >= static_cast<int>(FFilledCols.size()) || !FFilledCols[static_cast<std::size_t>(Index)])
            FStaleCols.push_back(Index);
        return 0;
    });
    if (!FStaleCols.empty()) {
        TStringGrid_Strings* View = GetRowStrings(ARow);
        for (int Index : FStaleCols)
            View->Put(Index, "");
    }
    // A cleared row held no objects: the overwritten cells drop theirs too.
    for (std::size_t C = 0; C < FFilledCols.size(); ++C)
        if (FFilledCols[C] && Store->GetObject(static_cast<int>(C)))
            Store->PutObject(static_cast<int>(C), nullptr);
}

void TGDbGrid::FillGridRow(int ARow) {
    // The row is refilled in place: each column overwrites its own cell and
    // only the others are cleared first, so that a window that moves or
    // re-reads its rows makes and frees no cell items.
    const int Cleared = ARow;
    ClearCellsNotFilled(Cleared);
    BeforeFillRow(ARow);
    if (ARow != Cleared)
        GetRowStrings(Cleared)->Clear();
    for (int I = 0; I < ColumnCount(); ++I)
        GetColumn(I)->FillCellFromQuery(ARow);
    if (FFitColumnsToValues && !FBackgroundActive)
        FitColumnsToRow(ARow);
    if (FixedCols() >= 1 && OnGetMark)
        InvalidateCell(0, ARow);
    DoInternalAfterFetch(ARow);
}

void TGDbGrid::FetchWindow(int& RecNo) {
    THourglassScope Hourglass;
    TQueryPositionScope Position(Query());
    while (FetchRecordQuiet(RecNo, true)) {
        ++RecNo;
        if (RecNoToGridRow(RecNo) > FMaxFetchRows + FixedRows())
            break;
    }
}

void TGDbGrid::FetchRange(int FromRec, int ToRec) {
    if (!HasActiveQuery() || FromRec < 0 || ToRec > Query()->RowCount())
        return;
    TQueryPositionScope Position(Query());
    for (int R = FromRec; R <= ToRec; ++R)
        FetchRecordQuiet(R, true);
}

bool TGDbGrid::Populate() {
    ResetRows();
    if (FBackgroundActive)
        StopBackgroundFetch();
    if (!HasActiveQuery())
        throw EKel(24087);
    FFirstRecNo = 0;
    SetRowCount(FixedRows() + 1);
    // The first window is shown before the result is counted.
    if (!Query()->HasRow(0)) {
        SetEmpty(true);
        InvalidateRow(FixedRows());
        DoPopulateDone();
        return false;
    }
    int N = 0;
    {
        TBulkFillScope Bulk(this);
        FetchWindow(N);
    }
    SetEmpty(N < 1);
    SetRowCount(FixedRows() + std::max(N, 1));
    if (FGuptaOptions.Contains(goFeedbackFetch))
        GoToRecord(QueryCurrentRecNo());
    SetRow(FixedRows());
    if (!StartBackgroundFetch())
        DoPopulateDone();
    RepaintDataRows();
    return true;
}

// ---- moves by one record ----

void TGDbGrid::ScrollDataRows(int Direction) {
    if (!HandleAllocated())
        return;
    const TRect Current = BoxRect(0, Row(), ColCount() - 1, Row());
    ::ValidateRect(Handle(), &Current);
    ::InvalidateRect(Handle(), &Current, false);
    const int Pitch = DefaultRowHeight() + (Options().Contains(goHorzLine) ? GridLineWidth() : 1);
    const TRect Data = BoxRect(0, FixedRows(), ColCount() - 1, RowCount() - 1);
    ScrollWindowEx(Handle(), 0, Direction * Pitch, &Data, &Data, nullptr, nullptr, SW_INVALIDATE);
}

void TGDbGrid::UpAtFirstRow() {
    if (FFirstRecNo < 1 || !FGuptaOptions.Contains(goForgetRows) || !HasActiveQuery())
        return;
    {
        // The query stays on the new record only when it follows the grid.
        std::optional<TQueryPositionScope> Position;
        if (!FGuptaOptions.Contains(goFeedbackFetch))
            Position.emplace(Query());
        if (FetchRecordQuiet(FFirstRecNo - 1, false)) {
            {
                TBulkFillScope Bulk(this);
                RotateRows(true);
                --FFirstRecNo;
                FillGridRow(RecNoToGridRow(FCurrentRecNo));
            }
            ScrollDataRows(+1);
            DoRecordChanged();
        }
    }
    SetScrollThumb(SB_VERT, 0);
}

void TGDbGrid::DownAtLastRow() {
    if (!HasActiveQuery() || GridRowToRecNo(Row()) >= LastRecNo())
        return;
    if (FGuptaOptions.Contains(goForgetRows)) {
        struct ThumbAtEnd {
            TGDbGrid* Grid;
            ~ThumbAtEnd() { Grid->SetScrollThumb(SB_VERT, 0); }
        } Thumb{this};
        std::optional<TQueryPositionScope> Position;
        if (!FGuptaOptions.Contains(goFeedbackFetch))
            Position.emplace(Query());
        if (FetchRecordQuiet(FFirstRecNo + LastDataRowOffset() + 1, false)) {
            {
                TBulkFillScope Bulk(this);
                RotateRows(false);
                ++FFirstRecNo;
                FillGridRow(RowCount() - 1);
            }
            ScrollDataRows(-1);
            DoRecordChanged();
        }
        return;
    }
    if (FBackgroundActive && RowCount() + 1 <= FNextRow) {
        SetRowCount(RowCount() + 1);
        SetRow(Row() + 1);
    } else if (FetchesOnDemand() && GrowRowsTo(GridRowToRecNo(Row()) + 1)) {
        SetRow(Row() + 1);
    }
}

bool TGDbGrid::FetchesOnDemand() const {
    return !FGuptaOptions.Contains(goForgetRows) && !FGuptaOptions.Contains(goBackgroundFetch) && HasActiveQuery();
}

bool TGDbGrid::GrowRowsTo(int RecNo) {
    RecNo = std::min(RecNo, LastRecNo());
    int Next = GridRowToRecNo(RowCount());
    if (RecNo < Next)
        return false;
    const int First = Next;
    {
        TBulkFillScope Bulk(this);
        TQueryPositionScope Position(Query());
        while (Next <= RecNo && FetchRecordQuiet(Next, true))
            ++Next;
    }
    if (Next == First)
        return false;
    SetRowCount(RecNoToGridRow(Next));
    return true;
}

void TGDbGrid::NextRow() {
    if (!FGuptaOptions.Contains(goForgetRows)) {
        TColumnsGrid::NextRow();
        return;
    }
    if (IsOnLastRow()) {
        DownAtLastRow();
        return;
    }
    TColumnsGrid::NextRow();
    StopFeedbackTimer();
    RefreshCurrentRow();
}

void TGDbGrid::ScrollWindowForward() {
    {
        TBulkFillScope Bulk(this);
        RotateRows(false);
        ++FFirstRecNo;
        FillGridRow(RowCount() - 1);
    }
    ScrollDataRows(-1);
}

void TGDbGrid::ScrollWindowBack() {
    {
        TBulkFillScope Bulk(this);
        RotateRows(true);
        --FFirstRecNo;
        FillGridRow(FixedRows());
    }
    ScrollDataRows(+1);
}

// ---- moves by page ----

void TGDbGrid::PageDownAtLastRow() {
    if (!FGuptaOptions.Contains(goForgetRows)) {
        if (FetchesOnDemand()) {
            if (GrowRowsTo(GridRowToRecNo(Row()) + VisibleRowCount() - 1))
                SetRow(RowCount() - 1);
            return;
        }
        if (!FBackgroundActive)
            return;
        const int N = VisibleRowCount() - 1 + RowCount();
        if (N <= FNextRow) {
            SetRowCount(N);
            SetRow(RowCount() - 1);
        }
        return;
    }
    if (!HasActiveQuery())
        return;
    const int OldRow = Row();
    const int Step = std::min(VisibleRowCount() - 1, LastRecNo() - GridRowToRecNo(Row()));
    struct Report {
        TGDbGrid* Grid;
        int OldRow;
        ~Report() { Grid->RowEntered(OldRow, Grid->Row()); }
    } Reported{this, OldRow};
    if (Step != LastDataRowOffset())
        RotateRowsBy(Step, false);
    if (Step > 0) {
        const int Cur = GridRowToRecNo(Row());
        FFirstRecNo += Step;
        {
            TBulkFillScope Bulk(this);
            FetchRange(Cur, Cur + Step);
        }
        RepaintDataRows();
    }
}

void TGDbGrid::PageUpAtFirstRow() {
    if (!FGuptaOptions.Contains(goForgetRows) || !HasActiveQuery())
        return;
    const int OldRow = Row();
    const int Step = std::min(VisibleRowCount() - 1, GridRowToRecNo(Row()));
    struct Report {
        TGDbGrid* Grid;
        int OldRow;
        ~Report() { Grid->RowEntered(OldRow, Grid->Row()); }
    } Reported{this, OldRow};
    if (Step != LastDataRowOffset())
        RotateRowsBy(Step, true);
    if (Step > 0) {
        const int Cur = GridRowToRecNo(Row());
        FFirstRecNo -= Step;
        {
            TBulkFillScope Bulk(this);
            FetchRange(Cur - Step, Cur);
        }
        RepaintDataRows();
    }
}

// ---- moves to the first, the last and any record ----

void TGDbGrid::GoToFirstRow() {
    const int OldRow = Row();
    if (FGuptaOptions.Contains(goForgetRows) && !IsEditing()) {
        const unsigned Entered = FRowsEntered;
        if (GoToRecord(0) && OldRow == FixedRows() && FRowsEntered == Entered)
            RowEntered(OldRow, Row());
        return;
    }
    TColumnsGrid::GoToFirstRow();
}

void TGDbGrid::GoToLastRow() {
    const int OldRow = Row();
    if (HasActiveQuery() && FGuptaOptions.Contains(goForgetRows) && !IsEditing()) {
        const unsigned Entered = FRowsEntered;
        if (GoToLastRecord() && OldRow == RowCount() - 1 && FRowsEntered == Entered)
            RowEntered(OldRow, Row());
        return;
    }
    if (FetchesOnDemand())
        GrowRowsTo(LastRecNo());
    if (!FBackgroundActive)
        TColumnsGrid::GoToLastRow();
}

bool TGDbGrid::GoToLastRecord() {
    if (!Query())
        return false;
    return GoToRecord(Query()->RowCount() - 1);
}

bool TGDbGrid::GoToRecordNotify(int RecNo) {
    bool Result;
    {
        // A row entered while the background fetch runs would report the
        // move before the query follows.
        TFlagScope Hold(FHoldNotices);
        Result = GoToRecord(RecNo);
    }
    // The notice is read at once, so the query cannot wait for the
    // feedback delay: it follows now, and the move is reported once.
    if (FFeedbackPending)
        StopFeedbackTimer();
    PositionQueryOnCurrentRow();
    DoRecordChanged();
    return Result;
}

bool TGDbGrid::GoToRecord(int RecNo) {
    const bool WasEdit = FEditMode;
    if (WasEdit) {
        bool CanLeave = true;
        ValidateCell(Col(), Row(), CanLeave);
        if (!CanLeave)
            return false;
        SetEditMode(false);
    }
    struct EditModeBack {
        TGDbGrid* Grid;
        bool On;
        ~EditModeBack() {
            if (On)
                Grid->SetEditMode(true);
        }
    } Back{this, WasEdit};
    const int R = RecNoToVisibleGridRow(RecNo);
    if (R != -1) {
        SetRow(R);
        return true;
    }
    if (FetchesOnDemand() && RecNo > GridRowToRecNo(RowCount() - 1) && GrowRowsTo(RecNo)) {
        const int Grown = RecNoToVisibleGridRow(RecNo);
        if (Grown != -1)
            SetRow(Grown);
        return Grown != -1;
    }
    if (!FGuptaOptions.Contains(goForgetRows) || !Query())
        return false;
    const int Cur = GridRowToRecNo(Row());
    const bool QueryThere = HasActiveQuery() && QueryCurrentRecNo() == RecNo;
    if (QueryThere && RecNo == Cur + 1) {
        if (FFollowing)
            ScrollWindowForward();
        else
            DownAtLastRow();
        return true;
    }
    if (QueryThere && RecNo == Cur - 1) {
        if (FFollowing)
            ScrollWindowBack();
        else
            UpAtFirstRow();
        return true;
    }
    const int V = VisibleRowCount() - 1;
    if (IsOnLastRow() && Cur + V == RecNo) {
        PageDownAtLastRow();
        return true;
    }
    if (IsOnFirstRow() && Cur - V == RecNo) {
        PageUpAtFirstRow();
        return true;
    }
    int Start;
    // A full window after the record needs no count of the result.
    if (Query()->HasRow(FMaxFetchRows + RecNo))
        Start = Cur < RecNo ? RecNo - FMaxFetchRows : RecNo;
    else
        // The window ends at the last record, whatever the fixed rows.
        Start = Query()->RowCount() - FMaxFetchRows - 1;
    return RefetchWindow(Start, RecNo);
}

bool TGDbGrid::RefetchWindow(int Start, int RecNo) {
    if (Start < 0)
        return false;
    const int OldRow = Row();
    const unsigned Entered = FRowsEntered;
    bool Shown = false;
    {
        TBulkFillScope Bulk(this);
        FFirstRecNo = Start;
        int Next = Start;
        FetchWindow(Next);
        const int R = RecNoToVisibleGridRow(RecNo);
        if (R != -1) {
            SetRow(R);
            Shown = true;
        }
    }
    RepaintDataRows();
    // The window moved under a row of the same index: the record changed
    // although the row did not, so the thumb, the query and the record
    // notice follow as after any other move.
    if (Shown && FRowsEntered == Entered)
        RowEntered(OldRow, Row());
    return Shown;
}

// ---- row-edit mode ----

bool TGDbGrid::GoToNextCell(bool NoWrap) {
    if (!FEditMode || !FGuptaOptions.Contains(goForgetRows))
        return TColumnsGrid::GoToNextCell(NoWrap);
    BeforeRowSearch(Row());
    if (Col() + 1 < ColCount()) {
        MoveColRow(Col() + 1, Row(), true, true);
    } else if (HasActiveQuery() && GridRowToRecNo(Row()) < Query()->RowCount() - 1) {
        SetGridAcceptsKey(true);
        Word Key = VK_DOWN;
        KeyDown(Key, {});
        MoveColRow(FixedCols(), Row(), true, true);
    }
    return true;
}

void TGDbGrid::GoToPrevCell() {
    if (!FEditMode || !FGuptaOptions.Contains(goForgetRows)) {
        TColumnsGrid::GoToPrevCell();
        return;
    }
    if (Col() - 1 >= FixedCols()) {
        BeforeStepToCell(Col() - 1, Row());
        MoveColRow(Col() - 1, Row(), true, true);
    } else if (GridRowToRecNo(Row()) > 0) {
        SetGridAcceptsKey(true);
        Word Key = VK_UP;
        KeyDown(Key, {});
        MoveColRow(ColCount() - 1, Row(), true, true);
    }
}

// ---- the vertical scroll bar ----

void TGDbGrid::SetScrollThumb(int Bar, int Pos) {
    if (Bar == SB_VERT && FBackgroundActive) {
        TColumnsGrid::SetScrollThumb(Bar, 0);
        return;
    }
    if (Bar == SB_VERT && HasActiveQuery() && !IsEditing()) {
        if (!HandleAllocated())
            return;
        int P = FGuptaOptions.Contains(goForgetRows) ? GridRowToRecNo(Row()) : Row() - FixedRows();
        // The first record's thumb needs no count of the result.
        if (P != 0) {
            const int Last = LastRecNo();
            P = Last > 0 ? MulDiv(P, 127, Last) : 0;
        }
        if (P != GetScrollPos(Handle(), SB_VERT))
            SetScrollPos(Handle(), SB_VERT, P, true);
        return;
    }
    TColumnsGrid::SetScrollThumb(Bar, Pos);
}

void TGDbGrid::VScroll(int Code, int Pos) {
    Word Key = 0;
    switch (Code) {
    case SB_LINEUP: Key = VK_UP; break;
    case SB_LINEDOWN: Key = VK_DOWN; break;
    case SB_PAGEUP: Key = VK_PRIOR; break;
    case SB_PAGEDOWN: Key = VK_NEXT; break;
    case SB_THUMBPOSITION: {
        const int OldRow = Row();
        const int Last = LastRecNo();
        const unsigned Entered = FRowsEntered;
        GoToRecord(MulDiv(Pos, Last, 127));
        if (FRowsEntered == Entered)
            RowEntered(OldRow, Row());
        return;
    }
    default: return;
    }
    KeyDown(Key, {});
}

bool TGDbGrid::CanMoveToAnchor(const TGridCoord& Coord) {
    if (GridState() != gsSelecting)
        return false;
    if (!FGuptaOptions.Contains(goForgetRows))
        return true;
    return HasActiveQuery() && Coord.Y >= TopRow() && Coord.Y <= TopRow() + VisibleRowCount() - 1;
}
