#pragma once
// TfrmCfg44, the handling of the computed units to order when a demand is
// included in an order.

#include "fZCfgScr.h"

class TCheckBox;
class TCheckBox95;
class TGroupBox;

class TfrmCfg44 : public TfrmCfgBase {
public:
    TfrmCfg44(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TGroupBox* gbVypMj;
    TCheckBox95* chkKopVypMj;
    TCheckBox* chkMinStav;

    void LoadValues() override;
    // Each changed box is stored and told to the opener; OK only after the
    // stores went through, so that a failed store keeps the screen open.
    void OkAction() override;
};
