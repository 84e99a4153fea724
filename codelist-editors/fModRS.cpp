/*
 * Binds the shared series editor to the stock series kind.
 */
#include "fModRS.h"

TFrmModifyRS::TFrmModifyRS(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmModifySeries(AOwner, AKey, ACiselnik, AMode, AYear, StockSeriesKind()) {}
