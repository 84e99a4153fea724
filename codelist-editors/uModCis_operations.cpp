#include "uModCis_operations.h"

#include "fModOP.h"
#include "fModOPJD.h"

TFrmMainCiselnik* OperationCodeEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                      int Year, TActionCode, TActionCode) {
    return new TFrmModifyOP(Owner, Key, Descriptor, Mode, Year);
}

TFrmMainCiselnik* ReceiptIssueCodeEditor(TComponent* Owner, const std::string& Key, TCiselnik* Descriptor, int Mode,
                                         int Year, TActionCode, TActionCode) {
    return new TFrmModifyOPJDU(Owner, Key, Descriptor, Mode, Year);
}
