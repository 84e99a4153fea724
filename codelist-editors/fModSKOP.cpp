#include "fModSKOP.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uTCiseln.h"

namespace {

using A = TActionCode;

// P is a receipt, V an issue; any other text has no direction.
std::string GroupDirection(const std::string& letter) {
    const std::string upper = CzUpperCase(letter);
    return upper == "P" ? "1" : upper == "V" ? "-1" : "";
}

}  // namespace

TFrmModifySKOP::TFrmModifySKOP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(499);
    SetClientHeight(118);
    Panel1->SetHeight(81);
    sbStatusMessage->SetHeight(0);
    sbStatusMessage->SetVisible(false);
    pButton->SetHeight(37);
    bPrejmenovani->SetLeft(93);
    bOk->SetLeft(188);
    bStorno->SetLeft(284);
    KelSpeedButton1->SetLeft(380);
    // Help is F1's alone here.
    KelSpeedButton1->OnClick = nullptr;
    const struct {
        TLabel** Label;
        const char* Name;
        const char* Caption;
        int Left;
    } labels[] = {{&Label1, "Label1", "Skupina kódu", 16},
                  {&Label4, "Label4", "P/V", 88},
                  {&Label2, "Label2", "Název skupiny kódu P/V", 133},
                  {&Label3, "Label3", "Pořadové č.", 418}};
    for (const auto& item : labels) {
        *item.Label = PlaceControl<TLabel>(this, Panel1, item.Name, item.Left, 8, 120, 13);
        (*item.Label)->SetCaption(item.Caption);
    }
    const struct {
        TGuptaEdit** Edit;
        const char* Name;
        A Kind;
        int Left;
        int Width;
        int TabOrder;
    } edits[] = {{&edKod, "edKod", A::acSKOP, 16, 66, 2},
                 {&eATMD, "eATMD", A::acATMD_CISELNIK, 88, 41, 3},
                 {&edNazev, "edNazev", A::acNZSKOP, 133, 282, 4},
                 {&ePCSKOP, "ePCSKOP", A::acPCSKOP, 418, 66, 5}};
    for (const auto& item : edits) {
        auto* edit = PlaceControl<TGuptaEdit>(this, Panel1, item.Name, item.Left, 28, item.Width, 19);
        edit->SetActionCode(item.Kind);
        edit->AlwayAddUpdateData = false;
        edit->SetTabOrder(item.TabOrder);
        *item.Edit = edit;
    }
    geKodText->SetBounds(16, 28, 66, 19);
    geKodNEW->SetBounds(16, 52, 66, 19);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };
    bPrejmenovani->OnClick = [this](TObject* Sender) { bPrejmenovaniClick(Sender); };

    SavedTableCode = Ciselnik->TableCode();
    Ciselnik->SetTableCode("SKOP");
    // A proposed code stays whatever it holds: no initial key check.
    edKod->SetText(CzUpperCase(Key));
    RightsModule = "SKOP";
    geKodText->SetText(Key);
    geKodNEW->SetActionCode(edKod->ActionCode());
}

int TFrmModifySKOP::GetHelpNumber() { return 594; }

void TFrmModifySKOP::LoadEntry() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        qModify->SetDatabase(environment.Database.get());
        qModify->SetOpen(false);
        std::string table;
        environment.GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
        qModify->SetSQL("SELECT NZSKOP, PCSKOP, ATMD FROM " + table + " WHERE SKOP = :bSKOP AND ATMD = :bATMD");
        qModify->Prepare();
        qModify->ParamByName("bSKOP").SetAsString(Key);
        qModify->ParamByName("bATMD").SetAsInteger(Ciselnik->Direction());
        if (qModify->Execute() == fsRow) {
            edNazev->SetText(TrimRight(qModify->FieldByName("NZSKOP").GetAsString()));
            ePCSKOP->SetText(TrimRight(qModify->FieldByName("PCSKOP").GetAsString()));
            const std::string direction = TrimRight(qModify->FieldByName("ATMD").GetAsString());
            eATMD->SetText(direction == "-1" ? "V" : direction == "1" ? "P" : "");
            LoadedDirection = eATMD->Text();
            LoadedOrderNumber = ePCSKOP->Text();
        }
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        throw EKel(21392, &cause);
    }
}

void TFrmModifySKOP::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    switch (Mode) {
    case 0:
    case 4:
        FocusControl(edNazev);
        break;
    case 6:
        MakeEditable(edKod);
        FocusControl(edKod);
        break;
    case 1:
    case 8:
        MakeReadOnly(edKod);
        edKod->SetVisible(false);
        geKodText->SetVisible(true);
        MakeReadOnly(eATMD);
        FocusControl(edNazev);
        break;
    default:
        throw EKel(21391);
    }
    bPrejmenovani->SetEnabled(false);
}

void TFrmModifySKOP::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmMainCiselnik::FormClose(Sender, Action);
    Ciselnik->SetTableCode(SavedTableCode);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    environment.InvalidateList(Ciselnik);
    environment.AfterWrite();
}

void TFrmModifySKOP::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

void TFrmModifySKOP::bPrejmenovaniClick(TObject*) { BeginRename(edKod->ActionCode()); }

bool TFrmModifySKOP::OrderNumberTaken() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        qModify->SetDatabase(environment.Database.get());
        qModify->SetOpen(false);
        std::string table;
        environment.GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
        qModify->SetSQL("SELECT SKOP, ATMD FROM " + table + " WHERE PCSKOP = :bPCSKOP AND ATMD = :bATMD");
        qModify->Prepare();
        qModify->ParamByName("bPCSKOP").SetAsString(ePCSKOP->Text());
        qModify->ParamByName("bATMD").SetAsInteger(eATMD->Text() == "P" ? 1 : -1);
        const bool taken = qModify->Execute() == fsRow;
        qModify->SetOpen(false);
        return taken;
    } catch (const std::exception& cause) {
        throw EKel(21393, &cause);
    }
}

void TFrmModifySKOP::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::vector<std::string> columns{"SKOP", "ATMD", "NZSKOP", "PCSKOP"};
    std::vector<std::string> values{CzUpperCase(edKod->Text()), GroupDirection(eATMD->Text()), edNazev->Text(),
                                    ePCSKOP->Text()};
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    const auto refuseOrderNumber = [&] {
        environment.ReportSqlError(ESql805(805, "Kod již existuje."), CzUpperCase(ePCSKOP->Text()));
        FocusControl(ePCSKOP);
    };
    std::uint8_t operation = 0;
    if (NewMode(Mode)) {
        if (OrderNumberTaken())
            return refuseOrderNumber();
        if (environment.InsertRow(Ciselnik, columns, values, true))
            SetModalResult(mrOk);
    } else if (ChangeMode(Mode)) {
        operation = 1;
        Repaint();
        if (ePCSKOP->Text() != LoadedOrderNumber && OrderNumberTaken())
            return refuseOrderNumber();
        const std::string newCode = geKodNEW->Text();
        values[0] = newCode.empty() ? Key : CzUpperCase(newCode);
        // A changed code or direction is not written.
        const bool renamed = (!newCode.empty() && newCode != Key) || eATMD->Text() != LoadedDirection;
        if (!renamed && environment.UpdateRow(this, Ciselnik, columns, values, false, Key, true, true))
            SetModalResult(mrOk);
    } else {
        SetModalResult(mrCancel);
        throw EKel(21211);
    }
    NotifyCodeListChange(pchSKOP, operation, edKod->Text());
}
