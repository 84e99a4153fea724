/*
 * Sets up the code-and-name editor from the kind found under TFrmModifyKDKONO, which must exist.
 */
#include "fModKDNO.h"

TFrmModifyKDKONO::TFrmModifyKDKONO(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmModifyCodeName(AOwner, AKey, ACiselnik, AMode, AYear, *CodeNameKind("TFrmModifyKDKONO")) {}
