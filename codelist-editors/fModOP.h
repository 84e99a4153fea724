#pragma once
// The entry editor of the general operation codes: rows of the operation
// table found by code, register (any but JDU) and direction; a direction
// only for the bank statements. A changed code or register is renamed
// through the register tables.

#include "fModOpCode.h"

class TFrmModifyOP : public TFrmOpCode {
public:
    TFrmModifyOP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void bPrejmenovaniClick(TObject* Sender) override;

    // The direction edit open only for BVY and JDU.
    void ApplyRegister();
    bool RenameOperationCode(const std::vector<std::string>& Columns, const std::vector<std::string>& Values) override;

    std::string LoadedATMD;

protected:
    void ShowPresets() override;
    void KeepLoaded(const std::string& Atmd) override;
    bool WriteChange(const std::vector<std::string>& Columns, const std::vector<std::string>& Values,
                     bool& Written) override;
};
