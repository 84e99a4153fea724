#pragma once
// The entry editor of address series (RA).

#include "fModSeries.h"

class TFrmModifyRA : public TFrmModifySeries {
public:
    TFrmModifyRA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
