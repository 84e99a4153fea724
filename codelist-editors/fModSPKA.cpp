/*
 * Edits one SPKA entry of a stock card in a dialog with a single edit, whose text is itself the
 * key. The constructor fills the edit from the key, LoadEntry fetches the stored KZMJ into
 * StoredKZMJ, and bOkClick writes that value back beside the text, the card and the series. The
 * load therefore has to come before OK on an existing entry, or the "0" set in the constructor is
 * written instead.
 */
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
    // The buttons are laid out from the right edge, Storno first because bOk reads its Left. With
    // buttons 75 wide, Storno stands at 292 and OK at 209.
    bStorno->SetLeft(375 - 8 - bStorno->Width());
    bOk->SetLeft(bStorno->Left() - 8 - bOk->Width());

    UseTableCode("SKLSPKA");
    eSPKA->SetText(CzUpperCase(Key));
    bPrejmenovani->SetVisible(false);
    // Stays in force for a new entry and when the load finds no row.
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
        // A std::exception from any step above, the environment and the table name included,
        // leaves as EKel 21187 with its cause attached.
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

void TfrmModifySPKA::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::vector<std::string> columns{"SPKA", "IDKA", "KZMJ", "RS"};
    // The order follows columns. The text must stay first, because values[0] is compared with Key
    // below to tell a rename: Key "AB1" and the typed "ab1" give equal strings, so no rename.
    const std::vector<std::string> values{CzUpperCase(eSPKA->Text()), IntToStr(Ciselnik->CardId), StoredKZMJ,
                                          environment.StockSeries};
    // Set before the write, so the typed row is in the results even when WriteByMode answers
    // false.
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    // The card's SPKA code is renamed by its own edit.
    if (WriteByMode(columns, values, 21189, values[0] != Key))
        NotifyCodeListChange(pchSPKA, NoticeOperation(), eSPKA->Text());
}
