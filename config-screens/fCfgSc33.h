#pragma once
// TfrmCfgSc33, the settings of the bar-code reader on a serial port: whether
// a reader is attached, the port and its line, as the item indexes of the
// reader object's six settings; the test field shows a read code for five
// seconds. Opened by the stock-card selection screen, never through the
// registry.

#include "cCtecka.h"
#include "fZCfgScr.h"

#include <array>

class TCheckBox;
class TComboBox;
class TGroupBox;
class TGuptaEdit;
class TLabel;
class TTimer;

class TfrmCfgSc33 : public TfrmCfgBase {
public:
    TfrmCfgSc33(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TKelSpeedButton* btnHelp;
    TKelSpeedButton* btnPouzit;
    TCheckBox* chkCtecka;
    TGroupBox* GroupBox5;
    TLabel* Label4;
    TComboBox* cbC;
    TKelSpeedButton* btnObnovit;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TComboBox* cbB;
    TComboBox* cbD;
    TComboBox* cbP;
    TComboBox* cbS;
    TComboBox* cbT;
    TLabel* Label2;
    TGuptaEdit* edCK;
    TTimer* Timer1;

    // The combo boxes in the order of the reader's settings.
    std::array<TComboBox*, 6> SettingBoxes() const;

    // Takes the base's place: the caption stays and LoadValues is not run;
    // the controls show the reader's stored settings.
    void FormShow(TObject* Sender) override;
    // Hands the six indexes and the attached flag to the reader, which
    // stores them; then closes.
    void OkAction() override;
    void CancelAction() override;
    void GetHelpIdm(int& HelpIdm) override;
    // The code stays in the test field until the timer of its first code ends.
    void BarcodeRead(const std::string& Code) override;
    void btnObnovitClick(TObject* Sender);
    void btnPouzitClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);

private:
    void BuildControls();
    // Every setting names an item of its box.
    bool Showable(const TReaderSettings& Values) const;
};
