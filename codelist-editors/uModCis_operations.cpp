/*
 * Builds the editor forms of the operation lists, one small factory for each form class. Each
 * passes on owner, key, descriptor, mode and year, and drops the two column kinds, which it
 * accepts only to fit TEditorFactory. Nothing is shown here: RunEditor takes the returned form
 * into a unique_ptr, runs it and frees it.
 */
#include "uModCis_operations.h"

#include "fModOP.h"
#include "fModOPJD.h"
#include "fModPREO.h"
#include "fModPRMU.h"
#include "fModPROP.h"
#include "fModSKOP.h"

TFrmMainCiselnik* OperationCodeEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                      int Year, TActionCode, TActionCode) {
    return new TFrmModifyOP(Owner, Key, Descriptor, Mode, Year);
}

TFrmMainCiselnik* ReceiptIssueCodeEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                         int Year, TActionCode, TActionCode) {
    return new TFrmModifyOPJDU(Owner, Key, Descriptor, Mode, Year);
}

TFrmMainCiselnik* CodeGroupEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode, int Year,
                                  TActionCode, TActionCode) {
    return new TFrmModifySKOP(Owner, Key, Descriptor, Mode, Year);
}

TFrmMainCiselnik* AccountMapEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                   int Year, TActionCode, TActionCode) {
    return new TFrmModifyPRMU(Owner, Key, Descriptor, Mode, Year);
}

// It has the same signature as ReverseTransferBridgeEditor and differs only in the form class, so
// a dispatch row naming the wrong one would still compile.
TFrmMainCiselnik* TransferBridgeEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                       int Year, TActionCode, TActionCode) {
    return new TFrmModifyPRMUOP(Owner, Key, Descriptor, Mode, Year);
}

TFrmMainCiselnik* ReverseTransferBridgeEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor,
                                              int Mode, int Year, TActionCode, TActionCode) {
    return new TFrmModifyPRMUEO(Owner, Key, Descriptor, Mode, Year);
}
