#include "fModOPJD.h"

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
#include "Conversions.h"
#include "SysUtils.h"
#include "cMOQuery.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uOpCodes.h"
#include "uTCiseln.h"

namespace {

using A = TActionCode;

void ShowError(const std::string& text) {
    ShowMessageDlg(text, "Chyba", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
}

void Lock(TGuptaEdit* edit) {
    TFrmMainCiselnik::MakeReadOnly(edit);
    edit->SetTabStop(false);
}

}  // namespace

TFrmModifyOPJDU::TFrmModifyOPJDU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                 int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(749);
    SetClientHeight(110);
    Panel1->SetHeight(76);
    sbStatusMessage->SetHeight(2);
    pButton->SetHeight(32);
    bPrejmenovani->SetBounds(177, 4, 89, 25);
    bOk->SetBounds(272, 4, 89, 25);
    bStorno->SetBounds(368, 4, 89, 25);
    KelSpeedButton1->SetBounds(463, 4, 25, 25);
    Label7 = PlaceControl<TLabel>(this, this, "Label7", 648, 6, 60, 13);
    Label7->SetCaption("Sazba DPH");
    Label7->SendToBack();

    const struct {
        TLabel** Label;
        const char* Name;
        const char* Caption;
        int Left;
    } labels[] = {{&Label1, "Label1", "Kód P/V", 9},        {&Label6, "Label6", "Pro", 72},
                  {&Label2, "Label2", "Název", 109},         {&Label3, "Label3", "Sazba DPH", 380},
                  {&Label4, "Label4", "Kód DPH", 441},       {&lPV, "lPV", "P/V", 501},
                  {&Label8, "Label8", "Sk. kódu P/V", 537},  {&Label5, "Label5", "Kód daň.zpr.", 612},
                  {&Label9, "Label9", "Kód daň.ćlen.", 677}};
    for (const auto& item : labels) {
        *item.Label = PlaceControl<TLabel>(this, Panel1, item.Name, item.Left, 12, 70, 13);
        (*item.Label)->SetCaption(item.Caption);
    }
    const struct {
        TGuptaEdit** Edit;
        const char* Name;
        A Kind;
        int Left;
        int Width;
        int TabOrder;
    } edits[] = {{&edKod, "edKod", A::acOP_CISELNIK, 9, 60, 0},
                 {&eDE, "eDE", A::acDE_CISELNIK, 72, 34, 3},
                 {&edNazev, "edNazev", A::acNZOP, 109, 269, 4},
                 {&eSZDP, "eSZDP", A::acSZDP, 381, 57, 5},
                 {&eKDDP, "eKDDP", A::acKDDP_CISELNIK, 441, 57, 6},
                 {&edATMD, "edATMD", A::acATMD_CIS_OP, 501, 33, 7},
                 {&edSKOP, "edSKOP", A::acSKOP_CISLOCAL, 537, 72, 8},
                 {&edKDDZ, "edKDDZ", A::acKDDZ, 612, 62, 9},
                 {&edKDDC, "edKDDC", A::acKDDC_CISELNIK, 677, 62, 10}};
    for (const auto& item : edits) {
        auto* edit = PlaceControl<TGuptaEdit>(this, Panel1, item.Name, item.Left, 28, item.Width, 19);
        edit->SetActionCode(item.Kind);
        edit->AlwayAddUpdateData = false;
        edit->SetTabOrder(item.TabOrder);
        *item.Edit = edit;
    }
    geKodText->SetBounds(8, 28, 60, 19);
    geKodNEW->SetBounds(8, 50, 60, 19);
    geKodNEW->SetTabOrder(2);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };
    bPrejmenovani->OnClick = [this](TObject* Sender) { bPrejmenovaniClick(Sender); };
    eDE->OnChange = [this](TObject*) { ApplyDocumentKind(); };
    eDE->OnValidateOk = [this](const std::string&, bool) { ApplyDocumentKind(); };
    eDE->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        // Every part of the condition in parentheses, so that it joins the
        // engine's own conditions as one; no register is IS NULL.
        eDE->Ciselnik().SetWhere(" ( DE = 'JDU' or DE = 'PKP' or DE = 'PKV' or DE = 'BVY' or DE IS NULL )");
    };
    edATMD->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        lPV->SetCaption("P/V");
        edATMD->PrepareCodeList();
        if (eDE->Text() == "BVY") {
            edATMD->Ciselnik().SetSelectColumns(kDebitCreditColumns);
            lPV->SetCaption("C/D");
        } else if (eDE->Text() == "JDU") {
            edATMD->Ciselnik().SetSelectColumns(kReceiptIssueColumns);
        }
    };
    const auto yearOfCodes = [this](TObject*, bool&, bool) { RequireCiselnikEnvironment().SetYear(Year); };
    edSKOP->OnSetBeforeCiselnik = yearOfCodes;
    edKDDZ->OnSetBeforeCiselnik = yearOfCodes;
    eKDDP->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        SetKddpList(*eKDDP, eDE->Text(), FKddpList);
    };
    edKDDC->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        edKDDC->Ciselnik().SetWhere(" RRRR = " + IntToStr(GetTaxClassYear()));
        edKDDC->Ciselnik().SetSearchByKeyColumn(1);
    };
    edKDDC->OnBeforeShowCiselnik = [this](TObject*, std::string& Caption) {
        Caption = "Kód daňového členění - " + IntToStr(GetTaxClassYear());
    };

    SavedTableCode = Ciselnik->TableCode();
    Ciselnik->SetTableCode("OP");
    edKod->SetText(CzUpperCase(Key));
    RightsModule = "OP";
    Ciselnik->SetModuleCode("JDU");
    eDE->SetText(Ciselnik->ModuleCode());
    geKodText->SetText(Key);
    geKodNEW->SetActionCode(edKod->ActionCode());
    CheckInitialKey(edKod);
    lPV->SetCaption(DirectionCaption(eDE->Text()));
    edATMD->SetText(DirectionLetter(eDE->Text(), StoredDirection(Ciselnik->Direction())));
}

TFrmModifyOPJDU::~TFrmModifyOPJDU() { ReleaseKddpList(eKDDP); }

int TFrmModifyOPJDU::GetHelpNumber() { return 307; }

int TFrmModifyOPJDU::GetShortYear() { return Year; }

void TFrmModifyOPJDU::LoadEntry() {
    try {
        if (OpenOperationRow(*qModify, Ciselnik, "NZOP, SZDP, KDDP, DE, SKOP, ATMD, KDDZ, KDDC", Key, eDE->Text())) {
            const auto text = [this](const char* column) {
                return TrimRight(qModify->FieldByName(column).GetAsString());
            };
            edNazev->SetText(text("NZOP"));
            eSZDP->SetText(text("SZDP"));
            eKDDP->SetText(text("KDDP"));
            eDE->SetText(text("DE"));
            edSKOP->SetText(text("SKOP"));
            edKDDZ->SetText(text("KDDZ"));
            edKDDC->SetText(text("KDDC"));
            edATMD->SetText(DirectionLetter(eDE->Text(), text("ATMD")));
            LoadedDE = eDE->Text();
            LoadedDirection = edATMD->Text();
        }
        qModify->SetOpen(false);
    } catch (const std::exception& cause) {
        ApplyDocumentKind();
        throw EKel(21210, &cause);
    }
    ApplyDocumentKind();
}

void TFrmModifyOPJDU::ApplyDocumentKind() {
    MakeEditable(edATMD);
    lPV->SetCaption(DirectionCaption(eDE->Text()));
    const std::string& register_ = eDE->Text();
    if (register_ == "PKP" || register_ == "PKV") {
        MakeReadOnly(edATMD);
        edATMD->SetText(register_ == "PKP" ? "P" : "V");
    } else if (register_.empty()) {
        MakeReadOnly(edATMD);
        edATMD->SetText("");
    }
}

void TFrmModifyOPJDU::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    Lock(eDE);
    bPrejmenovani->SetEnabled(false);
    switch (Mode) {
    case 0:
    case 4:
        FocusControl(edNazev);
        edNazev->SetText(Ciselnik->PresetName);
        eSZDP->SetText(Ciselnik->PresetSZDP);
        eKDDP->SetText(Ciselnik->PresetKDDP);
        edATMD->SetText(Ciselnik->PresetATMD);
        if (Ciselnik->LockCode)
            Lock(edKod);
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
        MakeReadOnly(eDE);
        FocusControl(edNazev);
        break;
    default:
        throw EKel(21191);
    }
}

void TFrmModifyOPJDU::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmMainCiselnik::FormClose(Sender, Action);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    Ciselnik->SetTableCode(SavedTableCode);
    environment.InvalidateList(Ciselnik);
    Ciselnik->SetTableCode("OPJDU");
    environment.InvalidateList(Ciselnik);
    environment.AfterWrite();
}

void TFrmModifyOPJDU::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

void TFrmModifyOPJDU::bPrejmenovaniClick(TObject*) { BeginRename(edKod->ActionCode()); }

int TFrmModifyOPJDU::GetTaxClassYear() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        const int year = ExpandYear(environment.GetYear());
        std::string table;
        environment.GetTableName("KDDC", nullptr, table);
        TqrWrk work;
        work.Query->SetSQL("select RRRR from " + table + " where RRRR <= :bRRRR order by RRRR desc");
        work.Query->Prepare();
        work.Query->ParamByName("bRRRR").SetAsInteger(year);
        int found = year;
        if (work.Query->Execute() == fsRow)
            found = work.Query->FieldByName("RRRR").AsInteger();
        work.Query->SetOpen(false);
        return found;
    } catch (const std::exception& cause) {
        throw EKel(21430, &cause);
    }
}

bool TFrmModifyOPJDU::CheckTaxClassCode() {
    const std::string code = edKDDC->Text();
    if (code.empty())
        return true;
    if (!edKDDC->IsValidValue(code)) {
        ShowError("Zadaný kód daňového členění \"" + code + "\" neexistuje.\r\n\r\n" +
                  "Pokud nemáte proveden import kódů daňového členění proveďte \r\n" +
                  "import v \"Podklady->Číselník kódů daňového členění->tlačítko Import\"");
        return false;
    }
    int number = 0;
    if (!TryStrToInt(Trim(code), number)) {
        ShowError("Chyba v kódu daňového členění\r\nKód daňového členění není číslo.");
        return false;
    }
    const bool even = number % 2 == 0;
    const std::string head = "Pro kód P/V \"" + edKod->Text() + "\", který má zadánu hodnotu ";
    if (edATMD->Text() == "V" && even) {
        ShowError(head + "výdaj\r\nnelze zadat kód daňového členění určené pro příjmy .");
        return false;
    }
    if (edATMD->Text() == "P" && !even) {
        ShowError(head + "příjem\r\nnelze zadat kód daňového členění určené pro výdaje.");
        return false;
    }
    return true;
}

bool TFrmModifyOPJDU::SyncTaxProcessingCode(const std::string& Code, const std::string& Direction,
                                            const std::string& Kddz) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    if (!environment.OperationKddzDiffers(Code, Direction, Kddz))
        return true;
    try {
        std::string table;
        environment.GetTableName("OP", nullptr, table);
        qModify->SetDatabase(environment.Database.get());
        qModify->SetOpen(false);
        qModify->SetSQL("UPDATE " + table + " SET KDDZ = :bKDDZ WHERE DE = 'JDU' AND OP = :bOP AND " +
                        (Direction.empty() ? "ATMD IS NULL" : "ATMD = :bATMD"));
        qModify->Prepare();
        qModify->ParamByName("bKDDZ").SetAsString(Kddz);
        BindOperationRow(*qModify, Code, "", Direction);
        qModify->Execute();
        qModify->SetOpen(false);
    } catch (const std::exception& e) {
        try {
            qModify->Rollback();
        } catch (const std::exception&) {
        }
        if (environment.ReportSqlError(e, Kddz))
            return false;
        throw EKel(21043, &e);
    }
    return true;
}

bool TFrmModifyOPJDU::RenameOperationCode(const std::vector<std::string>& Columns,
                                          const std::vector<std::string>& Values) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::string& newCode = Values.at(0);
    if (environment.OperationExists(Ciselnik, newCode, Values.at(1), Values.at(2))) {
        environment.ReportSqlError(ESql805(805, "Kod již existuje."), CzUpperCase(edKod->Text()));
        return false;
    }
    const std::string question = "Přejmenováním kódu P/V \"" + Key + "\" dojde k přejmenování \n\r" +
                                 "ve všech evidencích a ve všech kódech P/V na kód \"" + newCode + "\"\n\r" +
                                 "Přejete si pokračovat?";
    if (ShowMessageDlg(question, "", TMsgDlgType::mtConfirmation, 2, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) !=
        mrYes)
        return false;
    return RenameOperationRows(this, *qModify, {Columns, Values, Key, LoadedDE, AnyLetterValue(LoadedDirection)},
                               OperationRenameCodes());
}

void TFrmModifyOPJDU::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::string direction = DirectionValue(eDE->Text(), edATMD->Text());
    const std::vector<std::string> columns{"OP", "DE", "ATMD", "SZDP", "KDDP", "NZOP", "SKOP", "KDDZ", "KDDC"};
    std::vector<std::string> values{CzUpperCase(edKod->Text()), eDE->Text(),      direction,
                                    eSZDP->Text(),              eKDDP->Text(),    edNazev->Text(),
                                    edSKOP->Text(),             edKDDZ->Text(),   edKDDC->Text()};
    const std::vector<std::string> shown(values.begin(), values.begin() + 7);
    ResultValues = JoinValues(shown);
    ResultColumns = JoinValues(std::vector<std::string>(columns.begin(), columns.begin() + 7));
    if (edATMD->Text().empty()) {
        ShowError("Nejsou vyplněny všechny hodnoty.");
        FocusControl(edATMD);
        return;
    }
    if (!edKDDZ->IsValidValue(edKDDZ->Text())) {
        ShowError("Nesprávný kód daňového zpracování.");
        FocusControl(edKDDZ);
        return;
    }
    if (!CheckTaxClassCode())
        return;
    bool written = false;
    std::uint8_t operation = 0;
    if (NewMode(Mode)) {
        if (environment.OperationExists(Ciselnik, values[0], values[1], direction)) {
            environment.ReportSqlError(ESql805(805, "Kod již existuje."), values[0]);
            return;
        }
        if (!SyncTaxProcessingCode(values[0], direction, values[7]))
            return;
        written = environment.InsertRow(Ciselnik, columns, values, Ciselnik->CommitWrites() != 0);
    } else if (ChangeMode(Mode)) {
        operation = 1;
        Repaint();
        const std::string newCode = geKodNEW->Text();
        values[0] = newCode.empty() ? Key : CzUpperCase(newCode);
        if ((!newCode.empty() && newCode != Key) || eDE->Text() != LoadedDE) {
            // Nothing is written or announced unless the rename was committed.
            if (!RenameOperationCode(columns, values))
                return;
            written = true;
        } else {
            const std::string loaded = AnyLetterValue(LoadedDirection);
            if (loaded != direction && environment.OperationExists(Ciselnik, values[0], values[1], direction)) {
                environment.ReportSqlError(ESql805(805, "Kod již existuje."), CzUpperCase(edKod->Text()));
                FocusControl(edATMD);
                return;
            }
            if (!SyncTaxProcessingCode(values[0], direction, values[7]))
                return;
            written = environment.UpdateOperationRow(Ciselnik, columns, values, true, true, Key, LoadedDE, loaded);
        }
    } else {
        SetModalResult(mrCancel);
        throw EKel(21211);
    }
    if (written)
        SetModalResult(mrOk);
    NotifyCodeListChange(pchOP, operation, edKod->Text());
}
