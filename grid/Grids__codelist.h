#pragma once
// What a grid column uses of its code list: the options of the list's
// descriptor and the lookup engine with its browser. The code lists sit
// above the grid, so a column holds them through these interfaces; the
// program's start installs the services that make the real ones
// (SetGridCodeListServices). Without them a column's descriptor is a plain
// holder of the options and no column kind gets an engine.

#include "ActionCode.h"
#include "Classes.h"
#include "CodeListResult.h"
#include "uCfgDef.h"

#include <functional>
#include <memory>
#include <string>

class TControl;
class TGridGColumn;
class TWinControl;

// The descriptor of one code list, as far as the column reads and writes it.
class TGridCodeListDescriptor {
public:
    virtual ~TGridCodeListDescriptor() = default;
    virtual std::string TableCode() const = 0;
    virtual std::string Where() const = 0;
    virtual void SetWhere(const std::string& Value) = 0;
    virtual bool AutoOpen() const = 0;
    virtual bool OpenOnEnter() const = 0;
    // A typed value is not looked up in the list.
    virtual bool NoValueCheck() const = 0;
    // A value marked pending is not looked up again.
    virtual bool LookupOnly() const = 0;
    virtual bool InsertWithoutAsking() const = 0;
    virtual void SetColumnKind(Word Value) = 0;
    // The form's code-list button that goes with the cell; null when none.
    virtual TControl* CodeListButton() const = 0;
    virtual void SetCodeListButton(TControl* Button) = 0;

    // What a search window sets on the list of a value it asks for: the
    // order, the document evidence of the document types and operations,
    // and what the browser may do.
    virtual std::string OrderBy() const = 0;
    virtual void SetOrderBy(const std::string& Value) = 0;
    virtual void SetTypeDE(const std::string& Value) = 0;
    virtual void SetOperationDE(const std::string& Value) = 0;
    virtual void SetNoValueCheck(bool Value) = 0;
    virtual void SetLookupOnly(bool Value) = 0;
    virtual void SetAllowNew(bool Value) = 0;
    virtual void SetAllowModify(bool Value) = 0;
    virtual void SetAllowDelete(bool Value) = 0;
};

// The lookup engine of a column: one front of the shared code-list engine.
// A component, so that the column learns when it is freed.
class TGridCodeListEngine : public TComponent {
public:
    using TComponent::TComponent;
    virtual bool CreateBrowser(TGridCodeListDescriptor* Descriptor) = 0;
    virtual void SetCaption(const std::string& Caption) = 0;
    virtual void SetInitialADorIDKA(const std::string& Value) = 0;
    // Runs the browser modally over Edit.
    virtual void Execute(TWinControl* Edit, bool& Pending, TCiselnikResult& Result, std::string& Code) = 0;
    virtual int GetSelectedCardId() = 0;
    virtual std::string GetSelectedKey() = 0;
    virtual void CloseBrowser() = 0;
    virtual bool IsBrowserShown() = 0;
    virtual bool LocateCode(const std::string& Value, bool Prefix, bool Flag, TGridCodeListDescriptor* Descriptor,
                            bool OtherColumn) = 0;
    // Mode 4: a new entry whose key is Key; true when an entry was saved.
    virtual bool ModifyEntry(const std::string& Key, int Mode, TGridCodeListDescriptor* Descriptor, int Year,
                             bool Flag) = 0;
    virtual void SetYear(int Value) = 0;
    virtual void SetCompany(int Value) = 0;
    virtual void SetAddressSeries(const std::string& Value) = 0;
    virtual void SetStockSeries(const std::string& Value) = 0;
    virtual int GetYear() = 0;
    virtual std::string GetAddressSeries() = 0;
    virtual std::string GetStockSeries() = 0;
    // Rows of the opened list; -1 when there is no count.
    virtual int GetRecordCount(TGridCodeListDescriptor* Descriptor) = 0;
    virtual void InvalidateList(TGridCodeListDescriptor* Descriptor) = 0;
    virtual void OpenList(TGridCodeListDescriptor* Descriptor) = 0;
    virtual void ApplyConfiguredOptions(PIDG IDG, int IDM, const std::string& DRE, int ROK, const std::string& RADA,
                                        const std::string& KOP, TGridCodeListDescriptor* Descriptor) = 0;
    virtual void SetConfigContext(PIDG IDG, int IDM, const std::string& DRE, int ROK, const std::string& RADA,
                                  const std::string& KOP) = 0;
};

struct TGridCodeListServices {
    // The descriptor of a new column.
    std::function<std::unique_ptr<TGridCodeListDescriptor>()> MakeDescriptor;
    // The column-kind set-up: fills the column's descriptor for the kind,
    // gives the column an engine it owns when it has none
    // (SetCodeListEngine) and clears the descriptor's button; false when the
    // kind has no entry.
    std::function<bool(TGridGColumn* Column, TActionCode Kind)> SetupForKind;
    // The source files in which a kind without an entry has to be entered.
    std::string SetupSourceFiles;
};
void SetGridCodeListServices(TGridCodeListServices Services);
const TGridCodeListServices& GridCodeListServices();

// The descriptor a column has while no services are installed: the options
// as stored, no button.
class TPlainCodeListDescriptor : public TGridCodeListDescriptor {
public:
    std::string TableCode() const override { return FTableCode; }
    std::string Where() const override { return FWhere; }
    void SetWhere(const std::string& Value) override { FWhere = Value; }
    bool AutoOpen() const override { return FAutoOpen; }
    bool OpenOnEnter() const override { return FOpenOnEnter; }
    bool NoValueCheck() const override { return FNoValueCheck; }
    bool LookupOnly() const override { return FLookupOnly; }
    bool InsertWithoutAsking() const override { return FInsertWithoutAsking; }
    void SetColumnKind(Word Value) override { FColumnKind = Value; }
    TControl* CodeListButton() const override { return FButton; }
    void SetCodeListButton(TControl* Button) override { FButton = Button; }
    std::string OrderBy() const override { return FOrderBy; }
    void SetOrderBy(const std::string& Value) override { FOrderBy = Value; }
    void SetTypeDE(const std::string& Value) override { FTypeDE = Value; }
    void SetOperationDE(const std::string& Value) override { FOperationDE = Value; }
    void SetNoValueCheck(bool Value) override { FNoValueCheck = Value; }
    void SetLookupOnly(bool Value) override { FLookupOnly = Value; }
    void SetAllowNew(bool Value) override { FAllowNew = Value; }
    void SetAllowModify(bool Value) override { FAllowModify = Value; }
    void SetAllowDelete(bool Value) override { FAllowDelete = Value; }

    Word ColumnKind() const { return FColumnKind; }
    std::string FTableCode;
    std::string FWhere;
    bool FAutoOpen = false;
    bool FOpenOnEnter = false;
    bool FNoValueCheck = false;
    bool FLookupOnly = false;
    bool FInsertWithoutAsking = false;
    TControl* FButton = nullptr;
    std::string FOrderBy;
    std::string FTypeDE;
    std::string FOperationDE;
    bool FAllowNew = true;
    bool FAllowModify = true;
    bool FAllowDelete = true;

private:
    Word FColumnKind = 0;
};
