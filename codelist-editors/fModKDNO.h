#pragma once
// The entry editor of the codes of the combined nomenclature (KDKONO).

#include "fModCodeName.h"

class TFrmModifyKDKONO : public TFrmModifyCodeName {
public:
    TFrmModifyKDKONO(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
