#pragma once
// TFrmModifyMA, the editor of the two marketing code lists (MA1, MA2): the
// code-and-name editor of the column kinds the dispatcher hands, which
// warns in the status bar while the typed code is a left part of another.

#include "fModZSA.h"

class TFrmModifyMA : public TFrmModifyZakStrAkce {
public:
    TFrmModifyMA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, TActionCode ACodeKind,
                 TActionCode ANameKind, int AYear);

    void LoadEntry() override;
    int GetHelpNumber() override;
    void bPrejmenovaniClick(TObject* Sender) override;

    void edKodEnter(TObject* Sender);
    void edKodChange(TObject* Sender);
};
