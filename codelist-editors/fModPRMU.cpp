#include "fModPRMU.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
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
    for (const auto& row : rows) {
        *row.Label = PlaceControl<TLabel>(this, Panel1, row.LabelName, row.Left, 16, 92, 13);
        (*row.Label)->SetCaption(row.Caption);
        auto* edit = PlaceControl<TGuptaEdit>(this, Panel1, row.Name, row.Left, 32, 92, 19);
        edit->SetActionCode(row.Kind);
        edit->AlwayAddUpdateData = false;
        edit->SetTabOrder(tabOrder++);
        *row.Edit = edit;
    }
    geKodNEW->SetBounds(136, 56, 92, 19);
    geKodNEW->SetTabOrder(3);
    geKodText->SetBounds(136, 32, 92, 19);
    geKodText->SetTabOrder(4);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };

    SavedTableCode = Ciselnik->TableCode();
    Ciselnik->SetTableCode("PRMU");
    edKod->SetText(CzUpperCase(Key));
    RightsModule = "PRMU";
    geKodText->SetText(Key);
    geKodNEW->SetActionCode(edKod->ActionCode());
    CheckInitialKey(edKod);
}

int TFrmModifyPRMU::GetHelpNumber() { return 608; }

int TFrmModifyPRMU::GetShortYear() {
    if (edRRRR->Text().empty())
        return TFrmBase::GetShortYear();
    return YearToTwoDigits(PeriodNameToYear(edRRRR->Text()));
}

void TFrmModifyPRMU::LoadEntry() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        qModify->SetDatabase(environment.Database.get());
        qModify->SetOpen(false);
        std::string table;
        environment.GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
        qModify->SetSQL("SELECT RRRR, UCTG FROM " + table + " WHERE RRRR = :bRRRR AND UCSC = :bUCSC");
        qModify->Prepare();
        qModify->ParamByName("bRRRR").SetAsInteger(Ciselnik->YearOverride);
        qModify->ParamByName("bUCSC").SetAsString(Key);
        if (qModify->Execute() == fsRow) {
            edUCTG->SetText(TrimRight(qModify->FieldByName("UCTG").GetAsString()));
            edRRRR->SetText(YearToPeriodName(qModify->FieldByName("RRRR").AsInteger()));
        }
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        throw EKel(21190, &cause);
    }
}

void TFrmModifyPRMU::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    bPrejmenovani->SetEnabled(false);
    switch (Mode) {
    case 0:
    case 4:
        FocusControl(edRRRR);
        break;
    case 6:
        MakeEditable(edKod);
        FocusControl(edRRRR);
        break;
    case 1:
    case 8:
        MakeReadOnly(edRRRR);
        MakeReadOnly(edKod);
        edKod->SetVisible(false);
        geKodText->SetVisible(true);
        FocusControl(edUCTG);
        break;
    default:
        throw EKel(21191);
    }
}

void TFrmModifyPRMU::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmMainCiselnik::FormClose(Sender, Action);
    Ciselnik->SetTableCode(SavedTableCode);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    environment.InvalidateList(Ciselnik);
    environment.AfterWrite();
}

void TFrmModifyPRMU::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

void TFrmModifyPRMU::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    const int year = PeriodNameToYear(edRRRR->Text());
    const std::vector<std::string> columns{"RRRR", "UCSC", "UCTG"};
    std::vector<std::string> values{IntToStr(year), CzUpperCase(edKod->Text()), edUCTG->Text()};
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    const auto refuse = [](const char* text, TGuptaEdit* edit) {
        ShowMessageDlg(text, "", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
        FocusControl(edit);
    };
    if (edRRRR->Text().empty())
        return refuse("Hodnota roku musí být vyplněna", edRRRR);
    const int shortYear = YearToTwoDigits(year);
    if (!AccountExists(shortYear, edKod->Text()))
        return refuse("Nesprávně zadán zdrojový účet", edKod);
    if (!AccountExists(shortYear, edUCTG->Text()))
        return refuse("Nesprávně zadán cílový účet", edUCTG);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool written = false;
    if (NewMode(Mode)) {
        written = environment.InsertRow(Ciselnik, columns, values, true);
    } else if (ChangeMode(Mode)) {
        Repaint();
        written = environment.UpdateRow(this, Ciselnik, columns, values, false, Key, true, true);
    } else {
        SetModalResult(mrCancel);
        throw EKel(21192);
    }
    if (written)
        SetModalResult(mrOk);
}
