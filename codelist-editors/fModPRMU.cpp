/*
 * Edits the pairing of a source account with a target account for one year. The year is shown as a
 * period name but stored as a number in RRRR, so loading and saving convert between the two.
 * Saving checks the year first, then both accounts within that year, and only then inserts or
 * updates the row.
 */
#include "fModPRMU.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "SysUtils.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uPeriods.h"
#include "uSqlBuild.h"
#include "uTCiseln.h"

namespace {

using A = TActionCode;

}  // namespace

TFrmModifyPRMU::TFrmModifyPRMU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(365);
    SetClientHeight(120);
    Panel1->SetHeight(81);
    sbStatusMessage->SetHeight(3);
    pButton->SetHeight(36);
    for (TKelSpeedButton* button : {bPrejmenovani, bOk, bStorno, KelSpeedButton1})
        button->SetTop(5);
    bPrejmenovani->SetLeft(40);
    bOk->SetLeft(160);
    bStorno->SetLeft(256);
    KelSpeedButton1->SetLeft(8);
    // The three columns are 112 apart and 92 wide, which leaves 20 between them. The table holds
    // the addresses of the fields, so the loop below can fill each label and edit.
    const struct {
        TLabel** Label;
        TGuptaEdit** Edit;
        const char* LabelName;
        const char* Caption;
        const char* Name;
        A Kind;
        int Left;
    } rows[] = {{&Label1, &edRRRR, "Label1", "Rok", "edRRRR", A::acOZUCOB_CIS, 24},
                {&Label2, &edKod, "Label2", "Zdrojový účet", "edKod", A::acUCSC, 136},
                {&Label3, &edUCTG, "Label3", "Cílový účet", "edUCTG", A::acUCTG, 248}};
    int tabOrder = 0;
    for (const auto& row : rows)
        *row.Edit = AddLabelledEdit({.LabelName = row.LabelName, .Caption = row.Caption, .EditName = row.Name,
                                     .Kind = row.Kind, .Left = row.Left, .Top = 16, .Width = 92,
                                     .TabOrder = tabOrder++},
                                    row.Label);
    // Both key edits take the left and width of the source account's column, since that account is
    // the key they stand for.
    geKodNEW->SetBounds(136, 56, 92, 19);
    geKodNEW->SetTabOrder(3);
    geKodText->SetBounds(136, 32, 92, 19);
    geKodText->SetTabOrder(4);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    UseTableCode("PRMU");
    TakeKey(edKod, CzUpperCase(Key));
    RightsModule = "PRMU";
    CheckInitialKey(edKod);
}

int TFrmModifyPRMU::GetHelpNumber() { return 608; }

// Follows the period in the edit, so the form's short year changes with what the user enters; the
// base's year applies only while the edit is empty.
int TFrmModifyPRMU::GetShortYear() {
    if (edRRRR->Text().empty())
        return TFrmBase::GetShortYear();
    return YearToTwoDigits(PeriodNameToYear(edRRRR->Text()));
}

// The key alone does not identify a row, as the same source account can be paired in several
// years. The year therefore comes from the descriptor's YearOverride. When no row is found the
// edits stay unchanged.
void TFrmModifyPRMU::LoadEntry() {
    LoadEntryWith(*qModify, 21190, [this](const std::string& Table) {
        qModify->SetSQL("SELECT RRRR, UCTG FROM " + Table + " WHERE RRRR = :bRRRR AND UCSC = :bUCSC");
        qModify->Prepare();
        qModify->ParamByName("bRRRR").SetAsInteger(Ciselnik->YearOverride);
        qModify->ParamByName("bUCSC").SetAsString(Key);
        if (qModify->Execute() == fsRow) {
            edUCTG->SetText(TrimRight(qModify->FieldByName("UCTG").GetAsString()));
            edRRRR->SetText(YearToPeriodName(qModify->FieldByName("RRRR").AsInteger()));
        }
    });
}

void TFrmModifyPRMU::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    bPrejmenovani->SetEnabled(false);
    // The year goes first, also with the code open; a change keeps it.
    if (ChangeMode(Mode))
        MakeReadOnly(edRRRR);
    ShowByMode(edRRRR, 21191, edRRRR, edUCTG);
}

void TFrmModifyPRMU::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    const int year = PeriodNameToYear(edRRRR->Text());
    const std::vector<std::string> columns{"RRRR", "UCSC", "UCTG"};
    std::vector<std::string> values{IntToStr(year), CzUpperCase(edKod->Text()), edUCTG->Text()};
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    // The lambda returns nothing, so each check below can show the message, move the focus and
    // leave the method in one statement.
    const auto refuse = [](const char* text, TGuptaEdit* edit) {
        Inform(text);
        FocusControl(edit);
    };
    if (edRRRR->Text().empty())
        return refuse("Hodnota roku musí být vyplněna", edRRRR);
    // The accounts are looked up in the year just entered, not in the year the form was opened
    // with, so an account that exists only in another year is refused.
    const int shortYear = YearToTwoDigits(year);
    if (!AccountExists(shortYear, edKod->Text()))
        return refuse("Nesprávně zadán zdrojový účet", edKod);
    if (!AccountExists(shortYear, edUCTG->Text()))
        return refuse("Nesprávně zadán cílový účet", edUCTG);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool written = false;
    if (NewMode(Mode)) {
        // The last argument commits the new row at once, whatever the descriptor says about
        // commits.
        written = environment.InsertRow(Ciselnik, columns, values, true);
    } else if (ChangeMode(Mode)) {
        Repaint();
        written = environment.UpdateRow(this, Ciselnik, columns, values, false, Key, true, true);
    } else {
        // A mode that neither adds nor changes a row ends as a cancel, set before the error leaves
        // the method.
        SetModalResult(mrCancel);
        throw EKel(21192);
    }
    // The OK result depends on the row having been written; a refused check returns earlier and
    // does not reach this point.
    if (written)
        SetModalResult(mrOk);
}
