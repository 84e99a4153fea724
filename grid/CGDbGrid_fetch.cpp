// The database grid's background fetch: after the first window the rest of
// the result set arrives one record per turn of the message loop, with a
// blinking indicator in the grid's corner until the last record is in.
#include "CGDbGrid.h"

#include "CGDataS.h"
#include "CQueryZ.h"
#include "Forms.h"
#include "Grids_p.h"
#include "KelErrors.h"
#include "KelTexts.h"
#include "cBlinkPn.h"

#include <chrono>

namespace {

constexpr UINT_PTR kPumpTimer = 1;
constexpr int kStepMilliseconds = 10;
constexpr unsigned kRecordsPerClockRead = 16;

}  // namespace

// ---- the pump ----

TGThread::TGThread(TGDbGrid* AGrid) : FGrid(AGrid) {
    FPanel = Create<TBlinkPanel>(AGrid);
    FPanel->SetParent(AGrid);
    FPanel->SetColor(clGray);
    FPanel->Font()->SetColor(clWhite);
    FPanel->Font()->SetStyle({fsBold});
    FPanel->SetBevelOuter(bvNone);
    FPanel->SetBounds(0, 0, 150, AGrid->DefaultRowHeight());
    const std::string Text = GetText(230);
    FPanel->CaptionON = Text + "    ";
    FPanel->CaptionOFF = Text + " ...";
    FPanel->SetCaption(FPanel->CaptionOFF);
    FPanel->Invalidate();
    SetTimer(AGrid->FPumpWnd, kPumpTimer, 0);
}

TGThread::~TGThread() {
    *FAlive = false;
    if (!FTerminated)
        Terminate();
    FreePanel();
}

void TGThread::Terminate() {
    FTerminated = true;
    KillTimer(FGrid->FPumpWnd, kPumpTimer);
}

void TGThread::FreePanel() { FreeAndNil(FPanel); }

void TGThread::FetchStep() {
    if (FTerminated)
        return;
    const std::shared_ptr<bool> Alive = FAlive;
    // Records for a few milliseconds per turn: a turn of the message loop
    // costs several times a record, and input and timers still come between
    // two turns well within what the eye notices.
    // The clock is read every few records: a record costs a few
    // microseconds, and reading the clock for each was a part of that.
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepMilliseconds);
    bool More = FGrid->FetchNextInBackground();
    for (unsigned Fetched = 1; More && *Alive && !FTerminated; ++Fetched) {
        if (Fetched % kRecordsPerClockRead == 0 && std::chrono::steady_clock::now() >= Until)
            break;
        More = FGrid->FetchNextInBackground();
    }
    // The end of the fetch fires OnPopulateDone, whose handler may have
    // refilled the grid and so replaced this pump.
    if (More || !*Alive || FTerminated)
        return;
    FreePanel();
    Terminate();
}

// ---- the grid's side ----

void TGDbGrid::PumpMessage(TMessage& Message) {
    if (Message.Msg != WM_TIMER || Message.WParam != kPumpTimer || !FFetchThread)
        return;
    const std::shared_ptr<bool> Alive = FAlive;
    TGThread* Pump = FFetchThread.get();
    const std::shared_ptr<bool> PumpAlive = Pump->AliveToken();
    try {
        Pump->FetchStep();
    } catch (const std::exception& E) {
        // A step that raised ends the fetch as a stop does: the indicator
        // goes, the query's position comes back once, and the error is told.
        if (!*Alive)
            return;
        if (*PumpAlive) {
            if (FBackgroundActive)
                StopBackgroundFetch();
            FFetchThread.reset();
        }
        if (Application)
            Application->ShowException(E);
        return;
    }
    if (*Alive && *PumpAlive && Pump->Terminated())
        FFetchThread.reset();
}

bool TGDbGrid::StartBackgroundFetch() {
    if (FGuptaOptions.Contains(goForgetRows) || !FGuptaOptions.Contains(goBackgroundFetch))
        return false;
    if (!(Query()->RowCount() - 1 > FMaxFetchRows))
        return false;
    Query()->LockPosition(false, FSavedRowNo);
    FBackgroundLocked = true;
    FNextRow = GetFillRowCount();
    FBackgroundActive = true;
    // The pump of an earlier fill goes first: its timer is the one the new
    // pump sets.
    FFetchThread.reset();
    FFetchThread = std::make_unique<TGThread>(this);
    return true;
}

bool TGDbGrid::FetchNextInBackground() {
    const int RecNo = GridRowToRecNo(FNextRow);
    bool Fetched;
    {
        const bool OldBulk = BulkFill();
        SetBulkFill(true);
        struct BulkBack {
            TColumnsGrid* Grid;
            bool Old;
            ~BulkBack() { Grid->SetBulkFill(Old); }
        } Back{this, OldBulk};
        Fetched = FetchRecordQuiet(RecNo, true);
    }
    if (Fetched) {
        ++FNextRow;
        return true;
    }
    FinishBackgroundFetch();
    return false;
}

void TGDbGrid::ReleaseBackgroundLock() {
    if (!FBackgroundLocked)
        return;
    FBackgroundLocked = false;
    if (HasActiveQuery())
        Query()->LockPosition(true, FSavedRowNo);
}

void TGDbGrid::FinishBackgroundFetch() {
    if (!FBackgroundActive)
        return;
    if (!HasActiveQuery()) {
        FBackgroundLocked = false;
        FBackgroundActive = false;
        return;
    }
    std::exception_ptr Failure;
    try {
        ReleaseBackgroundLock();
        SetRowCount(FNextRow);
    } catch (...) {
        Failure = std::current_exception();
    }
    FBackgroundActive = false;
    UpdateScrollRange();
    // While the records came in the thumb stood at 0 and the query on its
    // saved record; the user may have moved meanwhile, so both follow the
    // current row before the fill is reported.
    if (!Failure) {
        SetScrollThumb(SB_VERT, 0);
        PositionQueryOnCurrentRow();
    }
    DoPopulateDone();
    if (Failure)
        std::rethrow_exception(Failure);
}

void TGDbGrid::StopBackgroundFetch() {
    if (FFetchThread && !FFetchThread->Terminated()) {
        FFetchThread->FreePanel();
        FFetchThread->Terminate();
    }
    FBackgroundActive = false;
    // The pump is not freed here: this may run inside its own step.
    ReleaseBackgroundLock();
}
