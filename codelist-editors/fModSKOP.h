#pragma once
// The entry editor of the groups of P/V codes: a group code and its
// direction, its name and its order number, which no other group of the
// same direction holds. A changed code or direction is not written.

#include "fMainCis.h"

class TGuptaQuery;
class TLabel;

class TFrmModifySKOP : public TFrmMainCiselnik {
public:
    TFrmModifySKOP(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;

    // Whether another group of the direction holds the order number;
    // EKel 21393 when it cannot be read.
    bool OrderNumberTaken();

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TGuptaEdit* edKod;
    TGuptaEdit* eATMD;
    TGuptaEdit* edNazev;
    TGuptaEdit* ePCSKOP;
    TGuptaQuery* qModify;

    std::string LoadedDirection;
    std::string LoadedOrderNumber;
};
