#pragma once
// The entry editor of one warehouse series' warehouses (KDSK).

#include "fModSimple.h"

class TfrmModifyKDSK : public TFrmModifySimple {
public:
    TfrmModifyKDSK(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
