#pragma once
// TfrmCfg02, the base of the document modules' configuration screens: the
// parameters every document module has (numbering, address lines, the
// operation's name copied into line texts, print after save, a preset
// quantity, the code-list behaviour of twelve fields, the opening and
// closing texts per document type, the duplicate check of the document
// number "Pojem"), eight tabs on which members dock their own panels, and
// the virtual operations through which members add tabs, help numbers and
// values. Never opened itself: its members are.

#include "fZCfgScr.h"

#include <array>
#include <string>

class TBevel;
class TCfgTSTPO1;
class TCheckBox;
class TColumnsGrid;
class TGroupBox;
class TGuptaEdit;
class TLabel;
class TPageControl;
class TTabSheet;

class TfrmCfg02 : public TfrmCfgBase {
public:
    TfrmCfg02(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TKelSpeedButton* btnCfgAdr;
    TKelSpeedButton* btnPouzit;
    TKelSpeedButton* btnCis;
    TKelSpeedButton* btnHelp;
    TPageControl* pcBase;
    TTabSheet* ts1;
    TTabSheet* ts8;
    TTabSheet* ts2;
    TTabSheet* ts3;
    TTabSheet* ts4;
    TTabSheet* ts5;
    TTabSheet* ts6;
    TTabSheet* ts7;

    // "Základní"
    TCheckBox* chkIDG19_1;
    TCheckBox* chkIDG4_1;
    TPanel* pnlCopyNzOp;
    TCheckBox* chkIDG637_1;
    TCheckBox* chkIDG660_1;
    TCheckBox* chkIDG661_1;
    TCheckBox* chkIDG662_1;
    TLabel* lblDG41_1;
    TGuptaEdit* edIDG41_1;
    TBevel* Bevel3;
    TCheckBox* chkIDG834_1;
    TCheckBox* chkIDG21_1;

    // "Číselníky": per parameter, the column-1 and the column-2 box.
    TGroupBox* GroupBox1;
    TLabel* Label23;
    TLabel* Label24;
    struct TFlagRow {
        PIDG Descriptor;
        TCheckBox* First;
        TCheckBox* Second;
    };
    // In the order of the tab, left half then right half.
    std::array<TFlagRow, 12> FlagRows{};
    TCheckBox* FlagBox(int Idg, int Column) const;

    // "Dle typu dokladu"
    TPanel* pnlTpDk;
    TLabel* lblTpDk;
    TGuptaEdit* edTpDk;
    TKelSpeedButton* btnSmazRadek;
    TBevel* Bevel1;
    TLabel* lblUTTU;
    TColumnsGrid* grdUTTU;
    TLabel* lblZTTU;
    TColumnsGrid* grdZTTU;
    TLabel* lblUTVA;
    TColumnsGrid* grdUTVA;
    TLabel* lblZTVA;
    TColumnsGrid* grdZTVA;

    // "Pojem"
    TGroupBox* GroupBoxPO;
    TCheckBox* cbPO_Pojem;
    TCheckBox* cbPO_Castka;
    TCheckBox* cbPO_Adresa;
    TLabel* lblPO_Info;

    // The document-number check group box made on show, or none.
    TCfgTSTPO1* NumberCheckBox() const { return FNumberCheck; }
    // The document type the grids were filled from; empty while they
    // belong to none.
    const std::string& TextsDocType() const { return FTextsDocType; }

    // The base's overrides.
    int GetShortYear() override;
    void GetHelpIdm(int& HelpIdm) override;
    void OkAction() override;
    void LoadValues() override;

    // The added virtual operations, in this order.
    virtual void NumberCheckChanged(TObject* Sender);
    // 883 on "Číselníky"; EKel 24540 on any other tab.
    virtual int GetTabHelpIdm();
    virtual void SaveOwnValues();
    // The four texts of the selected document type, when the grids belong
    // to it.
    virtual void SaveDocTypeTexts();
    // The grid cleared, then one row per ";"-separated item of the text.
    virtual void FillTextGrid(TColumnsGrid* Grid, int Column, const std::string& Text);
    virtual void UpdateCopyTextOptions();

    // Stores every changed value and tells the opener of each; OK and
    // Apply.
    void SaveValues();
    void SaveFlagPair(PIDG Descriptor, bool First, bool Second);
    void SaveNumberCheckParams();

    // Drops the empty rows at the grid's end, down to the first data row.
    static void TrimTrailingEmptyRows(TColumnsGrid* Grid, int Column);
    // The cells of the data rows joined by ";"; empty for an empty grid.
    static void JoinGridRows(TColumnsGrid* Grid, int Column, std::string& Text);

    // The published handlers.
    void FormShow(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void btnPouzitClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);
    void btnCfgAdrClick(TObject* Sender);
    void chkIdg36_1_1Enter(TObject* Sender);
    void chkIdg36_1_1Exit(TObject* Sender);
    void chkIDG637_1Click(TObject* Sender);
    // A member may publish handlers of these names, which then take the
    // base's place.
    virtual void edTpDkSetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);
    virtual void edTpDkValidateOk(const std::string& Text, bool Validating);
    void grdUTTUEnter(TObject* Sender);
    void grdUTTUExit(TObject* Sender);
    void grdUTTUBeforeFillRect(TObject* Sender, int ACol, int ARow, TRect Rect, TCanvas* Canvas);
    void grdUTTUBeforeWriteText(TObject* Sender, std::string& DrawText, int ACol, int ARow);
    void grdUTTUNewRecord(TObject* Sender, int NewRow);
    void grdUTTUDelRecord(TObject* Sender, int DelRow);
    void grdUTTUQuitGrid(TObject* Sender, bool GoForward_);
    void btnSmazRadekClick(TObject* Sender);
    void pcBaseChange(TObject* Sender);

    void WndProc(TMessage& Message) override;
    void WMDeferredEnter(TMessage& Message);

protected:
    // "Pojem" for UN "CHECKPO" while its tab shows, else "Základní"; a
    // member chooses again once it has hidden its tabs.
    void SelectStartPage();
    // The parameter selected with the further qualifiers of the screen.
    TConfigOvl& ScreenParamEx(PIDG Descriptor);
    // Stores Text when it differs from the stored one and tells the opener.
    void StoreChangedString(PIDG Descriptor, const std::string& Text);
    // The same for the parameter selected otherwise.
    void StoreChangedText(TConfigOvl& Param, PIDG Descriptor, const std::string& Text);
    // The four grids with the parameter and item each is kept under.
    struct TTextGrid {
        TColumnsGrid* Grid;
        PIDG Descriptor;
        int Item;
    };
    std::array<TTextGrid, 4> TextGrids() const;

private:
    void BuildControls();
    void BuildBasicTab();
    void BuildCodeListTab();
    void BuildDocTypeTab();
    void BuildNumberTab();
    TColumnsGrid* PlaceTextGrid(const char* Name, const char* Field, int Top);
    void AdaptNumberTab();
    void LoadNumberCheckParams();
    void LoadDocTypeTexts();
    bool IsTextGrid(TObject* Control) const;

    TCfgTSTPO1* FNumberCheck = nullptr;
    std::string FTextsDocType;
};

// The modules whose screens check the document number on show.
bool ChecksDocumentNumber(const std::string& DE);
