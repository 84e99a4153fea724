#pragma once
// The entry editor of installations (II), whose new codes have three characters.

#include "fModSimple.h"

class TFrmModifyII : public TFrmModifySimple {
public:
    TFrmModifyII(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
