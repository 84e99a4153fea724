/*
 * Extends the document-series frame with a processing code and a second installation edit, and
 * lets the module in edDE decide whether the processing code can be typed. The rule is applied
 * when the entry is shown and again after an accepted module, and the check before saving asks the
 * same predicate, so a locked edit is not demanded. EditSeriesProcessing runs the form in mode 10
 * for one series and hands the new code back.
 */
#include "fModRDPD.h"

#include "CGuptaEd.h"
#include "Forms.h"
#include "uCisEnv.h"
#include "uDocEdit.h"
#include "uTCiseln.h"

#include <memory>

using A = TActionCode;

TFrmModifyRDPD::TFrmModifyRDPD(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmDocSeries(AOwner, AKey, ACiselnik, AMode, AYear,
                    {.Width = 637, .RenameLeft = 175, .SavesShown = true, .NoticeUnwritten = true}) {
    eATZPPD = AddDocEdit(this, "eATZPPD", A::acATZPPD, 422, 26, 65, 21, 3, "Label3", "Zpracov. PD");
    edII = AddDocEdit(this, "edII", A::acII_CISELNIK, 492, 26, 65, 21, 4, "Label4", "Maj.řd.evid.");
    PlaceKeyEdits(6);
    edIIJDU = AddDocEdit(this, "edIIJDU", A::acII_CISELNIK, 562, 26, 65, 21, 7, "Label5", "Maj. řady PD");
    // Comes after the edits are made, since it is handed their pointers.
    FinishFrame({{"ATZPPD", eATZPPD}, {"IIJDU", edIIJDU}});
    edDE->OnValidateOk = [this](const std::string& Text, bool Validating) { edDEValidateOk(Text, Validating); };
    edDE->OnSetBeforeCiselnik = [this](TObject* Sender, bool& BreakCiselnik, bool IsValidating) {
        edDESetBeforeCiselnik(Sender, BreakCiselnik, IsValidating);
    };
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

void TFrmModifyRDPD::ShowMember() {
    if (Mode == 10)
        FocusControl(eATZPPD);
    // Runs after the mode 10 step, so for a JDU series the focus ends in edIIJDU.
    if (edDE->Text() == "JDU") {
        LockEdit(edNZRD);
        LockEdit(edII);
        FocusControl(edIIJDU);
    }
    ApplyProcessingRule();
}

void TFrmModifyRDPD::edDEValidateOk(const std::string&, bool) { ApplyProcessingRule(); }

void TFrmModifyRDPD::edDESetBeforeCiselnik(TObject*, bool&, bool) {
    // The list offers two modules only; PKP and PKV also pass ProcessingEditable but cannot be
    // picked here.
    edDE->Ciselnik().SetWhere(" DE = 'BVY' or DE = 'PKL'");
}

bool TFrmModifyRDPD::Refused() {
    const auto refuse = [](const std::string& text, TGuptaEdit* edit) {
        Inform(text);
        FocusControl(edit);
        return true;
    };
    // Only a short code is refused: "A" stops here, "AB" passes.
    if (edRD->Text().size() < 2)
        return refuse("Hodnota \"Řada\" musí být mít dva znaky", edRD);
    // Only a processing code that can be typed is asked for.
    if (edDE->Text() != "JDU" && ProcessingEditable() && eATZPPD->Text().empty())
        return refuse("Hodnota \"Zpracování PD\" musí být vyplněna", eATZPPD);
    return false;
}

bool EditSeriesProcessing(int Year, const std::string& ModuleCode, const std::string& SeriesCode,
                          std::string& Processing) {
    // Cleared first, so a missing right or a cancelled form leaves the caller an empty code and
    // not an old one.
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
        // The form keeps working with the descriptor's raw pointer, so the block ends the form
        // while the descriptor still exists.
        std::unique_ptr<TFrmModifyRDPD> form(
            new TFrmModifyRDPD(Application, SeriesCode, descriptor.get(), 10, Year));
        form->ShowModal();
        if (form->ModalResult() == mrOk) {
            // Must be read inside the block, as the edit goes with its form.
            Processing = form->eATZPPD->Text();
            environment.InvalidateList(descriptor.get());
            saved = true;
        }
    }
    return saved;
}
