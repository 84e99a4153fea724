#pragma once
// TfrmCfgCin, the code-list flags of job classifications, centres, orders and actions.

#include "fCfgFlags.h"

class TfrmCfgCin : public TfrmCfgFlags {
public:
    TfrmCfgCin(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
               const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
               const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
