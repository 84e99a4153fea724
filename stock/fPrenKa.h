#pragma once
// "Karta SKL": whether a new stock card takes the data of the card the user
// stands on, and whether the question is asked again.

#include "FFrmBase.h"

class TButton;
class TCheckBox;
class TKelSpeedButton;
class TLabel;

class TfrmPrenKa : public TFrmBase {
public:
    static constexpr Word kIdm = 101;
    static constexpr int kHelpIdm = 557;

    explicit TfrmPrenKa(TComponent* AOwner);

    // In: the preselected answer and the copy mode; out: the answer given
    // (true = copy) and the copy mode to store.
    bool Answer = false;
    int CopyMode = 4;

    void FormShow(TObject* Sender);
    void btnYesClick(TObject* Sender);
    void btnNeClick(TObject* Sender);
    void CancelAction() override;
    void OkAction() override;
    void GetHelpIdm(int& HelpIdm) override;
    void GetPosOptions(bool& Enabled, int& Id) override;

    TLabel* lbDotaz;
    TCheckBox* chkDoNeZobr;
    TLabel* lbPozn;
    TButton* btnYes;
    TButton* btnNe;
    TKelSpeedButton* btnHelp;

private:
    void Answered(bool Copy);
};

// The copy mode after the answer: a ticked box stops the question, and the
// mode collapses to one without it (2 to 0, 3 to 1, 4 by the answer).
int CollapsedCopyMode(int Mode, bool StopAsking, bool Copy);
