#pragma once
// TfrmCfgNem, the code-list flags of group 5115: its component codes.

#include "fCfgFlags.h"

class TfrmCfgNem : public TfrmCfgFlags {
public:
    TfrmCfgNem(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
               const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
               const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
