#pragma once
// TfrmCfgOs, the code-list flags of the permanent and temporary addresses,
// the pay-out places and the marital states; its button opens the column
// composer of the address book.

#include "fCfgFlags.h"

class TfrmCfgOs : public TfrmCfgFlags {
public:
    TfrmCfgOs(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TKelSpeedButton* KelSpeedButton1;

    // The composer over the 13 address-book columns for parameter 131.
    void KelSpeedButton1Click(TObject* Sender);
};
