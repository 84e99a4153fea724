/*
 * Lists the marks of one table and series on a two-page dialog, where the user can rename or block
 * a mark, or pick one and return its number. Buttons, double click, Enter, tab changes and fetched
 * rows all end in SetPhase, which decides what the event means from the state held in FPhase. That
 * state is only ever 0 or 1; the codes 2 to 4 are events. Going from 1 to 0 saves the edit, so
 * cancelling has to clear the state first. The list is reopened after each save, and its record
 * positions serve as mark numbers throughout.
 */
#include "fOznType.h"

#include "ActionCode.h"
#include "BtnActionCode.h"
#include "CGDataS.h"
#include "CGDbGrid.h"
#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cOznGrid.h"
#include "cQueryG.h"

#include <stdexcept>

namespace {

// The top of 4 and height of 25 centre the button in the panel of height 33. An empty hint leaves
// hints switched off.
TKelSpeedButton* AddButton(TWinControl* Parent, TBtnActionCode Kind, int Left, int Width, const std::string& Hint) {
    auto* Button = new TKelSpeedButton(Parent);
    Button->SetParent(Parent);
    Button->SetActionCode(Kind);
    Button->SetBounds(Left, 4, Width, 25);
    if (!Hint.empty()) {
        Button->SetHint(Hint);
        Button->SetShowHint(true);
    }
    return Button;
}

bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

}  // namespace

// Creates and wires the controls but runs no SQL; that waits for FormShow. Mark is written through
// the pointer when the user picks, so the caller's variable must outlive the dialog.
TfrmOznType::TfrmOznType(TComponent* AOwner, const std::string& Table, const std::string& RD, int RR, int Count,
                         TCustomImageList* Images, int* Mark)
    : TFrmBase(AOwner, kIdm), FTable(Table), FRD(RD.empty() ? "__" : RD), FRR(RR), FCount(Count), FImages(Images),
      FMark(Mark) {
    SetCaption("Označování");
    SetBorderStyle(bsDialog);
    SetBounds(Left(), Top(), 294, 398);

    pnButtons = new TPanel(this);
    pnButtons->SetParent(this);
    pnButtons->SetAlign(alBottom);
    pnButtons->SetHeight(33);
    pnButtons->SetCaption("");
    btnHelp = AddButton(pnButtons, TBtnActionCode::bacHelp, 4, 33, "Nápověda <F1>");
    btnOk = AddButton(pnButtons, TBtnActionCode::bacOK_bmp, 40, 75, "<Ctrl>+<Enter>");
    btnStorno = AddButton(pnButtons, TBtnActionCode::bacStornoBmp, 118, 75, "<Esc>");
    btnOprava = AddButton(pnButtons, TBtnActionCode::bacOprava, 0, 75, "");
    btnOprava->SetCaption("Op&rava");
    // The left edge depends on the button's own width, so the 0 given at creation is replaced
    // here, leaving 4 pixels to the right edge.
    btnOprava->SetLeft(ClientWidth() - btnOprava->Width() - 4);

    TabSheet = new TPageControl(this);
    TabSheet->SetParent(this);
    TabSheet->SetAlign(alClient);
    pgSeznam = new TTabSheet(this);
    pgSeznam->SetPageControl(TabSheet);
    pgSeznam->SetCaption("Seznam");
    pgDetail = new TTabSheet(this);
    pgDetail->SetPageControl(TabSheet);
    pgDetail->SetCaption("Detail");

    Grid = CreateMarkListGrid(this, pgSeznam,
                              {{"CSOZ", TActionCode::acCSOZ, 44},
                               {"NZOZ", TActionCode::acNZOZ, 141},
                               {"JMUZ_VLOZ", TActionCode::acJMUZ_VLOZ, 83}});
    Grid->SetOptions(TGridOptions_(Grid->Options()).Include(goRowSelect));
    Grid->SetGuptaOptions({goFeedbackFetch, goDataSetUpdate, goForgetRows});

    bvCislo = new TBevel(this);
    bvCislo->SetParent(pgDetail);
    bvCislo->SetBounds(8, 8, 268, 105);
    lblCislo = new TLabel(this);
    lblCislo->SetParent(pgDetail);
    lblCislo->SetBounds(20, 20, 40, 13);
    lblCislo->SetCaption("Číslo:");
    lblCSOZ = new TLabel(this);
    lblCSOZ->SetParent(pgDetail);
    lblCSOZ->SetBounds(80, 20, 40, 13);
    lblNazev = new TLabel(this);
    lblNazev->SetParent(pgDetail);
    lblNazev->SetBounds(20, 48, 40, 13);
    lblNazev->SetCaption("Název");
    edNZOZ = new TGuptaEdit(this);
    edNZOZ->SetName("edNZOZ");
    edNZOZ->SetParent(pgDetail);
    edNZOZ->SetBounds(80, 44, 185, 21);
    edNZOZ->SetActionCode(TActionCode::acNZOZ);
    chkVLOZ = new TCheckBox(this);
    chkVLOZ->SetParent(pgDetail);
    chkVLOZ->SetBounds(80, 76, 97, 17);
    chkVLOZ->SetCaption("Blokovat");

    Database = std::make_unique<TKelDatabase>(nullptr);
    Query = std::make_unique<TGuptaQuery>(nullptr);
    // A second query runs the UPDATE, so that Query can keep the list open meanwhile.
    QueryUpdate = std::make_unique<TGuptaQuery>(nullptr);
    QueryUpdate->CursorPreservation = false;
    QueryUpdate->SetResultSetMode(false);
    // Both queries must share this database: SaveType executes on QueryUpdate but commits through
    // Query.
    Query->SetDatabase(Database.get());
    QueryUpdate->SetDatabase(Database.get());
    DataSource = CreateUnique<TGuptaDataSource>(nullptr);
    DataSource->SetQuery(Query.get());
    Grid->SetDataSource(DataSource.get());
    edNZOZ->SetDataSource(DataSource.get());

    // These buttons share one handler, which tells them apart by Sender. Help stays out of it and
    // so never changes the phase.
    for (TKelSpeedButton* Button : {btnOk, btnStorno, btnOprava})
        Button->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
    btnHelp->OnClick = [this](TObject*) { ShowHelp(); };
    Grid->OnDblClick = [this](TObject* Sender) { ButtonClick(Sender); };
    // Each fetched row refreshes the detail page, which keeps the label, check box and ownership
    // flag in step with the current record.
    DataSource->OnRowFetched = [this](TGuptaDataSource*) { SetPhase(4); };
    // Returning to the list tab during an edit saves it, just as OK does. If the user only looked
    // at the detail page, FPhase is still 0 and nothing is written.
    TabSheet->OnChange = [this](TObject*) {
        if (TabSheet->ActivePage() == pgSeznam && FPhase == 1)
            SetPhase(0);
    };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
}

TfrmOznType::~TfrmOznType() {
    // Both bound controls must drop the data source before it is freed below.
    Grid->SetDataSource(nullptr);
    edNZOZ->SetDataSource(nullptr);
    DataSource.reset();
}

int TfrmOznType::CurrentUser() {
    int User = 0;
    std::string UserName;
    Config()->GetUser(User, UserName);
    return User;
}

// Turns the query's 1-based RowNo into a 0-based record, which here is also the mark number.
int TfrmOznType::CurrentRecord() const { return Query->RowNo - 1; }

void TfrmOznType::GetHelpIdm(int& HelpIdm) { HelpIdm = 317; }

void TfrmOznType::GetPosOptions(bool& Enabled, int& Id) {
    Enabled = true;
    GetHelpIdm(Id);
}

// The keyboard goes through the same button clicks as the mouse, so ButtonClick and its row
// refresh run in both cases.
void TfrmOznType::OkAction() { btnOk->Click(); }
void TfrmOznType::CancelAction() { btnStorno->Click(); }

void TfrmOznType::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    DataSource->SetQuery(nullptr);
    std::string Catalogue;
    Config()->PhysicalTableName("SEOZ", FRR, Catalogue);
    Query->SetSQL("SELECT Count(*) AS POCET FROM " + Catalogue + " WHERE NZTB=:1 AND RD=:2");
    Query->Prepare();
    Query->ParamByNumber(1).SetAsString(FTable);
    Query->ParamByNumber(2).SetAsString(FRD);
    const int Count = IsRow(Query->Execute()) ? Query->FieldByName("POCET").AsInteger() : 0;
    // A surplus of rows takes this path too and ends in the exception of CreateMissingTypes.
    if (Count == 0 || Count != FCount)
        CreateMissingTypes(Count);
    // The list comes first because SetPhase(0) reads FOwnMark and the check box, which
    // RecordFetched fills. FPhase is still 0 here, so no save is triggered.
    OpenList();
    SetPhase(0);
    if (*FMark >= 0 && *FMark < Query->RowCount())
        Query->FetchRow(*FMark);
}

// From is the number of rows found and serves only for the check below. With marks 0 to 4 and 7
// present, From is 6; starting the inserts at 6 would leave out the missing 5.
void TfrmOznType::CreateMissingTypes(int From) {
    if (From >= FCount)
        throw std::runtime_error("Error počtu označování");
    std::string Catalogue;
    Config()->PhysicalTableName("SEOZ", FRR, Catalogue);
    Query->SetSQL("INSERT INTO " + Catalogue + "(NZTB,RD,CSOZ) VALUES(:1,:2,:3)");
    Query->Prepare();
    Query->ParamByNumber(1).SetAsString(FTable);
    Query->ParamByNumber(2).SetAsString(FRD);
    // Every number is tried: rows of other numbers than 0 .. From - 1 may
    // hold some of them, and those inserts fail as duplicates.
    for (int Number = 0; Number < FCount; ++Number) {
        Query->ParamByNumber(3).SetAsInteger(Number);
        try {
            Query->Execute();
        } catch (const ESql805&) {
            // The mark exists already.
        }
    }
    // Reached only if each insert succeeded or failed as a duplicate; another error leaves the
    // method before the commit.
    Query->Commit();
}

// Used both at start and after a save. The outer join keeps marks without an owner in the list,
// with an empty JMUZ_VLOZ. Since positions stand for mark numbers, the numbers must run from 0
// without gaps, and the order by CSOZ must stay.
void TfrmOznType::OpenList() {
    std::string Catalogue;
    Config()->PhysicalTableName("SEOZ", FRR, Catalogue);
    // The outer join in the form both engines read; record n must be mark n
    // (the glyphs, the pick and the save rely on it).
    const std::string Sql = "SELECT CSOZ,NZOZ,JMUZ as JMUZ_VLOZ,IDUZ FROM " + Catalogue +
                            " left outer join SEUZ on VLOZ=IDUZ WHERE NZTB=:1 AND RD=:2 ORDER BY CSOZ";
    // After a save the source is still attached, so it is taken off while the statement is
    // replaced and run.
    DataSource->SetQuery(nullptr);
    Query->SetSQL(Sql);
    Query->Prepare();
    Query->ParamByNumber(1).SetAsString(FTable);
    Query->ParamByNumber(2).SetAsString(FRD);
    Query->Execute();
    DataSource->SetQuery(Query.get());
    // Record n is mark n: each row shows the glyph of its record.
    Grid->OnGetMark = [this](TObject*, int ARow, bool& Marked, int& ImageIndex) {
        // Heading rows have no record and so get no glyph.
        if (ARow < Grid->FixedRows())
            return;
        Marked = true;
        ImageIndex = Grid->GridRowToRecNo(ARow);
    };
    Grid->SetMarkImages(FImages);
    Grid->Populate();
}

// An empty JMUZ_VLOZ means the mark is free. Otherwise the owner's number is compared as text with
// the current user, for example "12" with 12 turned into "12". The edit button is touched only in
// phase 0, because it must stay disabled during an edit.
void TfrmOznType::RecordFetched() {
    lblCSOZ->SetCaption(Query->FieldByName("CSOZ").GetAsString());
    if (!Query->FieldByName("JMUZ_VLOZ").GetAsString().empty()) {
        chkVLOZ->SetChecked(true);
        FOwnMark = Query->FieldByName("IDUZ").GetAsString() == std::to_string(CurrentUser());
        if (FPhase == 0)
            btnOprava->SetEnabled(FOwnMark);
    } else {
        chkVLOZ->SetChecked(false);
        FOwnMark = false;
        if (FPhase == 0)
            btnOprava->SetEnabled(true);
    }
}

void TfrmOznType::SetPhase(int P) {
    switch (P) {
    case 0:
        // The save runs while FPhase is still 1, so rows fetched by its reload leave the edit
        // button alone. If it throws, the dialog stays in the edit phase.
        if (FPhase == 1)
            SaveType();
        TabSheet->SetActivePage(pgSeznam);
        // A mark can be edited if it is free or blocked by the current user.
        btnOprava->SetEnabled(FOwnMark || !chkVLOZ->Checked());
        edNZOZ->SetReadOnly(true);
        edNZOZ->SetParentColor(true);
        chkVLOZ->SetEnabled(false);
        FPhase = 0;
        break;
    case 1:
        TabSheet->SetActivePage(pgDetail);
        btnOprava->SetEnabled(false);
        FPhase = 1;
        edNZOZ->SetReadOnly(false);
        edNZOZ->SetColor(clWindow);
        chkVLOZ->SetEnabled(true);
        break;
    case 2:
        // OK picks only from the list state. During an edit it skips this block, and SetPhase(0)
        // below saves and returns to the list, so picking takes a second OK.
        if (FPhase == 0) {
            *FMark = CurrentRecord();
            SetModalResult(mrOk);
        }
        SetPhase(0);
        break;
    case 3:
        if (FPhase == 1) {
            // Storno leaves the edit without its changes.
            FPhase = 0;
            // With FPhase already 0, the closing SetPhase(0) skips the save. The name is read back
            // from the record and RecordFetched restores the check box.
            edNZOZ->ShowField(DataSource.get());
            RecordFetched();
        } else if (TabSheet->ActivePage() == pgSeznam) {
            // Storno closes the dialog only from the list; on a detail page that is merely being
            // viewed it just goes back to the list.
            SetModalResult(mrCancel);
        }
        SetPhase(0);
        break;
    case 4:
        RecordFetched();
        break;
    default:
        break;
    }
}

void TfrmOznType::ButtonClick(TObject* Sender) {
    // The query comes onto the highlighted row before the grid's feedback
    // would move it: the pick, the detail and the save all take that mark.
    Grid->RefreshCurrentRow();
    // The grid as Sender stands for OK: double click and Enter both arrive that way.
    if (Sender == btnOprava)
        SetPhase(1);
    else if (Sender == btnStorno)
        SetPhase(3);
    else if (Sender == btnOk || Sender == Grid)
        SetPhase(2);
}

// Writes the name and the block of the highlighted mark, then reloads the list. The control values
// are bound before the reload, because fetching rows resets the check box.
void TfrmOznType::SaveType() {
    const int Remembered = CurrentRecord();
    std::string Catalogue;
    Config()->PhysicalTableName("SEOZ", FRR, Catalogue);
    // The parameters are bound by number, so it does not matter that :4 and :5 come first in the
    // text.
    QueryUpdate->SetSQL(" UPDATE " + Catalogue + " SET NZOZ=:4,VLOZ=:5  WHERE NZTB=:1 AND RD=:2" + " AND CSOZ=:3");
    QueryUpdate->Prepare();
    QueryUpdate->ParamByNumber(1).SetAsString(FTable);
    QueryUpdate->ParamByNumber(2).SetAsString(FRD);
    // The grid row's record number is used directly as CSOZ, which holds only while record n is
    // mark n.
    QueryUpdate->ParamByNumber(3).SetAsInteger(Grid->GridRowToRecNo(Grid->Row()));
    QueryUpdate->ParamByNumber(4).SetAsString(edNZOZ->Text());
    // No owner is NULL: an empty text is no user number.
    QueryUpdate->ParamByNumber(5).SetValue(chkVLOZ->Checked() ? std::to_string(CurrentUser()) : std::string(),
                                           dtInteger);
    QueryUpdate->Execute();
    Query->Commit();
    // Reopening loses the position, so the record remembered at the top is fetched again
    // afterwards.
    OpenList();
    if (Remembered >= 0)
        Query->FetchRow(Remembered);
}

// The base handler runs first and takes Key by reference, so only an Enter that it leaves in Key
// counts as OK. During an edit that means save, not pick.
void TfrmOznType::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    TFrmBase::FormKeyDown(Sender, Key, Shift);
    // The base form moved the focus on Enter unless the grid keeps it.
    if (Key == VK_RETURN)
        ButtonClick(Grid);
}

// Any result other than mrOk becomes mrCancel. Mark is written only on a pick, so after a cancel
// it keeps its old value.
int ShowOznType(const std::string& Table, const std::string& RD, int RR, int& Mark, TCustomImageList* Images,
                int Count) {
    TUniquePtr<TfrmOznType> Form(Create<TfrmOznType>(nullptr, Table, RD, RR, Count, Images, &Mark));
    return Form->ShowModal() == mrOk ? mrOk : mrCancel;
}
