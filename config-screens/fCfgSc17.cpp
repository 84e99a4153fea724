/*
 * Edits three parameters: the criteria number (156), the matching of groups (434) and the adding
 * of zeros (266). Loading splits the criteria number into two remembered flags, and the boxes show
 * those flags unless groups are matched, when both are forced on. Clicks by the user update the
 * flags, while changes made by the screen itself are masked by an updating flag. OK puts the boxes
 * together into one number again and then hands over to the base.
 */
#include "fCfgSc17.h"

#include "ExtCtrls.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "VclTypes.h"
#include "cConfig.h"

namespace {

// Sets the flag for its lifetime: the boxes' click handlers then do nothing.
class TUpdating {
public:
    // The earlier value is kept and put back, so a nested use does not lift the mask of the outer
    // one.
    explicit TUpdating(bool& Flag) : FFlag(Flag), FBefore(Flag) { FFlag = true; }
    ~TUpdating() { FFlag = FBefore; }
    TUpdating(const TUpdating&) = delete;
    TUpdating& operator=(const TUpdating&) = delete;

private:
    bool& FFlag;
    bool FBefore;
};

}  // namespace

TfrmCfg17::TfrmCfg17(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg17");
    SetClientWidth(318);
    SetClientHeight(141);
    pnBottom->SetHeight(33);

    lInfo = PlaceControl<TLabel>(this, pnBase, "lInfo", 10, 8, 160, 13);
    lInfo->SetCaption("Kritéria automatického párování :");
    // The labels lie under the panel of the boxes, as labels lie under the
    // windowed controls of their parent.
    lSkup = PlaceControl<TLabel>(this, pnBase, "lSkup", 9, 27, 300, 79);
    lSkup->SetAutoSize(false);
    lSkup->SetWordWrap(true);
    lSkup->SetCaption("");
    lSkup->SetVisible(false);
    lDotaz = PlaceControl<TLabel>(this, pnBase, "lDotaz", 9, 88, 300, 16);
    lDotaz->SetAutoSize(false);
    lDotaz->SetCaption("");

    pCheck = PlaceControl<TPanel>(this, pnBase, "pCheck", 8, 26, 209, 71);
    pCheck->SetCaption("");
    // Positions are relative to the panel of the boxes, not to the form; the height is 17 for each
    // box.
    auto box = [this](const char* name, int left, int top, int width, const char* caption) {
        auto* b = PlaceControl<TCheckBox>(this, pCheck, name, left, top, width, 17);
        b->SetCaption(caption);
        return b;
    };
    cbCastka = box("cbCastka", 2, 1, 97, "částka");
    cbCastka->SetChecked(true);
    cbPojem = box("cbPojem", 2, 18, 62, "pojem");
    cbPojemNuly = box("cbPojemNuly", 70, 18, 134, "doplnit nuly zleva");
    cbZakaznik = box("cbZakaznik", 2, 35, 97, "zákazník");
    cbVice = box("cbVice", 2, 52, 206, "párování skupin s více než 2 položkami");
    // From here on a change of these boxes made in code also runs their handlers, which is why the
    // screen masks its own changes with FUpdating.
    cbPojem->OnClick = [this](TObject* Sender) { cbPojemClick(Sender); };
    cbZakaznik->OnClick = [this](TObject* Sender) { cbZakaznikClick(Sender); };
    cbVice->OnClick = [this](TObject* Sender) { cbViceClick(Sender); };
}

void TfrmCfg17::FormCreate(TObject* Sender) {
    TFrmBase::FormCreate(Sender);
    FUpdating = false;
}

void TfrmCfg17::LoadValues() {
    // 1 reference only, 2 customer only, 3 both; anything else neither.
    const int criteria = ScreenParam(&IDG156).GetAsInteger();
    // The flags are set before the groups box, because changing that box can run its click
    // handler, which already reads them. A stored 2 gives reference off and customer on.
    FPojem = criteria == 1 || criteria == 3;
    FZakaznik = criteria == 2 || criteria == 3;
    cbVice->SetChecked(ScreenParam(&IDG434).GetAsBoolean());
    // Called explicitly because a groups box that already has the loaded state raises no click.
    SetCheckDleVice();
    cbPojemNuly->SetChecked(ScreenParam(&IDG266).GetAsBoolean());
}

void TfrmCfg17::SetCheckDleVice() {
    TUpdating updating(FUpdating);
    const bool vice = cbVice->Checked();
    // Only the boxes change here, not the remembered flags, so clearing the groups box brings back
    // the user's own choice.
    cbPojem->SetChecked(vice || FPojem);
    cbZakaznik->SetChecked(vice || FZakaznik);
}

// A criterion cannot be cleared while groups are matched.
void TfrmCfg17::CriterionClick(TCheckBox* Box, bool& Remembered) {
    if (FUpdating)
        return;
    if (cbVice->Checked()) {
        {
            // Checking the box again clicks it again: that click is the screen's.
            TUpdating updating(FUpdating);
            Box->SetChecked(true);
        }
        MessageBeep(0);
        return;
    }
    // Reached only by a user's click with groups off, so a forced tick is never remembered as a
    // choice.
    Remembered = Box->Checked();
}

void TfrmCfg17::cbPojemClick(TObject*) { CriterionClick(cbPojem, FPojem); }

void TfrmCfg17::cbZakaznikClick(TObject*) { CriterionClick(cbZakaznik, FZakaznik); }

void TfrmCfg17::cbViceClick(TObject*) {
    SetCheckDleVice();
    // The text about groups also depends on the visibility of lDotaz, not on the groups box alone.
    lSkup->SetVisible(cbVice->Checked() && lDotaz->Visible());
    if (lSkup->Visible()) {
        lSkup->SetTop(120);
        lSkup->SetCaption(::GetText(611) + "\r\n" + ::GetText(1274) + ::GetText(1275));
    }
}

void TfrmCfg17::OkAction() {
    ScreenParam(&IDG434).SetAsBoolean(cbVice->Checked());
    int criteria = 3;
    // Reference counts 1 and customer 2: customer alone gives 2, neither gives 0. With groups
    // matched the number stays 3, so the next load remembers both criteria as chosen.
    if (!cbVice->Checked())
        criteria = (cbPojem->Checked() ? 1 : 0) + (cbZakaznik->Checked() ? 2 : 0);
    ScreenParam(&IDG156).SetAsInteger(criteria);
    ScreenParam(&IDG266).SetAsBoolean(cbPojemNuly->Checked());
    TfrmCfgBase::OkAction();
}
