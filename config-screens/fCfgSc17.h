#pragma once
// TfrmCfg17, the criteria of automatic matching of accounting items: the
// amount always, the reference (optionally with zeros added on the left),
// the customer, and whether groups of more than two items are matched,
// which implies both reference and customer.

#include "fZCfgScr.h"

class TCheckBox;
class TLabel;

class TfrmCfg17 : public TfrmCfgBase {
public:
    TfrmCfg17(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TLabel* lInfo;
    TPanel* pCheck;
    TCheckBox* cbCastka;
    TCheckBox* cbPojem;
    TCheckBox* cbPojemNuly;
    TCheckBox* cbZakaznik;
    TCheckBox* cbVice;
    TLabel* lSkup;
    TLabel* lDotaz;

    void FormCreate(TObject* Sender) override;
    void LoadValues() override;
    // Both boxes checked while groups are matched, else their remembered states.
    void SetCheckDleVice();
    void cbPojemClick(TObject* Sender);
    void cbZakaznikClick(TObject* Sender);
    void cbViceClick(TObject* Sender);
    void OkAction() override;

private:
    void CriterionClick(TCheckBox* Box, bool& Remembered);

    bool FUpdating = false;  // the screen sets the boxes itself
    bool FPojem = false;
    bool FZakaznik = false;
};
