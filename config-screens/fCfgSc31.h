#pragma once
// TfrmCfg31, the automatic-posting screen whose posting text is parameter 281.

#include "fCfgUct.h"

class TfrmCfg31 : public TfrmCfgUct {
public:
    TfrmCfg31(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
