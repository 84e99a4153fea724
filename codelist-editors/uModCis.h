#pragma once
// TModifyCiselnik, the code-list entry dispatcher: for a list's table code
// and a mode it checks the user's right, then opens the list's entry editor
// or deletes the entry itself, and announces every change through the
// change record of the list's kind. The dispatch table names, per table
// code, the editor, the delete's columns and where their values come from,
// the step that goes around the delete and the notice of the delete.

#include "ActionCode.h"
#include "uCfgDef_changes.h"
#include "uNewCis.h"

#include <span>
#include <string>
#include <vector>

class TCiselnik;
class TComponent;
class TFrmMainCiselnik;

// Where a value of a delete comes from.
enum class TDeleteValue : std::uint8_t {
    None,
    Key,
    EngineRA,           // the engine's address series
    EngineRS,           // the engine's warehouse series
    ModuleCode,         // the descriptor's module code
    MappedModuleCode,   // the same mapped REZ -> OBD, PPT -> OBV, PRS -> PRE
    OperationModule,    // the operation's register (or none, when no row has it)
    OperationDirection, // the descriptor's direction when -1 or 1, else none
    Direction,          // the descriptor's direction as decimal text
    FilterDate,         // the descriptor's date text as an SQL date
    FilterCode,         // the descriptor's rate-list code
    BankCode,           // the descriptor's SWIFT text
    YearOverride,       // the descriptor's year
    CardId,             // the descriptor's stock card
    ContextRA,          // the descriptor's address series
    ContextRS,          // the descriptor's warehouse series
    Empty,
    ValidFrom,          // the date of the key's row valid at the descriptor's date
};

// The steps around the editor and the delete.
enum class TDispatchStep : std::uint8_t {
    Common,
    TwoColumns,      // A: the editor gets the key and name column kinds
    KindCode,        // B: table code KDKZ001 while the routine runs
    EvidenceKind,    // C: the key must be in the open list
    PduKind,         // the document kind's own delete; no invalidation
    OwnQuestion,     // D: Q1 and the usage check (AD: and TestAD_ADFA)
    UsedQuestion,    // E: Q1 when asked, Q2 when used
    ChartOfAccounts, // F: the chart-of-accounts window
    Operation,       // G: register and direction of an operation
    DocumentType,    // H: the module code required and mapped
    Series,          // I: the module code required
    PduSeries,       // J: the module code required; table code RD
    StockCard,       // K
    PriceList,       // L
    CardSupplier,    // every mode requires the descriptor's card
    NoQuestion,      // the delete never asks
    Address,         // D, and a new address only when it may be made
};

using TEditorFactory = TFrmMainCiselnik* (*)(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor,
                                             int Mode, int Year, TActionCode KeyKind, TActionCode NameKind);

struct TDeleteColumn {
    const char* Column;
    TDeleteValue Value;
};

// A row names the fields it sets; the others keep the defaults below.
struct TDispatchRow {
    // The table codes of the row, separated by ",".
    const char* Codes;
    // The editor's class as the row names it, and the factory that makes
    // it; no factory: the editor is not there yet and the row answers as a
    // code without an editor.
    const char* Editor;
    TEditorFactory Factory = nullptr;
    // The column kinds handed to the editors of two columns.
    TActionCode KeyKind = TActionCode::acUnknown;
    TActionCode NameKind = TActionCode::acUnknown;
    // The delete's columns and their values.
    TDeleteColumn Delete[4] = {};
    TDispatchStep Step = TDispatchStep::Common;
    // The usage check's table code of steps D and E.
    const char* UsageCode = "";
    // The table code during the delete ("" = the descriptor's own): the code
    // of the table the rows are in, where the list's own code names none.
    const char* DeleteTableCode = "";
    // The change notice of the delete; Notice false: none.
    bool Notice = false;
    TParamChanged NoticeKind = pchAD;
};

// The dispatch table in its matching order.
std::span<const TDispatchRow> DispatchTable();
// The row whose codes hold the upper-cased table code; nullptr for none.
const TDispatchRow* FindDispatchRow(const std::string& TableCode);

class TModifyCiselnik : public TCallModifyCiselnik {
public:
    explicit TModifyCiselnik(TCiselnik* ADescriptor);
    // Leaves the descriptor's ConfirmDelete false.
    ~TModifyCiselnik() override;

    void GetResultValues(std::string& Text) override { Text = ResultValues; }
    void GetResultColumns(std::string& Text) override { Text = ResultColumns; }
    bool Modify(const std::string& Key, int Mode, int Year, bool ConfirmDelete) override;

    TCiselnik* Ciselnik;
    std::string TableCode;
    std::string ResultValues;
    std::string ResultColumns;

    bool ModifyStockCard(const std::string& Key, int Mode, int Year);
    bool ModifyPriceList(const std::string& Key, int Mode, int Year);
    // The price-list window of step L in mode 0, 4 or 1; true.
    bool OpenPriceList(const std::string& Key, int Mode);
    // Step F: the chart-of-accounts window as the modal editor of UR.
    bool ModifyChartOfAccounts(const std::string& Key, int Mode);

private:
    bool Dispatch(const TDispatchRow& Row, const std::string& Key, int Mode, int Year, bool ConfirmDelete);
    bool OpenEditor(const TDispatchRow& Row, const std::string& Key, int Mode, int Year);
    bool RunEditor(const TDispatchRow& Row, const std::string& Key, int Mode, int Year);
    bool DeleteEntry(const TDispatchRow& Row, const std::string& Key, int Year, bool ConfirmDelete);
    void DeleteValues(const TDispatchRow& Row, const std::string& Key, std::vector<std::string>& Columns,
                      std::vector<std::string>& Values);
    bool NoEditor();
    // The valid-from date, as the engine's date literal, of the key's row
    // valid at the descriptor's date; empty for the undated row.
    std::string ValidFromOf(const std::string& Key);
    // Steps I and J: a series deleted with its cash-desk rows and group row.
    bool DeleteSeries(const TDispatchRow& Row, const std::string& Key, const std::vector<std::string>& Columns,
                      const std::vector<std::string>& Values, bool ConfirmDelete);
};

// Makes the dispatcher of a descriptor: what the code-list engine's hook holds.
void ModifyCiselnikFactory(std::unique_ptr<TCallModifyCiselnik>& Modifier, TCiselnik* Descriptor);
