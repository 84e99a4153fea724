#pragma once
// TGDbGrid: a columns grid that shows the result set of a scrollable query
// in a window of MaxFetchRows + 1 records, fetched on demand, by page or in
// the background, and keeps the query's current record with its current row.
//
// Record numbers are 0-based rows of the query's result set; the window is
// records FFirstRecNo .. FFirstRecNo + RowCount - FixedRows - 1 in grid rows
// FixedRows .. RowCount - 1.

#include "Grids__columnsgrid.h"
#include "uQueryDf.h"

#include <memory>
#include <string>
#include <vector>

class TBlinkPanel;
class TGDbGrid;
class TGuptaColumn;
class TGuptaDataSource;
class TGuptaQueryZakl;
class TNewCfgGrid;

enum TGuptaOption {
    goAutoCreateColumn,
    goAutoPopulate,
    goAutoColumnROWID,
    goFeedbackFetch,
    goDataSetUpdate,
    goForgetRows,
    goBackgroundFetch,
};
using TGuptaOptions = TSet<TGuptaOption, Byte>;

using TPopulateDone = std::function<void(TObject* Sender)>;
using TInternalAfterFetch = std::function<void(TObject* Sender, int ARow)>;
using TRecordChanged = std::function<void(TObject* Sender)>;

// The window size for a screen of that many pixels across.
int MaxFetchRowsForScreenWidth(int Width);

// The pump of a background fetch. All its steps run on the main thread, as
// the query and the bridge are used only there: its timer of zero interval
// fetches one record per turn of the message loop, so input, painting and
// other timers go on between two records.
class TGThread {
public:
    explicit TGThread(TGDbGrid* AGrid);
    ~TGThread();
    TGThread(const TGThread&) = delete;
    TGThread& operator=(const TGThread&) = delete;

    bool Terminated() const { return FTerminated; }
    // No step runs after this.
    void Terminate();
    // One step: fetches the next record or ends the fetch.
    void FetchStep();
    TBlinkPanel* Panel() const { return FPanel; }
    void FreePanel();
    // False once the pump is freed.
    std::shared_ptr<bool> AliveToken() const { return FAlive; }

private:
    TGDbGrid* FGrid;
    TBlinkPanel* FPanel = nullptr;
    HWND FWnd = nullptr;
    bool FTerminated = false;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TGDbGrid : public TColumnsGrid {
public:
    explicit TGDbGrid(TComponent* AOwner);
    ~TGDbGrid() override;

    // The window size by the screen's width; a form built in code calls it
    // once its controls are in place, as reading a form does.
    void Loaded() override;

    // ---- binding ----
    TGuptaDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TGuptaDataSource* Value);
    // The grid works only on an open query in result-set mode.
    bool HasActiveQuery() const;
    TGuptaQueryZakl* Query() const;
    TGuptaOptions GuptaOptions() const { return FGuptaOptions; }
    int MaxFetchRows() const { return FMaxFetchRows; }
    void SetMaxFetchRows(int Value);
    bool EditMode() const { return FEditMode; }
    void SetEditMode(bool Value);
    bool BackgroundActive() const { return FBackgroundActive; }
    // The indicator of the running background fetch, or null.
    TBlinkPanel* FetchIndicator() const;

    // ---- columns ----
    // EKel 24039 without an active query, 24040 when the grid has columns.
    void CreateColumnsFromQuery();
    void ClearColumns();
    // Pixels for a column of Length characters titled Name.
    int ColumnWidth(int Length, const std::string& Name);
    // Each row filled from a record widens the columns whose values it does
    // not fit, up to kFitColumnChars characters; a column sized by the user
    // keeps its width. The rows of a background fetch are not measured.
    bool FitColumnsToValues() const { return FFitColumnsToValues; }
    void SetFitColumnsToValues(bool Value);
    static constexpr int kFitColumnChars = 32;

    // ---- saved layouts ----
    // The layouts (not owned) applied whenever the grid builds its columns
    // from the query and saved before it clears them; its owner answers
    // their scope and saves once more when it closes (SaveLayout).
    TNewCfgGrid* Layouts() const { return FLayouts; }
    void SetLayouts(TNewCfgGrid* Value);
    // Stores the layout in use when it changed or has no rows yet.
    void SaveLayout();

    // ---- records ----
    int FirstRecNo() const { return FFirstRecNo; }
    int CurrentRecNo() const { return FCurrentRecNo; }
    int GridRowToRecNo(int ARow) const { return ARow - FixedRows() + FFirstRecNo; }
    int RecNoToGridRow(int RecNo) const { return RecNo - FFirstRecNo + FixedRows(); }
    // -1 outside the window.
    int RecNoToVisibleGridRow(int RecNo) const;
    int LastDataRowOffset() const { return RowCount() - FixedRows() - 1; }
    bool GoToRecord(int RecNo);
    bool GoToRecordNotify(int RecNo);
    bool GoToLastRecord();
    // The query stands on the current row's record (with goFeedbackFetch).
    void RefreshCurrentRow();
    // The feedback timer runs: the query follows the current row when it fires.
    bool FeedbackPending() const { return FFeedbackPending; }

    TPopulateDone OnPopulateDone;
    TInternalAfterFetch OnInternalAfterFetch;
    TRecordChanged OnRecordChanged;

    // ---- the block of virtual operations new in the database grid ----
    virtual void SetGuptaOptions(TGuptaOptions Value);
    virtual void BeforeFillRow(int& ARow);
    virtual void BeforeShowRecord();
    virtual int GetFillRowCount();
    virtual void ResetRows();
    virtual void DoPopulateDone();
    virtual void DoInternalAfterFetch(int ARow);
    // EKel 24042 when the query cannot count its rows.
    virtual int LastRecNo();
    virtual void RowFetched(TObject* Sender);
    virtual void PositionQueryOnRow();
    // Fills from record 0; false for an empty result. EKel 24087 unbound.
    virtual bool Populate();
    virtual void DoRecordChanged();
    virtual void RefreshRows();
    virtual void RefreshRow(int ARow);
    // Runs the query again and comes back to the record by its ORDER BY
    // key; EKel 24197 without one, 24041 chained to any failure.
    virtual bool Requery();
    // After an insert through the query that adjusts its result set: the
    // new row counted in, then a re-query that comes back to it. An engine
    // whose query cannot adjust raises, and the grid stays as it was.
    virtual void AfterInsert();
    // The same with the new row's key, which Firebird needs; the result of
    // the re-query.
    virtual bool AfterInsertKey(const std::string& Key);

    // Overrides of the columns grid's hooks.
    void BeforeCreateColumns() override;
    TGuptaColumn* SourceField(const std::string& FieldName) override;
    TGuptaColumn* SourceFieldAt(int Index) override;
    void UpAtFirstRow() override;
    void DownAtLastRow() override;
    void NextRow() override;
    void PageDownAtLastRow() override;
    void PageUpAtFirstRow() override;
    void GoToFirstRow() override;
    void GoToLastRow() override;
    bool GoToNextCell(bool NoWrap) override;
    void GoToPrevCell() override;
    bool IsEditing() override;

    void WndProc(TMessage& Message) override;

protected:
    friend class TGThread;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetScrollThumb(int Bar, int Pos) override;
    bool CanMoveToAnchor(const TGridCoord& Coord) override;
    void RowEntered(int OldRow, int NewRow) override;

    // Data-source notices.
    void LinkStateChanged(TObject* Sender);
    void LinkColumnsDescribed(TObject* Sender);
    void LinkRowRefreshed(TObject* Sender, int ARow);
    void LinkRowAdded(TObject* Sender);

    // Fetching.
    bool FetchRecord(int RecNo, bool Show);
    bool FetchRecordQuiet(int RecNo, bool Show);
    void FetchWindow(int& RecNo);
    void FetchRange(int FromRec, int ToRec);
    void FillGridRow(int ARow);
    // Clears the row's cells that no column fills from the query.
    void ClearCellsNotFilled(int ARow);
    // ClearCellsNotFilled for a row that holds cells.
    void ClearCellsNotFilled(TStringSparseList* Store, int ARow);
    bool RefetchWindow(int Start, int RecNo);
    void ScrollDataRows(int Direction);
    void ScrollWindowForward();
    void ScrollWindowBack();

    // Background fetch.
    bool StartBackgroundFetch();
    bool FetchNextInBackground();
    void FinishBackgroundFetch();
    void StopBackgroundFetch();

    // Record feedback.
    void StartFeedbackTimer();
    void StopFeedbackTimer();
    void FollowCurrentRow();
    void FeedbackTimerFired();

private:
    int QueryCurrentRecNo() const;
    // With goFeedbackFetch the query fetches the current row's record now
    // when it stands elsewhere; true when it moved.
    bool PositionQueryOnCurrentRow();
    // Neither a window nor a background fetch: the records past the first
    // window are fetched as the user moves to them, never left out.
    bool FetchesOnDemand() const;
    // Adds the rows up to that record; false when none came.
    bool GrowRowsTo(int RecNo);
    void VScroll(int Code, int Pos);
    void PumpMessage(TMessage& Message);
    // The position lock taken by the background fetch, released once.
    void ReleaseBackgroundLock();
    void ApplySavedLayout();
    void FitColumnsToRow(int ARow);
    // The rest of an insert's adjusting, once the query has counted the row.
    bool TakeInsertedRow();

    int FMaxFetchRows = 34;
    int FFirstRecNo = 0;
    TGuptaOptions FGuptaOptions;
    int FOldRow = 0;
    int FNewRow = 0;
    bool FFetching = false;
    bool FFollowing = false;
    // While set, record notices are held: GoToRecordNotify reports its move
    // once, after the query is on the record.
    bool FHoldNotices = false;
    bool FEditMode = false;
    int FCurrentRecNo = 0;
    int FNextRow = 0;
    int FSavedRowNo = 0;
    bool FBackgroundLocked = false;
    TDataSourceLinkRec FLink;
    TGuptaDataSource* FDataSource = nullptr;
    TNewCfgGrid* FLayouts = nullptr;
    bool FBackgroundActive = false;
    std::unique_ptr<TGThread> FFetchThread;
    // The window that carries the pump's timer.
    HWND FPumpWnd = nullptr;
    bool FFeedbackPending = false;
    // The count of RowEntered, so that a move reports its record once
    // although several steps may report it.
    unsigned FRowsEntered = 0;
    // Kept between row fills, so that a fill allocates nothing.
    std::vector<bool> FFilledCols;
    std::vector<int> FStaleCols;
    bool FFitColumnsToValues = false;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
