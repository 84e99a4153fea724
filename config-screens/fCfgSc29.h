#pragma once
// TfrmCfg29, how a stock card is looked up and picked in the documents of a
// module: the item the stock-card list searches by, the restriction of the
// picker to a warehouse, the reading of prices and discounts, the bar-code
// reader and how the recycling fee is shown. Opens the column composer of
// the stock cards and the reader's settings.

#include "fZCfgScr.h"

#include <array>

class TCheckBox;
class TCustomCheckBox;
class TGroupBox;
class TGuptaEdit;
class TLabel;
class TRadioButton;

class TfrmCfg29 : public TfrmCfgBase {
public:
    TfrmCfg29(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TKelSpeedButton* btnHelp;

    TPanel* Panel1;
    TLabel* Label1;
    TCheckBox* chProcSl;
    TCheckBox* chkZbOdCeZB;

    TPanel* Panel2;
    TCheckBox* chkOmKDSK;
    TLabel* lbKDSK;
    TGuptaEdit* edKDSK;
    TCheckBox* chkEditKDSK;
    TCheckBox* chkCisKDSK;
    TCheckBox* chkCisKar;
    TRadioButton* chkKurKdsk;
    TRadioButton* chkKurKar;

    TPanel* pnDrCis;
    TLabel* Label4;
    TLabel* Label3;
    TRadioButton* rbSlText;
    TRadioButton* rbTika1;
    TRadioButton* rbTika0;
    TRadioButton* rbNzKa;
    TRadioButton* rbCK;
    TKelSpeedButton* edCis;
    TCheckBox* chkRozdil;
    TKelSpeedButton* edDK;

    TPanel* Panel4;
    TPanel* pnConectCR;
    TKelSpeedButton* btnSetCtecku;
    TLabel* Label2;
    TGuptaEdit* edCK;

    TGroupBox* GroupBox1;
    TRadioButton* rbRpSeZbozim;
    TRadioButton* rbRpOddelene;
    TRadioButton* rbRpSeSzZb;
    TRadioButton* rbRpSeZaklSz;
    TRadioButton* rbCeBezRP;
    TRadioButton* rbCeSRp;
    TLabel* lbOp;
    TGuptaEdit* edOp;
    TLabel* Label5;

    void LoadValues() override;
    void FormShow(TObject* Sender) override;
    // Stores every value, then closes: the OK button and Ctrl+Enter alike.
    void OkAction() override;
    void GetHelpIdm(int& HelpIdm) override;
    // A read code stays in the test field.
    void BarcodeRead(const std::string& Code) override;
    void SetState();
    void chkOmKDSKClick(TObject* Sender);
    void chkEditKDSKClick(TObject* Sender);
    void chkRozdilClick(TObject* Sender);
    void edCisClick(TObject* Sender);
    void edDKClick(TObject* Sender);
    void btnSetCteckuClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);

private:
    void BuildControls();
    // The parameter under the screen's IDM and DE, without year, RD and OP.
    TConfigOvl& ScreenParamNoYear(PIDG Descriptor);
    // Parameter 288 under the screen's RD, RA and RS as well.
    TConfigOvl& DiscountParam();
    // The boxes of parameter 471's five places, in their order.
    std::array<TCustomCheckBox*, 5> RestrictionBoxes() const;
    std::array<TRadioButton*, 5> SearchButtons() const;

    int FSearchItem = 0;
};
