#pragma once
// The entry editor of one warehouse series' price-list groups (CNSK).

#include "fModSimple.h"

class TfrmModifyCNSK : public TFrmModifySimple {
public:
    TfrmModifyCNSK(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
