/*
 * Builds and runs the settings dialog for picking stock cards, reading prices, the bar-code reader
 * and the recycling fee. The constructor places the controls, LoadValues fills them from
 * configuration parameters, SetState enables the ones that depend on others, and OkAction writes
 * everything back before handing over to the base class. Loading and storing go through the same
 * two parameter accessors and the same two ordered control arrays, so both directions agree on
 * keys and positions. Nothing typed or ticked here reaches the parameters before OkAction; the
 * column composers and the reader dialog are separate windows opened from buttons.
 */
#include "fCfgSc29.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "KelLook.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cCtecka.h"
#include "fCfgSc04.h"
#include "fCfgSc33.h"

#include <initializer_list>

namespace {

// Must stay equal to the number of boxes in RestrictionBoxes, to the length of the fallback text
// below and to the "00000" that OkAction starts from, since all of them are indexed together.
constexpr int kRestrictionPlaces = 5;
// What a stored restriction text of another length reads as.
constexpr const char* kRestrictionOfWrongLength = "11000";

// The heading strip at the top of a group box, below its frame.
void PlaceCaptionStrip(TComponent* Owner, TGroupBox* Box, const char* Name, int Width, const char* Heading) {
    // The strip keeps 2 pixels free on each side, hence Width - 4: a box 310 wide gets a strip of
    // 306. It covers 8 to 24 from the top, so controls in the box start at 24 or lower.
    auto* strip = PlaceControl<TPanel>(Owner, Box, Name, 2, 8, Width - 4, 16);
    strip->SetBevelOuter(bvNone);
    strip->SetAlignment(taLeftJustify);
    strip->SetCaption(Heading);
    strip->Font()->SetStyle(TFontStyles{fsBold});
}

// A framed block: the panel, its group box and the box's caption strip;
// answers the group box, on which the block's controls stand.
TGroupBox* PlaceBlock(TComponent* Owner, TWinControl* Parent, TPanel*& Panel, const char* PanelName,
                      const char* BoxName, const char* CaptionName, const TRect& Bounds, const char* Heading) {
    // Panel is a reference to the form's own field, so the caller's member is set here, while the
    // group box is only returned. Owner becomes the owner of both; the visual nesting is Parent,
    // panel, box.
    Panel = PlaceControl<TPanel>(Owner, Parent, PanelName, Bounds);
    Panel->SetCaption("");
    Panel->SetBevelOuter(bvNone);
    // The box fills its panel through alClient, so only the panel needs bounds. Its own caption
    // stays empty because the strip carries the heading.
    auto* box = Create<TGroupBox>(Owner);
    box->SetName(BoxName);
    box->SetParent(Panel);
    box->SetAlign(alClient);
    box->SetCaption("");
    PlaceCaptionStrip(Owner, box, CaptionName, Bounds.Width(), Heading);
    return box;
}

// T needs SetCaption and must suit PlaceControl; here it is used for labels, check boxes and radio
// buttons, each 17 high.
template <class T>
T* PlaceCaptioned(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                  const char* Caption) {
    auto* control = PlaceControl<T>(Owner, Parent, Name, Left, Top, Width, 17);
    control->SetCaption(Caption);
    return control;
}

TKelSpeedButton* PlaceButton(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top,
                             TBtnActionCode Kind) {
    auto* button = PlaceControl<TKelSpeedButton>(Owner, Parent, Name, Left, Top, 97, 25);
    button->SetActionCode(Kind);
    return button;
}

}  // namespace

// The base constructor has to run first, because BuildControls works on inherited controls such as
// pnBottom, pnBase and btnOk. AOnValueStored is moved into the base, so later code uses the
// OnValueStored member instead of the parameter.
TfrmCfg29::TfrmCfg29(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg29");
    SetCaption("Konfigurace výběru skladové karty");
    SetClientWidth(646);
    SetClientHeight(502);
    BuildControls();
}

void TfrmCfg29::BuildControls() {
    pnBottom->SetHeight(25);
    btnHelp = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnHelp", 7, 2, 21, 21);
    btnHelp->SetActionCode(TBtnActionCode::bacHelp);
    btnHelp->SetHint("Nápověda <F1>");
    btnHelp->OnClick = [this](TObject* Sender) { btnHelpClick(Sender); };
    pnBottomRight->SetWidth(140);
    btnOk->SetActionCode(TBtnActionCode::bacOK);
    btnOk->SetBounds(3, 1, 65, 23);
    btnCancel->SetActionCode(TBtnActionCode::bacStorno);
    btnCancel->SetBounds(71, 1, 65, 23);

    // Shared by three check boxes, yet the handler looks at chkRozdil alone: a click on chProcSl
    // or chkZbOdCeZB just sets edDK to the state it should already have.
    const TNotifyEvent rozdilClick = [this](TObject* Sender) { chkRozdilClick(Sender); };

    TGroupBox* prices = PlaceBlock(this, pnBase, Panel1, "Panel1", "GroupBox2", "pnCaption1", Bounds(5, 4, 310, 96),
                                   "  Konfigurace čtení CEN");
    Label1 = PlaceCaptioned<TLabel>(this, prices, "Label1", 10, 24, 290,
                                    "V případě, že sleva je čtena ze sloupce ceníku 2 až 9,");
    chProcSl = PlaceCaptioned<TCheckBox>(this, prices, "chProcSl", 10, 40, 295,
                                         "procento slevy je počítáno ze základu v 1. sloupci ceníku");
    chkZbOdCeZB = PlaceCaptioned<TCheckBox>(this, prices, "chkZbOdCeZB", 10, 66, 295,
                                            "Zobrazit odpisovou cenu vráceného zboží");
    chProcSl->OnClick = rozdilClick;
    chkZbOdCeZB->OnClick = rozdilClick;

    TGroupBox* restriction = PlaceBlock(this, pnBase, Panel2, "Panel2", "GroupBox3", "pnCaption2",
                                        Bounds(5, 100, 310, 202), "  Konfigurace omezení číselníku skladových karet");
    chkOmKDSK = PlaceCaptioned<TCheckBox>(this, restriction, "chkOmKDSK", 10, 24, 290,
                                          "Omezovat / Neomezovat karty na 'Sklad'");
    lbKDSK = PlaceCaptioned<TLabel>(this, restriction, "lbKDSK", 26, 48, 180, "Výběr karty bude omezen na 'Sklad':");
    edKDSK = PlaceControl<TGuptaEdit>(this, restriction, "edKDSK", 210, 44, 80, 21);
    edKDSK->SetActionCode(TActionCode::acKDSK);
    edKDSK->SetWidth(80);
    chkEditKDSK = PlaceCaptioned<TCheckBox>(this, restriction, "chkEditKDSK", 26, 72, 274,
                                            "Položku omezení 'Sklad' může obsluha měnit");
    chkCisKDSK = PlaceCaptioned<TCheckBox>(this, restriction, "chkCisKDSK", 42, 94, 258,
                                           "Číselník se automaticky otevře na položce 'Sklad'");
    chkCisKar = PlaceCaptioned<TCheckBox>(this, restriction, "chkCisKar", 42, 114, 258,
                                          "Číselník se automaticky otevře na výběru karty");
    chkKurKdsk = PlaceCaptioned<TRadioButton>(this, restriction, "chkKurKdsk", 42, 138, 258,
                                              "Kurzor se zaostří na 'Sklad'  nebo na 'RS'");
    chkKurKar = PlaceCaptioned<TRadioButton>(this, restriction, "chkKurKar", 42, 158, 258,
                                             "Kurzor se zaostří na výběr skladové karty");
    // chkKurKdsk and chkKurKar stand in the same group box and so exclude each other. Only
    // chkKurKdsk has a place in parameter 471; chkKurKar is its opposite and starts as the chosen
    // one.
    chkKurKar->SetChecked(true);
    chkOmKDSK->OnClick = [this](TObject* Sender) { chkOmKDSKClick(Sender); };
    chkEditKDSK->OnClick = [this](TObject* Sender) { chkEditKDSKClick(Sender); };

    TGroupBox* list = PlaceBlock(this, pnBase, pnDrCis, "pnDrCis", "GroupBox4", "pnCaption3",
                                 Bounds(321, 4, 319, 211), "  Konfigurace číselníku skladových karet");
    Label4 = PlaceCaptioned<TLabel>(this, list, "Label4", 10, 24, 300,
                                    "Skladová karta bude hledána (na CTRL+MEZERNÍK )");
    Label3 = PlaceCaptioned<TLabel>(this, list, "Label3", 10, 40, 100, "dle položky:");
    rbSlText = PlaceCaptioned<TRadioButton>(this, list, "rbSlText", 20, 56, 190, "Složený text karty (default)");
    rbTika1 = PlaceCaptioned<TRadioButton>(this, list, "rbTika1", 20, 73, 190, "Identifikátor");
    rbTika0 = PlaceCaptioned<TRadioButton>(this, list, "rbTika0", 20, 90, 190, "Označení(SKP)");
    rbNzKa = PlaceCaptioned<TRadioButton>(this, list, "rbNzKa", 20, 107, 190, "Název karty");
    rbCK = PlaceCaptioned<TRadioButton>(this, list, "rbCK", 20, 124, 190, "Čárový kód");
    // The first search button is the choice until LoadValues runs, matching index 0, which
    // LoadValues also falls back to.
    rbSlText->SetChecked(true);
    edCis = PlaceButton(this, list, "edCis", 212, 54, TBtnActionCode::bacKonfSKL1);
    edCis->OnClick = [this](TObject* Sender) { edCisClick(Sender); };
    chkRozdil = PlaceCaptioned<TCheckBox>(this, list, "chkRozdil", 10, 146, 300,
                                          "Povolit jiný složený text pro přenos do dokladu");
    chkRozdil->OnClick = rozdilClick;
    edDK = PlaceButton(this, list, "edDK", 212, 166, TBtnActionCode::bacKonfSKL2);
    edDK->OnClick = [this](TObject* Sender) { edDKClick(Sender); };

    TGroupBox* reader = PlaceBlock(this, pnBase, Panel4, "Panel4", "GroupBox5", "pnCaption4",
                                   Bounds(321, 218, 319, 84), "  Konfigurace čtečky čárového kódu");
    pnConectCR = PlaceControl<TPanel>(this, reader, "pnConectCR", 10, 24, 150, 21);
    pnConectCR->SetBevelOuter(bvLowered);
    pnConectCR->SetCaption("");
    btnSetCtecku = PlaceControl<TKelSpeedButton>(this, reader, "btnSetCtecku", 170, 24, 45, 25);
    btnSetCtecku->SetActionCode(TBtnActionCode::bacCtecka);
    btnSetCtecku->SetHint("Nastavení portu čtecího zařízení");
    btnSetCtecku->OnClick = [this](TObject* Sender) { btnSetCteckuClick(Sender); };
    Label2 = PlaceCaptioned<TLabel>(this, reader, "Label2", 10, 56, 125, "Pro test čarového kódu");
    edCK = PlaceControl<TGuptaEdit>(this, reader, "edCK", 140, 52, 165, 21);
    edCK->SetActionCode(TActionCode::acCK);
    edCK->SetWidth(165);

    GroupBox1 = PlaceControl<TGroupBox>(this, pnBase, "GroupBox1", 4, 304, 636, 171);
    GroupBox1->SetCaption("");
    PlaceCaptionStrip(this, GroupBox1, "pnCaption5", 636, "   Konfigurace vykazování recyklačního poplatku");
    // Bounds here holds left, top, width and height relative to GroupBox1, giving two columns (10
    // and 322) and two rows (26 and 96).
    struct TFeeGroup {
        const char* Name;
        const char* Caption;
        TRect Bounds;
    };
    const TFeeGroup groups[] = {
        {"GroupBox6", "Na dokladu vykazovat recyklační poplatek", Bounds(10, 26, 300, 64)},
        {"GroupBox7", "Zdanění recyklačního poplatku", Bounds(322, 26, 308, 64)},
        {"GroupBox8", "Cena zboží v ceníku", Bounds(10, 96, 300, 64)},
        {"GroupBox9", "Kód op. pro samostatně vykaz. řádek s recyklačním poplatkem", Bounds(322, 96, 308, 64)},
    };
    // Radio buttons exclude one another within their parent, so each pair needs a group box of its
    // own; placed straight on GroupBox1, the six would allow a single choice among them. The
    // fourth box holds the operation code instead.
    TGroupBox* fee[4];
    for (int i = 0; i < 4; ++i) {
        fee[i] = PlaceControl<TGroupBox>(this, GroupBox1, groups[i].Name, groups[i].Bounds);
        fee[i]->SetCaption(groups[i].Caption);
    }
    rbRpSeZbozim = PlaceCaptioned<TRadioButton>(this, fee[0], "rbRpSeZbozim", 10, 18, 280,
                                                "Na jednom řádku spolu se zbožím (default)");
    rbRpOddelene = PlaceCaptioned<TRadioButton>(this, fee[0], "rbRpOddelene", 10, 38, 280,
                                                "Na samostatném odděleném řádku");
    rbRpSeSzZb = PlaceCaptioned<TRadioButton>(this, fee[1], "rbRpSeSzZb", 10, 18, 284,
                                              "Souhlasně se sazbou DPH zboží (default)");
    rbRpSeZaklSz = PlaceCaptioned<TRadioButton>(this, fee[1], "rbRpSeZaklSz", 10, 38, 284,
                                                "Vždy použít základní sazbu DPH");
    rbCeBezRP = PlaceCaptioned<TRadioButton>(this, fee[2], "rbCeBezRP", 10, 18, 284,
                                             "neobsahuje hodnotu recyklačního poplatku (default)");
    rbCeSRp = PlaceCaptioned<TRadioButton>(this, fee[2], "rbCeSRp", 10, 38, 284,
                                           "v soubě zahrnuje i recyklační poplatek");
    lbOp = PlaceCaptioned<TLabel>(this, fee[3], "lbOp", 10, 28, 45, "Operace");
    edOp = PlaceControl<TGuptaEdit>(this, fee[3], "edOp", 60, 24, 70, 21);
    edOp->SetActionCode(TActionCode::acOP);
    edOp->SetWidth(70);
    Label5 = PlaceCaptioned<TLabel>(this, fee[3], "Label5", 140, 28, 100, "(REPO default)");
}

// The screen's RR is replaced by -1 and the two last keys are left empty, so a value stored here
// is the same one whichever year the screen was opened for. LoadValues and OkAction must both use
// this accessor, or a stored value would not be the one read back.
TConfigOvl& TfrmCfg29::ScreenParamNoYear(PIDG Descriptor) { return Config()->Param(Descriptor, IDM, DE, -1, "", ""); }

// Only the discount switch depends on RD, RA and RS; it too passes -1 instead of RR. Two screens
// with the same IDM and DE but another RD can therefore show a different chProcSl while the other
// values are shared.
TConfigOvl& TfrmCfg29::DiscountParam() { return Config()->ParamEx(&IDG288, IDM, DE, -1, RD, "", RA, RS, "", ""); }

// The position in this array is the position in the stored text, so reordering would change the
// meaning of texts already stored. The last entry is a radio button among check boxes, which is
// why the common type is TCustomCheckBox.
std::array<TCustomCheckBox*, 5> TfrmCfg29::RestrictionBoxes() const {
    return {chkOmKDSK, chkEditKDSK, chkCisKDSK, chkCisKar, chkKurKdsk};
}

// The index here is the number stored in parameter 473: 0 for rbSlText, 1 for rbTika1, 2 for
// rbTika0, 3 for rbNzKa, 4 for rbCK. A new button belongs at the end, so that stored numbers keep
// their meaning.
std::array<TRadioButton*, 5> TfrmCfg29::SearchButtons() const { return {rbSlText, rbTika1, rbTika0, rbNzKa, rbCK}; }

void TfrmCfg29::LoadValues() {
    std::string restriction = ScreenParamNoYear(&IDG471).GetAsString();
    // The length is checked before the text is indexed. An empty or four-character text becomes
    // "11000", which ticks chkOmKDSK and chkEditKDSK, clears the next two and chooses chkKurKar.
    // In a text of the right length, a character other than '1' counts as off.
    if (restriction.size() != kRestrictionPlaces)
        restriction = kRestrictionOfWrongLength;
    const auto boxes = RestrictionBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->SetChecked(restriction[i] == '1');
    // Clearing chkKurKdsk does not choose its neighbour, so without this step the pair could be
    // left with neither button chosen.
    if (restriction[kRestrictionPlaces - 1] != '1')
        chkKurKar->SetChecked(true);

    // FSearchItem keeps the number as stored, even out of range; only the button choice is
    // bounded. A stored 7 or -1 selects rbSlText, and FSearchItem becomes 0 when OkAction next
    // runs with that choice.
    FSearchItem = ScreenParamNoYear(&IDG473).GetAsInteger();
    const auto search = SearchButtons();
    search[FSearchItem >= 0 && FSearchItem < static_cast<int>(search.size()) ? static_cast<std::size_t>(FSearchItem)
                                                                             : 0]
        ->SetChecked(true);

    edKDSK->SetText(ScreenParamNoYear(&IDG472).GetAsString());
    chkRozdil->SetChecked(ScreenParamNoYear(&IDG233).GetAsBoolean());
    chProcSl->SetChecked(DiscountParam().GetAsBoolean());
    chkZbOdCeZB->SetChecked(ScreenParamNoYear(&IDG377).GetAsBoolean());
    (ScreenParamNoYear(&IDG754).GetAsBoolean() ? rbRpSeZbozim : rbRpOddelene)->SetChecked(true);
    (ScreenParamNoYear(&IDG755).GetAsBoolean() ? rbRpSeSzZb : rbRpSeZaklSz)->SetChecked(true);
    (ScreenParamNoYear(&IDG756).GetAsBoolean() ? rbCeBezRP : rbCeSRp)->SetChecked(true);
    edOp->SetText(ScreenParamNoYear(&IDG757).GetAsString());
    // Brings the button in line with the value just loaded; afterwards chkRozdilClick does the
    // same on each click.
    edDK->SetEnabled(chkRozdil->Checked());
}

void TfrmCfg29::FormShow(TObject* Sender) {
    TfrmCfgBase::FormShow(Sender);
    // edCK only displays codes that BarcodeRead puts there. SetState comes last because it works
    // from the check boxes as they stand once the base class has handled the showing.
    SetEditReadOnly(edCK, true);
    SetState();
}

// Derives the enabled states from two check boxes and refreshes the reader's connection text, so
// it can be called again at any time. It never changes a tick: disabled boxes keep theirs, and
// OkAction stores them.
void TfrmCfg29::SetState() {
    // This has to precede the next line, which reads the enabled state. With chkOmKDSK off and
    // chkEditKDSK still ticked, chkEditKDSK is disabled here, editable is false, and the four
    // controls beneath it are disabled as well.
    chkEditKDSK->SetEnabled(chkOmKDSK->Checked());
    const bool editable = chkEditKDSK->Checked() && chkEditKDSK->Enabled();
    for (TControl* control : std::initializer_list<TControl*>{chkCisKDSK, chkCisKar, chkKurKdsk, chkKurKar})
        control->SetEnabled(editable);
    lbKDSK->SetEnabled(chkOmKDSK->Checked());
    SetEditReadOnly(edKDSK, !chkOmKDSK->Checked());
    pnConectCR->SetCaption(Config()->Reader->IsConnected() ? "PŘIPOJENA" : "ODPOJENA");
}

void TfrmCfg29::chkOmKDSKClick(TObject*) { SetState(); }
void TfrmCfg29::chkEditKDSKClick(TObject*) { SetState(); }
void TfrmCfg29::chkRozdilClick(TObject*) { edDK->SetEnabled(chkRozdil->Checked()); }

// Composes the card text for the list under parameter 158; edDKClick uses the same columns but
// parameter 231, so the two texts are independent.
void TfrmCfg29::edCisClick(TObject*) {
    RunColumnComposer(this, StockCardColumns, &IDG158, "Sestavení skl. karty pro číselník");
}

// Reachable by the button only while chkRozdil is ticked, since that box controls whether edDK is
// enabled.
void TfrmCfg29::edDKClick(TObject*) {
    RunColumnComposer(this, StockCardColumns, &IDG231, "Sestavení skl. karty pro přenos do dokladu");
}

void TfrmCfg29::btnSetCteckuClick(TObject*) {
    {
        // The dialog gets this screen's keys and its OnValueStored, so it works in the same
        // context. The inner block destroys the dialog before SetState runs, and SetState then
        // shows whether the reader is connected after any change made there.
        const TUniquePtr<TfrmCfgSc33> reader(
            Create<TfrmCfgSc33>(this, ScreenNo, IDM, DE, RR, RD, OP, RA, RS, TPDK, UN, OnValueStored));
        reader->ShowModal();
    }
    SetState();
}

// An empty code is ignored, so the last code read stays visible.
void TfrmCfg29::BarcodeRead(const std::string& Code) {
    if (!Code.empty())
        edCK->SetText(Code);
}

void TfrmCfg29::GetHelpIdm(int& HelpIdm) { HelpIdm = IDM; }

void TfrmCfg29::btnHelpClick(TObject*) { ShowHelp(); }

// Ctrl+Enter stores as the OK button does.
void TfrmCfg29::OkAction() {
    // Takes the first chosen button; with none chosen, 0 is stored, the same fallback as in
    // LoadValues. With rbTika0 chosen, the loop stops at 2.
    int search = 0;
    const auto buttons = SearchButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->Checked()) {
            search = static_cast<int>(i);
            break;
        }
    FSearchItem = search;
    ScreenParamNoYear(&IDG473).SetAsInteger(FSearchItem);
    // Starts with all places off and sets a '1' for each ticked box. With chkOmKDSK, chkEditKDSK
    // and chkCisKar ticked and chkKurKar chosen, the text is "11010": the last place stays '0'
    // because chkKurKdsk is off.
    std::string restriction = "00000";
    const auto boxes = RestrictionBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->Checked())
            restriction[i] = '1';
    ScreenParamNoYear(&IDG471).SetAsString(restriction);
    ScreenParamNoYear(&IDG472).SetAsString(edKDSK->GetText());
    ScreenParamNoYear(&IDG233).SetAsBoolean(chkRozdil->Checked());
    DiscountParam().SetAsBoolean(chProcSl->Checked());
    ScreenParamNoYear(&IDG377).SetAsBoolean(chkZbOdCeZB->Checked());
    // Each fee pair is stored through its first button alone; false means the second one, which is
    // how LoadValues reads it back.
    ScreenParamNoYear(&IDG754).SetAsBoolean(rbRpSeZbozim->Checked());
    ScreenParamNoYear(&IDG755).SetAsBoolean(rbRpSeSzZb->Checked());
    ScreenParamNoYear(&IDG756).SetAsBoolean(rbCeBezRP->Checked());
    ScreenParamNoYear(&IDG757).SetAsString(edOp->GetText());
    // Comes last, because the base class finishes the dialog and all values have to be stored by
    // then. An exception in a line above skips it.
    TfrmCfgBase::OkAction();
}
