#pragma once
// TFrmModifyADDO, the editor of one supplier of a stock card (ADDO): which
// address delivers the card's goods from a date, at what transport and
// goods price, in what time and order. The card, the address series and the
// warehouse series come from the descriptor.

#include "fMainCis.h"

class TGuptaQuery;
class TLabel;

class TFrmModifyADDO : public TFrmMainCiselnik {
public:
    TFrmModifyADDO(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void LoadEntry() override;
    int GetHelpNumber() override;
    // The card's name by the card edit's condition, into edSKLKA.
    void LoadCardName();

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;
    void edSKLKAValidateOk(const std::string& Text, bool Validating);
    void edSKLKASetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);
    void edSKLKAInitADorIDKA(TObject* Sender, std::string& Value);

    // The card of the row; -1 while none is chosen.
    int CardId = -1;

    TLabel* Label1;
    TGuptaEdit* edKod;
    TLabel* Label2;
    TGuptaEdit* edSKLKA;
    TLabel* Label9;
    TGuptaEdit* eDMOD;
    TLabel* Label7;
    TGuptaEdit* eKDZBDO;
    TLabel* Label6;
    TGuptaEdit* eZD;
    TLabel* Label3;
    TGuptaEdit* eCNDO;
    TLabel* Label4;
    TGuptaEdit* eDOLH;
    TLabel* Label5;
    TGuptaEdit* eFLPR;
    TLabel* Label8;
    TGuptaEdit* eFLBR;
    TKelSpeedButton* KelSpeedButton2;
    TGuptaQuery* qModify;
    TGuptaQuery* qUpdateInsert;

private:
    // The table of a table code, as the engine names it for the descriptor.
    std::string TableOf(const std::string& Code);
};
