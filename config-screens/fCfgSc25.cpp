/*
 * Builds the screen wholly through TfrmCfgUct, handing it what CfgUctMember returns for
 * "TfrmCfg25"; that pointer is dereferenced at once, so the name must have an entry.
 */
#include "fCfgSc25.h"

TfrmCfg25::TfrmCfg25(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
                     const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
                     const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgUct(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored),
                 *CfgUctMember("TfrmCfg25")) {}
