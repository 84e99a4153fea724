// TfrmCfgDocMember: the screen built from its rows, shown, loaded and
// stored; the per-document-type values are in fCfgScDm_type.cpp.
#include "fCfgScDm.h"

#include "BtnActionCode.h"
#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "KelErrors.h"
#include "KelFiles.h"
#include "KelLook.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cCfgTstPo.h"
#include "cCfgZpRoUh.h"
#include "cConfig.h"
#include "fCfgBLTi.h"
#include "fCfgD253.h"
#include "fCfgPRE.h"
#include "fCfgSc29.h"

#include <sstream>

namespace {

constexpr TDocMemberRow kMembers[] = {
#include "fCfgScDm_members.inc"
};
constexpr TDocVariantRow kVariants[] = {
#include "fCfgScDm_variants.inc"
};
// The order of these rows matters: BuildOwnControls creates them from first to last and finds the
// parent by name, so a panel must come before the controls that stand on it.
constexpr TDocControlRow kControls[] = {
#include "fCfgScDm_controls.inc"
};
constexpr TDocLayoutRow kLayout[] = {
#include "fCfgScDm_layout.inc"
};
constexpr TDocLoadLabelRow kLoadLabels[] = {
#include "fCfgScDm_labels.inc"
};

// The own parameters of the module qualifiers and their controls.
struct TOwnParam {
    // The number by which the member and label rows refer to a parameter; OwnParam turns it into
    // the descriptor and the control name.
    int Idg;
    PIDG Descriptor;
    const char* Control;
};
constexpr TOwnParam kOwnParams[] = {
    {221, &IDG221, ""},          {222, &IDG222, ""},          {275, &IDG275, ""},
    {295, &IDG295, "chkIDG295_1"}, {644, &IDG644, "chkIDG644_1"}, {661, &IDG661, "chkIDG661_1"},
    {662, &IDG662, "chkIDG662_1"}, {766, &IDG766, "chkIDG766_1"}, {767, &IDG767, "edIDG767_1"},
    {835, &IDG835, "chkIDG835_1"}, {865, &IDG865, "chkIDG865_1"},
};

// Searches by number and throws for one that is not listed, so callers may use the result without
// a test.
const TOwnParam& OwnParam(int Idg) {
    for (const TOwnParam& param : kOwnParams)
        if (param.Idg == Idg)
            return param;
    throw Exception("No own parameter " + std::to_string(Idg));
}

// The blocking panels' captions and colours in creation order.
constexpr std::pair<int, TColor> kBlockingCaptions[] = {{1797, clNavy}, {1798, clMaroon}, {1799, clPurple}};

// Splits at white space: several blanks count as one, and a text without words gives an empty
// list, so loops over it do nothing. Text must not be null.
std::vector<std::string> Words(const char* Text) {
    std::istringstream in(Text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// True for digits alone: "638" is a number, while "-1", "12a" and the empty word are not.
// HideByName relies on this before it converts the word.
bool IsNumber(const std::string& Word) {
    return !Word.empty() && Word.find_first_not_of("0123456789") == std::string::npos;
}

template <class T>
T* PlaceOwn(TComponent* Owner, TWinControl* Parent, const TDocControlRow& Row) {
    return PlaceControl<T>(Owner, Parent, Row.Name, Row.Left, Row.Top, Row.Width, Row.Height);
}

}  // namespace

// The spans point to constant arrays that live as long as the program, so callers may keep them.
std::span<const TDocMemberRow> DocMemberTable() { return kMembers; }
std::span<const TDocVariantRow> DocVariantTable() { return kVariants; }
std::span<const TDocControlRow> DocControlTable() { return kControls; }
std::span<const TDocLayoutRow> DocLayoutTable() { return kLayout; }
std::span<const TDocLoadLabelRow> DocLoadLabelTable() { return kLoadLabels; }

// Returns a reference into the table and throws for an unknown class. The constructor calls it
// while it initialises FRow, so such a screen is never built.
const TDocMemberRow& DocMemberRow(const std::string& Class) {
    for (const TDocMemberRow& row : kMembers)
        if (Class == row.Class)
            return row;
    throw Exception("No document-module screen " + Class);
}

const TDocVariantRow& DocVariantRow(const std::string& Class, int Idm) {
    // Remembers the row with Idm 0, the fallback of the class. An exact match returns at once, so
    // it wins wherever it stands: with rows for 0 and 12, IDM 12 gets its own row and IDM 13 the
    // fallback.
    const TDocVariantRow* other = nullptr;
    for (const TDocVariantRow& row : kVariants) {
        if (Class != row.Class)
            continue;
        if (row.Idm == Idm)
            return row;
        if (row.Idm == 0)
            other = &row;
    }
    if (!other)
        throw Exception("No document-module screen " + Class);
    return *other;
}

bool NamesClass(const char* Classes, const std::string& Class) {
    // The star counts as "any class" just when it is the whole text. Otherwise whole words are
    // compared, so a class whose name merely begins like a listed one does not match.
    if (std::string(Classes) == "*")
        return true;
    for (const std::string& word : Words(Classes))
        if (word == Class)
            return true;
    return false;
}

PIDG DocParam(int Idg) { return OwnParam(Idg).Descriptor; }

// ---- the screen as designed ----

TfrmCfgDocMember::TfrmCfgDocMember(const char* AClass, TComponent* AOwner, int AScreenNo, int AIDM,
                                   const std::string& ADE, int ARR, const std::string& ARD, const std::string& AOP,
                                   const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
                                   const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfg02(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)),
      FRow(DocMemberRow(AClass)) {
    // Skips the first four characters of the class name and puts "frm" in their place: "TfrmAbc"
    // becomes "frmAbc". The class name must therefore have at least four characters.
    SetName(std::string("frm") + (AClass + 4));
    SetClientHeight(FRow.ClientHeight);
    // The order is fixed: ApplyLayout finds controls by name and BindOwnEvents uses the members,
    // and both need what BuildOwnControls has created.
    BuildOwnControls();
    ApplyLayout();
    BindOwnEvents();
}

void TfrmCfgDocMember::BuildOwnControls() {
    for (const TDocControlRow& row : kControls) {
        if (!NamesClass(row.Classes, FRow.Class))
            continue;
        // The parent is a control of the base screen or one from an earlier row. The cast is
        // unchecked, so the row has to name a windowed control.
        auto* parent = static_cast<TWinControl*>(FindComponent(row.Parent));
        switch (row.Kind) {
        case dckCheck:
            PlaceOwn<TCheckBox>(this, parent, row);
            break;
        case dckEdit: {
            auto* edit = PlaceOwn<TGuptaEdit>(this, parent, row);
            edit->SetActionCode(row.Column);
            // Set again after the action code, so that the width from the row holds whatever that
            // call does to the edit.
            edit->SetWidth(row.Width);
            break;
        }
        case dckLabel:
        case dckNavyLabel:
        case dckFixedLabel: {
            auto* label = PlaceOwn<TLabel>(this, parent, row);
            // A fixed label keeps the width of its row; the other two kinds fit themselves to
            // their caption.
            label->SetAutoSize(row.Kind != dckFixedLabel);
            label->SetCaption(row.Caption);
            if (row.Kind == dckNavyLabel)
                label->Font()->SetColor(clNavy);
            break;
        }
        case dckPanel: {
            auto* panel = PlaceOwn<TPanel>(this, parent, row);
            panel->SetCaption("");
            panel->SetBevelOuter(bvNone);
            break;
        }
        case dckStockButton:
            PlaceOwn<TKelSpeedButton>(this, parent, row)->SetActionCode(TBtnActionCode::bacKonfSKL);
            break;
        }
    }
    // Which of these controls exist depends on the rows that name this class, so code shared by
    // the screens tests a member such as btnCfgCis or edRA before using it.
    chkIDG295_1 = Own<TCheckBox>("chkIDG295_1");
    chkIDG644_1 = Own<TCheckBox>("chkIDG644_1");
    chkIDG766_1 = Own<TCheckBox>("chkIDG766_1");
    edIDG767_1 = Own<TGuptaEdit>("edIDG767_1");
    lblIDG767_1 = Own<TLabel>("lblIDG767_1");
    chkIDG835_1 = Own<TCheckBox>("chkIDG835_1");
    chkIDG865_1 = Own<TCheckBox>("chkIDG865_1");
    pnlVypD253 = Own<TPanel>("pnlVypD253");
    btnCfgCis = Own<TKelSpeedButton>("btnCfgCis");
    edRA = Own<TGuptaEdit>("edRA");
    // Unused places in the row's list are null and are passed over; AddressEdits holds just the
    // named edits.
    for (const char* name : FRow.AddressEdits)
        if (name)
            AddressEdits.push_back(Own<TGuptaEdit>(name));
}

void TfrmCfgDocMember::ApplyLayout() {
    for (const TDocLayoutRow& row : kLayout) {
        if (!NamesClass(row.Classes, FRow.Class))
            continue;
        auto* control = static_cast<TControl*>(FindComponent(row.Name));
        // A negative number in a row means "leave as it is". A row with Left -1, Top 40, Width -1
        // and Height -1 moves the control to 40 and keeps the rest, so the present bounds are read
        // first.
        const TRect now = control->BoundsRect();
        control->SetBounds(row.Left < 0 ? now.Left : row.Left, row.Top < 0 ? now.Top : row.Top,
                           row.Width < 0 ? now.Width() : row.Width, row.Height < 0 ? now.Height() : row.Height);
    }
}

void TfrmCfgDocMember::BindOwnEvents() {
    if (btnCfgCis)
        btnCfgCis->OnClick = [this](TObject* Sender) { btnCfgCisClick(Sender); };
    if (chkIDG766_1)
        chkIDG766_1->OnClick = [this](TObject* Sender) { chkIDG766_1Click(Sender); };
    if (edRA)
        edRA->OnChange = [this](TObject* Sender) { edRAChange(Sender); };
    // The address edits share one handler, which receives the edit as Sender.
    for (TGuptaEdit* edit : AddressEdits)
        edit->OnSetBeforeCiselnik = [this](TObject* Sender, bool& Break, bool Validating) {
            AddressSetBeforeCiselnik(Sender, Break, Validating);
        };
}

TTabSheet* TfrmCfgDocMember::Sheet(int Tab) const {
    TTabSheet* const sheets[] = {ts1, ts2, ts3, ts4, ts5, ts6, ts7, ts8};
    // Tabs are numbered from 1, so tab 1 is sheets[0]. Numbers outside 1 to 8 give null, which
    // callers must expect unless their table excludes it.
    return Tab >= 1 && Tab <= 8 ? sheets[Tab - 1] : nullptr;
}

// ---- create, show and destroy ----

void TfrmCfgDocMember::FormCreate(TObject* Sender) {
    TfrmCfgBase::FormCreate(Sender);
    // The two variants differ in the offset alone: one pixel as it is, or one pixel scaled. With
    // any other setting no panel is created here, and loading and saving test FD253 first.
    if (FRow.D253 == d253Designed)
        FD253 = Create<TViewCfgD253>(this, pnlVypD253, 1, 1, 0, 0, btnCis);
    else if (FRow.D253 == d253Scaled)
        FD253 = Create<TViewCfgD253>(this, pnlVypD253, ScalePixels(1), ScalePixels(1), 0, 0, btnCis);
    int top = ScalePixels(5);
    // kBlockingCaptions has three entries, so a row may ask for at most three panels.
    for (int i = 0; i < FRow.BlockingPanels; ++i) {
        const auto [text, colour] = kBlockingCaptions[i];
        auto* panel = Create<TViewCfgBLTi>(this, ts6, ScalePixels(5), top, 0, 0, ::GetText(text), colour);
        FBlocking.push_back(panel);
        // Stacks the panels by their real height. Without scaling, a panel at top 5 with height 60
        // puts the next one at 5 + 5 + 60 = 70.
        top = ScalePixels(5) + panel->Panel()->Top() + panel->Panel()->Height();
    }
    if (FRow.Transfers) {
        FInternal = Create<TViewCfgPRE1>(this, ts4, ScalePixels(5), ScalePixels(5), ScalePixels(412), 0, btnCis);
        FExternal = Create<TViewCfgPRE2>(this, ts5, ScalePixels(5), ScalePixels(5), ScalePixels(412), 0, btnCis);
    }
}

void TfrmCfgDocMember::FormShow(TObject* Sender) {
    TfrmCfg02::FormShow(Sender);
    // Runs after the base's show, because it changes the caption and the tabs that the base has
    // set up.
    ApplyShowSteps();
    // The base chose before the tabs this screen does not use were hidden.
    SelectStartPage();
}

// Meant to run once per form: a second run would add the suffix to the caption again and create
// the two option objects anew.
void TfrmCfgDocMember::ApplyShowSteps() {
    const TDocVariantRow& variant = DocVariantRow(FRow.Class, IDM);
    SetCaption(Caption() + variant.Suffix);
    if (FRow.PaymentSplit) {
        FPaymentSplit = Create<TCfgZpRoUh>(this, ts7, 10, 15, IDM, DE, RR, RD);
        // Loaded here, right after it is created, and not in LoadValues; SaveOwnValues still
        // stores it with the others.
        FPaymentSplit->Load();
    }
    for (const std::string& name : Words(variant.HiddenControls))
        HideByName(name);
    // Each character is one tab number: "57" hides ts5 and ts7. Digits from 1 to 8 are required,
    // as the sheet is used without a test for null.
    for (char tab : std::string(variant.HiddenTabs)) {
        TTabSheet* sheet = Sheet(tab - '0');
        sheet->SetEnabled(false);
        sheet->SetVisible(false);
        sheet->SetTabVisible(false);
    }
    // An entry whose tab is outside 1 to 8, such as 0, is passed over, so unused places in the row
    // need no special mark.
    for (const TDocTabText& text : variant.TabTexts)
        if (TTabSheet* sheet = Sheet(text.Tab))
            sheet->SetCaption(::GetText(text.Text));
    if (edRA)
        edRA->Required = false;
    if (FRow.MovesNumberCheck) {
        HideControl(GroupBoxPO);
        if (NumberCheckBox())
            NumberCheckBox()->SetTop(15);
    }
    if (FRow.NumberOptions) {
        FNumberOptions = Create<TCfgTSTPO2>(this, ts3, 10, 90, DE, RR, RD);
        FNumberOptions->Load();
    }
}

void TfrmCfgDocMember::HideControl(TControl* Control) {
    Control->SetEnabled(false);
    Control->SetVisible(false);
}

void TfrmCfgDocMember::HideByName(const std::string& Name) {
    // A number stands for a row of flags and hides both of its boxes; any other word is the name
    // of a single component.
    if (IsNumber(Name)) {
        const int idg = std::stoi(Name);
        HideControl(FlagBox(idg, 1));
        HideControl(FlagBox(idg, 2));
        return;
    }
    HideControl(static_cast<TControl*>(FindComponent(Name)));
}

void TfrmCfgDocMember::FormDestroy(TObject* Sender) {
    // The screen's own parts go before the base's FormDestroy, since they were created on its
    // sheets and some were given its btnCis.
    FreeAndNil(FD253);
    // The reference makes FreeAndNil clear the pointer in the vector itself, not a copy of it.
    for (TViewCfgBLTi*& panel : FBlocking)
        FreeAndNil(panel);
    FBlocking.clear();
    FreeAndNil(FPaymentSplit);
    FreeAndNil(FNumberOptions);
    FreeAndNil(FInternal);
    FreeAndNil(FExternal);
    TfrmCfg02::FormDestroy(Sender);
}

// ---- values ----

void TfrmCfgDocMember::LoadValues() {
    TfrmCfg02::LoadValues();
    for (const TDocLoadLabelRow& row : kLoadLabels) {
        if (FRow.Class != std::string(row.Class))
            continue;
        std::string caption(DocParam(row.Idg)->Name);
        // Replaces the first "dodavatele" in the parameter's name with the word of the row, so one
        // parameter can be labelled to suit different documents. A null word leaves the name as it
        // is.
        if (row.Word)
            ReplaceFirst(caption, "dodavatele", row.Word);
        Own<TLabel>(row.Label)->SetCaption(caption);
    }
    // Zero marks an unused place. The order matters where one parameter relies on another: loading
    // 767 reads the check box of 766.
    for (int idg : FRow.LoadOrder)
        if (idg != 0)
            LoadOwnParam(idg);
    if (FD253) {
        AddressPanel(FD253, OP);
        FD253->Load();
    }
    // Each blocking panel keeps its own value, under OP "0", "1", "2".
    for (std::size_t i = 0; i < FBlocking.size(); ++i) {
        AddressPanel(FBlocking[i], std::to_string(i));
        FBlocking[i]->Load();
    }
    if (FInternal)
        FInternal->Load();
    if (FExternal)
        FExternal->Load();
}

// Gives a panel the address of its values and has to run before Load. The screen supplies
// everything but OP, which the caller chooses.
void TfrmCfgDocMember::AddressPanel(TCfgAddressedHost* Panel, const std::string& PanelOP) {
    Panel->SetIdm(IDM);
    Panel->SetDE(DE);
    Panel->SetRR(RR);
    Panel->SetRD(RD);
    Panel->SetOP(PanelOP);
}

void TfrmCfgDocMember::LoadOwnParam(int Idg) {
    const TOwnParam& param = OwnParam(Idg);
    // The one own parameter that is a number: it goes into an edit and its name into a separate
    // label, where the others use a check box for both.
    if (Idg == 767) {
        edIDG767_1->SetAsInteger(ScreenParam(param.Descriptor).GetAsInteger());
        lblIDG767_1->SetCaption(std::string(param.Descriptor->Name));
        // Calls the click handler directly, so that the look of the edit matches the 766 box even
        // if loading did not change the box. The box must already hold its value.
        if (chkIDG766_1->OnClick)
            chkIDG766_1->OnClick(chkIDG766_1);
        return;
    }
    auto* box = Own<TCheckBox>(param.Control);
    box->SetChecked(ScreenParam(param.Descriptor).GetAsBoolean());
    box->SetCaption(std::string(param.Descriptor->Name));
}

void TfrmCfgDocMember::SaveOwnValues() {
    // The steps run one after another without a common undo: if one throws, the earlier ones stay
    // stored and the later ones do not run.
    SaveTypeValues();
    for (int idg : FRow.SaveOrder)
        if (idg != 0)
            SaveOwnParam(idg);
    // Neither this panel nor the blocking ones get an address here; they rely on the one set in
    // LoadValues.
    if (FD253)
        FD253->Save();
    for (TViewCfgBLTi* panel : FBlocking)
        panel->Save();
    if (FPaymentSplit)
        FPaymentSplit->Save();
    if (FNumberOptions)
        FNumberOptions->Save();
    if (FInternal)
        FInternal->Save();
    if (FExternal)
        FExternal->Save();
}

void TfrmCfgDocMember::SaveOwnParam(int Idg) {
    const TOwnParam& param = OwnParam(Idg);
    if (Idg != 767) {
        StoreChangedBoolean(param.Descriptor, Own<TCheckBox>(param.Control)->Checked());
        return;
    }
    const int percent = edIDG767_1->AsInteger();
    // An unchanged number is neither written nor reported, in keeping with StoreChangedBoolean for
    // the check boxes.
    if (ScreenParam(param.Descriptor).GetAsInteger() == percent)
        return;
    ScreenParam(param.Descriptor).SetAsInteger(percent);
    // The opener is told after the value is stored, so it can read the new one. The callback may
    // be empty, and calling an empty one would throw.
    if (OnValueStored)
        OnValueStored(param.Descriptor);
}

// ---- the tabs and the copy boxes ----

int TfrmCfgDocMember::GetTabHelpIdm() {
    const TDocVariantRow& variant = DocVariantRow(FRow.Class, IDM);
    // Help has its entries from index 0, so tab 3 uses Help[2]. A zero means no topic of its own;
    // then, and for tab 8, which the loop does not reach, the base decides.
    for (int tab = 1; tab <= 7; ++tab)
        if (pcBase->ActivePage() == Sheet(tab) && variant.Help[static_cast<std::size_t>(tab - 1)] != 0)
            return variant.Help[static_cast<std::size_t>(tab - 1)];
    return TfrmCfg02::GetTabHelpIdm();
}

void TfrmCfgDocMember::UpdateCopyTextOptions() {
    TfrmCfg02::UpdateCopyTextOptions();
    if (FRow.CopyDependent == 0)
        return;
    // Any value other than 0 and 661 selects the box of 662.
    TCheckBox* dependent = FRow.CopyDependent == 661 ? chkIDG661_1 : chkIDG662_1;
    // The dependent box can be used just while both 637 and 660 are checked; its own check mark is
    // left alone.
    dependent->SetEnabled(chkIDG637_1->Checked() && chkIDG660_1->Checked());
}

// ---- the handlers ----

void TfrmCfgDocMember::chkIDG766_1Click(TObject* Sender) {
    // Sender must be the check box itself, which is why LoadOwnParam passes chkIDG766_1 when it
    // calls the handler.
    SetEditReadOnlyLook(edIDG767_1, !static_cast<TCheckBox*>(Sender)->Checked());
}

// Opens the other screen under the same address and with the same OnValueStored, so values changed
// there are reported to this screen's opener. The smart pointer releases the form when ShowModal
// returns or throws.
void TfrmCfgDocMember::btnCfgCisClick(TObject*) {
    const TUniquePtr<TfrmCfg29> screen(
        Create<TfrmCfg29>(this, ScreenNo, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN, OnValueStored));
    screen->ShowModal();
}
