#include "fModZSA.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uTCiseln.h"

TFrmModifyZakStrAkce::TFrmModifyZakStrAkce(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik,
                                           int AMode, TActionCode ACodeKind, TActionCode ANameKind, int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(465);
    SetClientHeight(132);
    Panel1->SetHeight(73);
    lbKod = PlaceControl<TLabel>(this, Panel1, "lbKod", 8, 8, 69, 13);
    lbKod->SetAutoSize(false);
    lbKod->SetCaption("");
    lbNazev = PlaceControl<TLabel>(this, Panel1, "lbNazev", 110, 8, 309, 13);
    lbNazev->SetAutoSize(false);
    lbNazev->SetCaption("");
    edKod = PlaceControl<TGuptaEdit>(this, Panel1, "edKod", 7, 29, 98, 19);
    edKod->SetTabOrder(0);
    edKod->AlwayAddUpdateData = false;
    edNazev = PlaceControl<TGuptaEdit>(this, Panel1, "edNazev", 109, 29, 342, 19);
    edNazev->SetTabOrder(1);
    edNazev->AlwayAddUpdateData = false;
    geKodNEW->SetBounds(7, 50, 98, 19);
    geKodNEW->SetTabOrder(2);
    geKodText->SetBounds(7, 29, 98, 19);
    geKodText->SetTabOrder(3);
    pButton->SetHeight(36);
    bPrejmenovani->SetLeft(70);
    bOk->SetLeft(165);
    bStorno->SetLeft(261);
    KelSpeedButton1->SetLeft(371);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };
    bPrejmenovani->OnClick = [this](TObject* Sender) { bPrejmenovaniClick(Sender); };

    edKod->SetActionCode(ACodeKind);
    edNazev->SetActionCode(ANameKind);
    lbKod->SetCaption(edKod->Title);
    lbNazev->SetCaption(edNazev->Title);
    edKod->SetText(ChangeMode(Mode) ? Key : CzUpperCase(Key));
    geKodText->SetText(Key);
    geKodNEW->SetActionCode(ACodeKind);
    KeyColumn = edKod->FieldName;
    NameColumn = edNazev->FieldName;
    RightsModule = UpperCase(KeyColumn);
    CheckInitialKey(edKod);
}

bool TFrmModifyZakStrAkce::KindCodeList() const { return edKod->ActionCode() == TActionCode::acKDKZ_CISELNIK; }

int TFrmModifyZakStrAkce::GetHelpNumber() {
    const std::string key = UpperCase(KeyColumn);
    if (key == "AK")
        return 316;
    if (key == "ST")
        return 314;
    if (key == "ZA")
        return 315;
    return -1;
}

void TFrmModifyZakStrAkce::LoadEntry() {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    qModify->SetDatabase(environment.Database.get());
    qModify->SetOpen(false);
    std::string table;
    environment.GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
    qModify->SetSQL("SELECT " + NameColumn + " FROM " + table + " WHERE " + KeyColumn + " = :bKey");
    qModify->Prepare();
    qModify->ParamByName("bKey").SetAsString(Key);
    if (qModify->Execute() == fsRow)
        edNazev->SetText(qModify->FieldByName(NameColumn).GetAsString());
    qModify->SetOpen(false);
}

void TFrmModifyZakStrAkce::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    if (KindCodeList())
        bPrejmenovani->SetEnabled(false);
    if (Mode == 0 || Mode == 4) {
        FocusControl(edNazev);
        CheckKeyPrefix(edKod->Text());
    } else if (Mode == 6) {
        MakeEditable(edKod);
        FocusControl(edKod);
    } else if (ChangeMode(Mode)) {
        MakeReadOnly(edKod);
        edKod->SetVisible(false);
        geKodText->SetVisible(true);
        FocusControl(edNazev);
        CheckKeyPrefix(edKod->Text());
    } else {
        throw EKel(21019);
    }
}

void TFrmModifyZakStrAkce::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

void TFrmModifyZakStrAkce::bPrejmenovaniClick(TObject* Sender) {
    TFrmMainCiselnik::bPrejmenovaniClick(Sender);
    if (!KindCodeList())
        BeginRename(edKod->ActionCode());
}

void TFrmModifyZakStrAkce::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    const std::vector<std::string> columns{KeyColumn, NameColumn};
    std::vector<std::string> values{CzUpperCase(edKod->Text()), edNazev->Text()};
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool written = false;
    std::uint8_t operation = 0;
    if (NewMode(Mode)) {
        written = environment.InsertRow(Ciselnik, columns, values, true);
    } else if (ChangeMode(Mode)) {
        operation = 1;
        Repaint();
        const std::string newCode = geKodNEW->Text();
        values[0] = newCode.empty() ? Key : CzUpperCase(newCode);
        // KDKZ never renames: its rename edit is never opened.
        const bool rename = !newCode.empty() && newCode != Key && !KindCodeList();
        written = environment.UpdateRow(this, Ciselnik, columns, values, rename, Key, true, true);
    } else {
        SetModalResult(mrCancel);
        throw EKel(21023);
    }
    // Built after the write: after a rename they start with the new code.
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    if (!written)
        return;
    SetModalResult(mrOk);
    const std::string key = UpperCase(KeyColumn);
    if (key == "ST")
        NotifyCodeListChange(pchST, operation, edKod->Text());
    else if (key == "ZA")
        NotifyCodeListChange(pchZA, operation, edKod->Text());
    else if (key == "AK")
        NotifyCodeListChange(pchAK, operation, edKod->Text());
}
