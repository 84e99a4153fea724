/*
 * Adds the installation edit to the shared document-series frame and stops a save whose code is
 * too short.
 */
#include "fModRD.h"

#include "CGuptaEd.h"
#include "KelSpeedButton.h"
#include "uDocEdit.h"

TFrmModifyRD::TFrmModifyRD(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmDocSeries(AOwner, AKey, ACiselnik, AMode, AYear,
                    {.Width = 498, .RenameLeft = 106, .SavesShown = false, .NoticeUnwritten = false}) {
    edII = AddDocEdit(this, "edII", TActionCode::acII_CISELNIK, 422, 26, 65, 21, 3, "Label4", "Ident. instal");
    PlaceKeyEdits(4);
    FinishFrame({});
    // The module code has no dependent edits here, so its acceptance is given an empty handler.
    edDE->OnValidateOk = [](const std::string&, bool) {};
}

bool TFrmModifyRD::Refused() {
    if (edRD->Text().size() >= 2)
        return false;
    FocusControl(edRD);
    return true;
}

void TFrmModifyRD::bPrejmenovaniClick(TObject* Sender) {
    // The base goes first; edRD is opened for typing on top of what it sets.
    TFrmMainCiselnik::bPrejmenovaniClick(Sender);
    MakeEditable(edRD);
    FocusControl(edRD);
}
