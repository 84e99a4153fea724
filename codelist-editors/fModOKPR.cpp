/*
 * Sets up the code-and-name editor from the kind found under TFrmModifyOKPR, which must exist.
 */
#include "fModOKPR.h"

TFrmModifyOKPR::TFrmModifyOKPR(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmModifyCodeName(AOwner, AKey, ACiselnik, AMode, AYear, *CodeNameKind("TFrmModifyOKPR")) {}
