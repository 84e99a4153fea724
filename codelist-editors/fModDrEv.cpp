/*
 * Gives a series its document kind or changes both together, finding the series by DE and RD
 * written as one code. LoadEntry reads the series from RD and, in change modes, its kind from
 * DRDK; the strings it fills are what Write saves later, so loading must come before OK. In change
 * modes FormShow also relies on them to see whether the series has a kind yet, and turns the
 * change into a new entry if not. OK checks two edits and hands Write to SaveKind, so the kind and
 * its rename share one transaction.
 */
#include "fModDrEv.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uDocEdit.h"
#include "uTCiseln.h"

using A = TActionCode;

TFrmModifyDRDKEvid::TFrmModifyDRDKEvid(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                       int AYear)
    : TFrmDocKind(AOwner, AKey, ACiselnik, AMode, AYear, KindMember("TFrmModifyDRDKEvid")) {
    edDRDK = AddDocEdit(this, "edDRDK", A::acDRDK_CISELNIK, 14, 32, 70, 19, 0, "Label2", "Druh dokladu");
    edKod = AddDocEdit(this, "edKod", A::acDERD_CISELNIK, 91, 32, 65, 19, 1, "Label1", "Pro řadu");
    edKod->SetTabStop(false);
    // The register and the series code written together.
    edKod->SetMaxLength(5);
    edNZRD = AddDocEdit(this, "edNZRD", A::acNZRD_CISELNIK, 160, 32, 259, 19, 2, "Label3", "Název");
    edII = AddDocEdit(this, "edII", A::acII_CISELNIK, 424, 32, 109, 19, 5, "Label4", "Majitel účetní řady");
    edFLUC = AddDocEdit(this, "edFLUC", A::acFLUC_CISELNIK, 538, 32, 40, 19, 6, "Label5", "Účtovat");
    // edDRDK goes in as the kind's code, so the rename edit takes its column kind and not that of
    // edKod.
    FinishFrame(edDRDK, {{&qDRDKEvid, "qDRDKEvid"}});
    // PDU01 gives PDU and locks the flag, OPO01 gives OPO and leaves it open; a text shorter than
    // three letters is simply compared as it is.
    if (edKod->Text().substr(0, 3) == "PDU")
        MakeReadOnly(edFLUC);
    ProposeEntry();
}

namespace {

std::string TableOf(const char* Name) {
    std::string table;
    RequireCiselnikEnvironment().GetTableName(Name, nullptr, table);
    return table;
}

// The rows of the series code (register and series written together).
std::uint8_t SelectSeries(TGuptaQuery& Query, const std::string& Sql, const std::string& Series) {
    // The query is closed before it takes new SQL, since LoadEntry and LoadSeriesName run several
    // statements on the same object. A row with DE OPO and RD 01 matches the bound OPO01.
    Query.SetOpen(false);
    Query.SetSQL(Sql + " WHERE DE || RD = :bSeries");
    Query.Prepare();
    Query.ParamByName("bSeries").SetAsString(Series);
    return Query.Execute();
}

std::string Field(TGuptaQuery& Query, const char* Name) { return TrimRight(Query.FieldByName(Name).GetAsString()); }

}  // namespace

void TFrmModifyDRDKEvid::LoadSeriesName() {
    try {
        if (SelectSeries(*qCiselnik, "SELECT NZRD, FLUC FROM " + TableOf("RD"), CzUpperCase(edKod->Text())) ==
            fsRow) {
            edNZRD->SetText(Field(*qCiselnik, "NZRD"));
            edFLUC->SetText(Field(*qCiselnik, "FLUC"));
        }
        qCiselnik->SetOpen(false);
    } catch (const std::exception& e) {
        ThrowLoadError(e);
    }
}

void TFrmModifyDRDKEvid::LoadEntry() {
    const std::string series = CzUpperCase(edKod->Text());
    try {
        if (SelectSeries(*qCiselnik, "SELECT DE, RD, FLUC FROM " + TableOf("RD"), series) == fsRow) {
            SeriesKind = Field(*qCiselnik, "DE");
            SeriesCode = Field(*qCiselnik, "RD");
            edFLUC->SetText(Field(*qCiselnik, "FLUC"));
        }
        qCiselnik->SetOpen(false);
    } catch (const std::exception& e) {
        ThrowLoadError(e);
    }
    if (Mode == 0 || Mode == 4) {
        LoadSeriesName();
    } else if (ChangeMode(Mode)) {
        try {
            if (SelectSeries(*qCiselnik, "SELECT DRDK, RD, DE, II FROM " + TableOf("DRDK"), series) == fsRow) {
                edDRDK->SetText(Field(*qCiselnik, "DRDK"));
                geKodText->SetText(edDRDK->Text());
                // Key changes here from the series code to the kind's code, so Write compares a
                // rename with the kind and passes the kind to UpdateRow as the old key.
                Key = edDRDK->Text();
                KindSeriesCode = Field(*qCiselnik, "RD");
                KindRegister = Field(*qCiselnik, "DE");
                edII->SetText(Field(*qCiselnik, "II"));
            }
            qCiselnik->SetOpen(false);
        } catch (const std::exception& e) {
            throw EKel(21026, e);
        }
        LoadSeriesName();
    } else {
        SetModalResult(mrCancel);
        throw EKel(21051);
    }
}

void TFrmModifyDRDKEvid::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    if (Mode == 0 || Mode == 4) {
        MakeReadOnly(edKod);
        MakeEditable(edDRDK);
        FocusControl(edDRDK);
        LoadEntry();
    } else if (ChangeMode(Mode)) {
        MakeReadOnly(edKod);
        MakeReadOnly(edDRDK);
        FocusControl(edNZRD);
        // A series without a kind is given one.
        if (KindRegister.empty() && KindSeriesCode.empty()) {
            // With Mode now 0 the second call takes the first branch, so the recursion ends there;
            // edDRDK is opened for typing and a later OK inserts a kind instead of updating one.
            Mode = 0;
            FormShow(Sender);
        } else {
            bPrejmenovani->SetEnabled(true);
        }
    } else {
        throw EKel(21047);
    }
}

void TFrmModifyDRDKEvid::bPrejmenovaniClick(TObject*) { BeginRename(edDRDK->ActionCode()); }

bool TFrmModifyDRDKEvid::Refused(TGuptaEdit* Edit, const char* Text) {
    if (!Edit->Text().empty())
        return false;
    ShowMessageDlg(Text, "Informace", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
    FocusControl(Edit);
    return true;
}

bool TFrmModifyDRDKEvid::Write(bool NewKind, std::vector<std::string>& Values,
                               const std::vector<std::string>& Columns) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const bool written =
        NewKind ? environment.InsertDocumentKindEvid(*qDRDKEvid, Ciselnik, edKod->Text(), edDRDK->Text(),
                                                     edNZRD->Text(), SeriesKind, SeriesCode, edFLUC->Text(),
                                                     edII->Text(), true, false)
                : environment.UpdateDocumentKindEvid(*qDRDKEvid, Ciselnik, edKod->Text(), edNZRD->Text(),
                                                     edFLUC->Text(), edII->Text(), true, false);
    // Set before the outcome is tested, so the results are filled also after a refusal.
    ResultValues = JoinValues({edDRDK->Text(), edNZRD->Text(), SeriesKind, SeriesCode});
    ResultColumns = "DRDK;NZRD;DE;RD";
    if (!written || NewKind)
        return written;
    // The kind renamed with the change, in the same transaction.
    const std::string newCode = geKodNEW->Text();
    // bOkClick filled the first value with the series code, but its column is DRDK; it must hold
    // the kind's code before UpdateRow runs.
    Values[0] = RenamedKey();
    // No new code, or one that CodeChanged finds the same as Key, ends the save with the first
    // update alone.
    if (newCode.empty() || !CodeChanged(newCode, Key))
        return true;
    return environment.UpdateRow(this, Ciselnik, Columns, Values, true, Key, false, true);
}

void TFrmModifyDRDKEvid::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    const std::vector<std::string> columns{"DRDK", "DE", "RD", "II"};
    std::vector<std::string> values{edKod->Text(), SeriesKind, SeriesCode, edII->Text()};
    // The flag is asked first and the second check is skipped when it is empty, so the user gets
    // one message at a time.
    if (Refused(edFLUC, "Není vyplněn příznak účtovat (A/N).") ||
        Refused(edII, "Není vyplněna Identifikace instalace."))
        return;
    // FormShow may have set Mode to 0, so a series opened for change but without a kind counts as
    // new here and is inserted.
    const bool newKind = Mode == 0 || Mode == 4;
    if (!newKind && !ChangeMode(Mode)) {
        SetModalResult(mrCancel);
        throw EKel(21048);
    }
    // A changed kind is announced once more.
    if (SaveKind(*qDRDKEvid, newKind, newKind ? 21049 : 21046, true,
                 [&] { return Write(newKind, values, columns); }) &&
        !newKind)
        NotifyCodeListChange(pchDRDK, 1, CzUpperCase(edKod->Text()));
}
