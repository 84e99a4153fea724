#pragma once
// The entry editor of the transfer bridge from a register's operation to a
// cash-book code, with the row's inversion flag. Mode 9 is a transfer that
// found no row: the source is fixed and only the cash-book code is asked.

#include "fModBridge.h"

class TFrmModifyPRMUOP : public TFrmTransferBridge {
public:
    TFrmModifyPRMUOP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    // The directions, the inversion and the direction label follow the
    // accepted source register.
    void eDESRValidateOk(const std::string& Text, bool Validating);
    void eATMDSCValidateOk(const std::string& Text, bool Validating);

protected:
    // The source direction's caption by the fixed source register.
    void ShowTransfer() override;
};
