#pragma once
// "Přepočítat doklady": after a changed unit conversion coefficient, how
// documents are to be treated. Only "Neměnit stavy " is offered.

#include "FFrmBase.h"

#include <string>

class TGuptaEdit;
class TKelSpeedButton;
class TLabel;
class TRadioButton;

class TfrmIsVZT : public TFrmBase {
public:
    static constexpr Word kIdm = 101;
    static constexpr int kHelpIdm = 841;

    TfrmIsVZT(TComponent* AOwner, char Side, const std::string& SourceRS, const std::string& RelatedRS,
              int RelatedIDKA, int SourceIDKA);

    void GetHelpIdm(int& HelpIdm) override;
    // The checked choice to the document-relation library; OK.
    void OkAction() override;
    void CancelAction() override;

    TLabel* lbChanged;
    TLabel* lbEffect;
    TRadioButton* btnNE;
    TRadioButton* chkBO;
    TRadioButton* btnPN;
    TRadioButton* chkDT;
    TGuptaEdit* edDt;
    TKelSpeedButton* btnOK;
    TKelSpeedButton* btnStorno;
    TKelSpeedButton* btnHelp;

private:
    void FormShow(TObject* Sender);

    std::string FSourceRS;
    std::string FRelatedRS;
    int FSourceIDKA;
    int FRelatedIDKA;
    char FSide;
};

// Shows the choice modally (no owner, screen 101) and frees it.
void ShowRecalcDocumentsChoice(char Side, const std::string& SourceRS, const std::string& RelatedRS, int RelatedIDKA,
                               int SourceIDKA);
