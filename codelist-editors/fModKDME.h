#pragma once
// The entry editor of currencies (KDME).

#include "fModSimple.h"

class TFrmModifyKDME : public TFrmModifySimple {
public:
    TFrmModifyKDME(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
