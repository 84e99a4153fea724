/*
 * Edits the settings of the cash book on three tabs: check boxes for flags, radio groups for
 * choices of three, and four edits for operation codes. The constructor builds the pages,
 * LoadValues fills the controls and OkAction writes them back in the same order. Two kinds of
 * address are in use: most values go through JduParam, which fixes the DE to the cash book, while
 * the code-list flags go through the base's LoadFlagRow and WriteFlags. Arrays are paired by
 * index, ListBoxes with ListDescriptors() and OperationEdits() with OperationOPs, so a change in
 * one needs the same change in its partner.
 */
#include "fCfgSc39.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "uSqlBuild.h"
#include "uTCiseln.h"

namespace {

// Serves both as the DE of the stored parameters and as the document kind of the operation lists,
// so changing it would also cut the screen off from the values already stored.
const std::string kCashBook = "JDU";

TCheckBox* PlaceBox(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width) {
    auto* box = PlaceControl<TCheckBox>(Owner, Parent, Name, Left, Top, Width, 17);
    // A placeholder: LoadValues puts the descriptor's name here, and the boxes of the first
    // code-list column are blanked at once.
    box->SetCaption(Name);
    return box;
}

TRadioGroup* PlaceRadios(TComponent* Owner, TWinControl* Parent, const char* Name, int Top, const char* Caption,
                         std::initializer_list<const char*> Items) {
    auto* group = PlaceControl<TRadioGroup>(Owner, Parent, Name, 8, Top, 436, 76);
    // The order of the items is part of the stored data, since the item index itself is saved. A
    // new item belongs at the end; inserting one before the others would change the meaning of
    // stored values.
    group->SetCaption(Caption);
    for (const char* item : Items)
        group->Items()->Add(item);
    return group;
}

TLabel* PlaceLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, const char* Caption) {
    // The width of 180 is a default; callers with shorter or longer texts set their own on the
    // returned label.
    auto* label = PlaceControl<TLabel>(Owner, Parent, Name, Left, Top, 180, 13);
    label->SetCaption(Caption);
    return label;
}

}  // namespace

// Entry i describes row i of ListBoxes when the page is built, loaded and stored. Reordering it
// moves the rows on the page but not the stored values, as the descriptor goes with its row.
const std::array<PIDG, 6>& TfrmCfg39::ListDescriptors() {
    static const std::array<PIDG, 6> descriptors = {&IDG33, &IDG115, &IDG35, &IDG110, &IDG117, &IDG9};
    return descriptors;
}

TfrmCfg39::TfrmCfg39(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg39");
    SetClientWidth(466);
    SetClientHeight(468);

    sbHelp = PlaceControl<TKelSpeedButton>(this, pnBottomRight, "sbHelp", 8, 2, 23, 23);
    sbHelp->SetActionCode(TBtnActionCode::bacHelp);
    sbHelp->SetHint("Nápověda <F1>");
    sbHelp->OnClick = [this](TObject* Sender) { sbHelpClick(Sender); };
    sbCis = PlaceControl<TKelSpeedButton>(this, pnBottomRight, "sbCis", 34, 2, 23, 23);
    sbCis->SetActionCode(TBtnActionCode::bacCis);
    sbCis->SetHint("Číselník <F5>");

    pcJduCfg = PlaceControl<TPageControl>(this, pnBase, "pcJduCfg", 6, 6, 454, 426);
    pcJduCfg->SetTabStop(false);
    auto page = [this](const char* name, const char* caption) {
        auto* sheet = Create<TTabSheet>(this);
        sheet->SetName(name);
        // Attaching the sheet to the page control adds its tab, so the order of the page() calls
        // below is the order of the tabs.
        sheet->SetPageControl(pcJduCfg);
        sheet->SetCaption(caption);
        return sheet;
    };
    tsDenik = page("tsDenik", "Konf. okna");
    tsPrenos = page("tsPrenos", "Způsob přenosu dokl. mezi evid. a PD");
    tsPrenosEv = page("tsPrenosEv", "Způsob přenosu dokl. mezi PD a evid.");
    // The builders use the three sheets as parents, so they must run after the page() calls.
    BuildWindowPage();
    BuildTransferPages();
    pcJduCfg->SetActivePage(tsDenik);
}

void TfrmCfg39::BuildWindowPage() {
    chkIDG19_1 = PlaceBox(this, tsDenik, "chkIDG19_1", 8, 4, 430);
    chkIDG527_1 = PlaceBox(this, tsDenik, "chkIDG527_1", 8, 21, 430);
    chkIDG21_1 = PlaceBox(this, tsDenik, "chkIDG21_1", 8, 38, 430);
    chkIDG600_1 = PlaceBox(this, tsDenik, "chkIDG600_1", 8, 55, 430);

    GroupBox3 = PlaceControl<TGroupBox>(this, tsDenik, "GroupBox3", 8, 76, 436, 40);
    GroupBox3->SetCaption(" Kopírování názvu operace ");
    chkIDG638_1 = PlaceBox(this, GroupBox3, "chkIDG638_1", 8, 16, 210);
    chkIDG660_1 = PlaceBox(this, GroupBox3, "chkIDG660_1", 226, 16, 200);
    chkIDG638_1->OnClick = [this](TObject* Sender) { chkIDG638_1Click(Sender); };

    GroupBox4 = PlaceControl<TGroupBox>(this, tsDenik, "GroupBox4", 8, 120, 436, 56);
    GroupBox4->SetCaption(" Nastavení aktualizace ");
    chkIDG480_1 = PlaceBox(this, GroupBox4, "chkIDG480_1", 8, 16, 420);
    chkIDG484_1 = PlaceBox(this, GroupBox4, "chkIDG484_1", 8, 34, 420);

    GroupBox1 = PlaceControl<TGroupBox>(this, tsDenik, "GroupBox1", 8, 180, 436, 190);
    GroupBox1->SetCaption(" Nastavení číselníků ");
    auto* head1 = PlaceLabel(this, GroupBox1, "Label16", 18, 14, "1 ");
    auto* head2 = PlaceLabel(this, GroupBox1, "Label14", 47, 14, "2 ");
    for (TLabel* head : {head1, head2}) {
        head->SetWidth(16);
        head->Font()->SetStyle(TFontStyles{fsBold, fsUnderline});
    }
    // One pair of handlers serves the twelve boxes of the table; Sender carries the box that was
    // entered or left.
    const TNotifyEvent enter = [this](TObject* Sender) { FlagBoxEnter(Sender); };
    const TNotifyEvent exit = [this](TObject* Sender) { FlagBoxExit(Sender); };
    for (std::size_t i = 0; i < ListBoxes.size(); ++i) {
        // The component names come from the descriptor's Id: an Id of 33 gives chkIdg33_1_1 and
        // chkIdg33_2_1. The rows stand 20 pixels apart, from 30 for the first to 30 + 20 * 5 = 130
        // for the sixth, which leaves room for the legend at 154.
        const std::string id = std::to_string(ListDescriptors()[i]->Id);
        const int top = 30 + 20 * static_cast<int>(i);
        const std::string first = "chkIdg" + id + "_1_1";
        const std::string second = "chkIdg" + id + "_2_1";
        ListBoxes[i][0] = PlaceBox(this, GroupBox1, first.c_str(), 18, top, 15);
        // The first column is just 15 pixels wide; the name of the row is shown by the box of the
        // second column.
        ListBoxes[i][0]->SetCaption("");
        ListBoxes[i][1] = PlaceBox(this, GroupBox1, second.c_str(), 47, top, 150);
        for (TCheckBox* box : ListBoxes[i]) {
            box->OnEnter = enter;
            box->OnExit = exit;
        }
    }
    PlaceLabel(this, GroupBox1, "Label23", 30, 154, "1 -  Automatická nabídka číselníku při vstupu")->SetWidth(300);
    PlaceLabel(this, GroupBox1, "Label24", 30, 170, "2 -  Zobrazení číselníku při zadání ENTER na prázdném poli")
        ->SetWidth(340);
}

void TfrmCfg39::BuildTransferPages() {
    PlaceLabel(this, tsPrenos, "lZEvid", 8, 4, "Z evidencí do PD");
    gbOp = PlaceControl<TGroupBox>(this, tsPrenos, "gbOp", 8, 20, 436, 56);
    gbOp->SetCaption(" Aktualizovat kódy P/V dle operací z evid. i v již existujících dokladech PD ");
    chkIDG505_1 = PlaceBox(this, gbOp, "chkIDG505_1", 8, 16, 420);
    chkIDG601_1 = PlaceBox(this, gbOp, "chkIDG601_1", 8, 34, 420);
    for (TCheckBox* box : {chkIDG505_1, chkIDG601_1})
        box->Font()->SetColor(clRed);
    rgOpPd = PlaceRadios(this, tsPrenos, "rgOpPd", 80, " Při transformaci kódů operací ",
                         {"Zobrazovat dotazy", "Použít kód operací z evidencí jako kód P/V v PD",
                          "Kód P/V v PD nechat prázdný"});

    // The four operation codes, each line a receipt and an expense.
    auto operation = [this](const char* name, int left, int top, int direction) {
        auto* edit = PlaceControl<TGuptaEdit>(this, tsPrenos, name, left, top, 55, 21);
        edit->SetActionCode(TActionCode::acOPJDU);
        // The edit and the direction are captured by value, because the locals are gone by the
        // time the list opens. The filter is thus set afresh before each opening, and the
        // handler's own arguments are not needed.
        edit->OnSetBeforeCiselnik = [this, edit, direction](TObject*, bool&, bool) { SetCiselnikOP(edit, direction); };
        return edit;
    };
    PlaceLabel(this, tsPrenos, "lZaokr", 8, 166, "Kód P/V zaokrouhlení úhrady :");
    PlaceLabel(this, tsPrenos, "lZkP", 190, 166, "pro příjem")->SetWidth(56);
    edOpZkP = operation("edOpZkP", 248, 162, 1);
    PlaceLabel(this, tsPrenos, "lZkV", 316, 166, "pro výdaj")->SetWidth(56);
    edOpZkV = operation("edOpZkV", 372, 162, -1);
    PlaceLabel(this, tsPrenos, "lPrepl", 8, 192, "Kód P/V přeplatku faktury :");
    PlaceLabel(this, tsPrenos, "lPrP", 190, 192, "pro příjem")->SetWidth(56);
    edOpPrP = operation("edOpPrP", 248, 188, 1);
    PlaceLabel(this, tsPrenos, "lPrV", 316, 192, "pro výdaj")->SetWidth(56);
    edOpPrV = operation("edOpPrV", 372, 188, -1);

    // The frame is disabled; the boxes stand over it on the page.
    GroupBox2 = PlaceControl<TGroupBox>(this, tsPrenos, "GroupBox2", 8, 216, 436, 60);
    GroupBox2->SetCaption(" Při přenosu z fakturace grupovat ( sčítat ) řádky dle : ");
    GroupBox2->SetEnabled(false);
    // A control on a disabled parent takes no input, so these six have the page as parent. Their
    // coordinates are therefore the page's: 234 lies 18 pixels below the top of the frame at 216.
    chkIDG485_1 = PlaceBox(this, tsPrenos, "chkIDG485_1", 18, 234, 130);
    chkIDG487_1 = PlaceBox(this, tsPrenos, "chkIDG487_1", 160, 234, 130);
    chkIDG489_1 = PlaceBox(this, tsPrenos, "chkIDG489_1", 302, 234, 130);
    chkIDG486_1 = PlaceBox(this, tsPrenos, "chkIDG486_1", 18, 253, 130);
    chkIDG488_1 = PlaceBox(this, tsPrenos, "chkIDG488_1", 160, 253, 130);
    chkIDG490_1 = PlaceBox(this, tsPrenos, "chkIDG490_1", 302, 253, 130);
    rgTxTu = PlaceRadios(this, tsPrenos, "rgTxTu", 282, " V případě grupování sestavit text ",
                         {"Podle kódu operace", "Nechat prázdný",
                          "Sestavit automaticky jako ID dokladu a zgrupované kódy"});

    PlaceLabel(this, tsPrenosEv, "lZPd", 8, 4, "Z PD do evidencí ");
    rgOpEv = PlaceRadios(this, tsPrenosEv, "rgOpEv", 20, " Při transformaci kódů P/V ",
                         {"Zobrazovat dotazy", "Použít kód P/V z PD jako kód operací v evidencích",
                          "Kód operací v evidencích nechat prázdný"});
    chkIDG497_1 = PlaceBox(this, tsPrenosEv, "chkIDG497_1", 8, 104, 436);
}

void TfrmCfg39::FormCreate(TObject* Sender) {
    TFrmBase::FormCreate(Sender);
    // Comes after the base's own creation steps, so the list button starts disabled whatever they
    // set.
    sbCis->SetEnabled(false);
}

// The page tsPrenos has its own topic; the other two share 619.
void TfrmCfg39::GetHelpIdm(int& HelpIdm) { HelpIdm = pcJduCfg->ActivePage() == tsPrenos ? 622 : 619; }

void TfrmCfg39::sbHelpClick(TObject*) { ShowHelp(); }

// Touches just the enabled state. The check mark of 660 stays as it was while 638 is off, and
// OkAction stores it either way.
void TfrmCfg39::SetCfg660() { chkIDG660_1->SetEnabled(chkIDG638_1->Checked()); }

void TfrmCfg39::chkIDG638_1Click(TObject*) { SetCfg660(); }

TConfigOvl& TfrmCfg39::JduParam(PIDG Descriptor, const std::string& AOP) {
    // IDM and RD are the screen's own, but DE is replaced by the cash book's, so the DE the screen
    // was opened with has no effect on these values. The returned reference serves for reading and
    // for writing.
    return ParamOf(Descriptor, IDM, kCashBook, RD, AOP);
}

void TfrmCfg39::SetCiselnikOP(TGuptaEdit* Edit, int Direction) {
    TCiselnik& list = Edit->Ciselnik();
    list.SetDocumentKind(kCashBook);
    std::string table;
    // The table is looked up for the short year each time, and its name goes into the filter
    // below.
    Config()->PhysicalTableName("OP", ShortYear(), table);
    // Two conditions narrow the list: the cash book's own codes, and those that the filter lets
    // through for the direction.
    list.SetWhere("DE = 'JDU' AND " + BuildDEAtmdFilter(table, kCashBook, Direction));
    list.SetDirection(Direction);
    // Any direction other than 1 counts as an expense here; the four edits pass 1 or -1.
    list.KindLetter = Direction == 1 ? "P" : "V";
}

void TfrmCfg39::LoadValues() {
    SetCaption(::GetText(1303));
    // The caption is the descriptor's name, so the text on the screen follows the parameter and is
    // not kept here a second time.
    auto load = [this](PIDG descriptor, TCheckBox* box) {
        box->SetChecked(JduParam(descriptor).GetAsBoolean());
        box->SetCaption(std::string(descriptor->Name));
    };
    load(&IDG19, chkIDG19_1);
    load(&IDG527, chkIDG527_1);
    load(&IDG21, chkIDG21_1);
    // The flags under the screen's own DE, each row through the guarded read.
    for (std::size_t i = 0; i < ListBoxes.size(); ++i) {
        PIDG descriptor = ListDescriptors()[i];
        LoadFlagRow(descriptor, ListBoxes[i][0], ListBoxes[i][1]);
        ListBoxes[i][1]->SetCaption(std::string(descriptor->Name));
    }
    load(&IDG600, chkIDG600_1);
    load(&IDG638, chkIDG638_1);
    load(&IDG660, chkIDG660_1);
    load(&IDG505, chkIDG505_1);
    load(&IDG601, chkIDG601_1);
    load(&IDG480, chkIDG480_1);
    load(&IDG484, chkIDG484_1);
    // The stored integer is used directly as the item index: 0 is the first item, 2 the last of
    // the three.
    rgOpPd->SetItemIndex(JduParam(&IDG481).GetAsInteger());
    rgOpEv->SetItemIndex(JduParam(&IDG482).GetAsInteger());
    // Four values share the parameter IDG599 and differ by OP alone: edOpZkP is read under PZK,
    // edOpZkV under VZK, edOpPrP under PPR and edOpPrV under VPR.
    const auto edits = OperationEdits();
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i]->SetText(JduParam(&IDG599, OperationOPs[i]).GetAsString());
    load(&IDG485, chkIDG485_1);
    load(&IDG486, chkIDG486_1);
    load(&IDG487, chkIDG487_1);
    load(&IDG488, chkIDG488_1);
    load(&IDG489, chkIDG489_1);
    load(&IDG490, chkIDG490_1);
    rgTxTu->SetItemIndex(JduParam(&IDG491).GetAsInteger());
    load(&IDG497, chkIDG497_1);
    // Must follow the load of 638, whose check mark it reads. Called directly, it brings 660 into
    // line without relying on a click.
    SetCfg660();
}

void TfrmCfg39::OkAction() {
    // Writes without comparing with the old value, so pressing OK stores the whole set even when
    // nothing was changed.
    auto store = [this](PIDG descriptor, TCheckBox* box) { JduParam(descriptor).SetAsBoolean(box->Checked()); };
    store(&IDG19, chkIDG19_1);
    store(&IDG527, chkIDG527_1);
    store(&IDG21, chkIDG21_1);
    // These go back through the base's WriteFlags, the partner of LoadFlagRow, and not through
    // JduParam; otherwise they would be stored under another DE than they are read from.
    for (std::size_t i = 0; i < ListBoxes.size(); ++i)
        WriteFlags(ListDescriptors()[i], ListBoxes[i][0]->Checked(), ListBoxes[i][1]->Checked());
    store(&IDG600, chkIDG600_1);
    store(&IDG638, chkIDG638_1);
    store(&IDG660, chkIDG660_1);
    store(&IDG505, chkIDG505_1);
    store(&IDG601, chkIDG601_1);
    store(&IDG480, chkIDG480_1);
    store(&IDG484, chkIDG484_1);
    JduParam(&IDG481).SetAsInteger(rgOpPd->ItemIndex());
    JduParam(&IDG482).SetAsInteger(rgOpEv->ItemIndex());
    const auto edits = OperationEdits();
    // Must use the same pairing of edits and OPs as LoadValues, or the codes would change places
    // on the next load.
    for (std::size_t i = 0; i < edits.size(); ++i)
        JduParam(&IDG599, OperationOPs[i]).SetAsString(edits[i]->GetText());
    store(&IDG485, chkIDG485_1);
    store(&IDG486, chkIDG486_1);
    store(&IDG487, chkIDG487_1);
    store(&IDG488, chkIDG488_1);
    store(&IDG489, chkIDG489_1);
    store(&IDG490, chkIDG490_1);
    JduParam(&IDG491).SetAsInteger(rgTxTu->ItemIndex());
    store(&IDG497, chkIDG497_1);
    // The base's OK step comes last: if one of the stores above throws, it is not reached.
    TfrmCfgBase::OkAction();
}
