#pragma once
// The entry editor of storage locations (MU).

#include "fModSimple.h"

class TFrmModifyMU : public TFrmModifySimple {
public:
    TFrmModifyMU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
