#include "fCfgSc19.h"

#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cPduEdit.h"

namespace {

constexpr int kArrayLength = 23041;  // a cell array of another length
const std::string kAnyRD = "XX";      // the RD of 637, 660 and 703

}  // namespace

const std::array<PIDG, 5>& TfrmCfg19::ListDescriptors() {
    static const std::array<PIDG, 5> descriptors = {&IDG33, &IDG165, &IDG110, &IDG117, &IDG9};
    return descriptors;
}

TfrmCfg19::TfrmCfg19(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg19");
    SetClientWidth(426);
    SetClientHeight(379);

    sbHelp = PlaceControl<TKelSpeedButton>(this, pnBottomRight, "sbHelp", 36, 2, 23, 23);
    sbHelp->SetActionCode(TBtnActionCode::bacHelp);
    sbHelp->SetHint("Nápověda <F1>");
    sbHelp->OnClick = [this](TObject* Sender) { sbHelpClick(Sender); };

    pcUct = PlaceControl<TPageControl>(this, pnBase, "pcUct", 8, 16, 410, 324);
    pcUct->SetTabStop(false);
    tsDruh = Create<TTabSheet>(this);
    tsDruh->SetName("tsDruh");
    tsDruh->SetPageControl(pcUct);
    tsDruh->SetCaption("Konf. okna");
    tsZauct = Create<TTabSheet>(this);
    tsZauct->SetName("tsZauct");
    tsZauct->SetPageControl(pcUct);
    tsZauct->SetCaption("Parametry automatického účtování");

    // Every caption is its box's name until the values are loaded.
    auto box = [this](TWinControl* parent, const char* name, int left, int top, int width) {
        auto* b = PlaceControl<TCheckBox>(this, parent, name, left, top, width, 17);
        b->SetCaption(name);
        return b;
    };
    chkIDG167_1 = box(tsDruh, "chkIDG167_1", 8, 4, 385);
    chkIDG168_1 = box(tsDruh, "chkIDG168_1", 8, 21, 385);
    chkIDG169_1 = box(tsDruh, "chkIDG169_1", 8, 38, 385);
    chkIDG232_1 = box(tsDruh, "chkIDG232_1", 8, 55, 385);
    chkIDG293_1 = box(tsDruh, "chkIDG293_1", 8, 72, 385);

    GroupBox3 = PlaceControl<TGroupBox>(this, tsDruh, "GroupBox3", 8, 92, 388, 40);
    GroupBox3->SetCaption(" Kopírování názvu operace ");
    GroupBox3->Font()->SetColor(clNavy);
    chkIDG637_1 = box(GroupBox3, "chkIDG637_1", 8, 16, 190);
    chkIDG660_1 = box(GroupBox3, "chkIDG660_1", 204, 16, 178);
    for (TCheckBox* b : {chkIDG637_1, chkIDG660_1}) {
        b->SetParentFont(false);
        b->Font()->SetColor(clWindowText);
    }
    chkIDG637_1->OnClick = [this](TObject* Sender) { chkIDG637_1Click(Sender); };

    GroupBox1 = PlaceControl<TGroupBox>(this, tsDruh, "GroupBox1", 8, 136, 388, 160);
    GroupBox1->SetCaption(" Nastavení číselníků ");
    GroupBox1->Font()->SetColor(clNavy);
    Label16 = PlaceControl<TLabel>(this, GroupBox1, "Label16", 18, 14, 16, 16);
    Label16->SetCaption("1 ");
    Label14 = PlaceControl<TLabel>(this, GroupBox1, "Label14", 47, 14, 16, 16);
    Label14->SetCaption("2 ");
    for (TLabel* head : {Label16, Label14})
        head->Font()->SetStyle(TFontStyles{fsBold, fsUnderline});
    const TNotifyEvent enter = [this](TObject* Sender) { FlagBoxEnter(Sender); };
    const TNotifyEvent exit = [this](TObject* Sender) { FlagBoxExit(Sender); };
    for (std::size_t i = 0; i < ListBoxes.size(); ++i) {
        const std::string id = std::to_string(ListDescriptors()[i]->Id);
        const int top = 30 + 20 * static_cast<int>(i);
        const std::string first = "chkIdg" + id + "_1_1";
        const std::string second = "chkIdg" + id + "_2_1";
        ListBoxes[i][0] = box(GroupBox1, first.c_str(), 18, top, 15);
        ListBoxes[i][1] = box(GroupBox1, second.c_str(), 47, top, 150);
        for (TCheckBox* b : ListBoxes[i]) {
            b->SetParentFont(false);
            b->Font()->SetColor(clWindowText);
            b->OnEnter = enter;
            b->OnExit = exit;
        }
    }
    Label23 = PlaceControl<TLabel>(this, GroupBox1, "Label23", 30, 130, 300, 13);
    Label23->SetCaption("1 -  Automatická nabídka číselníku při vstupu");
    Label24 = PlaceControl<TLabel>(this, GroupBox1, "Label24", 30, 144, 340, 13);
    Label24->SetCaption("2 -  Zobrazení číselníku při zadání ENTER na prázdném poli");
    for (TLabel* legend : {Label23, Label24}) {
        legend->SetParentFont(false);
        legend->Font()->SetColor(clWindowText);
    }

    chkIDG703_1 = box(tsZauct, "chkIDG703_1", 8, 250, 390);
    l703 = PlaceControl<TLabel>(this, tsZauct, "l703", 8, 270, 390, 13);
    l703->SetCaption("(Upozornění: Hledání vzorů v předchozím období zpomalí auto. účtování)");

    pcUct->SetActivePage(tsDruh);
}

void TfrmCfg19::GetHelpIdm(int& HelpIdm) { HelpIdm = 502; }

void TfrmCfg19::sbHelpClick(TObject*) { ShowHelp(); }

TConfigOvl& TfrmCfg19::WindowParam(PIDG Descriptor, const std::string& ARD) {
    return ParamOf(Descriptor, AutoUctWindowModule, DE, ARD, OP);
}

bool TfrmCfg19::ReadListFlag(PIDG Descriptor, int N) { return ReadFlagOf(AutoUctWindowModule, Descriptor, N); }

void TfrmCfg19::WriteListFlags(PIDG Descriptor, bool Flag1, bool Flag2) {
    WriteFlagsOf(AutoUctWindowModule, Descriptor, Flag1, Flag2);
}

void TfrmCfg19::LoadValues() {
    SetCaption(::GetTextFmt(765, {DE}));
    const std::pair<PIDG, TCheckBox*> booleans[] = {
        {&IDG167, chkIDG167_1}, {&IDG168, chkIDG168_1}, {&IDG169, chkIDG169_1},
        {&IDG232, chkIDG232_1}, {&IDG293, chkIDG293_1},
    };
    for (const auto& [descriptor, checkBox] : booleans) {
        checkBox->SetChecked(WindowParam(descriptor, RD).GetAsBoolean());
        checkBox->SetCaption(std::string(descriptor->Name));
    }
    // The rows in the order 33, 110, 165, 9, 117, each through the guarded
    // read: a short text does not keep the rows after it from loading.
    for (std::size_t i : {0u, 2u, 1u, 4u, 3u}) {
        PIDG descriptor = ListDescriptors()[i];
        LoadFlagRowOf(AutoUctWindowModule, descriptor, ListBoxes[i][0], ListBoxes[i][1]);
        ListBoxes[i][1]->SetCaption(std::string(descriptor->Name));
    }
    chkIDG637_1->SetChecked(WindowParam(&IDG637, kAnyRD).GetAsBoolean());
    chkIDG637_1->SetCaption(std::string(IDG638.Name));
    chkIDG660_1->SetChecked(WindowParam(&IDG660, kAnyRD).GetAsBoolean());
    chkIDG660_1->SetCaption(std::string(IDG660.Name));
    SetCfg660();
    chkIDG703_1->SetChecked(WindowParam(&IDG703, kAnyRD).GetAsInteger() > 0);
    chkIDG703_1->SetCaption(std::string(IDG703.Name));
}

void TfrmCfg19::SetCfg660() { chkIDG660_1->SetEnabled(chkIDG637_1->Checked()); }

void TfrmCfg19::chkIDG637_1Click(TObject*) { SetCfg660(); }

bool TfrmCfg19::OkAllowed() {
    const std::string c167 = chkIDG167_1->Caption();
    const std::string c168 = chkIDG168_1->Caption();
    if (chkIDG167_1->Checked() && chkIDG168_1->Checked() && chkIDG169_1->Checked()) {
        ShowMessage(::GetTextFmt(241, {c167, c168, chkIDG169_1->Caption()}));
        return false;
    }
    if (chkIDG167_1->Checked() && chkIDG168_1->Checked()) {
        const std::string text = ::GetTextFmt(1901, {c167, c168}) + ::GetText(1902) + ::GetTextFmt(1903, {c167, c168});
        return ShowMessageDlg(text, Caption(), TMsgDlgType::mtConfirmation, 2,
                              {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
    }
    return true;
}

void TfrmCfg19::StorePostingText() {}

// Ctrl+Enter reaches here without the button: both ways are checked.
void TfrmCfg19::OkAction() {
    if (!OkAllowed())
        return;
    StorePostingText();
    const std::pair<PIDG, TCheckBox*> booleans[] = {
        {&IDG167, chkIDG167_1}, {&IDG168, chkIDG168_1}, {&IDG169, chkIDG169_1},
        {&IDG232, chkIDG232_1}, {&IDG293, chkIDG293_1},
    };
    for (const auto& [descriptor, checkBox] : booleans)
        WindowParam(descriptor, RD).SetAsBoolean(checkBox->Checked());
    for (std::size_t i : {0u, 2u, 1u, 4u, 3u})
        WriteListFlags(ListDescriptors()[i], ListBoxes[i][0]->Checked(), ListBoxes[i][1]->Checked());
    WindowParam(&IDG637, kAnyRD).SetAsBoolean(chkIDG637_1->Checked());
    WindowParam(&IDG660, kAnyRD).SetAsBoolean(chkIDG660_1->Checked());
    WindowParam(&IDG703, kAnyRD).SetAsInteger(chkIDG703_1->Checked() ? 1 : 0);
    TfrmCfgBase::OkAction();
}

TAutoUctCfgRec TfrmCfg19::DecodeAutoUctCfg(PIDG Descriptor, int Year) {
    return DecodeAutoUctText(Config()->Param(Descriptor, AutoUctTextModule, "", Year, "", "").GetLongText(0));
}

void TfrmCfg19::SaveAutoUctCfg(std::span<const std::string> Values, PIDG Descriptor) {
    if (Values.size() != kAutoUctCells)
        throw EKel(kArrayLength);
    const TPostingHourglass hourglass;
    std::string text;
    for (const std::string& value : Values)
        text += value;
    Config()->Param(Descriptor, AutoUctTextModule, "", RR, "", "").SetLongText(0, text);
    if (OnValueStored)
        OnValueStored(Descriptor);
}

void TfrmCfg19::LoadAutoUctCfgEd(std::span<TPduAutUctEdit* const> Edits, PIDG Descriptor) {
    if (Edits.size() != kAutoUctCells)
        throw EKel(kArrayLength);
    const TPostingHourglass hourglass;
    const TAutoUctCfgRec rec = DecodeAutoUctCfg(Descriptor, RR);
    for (std::size_t i = 0; i < Edits.size(); ++i) {
        TPduAutUctEdit* edit = Edits[i];
        if (!edit)
            continue;
        if (i < kAutoUctFlagCells) {
            if (rec.Flags[i])
                edit->SetYes();
            else
                edit->SetNo();
        } else if (i < kAutoUctFlagCells + 4) {
            const int partner = rec.Partners[i - kAutoUctFlagCells];
            edit->SetText(partner == -1 ? std::string() : std::to_string(partner));
        } else {
            edit->SetText(std::to_string(rec.Numbers[i - kAutoUctFlagCells - 4]));
        }
    }
}
