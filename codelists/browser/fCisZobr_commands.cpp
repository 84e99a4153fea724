// The browser's commands: New, Modify, Delete and Detail through the entry
// modifier, Refresh, Switch and Restore size; and the positioning by a
// composite sort key of the stock-card and compressed-address lists.
#include "fCisZobr.h"

#include "CGDataS.h"
#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "Grids__gcolumn.h"
#include "KelConvert.h"
#include "KelErrors.h"
#include "KelFiles.h"
#include "KelLook.h"
#include "Menus.h"
#include "SysStrings.h"
#include "SysUtils.h"
#include "Conversions.h"
#include "cQueryG.h"
#include "fCisInv.h"
#include "uCisEnv.h"
#include "uCisEnv_sql.h"
#include "uNewCis.h"
#include "uTCiseln.h"

namespace {

// The configuration context of the environment, kept and put back.
struct TConfigContext {
    PIDG IDG = nullptr;
    int IDM = 0;
    std::string DE;
    int RR = 0;
    std::string RD;
    std::string OP;
};

// The six values are read straight into the fields of the returned struct, so the caller holds its
// own copy for PutBack to hand over later.
TConfigContext KeepContext(const TCiselnikEnvironment& Environment) {
    TConfigContext context;
    Environment.GetConfigContext(context.IDG, context.IDM, context.DE, context.RR, context.RD, context.OP);
    return context;
}

void PutBack(TCiselnikEnvironment& Environment, const TConfigContext& Context) {
    Environment.SetConfigContext(Context.IDG, Context.IDM, Context.DE, Context.RR, Context.RD, Context.OP);
}

// "12;AB" gives "12". Text without a semicolon gives an empty string, not the whole text, so the
// caller then has no key.
std::string BeforeFirstSemicolon(const std::string& Text) {
    const std::size_t separator = Text.find(';');
    return separator == std::string::npos ? std::string() : Text.substr(0, separator);
}

}  // namespace

// Looks the key up in the list and goes to its record; -1 from the lookup means not found, and the
// old record number is used instead. FTargetRecord stays set afterwards, because RunEntryCommand
// posts it again for a new entry.
void TfZobrazeniCiselnikuA::PositionAfterChange(const std::string& Key, int RecNo) {
    TCiselnikEnvironment& environment = Environment();
    FTargetRecord = environment.LocateCode(FCiselnik, Key, true, false);
    if (FTargetRecord != -1) {
        grCiselnik->GoToRecord(FTargetRecord);
    } else {
        // After a deletion the old number can lie past the end. With record 9 the last of ten
        // deleted, count is 9 and the move goes to record 8; an empty list gives -1.
        const int count = environment.GetRecordCount(FCiselnik);
        grCiselnik->GoToRecord(RecNo <= count - 1 ? RecNo : count - 1);
    }
    GoToTargetRecord();
    SyncSearchEdit();
}

// Shared by New (0), Modify (1) and Delete (2). What the entry may change is kept first, the entry
// runs with its exception held, the state is put back and the list reopened, and only then is the
// record positioned.
void TfZobrazeniCiselnikuA::RunEntryCommand(int Mode) {
    TCiselnikEnvironment& environment = Environment();
    const TConfigContext context = KeepContext(environment);
    const bool isNew = Mode == 0;
    // These two lists take the module code and direction from the current row, so both columns
    // must be present. A missing one raises 24010 before the entry starts. A direction that is not
    // a number becomes 0.
    if (!isNew && (FCode == "OP" || FCode == "OPJDU")) {
        TGridGColumn* module = grCiselnik->ColumnByName("DE");
        TGridGColumn* direction = grCiselnik->ColumnByName("ATMD");
        if (!module || !direction)
            throw EKel(24010);
        FCiselnik->SetModuleCode(module->GetCellText(grCiselnik->Row()));
        FCiselnik->SetDirection(StrToIntDef(Trim(direction->GetCellText(grCiselnik->Row())), 0));
    }
    const bool skrepo = Mode == 1 && FCode == "SKREPO";
    // For a modify in SKREPO the row's own DMOD replaces the valid date while the entry runs. The
    // earlier date is kept here and restored before the list is reopened.
    const TDateTime validDate = FCiselnik->ValidDate();
    if (skrepo)
        FCiselnik->SetValidDate(StrToDateDmy(CellOfCurrentRow("DMOD")));
    // The result can be null; the entry is then skipped, but the list is still reopened and
    // positioned.
    std::unique_ptr<TCallModifyCiselnik> modifier = CreateModifyCiselnik(FCiselnik);
    // The record number has to be read before the list is reopened, as it is the fallback when the
    // key is not found.
    const int recNo = grCiselnik->GridRowToRecNo(grCiselnik->Row());
    // A new entry starts from the preset code if there is one; otherwise the key is the first cell
    // after the fixed columns of the current row.
    std::string key = isNew && !FPresetCode.empty() ? FPresetCode : grCiselnik->GetCells(grCiselnik->FixedCols(), grCiselnik->Row());
    // Copied up front so that a modify is positioned by the card it started from, whatever FCardId
    // holds later.
    const int cardIdBefore = FCardId;
    std::exception_ptr failure;
    try {
        if (modifier) {
            modifier->CardId = FCardId;
            modifier->Modify(key, Mode, environment.GetYear(), true);
            // A delete reads no result and keeps the key of the deleted row. The other modes take
            // the first of the result values, so a code changed during the entry is the one looked
            // for.
            if (Mode != 2) {
                std::string values;
                modifier->GetResultValues(values);
                key = BeforeFirstSemicolon(values);
            }
            // The new card's id comes back through the modifier and has to be taken before the
            // modifier is released.
            if (isNew)
                FCardId = modifier->CardId;
        }
    } catch (...) {
        // Held rather than passed on at once, because the valid date, the context and the list
        // still have to be restored.
        failure = std::current_exception();
    }
    // The list is put back in every case, then a failure goes on.
    modifier.reset();
    if (skrepo)
        FCiselnik->SetValidDate(validDate);
    PutBack(environment, context);
    // Comes after the date and context are back, so the list is reopened under the caller's
    // settings and not those of the entry.
    environment.ReopenList(FCiselnik);
    FormShow(this);
    // A failed entry ends here: the list is restored, but no positioning, focus change or posted
    // message follows.
    if (failure)
        std::rethrow_exception(failure);
    // A new or modified SKLKARS card is found by its id, through a message handled after this
    // method has returned. A delete in that list goes through PositionAfterChange like the other
    // lists.
    const bool byCard = Mode != 2 && FCode == "SKLKARS";
    if (byCard) {
        SetLocateText(IntToStr(isNew ? FCardId : cardIdBefore));
        PostMessage(Handle(), WM_CODELISTLOCATECARD, 0, 0);
    } else {
        PositionAfterChange(key, recNo);
    }
    ReturnFocus();
    // Mend: the card list is positioned by the card's sort value, which the
    // posted search finds; a target left from before would move it away
    // again (no target: no move in a card list).
    if (isNew)
        PostMessage(Handle(), WM_CODELISTGOTORECORD, 0, byCard ? -1 : FTargetRecord);
}

void TfZobrazeniCiselnikuA::miNOVAClick(TObject*) { RunEntryCommand(0); }
void TfZobrazeniCiselnikuA::miOPRAVAClick(TObject*) { RunEntryCommand(1); }
void TfZobrazeniCiselnikuA::miSMAZClick(TObject*) { RunEntryCommand(2); }

// Opens the entry in mode 3 on the current row. Unlike RunEntryCommand it neither keeps the
// context nor reopens or repositions the list.
void TfZobrazeniCiselnikuA::miDETAILClick(TObject*) {
    // Mend: Detail asks the browse right as the other entry commands do.
    if (!FBrowseAllowed)
        return;
    std::unique_ptr<TCallModifyCiselnik> modifier = CreateModifyCiselnik(FCiselnik);
    if (modifier)
        modifier->Modify(grCiselnik->GetCells(grCiselnik->FixedCols(), grCiselnik->Row()), 3, Environment().GetYear(),
                         true);
}

void TfZobrazeniCiselnikuA::miRefreshClick(TObject*) {
    if (grCiselnik->HasActiveQuery())
        grCiselnik->Requery();
}

void TfZobrazeniCiselnikuA::miPrepniClick(TObject* Sender) { bPrepniDAClick(Sender); }

void TfZobrazeniCiselnikuA::miObnovVelikostClick(TObject*) { RestoreOriginalSize(); }

void TfZobrazeniCiselnikuA::RestoreOriginalSize() {
    // A stored size of 0 means none was given; 492 by 224 is used instead, scaled like a stored
    // one.
    SetClientWidth(ScalePixels(FCiselnik->DialogWidth() == 0 ? 492 : FCiselnik->DialogWidth()));
    SetClientHeight(ScalePixels(FCiselnik->DialogHeight() == 0 ? 224 : FCiselnik->DialogHeight()));
    // Height() must be read after the client height is set. Address lists ask for 112 more.
    PlaceDropDown(this, Height() + (IsAddressList() ? 112 : 0), FSearchHandle);
    // The order matters: columns are reset, then the listed ones hidden, and the last column is
    // fitted to what remains.
    ResetColumns();
    HideListedColumns();
    FitLastColumn(grCiselnik);
}

// ---- positioning by a composite sort key ----

void TfZobrazeniCiselnikuA::LocateCardRecord() {
    if (!IsCardList())
        return;
    TCiselnikEnvironment& environment = Environment();
    try {
        environment.SetCurrentCiselnik(FCiselnik);
        const std::string select = Trim(FCiselnik->SelectColumns());
        // The statement is kept between calls and built again when the selected columns differ
        // from those it was prepared with, which FCardSelect remembers.
        if (!qSKL->IsCompiled() || FCardSelect != select) {
            FCardSelect = select;
            std::string table;
            environment.GetExpandedTemplate(table);
            std::string where = FCiselnik->Where().empty() ? std::string() : FCiselnik->Where() + " AND ";
            qSKL->SetSQL("SELECT " + select + " FROM " + table + " WHERE " + where + "IDKA = :1 AND RS = " +
                         cisenv::Literal(environment.StockSeries));
            qSKL->Prepare();
        }
        qSKL->ParamByNumber(1).SetAsString(FLocateText);
        qSKL->Execute();
        struct Sort {
            const char* Code;
            const char* Column;
        };
        // Pairs each card list with the column that leads its sort key. IDKA follows as the second
        // part, so cards sharing the same value can still be told apart.
        static constexpr Sort sorts[] = {{"SKLKARS", "KARTA"}, {"SKLKARSTK0", "TIKA0"}, {"SKLKARSTK1", "TIKA1"},
                                         {"SKLKARSCK", "CK"},     {"SKLKARSNZ", "NZKA"}};
        std::string column;
        for (const Sort& sort : sorts)
            if (FCode == sort.Code)
                column = sort.Column;
        // Values and column names are joined by the same separator in the same order. In SKLKARS,
        // a KARTA of "A10" with IDKA 57 gives "A10~57", looked up under "KARTA~IDKA".
        const std::string value = qSKL->FieldByName(column).GetAsString() + "~" + qSKL->FieldByName("IDKA").GetAsString();
        FTargetRecord = environment.LocateRowByColumns(FCiselnik, column + "~IDKA", value, "AA");
        GoToTargetRecord();
    } catch (const std::exception& e) {
        throw EKel(21199, e);
    }
}

void TfZobrazeniCiselnikuA::LocateAddressRecord() {
    if (FCode != "AD_COMPRESS_ONLY")
        return;
    TCiselnikEnvironment& environment = Environment();
    try {
        environment.SetCurrentCiselnik(FCiselnik);
        // Built on first use only; later calls just bind another address code. The list's own
        // condition is appended when it has one.
        if (!qSKL->IsCompiled()) {
            std::string table;
            environment.GetExpandedTemplate(table);
            std::string sql = "SELECT " + FCiselnik->SelectColumns() + " FROM " + table + " where AD = :1";
            if (!FCiselnik->Where().empty())
                sql += " and " + FCiselnik->Where();
            qSKL->SetSQL(sql);
            qSKL->Prepare();
        }
        qSKL->ParamByNumber(1).SetAsString(FLocateText);
        qSKL->Execute();
        // The address is found by its code, but the list is searched by ADUP first and AD second,
        // so both values are read from the row.
        const std::string value = qSKL->FieldByName("ADUP").GetAsString() + "~" + qSKL->FieldByName("AD").GetAsString();
        FTargetRecord = environment.LocateRowByColumns(FCiselnik, "ADUP~AD", value, "AA");
        GoToTargetRecord();
    } catch (const std::exception& e) {
        // The number tells which positioning failed, and the original exception is passed along as
        // its cause.
        throw EKel(21201, e);
    }
}
