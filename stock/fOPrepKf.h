#pragma once
// "Přepočítací koeficient MJ": a stock card at the top and below it every
// card tied to it by a unit conversion coefficient; "Oprava" changes the
// coefficient of the chosen pair.

#include "FFrmBase.h"
#include "uKarEdits.h"

#include <memory>
#include <string>

class TGDbGrid;
class TKelSpeedButton;
class TLabel;
class TPanel;
class TPopMemQuery;
class TqrWrk;

class TfrmOPrepKf : public TFrmBase {
public:
    static constexpr Word kIdm = 108;
    static constexpr int kHelpIdm = 839;

    explicit TfrmOPrepKf(TComponent* AOwner);
    ~TfrmOPrepKf() override;

    // The source card; makes the queries and the list once, then loads.
    void Init(const std::string& RS, int IDKA);
    // The source card and its related cards, each with the coefficient and
    // the side mark: 'L' when the listed card is card 1 of the stored pair,
    // 'R' when it is card 2.
    void LoadRelations();

    void GetHelpIdm(int& HelpIdm) override;
    // Both close the window.
    void OkAction() override;
    void CancelAction() override;

    TPanel* pnUp;
    TLabel* lbUp;
    TPanel* Panel4;
    TGDbGrid* grKa2;
    TPanel* pnButtons;
    TKelSpeedButton* btnHelp;
    TKelSpeedButton* btnOprava;
    TKelSpeedButton* btnStorno;
    TCardEdits Source;

private:
    void btnOpravaClick(TObject* Sender);
    bool HasRows() const;

    std::string FRS;
    int FIDKA = 0;
    std::unique_ptr<TqrWrk> FCard;
    std::unique_ptr<TqrWrk> FRelations;
    std::unique_ptr<TqrWrk> FRelated;
    std::unique_ptr<TPopMemQuery> FList;
};

// Shows the coefficients of the card modally, owned by the main form.
void ShowCardCoefficients(const std::string& RS, int IDKA);
