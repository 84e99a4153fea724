#pragma once
// The entry editor of the storage places (MUKA) of one warehouse series:
// the environment's series when the editor was made, loaded, written first
// and answered with.

#include "fModCodeName.h"

class TFrmModifyMUKA : public TFrmModifyCodeName {
public:
    TFrmModifyMUKA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    // The warehouse series fixed at creation, for the edits' lookups.
    void GetRS(std::string& S) override;

    std::string StockSeries;

protected:
    void BuildRow(std::vector<std::string>& Columns, std::vector<std::string>& Values) override;
    void LoadRow(const std::string& Table) override;
};
