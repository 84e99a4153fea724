/*
 * Ties saved layouts to one grid and turns the owner's answers into configuration lookups. DoInit
 * fills the shared init record through OnInit; SelectValue, ScopeKey and GetLayoutNumber read that
 * record, so DoInit has to run before them. TNewCfgGrid adds the key prefix and picks whether
 * stored or default records go to ApplyColumns.
 */
#include "cCfgGrd.h"

#include "cConfig.h"

std::function<bool(TNewCfgGridBase* Layouts)> LayoutDialogHook;

TNewCfgGridBase::TNewCfgGridBase(TComponent* AOwner)
    : TComponent(AOwner), FInitRecord(std::make_unique<TInitCfg>()) {}

// The component's own end tells the grid, which may hold the layouts too;
// removing the notice here would keep that from it.
TNewCfgGridBase::~TNewCfgGridBase() = default;

void TNewCfgGridBase::SetGrid(TLayoutGrid* Value) {
    if (Value == FGrid)
        return;
    if (FGridComponent)
        FGridComponent->RemoveFreeNotification(this);
    FGrid = Value;
    FGridComponent = FGrid ? FGrid->LayoutComponent() : nullptr;
    if (FGridComponent)
        FGridComponent->FreeNotification(this);
}

void TNewCfgGridBase::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && FGridComponent && AComponent == FGridComponent) {
        FGrid = nullptr;
        FGridComponent = nullptr;
    }
}

void TNewCfgGridBase::InitLayout() { DoInit(cgsInit); }

void TNewCfgGridBase::DoInit(TCfgGridStatus Status) {
    if (!OnInit)
        throw EKel(23003);
    if (!FGrid)
        throw EKel(23004);
    TInitCfg& r = *FInitRecord;
    // The record's fields go in by reference, so an answer the owner leaves untouched keeps its
    // value from the DoInit before.
    OnInit(r.IDG, r.Idm, r.Dre, r.Year, r.Rada, r.KOp, Status);
}

TConfigOvl& TNewCfgGridBase::SelectValue(PIDG Desc, const std::string& UN) {
    const TInitCfg& r = *FInitRecord;
    if (UseExplicitScope) {
        // -1 means not set: an explicit scope needs all three ids, and one left out raises 23083.
        if (ScopeWorkstation == -1 || ScopeUser == -1 || ScopeCompany == -1)
            throw EKel(23083);
        return Config()->ParamFor(Desc, ScopeWorkstation, ScopeUser, ScopeCompany, r.Idm, r.Dre, r.Year, r.Rada,
                                  r.KOp, "", "", "", UN);
    }
    if (UN.empty())
        return Config()->Param(Desc, r.Idm, r.Dre, r.Year, r.Rada, r.KOp);
    return Config()->ParamEx(Desc, r.Idm, r.Dre, r.Year, r.Rada, r.KOp, "", "", "", UN);
}

std::string TNewCfgGridBase::ScopeKey() {
    const TInitCfg& r = *FInitRecord;
    std::string key;
    if (UseExplicitScope) {
        // The returned value is dropped. The call is made for its selection, since BuildScopeKey
        // is given no qualifiers of its own.
        SelectValue(r.IDG, "");
        Config()->BuildScopeKey(key);
    } else {
        Config()->KeyFor(r.IDG, r.Idm, r.Dre, r.Year, r.Rada, r.KOp, "", "", "", "", key);
    }
    return key;
}

int TNewCfgGridBase::GetLayoutNumber(const std::string& Prefix) {
    // The number of the layout in use is a separate value, kept under the descriptor Related to
    // the grid's, with Prefix as its UN.
    const PIDG numberDesc = FInitRecord->IDG ? FInitRecord->IDG->Related : nullptr;
    return SelectValue(numberDesc, Prefix).GetAsInteger();
}

bool TNewCfgGridBase::EditLayout() {
    DoInit(cgsSel);
    if (!LayoutDialogHook)
        throw EKel(23157);
    const bool changed = LayoutDialogHook(this);
    if (changed && FGrid)
        FGrid->LayoutChanged();
    return changed;
}

TNewCfgGrid::TNewCfgGrid(TComponent* AOwner) : TNewCfgGridBase(AOwner) {}

std::string TNewCfgGrid::GetLayoutName(TLayoutColumn* Column) {
    return std::string(Column->LayoutRec().ColumnName.Get());
}

std::string TNewCfgGrid::GetKeyPrefix() { return "G"; }

void TNewCfgGrid::InitLayout() {
    TNewCfgGridBase::InitLayout();
    // Only this call asks for the fallback; ApplyLayout just answers false when the layout shows
    // no column.
    ApplyColumns(GetLayoutNumber(GetKeyPrefix()), true, &TNewCfgGrid::StoredRecord, false);
}

bool TNewCfgGrid::ApplyLayout(int LayoutNo) {
    return ApplyColumns(LayoutNo, false, &TNewCfgGrid::StoredRecord, false);
}

bool TNewCfgGrid::ApplyDefaultLayout(int LayoutNo) {
    return ApplyColumns(LayoutNo, false, &TNewCfgGrid::DefaultRecord, true);
}
