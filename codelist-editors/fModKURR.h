#pragma once
// The editor of the daily rates (KURR): the rate of a currency on the date
// entered. EditDailyRate lets another module have one rate entered.

#include "DateTime.h"
#include "fModRate.h"

#include <string>

class TFrmModifyKURR : public TFrmModifyRate {
public:
    TFrmModifyKURR(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
};

// The rate of the currency on the date, the two fixed, as a new daily rate;
// true when it was saved. Asks the new right of the daily rates first.
bool EditDailyRate(const std::string& CurrencyCode, TDateTime Date);
