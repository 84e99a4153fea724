#pragma once
// The entry editor of the payment cards (PLKA).

#include "fModCodeName.h"

class TFrmModifyPLKA : public TFrmModifyCodeName {
public:
    TFrmModifyPLKA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
