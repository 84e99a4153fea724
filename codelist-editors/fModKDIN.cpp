/*
 * Edits an institution row, keyed by KDIN, with its type, its KDINCS code and its name. The
 * constructor places the edits and takes the key in upper case, LoadEntry fills the rest by that
 * key, and bOkClick writes the row by mode. A written row is announced twice: for the institutions
 * and then for the employees.
 */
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
    edKod = AddEntryEdit("edKod", TActionCode::acKDIN_CIS1, 11, 32, 71, 2);
    edTPIN = AddEntryEdit("edTPIN", TActionCode::acTPIN_CIS, 85, 32, 71, 3);
    edKDINCS = AddEntryEdit("edKDINCS", TActionCode::acKDINCS, 160, 32, 122, 4);
    edNZKDIN = AddEntryEdit("edNZKDIN", TActionCode::acNZKDIN, 286, 32, 229, 5);
    // The key text lies at the same left, top and width as edKod, so the two take one place in the
    // row.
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

    UseTableCode("KDIN");
    FreeOnClose = true;
    // The key must be in edKod before CheckInitialKey looks at that edit.
    TakeKey(edKod, CzUpperCase(Key));
    RightsModule = "KDIN";
    CheckInitialKey(edKod);
}

int TfrmModifyKDIN::GetHelpNumber() { return 446; }

void TfrmModifyKDIN::LoadEntry() {
    LoadEntryWith(*qModify, 21187, [this](const std::string& Table) {
        qModify->SetSQL("SELECT TPIN, KDINCS, NZKDIN FROM " + Table + " WHERE KDIN = :bKDIN");
        qModify->Prepare();
        // Bound from Key and not from the edit, so text typed into edKod does not change which row
        // is read.
        qModify->ParamByName("bKDIN").SetAsString(Key);
        if (qModify->Execute() == fsRow) {
            edTPIN->SetText(TrimRight(qModify->FieldByName("TPIN").GetAsString()));
            edKDINCS->SetText(TrimRight(qModify->FieldByName("KDINCS").GetAsString()));
            edNZKDIN->SetText(qModify->FieldByName("NZKDIN").GetAsString());
        }
    });
}

void TfrmModifyKDIN::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    bPrejmenovani->SetVisible(false);
    // The type is locked in all modes: it comes from the stored row or, for a new one, from the
    // preset below.
    MakeReadOnly(edTPIN);
    ShowByMode(edKDINCS, 21188);
    // A new institution is of the type the descriptor presets.
    if (NewMode(Mode))
        edTPIN->SetText(Ciselnik->PresetText);
}

void TfrmModifyKDIN::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    std::vector<std::string> columns{"KDIN", "TPIN", "KDINCS", "NZKDIN"};
    std::vector<std::string> values{CzUpperCase(edKod->Text()), edTPIN->Text(), edKDINCS->Text(), edNZKDIN->Text()};
    // The fixed flags of an institution are set when it is made; a change
    // leaves them as they are stored.
    if (NewMode(Mode)) {
        // A new row has six columns, with ATBL as N and SAZN as A; a change writes the first four.
        columns.insert(columns.end(), {"ATBL", "SAZN"});
        values.insert(values.end(), {"N", "A"});
    }
    // Placed after the flags are added, so the results of a new row include them.
    if (NewMode(Mode) || ChangeMode(Mode)) {
        ResultValues = JoinValues(values);
        ResultColumns = JoinValues(columns);
    }
    // A row not written ends here, so no notice goes out for it.
    if (!WriteByMode(columns, values, 21189))
        return;
    NotifyCodeListChange(pchKDIN, NoticeOperation(), edKod->Text());
    WritePchEmployees(RequireCiselnikEnvironment().GetCompany(), 0);
    Config()->NotifyChange(pchZAM);
}
