#include "fModADDO.h"

#include "BtnActionCode.h"
#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "SqlLiterals.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uTCiseln.h"

namespace {

TGuptaEdit* AddEdit(TFrmModifyADDO* Form, TLabel** Label, const char* LabelName, const char* Caption, int LabelLeft,
                    int LabelTop, const char* Name, TActionCode Kind, int Left, int Top, int Width, int TabOrder) {
    *Label = PlaceControl<TLabel>(Form, Form->Panel1, LabelName, LabelLeft, LabelTop, Width, 13);
    (*Label)->SetCaption(Caption);
    auto* edit = PlaceControl<TGuptaEdit>(Form, Form->Panel1, Name, Left, Top, Width, 19);
    edit->SetActionCode(Kind);
    edit->AlwayAddUpdateData = false;
    edit->SetTabOrder(TabOrder);
    return edit;
}

// The card of a descriptor: none unless it names one.
int CardOf(const TCiselnik* Descriptor) { return Descriptor->CardId > 0 ? Descriptor->CardId : -1; }

void Tell(const std::string& Text) { ShowMessageDlg(Text, "", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK}); }

}  // namespace

TFrmModifyADDO::TFrmModifyADDO(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    CardId = CardOf(ACiselnik);
    SetCaption("Modifikace číselníku");
    SetClientWidth(514);
    SetClientHeight(172);
    Panel1->SetHeight(134);
    sbStatusMessage->SetHeight(3);
    edKod = AddEdit(this, &Label1, "Label1", "Adresa dod.", 10, 10, "edKod", TActionCode::acADFA_CISELNIK, 10, 27,
                    129, 0);
    geKodNEW->SetBounds(10, 27, 129, 19);
    geKodNEW->SetTabOrder(1);
    geKodText->SetBounds(10, 27, 129, 19);
    geKodText->SetTabOrder(2);
    edSKLKA = AddEdit(this, &Label2, "Label2", "Skladová karta", 145, 11, "edSKLKA", TActionCode::acSKLKARS, 144, 27,
                      361, 3);
    eDMOD = AddEdit(this, &Label9, "Label9", "Datum od", 10, 50, "eDMOD", TActionCode::acDMODADDO, 10, 65, 118, 4);
    eKDZBDO = AddEdit(this, &Label7, "Label7", "Kód zboží", 134, 51, "eKDZBDO", TActionCode::acKDZBDO, 134, 65, 268, 5);
    eZD = AddEdit(this, &Label6, "Label6", "Cena zboží", 408, 50, "eZD", TActionCode::acZDAD, 408, 65, 96, 6);
    eCNDO = AddEdit(this, &Label3, "Label3", "Cena dopravy", 10, 90, "eCNDO", TActionCode::acCNDO, 10, 105, 77, 7);
    eDOLH = AddEdit(this, &Label4, "Label4", "Dod. lhůta", 94, 90, "eDOLH", TActionCode::acDOLH, 92, 105, 77, 8);
    eFLPR = AddEdit(this, &Label5, "Label5", "Priorita", 176, 90, "eFLPR", TActionCode::acFLPR, 175, 105, 77, 9);
    eFLBR = AddEdit(this, &Label8, "Label8", "Dočasné vyřadit", 258, 90, "eFLBR", TActionCode::acFLBR, 258, 105, 77,
                    10);
    pButton->SetHeight(35);
    bPrejmenovani->SetBounds(73, 5, bPrejmenovani->Width(), 25);
    bOk->SetBounds(149, 5, bOk->Width(), 25);
    bStorno->SetBounds(245, 5, bStorno->Width(), 25);
    KelSpeedButton1->SetBounds(341, 5, KelSpeedButton1->Width(), 25);
    KelSpeedButton2 = PlaceControl<TKelSpeedButton>(this, pButton, "KelSpeedButton2", 484, 5, 25, 25);
    KelSpeedButton2->SetActionCode(TBtnActionCode::bacCis);
    KelSpeedButton2->SetHint("Číselník <F5>");
    KelSpeedButton2->SetShowHint(true);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");
    qUpdateInsert = Create<TGuptaQuery>(this);
    qUpdateInsert->SetName("qUpdateInsert");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };
    bPrejmenovani->OnClick = [this](TObject* Sender) { bPrejmenovaniClick(Sender); };
    edSKLKA->OnValidateOk = [this](const std::string& Text, bool Validating) { edSKLKAValidateOk(Text, Validating); };
    edSKLKA->OnSetBeforeCiselnik = [this](TObject* Sender, bool& BreakCiselnik, bool IsValidating) {
        edSKLKASetBeforeCiselnik(Sender, BreakCiselnik, IsValidating);
    };
    edSKLKA->OnInitADorIDKA = [this](TObject* Sender, std::string& Value) { edSKLKAInitADorIDKA(Sender, Value); };

    SavedTableCode = Ciselnik->TableCode();
    Ciselnik->SetTableCode("ADDO");
    edKod->SetText(CzUpperCase(Key));
    RightsModule = "ADDO";
    geKodText->SetText(Key);
    geKodNEW->SetActionCode(edKod->ActionCode());
    CheckInitialKey(edKod);
    bPrejmenovani->SetVisible(false);
    SetRA(Ciselnik->ContextRA);
    SetRS(Ciselnik->ContextRS);
    qUpdateInsert->SetDatabase(RequireCiselnikEnvironment().Database.get());
}

int TFrmModifyADDO::GetHelpNumber() { return 884; }

std::string TFrmModifyADDO::TableOf(const std::string& Code) {
    std::string table;
    RequireCiselnikEnvironment().GetTableName(Code, Ciselnik, table);
    return table;
}

void TFrmModifyADDO::LoadEntry() {
    try {
        qModify->SetDatabase(RequireCiselnikEnvironment().Database.get());
        qModify->SetOpen(false);
        std::string ra, rs;
        ReadRA(ra);
        ReadRS(rs);
        const TDateTime date = Ciselnik->ContextDate;
        qModify->SetSQL("SELECT CNDO, DOLH, FLPR, ZD, KDZBDO, FLBR, DMOD FROM " + TableOf(UpperCase(Ciselnik->TableCode())) +
                        " WHERE RA = :bRA AND RS = :bRS AND ADDO = :bADDO AND IDKA = :bIDKA AND " +
                        (date == 0 ? std::string("DMOD IS NULL") : "DMOD = " + DateToSqlLiteral(date)));
        qModify->Prepare();
        qModify->ParamByName("bRA").SetAsString(ra);
        qModify->ParamByName("bRS").SetAsString(rs);
        qModify->ParamByName("bADDO").SetAsString(Key);
        qModify->ParamByName("bIDKA").SetAsInteger(CardId);
        if (qModify->Execute() == fsRow) {
            eCNDO->SetText(qModify->FieldByName("CNDO").GetAsString());
            eDOLH->SetText(qModify->FieldByName("DOLH").GetAsString());
            eFLPR->SetText(qModify->FieldByName("FLPR").GetAsString());
            eZD->SetText(qModify->FieldByName("ZD").GetAsString());
            eKDZBDO->SetText(qModify->FieldByName("KDZBDO").GetAsString());
            eFLBR->SetText(qModify->FieldByName("FLBR").GetAsString());
            const TDateTime stored = qModify->FieldByName("DMOD").AsDate();
            eDMOD->SetText(stored > 0 ? FormatDateTime(ShortDateMask(), stored) : std::string());
        }
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        LoadCardName();
        throw EKel(21190, &cause);
    }
    LoadCardName();
}

void TFrmModifyADDO::LoadCardName() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        qModify->SetDatabase(environment.Database.get());
        qModify->SetOpen(false);
        std::string expression;
        edSKLKA->GetCodeListCondition(expression);
        if (expression.empty())
            expression = "NZKA";
        std::string rs;
        ReadRS(rs);
        std::string table;
        PhysicalTableName("SKLKARS", ExpandYear(environment.GetYear()), table);
        qModify->SetSQL("SELECT " + expression + " SKLNZKA FROM " + table + " WHERE RS = :bRS AND IDKA = :bIDKA");
        qModify->Prepare();
        qModify->ParamByName("bRS").SetAsString(rs);
        qModify->ParamByName("bIDKA").SetAsInteger(CardId);
        if (qModify->Execute() == fsRow)
            edSKLKA->SetText(qModify->FieldByName("SKLNZKA").GetAsString());
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        throw EKel(21513, &cause);
    }
}

void TFrmModifyADDO::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    switch (Mode) {
    case 0:
    case 4:
        FocusControl(edKod->Text().empty() ? edKod : eZD);
        MakeReadOnly(edSKLKA);
        LoadCardName();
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
        MakeReadOnly(edSKLKA);
        MakeReadOnly(eDMOD);
        FocusControl(eKDZBDO);
        break;
    default:
        throw EKel(21191);
    }
}

void TFrmModifyADDO::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmMainCiselnik::FormClose(Sender, Action);
    Ciselnik->SetTableCode(SavedTableCode);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    environment.InvalidateList(Ciselnik);
    environment.AfterWrite();
}

void TFrmModifyADDO::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

// The supplier cannot be renamed here: its button stays hidden.
void TFrmModifyADDO::bPrejmenovaniClick(TObject* Sender) { TFrmMainCiselnik::bPrejmenovaniClick(Sender); }

void TFrmModifyADDO::edSKLKAValidateOk(const std::string&, bool) { CardId = edSKLKA->SelectedCardId; }

void TFrmModifyADDO::edSKLKASetBeforeCiselnik(TObject*, bool&, bool) {
    if (CardId != -1)
        edSKLKA->SelectedCardId = CardId;
}

void TFrmModifyADDO::edSKLKAInitADorIDKA(TObject*, std::string& Value) { Value = IntToStr(CardId); }

void TFrmModifyADDO::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    std::string ra, rs;
    ReadRA(ra);
    ReadRS(rs);
    const std::vector<std::string> columns{"ADDO", "IDKA", "RA",  "RS",     "DMOD", "CNDO",
                                           "DOLH", "FLPR", "ZD", "KDZBDO", "FLBR"};
    // The date goes in as the engine's own literal, once.
    std::vector<std::string> values{CzUpperCase(edKod->Text()),
                                    IntToStr(CardId),
                                    ra,
                                    rs,
                                    DateToSqlLiteral(TextToDate(eDMOD->Text())),
                                    DecimalSeparatorToDot(eCNDO->Text()),
                                    eDOLH->Text(),
                                    eFLPR->Text(),
                                    DecimalSeparatorToDot(eZD->Text()),
                                    eKDZBDO->Text(),
                                    eFLBR->Text()};
    if (eDMOD->Text().empty())
        values[4].clear();
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    if (!NewMode(Mode) && !ChangeMode(Mode)) {
        SetModalResult(mrCancel);
        throw EKel(21192);
    }
    if (ChangeMode(Mode)) {
        Repaint();
        values[0] = Key;
    }
    if (edKod->Text().empty()) {
        Tell("Adresa dodavatele musí být zadána");
        FocusControl(edKod);
        return;
    }
    if (CardId == -1) {
        Tell("Skladová karta musí být zadána");
        FocusControl(edSKLKA);
        return;
    }
    if (eDMOD->Text().empty()) {
        Tell("Datum od musí být zadáno");
        FocusControl(eDMOD);
        return;
    }
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool written = false;
    if (NewMode(Mode))
        written = environment.InsertRow(Ciselnik, columns, values, true);
    else
        written = environment.UpdateRow(this, Ciselnik, columns, values, false, Key, true, true);
    if (!written)
        return;
    SetModalResult(mrOk);
    // The supplier's address changed for the windows that show it.
    NotifyCodeListChange(pchAD, ChangeMode(Mode) ? 1 : 0, edKod->Text());
}
