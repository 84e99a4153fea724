#pragma once
// The entry editor of the countries (KDZE): a new code must be at least two
// characters long and name a country of the country table.

#include "fModCodeName.h"

class TFrmModifyKDZE : public TFrmModifyCodeName {
public:
    TFrmModifyKDZE(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

protected:
    bool InputAccepted() override;
    bool InsertAccepted() override;
};
