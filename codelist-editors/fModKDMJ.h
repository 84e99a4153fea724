#pragma once
// The entry editor of units of measure (KDMJ).

#include "fModSimple.h"

class TFrmModifyKDMJ : public TFrmModifySimple {
public:
    TFrmModifyKDMJ(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
