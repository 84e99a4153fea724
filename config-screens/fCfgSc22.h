#pragma once
// TfrmCfg22, the automatic-posting screen whose posting text is parameter 142.

#include "fCfgUct.h"

class TfrmCfg22 : public TfrmCfgUct {
public:
    TfrmCfg22(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
