/*
 * Edits one supplier row of a stock card, from the loaded row to the insert or update. The
 * constructor builds the edits and takes the key, both series and the card from the descriptor.
 * LoadEntry then reads the row by that key, FormShow locks edits by mode, and bOkClick checks and
 * writes. CardId ties the parts together: the card edit only displays a name, while both queries
 * and the write use the id, so a newly chosen card counts only once its validation has copied the
 * id over.
 */
#include "fModADDO.h"

#include "BtnActionCode.h"
#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelDates.h"
#include "KelErrors.h"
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

// The card of a descriptor: none unless it names one.
int CardOf(const TCiselnik* Descriptor) { return Descriptor->CardId > 0 ? Descriptor->CardId : -1; }

}  // namespace

TFrmModifyADDO::TFrmModifyADDO(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    // A descriptor card of 0 or less becomes -1, the one value that bOkClick refuses as no card:
    // 42 stays 42, while 0 turns into -1.
    CardId = CardOf(ACiselnik);
    SetCaption("Modifikace číselníku");
    SetClientWidth(514);
    SetClientHeight(172);
    Panel1->SetHeight(134);
    sbStatusMessage->SetHeight(3);
    // The labels stand over their edits as the form lays them out, some a
    // pixel off the edit's left.
    edKod = AddLabelledEdit({.LabelName = "Label1", .Caption = "Adresa dod.", .EditName = "edKod",
                             .Kind = TActionCode::acADFA_CISELNIK, .Left = 10, .Top = 10, .Width = 129,
                             .TabOrder = 0, .EditTop = 27},
                            &Label1);
    // Both inherited key edits get exactly the rectangle of edKod, so a change of its place or
    // width has to be repeated here.
    geKodNEW->SetBounds(10, 27, 129, 19);
    geKodNEW->SetTabOrder(1);
    geKodText->SetBounds(10, 27, 129, 19);
    geKodText->SetTabOrder(2);
    edSKLKA = AddLabelledEdit({.LabelName = "Label2", .Caption = "Skladová karta", .EditName = "edSKLKA",
                               .Kind = TActionCode::acSKLKARS, .Left = 145, .Top = 11, .Width = 361, .TabOrder = 3,
                               .EditLeft = 144, .EditTop = 27},
                              &Label2);
    eDMOD = AddLabelledEdit({.LabelName = "Label9", .Caption = "Datum od", .EditName = "eDMOD",
                             .Kind = TActionCode::acDMODADDO, .Left = 10, .Top = 50, .Width = 118, .TabOrder = 4,
                             .EditTop = 65},
                            &Label9);
    eKDZBDO = AddLabelledEdit({.LabelName = "Label7", .Caption = "Kód zboží", .EditName = "eKDZBDO",
                               .Kind = TActionCode::acKDZBDO, .Left = 134, .Top = 51, .Width = 268, .TabOrder = 5,
                               .EditTop = 65},
                              &Label7);
    eZD = AddLabelledEdit({.LabelName = "Label6", .Caption = "Cena zboží", .EditName = "eZD",
                           .Kind = TActionCode::acZDAD, .Left = 408, .Top = 50, .Width = 96, .TabOrder = 6,
                           .EditTop = 65},
                          &Label6);
    eCNDO = AddLabelledEdit({.LabelName = "Label3", .Caption = "Cena dopravy", .EditName = "eCNDO",
                             .Kind = TActionCode::acCNDO, .Left = 10, .Top = 90, .Width = 77, .TabOrder = 7,
                             .EditTop = 105},
                            &Label3);
    eDOLH = AddLabelledEdit({.LabelName = "Label4", .Caption = "Dod. lhůta", .EditName = "eDOLH",
                             .Kind = TActionCode::acDOLH, .Left = 94, .Top = 90, .Width = 77, .TabOrder = 8,
                             .EditLeft = 92, .EditTop = 105},
                            &Label4);
    eFLPR = AddLabelledEdit({.LabelName = "Label5", .Caption = "Priorita", .EditName = "eFLPR",
                             .Kind = TActionCode::acFLPR, .Left = 176, .Top = 90, .Width = 77, .TabOrder = 9,
                             .EditLeft = 175, .EditTop = 105},
                            &Label5);
    eFLBR = AddLabelledEdit({.LabelName = "Label8", .Caption = "Dočasné vyřadit", .EditName = "eFLBR",
                             .Kind = TActionCode::acFLBR, .Left = 258, .Top = 90, .Width = 77, .TabOrder = 10,
                             .EditTop = 105},
                            &Label8);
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

    // These three events keep the card edit and CardId in step: a validated choice is copied into
    // CardId, and the list and the edit's id query are answered from it.
    edSKLKA->OnValidateOk = [this](const std::string& Text, bool Validating) { edSKLKAValidateOk(Text, Validating); };
    edSKLKA->OnSetBeforeCiselnik = [this](TObject* Sender, bool& BreakCiselnik, bool IsValidating) {
        edSKLKASetBeforeCiselnik(Sender, BreakCiselnik, IsValidating);
    };
    edSKLKA->OnInitADorIDKA = [this](TObject* Sender, std::string& Value) { edSKLKAInitADorIDKA(Sender, Value); };

    UseTableCode("ADDO");
    // The key is shown in upper case, the form in which bOkClick also writes the ADDO of a new
    // row.
    TakeKey(edKod, CzUpperCase(Key));
    RightsModule = "ADDO";
    CheckInitialKey(edKod);
    bPrejmenovani->SetVisible(false);
    // LoadEntry and bOkClick get both series back through ReadRA and ReadRS, for the row's WHERE
    // and for the written values.
    SetRA(Ciselnik->ContextRA);
    SetRS(Ciselnik->ContextRS);
    qUpdateInsert->SetDatabase(RequireCiselnikEnvironment().Database.get());
}

int TFrmModifyADDO::GetHelpNumber() { return 884; }

// GetTableName answers through its last argument; this wrapper returns the name so that it can
// stand inside an SQL expression.
std::string TFrmModifyADDO::TableOf(const std::string& Code) {
    std::string table;
    RequireCiselnikEnvironment().GetTableName(Code, Ciselnik, table);
    return table;
}

void TFrmModifyADDO::LoadEntry() {
    try {
        qModify->SetDatabase(RequireCiselnikEnvironment().Database.get());
        // LoadCardName runs on the same query object, so the query is closed before its SQL is
        // replaced and again before the card name is read.
        qModify->SetOpen(false);
        std::string ra, rs;
        ReadRA(ra);
        ReadRS(rs);
        const TDateTime date = Ciselnik->ContextDate;
        // A row is found by both series, supplier, card and date together. Context date 0 means a
        // row without a date and has to be asked for with IS NULL, since in SQL an equality with
        // NULL matches no row.
        qModify->SetSQL("SELECT CNDO, DOLH, FLPR, ZD, KDZBDO, FLBR, DMOD FROM " + TableOf(UpperCase(Ciselnik->TableCode())) +
                        " WHERE RA = :bRA AND RS = :bRS AND ADDO = :bADDO AND IDKA = :bIDKA AND " +
                        (date == 0 ? std::string("DMOD IS NULL") : "DMOD = " + DateToSqlLiteral(date)));
        qModify->Prepare();
        qModify->ParamByName("bRA").SetAsString(ra);
        qModify->ParamByName("bRS").SetAsString(rs);
        qModify->ParamByName("bADDO").SetAsString(Key);
        qModify->ParamByName("bIDKA").SetAsInteger(CardId);
        // Without a matching row the edits keep their present texts and no error is raised.
        if (qModify->Execute() == fsRow) {
            eCNDO->SetText(qModify->FieldByName("CNDO").GetAsString());
            eDOLH->SetText(qModify->FieldByName("DOLH").GetAsString());
            eFLPR->SetText(qModify->FieldByName("FLPR").GetAsString());
            eZD->SetText(qModify->FieldByName("ZD").GetAsString());
            eKDZBDO->SetText(qModify->FieldByName("KDZBDO").GetAsString());
            eFLBR->SetText(qModify->FieldByName("FLBR").GetAsString());
            // A stored date of 0 or less shows as an empty edit instead of a formatted zero date.
            const TDateTime stored = qModify->FieldByName("DMOD").AsDate();
            eDMOD->SetText(stored > 0 ? FormatDateTime(ShortDateMask(), stored) : std::string());
        }
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        // The card's name is still fetched when the row could not be read. If that fails as well,
        // its own error 21513 leaves this handler in place of 21190.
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
        // The card edit may supply its own SQL expression for the name; when it gives none, the
        // plain NZKA column is used.
        edSKLKA->GetCodeListCondition(expression);
        if (expression.empty())
            expression = "NZKA";
        std::string rs;
        ReadRS(rs);
        std::string table;
        PhysicalTableName("SKLKARS", ExpandYear(environment.GetYear()), table);
        // The alias gives the result one column name whatever the expression is, so the read below
        // works for NZKA and for a composed expression alike.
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
    // The supplier cannot be renamed here: its button stays hidden.
    ShowByMode(edKod->Text().empty() ? edKod : eZD, 21191, nullptr, eKDZBDO);
    // The card is the one the list was opened on; a stored row keeps its
    // date.
    if (Mode != 6)
        MakeReadOnly(edSKLKA);
    // The date is part of what identifies the row in LoadEntry, so a change may not touch it. The
    // remaining modes except 6 fetch the card's name here; mode 6 leaves the card edit open for a
    // choice.
    if (ChangeMode(Mode))
        MakeReadOnly(eDMOD);
    else if (Mode != 6)
        LoadCardName();
}

// The id comes from the chosen list entry, not from the text, which is only a name.
void TFrmModifyADDO::edSKLKAValidateOk(const std::string&, bool) { CardId = edSKLKA->SelectedCardId; }

void TFrmModifyADDO::edSKLKASetBeforeCiselnik(TObject*, bool&, bool) {
    // With no card yet, the edit's own selection is left alone instead of being overwritten with
    // -1.
    if (CardId != -1)
        edSKLKA->SelectedCardId = CardId;
}

void TFrmModifyADDO::edSKLKAInitADorIDKA(TObject*, std::string& Value) { Value = IntToStr(CardId); }

void TFrmModifyADDO::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    std::string ra, rs;
    ReadRA(ra);
    ReadRS(rs);
    // Names and values are matched by position, and ADDO and DMOD are later reached as values[0]
    // and values[4]. A column added before either of them shifts those indexes.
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
    // This matters for ResultValues only, as an empty date is refused further down before anything
    // is written.
    if (eDMOD->Text().empty())
        values[4].clear();
    // The results are joined before the checks and before the key replaces values[0], so they
    // carry the typed supplier and are set even when OK is refused.
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    if (!NewMode(Mode) && !ChangeMode(Mode)) {
        SetModalResult(mrCancel);
        throw EKel(21192);
    }
    // A change writes the supplier under which the row was opened, whatever edKod holds.
    if (ChangeMode(Mode)) {
        Repaint();
        values[0] = Key;
    }
    // Each of the three checks reports, moves the focus to its edit and returns before the write,
    // so only the first missing entry is named.
    if (edKod->Text().empty()) {
        Inform("Adresa dodavatele musí být zadána");
        FocusControl(edKod);
        return;
    }
    if (CardId == -1) {
        Inform("Skladová karta musí být zadána");
        FocusControl(edSKLKA);
        return;
    }
    if (eDMOD->Text().empty()) {
        Inform("Datum od musí být zadáno");
        FocusControl(eDMOD);
        return;
    }
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool written = false;
    if (NewMode(Mode))
        written = environment.InsertRow(Ciselnik, columns, values, true);
    else
        written = environment.UpdateRow(this, Ciselnik, columns, values, false, Key, true, true);
    // A write that answers false leaves before mrOk is set and before other windows are notified.
    if (!written)
        return;
    // Reached only after a successful write; the notice that follows carries 1 for a change and 0
    // for a new row.
    SetModalResult(mrOk);
    // The supplier's address changed for the windows that show it.
    NotifyCodeListChange(pchAD, ChangeMode(Mode) ? 1 : 0, edKod->Text());
}
