#pragma once
// TFrmModifyKDKU, the editor of one rate of a rate list (KULI): the rate of
// a currency from a date to a date. The list and the rate's date from come
// from the descriptor. Periods of one currency in one list never meet; the
// date to can be filled in from the date from, as the radio buttons say,
// and that choice is kept in parameter 815.

#include "fMainCis.h"

#include <string>
#include <vector>

class TGuptaQuery;
class TLabel;
class TRadioButton;
class TRadioGroup;

class TFrmModifyKDKU : public TFrmMainCiselnik {
public:
    TFrmModifyKDKU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void LoadEntry() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;
    void eDMODExit(TObject* Sender);
    void rbNedoplnClick(TObject* Sender);
    void rbTydenClick(TObject* Sender);
    void rbMesicClick(TObject* Sender);
    void rbRokClick(TObject* Sender);

    // An empty date to, while the date from is filled, gets the end of the
    // period the checked button names.
    void FillDateTo();
    // False, after its message, when the period meets another period of the
    // currency in the list; the edited rate's own row does not count.
    bool CheckRatePeriod();
    // The edited rate deleted and written again, in one transaction.
    bool ReplaceRate();
    void LoadFillMode();
    void SaveFillMode();

    TGuptaEdit* edKod;
    TGuptaEdit* eDMOD;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TGuptaQuery* qModify;
    TGuptaEdit* eKDKULI;
    TGuptaEdit* eDMDO;
    TGuptaEdit* eKU;
    TRadioGroup* RadioGroup1;
    TRadioButton* rbNedopln;
    TRadioButton* rbTyden;
    TRadioButton* rbMesic;
    TRadioButton* rbRok;

    std::string RateRowId;

private:
    std::string Table() const;
    // The text of the date to that the checked button gives; empty for none.
    std::string FillText() const;
    // Whether a row other than the edited one lies in the rows of the select.
    bool AnotherRate(TGuptaQuery& Query, const std::string& Sql);
};
