/*
 * Lays out the page control of the posting screens, with the settings on tsDruh and tsZauct left
 * empty, and handles the pair of parameters 637 and 660. BuildPages creates the controls that the
 * other methods use, so it has to run before any of them. LoadNameCopy and StoreNameCopy then move
 * the pair between parameters and boxes, while SetCfg660 keeps the second box dependent on the
 * first.
 */
#include "fCfgUctPages.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"

namespace {

// Passed in place of the screen's own RD. Loading and storing must both use it, or a stored choice
// would not be found again.
const std::string kAnyRD = "XX";  // the RD of 637 and 660

}  // namespace

// The caption starts as the component's name; for the two copy boxes LoadNameCopy replaces it with
// a parameter's name.
TCheckBox* TfrmCfgUctPages::PlaceBox(TWinControl* Parent, const char* Name, int Left, int Top, int Width) {
    auto* box = PlaceControl<TCheckBox>(this, Parent, Name, Left, Top, Width, 17);
    box->SetCaption(Name);
    return box;
}

// ListBoxes is indexed without a check and needs at least as many entries as Lists. The boxes
// created are handed back through it and through the Box pointers of TopBoxes.
void TfrmCfgUctPages::BuildPages(const TPagesLayout& Layout, std::span<const TTopBox> TopBoxes,
                                 std::span<const PIDG> Lists, std::span<std::array<TCheckBox*, 2>> ListBoxes) {
    sbHelp = PlaceControl<TKelSpeedButton>(this, pnBottomRight, "sbHelp", 36, 2, 23, 23);
    sbHelp->SetActionCode(TBtnActionCode::bacHelp);
    sbHelp->SetHint("Nápověda <F1>");
    sbHelp->OnClick = [this](TObject* Sender) { sbHelpClick(Sender); };

    pcUct = PlaceControl<TPageControl>(this, pnBase, "pcUct", Layout.Left, Layout.Top, Layout.Width, Layout.Height);
    pcUct->SetTabStop(false);
    tsDruh = Create<TTabSheet>(this);
    tsDruh->SetName("tsDruh");
    tsDruh->SetPageControl(pcUct);
    tsDruh->SetCaption("Konf. okna");
    tsZauct = Create<TTabSheet>(this);
    tsZauct->SetName("tsZauct");
    tsZauct->SetPageControl(pcUct);
    tsZauct->SetCaption("Parametry automatického účtování");

    // Boxes stand 17 apart from top 4, so three of them end at 55; CopyTop has to lie below that.
    for (std::size_t i = 0; i < TopBoxes.size(); ++i)
        *TopBoxes[i].Box = PlaceBox(tsDruh, TopBoxes[i].Name, 8, 4 + 17 * static_cast<int>(i), Layout.BoxWidth);

    GroupBox3 = PlaceControl<TGroupBox>(this, tsDruh, "GroupBox3", 8, Layout.CopyTop, Layout.GroupWidth, 40);
    GroupBox3->SetCaption(" Kopírování názvu operace ");
    GroupBox3->Font()->SetColor(clNavy);
    chkIDG637_1 = PlaceBox(GroupBox3, "chkIDG637_1", 8, 16, 190);
    chkIDG660_1 = PlaceBox(GroupBox3, "chkIDG660_1", 204, 16, Layout.Box660Width);
    // Without their own font the boxes would take over the navy of the group's caption.
    for (TCheckBox* b : {chkIDG637_1, chkIDG660_1}) {
        b->SetParentFont(false);
        b->Font()->SetColor(clWindowText);
    }
    chkIDG637_1->OnClick = [this](TObject* Sender) { chkIDG637_1Click(Sender); };

    const int rows = static_cast<int>(Lists.size());
    // The copy group is 40 high, so 44 leaves a gap of 4. With three lists the height is 120, and
    // the legends at 90 and 104 still fit.
    GroupBox1 = PlaceControl<TGroupBox>(this, tsDruh, "GroupBox1", 8, Layout.CopyTop + 44, Layout.GroupWidth,
                                        60 + 20 * rows);
    GroupBox1->SetCaption(" Nastavení číselníků ");
    GroupBox1->Font()->SetColor(clNavy);
    Label16 = PlaceControl<TLabel>(this, GroupBox1, "Label16", 18, 14, 16, 16);
    Label16->SetCaption("1 ");
    Label14 = PlaceControl<TLabel>(this, GroupBox1, "Label14", 47, 14, 16, 16);
    Label14->SetCaption("2 ");
    for (TLabel* head : {Label16, Label14})
        head->Font()->SetStyle(TFontStyles{fsBold, fsUnderline});
    // One pair of handlers serves all the list boxes; Sender tells which box was entered or left.
    const TNotifyEvent enter = [this](TObject* Sender) { FlagBoxEnter(Sender); };
    const TNotifyEvent exit = [this](TObject* Sender) { FlagBoxExit(Sender); };
    for (std::size_t i = 0; i < Lists.size(); ++i) {
        const std::string id = std::to_string(Lists[i]->Id);
        const int top = 30 + 20 * static_cast<int>(i);
        const std::string first = "chkIdg" + id + "_1_1";
        const std::string second = "chkIdg" + id + "_2_1";
        // Only 15 wide and without a caption, since the second box of the row starts at 47 and has
        // the room for text.
        ListBoxes[i][0] = PlaceBox(GroupBox1, first.c_str(), 18, top, 15);
        ListBoxes[i][0]->SetCaption("");
        ListBoxes[i][1] = PlaceBox(GroupBox1, second.c_str(), 47, top, 150);
        for (TCheckBox* b : ListBoxes[i]) {
            b->SetParentFont(false);
            b->Font()->SetColor(clWindowText);
            b->OnEnter = enter;
            b->OnExit = exit;
        }
    }
    Label23 = PlaceControl<TLabel>(this, GroupBox1, "Label23", 30, 30 + 20 * rows, 300, 13);
    Label23->SetCaption("1 -  Automatická nabídka číselníku při vstupu");
    Label24 = PlaceControl<TLabel>(this, GroupBox1, "Label24", 30, 44 + 20 * rows, 340, 13);
    Label24->SetCaption("2 -  Zobrazení číselníku při zadání ENTER na prázdném poli");
    for (TLabel* legend : {Label23, Label24}) {
        legend->SetParentFont(false);
        legend->Font()->SetColor(clWindowText);
    }
}

void TfrmCfgUctPages::sbHelpClick(TObject*) { ShowHelp(); }

// Only the enabling changes: a tick in 660 stays when 637 is cleared, and StoreNameCopy still
// writes it.
void TfrmCfgUctPages::SetCfg660() { chkIDG660_1->SetEnabled(chkIDG637_1->Checked()); }

void TfrmCfgUctPages::chkIDG637_1Click(TObject*) { SetCfg660(); }

void TfrmCfgUctPages::LoadNameCopy(int Module) {
    chkIDG637_1->SetChecked(ParamOf(&IDG637, Module, DE, kAnyRD, OP).GetAsBoolean());
    chkIDG637_1->SetCaption(std::string(IDG638.Name));
    chkIDG660_1->SetChecked(ParamOf(&IDG660, Module, DE, kAnyRD, OP).GetAsBoolean());
    chkIDG660_1->SetCaption(std::string(IDG660.Name));
    // Called outright so that 660 is right even when the loaded value leaves 637 as it was and no
    // click follows.
    SetCfg660();
}

void TfrmCfgUctPages::StoreNameCopy(int Module) {
    ParamOf(&IDG637, Module, DE, kAnyRD, OP).SetAsBoolean(chkIDG637_1->Checked());
    ParamOf(&IDG660, Module, DE, kAnyRD, OP).SetAsBoolean(chkIDG660_1->Checked());
}
