/*
 * Binds the shared series editor to the address series kind.
 */
#include "fModRA.h"

TFrmModifyRA::TFrmModifyRA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmModifySeries(AOwner, AKey, ACiselnik, AMode, AYear, AddressSeriesKind()) {}
