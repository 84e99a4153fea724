#pragma once
// TfrmCfg32, the automatic-posting screen whose posting text is parameter 282.

#include "fCfgUct.h"

class TfrmCfg32 : public TfrmCfgUct {
public:
    TfrmCfg32(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
