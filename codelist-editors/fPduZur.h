#pragma once
// TFrmPduZur, one account of the chart of accounts (UR): the analytic
// account and the three rows above it (its synthetic account, group and
// class), each with a name and a foreign name, the account type and the
// pairing attribute; a panel lists which classes and groups each type may
// have in the company's chart type. A module window of its own, which the
// code-list dispatcher also runs as the modal editor of UR.

#include "CodeListEvents.h"
#include "FFrmBase.h"

#include <initializer_list>
#include <string>

class TBevel;
class TCanvas;
class TControl;
class TGuptaEdit;
class TGuptaQuery;
class TKelDatabase;
class TKelNewCiselnikMain;
class TKelSpeedButton;
class TLabel;
class TPanel;

class TFrmPduZur : public TFrmBase {
public:
    static constexpr Word kIdm = 172;

    TFrmPduZur(TComponent* AOwner, Word AIdm = kIdm);
    ~TFrmPduZur() override;

    void SetDefaultBounds() override;
    void GetMinSize(int& MinHeight, int& MinWidth) override;
    void AfterFirstPaint() override;
    void GetConfigScreenParams(int& GroupId, std::string& DE, int& Year, std::string& Text1, std::string& Text2,
                               TConfigScreenChanged& OnChanged) override;
    void GetHelpIdm(int& HelpIdm) override;
    void GetPosOptions(bool& Enabled, int& Id) override;
    void CancelAction() override;
    void OkAction() override;
    void GetMenuKind(Byte& Kind) override;
    void MenuClick(TObject* Sender, TItemType Item) override;

    // The published handlers.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void sbOkClick(TObject* Sender);
    void sbEscClick(TObject* Sender);
    void sbHelpClick(TObject* Sender);
    void sbConfClick(TObject* Sender);
    void geUcetChange(TObject* Sender);
    void geUcetExit(TObject* Sender);
    void geUcetValidate(TObject* Sender, const std::string& Text, bool Validating, bool& Valid);
    void geUcetValidateOk(const std::string& Text, bool Validating);
    void geUcetBeforeShowCiselnik(TObject* Sender, std::string& Caption);
    void geUcetCloseCiselnik(TObject* Sender, TCiselnikResult Result);
    void geUcetBeforeWriteText(TObject* Sender, TCanvas* Canvas, std::string& Text);
    void geAtrValidate(TObject* Sender, const std::string& Text, bool Validating, bool& Valid);
    void geTypValidate(TObject* Sender, const std::string& Text, bool Validating, bool& Valid);
    void geUcetTextEnter(TObject* Sender);
    void geUcetTextExit(TObject* Sender);

    void ZurPopulate(bool SetDefaultAtr);
    bool ValidateTyp();
    void EnableUcet();
    void SetComp(bool Enable);
    void SetTextEmpty(std::initializer_list<TControl*> Controls);
    void SetAllTextEmpty();
    // True unless the answer is Yes.
    bool MessageStorno(const std::string& Msg);
    void Bublina(TGuptaEdit* Edit, const std::string& Text);
    void CfgChange(PIDG Descriptor);
    void TakeOverName();
    void SaveZur();
    void CancelZur();

    // The chart-of-accounts type the window works with (0 to 4).
    int ChartType();
    // The physical table of the window's year.
    std::string ZurTable();

    TPanel* pStat;
    TPanel* pStatR;
    TKelSpeedButton* sbOk;
    TKelSpeedButton* sbEsc;
    TPanel* pBar;
    TPanel* pBarR;
    TKelSpeedButton* sbCis;
    TKelSpeedButton* sbHelp;
    TKelSpeedButton* sbConf;
    TPanel* pTop;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* lAtr;
    TLabel* lTyp;
    TLabel* lSyntetika;
    TLabel* lSkupina;
    TLabel* lTrida;
    TGuptaEdit* geUcet;
    TGuptaEdit* geUcetText;
    TGuptaEdit* geAtr;
    TGuptaEdit* geSyntetikaText;
    TGuptaEdit* geTyp;
    TGuptaEdit* geSkupinaText;
    TGuptaEdit* geTridaText;
    TPanel* pZahr;
    TLabel* Label6;
    TGuptaEdit* geUcetTextZahr;
    TGuptaEdit* geSyntetikaTextZahr;
    TGuptaEdit* geSkupinaTextZahr;
    TGuptaEdit* geTridaTextZahr;
    TPanel* pInfoHelp;
    TKelDatabase* dbZur;
    TGuptaQuery* qrZur;
    TGuptaQuery* qrZurUpdate;
    TGuptaQuery* qrZurDelete;
    TKelNewCiselnikMain* cmZur;
    TLabel* Label8;
    TLabel* Label9;
    TLabel* Label10;
    TLabel* Label11;
    TLabel* Label12;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;
    TLabel* Label16;
    TBevel* Bevel1;
    TBevel* Bevel2;
    TLabel* lA;
    TLabel* lP;
    TLabel* lK;
    TLabel* lN;
    TLabel* lV;
    TLabel* lX;

    Byte FromCiselnik = 0;

private:
    void CreateControls();
    void CreateInfoPanel();
    void LockUcet();
    void ShowChartTypeInfo();
    // The row of the chart-type rules for the company and the window's year.
    int RuleRow();
    // Look-ups of one column of the account list for a code.
    std::string Lookup(const std::string& Code, const char* Column);
    void PopulateLevel(std::size_t Length, TLabel* Code, TGuptaEdit* Name, TGuptaEdit* ForeignName);
    // Writes one level; true when the row was written with a name.
    bool WriteZurRow(TGuptaEdit* NameEdit, TGuptaEdit* ForeignEdit, const std::string (&Values)[5]);
    // Another account of the table begins with the code.
    bool HasAccountsUnder(const std::string& Code);

    std::string OldUcetText;
    std::string OldSyntetikaText;
    std::string OldSkupinaText;
    std::string OldTridaText;
    std::string OldAtr;
    std::string OldTyp;
    std::string OldUcetTextZahr;
    std::string OldSyntetikaTextZahr;
    std::string OldSkupinaTextZahr;
    std::string OldTridaTextZahr;

    TGuptaEdit* FSavedEdits[10] = {};
    std::string* FSavedTexts[10] = {};
};
