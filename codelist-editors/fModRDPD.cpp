#include "fModRDPD.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fModRD.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uDocEdit.h"
#include "uTCiseln.h"

#include <memory>

using A = TActionCode;

TFrmModifyRDPD::TFrmModifyRDPD(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear) {
    SetCaption("Modifikace číselníku");
    SetClientWidth(637);
    SetClientHeight(115);
    PlaceControl<TLabel>(this, this, "Label7", 8, 8, 30, 13)->SetCaption("Typ");
    Panel1->SetHeight(77);
    Panel1->BringToFront();
    edDE = AddDocEdit(this, "edDE", A::acDE_CISELNIK, 6, 26, 34, 21, 0, "Label6", "Pro");
    edRD = AddDocEdit(this, "edRD", A::acRD, 45, 26, 58, 21, 1, "Label1", "Řada");
    edNZRD = AddDocEdit(this, "edNZRD", A::acNZRD, 108, 26, 309, 21, 2, "Label2", "Název řady");
    eATZPPD = AddDocEdit(this, "eATZPPD", A::acATZPPD, 422, 26, 65, 21, 3, "Label3", "Zpracov. PD");
    edII = AddDocEdit(this, "edII", A::acII_CISELNIK, 492, 26, 65, 21, 4, "Label4", "Maj.řd.evid.");
    geKodNEW->SetBounds(45, 49, 58, 19);
    geKodNEW->SetTabOrder(5);
    geKodText->SetBounds(160, 40, 51, 19);
    geKodText->SetTabOrder(6);
    edIIJDU = AddDocEdit(this, "edIIJDU", A::acII_CISELNIK, 562, 26, 65, 21, 7, "Label5", "Maj. řady PD");
    sbStatusMessage->SetVisible(false);
    sbStatusMessage->SetHeight(4);
    pButton->SetHeight(34);
    bPrejmenovani->SetLeft(175);
    bOk->SetLeft(270);
    bStorno->SetLeft(366);
    KelSpeedButton1->SetLeft(462);
    qModifyTyp = Create<TGuptaQuery>(this);
    qModifyTyp->SetName("qModifyTyp");

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };
    edDE->OnValidateOk = [this](const std::string& Text, bool Validating) { edDEValidateOk(Text, Validating); };
    edDE->OnSetBeforeCiselnik = [this](TObject* Sender, bool& BreakCiselnik, bool IsValidating) {
        edDESetBeforeCiselnik(Sender, BreakCiselnik, IsValidating);
    };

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

TFrmModifyRDPD::~TFrmModifyRDPD() { Ciselnik->SetTableCode(SavedTableCode); }

int TFrmModifyRDPD::GetHelpNumber() { return 309; }

void TFrmModifyRDPD::LoadEntry() {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        qModifyTyp->SetDatabase(environment.Database.get());
        qModifyTyp->SetOpen(false);
        std::string table;
        environment.GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
        qModifyTyp->SetSQL("SELECT NZRD, II, ATZPPD, IIJDU FROM " + table + " WHERE RD = :bRD AND DE = :bDE");
        qModifyTyp->Prepare();
        qModifyTyp->ParamByName("bRD").SetAsString(CzUpperCase(edRD->Text()));
        qModifyTyp->ParamByName("bDE").SetAsString(CzUpperCase(Ciselnik->ModuleCode()));
        if (qModifyTyp->Execute() == fsRow) {
            const auto field = [this](const char* name) { return TrimRight(qModifyTyp->FieldByName(name).GetAsString()); };
            edNZRD->SetText(field("NZRD"));
            edII->SetText(field("II"));
            edIIJDU->SetText(field("IIJDU"));
            eATZPPD->SetText(field("ATZPPD"));
        }
        qModifyTyp->SetOpen(false);
    } catch (const std::exception& e) {
        ThrowLoadError(e);
    }
}

bool TFrmModifyRDPD::ProcessingEditable() const {
    const std::string module = edDE->Text();
    return module == "BVY" || module == "PKP" || module == "PKV" || module == "PKL";
}

void TFrmModifyRDPD::ApplyProcessingRule() {
    if (ProcessingEditable())
        UnlockEdit(eATZPPD);
    else
        LockEdit(eATZPPD);
}

void TFrmModifyRDPD::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    bPrejmenovani->SetEnabled(false);
    bPrejmenovani->SetVisible(false);
    if (Mode == 6) {
        MakeEditable(edRD);
        MakeEditable(edDE);
        FocusControl(edDE);
    } else if (Mode == 0 || Mode == 4 || ChangeMode(Mode) || Mode == 10) {
        if (Ciselnik->ModuleCode().empty())
            throw EKel(21219);
        edDE->SetText(Ciselnik->ModuleCode());
        MakeReadOnly(edDE);
        if (Mode == 10) {
            for (TGuptaEdit* edit : {edDE, edRD, edNZRD, edII})
                LockEdit(edit);
            FocusControl(eATZPPD);
        } else {
            if (ChangeMode(Mode))
                MakeReadOnly(edRD);
            FocusControl(edNZRD);
        }
    } else {
        throw EKel(21024);
    }
    if (edDE->Text() == "JDU") {
        LockEdit(edNZRD);
        LockEdit(edII);
        FocusControl(edIIJDU);
    }
    ApplyProcessingRule();
}

void TFrmModifyRDPD::edDEValidateOk(const std::string&, bool) { ApplyProcessingRule(); }

void TFrmModifyRDPD::edDESetBeforeCiselnik(TObject*, bool&, bool) {
    edDE->Ciselnik().SetWhere(" DE = 'BVY' or DE = 'PKL'");
}

void TFrmModifyRDPD::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    const std::vector<std::string> columns{"RD", "DE", "NZRD", "II", "ATZPPD", "IIJDU"};
    const std::vector<std::string> values{edRD->Text(),    edDE->Text(),    edNZRD->Text(),
                                          edII->Text(),    eATZPPD->Text(), edIIJDU->Text()};
    const auto refuse = [this](const std::string& text, TGuptaEdit* edit) {
        ShowMessageDlg(text, "", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
        FocusControl(edit);
    };
    if (edRD->Text().size() < 2) {
        refuse("Hodnota \"Řada\" musí být mít dva znaky", edRD);
        return;
    }
    // Only a processing code that can be typed is asked for.
    if (edDE->Text() != "JDU" && ProcessingEditable() && eATZPPD->Text().empty()) {
        refuse("Hodnota \"Zpracování PD\" musí být vyplněna", eATZPPD);
        return;
    }
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    const bool newSeries = NewMode(Mode);
    if (!newSeries && !ChangeMode(Mode) && Mode != 10)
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
    if (written)
        SetModalResult(mrOk);
    NotifyCodeListChange(pchRD, newSeries ? 0 : 1, edRD->Text());
}

void TFrmModifyRDPD::bStornoClick(TObject* Sender) {
    TFrmMainCiselnik::bStornoClick(Sender);
    SetModalResult(mrCancel);
}

bool EditSeriesProcessing(int Year, const std::string& ModuleCode, const std::string& SeriesCode,
                          std::string& Processing) {
    Processing.clear();
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // The series is changed: the modify right of the series list first.
    if (!environment.CheckRight("RD", 2))
        return false;
    auto descriptor = std::make_unique<TCiselnik>();
    descriptor->SetTableCode("RDPD");
    descriptor->SetSelectColumns("DE, RD, NZRD, II");
    descriptor->SetTableTemplate("RD#");
    descriptor->SetWhere("");
    descriptor->SetOrderBy("RD");
    descriptor->SetOrderDirection("ASC");
    descriptor->SetCompressedSearch(1);
    descriptor->SetModuleCode(ModuleCode);
    bool saved = false;
    {
        std::unique_ptr<TFrmModifyRDPD> form(
            new TFrmModifyRDPD(Application, SeriesCode, descriptor.get(), 10, Year));
        form->ShowModal();
        if (form->ModalResult() == mrOk) {
            Processing = form->eATZPPD->Text();
            environment.InvalidateList(descriptor.get());
            saved = true;
        }
    }
    return saved;
}
