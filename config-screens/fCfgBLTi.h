#pragma once
// TfrmCfgBLTi, the embedded panel of whether documents are blocked before
// they are printed (651); TViewCfgBLTi, its host. A screen may hold one
// per document kind, each with its own OP.

#include "FFrmBase.h"
#include "vCfgHost.h"

class TGroupBox;
class TPanel;
class TRadioButton;

class TfrmCfgBLTi : public TFrmBase, public TCfgPanelAddress {
public:
    explicit TfrmCfgBLTi(TComponent* AOwner);

    TPanel* pnlCfgBlTi;
    TGroupBox* gbCfgBLTi;
    TRadioButton* rbCfgBLTi0;
    TRadioButton* rbCfgBLTi1;
    TRadioButton* rbCfgBLTi2;

    // EKel 24541 for a stored value other than 0, 1 and 2.
    void Load();
    // EKel 24542 when no button is checked.
    void Save();

    void FormCreate(TObject* Sender);

private:
    void BuildControls();
};

class TViewCfgBLTi : public TCfgAddressedHost {
public:
    TViewCfgBLTi(TComponent* AOwner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                 const std::string& Caption, TColor CaptionColor);
    TfrmCfgBLTi* Form() const { return static_cast<TfrmCfgBLTi*>(PanelForm()); }
    void Load() { Form()->Load(); }
    void Save() { Form()->Save(); }
};
