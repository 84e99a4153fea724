#pragma once
// The entry editor of the receipt and issue codes (P/V codes) of simple
// bookkeeping: rows of the operation table with register JDU or none,
// found by code, register and direction. It keeps the tax processing code
// alike in every JDU row of a code and direction, checks the tax
// classification code against the direction and renames a code through
// the operation and register tables.

#include "fMainCis.h"

#include <memory>

class TGuptaQuery;
class TLabel;
class TQueryMemOnly;

class TFrmModifyOPJDU : public TFrmMainCiselnik {
public:
    TFrmModifyOPJDU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
    ~TFrmModifyOPJDU() override;

    void LoadEntry() override;
    int GetHelpNumber() override;
    int GetShortYear() override;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void bOkClick(TObject* Sender);
    void bStornoClick(TObject* Sender);
    void bPrejmenovaniClick(TObject* Sender);

    // The direction edit and its caption by the register.
    void ApplyDocumentKind();
    // True when the rename was committed.
    bool RenameOperationCode(const std::vector<std::string>& Columns, const std::vector<std::string>& Values);
    // False after a shown SQL error: the save stops.
    bool SyncTaxProcessingCode(const std::string& Code, const std::string& Direction, const std::string& Kddz);
    bool CheckTaxClassCode();
    int GetTaxClassYear();

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TLabel* lPV;
    TGuptaEdit* edKod;
    TGuptaEdit* eDE;
    TGuptaEdit* edNazev;
    TGuptaEdit* eSZDP;
    TGuptaEdit* eKDDP;
    TGuptaEdit* edATMD;
    TGuptaEdit* edSKOP;
    TGuptaEdit* edKDDZ;
    TGuptaEdit* edKDDC;
    TGuptaQuery* qModify;

    std::string SavedTableCode;
    std::string LoadedDE;
    std::string LoadedDirection;

private:
    // The VAT codes of the register, the VAT edit's list.
    std::unique_ptr<TQueryMemOnly> FKddpList;
};
