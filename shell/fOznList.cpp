/*
 * Shows a modal list of just those catalogue marks whose position holds '1' in a row's mark text.
 * Nearly all the work waits for the show event, where one shared query first counts the catalogue
 * rows, then inserts missing ones, and last runs the filtered select. The data source is taken off
 * that query before the first statement and put back only when the select has run, so the grid
 * never reads the count or the insert. The screen closes with a cancel result and passes no choice
 * back.
 */
#include "fOznList.h"

#include "ActionCode.h"
#include "BtnActionCode.h"
#include "CGDataS.h"
#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "Grids__gcolumn.h"
#include "KelSpeedButton.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "cOznGrid.h"
#include "fOznType.h"
#include "cQueryG.h"

#include <stdexcept>

namespace {

bool IsRow(std::uint8_t Status) { return Status == fsRow || Status == fsRowStatus2; }

}  // namespace

// Builds the controls and stores the arguments; no SQL runs before FormShow. Mark is kept as a
// pointer and read when the form is shown, so the caller's variable must live until then.
TfrmOznList::TfrmOznList(TComponent* AOwner, const std::string& RowMarks, const std::string& Table,
                         const std::string& RD, int RR, int Count, TCustomImageList* Images, const int* Mark)
    : TFrmBase(AOwner, TfrmOznType::kIdm), FRowMarks(RowMarks), FTable(Table), FRD(RD.empty() ? "__" : RD), FRR(RR), FCount(Count),
      FImages(Images), FMark(Mark) {
    SetCaption("Přehled označení označujících řádek");
    SetBorderStyle(bsDialog);
    SetBounds(Left(), Top(), 297, 350);

    pnButtons = new TPanel(this);
    pnButtons->SetParent(this);
    pnButtons->SetAlign(alBottom);
    pnButtons->SetHeight(33);
    pnButtons->SetCaption("");
    btnHelp = new TKelSpeedButton(pnButtons);
    btnHelp->SetParent(pnButtons);
    btnHelp->SetActionCode(TBtnActionCode::bacHelp);
    btnHelp->SetBounds(4, 4, 33, 25);
    btnHelp->SetHint("Nápověda <F1>");
    btnHelp->SetShowHint(true);
    btnStorno = new TKelSpeedButton(pnButtons);
    btnStorno->SetParent(pnButtons);
    btnStorno->SetActionCode(TBtnActionCode::bacStornoBmp);
    btnStorno->SetBounds(ClientWidth() - 79, 4, 75, 25);
    btnStorno->SetHint("<Esc>");
    btnStorno->SetShowHint(true);
    btnStorno->OnClick = [this](TObject*) { CancelAction(); };
    btnHelp->OnClick = [this](TObject*) { ShowHelp(); };

    Grid = CreateMarkListGrid(this, this,
                              {{"CSOZ", TActionCode::acCSOZ, 43},
                               {"NZOZ", TActionCode::acNZOZ, 110},
                               {"JMUZ_VLOZ", TActionCode::acJMUZ_VLOZ, 96}});
    Grid->SetParentColor(true);
    Grid->SetHideFocusRect(true);

    Work = std::make_unique<TqrWrk>();
    Work->Query->SetResultSetMode(true);
    DataSource = CreateUnique<TGuptaDataSource>(nullptr);
    DataSource->SetQuery(Work->Query.get());
    Grid->SetDataSource(DataSource.get());
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TfrmOznList::~TfrmOznList() {
    // The grid must let go of the data source before the next line frees it. Work outlives
    // DataSource here, so the query is still valid while its source is destroyed.
    Grid->SetDataSource(nullptr);
    DataSource.reset();
}

// RowNo counts from 1 and the result from 0. It is a position in the filtered list, not a mark
// number.
int TfrmOznList::CurrentRecord() const { return Work->Query->RowNo - 1; }

// The index of each '1' is the mark number. "0101" adds " AND ( CSOZ=1" at i=1 and " OR CSOZ=3" at
// i=3, then closes the bracket. Only numbers made from the index enter the SQL, never the text
// itself.
std::string TfrmOznList::MarkedFilter(const std::string& RowMarks) {
    std::string Filter;
    for (std::size_t i = 0; i < RowMarks.size(); ++i) {
        if (RowMarks[i] != '1')
            continue;
        Filter += (Filter.empty() ? " AND (" : " OR") + std::string(" CSOZ=") + std::to_string(i);
    }
    return Filter.empty() ? " AND CSOZ=-1 " : Filter + ") ";
}

void TfrmOznList::GetHelpIdm(int& HelpIdm) { HelpIdm = 468; }

void TfrmOznList::GetPosOptions(bool& Enabled, int& Id) {
    Enabled = true;
    GetHelpIdm(Id);
}

void TfrmOznList::CancelAction() { SetModalResult(mrCancel); }

void TfrmOznList::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    TGuptaQuery& Query = *Work->Query;
    DataSource->SetQuery(nullptr);
    std::string Catalogue;
    Config()->PhysicalTableName("SEOZ", FRR, Catalogue);
    Query.SetSQL("SELECT Count(*) AS POCET FROM " + Catalogue + " WHERE NZTB=:1 AND RD=:2");
    Query.Prepare();
    Query.ParamByNumber(1).SetAsString(FTable);
    Query.ParamByNumber(2).SetAsString(FRD);
    // A status without a row counts as zero, so all FCount marks are then inserted.
    const int Count = IsRow(Query.Execute()) ? Query.FieldByName("POCET").AsInteger() : 0;
    if (Count > FCount)
        throw std::runtime_error("Error počtu označování");
    if (Count < FCount) {
        Query.SetSQL("INSERT INTO " + Catalogue + "(NZTB,RD,CSOZ) VALUES(:1,:2,:3)");
        Query.Prepare();
        Query.ParamByNumber(1).SetAsString(FTable);
        Query.ParamByNumber(2).SetAsString(FRD);
        // Takes the existing rows to be 0 to Count - 1: with 14 rows and FCount 16 it inserts 14
        // and 15. Parameters 1 and 2 keep their values between the runs.
        for (int Number = Count; Number < FCount; ++Number) {
            Query.ParamByNumber(3).SetAsInteger(Number);
            Query.Execute();
        }
        Query.Commit();
    }
    // The outer join in the form both engines read.
    Query.SetSQL("SELECT CSOZ,NZOZ,JMUZ as JMUZ_VLOZ,IDUZ FROM " + Catalogue + " left outer join SEUZ on VLOZ=IDUZ" +
                 " WHERE NZTB=:1 AND RD=:2 " + MarkedFilter(FRowMarks) + " ORDER BY CSOZ");
    Query.Prepare();
    Query.ParamByNumber(1).SetAsString(FTable);
    Query.ParamByNumber(2).SetAsString(FRD);
    Query.Execute();
    DataSource->SetQuery(&Query);
    Grid->OnGetMark = [this](TObject*, int ARow, bool& Marked, int& ImageIndex) {
        if (ARow < Grid->FixedRows())
            return;
        // The list is filtered, so the glyph comes from the number shown in the first column and
        // not from the row's position: a first row showing 3 gets image 3.
        const std::string Number = Grid->GetColumn(0)->GetCellText(ARow);
        if (Number.empty())
            return;
        Marked = true;
        ImageIndex = StrToIntDef(Trim(Number), 0);
    };
    Grid->SetMarkImages(FImages);
    Grid->Populate();
    if (*FMark >= 0 && *FMark < Query.RowCount())
        Query.FetchRow(*FMark);
}

// Mark is only read, as the record to start on; the form holds it as a pointer to const.
int ShowOznList(const std::string& Table, const std::string& RD, const std::string& RowMarks, int RR, int Count,
                TCustomImageList* Images, int& Mark) {
    TUniquePtr<TfrmOznList> Form(Create<TfrmOznList>(nullptr, RowMarks, Table, RD, RR, Count, Images, &Mark));
    return Form->ShowModal();
}
