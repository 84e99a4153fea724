#include "fModRD.h"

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
#include "cConfig.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uDocEdit.h"
#include "uTCiseln.h"

using A = TActionCode;

void SyncSeriesFollowUps(const std::string& Kind, const std::string& Series, bool NewSeries) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    const int company = environment.GetCompany();
    const int year = environment.GetYear();
    const std::string kind = UpperCase(Kind);
    if (kind == "PKL") {
        SyncCashDeskSeries(company, year, Series, NewSeries ? "I" : "U", false);
        if (NewSeries)
            RegisterGroupSeries(company, ExpandYear(year), Kind, Series, false);
    } else if (kind == "BVY" && NewSeries) {
        RegisterGroupSeries(company, ExpandYear(year), Kind, Series, false);
    }
}

TFrmModifyRD::TFrmModifyRD(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(498);
    SetClientHeight(115);
    PlaceControl<TLabel>(this, this, "Label7", 8, 8, 30, 13)->SetCaption("Typ");
    Panel1->SetHeight(77);
    Panel1->BringToFront();
    edDE = AddDocEdit(this, "edDE", A::acDE_CISELNIK, 6, 26, 34, 21, 0, "Label6", "Pro");
    edRD = AddDocEdit(this, "edRD", A::acRD, 45, 26, 58, 21, 1, "Label1", "Řada");
    edNZRD = AddDocEdit(this, "edNZRD", A::acNZRD, 108, 26, 309, 21, 2, "Label2", "Název řady");
    edII = AddDocEdit(this, "edII", A::acII_CISELNIK, 422, 26, 65, 21, 3, "Label4", "Ident. instal");
    geKodNEW->SetBounds(45, 49, 58, 19);
    geKodNEW->SetTabOrder(5);
    geKodText->SetBounds(160, 40, 51, 19);
    geKodText->SetTabOrder(4);
    sbStatusMessage->SetVisible(false);
    sbStatusMessage->SetHeight(4);
    pButton->SetHeight(34);
    bPrejmenovani->SetLeft(106);
    bOk->SetLeft(201);
    bStorno->SetLeft(297);
    KelSpeedButton1->SetLeft(393);
    qModifyTyp = Create<TGuptaQuery>(this);
    qModifyTyp->SetName("qModifyTyp");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };
    bPrejmenovani->OnClick = [this](TObject* Sender) { bPrejmenovaniClick(Sender); };
    edDE->OnValidateOk = [](const std::string&, bool) {};

    edRD->SetText(CzUpperCase(Key));
    RightsModule = "RD";
    SavedTableCode = Ciselnik->TableCode();
    Ciselnik->SetTableCode("RD");
    CheckInitialKey(edRD);
    if (edII->Text().empty()) {
        std::string installation;
        Config()->GetInstallationCode(installation);
        edII->SetText(installation);
    }
}

TFrmModifyRD::~TFrmModifyRD() { Ciselnik->SetTableCode(SavedTableCode); }

int TFrmModifyRD::GetHelpNumber() { return 309; }

void TFrmModifyRD::LoadEntry() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        qModifyTyp->SetDatabase(environment.Database.get());
        qModifyTyp->SetOpen(false);
        std::string table;
        environment.GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
        qModifyTyp->SetSQL("SELECT NZRD, II FROM " + table + " WHERE RD = :bRD AND DE = :bDE");
        qModifyTyp->Prepare();
        qModifyTyp->ParamByName("bRD").SetAsString(CzUpperCase(edRD->Text()));
        qModifyTyp->ParamByName("bDE").SetAsString(CzUpperCase(Ciselnik->ModuleCode()));
        if (qModifyTyp->Execute() == fsRow) {
            edNZRD->SetText(TrimRight(qModifyTyp->FieldByName("NZRD").GetAsString()));
            edII->SetText(TrimRight(qModifyTyp->FieldByName("II").GetAsString()));
        }
        qModifyTyp->SetOpen(false);
    } catch (const std::exception& e) {
        ThrowLoadError(e);
    }
}

void TFrmModifyRD::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    const bool ownKind = Mode == 0 || Mode == 4 || ChangeMode(Mode) || Mode == 10;
    if (!ownKind && Mode != 6)
        throw EKel(21024);
    if (ownKind) {
        if (Ciselnik->ModuleCode().empty())
            throw EKel(21219);
        edDE->SetText(Ciselnik->ModuleCode());
        MakeReadOnly(edDE);
    }
    if (Mode == 6) {
        MakeEditable(edRD);
        MakeEditable(edDE);
        FocusControl(edDE);
    } else if (Mode == 10) {
        for (TGuptaEdit* edit : {edDE, edRD, edNZRD, edII})
            LockEdit(edit);
    } else {
        if (ChangeMode(Mode))
            MakeReadOnly(edRD);
        FocusControl(edNZRD);
    }
    bPrejmenovani->SetEnabled(false);
    bPrejmenovani->SetVisible(false);
}

void TFrmModifyRD::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    const std::vector<std::string> columns{"RD", "DE", "NZRD", "II"};
    const std::vector<std::string> values{edRD->Text(), edDE->Text(), edNZRD->Text(), edII->Text()};
    if (edRD->Text().size() < 2) {
        FocusControl(edRD);
        return;
    }
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    // A shown series is not written.
    if (Mode == 10) {
        SetModalResult(mrCancel);
        return;
    }
    const bool newSeries = NewMode(Mode);
    if (!newSeries && !ChangeMode(Mode))
        throw EKel(21025);
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // The row and its follow-ups are saved together or not at all.
    const bool written = InOneTransaction([&] {
        const bool rowWritten =
            newSeries ? environment.InsertRow(Ciselnik, columns, values, false)
                      : environment.UpdateRow(this, Ciselnik, columns, values, CodeChanged(edRD->Text(), Key), Key,
                                              false, true);
        if (rowWritten)
            SyncSeriesFollowUps(edDE->Text(), edRD->Text(), newSeries);
        return rowWritten;
    });
    if (!written)
        return;
    SetModalResult(mrOk);
    NotifyCodeListChange(pchRD, newSeries ? 0 : 1, edRD->Text());
}

void TFrmModifyRD::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

void TFrmModifyRD::bPrejmenovaniClick(TObject* Sender) {
    TFrmMainCiselnik::bPrejmenovaniClick(Sender);
    MakeEditable(edRD);
    FocusControl(edRD);
}
