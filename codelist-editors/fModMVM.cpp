/*
 * Sets up the simple editor from the kind found under TFrmModifyMVM, which must exist.
 */
#include "fModMVM.h"

TFrmModifyMVM::TFrmModifyMVM(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear)
    : TFrmModifySimple(AOwner, AKey, ACiselnik, AMode, AYear, *SimpleEditorKind("TFrmModifyMVM")) {}
