#pragma once
// The entry editor of responsible persons (ZO).

#include "fModSimple.h"

class TFrmModifyZO : public TFrmModifySimple {
public:
    TFrmModifyZO(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
