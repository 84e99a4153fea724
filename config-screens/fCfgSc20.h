#pragma once
// TfrmCfg20, the automatic-posting screen whose posting text is parameter 140.

#include "fCfgUct.h"

class TfrmCfg20 : public TfrmCfgUct {
public:
    TfrmCfg20(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
