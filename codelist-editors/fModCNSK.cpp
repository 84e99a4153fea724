/*
 * Builds the editor from the simple-editor row found under its own class name, which must exist.
 */
#include "fModCNSK.h"

TfrmModifyCNSK::TfrmModifyCNSK(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                               int AYear)
    : TFrmModifySimple(AOwner, AKey, ACiselnik, AMode, AYear, *SimpleEditorKind("TfrmModifyCNSK")) {}
