#pragma once
// The entry editor of the exchange-rate lists (SEKULI): a saved list is
// always marked in use (ATKULI "1").

#include "fModCodeName.h"

class TFrmModifySEKULI : public TFrmModifyCodeName {
public:
    TFrmModifySEKULI(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    // The mark as loaded; not shown.
    std::string LoadedATKULI;

protected:
    void BuildRow(std::vector<std::string>& Columns, std::vector<std::string>& Values) override;
    void LoadRow(const std::string& Table) override;
};
