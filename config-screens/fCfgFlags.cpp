/*
 * Builds a configuration screen of check box pairs from one entry of a static table, then loads
 * and stores each pair as the two flags of one parameter. The constructor makes a pair for each
 * used row and appends it to Boxes; LoadValues and OkAction walk Boxes and take the descriptor at
 * the same index of FKind.Rows, so the two orders must stay equal. FKind is only a reference, so
 * the entry passed in must outlive the screen, as the static table's entries do.
 */
#include "fCfgFlags.h"

#include "ExtCtrls.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"

namespace {

constexpr int kFirstRowTop = 46;
constexpr int kRowStep = 22;

const std::vector<TCfgFlagScreenKind> kKinds = {
#include "fCfgFlags_members.inc"
};

}  // namespace

const std::vector<TCfgFlagScreenKind>& CfgFlagScreenKinds() { return kKinds; }

const TCfgFlagScreenKind* CfgFlagScreenKind(const std::string& ClassName) {
    for (const TCfgFlagScreenKind& kind : kKinds)
        if (ClassName == kind.ClassName)
            return &kind;
    return nullptr;
}

int CfgFlagRowCount(const TCfgFlagScreenKind& Kind) {
    int n = 0;
    // The bound is tested first, so a kind that fills all five rows needs no closing null and
    // nothing past the array is read.
    while (n < static_cast<int>(Kind.Rows.size()) && Kind.Rows[static_cast<std::size_t>(n)].Descriptor)
        ++n;
    return n;
}

TfrmCfgFlags::TfrmCfgFlags(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                           const std::string& ARD, const std::string& AOP, const std::string& ARA,
                           const std::string& ARS, const std::string& ATPDK, const std::string& AUN,
                           TConfigScreenChanged AOnValueStored, const TCfgFlagScreenKind& AKind)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)),
      FKind(AKind) {
    // Skips the four letters Tfrm, so TfrmCfgOs gives frmCfgOs; a class name in the table must
    // keep that prefix.
    SetName(std::string("frm") + (FKind.ClassName + 4));
    SetClientWidth(444);
    SetClientHeight(359);
    pnBase->SetAlign(alNone);
    pnBase->SetBounds(7, 7, 430, 322);

    GroupBox1 = PlaceControl<TGroupBox>(this, pnBase, "GroupBox1", 9, 97, 413, 208);
    GroupBox1->SetCaption(" Nastavení číselníků ");
    Label16 = PlaceControl<TLabel>(this, GroupBox1, "Label16", 18, 20, 16, 20);
    Label16->SetCaption("1 ");
    Label14 = PlaceControl<TLabel>(this, GroupBox1, "Label14", 47, 20, 16, 20);
    Label14->SetCaption("2 ");

    const TNotifyEvent enter = [this](TObject* Sender) { FlagBoxEnter(Sender); };
    const TNotifyEvent exit = [this](TObject* Sender) { FlagBoxExit(Sender); };
    for (int i = 0; i < CfgFlagRowCount(FKind); ++i) {
        const TCfgFlagRow& row = FKind.Rows[static_cast<std::size_t>(i)];
        // Row 0 stands at 46 and row 4, the last possible, at 46 + 22 * 4 = 134.
        const int top = kFirstRowTop + kRowStep * i;
        auto* first = PlaceControl<TCheckBox>(this, GroupBox1, row.FirstBox, 18, top, 15, 17);
        first->SetCaption("");
        auto* second = PlaceControl<TCheckBox>(this, GroupBox1, row.SecondBox, 47, top, 150, 17);
        for (TCheckBox* box : {first, second}) {
            box->OnEnter = enter;
            box->OnExit = exit;
        }
        Boxes.push_back({first, second});
    }

    Label23 = PlaceControl<TLabel>(this, GroupBox1, "Label23", 30, FKind.LegendTop, 300, 13);
    Label23->SetCaption("1 -  Automatická nabídka číselníku při vstupu");
    Label24 = PlaceControl<TLabel>(this, GroupBox1, "Label24", 30, FKind.LegendTop + 19, 330, 13);
    Label24->SetCaption("2 -  Zobrazení číselníku při zadání ENTER na prázdném poli");
}

void TfrmCfgFlags::LoadValues() {
    for (std::size_t i = 0; i < Boxes.size(); ++i) {
        // Not null here, because CfgFlagRowCount stopped before the first row without a
        // descriptor.
        PIDG descriptor = FKind.Rows[i].Descriptor;
        LoadFlagRow(descriptor, Boxes[i][0], Boxes[i][1]);
        Boxes[i][1]->SetCaption(std::string(descriptor->Name));
    }
}

void TfrmCfgFlags::OkAction() {
    for (std::size_t i = 0; i < Boxes.size(); ++i)
        WriteFlags(FKind.Rows[i].Descriptor, Boxes[i][0]->Checked(), Boxes[i][1]->Checked());
    TfrmCfgBase::OkAction();
}
