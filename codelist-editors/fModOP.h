#pragma once
// The entry editor of the general operation codes: rows of the operation
// table found by code, register (any but JDU) and direction; a direction
// only for the bank statements. A changed code or register is renamed
// through the register tables.

#include "fMainCis.h"

class TGuptaQuery;
class TLabel;
class TQueryMemOnly;

#include <memory>

class TFrmModifyOP : public TFrmMainCiselnik {
public:
    TFrmModifyOP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
    ~TFrmModifyOP() override;

    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void bOkClick(TObject* Sender);
    void bStornoClick(TObject* Sender);
    void bPrejmenovaniClick(TObject* Sender);

    // The direction edit open only for BVY and JDU.
    void ApplyRegister();
    // True when the rename was committed.
    bool RenameOperationCode(const std::vector<std::string>& Columns, const std::vector<std::string>& Values);

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label6;
    TLabel* lPV;
    TGuptaEdit* edKod;
    TGuptaEdit* eDE;
    TGuptaEdit* edNazev;
    TGuptaEdit* eSZDP;
    TGuptaEdit* eKDDP;
    TGuptaEdit* edATMD;
    TGuptaQuery* qModify;

    std::string SavedTableCode;
    std::string LoadedDE;
    std::string LoadedATMD;

private:
    std::unique_ptr<TQueryMemOnly> FKddpList;
};
