#pragma once
// "Dohledání prodejní ceny" (Ctrl+S): what a stock card costs a customer.
// The user names an address and a card of the configured warehouse series
// (by identifier, designation, name or bar code); the window shows the
// card's nine prices in the chosen price list with their currencies and
// VAT basis, the discount method the customer's rules select with the
// resulting price, the recycling fee and the stock corrected by open
// orders. It writes nothing but the last price list and column used.

#include "FFrmBase.h"

#include <memory>
#include <string>

class TCheckBox;
class TGroupBox;
class TGuptaEdit;
class TKelSpeedButton;
class TLabel;
class TqrWrk;

// Posted by the window to itself: the focus is placed once it shows.
inline constexpr UINT WM_PRICELOOKUPFOCUS = WM_USER + 121;

class TfrmProdCn : public TFrmBase {
public:
    static constexpr Word kIdm = 101;
    static constexpr int kPositionId = 674;
    static constexpr int kColumns = 9;

    explicit TfrmProdCn(TComponent* AOwner);
    ~TfrmProdCn() override;

    void GetRA(std::string& S) override;
    void GetRS(std::string& S) override;
    void GetPosOptions(bool& Enabled, int& Id) override;
    void OkAction() override;
    void CancelAction() override;

    // The published handlers.
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void edADValidateOk(const std::string& Text, bool Validating);
    void btnRefreshClick(TObject* Sender);
    void btnCFGClick(TObject* Sender);
    void edTIKA1SetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);
    void edTika0SetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);
    void edNZKASetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);
    void edCKSetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);

    // The handlers set while the window runs.
    void CardValidated(const std::string& Text, bool Validating);
    void PriceListValidated(const std::string& Text, bool Validating);
    void PriceColumnValidated(const std::string& Text, bool Validating);

    // The price of the current card in the price list and column, with the
    // discount of the customer's rules (also the refresh button).
    void CalculatePrice();

    int CardId() const { return FIDKA; }
    bool ColumnByDiscount() const { return FColumnByDiscount; }

    TLabel* lbRA;
    TGuptaEdit* edRA;
    TLabel* lbAD;
    TGuptaEdit* edAD;
    TLabel* lbINSTITUCE;
    TGuptaEdit* edINSTITUCE;
    TLabel* lbDIC;
    TGuptaEdit* edDIC;
    TLabel* lbICO;
    TGuptaEdit* edICO;
    TLabel* lbRS;
    TGuptaEdit* edRS;
    TLabel* lbTIKA1;
    TGuptaEdit* edTIKA1;
    TLabel* lbTika0;
    TGuptaEdit* edTika0;
    TLabel* lbNZKA;
    TGuptaEdit* edNZKA;
    TLabel* lbCK;
    TGuptaEdit* edCK;
    TLabel* lbSZDP;
    TGuptaEdit* edSZDP;
    TLabel* lbSKREPO;
    TGuptaEdit* edSKREPO;
    TLabel* lbREPO;
    TGuptaEdit* edREPO;
    TLabel* lbREPOUnit;
    TLabel* lbKZMJ;
    TGuptaEdit* edKZMJ;
    TLabel* lbPredMj;
    TGuptaEdit* edPredMj;
    TCheckBox* chkNeObv;
    TLabel* lbMESL;
    TGuptaEdit* edMESL;
    TGuptaEdit* edNZMESL;
    TGuptaEdit* edPopisSL;
    TLabel* lbIDCN;
    TGuptaEdit* edIDCN;
    TLabel* lbSLCN;
    TGuptaEdit* edSLCN;
    TLabel* lbPRSL;
    TGuptaEdit* edPRSL;
    TLabel* lbCena;
    TGuptaEdit* edCE;
    TLabel* lbPopisCeny;
    TGroupBox* gbColumns;
    TGuptaEdit* edKDME[kColumns];
    TGuptaEdit* edCEn[kColumns];
    TLabel* lbNoVat;
    TLabel* lbWithVat;
    TKelSpeedButton* btnRefresh;
    TKelSpeedButton* btnCFG;
    TLabel* caErr;

protected:
    void WndProc(TMessage& Message) override;

private:
    void WMPlaceFocus();
    void AttachCardHandlers(bool Attach);
    void AttachPriceListHandlers(bool Attach);
    void SetBeforeCardList(TGuptaEdit* Edit);
    void LoadLastPriceList();
    void SaveLastPriceList();
    void LoadCard(int IDKA);
    void ClearCard();
    void ClearDiscount();
    void ClearPrices();
    void FindDiscount(std::string& MESL, std::string& NZMESL);
    bool GetDiscountName(const std::string& MESL, std::string& NZMESL);
    int GetDiscountKind(const std::string& MESL);
    void SetVatLook(bool Vat);
    void ColourPriceColumns();
    void CheckColumnSettings(int Column);
    void ShowQuantityWithOrders();
    TGuptaEdit* CardEdit(int Index) const;

    std::unique_ptr<TqrWrk> FWork;
    int FIDKA = 0;
    std::string FCNSK;
    bool FDiscountFound = false;
    bool FColumnByDiscount = false;
    std::string FFLVA;
    std::string FFLDP;
};

// Runs the lookup modally (no owner, screen 101) and frees it.
void ShowSalePriceLookup();
