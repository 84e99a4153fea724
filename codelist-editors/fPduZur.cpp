// The chart-of-accounts window: its controls, the module-window operations,
// showing and closing. The account's entry, its save and cancel are in
// fPduZur_entry.cpp and fPduZur_save.cpp.

#include "fPduZur.h"

#include "BtnActionCode.h"
#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelFiles.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "Menus.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cKELCis.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uAppStart.h"
#include "fPduZur_rules.h"
#include "uCfgDef_params.h"
#include "uMenu.h"
#include "uPeriods.h"
#include "uSqlBuild.h"
#include "uTCiseln.h"

#include <algorithm>
#include <iterator>

namespace {

// The info panel's heading, as the window has it.
constexpr const char* kInfoHeading =
    "Typy účtů :                                    Přípustné třídy a skupiny :      Atributy ( Atr ) :";

// Size goes in as both width and height, and the alignment decides which one counts: a top or
// bottom panel keeps it as its height, a right one as its width, and a client panel takes the room
// left over. The caption is cleared because a VCL panel otherwise shows its name.
TPanel* NewPanel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align, int Size) {
    auto* panel = PlaceControl<TPanel>(Owner, Parent, Name, 0, 0, Size, Size);
    panel->SetAlign(Align);
    panel->SetCaption("");
    return panel;
}

// The width is estimated at 7 pixels per byte of the caption plus 8, so "Typ" gets 29 and an empty
// caption 8.
TLabel* NewLabel(TComponent* Owner, TWinControl* Parent, const char* Name, const std::string& Caption, int Left,
                 int Top, TColor Color = clWindowText) {
    auto* label = PlaceControl<TLabel>(Owner, Parent, Name, Left, Top, 7 * static_cast<int>(Caption.size()) + 8, 13);
    label->SetCaption(Caption);
    label->Font()->SetColor(Color);
    return label;
}

TGuptaEdit* NewEdit(TComponent* Owner, TWinControl* Parent, const char* Name, TActionCode Kind, int Left, int Top,
                    int Width) {
    auto* edit = PlaceControl<TGuptaEdit>(Owner, Parent, Name, Left, Top, Width, 21);
    edit->SetActionCode(Kind);
    edit->AlwayAddUpdateData = false;
    return edit;
}

TKelSpeedButton* NewButton(TComponent* Owner, TWinControl* Parent, const char* Name, TBtnActionCode Kind, int Left,
                           int Width, const std::string& Hint) {
    auto* button = PlaceControl<TKelSpeedButton>(Owner, Parent, Name, Left, 4, Width, 22);
    button->SetActionCode(Kind);
    button->SetHint(Hint);
    button->SetShowHint(true);
    return button;
}

// For statements that return no rows. The owner passed in frees the query, so no caller deletes
// it; it has no database until FormCreate sets one.
TGuptaQuery* NewStatement(TComponent* Owner) {
    auto* query = new TGuptaQuery(Owner);
    query->SetResultSetMode(false);
    query->CursorPreservation = true;
    return query;
}

}  // namespace

// The control pointers have no initial value, so CreateControls has to run before the tables and
// the handlers below use them.
TFrmPduZur::TFrmPduZur(TComponent* AOwner, Word AIdm) : TFrmBase(AOwner, AIdm) {
    SetName("FrmPduZur");
    SetFormStyle(fsMDIChild);
    SetBounds(0, 0, 632, 435);
    CreateControls();
    // The two tables are parallel: the text at an index is the saved value of the edit at the same
    // index, for example OldAtr and geAtr at 4. ZurPopulate walks them together, so a new field
    // needs an entry at the same place in both, and the member arrays and the loop bound of 10
    // must grow with them.
    std::string* const texts[10] = {&OldUcetText,     &OldSyntetikaText,     &OldSkupinaText,     &OldTridaText,
                                    &OldAtr,          &OldTyp,               &OldUcetTextZahr,    &OldSyntetikaTextZahr,
                                    &OldSkupinaTextZahr, &OldTridaTextZahr};
    TGuptaEdit* const edits[10] = {geUcetText,     geSyntetikaText,     geSkupinaText,     geTridaText,
                                   geAtr,          geTyp,               geUcetTextZahr,    geSyntetikaTextZahr,
                                   geSkupinaTextZahr, geTridaTextZahr};
    // FSavedTexts then points at string members of this very object, so the window must not be
    // copied or moved.
    std::copy(std::begin(texts), std::end(texts), std::begin(FSavedTexts));
    std::copy(std::begin(edits), std::end(edits), std::begin(FSavedEdits));

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    sbOk->OnClick = [this](TObject* Sender) { sbOkClick(Sender); };
    sbEsc->OnClick = [this](TObject* Sender) { sbEscClick(Sender); };
    sbHelp->OnClick = [this](TObject* Sender) { sbHelpClick(Sender); };
    sbConf->OnClick = [this](TObject* Sender) { sbConfClick(Sender); };
    geUcet->OnChange = [this](TObject* Sender) { geUcetChange(Sender); };
    geUcet->OnExit = [this](TObject* Sender) { geUcetExit(Sender); };
    geUcet->OnValidate = [this](TObject* Sender, const std::string& Text, bool Validating, bool& Valid) {
        geUcetValidate(Sender, Text, Validating, Valid);
    };
    geUcet->OnValidateOk = [this](const std::string& Text, bool Validating) { geUcetValidateOk(Text, Validating); };
    geUcet->OnBeforeShowCiselnik = [this](TObject* Sender, std::string& Caption) {
        geUcetBeforeShowCiselnik(Sender, Caption);
    };
    geUcet->OnCloseCiselnik = [this](TObject* Sender, TCiselnikResult Result) { geUcetCloseCiselnik(Sender, Result); };
    geUcet->OnBeforeWriteText = [this](TObject* Sender, TCanvas* Canvas, std::string& Text) {
        geUcetBeforeWriteText(Sender, Canvas, Text);
    };
    geAtr->OnValidate = [this](TObject* Sender, const std::string& Text, bool Validating, bool& Valid) {
        geAtrValidate(Sender, Text, Validating, Valid);
    };
    geTyp->OnValidate = [this](TObject* Sender, const std::string& Text, bool Validating, bool& Valid) {
        geTypValidate(Sender, Text, Validating, Valid);
    };
    // Only the eight name edits switch the take-over menu item as they gain and lose the focus;
    // the account, attribute and type edits have no row in TakeOverName.
    for (TGuptaEdit* edit : {geUcetText, geSyntetikaText, geSkupinaText, geTridaText, geUcetTextZahr,
                             geSyntetikaTextZahr, geSkupinaTextZahr, geTridaTextZahr}) {
        edit->OnEnter = [this](TObject* Sender) { geUcetTextEnter(Sender); };
        edit->OnExit = [this](TObject* Sender) { geUcetTextExit(Sender); };
    }
}

TFrmPduZur::~TFrmPduZur() = default;

void TFrmPduZur::CreateControls() {
    // Child panels get their aligned parent at creation, so the outer panel is made first and the
    // button panel then docks to its right edge.
    pStat = NewPanel(this, this, "pStat", alBottom, 29);
    pStatR = NewPanel(this, pStat, "pStatR", alRight, 112);
    pStatR->SetBevelOuter(bvNone);
    sbOk = NewButton(this, pStatR, "sbOk", TBtnActionCode::bacOK, 4, 50, "<Ctrl>+<Enter>");
    sbEsc = NewButton(this, pStatR, "sbEsc", TBtnActionCode::bacStorno, 57, 50, "<Esc>");

    pBar = NewPanel(this, this, "pBar", alTop, 31);
    pBar->SetAlignment(taLeftJustify);
    pBar->Font()->SetColor(clBlue);
    pBarR = NewPanel(this, pBar, "pBarR", alRight, 76);
    pBarR->SetBevelOuter(bvNone);
    sbCis = NewButton(this, pBarR, "sbCis", TBtnActionCode::bacCis, 4, 22, "Číselník <F5>");
    sbHelp = NewButton(this, pBarR, "sbHelp", TBtnActionCode::bacHelp, 27, 22, "Nápověda <F1>");
    sbConf = NewButton(this, pBarR, "sbConf", TBtnActionCode::bacKonf, 50, 22, "Konfigurace <F9>");

    // The edits: a row per level, the code on the left, the names on the right.
    pTop = NewPanel(this, this, "pTop", alTop, 217);
    Label1 = NewLabel(this, pTop, "Label1", "Analytický účet", 8, 26);
    Label2 = NewLabel(this, pTop, "Label2", "Syntetický účet", 8, 48);
    Label3 = NewLabel(this, pTop, "Label3", "Účtová skupina", 8, 70);
    Label4 = NewLabel(this, pTop, "Label4", "Účtová třída", 8, 92);
    Label5 = NewLabel(this, pTop, "Label5", "Název analytického účtu, syntetického účtu, skupiny, třídy", 240, 5);
    lAtr = NewLabel(this, pTop, "lAtr", "Atr.", 180, 26);
    lTyp = NewLabel(this, pTop, "lTyp", "Typ", 180, 48);
    lSyntetika = NewLabel(this, pTop, "lSyntetika", "", 106, 48, clBlue);
    lSkupina = NewLabel(this, pTop, "lSkupina", "", 106, 70, clBlue);
    lTrida = NewLabel(this, pTop, "lTrida", "", 106, 92, clBlue);
    // This edit holds the whole account code; the three blue labels show only the shorter codes
    // PopulateLevel cuts from it.
    geUcet = NewEdit(this, pTop, "geUcet", TActionCode::acUCZUR_CISELNIK, 104, 22, 70);
    geUcetText = NewEdit(this, pTop, "geUcetText", TActionCode::acNZUC, 240, 22, 376);
    geAtr = NewEdit(this, pTop, "geAtr", TActionCode::acATPA_CISELNIK, 206, 22, 26);
    geSyntetikaText = NewEdit(this, pTop, "geSyntetikaText", TActionCode::acNZUC, 240, 44, 376);
    geTyp = NewEdit(this, pTop, "geTyp", TActionCode::acTPUC_CISELNIK, 206, 44, 26);
    geSkupinaText = NewEdit(this, pTop, "geSkupinaText", TActionCode::acNZUC, 240, 66, 376);
    geTridaText = NewEdit(this, pTop, "geTridaText", TActionCode::acNZUC, 240, 88, 376);
    // The account list of the window: every level's names, its type and
    // attribute; a new account is typed, not picked.
    TCiselnik& accounts = geUcet->Ciselnik();
    accounts.SetTableCode("UR");
    accounts.SetTableTemplate("UR#");
    accounts.SetSelectColumns("UC,TPUC,ATPA,NZUC,NZUCVA");
    accounts.SetNoValidation(1);

    // The foreign names sit in a panel of their own so that CfgChange can hide them together. The
    // last row of the upper edits ends at 88 + 21 = 109 and this panel takes 106 from the bottom,
    // which together fit the 217 of pTop.
    pZahr = NewPanel(this, pTop, "pZahr", alBottom, 106);
    pZahr->SetBevelOuter(bvNone);
    Label6 = NewLabel(this, pZahr, "Label6", "Zahraniční název analytického účtu, syntetického účtu, skupiny, třídy",
                      240, 2);
    geUcetTextZahr = NewEdit(this, pZahr, "geUcetTextZahr", TActionCode::acNZUCVA, 240, 17, 376);
    geSyntetikaTextZahr = NewEdit(this, pZahr, "geSyntetikaTextZahr", TActionCode::acNZUCVA, 240, 39, 376);
    geSkupinaTextZahr = NewEdit(this, pZahr, "geSkupinaTextZahr", TActionCode::acNZUCVA, 240, 61, 376);
    geTridaTextZahr = NewEdit(this, pZahr, "geTridaTextZahr", TActionCode::acNZUCVA, 240, 83, 376);

    // A level's names may be left empty: the save then removes its row.
    for (TGuptaEdit* edit : {geUcetText, geSyntetikaText, geSkupinaText, geTridaText, geUcetTextZahr,
                             geSyntetikaTextZahr, geSkupinaTextZahr, geTridaTextZahr})
        edit->Required = false;

    CreateInfoPanel();

    dbZur = Create<TKelDatabase>(this);
    // Three separate statements; FormCreate attaches them to dbZur and FormDestroy closes them.
    qrZur = NewStatement(this);
    qrZurUpdate = NewStatement(this);
    qrZurDelete = NewStatement(this);
    cmZur = Create<TKelNewCiselnikMain>(this);
}

void TFrmPduZur::CreateInfoPanel() {
    pInfoHelp = NewPanel(this, this, "pInfoHelp", alClient, 130);
    // The three columns under the heading's three titles; the rows fit the
    // room the edits leave with the foreign names shown.
    Label8 = NewLabel(this, pInfoHelp, "Label8", kInfoHeading, 8, 3, clNavy);
    Bevel1 = PlaceControl<TBevel>(this, pInfoHelp, "Bevel1", 8, 18, 608, 2);
    Bevel1->SetShape(bsTopLine);
    Bevel2 = PlaceControl<TBevel>(this, pInfoHelp, "Bevel2", 306, 20, 2, 86);
    Bevel2->SetShape(bsLeftLine);
    const char* const typeNames[6] = {"A - rozvahové aktivní", "P - rozvahové pasívní", "K - rozvahové kombinované",
                                      "N - nákladové", "V - výnosové", "X - vnitropod. a podrozvahové"};
    // The tables hold the addresses of the label members, so the loop below fills the fields
    // themselves. Names, type labels and rule labels must keep the same order, or a type would
    // show the classes of another one.
    TLabel** const typeLabels[6] = {&Label9, &Label10, &Label11, &Label12, &Label13, &Label14};
    TLabel** const ruleLabels[6] = {&lA, &lP, &lK, &lN, &lV, &lX};
    const char* const ruleNames[6] = {"lA", "lP", "lK", "lN", "lV", "lX"};
    for (int i = 0; i < 6; ++i) {
        // The rows are 14 pixels apart: the first is at 21 and the sixth at 21 + 14 * 5 = 91, so
        // with a height of 13 it ends at 104, inside the vertical line that runs from 20 to 106.
        // The rule labels have a fixed width of 130, so they end at 172 + 130 = 302, short of that
        // line at 306.
        const int top = 21 + 14 * i;
        const std::string name = "Label" + std::to_string(9 + i);
        *typeLabels[i] = NewLabel(this, pInfoHelp, name.c_str(), typeNames[i], 8, top);
        *ruleLabels[i] = NewLabel(this, pInfoHelp, ruleNames[i], "", 172, top, clBlue);
        (*ruleLabels[i])->SetAutoSize(false);
        (*ruleLabels[i])->SetWidth(130);
    }
    // These two share the tops of the first two type rows, 21 and 35.
    Label15 = NewLabel(this, pInfoHelp, "Label15", "A - párovat položky na účtu", 316, 21);
    Label16 = NewLabel(this, pInfoHelp, "Label16", "N - nepárovat", 316, 35);
}

// ---- the module-window operations ----

void TFrmPduZur::SetDefaultBounds() { SetBounds(0, 0, 625, 435); }

// The height comes first here, while SetBounds takes the width before the height.
void TFrmPduZur::GetMinSize(int& MinHeight, int& MinWidth) {
    MinHeight = ScalePixels(350);
    MinWidth = ScalePixels(632);
}

// Group, code, year and the two empty texts are the same key CfgChange reads with, so the setting
// edited on the configuration screen is the one the window uses. They have to change together.
void TFrmPduZur::GetConfigScreenParams(int& GroupId, std::string& DE, int& Year, std::string& Text1,
                                       std::string& Text2, TConfigScreenChanged& OnChanged) {
    GroupId = 107;
    DE = "PDU";
    Year = ShortYear();
    Text1.clear();
    Text2.clear();
    // Lets a change made on the configuration screen show or hide the foreign names in the open
    // window.
    OnChanged = [this](PIDG Descriptor) { CfgChange(Descriptor); };
}

void TFrmPduZur::GetHelpIdm(int& HelpIdm) { HelpIdm = 107; }

void TFrmPduZur::GetPosOptions(bool& Enabled, int& Id) {
    Enabled = true;
    Id = 107;
}

// While no account is accepted the cancel button is disabled; the key then selects the typed code,
// so the next input replaces it.
void TFrmPduZur::CancelAction() {
    if (sbEsc->Enabled())
        sbEsc->Click();
    else
        geUcet->SelectAll();
}

// A disabled button makes this do nothing, so the keyboard cannot start a save before SetComp has
// enabled it.
void TFrmPduZur::OkAction() {
    if (sbOk->Enabled())
        sbOk->Click();
}

void TFrmPduZur::GetMenuKind(Byte& Kind) { Kind = 127; }

void TFrmPduZur::MenuClick(TObject* Sender, TItemType Item) {
    TFrmBase::MenuClick(Sender, Item);
    // Taking a name over is the one menu item handled here. Any other item that arrives is an
    // error, raised after the base class has seen it.
    if (Item != itPrevzit)
        throw EKel(23035);
    TakeOverName();
}

void TFrmPduZur::sbOkClick(TObject*) { SaveZur(); }
void TFrmPduZur::sbEscClick(TObject*) { CancelZur(); }
void TFrmPduZur::sbHelpClick(TObject*) { ShowHelp(); }
void TFrmPduZur::sbConfClick(TObject*) { ShowConfigScreen(); }

// Called by the configuration screen for whatever parameter changed, and by FormCreate directly to
// set the first state. Other descriptors are ignored.
void TFrmPduZur::CfgChange(PIDG Descriptor) {
    if (Descriptor != &IDG264)
        return;
    pZahr->SetVisible(Config()->Param(Descriptor, 107, "PDU", ShortYear(), "", "").GetAsBoolean());
    // Reads back the visibility set just above, so the order matters. Without the foreign names
    // 110 is enough, since the last upper row ends at 109; the info panel takes the room that
    // becomes free.
    pTop->SetHeight(ScalePixels(pZahr->Visible() ? 217 : 110));
}

// ---- the chart type ----

int TFrmPduZur::ChartType() { return ChartOfAccountsType(); }

int TFrmPduZur::RuleRow() {
    // Both the info panel and ValidateTyp take their row from here, so what the window lists and
    // what it accepts come from the same rule.
    const int type = ChartType();
    const int year = GetYear();
    int variant = 0;
    // The variant is read only for type 2 from the year 2001 on. Type 2 in 2000, or another type
    // in any year, goes on with variant 0 and does not ask for a company.
    if (type == 2 && year >= 2001) {
        // No company: its error. A company whose variant nothing set counts
        // as variant 0.
        Config()->GetCompanyId();
        // Only the "not set" exception is turned into variant 0; other failures go on to the
        // caller.
        try {
            variant = Config()->GetCompanyVariant();
        } catch (const ESbNotSet&) {
            variant = 0;
        }
    }
    return ChartRuleRow(type, year, variant);
}

void TFrmPduZur::ShowChartTypeInfo() {
    // With no row for the chart type the heading and the rule labels stay as they are.
    const TChartInfo* info = ChartInfo(RuleRow());
    if (!info)
        return;
    pBar->SetCaption(::GetTextFmt(127, {YearToPeriodName(GetYear()), ::GetText(info->NameText)}));
    // The suffix is joined directly to the list, so a non-empty one has to bring its own
    // separator. The three balance types A, P and K share the resulting text.
    const std::string balance = std::string("0, 1, 2, 3") + info->BalanceSuffix;
    lA->SetCaption(balance);
    lP->SetCaption(balance);
    lK->SetCaption(balance);
    lN->SetCaption(info->Costs);
    lV->SetCaption(info->Revenues);
    lX->SetCaption(info->Other);
}

// The name is worked out at each call from the current short year and is not kept.
std::string TFrmPduZur::ZurTable() {
    std::string table;
    Config()->PhysicalTableName("UR", ShortYear(), table);
    return table;
}

// ---- creation, showing, closing ----

void TFrmPduZur::FormCreate(TObject* Sender) {
    TFrmBase::FormCreate(Sender);
    // The designed size with the menu on; a remembered position keeps its own.
    if (!AppStart().IsLevel(11))
        SetBounds(Left(), Top(), 632, 435);
    // Reset here, so a caller that runs the window as a modal editor has to set the flag after
    // this handler and before the window is shown.
    FromCiselnik = 0;
    SetTextEmpty({lSyntetika, lSkupina, lTrida});
    // Applies the stored setting once, as if it had just changed.
    CfgChange(&IDG264);
    sbConf->SetClickMode(3);
    // The statements were created without a database, so this has to come before the first of them
    // runs.
    for (TGuptaQuery* query : {qrZur, qrZurUpdate, qrZurDelete})
        query->SetDatabase(dbZur);
    SetCaption(::GetText(126));
    // Save, cancel and take-over stay off until an account is accepted, in geUcetValidateOk or in
    // FormShow.
    SetComp(false);
}

void TFrmPduZur::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    if (FromCiselnik) {
        // More than three characters means an analytic account: "211001" is loaded and its code
        // locked, while "211" leaves the code to be completed and enables just the cancel button.
        if (geUcet->GetText().size() > 3) {
            ZurPopulate(true);
            LockUcet();
            SetComp(true);
        } else {
            sbEsc->SetEnabled(true);
        }
    }
    // Runs in both modes, whether or not an account was loaded.
    ShowChartTypeInfo();
}

// Sets the first focus by the same length test as FormShow. A complete account from the dispatcher
// has a locked code, so the focus goes to its name; in the other cases it goes to the code.
void TFrmPduZur::AfterFirstPaint() {
    if (FromCiselnik && geUcet->GetText().size() > 3) {
        SetActiveControl(geUcetText);
        return;
    }
    // The code is still incomplete, so the edit is made writable again, undoing what LockUcet may
    // have set.
    if (FromCiselnik) {
        geUcet->SetColor(clWindow);
        geUcet->SetReadOnly(false);
        geUcet->SetTabStop(true);
    }
    SetActiveControl(geUcet);
    // The caret goes behind the digits already given, so that typing continues them.
    if (FromCiselnik)
        geUcet->SetSelStart(static_cast<int>(geUcet->GetText().size()));
}

void TFrmPduZur::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmBase::FormClose(Sender, Action);
    // MessageStorno is true when the user did not confirm, and caNone then keeps the window open.
    // The question comes only while the account edit counts as modified.
    if (geUcet->Modified() && MessageStorno(Caption() + ".\n\r")) {
        Action = caNone;
        return;
    }
    // The dispatcher frees the modal editor itself.
    if (!FromCiselnik)
        Action = caFree;
}

void TFrmPduZur::FormDestroy(TObject* Sender) {
    TFrmBase::FormDestroy(Sender);
    // Closed here, while the window still owns a live dbZur.
    for (TGuptaQuery* query : {qrZur, qrZurUpdate, qrZurDelete})
        query->SetActive(false);
}

bool TFrmPduZur::MessageStorno(const std::string& Msg) {
    // The result is inverted: No, or closing the dialog without an answer, gives true and means
    // "stay". Callers must not read it as a confirmation.
    return ShowMessageDlg(Msg + ::GetText(133), "", TMsgDlgType::mtConfirmation, 2,
                          {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes;
}
