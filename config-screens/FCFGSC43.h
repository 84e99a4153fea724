#pragma once
// TfrmCfg43, the automatic generation of issued orders: what enters the
// computed units to order and by what a supplier's address is preferred.

#include "fZCfgScr.h"

class TCheckBox;
class TGroupBox;
class TGuptaEdit;
class TLabel;
class TRadioButton;

class TfrmCfg43 : public TfrmCfgBase {
public:
    TfrmCfg43(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TKelSpeedButton* btnCis;
    TGroupBox* gbMj;
    TCheckBox* chkIDG821_1;
    TCheckBox* chkIDG822_1;
    TRadioButton* rbIDG823_1;
    TRadioButton* rbIDG823_2;
    TGroupBox* gbAd;
    TCheckBox* cbLhuta;
    TCheckBox* cbCn;
    TLabel* lSLCN;
    TGuptaEdit* edSLCN;
    TCheckBox* cbDoprava;
    TCheckBox* cbPriorita;
    TCheckBox* chkIDG824_1;

    void FormCreate(TObject* Sender) override;
    void LoadValues() override;
    void chkIDG822_1Click(TObject* Sender);
    void cbCnClick(TObject* Sender);
    void GetHelpIdm(int& HelpIdm) override;
    void OkAction() override;

private:
    // The preference boxes in the order of their flags in parameter 388.
    TCheckBox* PreferenceBox(int Index) const;
};
