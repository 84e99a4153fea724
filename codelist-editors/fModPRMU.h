#pragma once
// The entry editor of the account transfer map: within an accounting
// period a source account maps to a target account. A row is found by its
// year and source account; a change rewrites only the target.

#include "fMainCis.h"

class TGuptaQuery;
class TLabel;

class TFrmModifyPRMU : public TFrmMainCiselnik {
public:
    TFrmModifyPRMU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void LoadEntry() override;
    int GetHelpNumber() override;
    // The chosen period's year, so that the account lists show its chart.
    int GetShortYear() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TGuptaEdit* edRRRR;
    TGuptaEdit* edKod;
    TGuptaEdit* edUCTG;
    TGuptaQuery* qModify;
};
