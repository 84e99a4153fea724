#pragma once
// The entry editor of institutions (KDIN): code, type, numeric code and
// name; a new institution gets its type from the descriptor's preset text.

#include "fMainCis.h"

class TGuptaQuery;
class TLabel;

class TfrmModifyKDIN : public TFrmMainCiselnik {
public:
    TfrmModifyKDIN(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;

    TGuptaEdit* edKod;
    TGuptaEdit* edTPIN;
    TGuptaEdit* edKDINCS;
    TGuptaEdit* edNZKDIN;
    TGuptaQuery* qModify;
};
