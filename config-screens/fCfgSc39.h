#pragma once
// TfrmCfg39, the configuration of the cash-book window: its window values,
// how documents pass from the other registers into the cash book and back,
// and the four operation codes of roundings and overpayments, whose lists
// offer the cash book's codes of one direction. The values are kept under
// the screen's IDM with DE "JDU"; the code-list flags under the screen's DE.

#include "fZCfgScr.h"

#include <array>
#include <string>

class TCheckBox;
class TGroupBox;
class TGuptaEdit;
class TKelSpeedButton;
class TLabel;
class TPageControl;
class TRadioGroup;
class TTabSheet;

class TfrmCfg39 : public TfrmCfgBase {
public:
    TfrmCfg39(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TKelSpeedButton* sbHelp;
    TKelSpeedButton* sbCis;
    TPageControl* pcJduCfg;
    TTabSheet* tsDenik;
    TTabSheet* tsPrenos;
    TTabSheet* tsPrenosEv;
    TCheckBox* chkIDG19_1;
    TCheckBox* chkIDG527_1;
    TCheckBox* chkIDG21_1;
    TCheckBox* chkIDG600_1;
    TGroupBox* GroupBox3;
    TCheckBox* chkIDG638_1;
    TCheckBox* chkIDG660_1;
    TGroupBox* GroupBox4;
    TCheckBox* chkIDG480_1;
    TCheckBox* chkIDG484_1;
    TGroupBox* GroupBox1;
    // The code-list rows top to bottom (33, 115, 35, 110, 117, 9).
    std::array<std::array<TCheckBox*, 2>, 6> ListBoxes{};
    TGroupBox* gbOp;
    TCheckBox* chkIDG505_1;
    TCheckBox* chkIDG601_1;
    TRadioGroup* rgOpPd;
    TGuptaEdit* edOpZkP;
    TGuptaEdit* edOpZkV;
    TGuptaEdit* edOpPrP;
    TGuptaEdit* edOpPrV;
    TGroupBox* GroupBox2;
    TCheckBox* chkIDG485_1;
    TCheckBox* chkIDG486_1;
    TCheckBox* chkIDG487_1;
    TCheckBox* chkIDG488_1;
    TCheckBox* chkIDG489_1;
    TCheckBox* chkIDG490_1;
    TRadioGroup* rgTxTu;
    TRadioGroup* rgOpEv;
    TCheckBox* chkIDG497_1;

    void GetHelpIdm(int& HelpIdm) override;
    void LoadValues() override;
    void OkAction() override;
    void FormCreate(TObject* Sender) override;
    void sbHelpClick(TObject* Sender);
    void chkIDG638_1Click(TObject* Sender);
    void SetCfg660();
    // The edit's list: the cash book's operation codes of the direction
    // (+1 receipt, -1 expense), with what a new code's editor presets.
    void SetCiselnikOP(TGuptaEdit* Edit, int Direction);

    static const std::array<PIDG, 6>& ListDescriptors();
    // The OP qualifiers of parameter 599 for the four edits.
    static constexpr std::array<const char*, 4> OperationOPs = {"PZK", "VZK", "PPR", "VPR"};
    std::array<TGuptaEdit*, 4> OperationEdits() const { return {edOpZkP, edOpZkV, edOpPrP, edOpPrV}; }

private:
    // The parameter under the screen's IDM, DE "JDU", RR and RD, and OP.
    TConfigOvl& JduParam(PIDG Descriptor, const std::string& AOP);
    TConfigOvl& JduParam(PIDG Descriptor) { return JduParam(Descriptor, OP); }
    void BuildWindowPage();
    void BuildTransferPages();
};
