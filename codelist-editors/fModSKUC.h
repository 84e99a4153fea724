#pragma once
// The entry editor of the warehouse accounts (SKLUC).

#include "fModCodeName.h"

class TFrmModifySKLUC : public TFrmModifyCodeName {
public:
    TFrmModifySKLUC(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};
