#pragma once
// The entry editor of payment forms (TPPL), a code-only list.

#include "fModSimple.h"

class TFrmModifyTPPL : public TFrmModifySimple {
public:
    TFrmModifyTPPL(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
