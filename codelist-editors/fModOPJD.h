#pragma once
// The entry editor of the receipt and issue codes (P/V codes) of simple
// bookkeeping: rows of the operation table with register JDU or none,
// found by code, register and direction. It keeps the tax processing code
// alike in every JDU row of a code and direction, checks the tax
// classification code against the direction and renames a code through
// the operation and register tables.

#include "fModOpCode.h"

class TFrmModifyOPJDU : public TFrmOpCode {
public:
    TFrmModifyOPJDU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    int GetShortYear() override;

    void FormShow(TObject* Sender) override;

    // The direction edit and its caption by the register.
    void ApplyDocumentKind();
    bool RenameOperationCode(const std::vector<std::string>& Columns, const std::vector<std::string>& Values) override;
    // False after a shown SQL error: the save stops.
    bool SyncTaxProcessingCode(const std::string& Code, const std::string& Direction, const std::string& Kddz);
    bool CheckTaxClassCode();
    int GetTaxClassYear();

    TLabel* Label5;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TGuptaEdit* edSKOP;
    TGuptaEdit* edKDDZ;
    TGuptaEdit* edKDDC;

    std::string LoadedDirection;

protected:
    void ShowPresets() override;
    void KeepLoaded(const std::string& Atmd) override;
    void AfterLoad() override;
    bool Refused() override;
    bool BeforeInsert(const std::vector<std::string>& Values) override;
    bool WriteChange(const std::vector<std::string>& Columns, const std::vector<std::string>& Values,
                     bool& Written) override;
};
