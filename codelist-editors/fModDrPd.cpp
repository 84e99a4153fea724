/*
 * Edits a document kind of the PDU register whose name, installation and account flag are read
 * from its series row, not from the kind row. LoadEntry therefore reads twice: the kind gives
 * SeriesCode, and that code finds the series. At OK SaveKind runs InsertKind for a new kind, which
 * writes series and kind, or UpdateKind, which changes the series. SeriesCode links all of these
 * steps, so a change needs it loaded beforehand.
 */
#include "fModDrPd.h"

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
#include "uDocEdit.h"
#include "uScrDf.h"
#include "uTCiseln.h"

using A = TActionCode;

TFrmModifyDRDKPDU::TFrmModifyDRDKPDU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                     int AYear)
    : TFrmDocKind(AOwner, AKey, ACiselnik, AMode, AYear, KindMember("TFrmModifyDRDKPDU")) {
    edKod = AddDocEdit(this, "edKod", A::acDRDK_CISELNIK, 8, 32, 89, 21, 0, "Label1", "Druh dokladu");
    Edit1 = PlaceControl<TEdit>(this, Panel1, "Edit1", 112, 32, 57, 21);
    Edit1->SetTabOrder(5);
    Edit1->SetReadOnly(true);
    Edit1->SetColor(clBtnFace);
    Edit1->SetTabStop(false);
    PlaceControl<TLabel>(this, Panel1, "Label4", 112, 16, 57, 13)->SetCaption("Pro");
    edNazev = AddDocEdit(this, "edNazev", A::acNZRD_CISELNIK, 179, 32, 249, 21, 1, "Label2", "Název");
    edII = AddDocEdit(this, "edII", A::acII_CISELNIK, 433, 32, 109, 21, 2, "Label3", "Majitel účetní řady");
    edFLUC = AddDocEdit(this, "edFLUC", A::acFLUC_CISELNIK, 547, 32, 40, 21, 6, "Label5", "Účtovat");
    FinishFrame(edKod, {{&qDRDKPDU, "qDRDKPDU"}, {&qRD, "qRD"}});
    qRD->CursorPreservation = false;
    edII->OnSetBeforeCiselnik = [this](TObject* Sender, bool& BreakCiselnik, bool IsValidating) {
        edIISetBeforeCiselnik(Sender, BreakCiselnik, IsValidating);
    };

    LockEdit(edFLUC);
    edFLUC->SetText("A");
    // LoadEntry binds this as DE in both of its reads, so it has to be set before a load.
    RegisterKind = "PDU";
    Edit1->SetText(RegisterKind);
    ProposeEntry();
}

std::string TFrmModifyDRDKPDU::TableOf(const std::string& Name) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // An explicit table fixes the company and the year, and the tables named here must come from
    // the same pair. SplitTableName fills year before company, while PhysicalTableNameOf takes
    // company first.
    if (!Ciselnik->FromTable().empty()) {
        int year = -1;
        int company = -1;
        environment.SplitTableName(Ciselnik->FromTable(), year, company);
        return PhysicalTableNameOf(Name, company, year);
    }
    std::string table;
    environment.GetTableName(Name, nullptr, table);
    return table;
}

void TFrmModifyDRDKPDU::LoadEntry() {
    try {
        qCiselnik->SetOpen(false);
        qCiselnik->SetSQL("SELECT DRDK, RD, DE FROM " + TableOf("DRDK") + " WHERE DRDK = :bDRDK AND DE = :bDE");
        qCiselnik->Prepare();
        qCiselnik->ParamByName("bDRDK").SetAsString(CzUpperCase(edKod->Text()));
        qCiselnik->ParamByName("bDE").SetAsString(RegisterKind);
        // Without a kind row SeriesCode keeps its earlier value, empty in a fresh editor, and the
        // second read runs with that.
        if (qCiselnik->Execute() == fsRow)
            SeriesCode = TrimRight(qCiselnik->FieldByName("RD").GetAsString());
        qCiselnik->SetOpen(false);
        qCiselnik->SetSQL("SELECT NZRD, II, FLUC FROM " + TableOf("RD") + " WHERE DE = :bDE AND RD = :bRD");
        qCiselnik->Prepare();
        qCiselnik->ParamByName("bDE").SetAsString(RegisterKind);
        qCiselnik->ParamByName("bRD").SetAsString(SeriesCode);
        if (qCiselnik->Execute() == fsRow) {
            edII->SetText(TrimRight(qCiselnik->FieldByName("II").GetAsString()));
            edNazev->SetText(TrimRight(qCiselnik->FieldByName("NZRD").GetAsString()));
            edFLUC->SetText(TrimRight(qCiselnik->FieldByName("FLUC").GetAsString()));
        }
        qCiselnik->SetOpen(false);
    } catch (const std::exception& e) {
        throw EKel(21141, e);
    }
}

void TFrmModifyDRDKPDU::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    // Set after the base's show, so that the base cannot turn the button on again there; no mode
    // below enables renaming.
    bPrejmenovani->SetEnabled(false);
    if (Mode == 0 || Mode == 4) {
        CheckKeyPrefix(edKod->Text());
        FocusControl(edNazev);
    } else if (Mode == 6) {
        MakeEditable(edKod);
        FocusControl(edKod);
    } else if (ChangeMode(Mode)) {
        MakeReadOnly(edKod);
        FocusControl(edNazev);
    } else {
        throw EKel(21034);
    }
}

void TFrmModifyDRDKPDU::edIISetBeforeCiselnik(TObject*, bool&, bool) {
    // Points the installation list at the company and year of the explicit table, so that the kind
    // is not offered installations of another one.
    if (!Ciselnik->FromTable().empty())
        edII->Ciselnik().SetFromTable(TableOf("II"));
}

void TFrmModifyDRDKPDU::SetResults() {
    ResultValues = JoinValues({edKod->Text(), edNazev->Text(), edII->Text(), RegisterKind, SeriesCode});
    ResultColumns = "DRDK;NZRD;II;DE;RD";
    RequireCiselnikEnvironment().InvalidateList(Ciselnik);
}

bool TFrmModifyDRDKPDU::InsertKind() {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // The series goes first because the kind row carries its SeriesCode. A refusal of either
    // insert returns false, and SaveKind then rolls back both, so no series is left without its
    // kind.
    if (!environment.InsertDocumentSeries(*qRD, *qDRDKPDU, Ciselnik, edII->Text(), Imdr, edNazev->Text(),
                                          edFLUC->Text(), SeriesCode, true, false))
        return false;
    if (!environment.InsertDocumentKind(*qDRDKPDU, Ciselnik, edKod->Text(), SeriesCode, edII->Text(), true, false))
        return false;
    SetResults();
    return true;
}

bool TFrmModifyDRDKPDU::UpdateKind() {
    // The flag in edFLUC is not among the values passed, so a change does not hand it over.
    const bool written = RequireCiselnikEnvironment().UpdateDocumentSeries(
        *qDRDKPDU, Ciselnik, edKod->Text(), edNazev->Text(), SeriesCode, edII->Text(), true, false);
    SetResults();
    return written;
}

void TFrmModifyDRDKPDU::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    const bool newKind = NewMode(Mode);
    if (!newKind && !ChangeMode(Mode))
        throw EKel(21035);
    if (!newKind)
        Repaint();
    // Errors come as 21038 for a new kind and 21046 for a change; the false argument asks for no
    // Cancel as the modal result on an error.
    SaveKind(*qDRDKPDU, newKind, newKind ? 21038 : 21046, false, [&] { return newKind ? InsertKind() : UpdateKind(); });
}
