/*
 * Edits one document series row, found by its code RD within the descriptor's module DE. A member
 * builds the base, adds its own edits and edII, which the base leaves uncreated, and ends with
 * FinishFrame, which uses edII and takes the list of extra columns. LoadEntry and bOkClick both
 * walk that list, so a member's column is read and saved without overriding either. FormShow sets
 * the locks by mode, and bOkClick writes the row and its follow-ups in one transaction before the
 * change notice. The descriptor's table code stays switched to RD from FinishFrame until the
 * destructor.
 */
#include "fModDocSeries.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelDates.h"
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
#include "uRdSeries.h"
#include "uTCiseln.h"

namespace {

using A = TActionCode;

// The follow-ups of a written series row of the environment's company and
// year: PKL rows of PKP and PKV made ("I") or updated ("U"), a new PKL or
// BVY series entered in its group series table. Without commit.
void SyncSeriesFollowUps(const std::string& Kind, const std::string& Series, bool NewSeries) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const int company = environment.GetCompany();
    const int year = environment.GetYear();
    const std::string kind = UpperCase(Kind);
    // A new PKL series goes as "I" and is also registered in its group; a changed one goes as "U"
    // and stops there. A changed BVY series has no follow-up. Kinds are matched in upper case, so
    // "pkl" counts as PKL.
    if (kind == "PKL") {
        SyncCashDeskSeries(company, year, Series, NewSeries ? "I" : "U", false);
        if (NewSeries)
            RegisterGroupSeries(company, ExpandYear(year), Kind, Series, false);
    } else if (kind == "BVY" && NewSeries) {
        RegisterGroupSeries(company, ExpandYear(year), Kind, Series, false);
    }
}

}  // namespace

TFrmDocSeries::TFrmDocSeries(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                             const TSeriesMember& Member)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear), FMember(Member) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(Member.Width);
    SetClientHeight(115);
    PlaceControl<TLabel>(this, this, "Label7", 8, 8, 30, 13)->SetCaption("Typ");
    Panel1->SetHeight(77);
    Panel1->BringToFront();
    edDE = AddDocEdit(this, "edDE", A::acDE_CISELNIK, 6, 26, 34, 21, 0, "Label6", "Pro");
    edRD = AddDocEdit(this, "edRD", A::acRD, 45, 26, 58, 21, 1, "Label1", "Řada");
    edNZRD = AddDocEdit(this, "edNZRD", A::acNZRD, 108, 26, 309, 21, 2, "Label2", "Název řady");
}

void TFrmDocSeries::PlaceKeyEdits(int KeyTextTabOrder) {
    geKodNEW->SetBounds(45, 49, 58, 19);
    geKodNEW->SetTabOrder(5);
    geKodText->SetBounds(160, 40, 51, 19);
    geKodText->SetTabOrder(KeyTextTabOrder);
}

void TFrmDocSeries::FinishFrame(std::vector<TSeriesColumn> Columns) {
    FColumns = std::move(Columns);
    sbStatusMessage->SetVisible(false);
    sbStatusMessage->SetHeight(4);
    pButton->SetHeight(34);
    PlaceButtonRowFrom(FMember.RenameLeft);
    qModifyTyp = Create<TGuptaQuery>(this);
    qModifyTyp->SetName("qModifyTyp");

    edRD->SetText(CzUpperCase(Key));
    RightsModule = "RD";
    // Put back when the editor goes, not at its close: the list is not
    // dropped.
    SavedTableCode = Ciselnik->TableCode();
    // The old code has to be read before this line, or the destructor would put back RD instead of
    // the caller's code.
    Ciselnik->SetTableCode("RD");
    CheckInitialKey(edRD);
    ProposeInstallation(edII);
}

// Writes to the descriptor, so the descriptor must outlive the editor.
TFrmDocSeries::~TFrmDocSeries() { Ciselnik->SetTableCode(SavedTableCode); }

int TFrmDocSeries::GetHelpNumber() { return 309; }

// The select list grows from FColumns: one extra column X gives "NZRD, II, X". Column names enter
// the SQL text as they are, so they must be plain column names of the table; the key values are
// bound as parameters.
void TFrmDocSeries::LoadEntry() {
    std::string columns = "NZRD, II";
    for (const TSeriesColumn& column : FColumns)
        columns += std::string(", ") + column.Column;
    try {
        LoadEntryWith(*qModifyTyp, 0, [&](const std::string& Table) {
            qModifyTyp->SetSQL("SELECT " + columns + " FROM " + Table + " WHERE RD = :bRD AND DE = :bDE");
            qModifyTyp->Prepare();
            qModifyTyp->ParamByName("bRD").SetAsString(CzUpperCase(edRD->Text()));
            qModifyTyp->ParamByName("bDE").SetAsString(CzUpperCase(Ciselnik->ModuleCode()));
            // Without a row the edits keep what they hold, and no error is raised here.
            if (qModifyTyp->Execute() != fsRow)
                return;
            const auto field = [this](const char* name) {
                return TrimRight(qModifyTyp->FieldByName(name).GetAsString());
            };
            edNZRD->SetText(field("NZRD"));
            edII->SetText(field("II"));
            for (const TSeriesColumn& column : FColumns)
                column.Edit->SetText(field(column.Column));
        });
    } catch (const std::exception& e) {
        ThrowLoadError(e);
    }
}

void TFrmDocSeries::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    bPrejmenovani->SetEnabled(false);
    bPrejmenovani->SetVisible(false);
    if (Mode == 6) {
        MakeEditable(edRD);
        MakeEditable(edDE);
        FocusControl(edDE);
    } else if (Mode == 0 || Mode == 4 || ChangeMode(Mode) || Mode == 10) {
        // The module is half of the key LoadEntry reads by, so the show stops when the descriptor
        // has none.
        if (Ciselnik->ModuleCode().empty())
            throw EKel(21219);
        edDE->SetText(Ciselnik->ModuleCode());
        MakeReadOnly(edDE);
        if (Mode == 10) {
            for (TGuptaEdit* edit : {edDE, edRD, edNZRD, edII})
                LockEdit(edit);
        } else {
            if (ChangeMode(Mode))
                MakeReadOnly(edRD);
            FocusControl(edNZRD);
        }
    } else {
        throw EKel(21024);
    }
    // Comes last so that a member can still change the locks and the focus set above.
    ShowMember();
}

void TFrmDocSeries::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    std::vector<std::string> columns{"RD", "DE", "NZRD", "II"};
    std::vector<std::string> values{edRD->Text(), edDE->Text(), edNZRD->Text(), edII->Text()};
    for (const TSeriesColumn& column : FColumns) {
        columns.emplace_back(column.Column);
        values.push_back(column.Edit->Text());
    }
    // Asked before the results are set, so a refused OK leaves ResultValues and ResultColumns
    // untouched.
    if (Refused())
        return;
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    // A member that merely shows in mode 10 still hands over the results, but closes with Cancel
    // and writes nothing.
    if (Mode == 10 && !FMember.SavesShown) {
        SetModalResult(mrCancel);
        return;
    }
    const bool newSeries = NewMode(Mode);
    if (!newSeries && !ChangeMode(Mode) && Mode != 10)
        throw EKel(21025);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // The row and its follow-ups are saved together or not at all.
    const bool written = InOneTransaction([&] {
        // Commit is off in both writes, so a failure in the follow-ups can still undo the row. The
        // old Key goes along with the new values because the code itself may have changed.
        const bool rowWritten =
            newSeries ? environment.InsertRow(Ciselnik, columns, values, false)
                      : environment.UpdateRow(this, Ciselnik, columns, values, CodeChanged(edRD->Text(), Key), Key,
                                              false, true);
        if (rowWritten)
            SyncSeriesFollowUps(edDE->Text(), edRD->Text(), newSeries);
        return rowWritten;
    });
    // An unwritten row sets no OK here, yet the notice still goes out for members with
    // NoticeUnwritten.
    if (written)
        SetModalResult(mrOk);
    if (written || FMember.NoticeUnwritten)
        NotifyCodeListChange(pchRD, NoticeOperation(), edRD->Text());
}
