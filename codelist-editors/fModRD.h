#pragma once
// The entry editor of one document series (RD, TGRD) of the descriptor's
// document kind: series code, name and owning installation. After its own
// write it keeps the cash-desk rows (PKL with PKP and PKV) and the group
// series of cash desks and bank statements in step, in the same transaction.
// Mode 10 only shows a series.

#include "fModDocSeries.h"
#include "uRdSeries.h"

class TFrmModifyRD : public TFrmDocSeries {
public:
    TFrmModifyRD(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void bPrejmenovaniClick(TObject* Sender) override;

protected:
    // A code shorter than two characters stops the save without a word.
    bool Refused() override;
};
