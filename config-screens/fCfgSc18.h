#pragma once
// TfrmCfg18, the configuration of a document-entry window: the entry
// values under the screen's own IDM, the code-list flags of six lists, and
// a compact posting text of nine cells (parameter 140 in its 19-character
// form). Group 771 has no posting page and neither 168 nor 232.

#include "fCfgUctPages.h"

#include <array>
#include <span>
#include <string>

class TCheckBox;
class TLabel;
class TPduAutUctEdit;

class TfrmCfg18 : public TfrmCfgUctPages {
public:
    TfrmCfg18(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    // The group without a posting page.
    static constexpr int WithoutPostingGroup = 771;
    static constexpr int CompactCells = 9;

    TCheckBox* chkIDG19_1;
    TCheckBox* chkIDG166_1;
    TCheckBox* chkIDG172_1;
    TCheckBox* chkIDG819_1;
    TCheckBox* chkIDG820_1;
    TCheckBox* chkIDG21_1;
    TCheckBox* chkIDG168_1;
    TCheckBox* chkIDG232_1;
    // The code-list rows top to bottom (33, 165, 35, 110, 117, 9).
    std::array<std::array<TCheckBox*, 2>, 6> ListBoxes{};
    TLabel* lZakladDane;
    TPduAutUctEdit* geDRDKzd;
    TPduAutUctEdit* geCSDKzd;
    TPduAutUctEdit* geOPzd;
    TPduAutUctEdit* geADzd;
    TPduAutUctEdit* geKDMEzd;
    TPduAutUctEdit* geSTzd;
    TPduAutUctEdit* geZAzd;
    TPduAutUctEdit* geAKzd;
    TPduAutUctEdit* geTXUCTUzd;

    void GetHelpIdm(int& HelpIdm) override;
    void LoadValues() override;
    void OkAction() override;

    // The nine cells in the text's order.
    std::array<TPduAutUctEdit*, CompactCells> PostingEdits() const;
    // Parameter 140 in its compact form: the nine values concatenated, or
    // the nine edits filled; EKel 23041 for another count.
    void SaveAutoUctCfg(std::span<const std::string> Values);
    void LoadAutoUctCfgEd(std::span<TPduAutUctEdit* const> Edits);

    static const std::array<PIDG, 6>& ListDescriptors();

private:
    TConfigOvl& PostingParam();
};
