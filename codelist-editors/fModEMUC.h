#pragma once
// The entry editor of the second account list (EMAUC).

#include "fModCodeName.h"

class TFrmModifyEMAUC : public TFrmModifyCodeName {
public:
    TFrmModifyEMAUC(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
