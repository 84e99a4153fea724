#include "uModCis_operations.h"

#include "fModOP.h"
#include "fModOPJD.h"
#include "fModPRMU.h"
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
