/*
 * Sets up the simple editor from the kind found under TFrmModifyKS, which must exist.
 */
#include "fModKS.h"

TFrmModifyKS::TFrmModifyKS(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmModifySimple(AOwner, AKey, ACiselnik, AMode, AYear, *SimpleEditorKind("TFrmModifyKS")) {}
