#pragma once
// TKartaForm, the stock-card editor: one card of a warehouse series made
// new (mode 0), changed (mode 1) or chosen values written into many cards
// of a list (mode 2), with the field rules, the duplicate warnings and
// check, and copying the data of another card into a new one.

#include "fSklBase.h"
#include "uStockHooks.h"

#include <memory>
#include <string>
#include <vector>

class TCheckBox;
class TGroupBox;
class TGuptaEdit;
class TGuptaEditDavOpr;
class TGuptaMemoDavOpr;
class TGuptaQuery;
class TKelSpeedButton;
class TLabel;
class TOzn;
class TPageControl;
class TPanel;
class TRadioButton;
class TRadioGroup;
class TShape;
class TTabSheet;
class TqrWrk;

// The SET list of the batch save: Column=:bColumn, appended to Acc; the edit
// and memo variants append only a field that holds text or is marked for
// clearing.
void AppendSetItem(const std::string& Column, const std::string& Acc, std::string& Result);
void AppendEditSetItem(TGuptaEditDavOpr* Edit, const std::string& Column, const std::string& Acc,
                       std::string& Result);
void AppendMemoSetItem(TGuptaMemoDavOpr* Memo, const std::string& Column, const std::string& Acc,
                       std::string& Result);

// A new card of the values in TargetRS (else Values.RS) and TargetKDSK (else
// Values.KDSK): through the editor, or directly with the series, warehouse
// and price-group rows it needs, in one commit. NewRS and NewIDKA name it.
bool NewStockCard(const TNewCardValues& Values, const std::string& TargetRS, const std::string& TargetKDSK,
                  bool ShowEditor, bool AddToPriceLists, std::string& NewRS, int& NewIDKA);
// A new card of the values of a stored one; false when there is none.
bool CopyStockCard(const std::string& SourceRS, int SourceIDKA, const std::string& TargetRS,
                   const std::string& TargetKDSK, bool ShowEditor, bool AddToPriceLists, std::string& NewRS,
                   int& NewIDKA);

class TKartaForm : public TSklBase {
public:
    static constexpr Word kIdm = 296;
    static constexpr int kHelpIdm = 556;
    static constexpr int kCfgModule = 556;
    static constexpr Word kCfgScreen = 34;

    explicit TKartaForm(TComponent* AOwner);
    ~TKartaForm() override;

    void BarcodeRead(const std::string& Code) override;
    void GetHelpIdm(int& HelpIdm) override;
    void CancelAction() override;
    void OkAction() override;

    // What the opener sets before ShowModal.
    Byte Mode = 0;
    std::string OrigCNSK;
    std::string RowId;
    bool CopyFromCurrent = false;
    std::unique_ptr<TqrWrk> CheckQuery;
    std::unique_ptr<TqrWrk> CoefQuery;
    int CardId = 0;
    std::string AdjustCursorName;
    TOzn* BatchMarks = nullptr;
    TGuptaQuery* BatchList = nullptr;
    bool KeepGivenFlags = false;
    bool OpenedFromCodeList = false;

    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void btnCfgClick(TObject* Sender);
    void btnPrepKoefClick(TObject* Sender);
    void edKopirujClick(TObject* Sender);
    void btnDuplKaClick(TObject* Sender);

    void LoadCard(const std::string& RS, int IDKA, bool CopyMode);
    bool SaveNewCard();
    bool SaveCardChanges();
    // Mode 2: the fields filled in or marked for clearing into the chosen
    // cards of BatchList, after the user's confirmation.
    bool SaveBatch();
    // The Intrastat coefficient a batch writes into the card (its stored
    // weights, or its stored coefficient unless it is to be overwritten).
    double CoefficientForCard(int IDKA);
    // Module 556, no year, the other qualifiers empty.
    void GetCfgQualifiers(int& IDM, std::string& DE, int& RR, std::string& RD, std::string& OP);

    // The field rules.
    bool ValidateCard();
    bool CheckStoreAndGroup();
    void ApplyEditModes();
    void ShowDerivedMeasures();
    void edDuplicateValidateOk(TGuptaEditDavOpr* Edit, const std::string& Text);
    void edkdZeValidateOk(const std::string& Text, bool Validating);
    // Member: 1 netto, 2 packaging, 3 brutto.
    void WeightsValidate(int Member, bool Validating);
    // Member: 1 length, 2 width, 3 height, 4 volume.
    void DimensionsValidate(int Member, bool Validating);
    void rbKoefClick(TObject* Sender);
    void rbNettoClick(TObject* Sender);
    void rbBruttoClick(TObject* Sender);
    void edFLSPKAChange(TObject* Sender);
    void edFLMUKAChange(TObject* Sender);
    // The list of cost centres, jobs or actions over all accounting years.
    void YearsCodeList(TGuptaEditDavOpr* Edit, const char* TableCode, const char* Columns, const char* Table);

    // The series (edRS), the error line and the copy decision, for the rules.
    std::string Series() const;
    void ShowError(const std::string& Text);

    TPageControl* pgBase;
    TTabSheet* tsZakl;
    TTabSheet* tsDalsi;
    TTabSheet* tsINOD;
    TTabSheet* tsINPN;
    TPanel* pnTop;
    TPanel* pnLow;
    TPanel* pnErr;
    TPanel* pnButtons;
    TGuptaEdit* edRS;
    TGuptaEditDavOpr* edKDSK;
    TGuptaEditDavOpr* edTIKA1;
    TGuptaEditDavOpr* edTIKA0;
    TGuptaEditDavOpr* edCNSK;
    TGuptaEditDavOpr* edSKREPO;
    TGuptaEditDavOpr* edNZKA;
    TGuptaEditDavOpr* edPNKA;
    TGuptaEditDavOpr* edkdZe;
    TGuptaEditDavOpr* edKDKR;
    TGuptaEditDavOpr* edKDKONO;
    TGuptaEditDavOpr* edSTZN;
    TGuptaEditDavOpr* edKDMJ;
    TGuptaEditDavOpr* edCK;
    TGuptaEditDavOpr* edMISAMJ;
    TGuptaEditDavOpr* edMXSAMJ;
    TGuptaEditDavOpr* edFLSPKA;
    TGuptaEditDavOpr* edFLSPPV;
    TGuptaEditDavOpr* edFLMUKA;
    TGuptaEditDavOpr* edFLMUKAPV;
    TGuptaEditDavOpr* edFLKASL;
    TGuptaEditDavOpr* edATPPT;
    TGuptaEditDavOpr* edUC;
    TGuptaEditDavOpr* edSZDP;
    TGuptaEditDavOpr* edSt;
    TGuptaEditDavOpr* edZa;
    TGuptaEditDavOpr* edAk;
    TGuptaEditDavOpr* edNAKA1;
    TGuptaEditDavOpr* edNAKA2;
    TGuptaEditDavOpr* edNAKA3;
    TGuptaEditDavOpr* edHMOB;
    TGuptaEditDavOpr* edHMNE;
    TGuptaEditDavOpr* edHMBR;
    TGuptaEditDavOpr* edROSI;
    TGuptaEditDavOpr* edROVY;
    TGuptaEditDavOpr* edRODE;
    TGuptaEditDavOpr* edROOB;
    TGuptaEditDavOpr* edKFMJIS;
    TGuptaMemoDavOpr* meINOD;
    TGuptaMemoDavOpr* meINPN;
    TLabel* edFlor;
    TLabel* lbNZZEPU;
    TLabel* lblKDMJ;
    TLabel* lblKDSK;
    TLabel* lblCNSK;
    TRadioGroup* rdgRozsah;
    TGroupBox* gbKoef;
    TRadioButton* rbKoef;
    TRadioButton* rbNetto;
    TRadioButton* rbBrutto;
    TCheckBox* chkPrepsat;
    TKelSpeedButton* btnHelp;
    TKelSpeedButton* btnCfg;
    TShape* shZmeny;
    TLabel* lbZmeny;
    TShape* shSmazat;
    TLabel* lbSmazat;
    TKelSpeedButton* btnOk;
    TKelSpeedButton* btnStorno;
    TKelSpeedButton* edKopiruj;
    TKelSpeedButton* btnDuplKa;
    TKelSpeedButton* btnPrepKoef;

    // The value edits in the order of the field table.
    std::vector<TGuptaEditDavOpr*> ValueEdits;

private:
    void CreateControls();
    void WireRules();
    void DecideCopyFromCurrent();
    void BindCard(TGuptaQuery& Query, bool Insert);
    bool UnitAccepted();
    void Rollback(TGuptaQuery& Query);
    void ApplyFlagRule(TGuptaEditDavOpr* Flag, TGuptaEditDavOpr* Dependent);
    void RunOkAction();
    // Loads a long text into its memo and keeps it as stored.
    void LoadMemo(TGuptaMemoDavOpr* Memo, const std::string& Stored);
    // The memo's text to store: the text as it was loaded while the memo
    // still shows it, so that an unchanged text keeps its bytes.
    std::string MemoText(const TGuptaMemoDavOpr* Memo) const;

    // OK is under way (its checks, questions and save).
    bool OkRunning = false;
    // A long text as loaded, and the memo's text right after loading it.
    struct TLoadedMemo {
        const TGuptaMemoDavOpr* Memo = nullptr;
        std::string Stored;
        std::string Shown;
    };
    std::vector<TLoadedMemo> LoadedMemos;
};
