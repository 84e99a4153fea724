#pragma once
// The entry editor of job classifications (KDPZ).

#include "fModSimple.h"

class TFrmModifyMPZ : public TFrmModifySimple {
public:
    TFrmModifyMPZ(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
