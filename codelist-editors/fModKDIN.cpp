#include "fModKDIN.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uTCiseln.h"

namespace {

TGuptaEdit* AddEdit(TfrmModifyKDIN* form, const char* name, TActionCode kind, int left, int width, int tabOrder) {
    auto* edit = PlaceControl<TGuptaEdit>(form, form->Panel1, name, left, 32, width, 19);
    edit->SetActionCode(kind);
    edit->AlwayAddUpdateData = false;
    edit->SetTabOrder(tabOrder);
    return edit;
}

}  // namespace

TfrmModifyKDIN::TfrmModifyKDIN(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníků");
    SetClientWidth(524);
    SetClientHeight(118);
    Panel1->SetHeight(81);
    const struct {
        const char* Name;
        const char* Caption;
        int Left;
    } labels[] = {{"Label1", "Kód", 11}, {"Label2", "Typ instituce", 86}, {"Label3", "Čsl.kód instituce", 161},
                  {"Label4", "Název instituce", 286}};
    for (const auto& item : labels)
        PlaceControl<TLabel>(this, Panel1, item.Name, item.Left, 15, 120, 13)->SetCaption(item.Caption);
    edKod = AddEdit(this, "edKod", TActionCode::acKDIN_CIS1, 11, 71, 2);
    edTPIN = AddEdit(this, "edTPIN", TActionCode::acTPIN_CIS, 85, 71, 3);
    edKDINCS = AddEdit(this, "edKDINCS", TActionCode::acKDINCS, 160, 122, 4);
    edNZKDIN = AddEdit(this, "edNZKDIN", TActionCode::acNZKDIN, 286, 229, 5);
    geKodText->SetBounds(11, 32, 71, 19);
    geKodNEW->SetBounds(10, 56, 71, 19);
    sbStatusMessage->SetVisible(false);
    sbStatusMessage->SetHeight(5);
    pButton->SetHeight(32);
    bPrejmenovani->SetLeft(122);
    bOk->SetLeft(217);
    bStorno->SetLeft(313);
    KelSpeedButton1->SetLeft(409);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };

    SavedTableCode = Ciselnik->TableCode();
    Ciselnik->SetTableCode("KDIN");
    edKod->SetText(CzUpperCase(Key));
    RightsModule = "KDIN";
    geKodText->SetText(Key);
    geKodNEW->SetActionCode(edKod->ActionCode());
    CheckInitialKey(edKod);
}

int TfrmModifyKDIN::GetHelpNumber() { return 446; }

void TfrmModifyKDIN::LoadEntry() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        qModify->SetDatabase(environment.Database.get());
        qModify->SetOpen(false);
        std::string table;
        environment.GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
        qModify->SetSQL("SELECT TPIN, KDINCS, NZKDIN FROM " + table + " WHERE KDIN = :bKDIN");
        qModify->Prepare();
        qModify->ParamByName("bKDIN").SetAsString(Key);
        if (qModify->Execute() == fsRow) {
            edTPIN->SetText(TrimRight(qModify->FieldByName("TPIN").GetAsString()));
            edKDINCS->SetText(TrimRight(qModify->FieldByName("KDINCS").GetAsString()));
            edNZKDIN->SetText(qModify->FieldByName("NZKDIN").GetAsString());
        }
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        throw EKel(21187, &cause);
    }
}

void TfrmModifyKDIN::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    bPrejmenovani->SetVisible(false);
    MakeReadOnly(edTPIN);
    if (Mode == 0 || Mode == 4) {
        edTPIN->SetText(Ciselnik->PresetText);
        FocusControl(edKDINCS);
    } else if (Mode == 6) {
        MakeEditable(edKod);
        FocusControl(edKod);
        edTPIN->SetText(Ciselnik->PresetText);
    } else if (ChangeMode(Mode)) {
        MakeReadOnly(edKod);
        edKod->SetVisible(false);
        geKodText->SetVisible(true);
        FocusControl(edKDINCS);
    } else {
        throw EKel(21188);
    }
}

void TfrmModifyKDIN::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmMainCiselnik::FormClose(Sender, Action);
    Ciselnik->SetTableCode(SavedTableCode);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    environment.InvalidateList(Ciselnik);
    environment.AfterWrite();
    Action = caFree;
}

void TfrmModifyKDIN::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

void TfrmModifyKDIN::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    std::vector<std::string> columns{"KDIN", "TPIN", "KDINCS", "NZKDIN"};
    std::vector<std::string> values{CzUpperCase(edKod->Text()), edTPIN->Text(), edKDINCS->Text(), edNZKDIN->Text()};
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool written = false;
    std::uint8_t operation = 0;
    if (NewMode(Mode)) {
        // The fixed flags of an institution are set when it is made; a
        // change leaves them as they are stored.
        columns.insert(columns.end(), {"ATBL", "SAZN"});
        values.insert(values.end(), {"N", "A"});
        ResultValues = JoinValues(values);
        ResultColumns = JoinValues(columns);
        written = environment.InsertRow(Ciselnik, columns, values, true);
    } else if (ChangeMode(Mode)) {
        operation = 1;
        ResultValues = JoinValues(values);
        ResultColumns = JoinValues(columns);
        Repaint();
        const std::string newCode = geKodNEW->Text();
        values[0] = newCode.empty() ? Key : CzUpperCase(newCode);
        written = environment.UpdateRow(this, Ciselnik, columns, values, !newCode.empty() && newCode != Key, Key,
                                        true, true);
    } else {
        SetModalResult(mrCancel);
        throw EKel(21189);
    }
    if (!written)
        return;
    SetModalResult(mrOk);
    NotifyCodeListChange(pchKDIN, operation, edKod->Text());
    WritePchEmployees(environment.GetCompany(), 0);
    Config()->NotifyChange(pchZAM);
}
