/*
 * Loads, checks and writes one currency's rate over a span of days. The constructor builds the
 * window and takes the list code from the descriptor. LoadEntry fills the edits and remembers the
 * row's ROWID in RateRowId, by which CheckRatePeriod tells the edited row from its neighbours and
 * ReplaceRate finds the row to delete. bOkClick first completes the date to, then runs the checks,
 * and only then inserts a new rate or replaces a changed one. The fill mode is read when the
 * window is shown and stored after the write.
 */
#include "fModKDKU.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelConvert.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelLook.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "SqlLiterals.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCfgDef_params.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

namespace {

// The module whose parameter 815 keeps the fill mode.
constexpr int kFillModeModule = 867;

// LoadFillMode and SaveFillMode both go through this reference, so the mode is read from and
// written to the same parameter item.
TConfigOvl& FillModeParam() { return Config()->Param(&IDG815, kFillModeModule, "", -1, "", ""); }

const char kPeriodTaken[] = "V zadaném období je již kurz zadán.";

}  // namespace

TFrmModifyKDKU::TFrmModifyKDKU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(499);
    SetClientHeight(166);
    Panel1->SetHeight(120);
    sbStatusMessage->SetVisible(false);
    edKod = AddLabelledEdit({.LabelName = "Label1", .Caption = "Kód měny", .EditName = "edKod",
                             .Kind = TActionCode::acKDMESC, .Left = 104, .Top = 8, .Width = 88},
                            &Label1);
    eDMOD = AddLabelledEdit({.LabelName = "Label2", .Caption = "Datum od", .EditName = "eDMOD",
                             .Kind = TActionCode::acDMODKULI, .Left = 8, .Top = 56, .Width = 88},
                            &Label2);
    eKDKULI = AddLabelledEdit({.LabelName = "Label3", .Caption = "Kurz. lístek", .EditName = "eKDKULI",
                               .Kind = TActionCode::acKDKULI_BEZCIS, .Left = 8, .Top = 8, .Width = 88},
                              &Label3);
    eDMDO = AddLabelledEdit({.LabelName = "Label4", .Caption = "Datum do", .EditName = "eDMDO",
                             .Kind = TActionCode::acDMDOKULI, .Left = 104, .Top = 56, .Width = 88},
                            &Label4);
    eKU = AddLabelledEdit({.LabelName = "Label5", .Caption = "Kurz", .EditName = "eKU",
                           .Kind = TActionCode::acKU, .Left = 200, .Top = 56, .Width = 100},
                          &Label5);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");
    geKodNEW->SetBounds(edKod->Left(), edKod->Top(), edKod->Width(), 19);
    geKodText->SetBounds(edKod->Left(), edKod->Top(), edKod->Width(), 19);
    RadioGroup1 = PlaceControl<TRadioGroup>(this, Panel1, "RadioGroup1", 316, 8, 175, 104);
    RadioGroup1->SetCaption(" Doplňovat datum do ");
    // Holds the addresses of the member pointers, so the loop below can store each new button in
    // its own member. Names and captions are paired by index and must keep the same order.
    const std::pair<TRadioButton**, const char*> buttons[] = {
        {&rbNedopln, "Nedoplňovat"}, {&rbTyden, "Konec týdne"}, {&rbMesic, "Konec měsíce"}, {&rbRok, "Konec roku"}};
    const char* names[] = {"rbNedopln", "rbTyden", "rbMesic", "rbRok"};
    int top = 20;
    for (std::size_t i = 0; i < 4; ++i) {
        *buttons[i].first = PlaceControl<TRadioButton>(this, RadioGroup1, names[i], 12, top, 150, 17);
        (*buttons[i].first)->SetCaption(buttons[i].second);
        // The four buttons stand 20 apart, at 20, 40, 60 and 80 inside the group.
        top += 20;
    }
    rbNedopln->SetChecked(true);
    edKod->SetTabOrder(0);
    eDMOD->SetTabOrder(1);
    eDMDO->SetTabOrder(2);
    eKU->SetTabOrder(3);
    RadioGroup1->SetTabOrder(4);
    geKodNEW->SetTabOrder(5);
    geKodText->SetTabOrder(6);
    eKDKULI->SetTabOrder(7);
    // The buttons are laid out from the right edge leftwards, 8 apart, so each position needs the
    // one before it. With both buttons 75 wide, bStorno would start at 491 - 75 = 416 and bOk at
    // 416 - 8 - 75 = 333.
    const int right = 499 - 8;
    bStorno->SetBounds(right - bStorno->Width(), 10, bStorno->Width(), 25);
    bOk->SetBounds(bStorno->Left() - 8 - bOk->Width(), 10, bOk->Width(), 25);
    bPrejmenovani->SetBounds(bOk->Left() - 8 - bPrejmenovani->Width(), 10, bPrejmenovani->Width(), 25);
    KelSpeedButton1->SetBounds(8, 10, KelSpeedButton1->Width(), 25);

    // Leaving the date from and clicking a radio button all end in FillDateTo. The handlers are
    // attached after rbNedopln got its initial check, so that check cannot reach them.
    eDMOD->OnExit = [this](TObject* Sender) { eDMODExit(Sender); };
    rbNedopln->OnClick = [this](TObject* Sender) { rbNedoplnClick(Sender); };
    rbTyden->OnClick = [this](TObject* Sender) { rbTydenClick(Sender); };
    rbMesic->OnClick = [this](TObject* Sender) { rbMesicClick(Sender); };
    rbRok->OnClick = [this](TObject* Sender) { rbRokClick(Sender); };

    UseTableCode("KULI");
    TakeKey(edKod, CzUpperCase(Key));
    RightsModule = "KULI";
    // The list code is shown but not editable. Saving reads it back from this edit, so it has to
    // be filled before bOkClick can run.
    eKDKULI->SetText(Ciselnik->FilterCode);
    SetEditReadOnlyColored(eKDKULI, true, clBtnFace);
    CheckInitialKey(edKod);
}

// Asks the environment for the name at each call. The name is joined into the SQL text, because a
// table name cannot be a bound parameter.
std::string TFrmModifyKDKU::Table() const {
    std::string table;
    RequireCiselnikEnvironment().GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
    return table;
}

// Finds the rate by list, currency and date from, the last taken from the descriptor's RateDate.
// When no row is found the edits keep their content and RateRowId stays as it was. Failures are
// passed on as EKel 21187 with their cause.
void TFrmModifyKDKU::LoadEntry() {
    try {
        qModify->SetDatabase(RequireCiselnikEnvironment().Database.get());
        qModify->SetOpen(false);
        qModify->SetSQL("SELECT ROWID, KDKULI, DMOD, DMDO, KDMESC, KDMETG, KU FROM " + Table() +
                        " WHERE KDKULI = :bKDKULI AND DMOD = " + DateToSqlLiteral(TextToDate(Ciselnik->RateDate())) +
                        " AND KDMESC = :bKDMESC");
        qModify->Prepare();
        qModify->ParamByName("bKDKULI").SetAsString(Ciselnik->FilterCode);
        qModify->ParamByName("bKDMESC").SetAsString(CzUpperCase(Key));
        if (qModify->Execute() == fsRow) {
            eDMOD->SetText(FormatDateTime(ShortDateMask(), qModify->FieldByName("DMOD").AsDate()));
            eDMDO->SetText(FormatDateTime(ShortDateMask(), qModify->FieldByName("DMDO").AsDate()));
            eKU->SetText(qModify->FieldByName("KU").GetAsString());
            // The row is remembered by ROWID and not by its key, since the user may change the
            // currency or the date from before saving.
            RateRowId = qModify->FieldByName("ROWID").GetAsString();
        }
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        throw EKel(21187, &cause);
    }
}

void TFrmModifyKDKU::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    // The rate editor never renames: the button stays hidden.
    bPrejmenovani->SetVisible(false);
    ShowByMode(eDMOD, 21188);
    LoadFillMode();
}

// Reads \"1\" as week, \"2\" as month and \"3\" as year. Any other text, an empty one included,
// selects no filling. SaveFillMode writes the same codes, so the two must be changed together.
void TFrmModifyKDKU::LoadFillMode() {
    const std::string mode = FillModeParam().GetAsString();
    if (mode == "1")
        rbTyden->SetChecked(true);
    else if (mode == "2")
        rbMesic->SetChecked(true);
    else if (mode == "3")
        rbRok->SetChecked(true);
    else
        rbNedopln->SetChecked(true);
}

// Starts from \"0\", which LoadFillMode reads back as no filling through its last branch.
void TFrmModifyKDKU::SaveFillMode() {
    std::string mode = "0";
    if (rbTyden->Checked())
        mode = "1";
    else if (rbMesic->Checked())
        mode = "2";
    else if (rbRok->Checked())
        mode = "3";
    FillModeParam().SetAsString(mode);
}

std::string TFrmModifyKDKU::FillText() const {
    TDateTime from = 0;
    try {
        from = StrToDateDmy(eDMOD->Text());
    } catch (const std::exception&) {
        return {};
    }
    if (rbTyden->Checked())
        return DateToTextY2(from + 7);
    if (rbMesic->Checked())
        return DateToTextY2(EndOfMonth(from));
    if (rbRok->Checked()) {
        int year = 0, month = 0, day = 0;
        DecodeDate(from, year, month, day);
        return DateToTextY2(EncodeDate(year, 12, 31));
    }
    return {};
}

// A date to that is already there is never overwritten. After the month button has filled it,
// clicking the year button changes nothing until the user empties the edit.
void TFrmModifyKDKU::FillDateTo() {
    if (eDMDO->Text().empty() && !eDMOD->Text().empty())
        eDMDO->SetText(FillText());
}

void TFrmModifyKDKU::eDMODExit(TObject*) { FillDateTo(); }

void TFrmModifyKDKU::rbNedoplnClick(TObject*) { FillDateTo(); }

void TFrmModifyKDKU::rbTydenClick(TObject*) { FillDateTo(); }

void TFrmModifyKDKU::rbMesicClick(TObject*) { FillDateTo(); }

void TFrmModifyKDKU::rbRokClick(TObject*) { FillDateTo(); }

// Each failed check shows its message, moves the focus to the edit concerned and returns before
// anything is written or the fill mode is stored.
void TFrmModifyKDKU::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    // Has to come before the values are collected, because they take the text of the date to.
    FillDateTo();
    const std::vector<std::string> columns{"KDKULI", "KDMESC", "DMOD", "DMDO", "KU", "KDMETG"};
    // The values stand in the order of the columns above, and InsertRow and the joined results get
    // both lists. A column added to one needs its value at the same place in the other.
    const std::vector<std::string> values{eKDKULI->Text(),
                                          CzUpperCase(edKod->Text()),
                                          DateToSqlLiteral(TextToDate(eDMOD->Text())),
                                          DateToSqlLiteral(TextToDate(eDMDO->Text())),
                                          DecimalSeparatorToDot(eKU->Text()),
                                          ""};
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    if (eDMOD->Text().empty()) {
        Inform("Hodnota datumu musí být vyplněna.");
        FocusControl(eDMOD);
        return;
    }
    if (eDMDO->Text().empty()) {
        Inform("Hodnota datumu musí být vyplněna.");
        FocusControl(eDMDO);
        return;
    }
    if (edKod->Text().empty()) {
        Inform("Hodnota kódu měny musí být vyplněna.");
        FocusControl(edKod);
        return;
    }
    // Equal dates pass, so a rate valid for a single day, such as 5.3. to 5.3., can be entered.
    if (StrToDateDmy(eDMDO->Text()) < StrToDateDmy(eDMOD->Text())) {
        Inform("Hodnota datumu od musí být menší než datum do.");
        FocusControl(eDMOD);
        return;
    }
    // CheckRatePeriod has already shown the message and set the focus when it returns false.
    if (!CheckRatePeriod())
        return;
    bool written = false;
    if (NewMode(Mode)) {
        written = RequireCiselnikEnvironment().InsertRow(Ciselnik, columns, values, true);
    } else if (ChangeMode(Mode)) {
        written = ReplaceRate();
    } else {
        // A mode that neither adds nor changes has nothing to write, so the window is cancelled
        // before the error is raised.
        SetModalResult(mrCancel);
        throw EKel(21189);
    }
    // ReplaceRate returns false after a reported SQL error. The result is then not set to mrOk
    // here.
    if (written)
        SetModalResult(mrOk);
    SaveFillMode();
}

// Every row of the select but the edited rate's counts: the edited row may
// come first and hide another.
bool TFrmModifyKDKU::AnotherRate(TGuptaQuery& Query, const std::string& Sql) {
    // The select must return ROWID and contain both :bKDMESC and :bKDKULI, as the common part
    // built in CheckRatePeriod does.
    Query.SetOpen(false);
    Query.SetSQL(Sql);
    Query.Prepare();
    Query.ParamByName("bKDMESC").SetAsString(CzUpperCase(edKod->Text()));
    Query.ParamByName("bKDKULI").SetAsString(eKDKULI->Text());
    bool another = false;
    // Stops at the first row that counts. With an empty RateRowId there is no edited row to leave
    // out, so the first row found is enough.
    for (std::uint8_t status = Query.Execute(); status == fsRow && !another; status = Query.FetchNext())
        another = RateRowId.empty() || Query.FieldByName("ROWID").GetAsString() != RateRowId;
    Query.SetOpen(false);
    return another;
}

// Needs both dates filled and readable, which bOkClick checks beforehand. Both ends of a period
// belong to it: beside a rate for 1.3. to 31.3., a new one may start on 1.4. but not on 31.3.
bool TFrmModifyKDKU::CheckRatePeriod() {
    if (edKod->Text().empty())
        return true;
    bool startsInside = false;
    bool meets = false;
    try {
        const std::string from = DateToSqlText(StrToDateDmy(eDMOD->Text()));
        const std::string to = DateToSqlText(StrToDateDmy(eDMDO->Text()));
        const std::string rows =
            "SELECT ROWID, KDKULI FROM " + Table() + " WHERE KDMESC = :bKDMESC AND KDKULI = :bKDKULI AND ";
        TqrWrk work;
        TGuptaQuery& query = *work.Query;
        query.SetResultSetMode(true);
        // Asks first whether the date from falls inside another period, then whether the periods
        // meet at all. Beside 1.3. to 31.3., a new 15.3. to 15.4. fails the first test. A new
        // 20.2. to 10.3. passes it but fails the second, as 1.3. <= 10.3. and 31.3. >= 20.2.
        startsInside = AnotherRate(query, rows + "DMOD <= " + from + " AND DMDO >= " + from);
        if (!startsInside)
            meets = AnotherRate(query, rows + "DMOD <= " + to + " AND DMDO >= " + from);
    } catch (const std::exception& cause) {
        throw EKel(21516, &cause);
    }
    if (!startsInside && !meets)
        return true;
    Inform(kPeriodTaken);
    // The focus goes to the date at fault: the date from when it lies in another period, otherwise
    // the date to, which reaches into or past one.
    FocusControl(startsInside ? eDMOD : eDMDO);
    return false;
}

// The texts are turned into SQL form before the query starts, so a failed conversion leaves the
// table untouched. The new row gets its own ROWID, so RateRowId no longer names the rate
// afterwards.
bool TFrmModifyKDKU::ReplaceRate() {
    const std::string currency = CzUpperCase(edKod->Text());
    const std::string from = DateToSqlLiteral(TextToDate(eDMOD->Text()));
    const std::string to = DateToSqlLiteral(TextToDate(eDMDO->Text()));
    const std::string rate = DecimalSeparatorToDot(eKU->Text());
    const std::string table = Table();
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    try {
        query.SetSQL("DELETE FROM " + table + " WHERE ROWID = :bROWID");
        query.Prepare();
        query.ParamByName("bROWID").SetAsString(RateRowId);
        query.Execute();
        query.SetSQL("INSERT INTO " + table + " (KDKULI, KDMESC, DMOD, DMDO, KU, KDMETG) VALUES (:bKDKULI, :bKDMESC, " +
                     from + ", " + to + ", :bKU, :bKDMETG)");
        query.Prepare();
        query.ParamByName("bKDKULI").SetAsString(eKDKULI->Text());
        query.ParamByName("bKDMESC").SetAsString(currency);
        if (!rate.empty())
            query.ParamByName("bKU").SetAsString(rate);
        query.ParamByName("bKDMETG").SetAsString("");
        query.Execute();
        // Commits only once both statements have run. Committing after the delete would lose the
        // rate if the insert failed.
        query.Commit();
    } catch (const std::exception& e) {
        // Brings the deleted row back before the error is reported or raised.
        RollbackQuietly(query);
        // A true answer means the error has been dealt with there, so the caller only learns that
        // nothing was written. Other errors go on as EKel 21517.
        if (RequireCiselnikEnvironment().ReportSqlError(e, eKDKULI->Text() + ", " + currency + ", " + from))
            return false;
        throw EKel(21517, e);
    }
    return true;
}
