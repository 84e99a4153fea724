#pragma once
// TNoOprCN, the header of a price list of a warehouse series (SKLCN): its
// number and name, and for each of its nine price columns whether the
// price includes VAT, whether it is in a foreign currency and which. A
// plain module window: it reads and writes the row itself.

#include "FFrmBase.h"

#include <array>
#include <string>

class TGroupBox;
class TGuptaEdit;
class TKelSpeedButton;
class TLabel;
class TPanel;
class TPduAutUctEdit;

class TNoOprCN : public TFrmBase {
public:
    static constexpr Word kIdm = 101;
    static constexpr int kColumns = 9;

    explicit TNoOprCN(TComponent* AOwner);
    ~TNoOprCN() override;

    void GetHelpIdm(int& HelpIdm) override;
    void GetPosOptions(bool& Enabled, int& Id) override;
    void CancelAction() override;
    void OkAction() override;

    // The nine "A"/"N" values of the VAT and the currency flags.
    std::string GetFLDP() const;
    std::string GetFLVA() const;
    // A stored flag text, short ones read as "N" for the missing columns.
    void SetFLDP(const std::string& Flags);
    void SetFLVA(const std::string& Flags);

    void LoadPriceList();
    bool InsertPriceList();
    bool UpdatePriceList();

    void FormShow(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnStornoClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);

    std::string RowId;
    std::array<std::string, kColumns> LoadedCurrency;
    Byte Mode = 0;
    bool KeyGiven = false;
    std::string CursorName;

    TPanel* Panel1;
    TKelSpeedButton* btnHelp;
    TKelSpeedButton* KelSpeedButton1;
    TPanel* Panel3;
    TKelSpeedButton* btnOk;
    TKelSpeedButton* btnStorno;
    TPanel* Panel11;
    TLabel* lblRS;
    TGuptaEdit* edRS;
    TLabel* lblIDCN;
    TGuptaEdit* edIDCN;
    TGuptaEdit* edNZCN;
    TGroupBox* GroupBox1;
    std::array<TLabel*, kColumns> ColumnLabels{};
    TLabel* Label10;
    std::array<TPduAutUctEdit*, kColumns> edDPH{};
    TLabel* Label11;
    std::array<TPduAutUctEdit*, kColumns> edVa{};
    TLabel* Label13;
    TLabel* Label12;
    std::array<TGuptaEdit*, kColumns> edKDME{};
    TPanel* Panel2;
    TLabel* lblErr;
    TPanel* pnAdDo;
    TLabel* Label14;
    TGuptaEdit* edRA;
    TLabel* lbADDO;
    TGuptaEdit* edAD;
    TPanel* pnInfo;
    TLabel* lbInfo;
    TPanel* Panel14;

private:
    void CreateControls();
    std::string Table() const;
    std::string Series() const;
    // The number typed, false when it is no whole number.
    bool Number(int& Value) const;
    bool CurrenciesValid() const;
    bool FieldsValid();
    void NotifyPriceListChange(std::uint8_t Operation, int PriceList);
};
