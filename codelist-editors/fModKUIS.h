#pragma once
// The editor of the monthly rates (KUIS): a date left in the date, code or
// rename edit becomes the last day of its month, the date stored.

#include "fModRate.h"

class TFrmModifyKUIS : public TFrmModifyRate {
public:
    TFrmModifyKUIS(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void edDMExit(TObject* Sender);
    void edKodExit(TObject* Sender);
    void geKodNEWExit(TObject* Sender);

private:
    // A text that reads as day.month.year becomes its month's last day.
    static void MonthEnd(TGuptaEdit* Edit);
};
