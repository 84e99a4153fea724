/*
 * Runs the shared code-and-name editor with the kind looked up by class name, which must exist
 * because the result is dereferenced.
 */
#include "fModPLKA.h"

TFrmModifyPLKA::TFrmModifyPLKA(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmModifyCodeName(AOwner, AKey, ACiselnik, AMode, AYear, *CodeNameKind("TFrmModifyPLKA")) {}
