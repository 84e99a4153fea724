#pragma once
// TfrmCfg19, the base of the automatic-posting screens: page "Konf. okna"
// with the window values of the posting document window (all under module
// number 132), page "Parametry automatického účtování" on which each member
// lays its grid of posting cells, the 124-character posting text of the
// member's parameter under module number 200, and the rules of OK.

#include "fCfgUctPages.h"
#include "uAutUctCfg.h"

#include <array>
#include <span>
#include <string>

class TCheckBox;
class TLabel;
class TPduAutUctEdit;

// The module number of the window values.
inline constexpr int AutoUctWindowModule = 132;
// The module number of the posting texts.
inline constexpr int AutoUctTextModule = 200;

class TfrmCfg19 : public TfrmCfgUctPages {
public:
    TfrmCfg19(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
              const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
              const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TCheckBox* chkIDG167_1;
    TCheckBox* chkIDG168_1;
    TCheckBox* chkIDG169_1;
    TCheckBox* chkIDG232_1;
    TCheckBox* chkIDG293_1;
    // The code-list rows top to bottom (33, 165, 110, 117, 9): the box of
    // flag 1 and that of flag 2.
    std::array<std::array<TCheckBox*, 2>, 5> ListBoxes{};
    TCheckBox* chkIDG703_1;
    TLabel* l703;

    void GetHelpIdm(int& HelpIdm) override;
    // Page "Konf. okna" and 703; members then load their cells.
    void LoadValues() override;
    // The rules of OK for the button and Ctrl+Enter alike; then the
    // member's posting text, page "Konf. okna" and 703, and modal result OK.
    void OkAction() override;

    // The 76 cells: Values concatenated and stored as the parameter's long
    // text 0 (module 200, the screen's RR); Edits filled from the stored
    // text, nil entries skipped. EKel 23041 for another count.
    void SaveAutoUctCfg(std::span<const std::string> Values, PIDG Descriptor);
    void LoadAutoUctCfgEd(std::span<TPduAutUctEdit* const> Edits, PIDG Descriptor);
    TAutoUctCfgRec DecodeAutoUctCfg(PIDG Descriptor, int Year);

    // The base screen's flag pair under module number 132.
    bool ReadListFlag(PIDG Descriptor, int N);
    void WriteListFlags(PIDG Descriptor, bool Flag1, bool Flag2);

    // The code-list rows' parameters, top to bottom.
    static const std::array<PIDG, 5>& ListDescriptors();

protected:
    // The member's posting text, stored first by OkAction; none here.
    virtual void StorePostingText();
    // The window values under module 132 with RD as given.
    TConfigOvl& WindowParam(PIDG Descriptor, const std::string& ARD);

private:
    // False when OK is refused (all three of 167, 168, 169) or the
    // question about 167 with 168 is answered No.
    bool OkAllowed();
};
