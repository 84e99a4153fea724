#pragma once
// The entry editor of pay-out places (KDVM).

#include "fModSimple.h"

class TFrmModifyMVM : public TFrmModifySimple {
public:
    TFrmModifyMVM(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
