#pragma once
// Saved grid layouts: one user's widths, order, visibility, titles, money
// formats and edit modes of a grid's columns, kept as configuration values
// of data type 8 (one CFDXGRID row per column and layout number).
//
// The configuration store stands below the grids, so it sees a grid only
// through TLayoutGrid and its columns through TLayoutColumn; the columns grid
// implements both. Every read and write goes through Config().

#include "ActionCode.h"
#include "Classes.h"  // TComponent
#include "uCfgDef.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TConfigOvl;

// One column as the layouts see it. The column keeps LayoutRec and
// InitialOrder for the layouts; the grid sets the two user marks.
class TLayoutColumn {
public:
    virtual ~TLayoutColumn() = default;

    // The entry of the grid's field list at the column's index (EKel 24026).
    virtual std::string GetListColumnName() const = 0;
    virtual TActionCode ActionCode() const = 0;
    // The column takes part in saved layouts.
    virtual bool Configure() const = 0;
    virtual TDataType DataKind() const = 0;
    // Place among the visible columns.
    virtual int Index() const = 0;
    virtual int DisplayWidth() const = 0;
    virtual void SetDisplayWidth(int Value) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool Value) = 0;
    virtual void SetTitle(const std::string& Value) = 0;
    virtual void SetDisplayFormat(const std::string& Value) = 0;
    virtual void SetReadOnlyByConfig(bool Value) = 0;
    virtual void SetSkip(bool Value) = 0;
    // EKel 24098 for a hidden column or an index past the visible ones.
    virtual void MoveToIndex(int NewIndex, bool Notify) = 0;

    virtual TCfgColumnRec& LayoutRec() = 0;
    virtual int InitialOrder() const = 0;
    virtual void SetInitialOrder(int Value) = 0;
    virtual bool ResizedByUser() const = 0;
    virtual bool MovedByUser() const = 0;
    virtual void ClearUserMarks() = 0;
};

// The grid a layout is applied to.
class TLayoutGrid {
public:
    virtual ~TLayoutGrid() = default;

    // The component whose removal detaches the layouts.
    virtual TComponent* LayoutComponent() = 0;
    // The column list in the order of the grid's field list; nullptr outside.
    virtual int LayoutColumnCount() const = 0;
    virtual TLayoutColumn* LayoutColumn(int Index) = 0;
    // Every column, hidden ones included, in display order.
    virtual int LayoutOrderCount() const = 0;
    virtual TLayoutColumn* LayoutOrderAt(int Place) = 0;
    virtual void MoveInLayoutOrder(TLayoutColumn* Column, int Place) = 0;
    virtual bool LayoutPaintLock() const = 0;
    virtual void SetLayoutPaintLock(bool Locked) = 0;
    // After the layout dialog answered true.
    virtual void LayoutChanged() = 0;
};

// Why OnInit is asked.
enum TCfgGridStatus { cgsInit = 0, cgsSave = 1, cgsSel = 2, cgsName = 3 };

using TInit = std::function<void(PIDG& IDG, int& Idm, std::string& Dre, int& Year, std::string& Rada,
                                 std::string& KOp, TCfgGridStatus CfgGridStatus)>;

// The owner's six answers.
struct TInitCfg {
    PIDG IDG = nullptr;
    int Idm = 0;
    int Year = 0;
    std::string Dre;
    std::string Rada;
    std::string KOp;
};

class TNewCfgGridBase : public TComponent {
public:
    explicit TNewCfgGridBase(TComponent* AOwner);
    ~TNewCfgGridBase() override;

    virtual std::string GetLayoutName(TLayoutColumn* Column) = 0;
    virtual std::string GetKeyPrefix() = 0;
    virtual bool ApplyDefaultLayout(int LayoutNo) = 0;
    virtual bool ApplyLayout(int LayoutNo) = 0;
    virtual void InitLayout();

    // Runs the layout dialog through LayoutDialogHook (23157 without one).
    bool EditLayout();

    TLayoutGrid* Grid() const { return FGrid; }
    void SetGrid(TLayoutGrid* Value);
    const TInitCfg& InitRecord() const { return *FInitRecord; }

    bool EditGrid = false;
    bool Skip = false;
    bool UseExplicitScope = false;
    int ScopeWorkstation = -1;
    int ScopeUser = -1;
    int ScopeCompany = -1;
    TInit OnInit;
    std::function<void(bool Locked)> OnPaintLockChange;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Asks the owner for the scope (23003 without OnInit, 23004 without a grid).
    void DoInit(TCfgGridStatus Status);
    // Selects a value of Desc for the init record's qualifiers and UN.
    TConfigOvl& SelectValue(PIDG Desc, const std::string& UN);
    // The key RP of the grid descriptor for the init record, UN empty.
    std::string ScopeKey();
    int GetLayoutNumber(const std::string& Prefix);

    std::vector<TLayoutColumn*> VisibleColumns;
    std::unique_ptr<TInitCfg> FInitRecord;

private:
    TLayoutGrid* FGrid = nullptr;
    // The grid's component, kept: when told that it goes, the grid is no
    // longer whole enough to be asked for it.
    TComponent* FGridComponent = nullptr;
};

class TNewCfgGrid : public TNewCfgGridBase {
public:
    explicit TNewCfgGrid(TComponent* AOwner);

    std::string GetLayoutName(TLayoutColumn* Column) override;
    std::string GetKeyPrefix() override;
    bool ApplyDefaultLayout(int LayoutNo) override;
    bool ApplyLayout(int LayoutNo) override;
    void InitLayout() override;

    // Stores the layout in use when a column was resized or moved, or when
    // the layout has no rows yet.
    void SaveLayout();

private:
    using TRecordGetter = TCfgColumnRec (TNewCfgGrid::*)(TLayoutColumn* Column, int LayoutNo);

    bool ApplyColumns(int LayoutNo, bool FallBack, TRecordGetter Getter, bool IsDefault);
    TCfgColumnRec StoredRecord(TLayoutColumn* Column, int LayoutNo);
    TCfgColumnRec DefaultRecord(TLayoutColumn* Column, int LayoutNo);
    void ResolveRecord(TLayoutColumn* Column, TCfgColumnRec& Rec);
    void ApplyRecord(TLayoutColumn* Column, const TCfgColumnRec& Rec);
    void OrderVisibleColumns();
    bool NeedsSave(int LayoutNo);
    void SaveColumn(TLayoutColumn* Column, int LayoutNo);
};

// The layout dialog; no unit of the system installs one.
extern std::function<bool(TNewCfgGridBase* Layouts)> LayoutDialogHook;

// The money display format's rule: the decimals are the user's, the integer
// part follows the format. Stored "00" for "0.00"; loaded back as "0.00".
std::string MoneyFormatToStored(const std::string& Format);
std::string MoneyFormatFromStored(const std::string& Stored);
// The rule holds for a kind of a numeric money column and a record whose
// format is the user's (neither "Default", empty nor the integer part).
bool MoneyFormatRuleApplies(TActionCode Kind, const TCfgColumnRec& Rec);

// The column's name as a layout record holds it: at most 32 characters.
std::string LayoutColumnName(TLayoutColumn* Column);
