#pragma once
// "Výběr slevy": the discount methods that the discount rules of a customer
// and a card yield, with their names, for the user to pick one. The caller
// sets the series and the method list, runs the window modally and on OK
// reads the chosen method.

#include "FFrmBase.h"

#include <memory>
#include <string>

class TGDbGrid;
class TGridGColumn;
class TKelSpeedButton;
class TPanel;
class TPopMemQuery;
class TStrings;
class TqrWrk;

class TfrmSelSle : public TFrmBase {
public:
    static constexpr Word kIdm = 101;
    static constexpr int kHelpIdm = 438;

    explicit TfrmSelSle(TComponent* AOwner);
    ~TfrmSelSle() override;

    void GetHelpIdm(int& HelpIdm) override;
    // The current row's method becomes the choice; OK.
    void OkAction() override;
    void CancelAction() override;

    TGDbGrid* grdMeSl;
    TGridGColumn* grdMeSlMESL;
    TGridGColumn* grdMeSlNZMESL;
    TPanel* pnButtons;
    TKelSpeedButton* btnOk;
    TKelSpeedButton* btnStorno;
    TKelSpeedButton* btnHelp;

    // Set by the caller before the window shows: the warehouse series and
    // the method codes in the order to list them (not owned).
    std::string RS;
    const TStrings* Methods = nullptr;
    // The choice after OK.
    std::string MESL;
    std::string NZMESL;

private:
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormDestroy(TObject* Sender);

    std::unique_ptr<TPopMemQuery> FList;
    std::unique_ptr<TqrWrk> FWork;
};
