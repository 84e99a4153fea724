#pragma once
// TfrmDf35, the settings of the sale-price lookup window (Ctrl+S): which
// field gets the cursor when it opens, and whether that field's code list
// opens at once. A module window of its own, opened by the lookup's
// configuration button.

#include "FFrmBase.h"

class TCheckBox;
class TKelSpeedButton;
class TPanel;
class TRadioGroup;

// The window number of the lookup's settings window.
inline constexpr Word SalePriceSettingsIdm = 101;

class TfrmDf35 : public TFrmBase {
public:
    explicit TfrmDf35(TComponent* AOwner);

    TPanel* Panel1;
    TKelSpeedButton* btnOK;
    TKelSpeedButton* btnStorno;
    TPanel* Panel2;
    TRadioGroup* Rb1;
    TCheckBox* chkAOpen;

    void FormShow(TObject* Sender);
    void OkAction() override;
    void CancelAction() override;
    void btnOKClick(TObject* Sender);
    void btnStornoClick(TObject* Sender);
    // 265 x 235 pixels at 96 pixels per inch.
    void GetMinSize(int& MinHeight, int& MinWidth) override;
};
