#pragma once
// TfrmCfgD253, the embedded panel of the rounding correction by
// instruction D-253: how the correction is made (534) and the operation of
// the rounding difference (693); TViewCfgD253, its host.

#include "FFrmBase.h"
#include "vCfgHost.h"

class TComboBox;
class TGuptaEdit;
class TKelSpeedButton;
class TLabel;
class TPanel;

class TfrmCfgD253 : public TFrmBase, public TCfgPanelAddress {
public:
    explicit TfrmCfgD253(TComponent* AOwner);

    TPanel* pnlCfgD253;
    TLabel* lblCfgD253;
    TComboBox* cmbVypD253;
    TLabel* lblCfgD253_OP;
    TGuptaEdit* edOPD253;

    // The list's item index is the stored value.
    void Load();
    void Save();

    void FormCreate(TObject* Sender);
    // The operations of the module's document kind (PKL's are PKP's) and
    // the general ones without a variant of their own for it.
    void edOPD253SetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);

private:
    void BuildControls();
};

class TViewCfgD253 : public TCfgAddressedHost {
public:
    // CodeListButton becomes the code-list button of the panel's edits.
    TViewCfgD253(TComponent* AOwner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                 TKelSpeedButton* CodeListButton);
    TfrmCfgD253* Form() const { return static_cast<TfrmCfgD253*>(PanelForm()); }
    void Load() { Form()->Load(); }
    void Save() { Form()->Save(); }
};
