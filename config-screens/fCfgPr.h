#pragma once
// TfrmCfgPr, the code-list flags of group 5114: its component codes.

#include "fCfgFlags.h"

class TfrmCfgPr : public TfrmCfgFlags {
public:
    TfrmCfgPr(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
