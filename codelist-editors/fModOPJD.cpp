/*
 * Edits one code of the JDU register on top of the shared operation editor, which reads the row,
 * gathers the values at OK and calls back into the hooks defined here. The register text drives
 * the direction edit, again after loading and at each change of the register. At OK Refused runs
 * first; a new row then goes through BeforeInsert, a changed code or register through
 * RenameOperationCode, and another change through WriteChange. The insert and the plain change
 * both bring KDDZ into line in the matching JDU rows before their own row is written.
 */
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
#include "CQueryZ.h"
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

}  // namespace

TFrmModifyOPJDU::TFrmModifyOPJDU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                 int AYear)
    : TFrmOpCode(AOwner, AKey, ACiselnik, AMode, AYear,
                 {.Width = 749, .StatusHeight = 2, .ButtonsHeight = 32, .ButtonsTop = 4, .RenameLeft = 177,
                  .CodeCaption = "Kód P/V", .DirectionCaption = "P/V",
                  .Places = {{{9, 9, 28, 60, 19}, {72, 72, 28, 34, 19}, {109, 109, 28, 269, 19},
                              {380, 381, 28, 57, 19}, {441, 441, 28, 57, 19}, {501, 501, 28, 33, 19}}},
                  .KeyTextWidth = 60, .KeyNewWidth = 60,
                  .ReadColumns = "NZOP, SZDP, KDDP, DE, SKOP, ATMD, KDDZ, KDDC", .CaptionFollowsList = true,
                  .CommitsNewRow = false, .ShownColumns = 7, .AlsoInvalidated = "OPJDU"}) {
    Label7 = PlaceControl<TLabel>(this, this, "Label7", 648, 6, 60, 13);
    Label7->SetCaption("Sazba DPH");
    Label7->SendToBack();
    // The order counts: these columns follow the six shared ones in the values built at OK, so
    // SKOP is Values[6], KDDZ Values[7] and KDDC Values[8]. BeforeInsert and WriteChange read KDDZ
    // by that position. With ShownColumns at 7 the results end with SKOP.
    AddColumns({{"SKOP", &Label8, "Label8", "Sk. kódu P/V", &edSKOP, "edSKOP", A::acSKOP_CISLOCAL, 537, 72, 8},
                {"KDDZ", &Label5, "Label5", "Kód daň.zpr.", &edKDDZ, "edKDDZ", A::acKDDZ, 612, 62, 9},
                {"KDDC", &Label9, "Label9", "Kód daň.ćlen.", &edKDDC, "edKDDC", A::acKDDC_CISELNIK, 677, 62, 10}});

    eDE->OnChange = [this](TObject*) { ApplyDocumentKind(); };
    eDE->OnValidateOk = [this](const std::string&, bool) { ApplyDocumentKind(); };
    eDE->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        // Every part of the condition in parentheses, so that it joins the
        // engine's own conditions as one; no register is IS NULL.
        eDE->Ciselnik().SetWhere(" ( DE = 'JDU' or DE = 'PKP' or DE = 'PKV' or DE = 'BVY' or DE IS NULL )");
    };
    // Set just before the list opens, because the environment's year is shared and may differ from
    // the year of this form.
    const auto yearOfCodes = [this](TObject*, bool&, bool) { RequireCiselnikEnvironment().SetYear(Year); };
    edSKOP->OnSetBeforeCiselnik = yearOfCodes;
    edKDDZ->OnSetBeforeCiselnik = yearOfCodes;
    // This list does not take the form's year directly but the year GetTaxClassYear finds. The
    // caption handler asks the same method, so the title names the year of the rows shown.
    edKDDC->OnSetBeforeCiselnik = [this](TObject*, bool&, bool) {
        edKDDC->Ciselnik().SetWhere(" RRRR = " + IntToStr(GetTaxClassYear()));
        edKDDC->Ciselnik().SetSearchByKeyColumn(1);
    };
    edKDDC->OnBeforeShowCiselnik = [this](TObject*, std::string& Caption) {
        Caption = "Kód daňového členění - " + IntToStr(GetTaxClassYear());
    };

    Ciselnik->SetModuleCode("JDU");
    // The register has to be in its edit before the next steps, since both the direction's caption
    // and its letter are derived from that text.
    eDE->SetText(Ciselnik->ModuleCode());
    CheckInitialKey(edKod);
    lPV->SetCaption(DirectionCaption(eDE->Text()));
    edATMD->SetText(DirectionLetter(eDE->Text(), StoredDirection(Ciselnik->Direction())));
}

int TFrmModifyOPJDU::GetShortYear() { return Year; }

// Unlocks the direction first, so that a lock left by the previous register does not stay. PKP
// forces P and PKV forces V, both read-only; an empty register blanks and locks the direction;
// with another register the text stays as it is and can be edited.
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

// Finds the newest year in the KDDC table that is not later than the environment's year, by
// reading the first row in descending order. With rows for 2019 and 2022 and the year 2020 it
// gives 2019. When no such year exists the environment's year itself is returned. A failure is
// raised again as EKel with its cause kept.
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

// An empty code passes, as the classification is optional. Otherwise the code must be in the list,
// be a number, and have the parity of the direction: even for P, odd for V. So 12 is accepted for
// P and refused for V. Another direction gets no parity check.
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
    // Reached only by codes found in the list, so this message means a listed code that is not a
    // whole number. The spaces around it are trimmed before the conversion.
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

// Writes the given KDDZ to every JDU row of the code and direction, and only when the environment
// reports a difference. No commit is issued here. True also means that there was nothing to do.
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
        // An empty direction needs IS NULL, because in SQL a comparison with NULL by the equals
        // sign matches no row. The statement has no direction parameter then.
        qModify->SetSQL("UPDATE " + table + " SET KDDZ = :bKDDZ WHERE DE = 'JDU' AND OP = :bOP AND " +
                        (Direction.empty() ? "ATMD IS NULL" : "ATMD = :bATMD"));
        qModify->Prepare();
        qModify->ParamByName("bKDDZ").SetAsString(Kddz);
        // The register is a literal in the statement, so no register is passed between the code
        // and the direction.
        BindOperationRow(*qModify, Code, "", Direction);
        qModify->Execute();
        qModify->SetOpen(false);
    } catch (const std::exception& e) {
        // The rollback comes before the message, so no transaction is held open while the user
        // reads it. An error that ReportSqlError does not take over is raised again with its
        // cause.
        RollbackQuietly(*qModify);
        if (environment.ReportSqlError(e, Kddz))
            return false;
        throw EKel(21043, &e);
    }
    return true;
}

// Values must start with the new code, register and direction. Their row must not exist yet, and
// the user must confirm, before a table is touched. The old row is found by Key, LoadedDE and the
// loaded direction, not by the present texts of the edits.
bool TFrmModifyOPJDU::RenameOperationCode(const std::vector<std::string>& Columns,
                                          const std::vector<std::string>& Values) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::string& newCode = Values.at(0);
    if (environment.OperationExists(Ciselnik, newCode, Values.at(1), Values.at(2))) {
        // The duplicate is wrapped as an SQL error, so it is reported by the same route as one
        // raised by the database.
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

// The letter depends on the register, so eDE must already hold the loaded one. LoadedDirection is
// taken before ApplyDocumentKind can replace the text, and so still describes the stored row when
// the change is written.
void TFrmModifyOPJDU::KeepLoaded(const std::string& Atmd) {
    edATMD->SetText(DirectionLetter(eDE->Text(), Atmd));
    LoadedDirection = edATMD->Text();
}

void TFrmModifyOPJDU::AfterLoad() { ApplyDocumentKind(); }

void TFrmModifyOPJDU::FormShow(TObject* Sender) {
    TFrmOpCode::FormShow(Sender);
    // The register is the list's, in every mode.
    Lock(eDE);
}

// The preset direction replaces the one the constructor took from the descriptor, even when the
// preset is empty.
void TFrmModifyOPJDU::ShowPresets() {
    edNazev->SetText(Ciselnik->PresetName);
    eSZDP->SetText(Ciselnik->PresetSZDP);
    eKDDP->SetText(Ciselnik->PresetKDDP);
    edATMD->SetText(Ciselnik->PresetATMD);
    if (Ciselnik->LockCode)
        Lock(edKod);
}

// The direction is checked first because the parity check in CheckTaxClassCode depends on it and
// would let an empty one through.
bool TFrmModifyOPJDU::Refused() {
    if (edATMD->Text().empty()) {
        ShowError("Nejsou vyplněny všechny hodnoty.");
        FocusControl(edATMD);
        return true;
    }
    if (!edKDDZ->IsValidValue(edKDDZ->Text())) {
        ShowError("Nesprávný kód daňového zpracování.");
        FocusControl(edKDDZ);
        return true;
    }
    return !CheckTaxClassCode();
}

bool TFrmModifyOPJDU::BeforeInsert(const std::vector<std::string>& Values) {
    return SyncTaxProcessingCode(Values[0], Values[2], Values[7]);
}

// Called when neither code nor register changed, so the direction is the only part of the key that
// can differ. The duplicate check runs just for a changed direction, as otherwise it would find
// the edited row itself. For P changed to V it looks for the same code and register with V.
bool TFrmModifyOPJDU::WriteChange(const std::vector<std::string>& Columns, const std::vector<std::string>& Values,
                                  bool& Written) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const std::string& direction = Values[2];
    const std::string loaded = AnyLetterValue(LoadedDirection);
    if (loaded != direction && environment.OperationExists(Ciselnik, Values[0], Values[1], direction)) {
        environment.ReportSqlError(ESql805(805, "Kod již existuje."), CzUpperCase(edKod->Text()));
        FocusControl(edATMD);
        return false;
    }
    // The matching rows are aligned under the new direction, while the update below still finds
    // its row by the loaded one.
    if (!SyncTaxProcessingCode(Values[0], direction, Values[7]))
        return false;
    Written = environment.UpdateOperationRow(Ciselnik, Columns, Values, true, true, Key, LoadedDE, loaded);
    return true;
}
