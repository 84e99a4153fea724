#pragma once
// TfrmCfgVo, the code-list flags of the codes of dependants.

#include "fCfgFlags.h"

class TfrmCfgVo : public TfrmCfgFlags {
public:
    TfrmCfgVo(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
