#pragma once
// The entry editor of the recycling-fee groups (SKREPO): one row per group
// and valid-from date, with the fee per unit and the total.

#include "fModCodeName.h"

class TFrmModifyRCP : public TFrmModifyCodeName {
public:
    // The descriptor's validity date, when it has one, is the valid-from
    // date proposed.
    TFrmModifyRCP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    TLabel* Label3 = nullptr;
    TGuptaEdit* edREPO = nullptr;
    TLabel* Label4 = nullptr;
    TGuptaEdit* edDMOD = nullptr;
    TLabel* Label5 = nullptr;
    TGuptaEdit* edCEREPO = nullptr;

protected:
    void BuildRow(std::vector<std::string>& Columns, std::vector<std::string>& Values) override;
    void LoadRow(const std::string& Table) override;
    TWinControl* NewModeFocus() override;
    TWinControl* ChangeModeFocus() override;
};
