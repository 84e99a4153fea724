/*
 * Builds the controls shared by the document modules' screens in code, and answers their events.
 * The constructor fixes the client size and then makes the bottom buttons, the eight sheets and
 * the contents of four of them, leaving ts4 to ts7 empty. Showing the form picks the start page
 * and, for certain modules, adds the document-number check; destroying it frees that check first.
 * The document type's texts are fetched only when their tab is opened with no type chosen. OK and
 * Apply both store through SaveValues, and OK then goes on to the base's step.
 */
#include "fCfgSc02.h"

#include "BtnActionCode.h"
#include "ComCtrls.h"
#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "KelErrors.h"
#include "KelFiles.h"
#include "KelLook.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cCfgTstPo.h"
#include "cConfig.h"
#include "fCfgSc04.h"

namespace {

// The code-list rows of "Číselníky", left half then right half.
constexpr std::array<PIDG, 12> kFlagParams = {&IDG36, &IDG33, &IDG115, &IDG35, &IDG102, &IDG114,
                                              &IDG117, &IDG116, &IDG110, &IDG34, &IDG9,   &IDG303};
// Twelve parameters split into two halves of six. FlagRows in the header has the same fixed
// length, so a parameter added to the list needs that array and this number changed with it.
constexpr int kFlagRowsPerHalf = 6;

// The width is passed as 0 because AutoSize is switched on before the caption is set, and the
// label then takes its width from the text.
TLabel* PlaceLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top,
                   const std::string& Caption) {
    auto* label = PlaceControl<TLabel>(Owner, Parent, Name, Left, Top, 0, 13);
    label->SetAutoSize(true);
    label->SetCaption(Caption);
    return label;
}

// Sets no caption; that is left to the caller. Name is a string because the code-list tab composes
// its box names at run time.
TCheckBox* PlaceCheck(TComponent* Owner, TWinControl* Parent, const std::string& Name, int Left, int Top,
                      int Width) {
    return PlaceControl<TCheckBox>(Owner, Parent, Name.c_str(), Left, Top, Width, 17);
}

}  // namespace

// The comparison is exact, so a code in small letters or an empty one gives false, and FormShow
// then makes no check group.
bool ChecksDocumentNumber(const std::string& DE) {
    return DE == "VFA" || DE == "PFA" || DE == "OPO" || DE == "OZA" || DE == "EPU";
}

TfrmCfg02::TfrmCfg02(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                     const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                     const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored)
    : TfrmCfgBase(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)) {
    SetName("frmCfg02");
    // The client size must be set before BuildControls, which computes the base panel's bounds
    // from ClientWidth and ClientHeight.
    SetClientWidth(462);
    SetClientHeight(443);
    BuildControls();
}

void TfrmCfg02::BuildControls() {
    btnOk->SetActionCode(TBtnActionCode::bacOK);
    btnCancel->SetActionCode(TBtnActionCode::bacStorno);
    btnCfgAdr = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnCfgAdr", 5, 1, 80, 25);
    btnCfgAdr->SetActionCode(TBtnActionCode::bacKonfAD);
    btnCfgAdr->OnClick = [this](TObject* Sender) { btnCfgAdrClick(Sender); };
    btnCis = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnCis", 90, 1, 25, 25);
    btnCis->SetActionCode(TBtnActionCode::bacCis);
    btnCis->SetHint("Číselník <F5>");
    btnHelp = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnHelp", 117, 1, 25, 25);
    btnHelp->SetActionCode(TBtnActionCode::bacHelp);
    btnHelp->SetHint("Nápověda <F1>");
    btnHelp->OnClick = [this](TObject* Sender) { btnHelpClick(Sender); };
    btnPouzit = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnPouzit", 195, 1, 65, 25);
    btnPouzit->SetActionCode(TBtnActionCode::bacPouzit);
    btnPouzit->OnClick = [this](TObject* Sender) { btnPouzitClick(Sender); };

    pnBase->SetBevelOuter(bvNone);
    // The page control keeps its margins to the panel's sides as the panel
    // changes with a member's form size; they are taken from the panel's
    // designed size, the client above the bottom panel, as the form holds it
    // now (the panel itself aligns only once the form is made).
    pnBase->SetBounds(0, 0, ClientWidth(), ClientHeight() - pnBottom->Height());
    // The designed right margin is 462 - (5 + 452) = 5, equal to the left one. The anchors on the
    // four sides keep these distances when the form is resized.
    pcBase = PlaceControl<TPageControl>(this, pnBase, "pcBase", 5, 4, 452, 406);
    pcBase->SetAnchors({akLeft, akTop, akRight, akBottom});
    // The array order is the order of the tabs, so ts8 comes second despite its number. Holding
    // the addresses of the members lets one loop make each sheet and store it; the sheets must
    // exist before the Build methods below use them as parents.
    const std::pair<TTabSheet**, const char*> sheets[] = {
        {&ts1, "Základní"},        {&ts8, "Číselníky"},          {&ts2, "Dle typu dokladu"},
        {&ts3, "Pojem"},           {&ts4, "Interní převody"},     {&ts5, "Externí převody"},
        {&ts6, "Blokování před tiskem"}, {&ts7, "Párování úhrad"}};
    for (const auto& [sheet, caption] : sheets) {
        *sheet = Create<TTabSheet>(this);
        (*sheet)->SetPageControl(pcBase);
        (*sheet)->SetCaption(caption);
    }
    ts1->SetName("ts1");
    ts8->SetName("ts8");
    ts2->SetName("ts2");
    ts3->SetName("ts3");
    ts4->SetName("ts4");
    ts5->SetName("ts5");
    ts6->SetName("ts6");
    ts7->SetName("ts7");
    // The handler reads edTpDk when ts2 is active, and that edit is made only in BuildDocTypeTab
    // below, so no page change may be reported before then.
    pcBase->OnChange = [this](TObject* Sender) { pcBaseChange(Sender); };

    BuildBasicTab();
    BuildCodeListTab();
    BuildDocTypeTab();
    BuildNumberTab();
}

void TfrmCfg02::BuildBasicTab() {
    chkIDG19_1 = PlaceCheck(this, ts1, "chkIDG19_1", 10, 10, 420);
    chkIDG4_1 = PlaceCheck(this, ts1, "chkIDG4_1", 10, 32, 420);
    pnlCopyNzOp = PlaceControl<TPanel>(this, ts1, "pnlCopyNzOp", 5, 52, 430, 86);
    pnlCopyNzOp->SetCaption("");
    pnlCopyNzOp->SetBevelOuter(bvNone);
    chkIDG637_1 = PlaceCheck(this, pnlCopyNzOp, "chkIDG637_1", 5, 4, 415);
    chkIDG660_1 = PlaceCheck(this, pnlCopyNzOp, "chkIDG660_1", 25, 24, 395);
    chkIDG661_1 = PlaceCheck(this, pnlCopyNzOp, "chkIDG661_1", 25, 44, 395);
    chkIDG661_1->SetCaption(std::string(IDG661.Name));
    chkIDG662_1 = PlaceCheck(this, pnlCopyNzOp, "chkIDG662_1", 25, 64, 395);
    chkIDG662_1->SetCaption(std::string(IDG662.Name));
    // The four boxes share one handler, which calls the virtual UpdateCopyTextOptions. The base's
    // version reads only chkIDG637_1, but an override is also told of clicks on the other three.
    for (TCheckBox* box : {chkIDG637_1, chkIDG660_1, chkIDG661_1, chkIDG662_1})
        box->OnClick = [this](TObject* Sender) { chkIDG637_1Click(Sender); };
    lblDG41_1 = PlaceLabel(this, ts1, "lblDG41_1", 10, 148, "Přednastavený počet MJ");
    edIDG41_1 = PlaceControl<TGuptaEdit>(this, ts1, "edIDG41_1", 200, 144, 60, 21);
    edIDG41_1->SetActionCode(TActionCode::acMJ);
    edIDG41_1->SetWidth(60);
    Bevel3 = PlaceControl<TBevel>(this, ts1, "Bevel3", 5, 174, 430, 2);
    Bevel3->SetShape(bsTopLine);
    chkIDG834_1 = PlaceCheck(this, ts1, "chkIDG834_1", 10, 184, 420);
    chkIDG21_1 = PlaceCheck(this, ts1, "chkIDG21_1", 10, 206, 420);
}

void TfrmCfg02::BuildCodeListTab() {
    GroupBox1 = PlaceControl<TGroupBox>(this, ts8, "GroupBox1", 10, 10, 425, 200);
    GroupBox1->SetCaption(" Nastavení číselníků ");
    GroupBox1->Font()->SetColor(clNavy);
    const std::pair<const char*, const char*> headings[] = {{"Label1", "1 "}, {"Label2", "2 "}, {"Label3", "1 "},
                                                             {"Label4", "2"}};
    for (std::size_t i = 0; i < std::size(headings); ++i) {
        // The first two headings belong to the left half and the last two to the right, which
        // gives the positions 12, 32, 217 and 237. The step of 20 matches the distance between a
        // row's two boxes.
        const int left = (i < 2 ? 12 : 217) + (i % 2 == 0 ? 0 : 20);
        TLabel* heading = PlaceLabel(this, GroupBox1, headings[i].first, left, 16, headings[i].second);
        heading->Font()->SetStyle({fsBold, fsUnderline});
    }
    const TNotifyEvent enter = [this](TObject* Sender) { chkIdg36_1_1Enter(Sender); };
    const TNotifyEvent exit = [this](TObject* Sender) { chkIdg36_1_1Exit(Sender); };
    for (std::size_t i = 0; i < kFlagParams.size(); ++i) {
        // Index 7, for example, falls in half 7 / 6 = 1 and row 7 % 6 = 1, so its boxes stand at
        // left 217 and 237 and at top 34 + 22 = 56.
        const int half = static_cast<int>(i) / kFlagRowsPerHalf;
        const int left = half == 0 ? 12 : 217;
        const int top = 34 + 22 * (static_cast<int>(i) % kFlagRowsPerHalf);
        const std::string id = "chkIdg" + std::to_string(kFlagParams[i]->Id);
        // Every row gets its descriptor here. FlagBox dereferences it without a test, so it may be
        // called only after this loop has run.
        TFlagRow& row = FlagRows[i];
        row.Descriptor = kFlagParams[i];
        // The first box is 15 wide and has no text of its own; the second, 150 wide, leaves room
        // for the caption of the whole row.
        row.First = PlaceCheck(this, GroupBox1, id + "_1_1", left, top, 15);
        row.First->SetCaption("");
        row.Second = PlaceCheck(this, GroupBox1, id + "_2_1", left + 20, top, 150);
        for (TCheckBox* box : {row.First, row.Second}) {
            // The group box's font is navy, so the boxes get the window text colour explicitly. It
            // is also the colour the exit handler puts back after the highlight.
            box->Font()->SetColor(clWindowText);
            box->OnEnter = enter;
            box->OnExit = exit;
        }
    }
    Label23 = PlaceLabel(this, GroupBox1, "Label23", 12, 166,
                         "1 -  Automatická nabídka číselníku při vstupu na prázdné pole");
    Label24 = PlaceLabel(this, GroupBox1, "Label24", 12, 182,
                         "2 -  Zobrazení číselníku při zadání ENTER na prázdném poli");
}

// Makes one of the four text grids: a fixed column 15 wide for the row numbers and one text column
// bound to Field. The grids share their handlers, which therefore find their grid through Sender.
TColumnsGrid* TfrmCfg02::PlaceTextGrid(const char* Name, const char* Field, int Top) {
    auto* grid = PlaceControl<TColumnsGrid>(this, ts2, Name, 5, Top, 430, 55);
    // With no fixed rows the first text is in row 0. The handlers still count from FixedRows, so
    // they don't depend on this value.
    grid->SetFixedRows(0);
    grid->SetFixedCols(1);
    grid->SetColWidths(0, 15);
    // The two options are added to those the grid already has; assigning the set alone would drop
    // the rest.
    grid->SetOptions(grid->Options() + TGridOptions_{goEditing, goAutomaticInsertRow});
    TStringList fields;
    fields.Add(Field);
    grid->SetListColumn(&fields);
    TGridGColumn* column = grid->GetColumn(0);
    column->SetDisplayWidth(385);
    column->SetTitleColor(clNavy);
    grid->ClearRows();
    grid->OnEnter = [this](TObject* Sender) { grdUTTUEnter(Sender); };
    grid->OnExit = [this](TObject* Sender) { grdUTTUExit(Sender); };
    grid->OnBeforeFillRect = [this](TObject* Sender, int ACol, int ARow, TRect Rect, TCanvas* Canvas) {
        grdUTTUBeforeFillRect(Sender, ACol, ARow, Rect, Canvas);
    };
    grid->OnBeforeWriteText = [this](TObject* Sender, std::string& DrawText, const TRect&, int ACol, int ARow,
                                     TCanvas*, TAlignment&) { grdUTTUBeforeWriteText(Sender, DrawText, ACol, ARow); };
    grid->OnNewRecord = [this](TObject* Sender, int NewRow) { grdUTTUNewRecord(Sender, NewRow); };
    grid->OnDelRecord = [this](TObject* Sender, int DelRow) { grdUTTUDelRecord(Sender, DelRow); };
    grid->QuitGrid = [this](TObject* Sender, bool GoForward_) { grdUTTUQuitGrid(Sender, GoForward_); };
    return grid;
}

void TfrmCfg02::BuildDocTypeTab() {
    pnlTpDk = PlaceControl<TPanel>(this, ts2, "pnlTpDk", 5, 6, 300, 31);
    pnlTpDk->SetCaption("");
    pnlTpDk->SetBevelOuter(bvLowered);
    lblTpDk = PlaceLabel(this, pnlTpDk, "lblTpDk", 8, 9, "Nastavení pro typ dokladu");
    edTpDk = PlaceControl<TGuptaEdit>(this, pnlTpDk, "edTpDk", 180, 5, 60, 21);
    edTpDk->SetActionCode(TActionCode::acTPDK);
    edTpDk->SetWidth(60);
    edTpDk->OnSetBeforeCiselnik = [this](TObject* Sender, bool& Break, bool Validating) {
        edTpDkSetBeforeCiselnik(Sender, Break, Validating);
    };
    // Runs when a type has been accepted, and is the point where the old type's texts are saved
    // and the new type's loaded. It calls a virtual method, so a member's override takes effect
    // here too.
    edTpDk->OnValidateOk = [this](const std::string& Text, bool Validating) { edTpDkValidateOk(Text, Validating); };
    btnSmazRadek = PlaceControl<TKelSpeedButton>(this, ts2, "btnSmazRadek", 315, 9, 120, 25);
    btnSmazRadek->SetActionCode(TBtnActionCode::bacSmazRadekAk);
    btnSmazRadek->OnClick = [this](TObject* Sender) { btnSmazRadekClick(Sender); };

    Bevel1 = PlaceControl<TBevel>(this, ts2, "Bevel1", 5, 40, 430, 2);
    Bevel1->SetShape(bsTopLine);
    lblUTTU = PlaceLabel(this, ts2, "lblUTTU", 5, 43, "Automaticky doplňovaný úvodní text tuzemský");
    // The four label and grid pairs repeat every 74 pixels: grids at 58, 132, 206 and 280, each
    // label 15 above its grid. The domestic texts use field TXTU, the foreign ones TXVA.
    grdUTTU = PlaceTextGrid("grdUTTU", "TXTU", 58);
    lblZTTU = PlaceLabel(this, ts2, "lblZTTU", 5, 117, "Automaticky doplňovaný závěrečný text tuzemský");
    grdZTTU = PlaceTextGrid("grdZTTU", "TXTU", 132);
    lblUTVA = PlaceLabel(this, ts2, "lblUTVA", 5, 191, "Automaticky doplňovaný úvodní text zahraniční");
    grdUTVA = PlaceTextGrid("grdUTVA", "TXVA", 206);
    lblZTVA = PlaceLabel(this, ts2, "lblZTVA", 5, 265, "Automaticky doplňovaný závěrečný text zahraniční");
    grdZTVA = PlaceTextGrid("grdZTVA", "TXVA", 280);
}

void TfrmCfg02::BuildNumberTab() {
    // The box ends at 10 + 125 = 135. FormShow places the document-number check at top 145 on the
    // same sheet, so a taller box here would run into it.
    GroupBoxPO = PlaceControl<TGroupBox>(this, ts3, "GroupBoxPO", 10, 10, 425, 125);
    GroupBoxPO->SetCaption("Při zadání čísla PFA se kontroluje, zda již neexistuje doklad se stejným:");
    cbPO_Pojem = PlaceCheck(this, GroupBoxPO, "cbPO_Pojem", 15, 24, 400);
    cbPO_Pojem->SetCaption("číslem PFA");
    cbPO_Castka = PlaceCheck(this, GroupBoxPO, "cbPO_Castka", 15, 46, 400);
    cbPO_Castka->SetCaption("celkovou částkou za doklad");
    cbPO_Adresa = PlaceCheck(this, GroupBoxPO, "cbPO_Adresa", 15, 68, 400);
    cbPO_Adresa->SetCaption("kódem adresy DODAVATELE");
    lblPO_Info = PlaceControl<TLabel>(this, GroupBoxPO, "lblPO_Info", 15, 96, 400, 26);
    lblPO_Info->SetWordWrap(true);
    lblPO_Info->Font()->SetColor(clMaroon);
    lblPO_Info->SetCaption("Pokud není zatrhnuta ani jedna položka, nebude proveden žádný test.");
}

// Column 1 gives the first box and any other number the second. An id that is not among the twelve
// gives nullptr, which the caller has to expect.
TCheckBox* TfrmCfg02::FlagBox(int Idg, int Column) const {
    for (const TFlagRow& row : FlagRows)
        if (static_cast<int>(row.Descriptor->Id) == Idg)
            return Column == 1 ? row.First : row.Second;
    return nullptr;
}

// Ties each grid to its storage: IDG174 holds the opening texts and IDG175 the closing ones, with
// item 0 domestic and item 1 foreign. Loading and saving both go through this table, so a text
// returns to the place it was read from. It is valid only once the grids are built.
std::array<TfrmCfg02::TTextGrid, 4> TfrmCfg02::TextGrids() const {
    return {{{grdUTTU, &IDG174, 0}, {grdZTTU, &IDG175, 0}, {grdUTVA, &IDG174, 1}, {grdZTVA, &IDG175, 1}}};
}

// Compares addresses only and never dereferences Control, so null or a pointer to some other
// object simply gives false. The handlers rely on this before they cast to a grid.
bool TfrmCfg02::IsTextGrid(TObject* Control) const {
    for (const TTextGrid& text : TextGrids())
        if (text.Grid == Control)
            return true;
    return false;
}

// ---- the base's operations ----

int TfrmCfg02::GetShortYear() { return RR; }

// Hands over to the virtual GetTabHelpIdm, so a member with help for further tabs overrides only
// that. Its EKel for a tab without help passes on to the caller.
void TfrmCfg02::GetHelpIdm(int& HelpIdm) { HelpIdm = GetTabHelpIdm(); }

int TfrmCfg02::GetTabHelpIdm() {
    if (pcBase->ActivePage() == ts8)
        return 883;
    throw EKel(24540);
}

// Empty by default; FormShow connects it to the number check's OnChange, so a member that must
// react to the boxes only overrides it.
void TfrmCfg02::NumberCheckChanged(TObject*) {}

void TfrmCfg02::SaveOwnValues() {}

// Only the enabled state follows chkIDG637_1. The tick in chkIDG660_1 is kept, and shows again
// unchanged when the box is enabled.
void TfrmCfg02::UpdateCopyTextOptions() { chkIDG660_1->SetEnabled(chkIDG637_1->Checked()); }

void TfrmCfg02::OkAction() {
    // Storing comes first: if it throws, the base's OK step is not reached.
    SaveValues();
    TfrmCfgBase::OkAction();
}

void TfrmCfg02::btnPouzitClick(TObject*) { SaveValues(); }

void TfrmCfg02::btnHelpClick(TObject*) { ShowHelp(); }

void TfrmCfg02::btnCfgAdrClick(TObject*) {
    RunColumnComposer(this, AddressBookColumns, &IDG131, "Sestavení číselníku adresáře");
}

// ---- show and destroy ----

void TfrmCfg02::FormShow(TObject* Sender) {
    TfrmCfgBase::FormShow(Sender);
    btnCis->SetEnabled(false);
    SelectStartPage();
    // No grid has been entered yet; the grids' enter and exit handlers switch this button from
    // here on.
    btnSmazRadek->SetEnabled(false);
    for (const TTextGrid& text : TextGrids())
        FitLastColumnPlus(text.Grid, -20);
    // The test of FNumberCheck keeps a second showing of the form from making another group over
    // the first.
    if (ChecksDocumentNumber(DE) && !FNumberCheck) {
        FNumberCheck = Create<TCfgTSTPO1>(this, ts3, 10, 145, DE, RR, RD);
        // The values are loaded before OnChange is connected, so filling the boxes is not reported
        // as a change made by the user.
        FNumberCheck->Load();
        FNumberCheck->OnChange = [this](TObject* Box) { NumberCheckChanged(Box); };
    }
}

void TfrmCfg02::SelectStartPage() { pcBase->SetActivePage(UN == "CHECKPO" && ts3->TabVisible() ? ts3 : ts1); }

void TfrmCfg02::FormDestroy(TObject* Sender) {
    // The form owns the group, but it is freed here ahead of the base's clean-up and the pointer
    // cleared, so NumberCheckBox returns null from then on.
    FreeAndNil(FNumberCheck);
    TfrmCfgBase::FormDestroy(Sender);
}

// ---- "Číselníky" ----

void TfrmCfg02::chkIdg36_1_1Enter(TObject* Sender) {
    // The cast is unchecked, so this handler and the exit one may be assigned to check boxes only.
    auto* box = static_cast<TCheckBox*>(Sender);
    box->SetColor(clHighlight);
    box->Font()->SetColor(clHighlightText);
}

void TfrmCfg02::chkIdg36_1_1Exit(TObject* Sender) {
    auto* box = static_cast<TCheckBox*>(Sender);
    box->SetColor(clBtnFace);
    box->Font()->SetColor(clWindowText);
}

void TfrmCfg02::chkIDG637_1Click(TObject*) { UpdateCopyTextOptions(); }

// ---- the tabs ----

void TfrmCfg02::pcBaseChange(TObject*) {
    // Only the first visit to the tab chooses a type. Once the edit holds one, coming back leaves
    // the type and any unsaved rows alone.
    if (pcBase->ActivePage() != ts2 || !edTpDk->GetText().empty())
        return;
    const std::string first = edTpDk->LookupValue("", "TPDK", false, true);
    // The edit must be filled before the call below, because edTpDkValidateOk takes the new type
    // from the edit and uses its argument only to test for emptiness. If the lookup finds nothing,
    // no texts are loaded and the next visit tries again.
    edTpDk->SetText(first);
    edTpDkValidateOk(first, true);
}
