#pragma once
// The entry editor of warehouse series (RS); a new code moves the series
// through every table whose foreign key names it.

#include "fModSeries.h"

class TFrmModifyRS : public TFrmModifySeries {
public:
    TFrmModifyRS(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
