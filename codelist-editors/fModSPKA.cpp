#include "fModSPKA.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uTCiseln.h"

TfrmModifySPKA::TfrmModifySPKA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníků");
    SetClientWidth(375);
    SetClientHeight(97);
    Panel1->SetHeight(60);
    Label1 = PlaceControl<TLabel>(this, Panel1, "Label1", 8, 8, 120, 13);
    Label1->SetCaption("Specifikace karty");
    eSPKA = PlaceControl<TGuptaEdit>(this, Panel1, "eSPKA", 8, 26, 358, 19);
    eSPKA->SetActionCode(TActionCode::acSPKA_CISELNIK);
    eSPKA->AlwayAddUpdateData = false;
    eSPKA->SetTabOrder(0);
    sbStatusMessage->SetVisible(false);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");
    bStorno->SetLeft(375 - 8 - bStorno->Width());
    bOk->SetLeft(bStorno->Left() - 8 - bOk->Width());

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };

    SavedTableCode = Ciselnik->TableCode();
    Ciselnik->SetTableCode("SKLSPKA");
    eSPKA->SetText(CzUpperCase(Key));
    bPrejmenovani->SetVisible(false);
    StoredKZMJ = "0";
    RightsModule = "SPK";
    CheckInitialKey(eSPKA);
}

void TfrmModifySPKA::LoadEntry() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        qModify->SetDatabase(environment.Database.get());
        qModify->SetOpen(false);
        std::string table;
        environment.GetTableName(UpperCase(Ciselnik->TableCode()), nullptr, table);
        qModify->SetSQL("SELECT KZMJ FROM " + table + " WHERE IDKA = :bIDKA AND SPKA = :bSPKA AND RS = :bRS");
        qModify->Prepare();
        qModify->ParamByName("bIDKA").SetAsInteger(Ciselnik->CardId);
        qModify->ParamByName("bSPKA").SetAsString(CzUpperCase(eSPKA->Text()));
        qModify->ParamByName("bRS").SetAsString(environment.StockSeries);
        if (qModify->Execute() == fsRow)
            StoredKZMJ = qModify->FieldByName("KZMJ").GetAsString();
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        throw EKel(21187, &cause);
    }
}

int TfrmModifySPKA::GetHelpNumber() { return 311; }

bool TfrmModifySPKA::CheckRight() { return false; }

void TfrmModifySPKA::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    bPrejmenovani->SetEnabled(false);
    // Without the rename right a changed text would still rename the
    // card's SPKA entry: in the change modes it is shown only.
    if (ChangeMode(Mode))
        MakeReadOnly(eSPKA);
    else
        FocusControl(eSPKA);
}

void TfrmModifySPKA::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmMainCiselnik::FormClose(Sender, Action);
    Ciselnik->SetTableCode(SavedTableCode);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    environment.InvalidateList(Ciselnik);
    environment.AfterWrite();
}

void TfrmModifySPKA::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

void TfrmModifySPKA::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::vector<std::string> columns{"SPKA", "IDKA", "KZMJ", "RS"};
    const std::vector<std::string> values{CzUpperCase(eSPKA->Text()), IntToStr(Ciselnik->CardId), StoredKZMJ,
                                          environment.StockSeries};
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    bool written = false;
    std::uint8_t operation = 0;
    if (NewMode(Mode)) {
        written = environment.InsertRow(Ciselnik, columns, values, true);
    } else if (ChangeMode(Mode)) {
        operation = 1;
        Repaint();
        written = environment.UpdateRow(this, Ciselnik, columns, values, values[0] != Key, Key, true, true);
    } else {
        SetModalResult(mrCancel);
        throw EKel(21189);
    }
    if (!written)
        return;
    SetModalResult(mrOk);
    NotifyCodeListChange(pchSPKA, operation, eSPKA->Text());
}
