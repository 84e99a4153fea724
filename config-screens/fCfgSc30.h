#pragma once
// TfrmCfg30, the chart of accounts' screen: whether foreign names of
// accounts, groups and classes are entered.

#include "fZCfgScr.h"

class TCheckBox;

class TfrmCfg30 : public TfrmCfgBase {
public:
    TfrmCfg30(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TCheckBox* chkIDG264_1;

    void LoadValues() override;
    // A changed switch is stored and told to the opener; then OK.
    void OkAction() override;
};
