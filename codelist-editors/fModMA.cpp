/*
 * Adapts the inherited code-and-name editor to a lower window and checks the typed code as a
 * prefix on entering and on each change. The inherited constructor, load and rename run first, and
 * the additions here build on them.
 */
#include "fModMA.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"

TFrmModifyMA::TFrmModifyMA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                           TActionCode ACodeKind, TActionCode ANameKind, int AYear)
    : TFrmModifyZakStrAkce(AOwner, AKey, ACiselnik, AMode, ACodeKind, ANameKind, AYear) {
    SetClientHeight(114);
    Panel1->SetHeight(55);
    // The lower window has no room under the code: the new code is typed
    // over it.
    geKodNEW->SetBounds(7, 29, 98, 19);
    // Attached after the inherited constructor has finished, so changes it makes to the code do
    // not start the prefix check.
    edKod->OnEnter = [this](TObject* Sender) { edKodEnter(Sender); };
    edKod->OnChange = [this](TObject* Sender) { edKodChange(Sender); };
}

void TFrmModifyMA::LoadEntry() {
    try {
        TFrmModifyZakStrAkce::LoadEntry();
    } catch (const std::exception& cause) {
        throw EKel(21026, &cause);
    }
}

int TFrmModifyMA::GetHelpNumber() { return 0; }

void TFrmModifyMA::bPrejmenovaniClick(TObject* Sender) {
    TFrmModifyZakStrAkce::bPrejmenovaniClick(Sender);
    // Both edits share the same place, so the new code must be raised or edKod could cover it.
    geKodNEW->BringToFront();
}

// A read-only code cannot be retyped, so entering it starts no check.
void TFrmModifyMA::edKodEnter(TObject*) {
    if (!edKod->ReadOnly())
        CheckKeyPrefix(edKod->Text());
}

void TFrmModifyMA::edKodChange(TObject*) { CheckKeyPrefix(edKod->Text()); }
