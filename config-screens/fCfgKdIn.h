/*
 * Declares a flag screen that adds only a constructor to TfrmCfgFlags, taking the base's arguments
 * except for the table entry.
 */
#pragma once
// TfrmCfgKdIn, the code-list flags of the institution types.

#include "fCfgFlags.h"

class TfrmCfgKdIn : public TfrmCfgFlags {
public:
    TfrmCfgKdIn(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
                const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
                const std::string& AUN, TConfigScreenChanged AOnValueStored);
};
