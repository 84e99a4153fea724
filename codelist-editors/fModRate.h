#pragma once
// The frame of the two editors of one currency's rate on one date, the
// daily rates (KURR) and the monthly rates (KUIS): the currency with its
// name, the rate and the date. The member tells the table, the rate's label
// and whether the date stored is the last day of its month.

#include "DateTime.h"
#include "fMainCis.h"

#include <string>
#include <vector>

class TGuptaQuery;
class TLabel;

struct TRateEditorKind {
    const char* ClassName;
    // Set on the descriptor while the editor is open; also the rights module.
    const char* TableCode;
    const char* RateCaption;
    bool MonthEnd;
};

class TFrmModifyRate : public TFrmMainCiselnik {
public:
    // Modes 0, 4, 6, 11 and 12 make a rate, 1 and 8 change one.
    TFrmModifyRate(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                   const TRateEditorKind& AKind);

    const TRateEditorKind& Kind() const { return FKind; }

    void LoadEntry() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;
    void edKodValidateOk(const std::string& Text, bool Validating);

    TLabel* Label1;
    TGuptaEdit* edKod;
    TLabel* Label2;
    TGuptaEdit* edKU;
    TLabel* Label3;
    TGuptaEdit* edDM;
    TLabel* lNZKDME;
    TGuptaQuery* qModify;

private:
    // The date edit's text as the member stores it; 0 for an empty text.
    TDateTime StoredDate() const;
    // The rate of the loaded row, found by its date and its currency.
    bool UpdateRate(const std::string& Rate);
    std::string Table() const;

    const TRateEditorKind& FKind;
    TDateTime FLoadedDate = 0;
    std::string FLoadedCurrency;
};
