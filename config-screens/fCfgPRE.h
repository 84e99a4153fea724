#pragma once
// The embedded panels of the stock transfers: how the target card of a
// source card is looked up and what happens when none is found, for the
// internal transfers (TfrmCfgPRE1, parameter 524) and the external ones
// (TfrmCfgPRE2, 532, with the export and import folders); their hosts
// TViewCfgPRE1 and TViewCfgPRE2. The settings are kept per company under
// group id 0 and module "PRE", whatever screen shows them.
//
// Both panels are one form: its controls are named with the suffix "_int"
// or "_ext" as the panel's design names them.

#include "FFrmBase.h"
#include "KelFlags.h"
#include "vCfgHost.h"

#include <array>
#include <string>

class TBevel;
class TCheckBox;
class TGuptaEdit;
class TKelSpeedButton;
class TLabel;
class TNotebook;
class TPanel;

class TfrmCfgPRE : public TFrmBase {
public:
    TPanel* pnlCfgPRE;
    TNotebook* Notebook;
    TCheckBox* chkDohlAuto;
    TLabel* lblKombIdent;
    // By identifier: KDSK, TIKA0, TIKA1, NZKA, CK, PNKA.
    std::array<TCheckBox*, cscCount> chkIdent{};
    std::array<TGuptaEdit*, cscCount> edPZ{};
    TLabel* lblPocZnaku;
    TLabel* lblPouzeRs;
    TGuptaEdit* edPouzeRS;
    TLabel* lblPouzeKdSk;
    TGuptaEdit* edPouzeKdSk;
    TCheckBox* chkAutoNovaKar;
    TCheckBox* chkPotvrNovaKar;
    TCheckBox* chkPridatDoCn;
    TCheckBox* chkZobrVyberSKL;
    TLabel* lblInfo;
    // The external panel's folders; null on the internal one.
    TBevel* Bevel1 = nullptr;
    TLabel* lblDirExp = nullptr;
    TGuptaEdit* edDirExp = nullptr;
    TKelSpeedButton* btnDirExp = nullptr;
    TLabel* lblDirImp = nullptr;
    TGuptaEdit* edDirImp = nullptr;
    TKelSpeedButton* btnDirImp = nullptr;

    // EKel 24489 for a stored text with a key the settings lack; the panel
    // then stores nothing until a load succeeds.
    void Load();
    // The settings as text, written only when they differ from the stored.
    void Save();
    // The series edit's text, or the form's own series.
    std::string GetEffectiveRS();
    // The most characters an identifier's count takes: its column's length.
    int MaxCount(TCardSearchColumn Column) const { return FMaxCounts[Column]; }
    bool LoadFailed() const { return FLoadFailed; }

    void FormCreate(TObject* Sender);
    void chkAutoNovaKar_intClick(TObject* Sender);
    void chkKdSk_intClick(TObject* Sender);
    // A count raised to 1 and lowered to its identifier's maximum.
    void ValidateCount(TCardSearchColumn Column);
    void edPouzeRS_intChange(TObject* Sender);
    void edPouzeKdSk_intSetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);
    void edPouzeKdSk_intBeforeShowCiselnik(TObject* Sender, std::string& Caption);
    // The external panel's folders.
    void btnDirExpClick(TObject* Sender);
    void edDirKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void edDirExpValidate(TObject* Sender, const std::string& Text, bool Validating, bool& Res);

protected:
    TfrmCfgPRE(TComponent* AOwner, bool AExternal);

private:
    void BuildControls();
    void BuildFolders(TWinControl* Page);
    PIDG Descriptor() const;
    std::string Suffixed(const char* Name) const;
    TGuptaEdit* FolderEdit(TObject* Sender, int Error) const;

    const bool FExternal;
    bool FLoading = false;
    bool FLoadFailed = false;
    std::array<int, cscCount> FMaxCounts{};
};

class TfrmCfgPRE1 : public TfrmCfgPRE {
public:
    explicit TfrmCfgPRE1(TComponent* AOwner) : TfrmCfgPRE(AOwner, false) {}
};

class TfrmCfgPRE2 : public TfrmCfgPRE {
public:
    explicit TfrmCfgPRE2(TComponent* AOwner) : TfrmCfgPRE(AOwner, true) {}
};

template <class TPanelForm>
class TViewCfgPRE : public TCfgPanelHost {
public:
    TViewCfgPRE(TComponent* AOwner, TWinControl* Parent, int Left, int Top, int Width, int Height,
                TKelSpeedButton* CodeListButton)
        : TCfgPanelHost(AOwner) {
        auto* form = Create<TPanelForm>(this);
        form->SetVisible(false);
        form->AttachCodeListButton(CodeListButton);
        Attach(form, form->pnlCfgPRE, Parent, Left, Top, Width, Height);
    }
    TPanelForm* Form() const { return static_cast<TPanelForm*>(PanelForm()); }
    void Load() { Form()->Load(); }
    void Save() { Form()->Save(); }
};

using TViewCfgPRE1 = TViewCfgPRE<TfrmCfgPRE1>;
using TViewCfgPRE2 = TViewCfgPRE<TfrmCfgPRE2>;
