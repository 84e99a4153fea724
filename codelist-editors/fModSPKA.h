#pragma once
// The entry editor of the SPKA entries of one stock card (SKLSPKA): the
// entry's text is the key; the card comes from the descriptor, the
// warehouse series from the environment, the unit factor KZMJ stays as
// stored.

#include "fMainCis.h"

class TGuptaQuery;
class TLabel;

class TfrmModifySPKA : public TFrmMainCiselnik {
public:
    TfrmModifySPKA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void LoadEntry() override;
    int GetHelpNumber() override;
    // No rename right is ever granted here.
    bool CheckRight() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;

    TLabel* Label1;
    TGuptaEdit* eSPKA;
    TGuptaQuery* qModify;
    std::string StoredKZMJ;
};
