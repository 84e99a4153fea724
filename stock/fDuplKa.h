#pragma once
// The duplicate stock cards: the condition that finds the cards of a series
// whose key fields match a card, and the dialog that lists them, shows one
// card or the series' key settings, and may ask whether to save anyway.

#include "FFrmBase.h"

#include <string>

class TKelSpeedButton;
class TLabel;
class TPanel;
class TSplitter;
class TfrmKodIDKA;
class TvKar;
class Tvlkar;

// The condition over the key fields of the series' settings, every value a
// quoted literal; Enabled false and an empty condition when the check is off.
void BuildDuplicateCondition(const std::string& RS, const std::string& TIKA0, const std::string& TIKA1,
                             const std::string& NZKA, const std::string& CK, bool& Enabled, std::string& Condition);
// Answer: 0 no dialog was shown, 1 the user confirmed the save, 2 the
// dialog closed otherwise. Always false.
bool ShowDuplicateCards(const std::string& RS, const std::string& TIKA0, const std::string& TIKA1,
                        const std::string& NZKA, const std::string& CK, bool AskSave, bool IsNew, int& Answer);

class TfrmDuplKa : public TFrmBase {
public:
    static constexpr Word kIdm = 101;
    static constexpr int kHelpIdm = 951;

    explicit TfrmDuplKa(TComponent* AOwner);
    ~TfrmDuplKa() override;

    void OpenList(const std::string& ARS, const std::string& Condition, int& Count);

    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void edPrepniClick(TObject* Sender);
    void btnCfgClick(TObject* Sender);
    void CancelAction() override;
    void OkAction() override;
    void GetHelpIdm(int& HelpIdm) override;

    std::string RS;
    Tvlkar* CardList = nullptr;
    TvKar* CardView = nullptr;
    int DetailHeight = 293;
    TfrmKodIDKA* KeySettings = nullptr;

    TPanel* pnLKar;
    TSplitter* Splitter1;
    TPanel* pnKar;
    TPanel* pnButtons;
    TKelSpeedButton* btnHelp;
    TKelSpeedButton* btnCfg;
    TKelSpeedButton* edPrepni;
    TLabel* lbPoc;
    TPanel* pnDotazNaUloz;
    TKelSpeedButton* btnAno;
    TKelSpeedButton* btnNe;

private:
    // The list frame in the upper pane, set up once.
    void AttachList();

    std::string FCondition;
};
