#pragma once
// TfrmCfg15, the screen of the goods-issue notes: no values of its own, only
// OK and Cancel, titled "Konfigurace výdejek".

#include "fZCfgScr.h"

class TfrmCfg15 : public TfrmCfgBase {
public:
    TfrmCfg15(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    void LoadValues() override;
    // The base's show, then " výdejek" after the caption.
    void FormShow(TObject* Sender) override;
};
