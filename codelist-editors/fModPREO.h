#pragma once
// The entry editor of the reverse transfer bridge: a cash-book code turned
// into an operation of a register. The rows are the transfer bridge's,
// with the sides swapped and without the inversion flag.

#include "fModBridge.h"

class TFrmModifyPRMUEO : public TFrmTransferBridge {
public:
    TFrmModifyPRMUEO(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    // The target direction open only for the bank statements.
    void eDETGValidateOk(const std::string& Text, bool Validating);

protected:
    // The source register is the cash book's, out of the tab order.
    void ShowOpenCode() override;
    // The target operations are the target register's.
    void ShowTransfer() override;
};
