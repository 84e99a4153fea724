#pragma once
// TfrmCfgZv, the code-list flags of the computation codes.

#include "fCfgFlags.h"

class TfrmCfgZv : public TfrmCfgFlags {
public:
    TfrmCfgZv(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
