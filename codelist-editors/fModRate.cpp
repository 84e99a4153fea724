/*
 * Edits the rate of one currency on one date, in the table named by the kind passed in. The
 * constructor lays out the edits and takes the key, LoadEntry fills them from the stored row,
 * FormShow decides by mode what can be typed, and bOkClick inserts a row or calls UpdateRate. The
 * date and currency remembered by LoadEntry are the row's identity for the update, so a change
 * goes to the row that was loaded, whatever the edits show.
 */
#include "fModRate.h"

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
#include "SysExceptions.h"
#include "SysUtils.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

namespace {

constexpr int kLabelTop = 8;
constexpr int kEditTop = 24;

// Read-only, button-face coloured and out of the tab order.
void Fix(TGuptaEdit* Edit) { SetEditReadOnlyColored(Edit, true, clBtnFace); }

// The descriptor's date as the edit holds dates, day.month.two-digit year;
// a date given with its whole year would not fit the edit. A text that is
// no date stays as given, for OK to refuse.
std::string ShownDate(const std::string& Given) {
    try {
        const TDateTime date = TextToDate(Given);
        // A zero date is handed back as given, since formatting it would show a day that nobody
        // entered.
        return date == 0 ? Given : FormatDateTime(ShortDateMask(), date);
    } catch (const EConvertError&) {
        return Given;
    }
}

}  // namespace

// FKind is a reference, so the kind passed in must outlive the form.
TFrmModifyRate::TFrmModifyRate(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear, const TRateEditorKind& AKind)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear), FKind(AKind) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(281);
    SetClientHeight(120);
    Panel1->SetHeight(72);
    sbStatusMessage->SetVisible(false);
    edKod = AddLabelledEdit({.LabelName = "Label1", .Caption = "Kód měny", .EditName = "edKod",
                             .Kind = TActionCode::acKDME, .Left = 8, .Top = kLabelTop, .Width = 92, .TabOrder = 0},
                            &Label1);
    edKU = AddLabelledEdit({.LabelName = "Label2", .Caption = FKind.RateCaption, .EditName = "edKU",
                            .Kind = TActionCode::acKU, .Left = 108, .Top = kLabelTop, .Width = 92, .TabOrder = 1},
                           &Label2);
    geKodNEW->SetBounds(8, kEditTop, 92, 19);
    geKodNEW->SetTabOrder(2);
    geKodText->SetBounds(8, kEditTop, 92, 19);
    geKodText->SetTabOrder(3);
    edDM = AddLabelledEdit({.LabelName = "Label3", .Caption = "Datum", .EditName = "edDM",
                            .Kind = TActionCode::acDM, .Left = 206, .Top = kLabelTop, .Width = 70, .TabOrder = 4},
                           &Label3);
    lNZKDME = PlaceControl<TLabel>(this, Panel1, "lNZKDME", 8, 48, 191, 13);
    // The buttons are placed from the right edge leftwards, each reading the left side of the one
    // before, so the order of these lines matters. With widths of 75, bStorno starts at 281 - 8 -
    // 75 = 198 and bOk at 198 - 8 - 75 = 115.
    const int right = 281 - 8;
    bStorno->SetBounds(right - bStorno->Width(), 10, bStorno->Width(), 25);
    bOk->SetBounds(bStorno->Left() - 8 - bOk->Width(), 10, bOk->Width(), 25);
    bPrejmenovani->SetBounds(bOk->Left() - 8 - bPrejmenovani->Width(), 10, bPrejmenovani->Width(), 25);
    KelSpeedButton1->SetBounds(8, 10, KelSpeedButton1->Width(), 25);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    edKod->OnValidateOk = [this](const std::string& Text, bool Validating) { edKodValidateOk(Text, Validating); };

    lNZKDME->SetCaption("");
    // Table() goes by the descriptor's code, so the kind's code must be set before a table name is
    // asked for.
    UseTableCode(FKind.TableCode);
    TakeKey(edKod, CzUpperCase(Key));
    RightsModule = FKind.TableCode;
    CheckInitialKey(edKod);
}

std::string TFrmModifyRate::Table() const {
    std::string table;
    RequireCiselnikEnvironment().GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
    return table;
}

// With MonthEnd set, 14.2.2024 is stored as 29.2.2024; otherwise the typed day is kept. The two
// kinds also read the text by different functions.
TDateTime TFrmModifyRate::StoredDate() const {
    const std::string text = edDM->Text();
    if (text.empty())
        return 0;
    return FKind.MonthEnd ? EndOfMonth(StrToDateDmy(text)) : TextToDate(text);
}

// Looks for the row by the descriptor's rate date and the upper-cased key. When there is none, the
// edits stay untouched and FLoadedDate remains 0, which UpdateRate takes as no row to change.
void TFrmModifyRate::LoadEntry() {
    try {
        qModify->SetDatabase(RequireCiselnikEnvironment().Database.get());
        qModify->SetOpen(false);
        qModify->SetSQL("SELECT DM, KDME, KU FROM " + Table() + " WHERE DM = " +
                        DateToSqlLiteral(TextToDate(Ciselnik->RateDate())) + " AND KDME = :bKDME");
        qModify->Prepare();
        qModify->ParamByName("bKDME").SetAsString(CzUpperCase(Key));
        if (qModify->Execute() == fsRow) {
            edKU->SetText(qModify->FieldByName("KU").GetAsString());
            // The stored values are kept, not the typed ones, because UpdateRate finds the row by
            // them.
            FLoadedDate = qModify->FieldByName("DM").AsDate();
            FLoadedCurrency = qModify->FieldByName("KDME").GetAsString();
            edDM->SetText(FormatDateTime(ShortDateMask(), FLoadedDate));
            lNZKDME->SetCaption(edKod->LookupValue(CzUpperCase(Key), "NZKDME", false, false));
        }
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        throw EKel(21190, &cause);
    }
}

void TFrmModifyRate::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    // The rate editors never rename: the button stays hidden.
    bPrejmenovani->SetEnabled(false);
    bPrejmenovani->SetVisible(false);
    switch (Mode) {
    // The modes differ in what is already given: 0 and 4 start in the date, 6 also opens the
    // currency, 11 fixes the date and asks for the currency, 12 fixes both and asks for the rate
    // alone.
    case 0:
    case 4:
        FocusControl(edDM);
        break;
    case 6:
        MakeEditable(edKod);
        FocusControl(edDM);
        break;
    case 11:
        MakeEditable(edKod);
        FocusControl(edKod);
        edDM->SetText(ShownDate(Ciselnik->RateDate()));
        Fix(edDM);
        break;
    case 12:
        Fix(edKod);
        edDM->SetText(ShownDate(Ciselnik->RateDate()));
        Fix(edDM);
        FocusControl(edKU);
        break;
    // The date belongs to the row's identity, so a change must not let it be typed over.
    case 1:
    case 8:
        MakeReadOnly(edDM);
        ShowKeyInPlaceOfCode();
        break;
    default:
        throw EKel(21191);
    }
}

void TFrmModifyRate::edKodValidateOk(const std::string&, bool) {
    lNZKDME->SetCaption(edKod->LookupValue("", "NZKDME", true, false));
}

void TFrmModifyRate::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    const std::vector<std::string> columns{"DM", "KDME", "KU"};
    // Runs before the check for an empty date, so StoredDate has to cope with an empty text; its 0
    // becomes an empty value.
    const TDateTime date = StoredDate();
    // The order must match the columns above; the rate is also picked out as values[2] for
    // UpdateRate.
    std::vector<std::string> values{date == 0 ? std::string() : DateToSqlLiteral(date), CzUpperCase(edKod->Text()),
                                    DecimalSeparatorToDot(edKU->Text())};
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    // A refusal leaves without setting mrOk and puts the focus in the edit that is missing.
    if (edDM->Text().empty()) {
        Inform("Hodnota datumu musí být vyplněna");
        FocusControl(edDM);
        return;
    }
    if (edKod->Text().empty()) {
        Inform("Hodnota kódu měny musí být vyplněna");
        FocusControl(edKod);
        return;
    }
    bool written = false;
    // Modes 11 and 12 are named beside NewMode because they insert a row as well.
    if (NewMode(Mode) || Mode == 11 || Mode == 12) {
        written = RequireCiselnikEnvironment().InsertRow(Ciselnik, columns, values, true);
    } else if (ChangeMode(Mode)) {
        Repaint();
        written = UpdateRate(values[2]);
    } else {
        SetModalResult(mrCancel);
        throw EKel(21192);
    }
    // When the write returns false, mrOk is not set and the typed values stay for another try.
    if (written)
        SetModalResult(mrOk);
}

// The engine's update finds a row by its first column and the old key; a
// rate is the row of its date and currency, so it is changed here.
bool TFrmModifyRate::UpdateRate(const std::string& Rate) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::string table = Table();
    qModify->SetDatabase(environment.Database.get());
    try {
        qModify->SetOpen(false);
        qModify->SetSQL("SELECT KU FROM " + table + " WHERE DM = :bDM AND KDME = :bKDME");
        qModify->Prepare();
        qModify->ParamByName("bDM").SetAsDate(FLoadedDate);
        qModify->ParamByName("bKDME").SetAsString(FLoadedCurrency);
        // The date is tested first, so with nothing loaded the query does not run at all. A row
        // that has disappeared since it was loaded ends in the same error, before an update that
        // would touch nothing.
        const bool found = FLoadedDate != 0 && qModify->Execute() == fsRow;
        qModify->SetOpen(false);
        if (!found)
            throw EKel(21043);
        qModify->SetSQL("UPDATE " + table + " SET KU = :bKU WHERE DM = :bDM AND KDME = :bKDME");
        qModify->Prepare();
        // The parameter is bound only when there is a rate, so an empty text is not sent for it.
        if (!Rate.empty())
            qModify->ParamByName("bKU").SetAsString(Rate);
        qModify->ParamByName("bDM").SetAsDate(FLoadedDate);
        qModify->ParamByName("bKDME").SetAsString(FLoadedCurrency);
        qModify->Execute();
        qModify->Commit();
    } catch (const EKel&) {
        // Passes the error for a row not found on unchanged, past the rollback and the reporting
        // below.
        throw;
    } catch (const std::exception& e) {
        // The rollback precedes the report, so the failed change is not left pending meanwhile. A
        // reported error returns false, which keeps bOkClick from setting mrOk; one the
        // environment does not take is thrown on with its cause.
        RollbackQuietly(*qModify);
        if (environment.ReportSqlError(e, FLoadedCurrency))
            return false;
        throw EKel(21043, e);
    }
    // Reached only after the commit, so the list is not invalidated for a change that failed.
    environment.InvalidateList(Ciselnik);
    return true;
}
