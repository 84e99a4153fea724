#pragma once
// TFrmModifyAD, the entry editor of the address book (AD): one address of
// the address series, with the checks of its IČO and DIČ, its IBAN and
// region against its country, and its invoicing address. An invoicing
// address that does not exist yet is entered in a second step of the same
// dialog, and one OK writes both rows.

#include "fMainCis.h"

#include <vector>

class TBevel;
class TCheckBox;
class TGuptaDataSource;
class TGuptaLabel;
class TGuptaQuery;
class TLabel;

class TFrmModifyAD : public TFrmMainCiselnik {
public:
    TFrmModifyAD(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
    ~TFrmModifyAD() override;

    void LoadEntry() override;
    int GetHelpNumber() override;
    void GetRA(std::string& S) override;
    void BarcodeRead(const std::string& Code) override;

    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void bOkClick(TObject* Sender) override;
    void bPrejmenovaniClick(TObject* Sender) override;
    void edKodExit(TObject* Sender);
    void geKodNEWExit(TObject* Sender);
    void geSWIFTSetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);
    void glULICEAfterFetch(const std::string& FieldName, std::string& Value);

    // The edit of an address column (those of the address panel and
    // geADFA); nullptr for another column.
    TGuptaEdit* EditOf(const std::string& Column) const;
    TGuptaLabel* LabelOf(const std::string& Column) const;
    // A new address whose IČO or DIČ another address of the series uses is
    // saved only when the user says so.
    bool ConfirmDuplicateIcoDic();

    bool InvoiceAddressStep = false;
    bool RenamePending = false;
    std::vector<std::string> AddressColumns;
    std::vector<std::string> AddressValues;
    std::vector<std::string> InvoiceColumns;
    std::vector<std::string> InvoiceValues;
    std::string AddressSeries;

    TPanel* pAD;
    TPanel* pADFA;
    TBevel* Bevel1;
    TGuptaEdit* edKod;
    TLabel* lbAD;
    TGuptaEdit* geADFA;
    TLabel* lbADFA;
    TCheckBox* cbArchiv;
    // The address panel's edits in tab order, edKod first.
    std::vector<TGuptaEdit*> AddressEdits;
    std::vector<TGuptaLabel*> SummaryLabels;
    TGuptaQuery* qModify;
    TGuptaDataSource* dsModify;
    TGuptaQuery* qADFA;
    TGuptaDataSource* dsADFA;

private:
    void LoadInvoiceAddressLabels();
    bool InvoiceAddressExists();
    void BeginInvoiceAddressEntry();
    bool IbanValidForCountry(const std::string& Country, const std::string& Iban);
    bool RegionValidForCountry(const std::string& Country, const std::string& Region);
    std::string ValueOf(const std::string& Column) const;
    std::string AddressTable();
    // The writes of one OK in one transaction: committed when all answered
    // true, else rolled back.
    bool WriteNew();
    bool WriteChange(bool Rename);
    bool Settle(bool Written);
};
