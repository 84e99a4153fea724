#pragma once
// "Koeficient na přepočet MJ": the pair editor of a unit conversion
// coefficient. Card 1 and card 2 are the pair as PRKFMJ stores it (RS1,
// IDKA1 and RS2, IDKA2), shown left and right, so that the coefficient
// reads as "MJ karty 2 / MJ karty 1"; the side mark tells which of them is
// the source card, whose panel is highlighted.

#include "FFrmBase.h"
#include "uKarEdits.h"

#include <memory>
#include <string>

class TEdit;
class TKelSpeedButton;
class TLabel;
class TPanel;
class TqrWrk;

class TfrmPrKf : public TFrmBase {
public:
    static constexpr Word kIdm = 101;
    static constexpr int kHelpIdm = 840;

    // Mode 0 a new pair, 1 a change. Side 'L': card 2 is the source card,
    // 'R': card 1 is.
    TfrmPrKf(TComponent* AOwner, int Mode, char Side, const std::string& RS1, double KOEF, int IDKA2, int IDKA1,
             const std::string& RS2);
    ~TfrmPrKf() override;

    void GetHelpIdm(int& HelpIdm) override;
    // Checks the coefficient and both cards; in mode 1 stores the pair's
    // coefficient rounded to 8 decimals and commits.
    void OkAction() override;
    void CancelAction() override;
    // The entered coefficient rounded to 8 decimals.
    double Coefficient() const { return FKoef; }

    TPanel* pnL;
    TPanel* pnUp1;
    TPanel* pnR;
    TPanel* pnUp2;
    TPanel* pnBottom;
    TPanel* pnBottom2;
    TLabel* lbKoef;
    TLabel* lbNote;
    TEdit* edKoef;
    TKelSpeedButton* btnOK;
    TKelSpeedButton* btnStorno;
    TKelSpeedButton* btnHelp;
    TCardEdits Card1;
    TCardEdits Card2;

private:
    void FormShow(TObject* Sender);
    void LoadCards();
    // The coefficient typed, with "," or "." as the decimal point; 0 for
    // a text that is no number.
    double EnteredCoefficient() const;
    // False (and nothing kept) when no stored pair is these two cards.
    bool StoreCoefficient(double Koef);

    std::unique_ptr<TqrWrk> FWork;
    char FSide;
    std::string FRS1;
    std::string FRS2;
    int FIDKA1;
    int FIDKA2;
    bool FFound1 = false;
    bool FFound2 = false;
    double FKoef;
    int FMode;
};

// Runs the pair editor modally (no owner, screen 101); on OK KOEF becomes
// the entered coefficient rounded to 8 decimals and the answer is true.
bool ShowCoefficientEditor(int Mode, char Side, const std::string& RS1, double& KOEF, int IDKA2, int IDKA1,
                           const std::string& RS2);
