#pragma once
// TfrmCfgPrUd, the code-list flags of groups 5109 and 5122: addresses and constant symbols.

#include "fCfgFlags.h"

class TfrmCfgPrUd : public TfrmCfgFlags {
public:
    TfrmCfgPrUd(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
                const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
                const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
