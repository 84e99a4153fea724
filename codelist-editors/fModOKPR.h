#pragma once
// The entry editor of the preselection lists (OKPR).

#include "fModCodeName.h"

class TFrmModifyOKPR : public TFrmModifyCodeName {
public:
    TFrmModifyOKPR(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
