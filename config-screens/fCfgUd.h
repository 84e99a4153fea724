#pragma once
// TfrmCfgUd, the code-list flags of groups 5120, 5121, 5123 and 5124: component codes, centres,
// orders, actions and the lists of the extra data.

#include "fCfgFlags.h"

class TfrmCfgUd : public TfrmCfgFlags {
public:
    TfrmCfgUd(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
