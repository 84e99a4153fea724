#pragma once
// "Zdrojová skladová karta": the card list of a series with the card under
// the cursor below it; the chosen card's data go into a new card.

#include "FFrmBase.h"

#include <string>

class TKelSpeedButton;
class TPanel;
class TSplitter;
class TvKar;
class Tvlkar;

class TfrmGlobKar : public TFrmBase {
public:
    static constexpr Word kIdm = 101;
    static constexpr int kHelpIdm = 950;

    explicit TfrmGlobKar(TComponent* AOwner);

    std::string RS;
    int CardId = 0;
    Tvlkar* CardList = nullptr;
    TvKar* CardView = nullptr;
    int DetailHeight = 293;

    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void KelSpeedButton1Click(TObject* Sender);
    void btnKopirujClick(TObject* Sender);
    void btnStornoClick(TObject* Sender);
    void OkAction() override;
    void CancelAction() override;
    void GetHelpIdm(int& HelpIdm) override;
    // The list's current card; an empty series and -1 for none.
    void GetSelectedCard(std::string& SourceRS, int& IDKA);

    TPanel* pnLKar;
    TSplitter* Splitter1;
    TPanel* pnKar;
    TPanel* pnButtons;
    TKelSpeedButton* btnHelp;
    TKelSpeedButton* KelSpeedButton1;
    TKelSpeedButton* btnKopiruj;
    TKelSpeedButton* btnStorno;
};

// The picker over the cards of RS, starting on IDKA; true with the chosen
// card, false (IDKA -1, an empty series) when none was chosen.
bool PickSourceCard(const std::string& RS, std::string& SourceRS, int& IDKA);
