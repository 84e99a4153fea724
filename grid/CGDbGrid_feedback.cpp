// The database grid and its query's current record: the query follows the
// current row 180 ms after the last move, the grid follows the query's own
// moves, rows re-read or added in the query are shown, and a re-query comes
// back to the record it stood on.
#include "CGDbGrid.h"

#include "CGDataS.h"
#include "CQueryZ.h"
#include "Grids_p.h"
#include "KelErrors.h"
#include "KelScreen.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uSqlClause.h"

namespace {

constexpr UINT_PTR kFeedbackTimer = 100;
constexpr UINT kFeedbackDelay = 180;

}  // namespace

void TGDbGrid::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_TIMER:
        TColumnsGrid::WndProc(Message);
        if (Message.WParam == kFeedbackTimer)
            FeedbackTimerFired();
        return;
    case WM_VSCROLL:
        // IsEditing answers false in EditMode, so a grid in that mode still scrolls through the
        // query's records here. During a background fetch the message goes to the base class.
        if (HasActiveQuery() && !FBackgroundActive && !IsEditing()) {
            VScroll(static_cast<int>(Message.WParamLo()), static_cast<int>(Message.WParamHi()));
            return;
        }
        break;
    default: break;
    }
    TColumnsGrid::WndProc(Message);
}

void TGDbGrid::StartFeedbackTimer() {
    if (!HandleAllocated())
        return;
    SetTimer(Handle(), kFeedbackTimer, kFeedbackDelay);
    FFeedbackPending = true;
}

void TGDbGrid::StopFeedbackTimer() {
    FFeedbackPending = false;
    if (HandleAllocated())
        KillTimer(Handle(), kFeedbackTimer);
}

// With goFeedbackFetch the fetch and the notice wait for the timer, which restarts on each move:
// moves at 0, 100 and 200 ms give one fetch and one OnRecordChanged at about 380 ms. Without it
// the notice goes out at once. While FFollowing is set neither happens, as RowFetched reports that
// move itself.
void TGDbGrid::RowEntered(int OldRow, int NewRow) {
    ++FRowsEntered;
    TColumnsGrid::RowEntered(OldRow, NewRow);
    FOldRow = OldRow;
    FNewRow = NewRow;
    bool Deferred = false;
    const bool Active = HasActiveQuery();
    if (Active && !FBackgroundActive && !IsEditing())
        SetScrollThumb(SB_VERT, 0);
    if (!FBackgroundActive && !FFollowing && FGuptaOptions.Contains(goFeedbackFetch) && !IsEditing() && Active) {
        Deferred = true;
        StopFeedbackTimer();
        StartFeedbackTimer();
    }
    if ((Active || IsEditing()) && !Deferred && !FFollowing)
        DoRecordChanged();
}

void TGDbGrid::FollowCurrentRow() {
    if (!FBackgroundActive && !FFollowing && FGuptaOptions.Contains(goFeedbackFetch) && !IsEditing() &&
        HasActiveQuery())
        PositionQueryOnRow();
}

// FNewRow is the row RowEntered stored last. With FFirstRecNo 100, one fixed row and FNewRow 5,
// the record is 100 + 5 - 1 = 104.
void TGDbGrid::PositionQueryOnRow() { FetchRecordQuiet(FFirstRecNo + FNewRow - FixedRows(), false); }

void TGDbGrid::FeedbackTimerFired() {
    // A window timer repeats until it is killed; stopping it first gives one firing per pause,
    // even when the fetch below raises.
    StopFeedbackTimer();
    FollowCurrentRow();
    // Sent even when the query did not have to move, because RowEntered withheld this notice when
    // it started the timer.
    DoRecordChanged();
}

bool TGDbGrid::PositionQueryOnCurrentRow() {
    if (!FGuptaOptions.Contains(goFeedbackFetch) || !HasActiveQuery())
        return false;
    const int RecNo = GridRowToRecNo(Row());
    // Nothing to fetch; a pending timer is left running, so the notice RowEntered put off still
    // comes.
    if (RecNo == QueryCurrentRecNo())
        return false;
    StopFeedbackTimer();
    FetchRecordQuiet(RecNo, false);
    return true;
}

void TGDbGrid::RefreshCurrentRow() {
    if (PositionQueryOnCurrentRow())
        DoRecordChanged();
}

void TGDbGrid::DoRecordChanged() {
    if (FHoldNotices)
        return;
    if (OnRecordChanged)
        OnRecordChanged(this);
}

void TGDbGrid::RowFetched(TObject* Sender) {
    if (FFetching || !FGuptaOptions.Contains(goFeedbackFetch) || IsEditing() || Empty())
        return;
    auto* Source = dynamic_cast<TGuptaDataSource*>(Sender);
    if (!Source || !Source->Query())
        return;
    {
        // Keeps RowEntered from starting the timer or reporting while the grid moves to where the
        // query already stands. The scope ends before the notice below, so a handler that moves
        // the row is treated as usual.
        TFlagScope Following(FFollowing);
        // RowNo counts from 1, records from 0: RowNo 8 is record 7.
        GoToRecord(Source->Query()->RowNo - 1);
        SetScrollThumb(SB_VERT, 0);
    }
    DoRecordChanged();
}

void TGDbGrid::LinkRowRefreshed(TObject*, int ARow) {
    if (!FGuptaOptions.Contains(goDataSetUpdate))
        return;
    // ARow is a record number here, not a grid row; a record outside the window has no cells to
    // refill.
    const int R = RecNoToVisibleGridRow(ARow);
    if (R != -1)
        FillGridRow(R);
}

void TGDbGrid::LinkRowAdded(TObject*) {
    TGuptaQueryZakl* Q = Query();
    if (!Q)
        return;
    const int SavedRow = Row();
    const int Last = Q->RowCount() - 1;
    // A grid without records still keeps one data row, so the first record (Last = 0) takes that
    // row and only later ones add a row.
    const int NewCount = Last > 0 ? RowCount() + 1 : RowCount();
    // The window holds MaxFetchRows + 1 records, so with 34 the records 0 to 34 still fit; from 35
    // on the window has to move instead of grow.
    if (Last <= FMaxFetchRows) {
        SetRowCount(NewCount);
        int Saved = 0;
        Q->LockPosition(false, Saved);
        struct Back {
            TGuptaQueryZakl* Q;
            int& Saved;
            // Destructors are noexcept by default: an exception leaving this one would end the
            // program.
            ~Back() {
                try {
                    Q->LockPosition(true, Saved);
                } catch (const std::exception&) {
                    // The result went away; there is no position to give back.
                }
            }
        } Restore{Q, Saved};
        FetchRecordQuiet(GridRowToRecNo(NewCount - 1), true);
        if (FGuptaOptions.Contains(goFeedbackFetch))
            SetRow(RowCount() - 1);
    } else if (FGuptaOptions.Contains(goFeedbackFetch)) {
        // The window can move under an unchanged row number, and then the current record is new
        // although no row was entered. The unchanged count shows that, and RowEntered is called by
        // hand so that the feedback still starts.
        const unsigned Entered = FRowsEntered;
        GoToRecord(Last);
        if (Row() == SavedRow && FRowsEntered == Entered)
            RowEntered(SavedRow, Row());
    }
    if (Empty())
        SetEmpty(false);
}

void TGDbGrid::RefreshRows() {
    if (FBackgroundActive)
        StopBackgroundFetch();
    // An empty result still has one data row in the grid, and the loop would ask for a record that
    // does not exist.
    if (!HasActiveQuery() || Query()->RowCount() <= 0)
        return;
    TGuptaQueryZakl* Q = Query();
    int Saved = 0;
    Q->LockPosition(false, Saved);
    // The position comes back also when a re-read raised.
    struct Back {
        TGuptaQueryZakl* Q;
        int& Saved;
        ~Back() {
            try {
                Q->LockPosition(true, Saved);
            } catch (const std::exception&) {
                // The result went away; there is no position to give back.
            }
        }
    } Restore{Q, Saved};
    for (int R = FixedRows(); R < RowCount(); ++R) {
        const int RecNo = GridRowToRecNo(R);
        Q->FetchRow(RecNo);
        LinkRowRefreshed(FDataSource, RecNo);
    }
}

// Unlike RefreshRows this takes no position lock, so the query is not put back afterwards. The
// cells change only with goDataSetUpdate.
void TGDbGrid::RefreshRow(int ARow) {
    if (!HasActiveQuery())
        return;
    const int RecNo = GridRowToRecNo(ARow);
    Query()->FetchRow(RecNo);
    LinkRowRefreshed(FDataSource, RecNo);
}

bool TGDbGrid::Requery() {
    const bool WasLocked = PaintLock();
    std::string KeyColumns;
    TGuptaQueryZakl* Q = Query();
    if (auto* G = dynamic_cast<TGuptaQuery*>(Q))
        KeyColumns = G->sOrderBy;
    if (KeyColumns.empty() && Q) {
        std::string Sql;
        Q->GetSql(Sql);
        ExtractSqlClause(Sql, KeyColumns, sckOrder, false);
    }
    // Also stops a grid without a query, whose key is empty, before Q is used. Raised outside the
    // try block, it reaches the caller as 24197, not wrapped in 24041.
    if (Trim(KeyColumns).empty())
        throw EKel(24197);
    const bool Hourglass = !IsHourglass();
    if (Hourglass)
        SetHourglass(true);
    struct Cleanup {
        bool Hourglass;
        TGDbGrid* Grid;
        bool Unlock = false;
        ~Cleanup() {
            // A failed re-query leaves no frozen grid behind.
            if (Unlock)
                Grid->SetPaintLock(false);
            if (Hourglass)
                SetHourglass(false);
        }
    } Done{Hourglass, this};
    try {
        if (!HasActiveQuery())
            throw EKel(24196);
        std::unique_ptr<TARow> Row_ = std::make_unique<TARow>(Q);
        // A lock the caller already holds stays in place and is the caller's to release.
        if (!WasLocked) {
            SetPaintLock(true);
            Done.Unlock = true;
        }
        if (FBackgroundActive)
            StopBackgroundFetch();
        // A pending feedback timer may have left the query on an earlier record; the key must be
        // read from the current row, and before Execute replaces the result.
        RefreshCurrentRow();
        Row_->LoadFromQuery();
        const int OldRecNo = GridRowToRecNo(Row());
        Q->Execute();
        const bool Result = Populate();
        std::string Columns, Values, Directions;
        ParseOrderByList(*Row_, KeyColumns, ';', Columns, Values, Directions);
        // Looks for the saved key in the new result. If it is gone, the old record number is used,
        // or the last record when the result got shorter: from record 9 with 9 rows left, the grid
        // goes to record 8.
        const int NewRecNo = Q->LocateRow(Columns, Values, ';', false, Directions);
        if (NewRecNo != -1)
            GoToRecord(NewRecNo);
        else if (OldRecNo <= LastRecNo())
            GoToRecord(OldRecNo);
        else
            GoToRecord(LastRecNo());
        if (Done.Unlock) {
            Done.Unlock = false;
            SetPaintLock(false);
        }
        // Tells whether the new result has rows, not whether the old record was found.
        return Result;
    } catch (const std::exception& E) {
        throw EKel(24041, E);
    }
}

void TGDbGrid::AfterInsert() {
    TGuptaQueryZakl* Q = Query();
    if (!Q)
        return;
    Q->AfterInsertAdjust();
    TakeInsertedRow();
}

bool TGDbGrid::AfterInsertKey(const std::string& Key) {
    TGuptaQueryZakl* Q = Query();
    if (!Q)
        return false;
    Q->AfterInsertAdjustKey(Key);
    return TakeInsertedRow();
}

// Both callers have checked that the query exists.
bool TGDbGrid::TakeInsertedRow() {
    TGuptaQueryZakl* Q = Query();
    // A query that commits by itself has announced the row already.
    if (!Q->AutoCommit)
        LinkRowAdded(FDataSource);
    // Requery takes its key from the record the query stands on, so the query must be on the new
    // row, counted in as the last one.
    Q->Last();
    return Requery();
}
