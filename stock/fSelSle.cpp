/*
 * Builds a modal pick list in code and fills it when the window shows, with one database lookup
 * for each code in Methods. FWork holds the query that reads the table; the rows are gathered in
 * the in-memory FList, which feeds the grid. RS and Methods must be set before showing, because
 * FormShow uses both. OkAction copies the current row into MESL and NZMESL and then sets the modal
 * result, while FormDestroy detaches the grid before it frees the data.
 */
#include "fSelSle.h"

#include "BtnActionCode.h"
#include "CGDataS.h"
#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "Grids__gcolumn.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "cConfig.h"
#include "cMOQuery.h"
#include "cQueryG.h"
#include "uQueryDf.h"

TfrmSelSle::TfrmSelSle(TComponent* AOwner) : TFrmBase(AOwner, kIdm) {
    SetName("frmSelSle");
    SetCaption("Výběr slevy");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), 292, 343);

    pnButtons = PlaceControl<TPanel>(this, this, "pnButtons", 0, ClientHeight() - 33, ClientWidth(), 33);
    pnButtons->SetAlign(alBottom);
    pnButtons->SetCaption("");
    btnHelp = PlaceControl<TKelSpeedButton>(this, pnButtons, "btnHelp", 4, 4, 33, 25);
    btnHelp->SetActionCode(TBtnActionCode::bacHelp);
    // Measured from the right edge: 158 is two buttons of 75 with a gap of 4 after each, so
    // btnStorno starts at 79.
    btnOk = PlaceControl<TKelSpeedButton>(this, pnButtons, "btnOk", ClientWidth() - 158, 4, 75, 25);
    btnOk->SetActionCode(TBtnActionCode::bacOK);
    btnOk->SetHint("<Ctrl>+<Enter>");
    btnOk->SetShowHint(true);
    btnStorno = PlaceControl<TKelSpeedButton>(this, pnButtons, "btnStorno", ClientWidth() - 79, 4, 75, 25);
    btnStorno->SetActionCode(TBtnActionCode::bacStorno);
    btnStorno->SetHint("<Esc>");
    btnStorno->SetShowHint(true);

    grdMeSl = PlaceControl<TGDbGrid>(this, this, "grdMeSl", 0, 0, ClientWidth(), ClientHeight() - 33);
    grdMeSl->SetAlign(alClient);
    grdMeSl->SetFixedCols(0);
    grdMeSl->SetScrollBars(ssVertical);
    grdMeSl->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect, goAlwaysShowSelection});
    grdMeSl->SetGuptaOptions({goFeedbackFetch, goDataSetUpdate, goForgetRows});
    grdMeSl->SetMaxFetchRows(37);
    grdMeSl->Loaded();
    TStringList fields;
    fields.Add("MESL");
    fields.Add("NZMESL");
    grdMeSl->SetListColumn(&fields);
    // Columns are fetched by position, so 0 and 1 must follow the order in which the names were
    // added to fields.
    grdMeSlMESL = grdMeSl->GetColumn(0);
    grdMeSlNZMESL = grdMeSl->GetColumn(1);
    // The dictionary's kind MESL is the month; the columns hold a discount method.
    grdMeSlMESL->SetTitle("Metoda");
    grdMeSlNZMESL->SetTitle("Název metody slevy");
    grdMeSlMESL->SetDisplayWidth(64);
    grdMeSlNZMESL->SetDisplayWidth(202);
    for (TGridGColumn* column : {grdMeSlMESL, grdMeSlNZMESL})
        column->ReadOnly = true;
    grdMeSl->ApplyColumnWidths();
    grdMeSl->WriteTitles();

    btnOk->OnClick = [this](TObject*) { OkAction(); };
    btnStorno->OnClick = [this](TObject*) { CancelAction(); };
    btnHelp->OnClick = [this](TObject*) { ShowHelp(); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

TfrmSelSle::~TfrmSelSle() {
    // This body runs before the member FList is destroyed, so the grid lets go of the data source
    // while it still exists, even if FormDestroy did not run.
    if (grdMeSl)
        grdMeSl->SetDataSource(nullptr);
}

void TfrmSelSle::GetHelpIdm(int& HelpIdm) { HelpIdm = kHelpIdm; }

void TfrmSelSle::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    FWork = std::make_unique<TqrWrk>();
    FWork->Query->SetResultSetMode(true);
    FList = std::make_unique<TPopMemQuery>(this);
    grdMeSl->SetDataSource(FList->DataSource);
    std::string table;
    Config()->PhysicalTableName("SKLMESL", -1, table);
    const std::string sql = "SELECT MESL,NZMESL FROM " + table + " WHERE MESL=:bMESL AND RS=:bRS";
    TGuptaQuery& query = *FWork->Query;
    TQueryMemOnly& list = *FList->Query;
    list.PrepareSql(sql);
    query.SetSQL(sql);
    query.Prepare();
    // A null Methods leaves the list empty. One lookup per code keeps the caller's order: with P1
    // before C3, P1 is loaded first. A code whose lookup returns neither row status adds nothing.
    for (int i = 0; Methods && i < Methods->Count(); ++i) {
        query.ParamByName("bMESL").SetAsString(Methods->Get(i));
        query.ParamByName("bRS").SetAsString(RS);
        const std::uint8_t status = query.Execute();
        if (status == fsRow || status == fsRowStatus2)
            list.LoadRowsFrom(query);
    }
    query.SetOpen(false);
    list.Execute();
    grdMeSl->Populate();
    SetCaption(Caption() + ", řady SKL " + RS);
}

void TfrmSelSle::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    TFrmBase::FormKeyDown(Sender, Key, Shift);
    // Shift is not tested, so Enter accepts with or without Ctrl. Key is a reference; zeroing it
    // marks the key as used.
    if (Key == VK_RETURN) {
        Key = 0;
        OkAction();
    }
}

void TfrmSelSle::FormDestroy(TObject* Sender) {
    grdMeSl->SetDataSource(nullptr);
    FList.reset();
    FWork.reset();
    TFrmBase::FormDestroy(Sender);
}

void TfrmSelSle::OkAction() {
    // With no row to choose, OK does nothing and the window stays open; only Storno or closing
    // ends it.
    if (!FList || !FList->Query || FList->Query->RowCount() <= 0)
        return;
    grdMeSl->RefreshCurrentRow();
    MESL = FList->Query->FieldByName("MESL").GetAsString();
    NZMESL = FList->Query->FieldByName("NZMESL").GetAsString();
    SetModalResult(mrOk);
}

void TfrmSelSle::CancelAction() { SetModalResult(mrCancel); }
