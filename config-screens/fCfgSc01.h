#pragma once
// TfrmCfg01, the placeholder screen of every group id without a screen of
// its own: it names the group id and offers only Cancel.

#include "fZCfgScr.h"

class TLabel;

class TfrmCfg01 : public TfrmCfgBase {
public:
    TfrmCfg01(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TLabel* Label1;
    TLabel* lblDM;

    // OK disabled; the group id in decimal.
    void LoadValues() override;
};
