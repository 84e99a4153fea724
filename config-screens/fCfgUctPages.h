#pragma once
// TfrmCfgUctPages, what the document-entry screen (TfrmCfg18) and the
// posting screens (TfrmCfg19) share: the help button and the two pages,
// "Konf. okna" with the screen's own boxes at the top, the group of the
// operation name's copy (637, 660) and the group of the code-list flags,
// and "Parametry automatického účtování", which each screen fills.

#include "fZCfgScr.h"

#include <array>
#include <span>
#include <string>

class TCheckBox;
class TGroupBox;
class TKelSpeedButton;
class TLabel;
class TPageControl;
class TTabSheet;

class TfrmCfgUctPages : public TfrmCfgBase {
public:
    using TfrmCfgBase::TfrmCfgBase;

    TKelSpeedButton* sbHelp = nullptr;
    TPageControl* pcUct = nullptr;
    TTabSheet* tsDruh = nullptr;
    TTabSheet* tsZauct = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TCheckBox* chkIDG637_1 = nullptr;
    TCheckBox* chkIDG660_1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label16 = nullptr;
    TLabel* Label14 = nullptr;
    TLabel* Label23 = nullptr;
    TLabel* Label24 = nullptr;

    void sbHelpClick(TObject* Sender);
    void chkIDG637_1Click(TObject* Sender);
    void SetCfg660();

protected:
    // Where the screen has its pages and groups.
    struct TPagesLayout {
        int Left, Top, Width, Height;  // pcUct
        int BoxWidth;                  // the boxes at the top
        int CopyTop;                   // GroupBox3; GroupBox1 stands 44 below
        int GroupWidth;
        int Box660Width;
    };
    // A box at the top of "Konf. okna".
    struct TTopBox {
        TCheckBox** Box;
        const char* Name;
    };
    // The controls above, in this order: the top boxes 17 apart, then the
    // groups, one row of flag boxes for each code list.
    void BuildPages(const TPagesLayout& Layout, std::span<const TTopBox> TopBoxes, std::span<const PIDG> Lists,
                    std::span<std::array<TCheckBox*, 2>> ListBoxes);
    // A check box whose caption is its name until the values are loaded.
    TCheckBox* PlaceBox(TWinControl* Parent, const char* Name, int Left, int Top, int Width);
    // 637 and 660 under the module number given (RD "XX"), and 660's state.
    void LoadNameCopy(int Module);
    void StoreNameCopy(int Module);
};
