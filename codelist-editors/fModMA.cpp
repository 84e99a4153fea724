#include "fModMA.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "KelErrors.h"

TFrmModifyMA::TFrmModifyMA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                           TActionCode ACodeKind, TActionCode ANameKind, int AYear)
    : TFrmModifyZakStrAkce(AOwner, AKey, ACiselnik, AMode, ACodeKind, ANameKind, AYear) {
    SetClientHeight(114);
    Panel1->SetHeight(55);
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

void TFrmModifyMA::edKodEnter(TObject*) {
    if (!edKod->ReadOnly())
        CheckKeyPrefix(edKod->Text());
}

void TFrmModifyMA::edKodChange(TObject*) { CheckKeyPrefix(edKod->Text()); }
