#pragma once
// The entry editor of constant symbols (KS).

#include "fModSimple.h"

class TFrmModifyKS : public TFrmModifySimple {
public:
    TFrmModifyKS(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
