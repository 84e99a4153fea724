#pragma once
// TfrmCfgSc34, the copy mode of the stock-card editor: whether a new card
// takes the data of the card the user stands on, and whether the user is
// asked first. Opened by the editor's configuration button, never through
// the registry.

#include "fZCfgScr.h"

#include <array>

class TRadioButton;
class TRadioGroup;

class TfrmCfgSc34 : public TfrmCfgBase {
public:
    TfrmCfgSc34(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TKelSpeedButton* btnHelp;
    TRadioGroup* RadioGroup1;
    TRadioButton* rd0;
    TRadioButton* rd1;
    TRadioButton* rd2;
    TRadioButton* rd3;
    TRadioButton* rd4;

    void GetHelpIdm(int& HelpIdm) override;
    // Takes the base's place: the caption stays and LoadValues is not run;
    // checks the button of the stored copy mode (4 for one out of 0..4).
    void FormShow(TObject* Sender) override;
    // Stores the index of the first checked button.
    void OkAction() override;
    void CancelAction() override;
    void btnHelpClick(TObject* Sender);

private:
    std::array<TRadioButton*, 5> Buttons() const;
};
