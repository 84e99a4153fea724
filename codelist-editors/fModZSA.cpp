/*
 * Runs one form for several two-column lists, taking table columns, captions, rights and help from
 * the two action codes given to the constructor. Loading reads the name by the key, and confirming
 * writes both columns by mode and then announces the change for the lists that have a notice. KDKZ
 * follows the same path but with renaming shut off.
 */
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

    // The action codes come first: the titles and field names read below belong to them, and
    // KeyColumn and NameColumn later build the SQL.
    edKod->SetActionCode(ACodeKind);
    edNazev->SetActionCode(ANameKind);
    lbKod->SetCaption(edKod->Title);
    lbNazev->SetCaption(edNazev->Title);
    // Change mode keeps the key exactly as given, because it names an existing row; otherwise the
    // code is put into capitals.
    TakeKey(edKod, ChangeMode(Mode) ? Key : CzUpperCase(Key));
    KeyColumn = edKod->FieldName;
    NameColumn = edNazev->FieldName;
    RightsModule = UpperCase(KeyColumn);
    CheckInitialKey(edKod);
}

bool TFrmModifyZakStrAkce::KindCodeList() const { return edKod->ActionCode() == TActionCode::acKDKZ_CISELNIK; }

// The key column tells the lists apart; one without its own help number, such as KDKZ, gets -1.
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
    LoadEntryWith(*qModify, 0, [this](const std::string& Table) {
        // Column and table names cannot be bound as parameters, so they are joined into the text,
        // while the key value is bound. Without a matching row the name edit stays as it is.
        qModify->SetSQL("SELECT " + NameColumn + " FROM " + Table + " WHERE " + KeyColumn + " = :bKey");
        qModify->Prepare();
        qModify->ParamByName("bKey").SetAsString(Key);
        if (qModify->Execute() == fsRow)
            edNazev->SetText(qModify->FieldByName(NameColumn).GetAsString());
    });
}

void TFrmModifyZakStrAkce::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    // Done after the base class has shown the form, so that its button setup does not undo it.
    if (KindCodeList())
        bPrejmenovani->SetEnabled(false);
    ShowByMode(edNazev, 21019);
    // The warning of a proposed or kept code whose left part is another's.
    if (Mode != 6)
        CheckKeyPrefix(edKod->Text());
}

// Guards the handler as well as the button, so a call by another way cannot open the rename edit
// for KDKZ.
void TFrmModifyZakStrAkce::bPrejmenovaniClick(TObject* Sender) {
    if (!KindCodeList())
        TFrmMainCiselnik::bPrejmenovaniClick(Sender);
}

void TFrmModifyZakStrAkce::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    const std::vector<std::string> columns{KeyColumn, NameColumn};
    // The code is written in capitals whatever was typed; the name is taken as it stands.
    std::vector<std::string> values{CzUpperCase(edKod->Text()), edNazev->Text()};
    // KDKZ never renames: its rename edit is never opened.
    const bool written = WriteByMode(columns, values, 21023);
    // Built after the write: after a rename they start with the new code.
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    // The results above are filled even when the write fails, but nothing is announced then.
    if (!written)
        return;
    const std::uint8_t operation = NoticeOperation();
    const std::string key = UpperCase(KeyColumn);
    // A list with another key column ends here without a notice.
    if (key == "ST")
        NotifyCodeListChange(pchST, operation, edKod->Text());
    else if (key == "ZA")
        NotifyCodeListChange(pchZA, operation, edKod->Text());
    else if (key == "AK")
        NotifyCodeListChange(pchAK, operation, edKod->Text());
}
