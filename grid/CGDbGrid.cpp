// The database grid: construction, options, the binding to a data source,
// the data source's notices and the columns built from the query.
#include "CGDbGrid.h"

#include "CGDataS.h"
#include "CQueryZ.h"
#include "Forms.h"
#include "Grids__gcolumn.h"
#include "Grids_p.h"
#include "KelErrors.h"
#include "StdCtrls.h"
#include "cCfgGrd.h"

#include <algorithm>

int MaxFetchRowsForScreenWidth(int Width) {
    if (Width <= 640)
        return 20;
    if (Width <= 800)
        return 30;
    if (Width <= 1024)
        return 40;
    if (Width <= 1280)
        return 55;
    return 65;
}

TGDbGrid::TGDbGrid(TComponent* AOwner) : TColumnsGrid(AOwner) {
    FLink.StateChanged = [this](TObject* Sender) { LinkStateChanged(Sender); };
    FLink.RowRefreshed = [this](TObject* Sender, int ARow) { LinkRowRefreshed(Sender, ARow); };
    FLink.RowFetched = [this](TObject* Sender) { RowFetched(Sender); };
    FLink.ColumnsDescribed = [this](TObject* Sender) { LinkColumnsDescribed(Sender); };
    FLink.RowAdded = [this](TObject* Sender) { LinkRowAdded(Sender); };
    FPumpWnd = AllocateHWnd([this](TMessage& Message) { PumpMessage(Message); }, this);
}

TGDbGrid::~TGDbGrid() {
    *FAlive = false;
    // A destructor must not throw: the query may refuse to give its
    // position back when it is already gone.
    try {
        if (FBackgroundActive)
            StopBackgroundFetch();
    } catch (const std::exception&) {
    }
    FFetchThread.reset();
    SetDataSource(nullptr);
    DeallocateHWnd(FPumpWnd);
}

void TGDbGrid::Loaded() {
    FMaxFetchRows = MaxFetchRowsForScreenWidth(Screen ? Screen->Width() : 1024);
    TColumnsGrid::Loaded();
}

void TGDbGrid::SetMaxFetchRows(int Value) {
    if (Value == FMaxFetchRows)
        return;
    FMaxFetchRows = Value;
    if (Designing() && !Loading())
        Application->MessageBox(
                   "Pozor:\r\n\r\nProperty MaxFetchRows se nastavuje automaticky na Loaded gridu dle rozlišení "
                   "monitoru. Pokud někdo chce property nastavovat ručně, \r\nje nutno nastavení provádět "
                   "programově.",
                   "", MB_OK);
}

void TGDbGrid::SetGuptaOptions(TGuptaOptions Value) {
    if (Value == FGuptaOptions)
        return;
    if (!Value.Contains(goAutoCreateColumn))
        Value.Exclude(goAutoPopulate);
    if (Value.Contains(goForgetRows))
        Value.Exclude(goBackgroundFetch);
    FGuptaOptions = Value;
}

void TGDbGrid::SetEditMode(bool Value) {
    if (Value == FEditMode)
        return;
    FEditMode = Value;
    TGridOptions_ O = Options();
    if (Value) {
        O.Include(goEditing);
        O.Exclude(goRowSelect);
    } else {
        O.Exclude(goEditing);
        O.Include(goRowSelect);
    }
    O.Exclude(goAutomaticInsertRow);
    SetOptions(O);
}

bool TGDbGrid::IsEditing() { return FEditMode ? false : TColumnsGrid::IsEditing(); }

void TGDbGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TColumnsGrid::Notification(AComponent, Operation);
    if (Operation == opRemove && FDataSource && AComponent == FDataSource) {
        // A data source being freed is told of last, its own parts gone:
        // it has let its clients go, and nothing may be called in it.
        if (AComponent->ComponentState().Contains(csDestroying))
            FDataSource = nullptr;
        else
            SetDataSource(nullptr);
    }
    if (Operation == opRemove && FLayouts && AComponent == FLayouts)
        FLayouts = nullptr;
}

void TGDbGrid::SetDataSource(TGuptaDataSource* Value) {
    if (FDataSource) {
        FDataSource->RemoveLink(&FLink);
        if (FDataSource != Value)
            RemoveFreeNotification(FDataSource);
    }
    if (Value)
        Value->AddLink(&FLink);
    FDataSource = Value;
    if (Value)
        FreeNotification(Value);
}

TGuptaQueryZakl* TGDbGrid::Query() const { return FDataSource ? FDataSource->Query() : nullptr; }

bool TGDbGrid::HasActiveQuery() const {
    const TGuptaQueryZakl* Q = Query();
    return Q && Q->ResultSetMode && Q->Active;
}

TGuptaColumn* TGDbGrid::SourceField(const std::string& FieldName) {
    TGuptaQueryZakl* Q = Query();
    return Q ? &Q->FieldValue(FieldName) : nullptr;
}

TGuptaColumn* TGDbGrid::SourceFieldAt(int Index) {
    TGuptaQueryZakl* Q = Query();
    return Q && Index < Q->ColumnCount() ? Q->Columns(Index) : nullptr;
}

// ---- notices of the data source ----

void TGDbGrid::LinkStateChanged(TObject*) {
    if (FBackgroundActive)
        StopBackgroundFetch();
    TGuptaQueryZakl* Q = Query();
    if (Q && Q->Active) {
        if (!FGuptaOptions.Contains(goAutoCreateColumn))
            return;
        // The grid is filled even when building the columns failed; the
        // failure then reaches the code that opened the query.
        std::exception_ptr Failure;
        try {
            CreateColumnsFromQuery();
        } catch (...) {
            Failure = std::current_exception();
        }
        if (FGuptaOptions.Contains(goAutoPopulate))
            Populate();
        if (Failure)
            std::rethrow_exception(Failure);
        return;
    }
    for (int I = 0; I < ColumnCount(); ++I)
        GetColumn(I)->UnbindQueryColumn();
    if (FGuptaOptions.Contains(goAutoCreateColumn))
        ClearColumns();
}

void TGDbGrid::LinkColumnsDescribed(TObject*) {
    for (int I = 0; I < ColumnCount(); ++I)
        GetColumn(I)->BindQueryColumn();
}

// ---- columns ----

void TGDbGrid::BeforeCreateColumns() {
    if (!Query() || !FGuptaOptions.Contains(goAutoColumnROWID) || ListColumn()->Count() == 0)
        return;
    for (int I = 0; I < ListColumn()->Count(); ++I)
        if (ListColumn()->Get(I) == "ROWID")
            return;
    ListColumn()->Add("ROWID");
}

int TGDbGrid::ColumnWidth(int Length, const std::string& Name) {
    Canvas()->Font()->Assign(Font());
    TTextMetric Metric;
    GetTextMetrics(Canvas(), Metric);
    const int W = Canvas()->TextWidth("O");
    const int O = Metric.tmOverhang;
    return std::max((W - O) * Length + O + 4, (W - O) * static_cast<int>(Name.size()) + O + 4);
}

void TGDbGrid::CreateColumnsFromQuery() {
    if (!HasActiveQuery())
        throw EKel(24039);
    if (ColumnCount() > 0)
        throw EKel(24040);
    TGuptaQueryZakl* Q = Query();
    auto Names = std::make_unique<TStringList>();
    for (int I = 0; I < Q->ColumnCount(); ++I)
        if (const TGuptaColumn* C = Q->Columns(I))
            Names->Add(C->Name);
    // The widths, kinds and bindings reach the columns that exist even when
    // building them failed.
    std::exception_ptr Failure;
    try {
        SetListColumn(Names.get());
        SnapshotColumnOrder();
    } catch (...) {
        Failure = std::current_exception();
    }
    // Taken before any is hidden: a hidden column moves behind the visible ones.
    std::vector<TGridGColumn*> Built;
    for (int I = 0; I < Q->ColumnCount(); ++I)
        Built.push_back(GetColumn(I));
    for (int I = 0; I < Q->ColumnCount(); ++I) {
        TGridGColumn* Column = Built[static_cast<std::size_t>(I)];
        const TGuptaColumn* QueryColumn = Q->Columns(I);
        if (!Column || !QueryColumn)
            continue;
        // A column of no kind is as wide as the larger of its name and its
        // data, so that a number never shows as "###".
        const bool NoKind = Column->ActionCode() == TActionCode::acUnknown;
        Column->SetDisplayWidth(ColumnWidth(NoKind ? QueryColumn->DataLength : Column->MaxLength, QueryColumn->Name));
        // No saved layout shows the row identity again.
        if (Column->FieldName == "ROWID") {
            Column->SetVisible(false);
            Column->Configure = false;
        }
        if (NoKind) {
            Column->MaxLength = QueryColumn->DataLength;
            Column->DataKind = QueryColumn->DataType;
            Column->FieldName = QueryColumn->Name;
            Column->SetTitle(QueryColumn->Name);
        }
        // Bound by place: a join names two columns ID, and the second must
        // show its own values.
        Column->QueryColumnIndex = I;
    }
    LinkColumnsDescribed(FDataSource);
    if (Failure)
        std::rethrow_exception(Failure);
    ApplySavedLayout();
}

void TGDbGrid::ClearColumns() {
    std::exception_ptr Failure;
    try {
        // The user's widths and order are kept before the columns go.
        SaveLayout();
    } catch (...) {
        Failure = std::current_exception();
    }
    try {
        const TStringList Empty;
        SetListColumn(&Empty);
        SnapshotColumnOrder();
    } catch (...) {
        if (!Failure)
            Failure = std::current_exception();
    }
    ClearCellRows(FixedRows(), RowCount() - 1);
    SetRowCount(FixedRows() + 1);
    SetColWidths(FixedCols(), DefaultColWidth());
    HideEditor();
    if (Failure)
        std::rethrow_exception(Failure);
}

TBlinkPanel* TGDbGrid::FetchIndicator() const { return FFetchThread ? FFetchThread->Panel() : nullptr; }
