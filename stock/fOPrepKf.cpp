/*
 * Lists the cards that share a unit conversion coefficient with one source card and lets the user
 * change the coefficient of the selected pair. ShowCardCoefficients creates the form, and Init
 * must run before it is shown, because it makes the queries and fills the list through
 * LoadRelations. That method reads the stored pairs from both directions, looks up the other card
 * of each and puts it in a memory list with a side mark. On "Oprava" the mark turns the selected
 * row back into the stored order of the pair for the coefficient editor, and then the list is
 * loaded again.
 */
#include "fOPrepKf.h"

#include "BtnActionCode.h"
#include "CGDataS.h"
#include "CGDbGrid.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Grids__gcolumn.h"
#include "KelLook.h"
#include "KelMessages.h"
#include "KelRound.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cMOQuery.h"
#include "cQueryG.h"
#include "fIsVZT.h"
#include "fPrKf.h"
#include "uQueryDf.h"

#include <vector>

namespace {

// The three numbers are left, top and width, with a gap of 8 between edits: RS starts at 8 and is
// 30 wide, so KDSK starts at 46. The widest rows end at 608, which leaves 8 of the 616 of the
// form.
constexpr TCardEditSpec kSourceCard[] = {
    {"RS", "RS", "RS", 8, 22, 30},
    {"KDSK", "KDSK", "Sklad", 46, 22, 70},
    {"TIKA1", "TIKA1", "Identifikátor", 124, 22, 150},
    {"TIKA0", "TIKA0", "Označení(SKP)", 282, 22, 150},
    {"CNSK", "CNSK", "Skupina", 440, 22, 90},
    {"IDKA", "IDKA", "Idka", 538, 22, 70},
    {"NZKA", "NZKA", "Název karty", 8, 58, 266},
    {"PNKA", "PNKA", "Poznámka", 282, 58, 248},
    {"KDMJ", "KDMJ", "Jedn.", 538, 58, 70},
    {"CK", "CK", "Čárový kód", 8, 94, 150},
    {"FLSPKA", "FLSPKA", "Karta rozlišuje specifikace", 166, 94, 150},
    {"FLSPPV", "FLSPPV", "Povinná specifikace", 324, 94, 110},
    {"FLKASL", "FLKASL", "Služba", 442, 94, 60},
};

// The visible columns in grid order. RS and SM are in the list as well but not in the grid;
// btnOpravaClick needs them to identify the pair.
const char* const kListColumns[] = {"KOEF", "IDKA", "TIKA0", "TIKA1", "NZKA", "PNKA", "CK", "KDMJ"};

bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

std::string CardTable() {
    std::string table;
    Config()->PhysicalTableName("SKLKARS", -1, table);
    return table;
}

// One stored pair as seen from the source card: RS and IDKA belong to the other card, and Side
// tells which place that card has in the pair.
struct TRelation {
    char Side;
    std::string RS;
    int IDKA;
    double Koef;
};

}  // namespace

// Builds the controls without reading data. The grid gets its data source in Init, and "Oprava"
// stays disabled until LoadRelations finds rows.
TfrmOPrepKf::TfrmOPrepKf(TComponent* AOwner) : TFrmBase(AOwner, kIdm) {
    SetName("frmOPrepKf");
    SetCaption("Přepočítací koeficient MJ");
    SetPosition(poScreenCenter);
    SetClientWidth(616);
    SetClientHeight(420);

    // The heights add up to the client height: 134 for the card, 20 for the heading, 233 for the
    // grid and 33 for the buttons make 420.
    pnUp = PlaceControl<TPanel>(this, this, "pnUp", 0, 0, 616, 134);
    pnUp->SetAlign(alTop);
    pnUp->SetCaption("");
    lbUp = PlaceControl<TLabel>(this, pnUp, "lbUp", 8, 4, 300, 14);
    lbUp->SetCaption("Zdrojová karta skladu");
    lbUp->Font()->SetStyle({fsBold});
    Source.Place(this, pnUp, kSourceCard);

    pnButtons = PlaceControl<TPanel>(this, this, "pnButtons", 0, 387, 616, 33);
    pnButtons->SetAlign(alBottom);
    pnButtons->SetCaption("");
    btnHelp = PlaceControl<TKelSpeedButton>(this, pnButtons, "btnHelp", 4, 4, 33, 25);
    btnHelp->SetActionCode(TBtnActionCode::bacHelp);
    btnOprava = PlaceControl<TKelSpeedButton>(this, pnButtons, "btnOprava", 616 - 158, 4, 75, 25);
    btnOprava->SetActionCode(TBtnActionCode::bacOprava);
    btnOprava->SetEnabled(false);
    btnStorno = PlaceControl<TKelSpeedButton>(this, pnButtons, "btnStorno", 616 - 79, 4, 75, 25);
    btnStorno->SetActionCode(TBtnActionCode::bacStorno);

    Panel4 = PlaceControl<TPanel>(this, this, "Panel4", 0, 134, 616, 20);
    Panel4->SetAlign(alTop);
    Panel4->SetCaption("Cílová karty + přepočítací koeficient MJ");
    grKa2 = PlaceControl<TGDbGrid>(this, this, "grKa2", 0, 154, 616, 233);
    grKa2->SetAlign(alClient);
    grKa2->SetFixedCols(0);
    grKa2->SetScrollBars(ssBoth);
    grKa2->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goRowSelect,
                       goAlwaysShowSelection});
    grKa2->SetGuptaOptions({goFeedbackFetch, goDataSetUpdate, goForgetRows});
    grKa2->SetMaxFetchRows(40);
    grKa2->Loaded();
    TStringList fields;
    for (const char* column : kListColumns)
        fields.Add(column);
    grKa2->SetListColumn(&fields);
    // The coefficient cannot be typed into the grid; it changes through the pair editor, which
    // checks and commits it.
    for (int i = 0; i < grKa2->ColumnCount(); ++i)
        grKa2->GetColumn(i)->ReadOnly = true;

    btnOprava->OnClick = [this](TObject* Sender) { btnOpravaClick(Sender); };
    btnStorno->OnClick = [this](TObject*) { CancelAction(); };
    btnHelp->OnClick = [this](TObject*) { ShowHelp(); };
}

// Members are destroyed before the base class, so FList goes while the grid can still exist. The
// grid is unhooked first so that it keeps no pointer to a deleted data source.
TfrmOPrepKf::~TfrmOPrepKf() {
    if (grKa2)
        grKa2->SetDataSource(nullptr);
}

void TfrmOPrepKf::GetHelpIdm(int& HelpIdm) { HelpIdm = kHelpIdm; }

// There is nothing to confirm here, since the pair editor has already committed a change by
// itself.
void TfrmOPrepKf::OkAction() { SetModalResult(mrCancel); }

void TfrmOPrepKf::CancelAction() { SetModalResult(mrCancel); }

// May be called again for another card: the queries are kept and the list is loaded anew.
void TfrmOPrepKf::Init(const std::string& RS, int IDKA) {
    FRS = RS;
    FIDKA = IDKA;
    TGridGColumn* koef = grKa2->ColumnByName("KOEF");
    koef->FieldName = "KOEF";
    koef->SetTitle("Koef.");
    // FList is made last and marks that all four query objects exist.
    if (!FList) {
        for (auto* work : {&FCard, &FRelations, &FRelated}) {
            *work = std::make_unique<TqrWrk>();
            (*work)->Query->SetResultSetMode(true);
        }
        FList = std::make_unique<TPopMemQuery>(this);
        FList->Query->SetResultSetMode(true);
        grKa2->SetDataSource(FList->DataSource);
    }
    // The highlight is set after MakeReadOnly, which is given a colour of its own.
    Source.MakeReadOnly(clBtnFace);
    const TColor highlight = GetHighlightColor(8);
    pnUp->SetColor(highlight);
    Panel4->SetColor(highlight);
    Source.SetColor(highlight);
    LoadRelations();
}

void TfrmOPrepKf::LoadRelations() {
    TQueryMemOnly& list = *FList->Query;
    list.SetOpen(false);
    list.ClearRows();
    const std::string cards = CardTable();
    // This SELECT sets the columns of the memory list, with placeholders for KOEF and SM.
    // AppendRow below passes its 15 values by position, so the two must be changed together.
    list.PrepareSql("SELECT RS,IDKA,KDSK,FLSPKA,TIKA1,FLSPPV,TIKA0,FLKASL,CNSK,PNKA,KDMJ,CK,NZKA,0.0 AS KOEF,"
                    "' ' AS SM FROM " +
                    cards);
    // Disabled before the early return, so a source card that is not found leaves an empty list
    // and no way to edit.
    btnOprava->SetEnabled(false);
    if (!Source.Load(*FCard->Query, FRS, FIDKA))
        return;

    std::string pairs;
    Config()->PhysicalTableName("PRKFMJ", -1, pairs);
    TGuptaQuery& relations = *FRelations->Query;
    // The source card may be stored on either side of a pair. For a pair of cards 5 and 9 in one
    // series, opening card 9 lists card 5 with 'L', and opening card 5 lists card 9 with 'R'. Each
    // bind name occurs in both halves but is set once.
    relations.SetSQL("SELECT 'L' AS SM, RS1 AS RS, IDKA1 AS IDKA, KOEF FROM " + pairs +
                     " WHERE RS2=:bRS AND IDKA2=:bIDKA UNION SELECT 'R' AS SM, RS2 AS RS, IDKA2 AS IDKA, KOEF FROM " +
                     pairs + " WHERE RS1=:bRS AND IDKA1=:bIDKA");
    relations.Prepare();
    relations.ParamByName("bRS").SetAsString(FRS);
    relations.ParamByName("bIDKA").SetAsInteger(FIDKA);
    std::vector<TRelation> found;
    // The pairs are copied out first, so this result set can be closed before the card lookups
    // start.
    for (std::uint8_t status = relations.Execute(); IsRow(status); status = relations.FetchNext()) {
        const std::string side = relations.FieldByName("SM").GetAsString();
        found.push_back({side.empty() ? ' ' : side[0], relations.FieldByName("RS").GetAsString(),
                         relations.FieldByName("IDKA").AsInteger(), relations.FieldByName("KOEF").AsFloat()});
    }
    relations.SetOpen(false);

    TGuptaQuery& related = *FRelated->Query;
    // Prepared once and then executed for each pair with new binds.
    related.SetSQL(CardRowSql());
    related.Prepare();
    for (const TRelation& relation : found) {
        related.ParamByName("bRS").SetAsString(relation.RS);
        related.ParamByName("bIDKA").SetAsInteger(relation.IDKA);
        // A pair whose other card no longer exists is left out, so the list can be shorter than
        // the number of pairs.
        if (!IsRow(related.Execute()))
            continue;
        const auto text = [&](const char* column) { return Variant(related.FieldByName(column).GetAsString()); };
        const auto flag = [&](const char* column) { return Variant(related.FieldByName(column).AsBoolean()); };
        list.AppendRow({text("RS"), related.FieldByName("IDKA").AsInteger(), text("KDSK"), flag("FLSPKA"),
                        text("TIKA1"), flag("FLSPPV"), text("TIKA0"), flag("FLKASL"), text("CNSK"), text("PNKA"),
                        text("KDMJ"), text("CK"), text("NZKA"), relation.Koef, std::string(1, relation.Side)});
    }
    related.SetOpen(false);
    // Runs after the rows are appended; HasRows needs the list active, and it decides whether
    // "Oprava" is enabled.
    list.Execute();
    btnOprava->SetEnabled(HasRows());
    grKa2->Populate();
}

// The order of the tests matters: before Init there is no FList to ask.
bool TfrmOPrepKf::HasRows() const { return FList && FList->Query->Active && FList->Query->RowCount() > 0; }

void TfrmOPrepKf::btnOpravaClick(TObject*) {
    if (!HasRows())
        return;
    const std::string warning = std::string("POZOR!") + "\n\r" +
                                "Změna koeficientu MJ může vyvolat změny stavů řádků již vypořádaných!" + "\n\r" +
                                "Přejete si přesto pokračovat? Ano/Ne?";
    if (ShowMessageDlg(warning, "", TMsgDlgType::mtWarning, 2, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    TQueryMemOnly& list = *FList->Query;
    // The grid's row is refreshed before the fields are read, and they are copied into locals
    // because LoadRelations clears the list later.
    grKa2->RefreshCurrentRow();
    const int row = list.RowNo;
    const std::string side = list.FieldByName("SM").GetAsString();
    const std::string rs = list.FieldByName("RS").GetAsString();
    const int idka = list.FieldByName("IDKA").AsInteger();
    const double oldKoef = list.FieldByName("KOEF").AsFloat();
    // The pair goes to the editor as it is stored: card 1 is RS1/IDKA1, so
    // that the update finds the selected relation and the coefficient reads
    // as MJ karty 2 / MJ karty 1.
    std::string rs1, rs2;
    int idka1 = 0, idka2 = 0;
    // Example: with source card 9 and listed card 5 marked 'L', card 5 goes out as card 1 and card
    // 9 as card 2. A blank or unknown mark stops here, since the order of the pair cannot be told.
    if (side == "L") {
        rs1 = rs, idka1 = idka, rs2 = FRS, idka2 = FIDKA;
    } else if (side == "R") {
        rs1 = FRS, idka1 = FIDKA, rs2 = rs, idka2 = idka;
    } else {
        ShowErrorMessage("Chyba směru!!! ", "");
        return;
    }
    double koef = oldKoef;
    // The editor takes IDKA2 before IDKA1. The choice about recalculating documents comes up after
    // OK and when the coefficient differs from the old one after rounding.
    if (ShowCoefficientEditor(1, side[0], rs1, koef, idka2, idka1, rs2) && !SameRoundedFloat(koef, oldKoef))
        ShowRecalcDocumentsChoice(side[0], FRS, rs, idka, FIDKA);
    LoadRelations();
    // RowNo counts from 1 and FetchRow from 0, so row 3 is fetched again as 2. If the list has
    // become shorter than that, the position is not restored.
    if (row >= 1 && FList->Query->RowCount() >= row)
        FList->Query->FetchRow(row - 1);
}

void ShowCardCoefficients(const std::string& RS, int IDKA) {
    TUniquePtr<TfrmOPrepKf> form(Create<TfrmOPrepKf>(Application->MainForm()));
    form->Init(RS, IDKA);
    form->ShowModal();
}
