#pragma once
// TfrmCfg28, the automatic-posting screen whose posting text is parameter 148.

#include "fCfgUct.h"

class TfrmCfg28 : public TfrmCfgUct {
public:
    TfrmCfg28(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
