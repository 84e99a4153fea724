// Tvlkar: the frame's controls, its columns, its setup and its events.

#include "vlkar.h"

#include "ActionCode.h"
#include "BtnActionCode.h"
#include "CGDataS.h"
#include "CGDbGrid.h"
#include "CGuptaEd.h"
#include "Forms.h"
#include "Grids__gcolumn.h"
#include "KelLook.h"
#include "KelSpeedButton.h"
#include "Menus.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "Timers.h"
#include "cCfgGrd.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cMQuery.h"
#include "cOzn.h"
#include "cQueryG.h"
#include "fFind.h"
#include "uCfgDef_params.h"
#include "uPravo.h"
#include "uQueryDf.h"
#include "uSqlClause.h"

#include <chrono>

// Builds the stock-card list frame and handles its events: a grid over a memory query, and a
// bottom panel with the series edit, the archive switch, the buttons and the totals. The
// constructor creates and connects the controls; Setup follows once the frame has a parent, and
// adds the colours, the column layouts and the query's dialogs. Row changes reach the host through
// Timer1, while CountTimer counts the rest of the result in short turns. FRS, the series shown, is
// shared by the list, the row marks, the layouts and the long-text query. The factories may be
// empty and are tested before use.
TCardFilterFormFactory CardFilterFormFactory;
TCardFilterHelpProc CardFilterHelpProc;
TCardLongTextWindowFactory CardLongTextWindowFactory;

namespace {

// The run-time columns in their order.
const char* const kColumns[] = {
    "KDSK",   "TIKA0", "TIKA1", "CNSK", "FLSPKA", "FLMUKA", "NZKA",   "KDMJ",  "KZMJ",  "KZFH",    "IDKA",
    "OZ",     "CK",    "PNKA",  "PRUMCE", "FLKASL", "MISAMJ", "MXSAMJ", "MJNDMI", "ST",    "ZA",      "AK",
    "KDZE",   "KDKONO", "STZN", "KDKR", "HMNE",   "HMOB",   "HMBR",   "ROOB",  "RODE",  "ROSI",    "ROVY",
    "KFMJIS", "UC",    "SKREPO", "ATPPT", "INOD",  "INPN",   "MJOBJ",  "MJVCOBJ", "FLOR",
};
// Ties the table to 42 names, so a column added or dropped by accident does not compile.
static_assert(std::size(kColumns) == 42);

constexpr int kBottomHeight = 56;
// The count of the list's rows goes on in slices of about kCountSlice
// between turns of the message loop, so that input is not held up.
constexpr int kCountPause = 1;
constexpr auto kCountSlice = std::chrono::milliseconds(15);
// The clock is looked at after a step of 256, so a turn may run past its 15 ms by the time of one
// step.
constexpr int kCountStep = 256;

}  // namespace

Tvlkar::Tvlkar(TComponent* AOwner) : TPanel(AOwner) {
    SetName("vlkar");
    SetCaption("");
    SetBevelOuter(bvNone);
    SetBounds(0, 0, 640, 400);

    pnBottom = PlaceControl<TPanel>(this, this, "pnBottom", 0, 400 - kBottomHeight, 640, kBottomHeight);
    pnBottom->SetAlign(alBottom);
    pnBottom->SetCaption("");
    lbRS = PlaceControl<TLabel>(this, pnBottom, "lbRS", 4, 4, 20, 14);
    lbRS->SetCaption("RS");
    edRS = PlaceControl<TGuptaEdit>(this, pnBottom, "edRS", 4, 20, 32, 21);
    edRS->SetActionCode(TActionCode::acRS);
    chkARCH = PlaceControl<TCheckBox>(this, pnBottom, "chkARCH", 44, 22, 130, 17);
    chkARCH->SetCaption("Zobr. archivované karty");
    // The buttons as wide as their kinds' captions, between the check box and
    // the totals, also in the 595-pixel source card picker.
    btnHledej = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnHledej", 176, 18, 36, 25);
    btnHledej->SetActionCode(TBtnActionCode::bacHledej);
    btnOmez = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnOmez", 214, 18, 49, 25);
    btnOmez->SetActionCode(TBtnActionCode::bacOmez);
    btnRazeni = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnRazeni", 265, 18, 41, 25);
    btnRazeni->SetActionCode(TBtnActionCode::bacRazeni);
    btnNajdi = PlaceControl<TKelSpeedButton>(this, pnBottom, "btnNajdi", 308, 18, 31, 25);
    btnNajdi->SetActionCode(TBtnActionCode::bacNajdi);
    // In a 595-pixel frame the totals begin at 595 - 250 = 345, and btnNajdi ends at 308 + 31 =
    // 339, so the two do not overlap.
    pnSum = PlaceControl<TPanel>(this, pnBottom, "pnSum", 640 - 250, 0, 250, kBottomHeight);
    pnSum->SetAlign(alRight);
    pnSum->SetBevelOuter(bvNone);
    pnSum->SetCaption("");
    lbSumKZMJ = PlaceControl<TLabel>(this, pnSum, "lbSumKZMJ", 4, 4, 110, 14);
    lbSumKZMJ->SetCaption("Kon.st.MJ");
    edSumKZMJ = PlaceControl<TEdit>(this, pnSum, "edSumKZMJ", 4, 20, 115, 21);
    lbSumKZFH = PlaceControl<TLabel>(this, pnSum, "lbSumKZFH", 126, 4, 110, 14);
    lbSumKZFH->SetCaption("Kon.zů.FH");
    edSumKZFH = PlaceControl<TEdit>(this, pnSum, "edSumKZFH", 126, 20, 115, 21);

    pnGrid = PlaceControl<TPanel>(this, this, "pnGrid", 0, 0, 640, 400 - kBottomHeight);
    pnGrid->SetAlign(alClient);
    pnGrid->SetBevelOuter(bvNone);
    pnGrid->SetCaption("");
    grdKar = PlaceControl<TGDbGrid>(this, pnGrid, "grdKar", 0, 0, 640, 400 - kBottomHeight);
    grdKar->SetAlign(alClient);
    grdKar->SetFixedCols(1);
    grdKar->SetFixColWidth(11);
    grdKar->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goColMoving,
                        goRowSelect, goAlwaysShowSelection});
    grdKar->SetGuptaOptions({goFeedbackFetch, goDataSetUpdate, goForgetRows});
    grdKar->SetMaxFetchRows(40);
    // Called by hand because the grid is built in code: Loaded is otherwise called when a
    // component is read from a form resource. It therefore follows the property settings above.
    grdKar->Loaded();

    PopupMenu1 = Create<TPopupMenu>(this);
    auto* format = Create<TMenuItem>(this);
    format->SetCaption("Formát řádků");
    format->SetShortCut(scCtrl | 'F');
    // FLayouts is null until Setup has run, and the shortcut does nothing before that.
    format->OnClick = [this](TObject*) {
        if (FLayouts)
            FLayouts->EditLayout();
    };
    PopupMenu1->Items()->Add(format);
    popHledej = Create<TPopupMenu>(this);
    const char* const searches[] = {"Hledej v přehledu karet", "Hledej v textu  informace pro odběratele",
                                    "Hledej v textu interní poznámka"};
    for (int i = 0; i < 3; ++i) {
        auto* item = Create<TMenuItem>(this);
        item->SetCaption(searches[i]);
        // The index is captured by value, since the loop variable is gone when the item is
        // clicked. Item 0 searches the grid; items 1 and 2 become 0 for INOD and 1 for INPN.
        item->OnClick = [this, i](TObject*) {
            if (i == 0)
                SearchInList();
            else
                OpenLongTextSearch(i - 1);
        };
        popHledej->Items()->Add(item);
    }
    Timer1 = Create<TTimer>(this);
    // Both timers start switched off: Timer1 waits for a row change, CountTimer for an opened
    // list.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(kRowChangePause);
    Timer1->SetOnTimer([this](TObject* Sender) { Timer1Timer(Sender); });
    CountTimer = Create<TTimer>(this);
    CountTimer->SetEnabled(false);
    CountTimer->SetInterval(kCountPause);
    CountTimer->SetOnTimer([this](TObject* Sender) { CountTimerTimer(Sender); });

    // The list query, its data source, the row marks and the work pair.
    FDatabase = std::make_unique<TKelDatabase>(nullptr);
    FList = Create<TMemQuery>(this);
    FList->SetDatabase(FDatabase.get());
    FList->CursorPreservation = true;
    FList->SetResultSetMode(true);
    FSource = Create<TGuptaDataSource>(this);
    FSource->SetQuery(FList);
    FOzn = Create<TOzn>(this);
    FOzn->SetTableName("SKLKARS");
    // The callbacks read FRS when they are called, so the marks follow a change of series without
    // being set up again.
    FOzn->OnConfigParam = [this](TObject*, int& Idm, std::string& DE, int& RR, std::string& RD, std::string& Op) {
        OznKarConfigParam(Idm, DE, RR, RD, Op);
    };
    // Marking all rows takes the cards of the listed series, and the list
    // read again afterwards gets its series bound.
    FOzn->OnAddWhere = [this](TObject*, std::string& Where) { Where = "RS=" + SqlStringLiteral(FRS); };
    FOzn->OnBindBeforeE = [this](TObject*) { FList->ParamByName("bRS").SetAsString(FRS); };
    FWork = std::make_unique<TqrWrk>();
    CreateColumns();
    FOzn->SetGrid(grdKar);
    grdKar->SetDataSource(FSource);

    grdKar->OnRecordChanged = [this](TObject* Sender) { grdKarRecordChanged(Sender); };
    grdKar->OnDblClick = [this](TObject* Sender) { grdKarDblClick(Sender); };
    grdKar->OnInternalAfterFetch = [this](TObject* Sender, int ARow) { grdKarInternalAfterFetch(Sender, ARow); };
    grdKar->OnBeforeFillRect = [this](TObject* Sender, int ACol, int ARow, TRect, TCanvas* Canvas) {
        grdKarBeforeFillRect(Sender, ACol, ARow, Canvas);
    };
    edRS->OnValidateOk = [this](const std::string& Text, bool Validating) { edRSValidateOk(Text, Validating); };
    chkARCH->OnClick = [this](TObject* Sender) { chkARCHClick(Sender); };
    btnHledej->OnClick = [this](TObject* Sender) { btnHledejClick(Sender); };
    btnOmez->OnClick = [this](TObject* Sender) { btnOmezClick(Sender); };
    btnRazeni->OnClick = [this](TObject* Sender) { btnRazeniClick(Sender); };
    btnNajdi->OnClick = [this](TObject* Sender) { btnNajdiClick(Sender); };
}

Tvlkar::~Tvlkar() {
    try {
        // The windows were given FList when they were created, so the visible ones are closed
        // while the list still exists.
        for (TForm*& window : FSearchWindows)
            if (window && window->Visible())
                window->Close();
        FWork.reset();
        if (FLayouts) {
            // The layout is saved while the grid still has its columns and FRS still names the
            // series that GridLayoutParams passes on.
            FLayouts->SaveLayout();
            FreeAndNil(FLayouts);
        }
        // The grid and the marks let go of the data before the cursor is closed. FDatabase is a
        // member and outlives this body, so the list is closed while its database still exists.
        grdKar->SetDataSource(nullptr);
        FOzn->SetGrid(nullptr);
        FList->SetOpen(false);
    } catch (const std::exception&) {
        // A destructor never throws: the layout or the cursor is lost.
    }
}

void Tvlkar::CreateColumns() {
    std::vector<TGridGColumn*> columns;
    int index = 0;
    for (const char* field : kColumns) {
        // The running index gives the column its place, so the order of kColumns is the initial
        // order in the grid.
        TGridGColumn* column = TGridGColumn::CreateForGrid(this, grdKar, field, index++);
        column->SetCodeListEnabled(false);
        column->ReadOnly = true;
        const std::string name = field;
        // With no field name these two columns are also left out of SearchInList, which passes
        // over empty names.
        if (name == "INOD" || name == "INPN") {
            // Filled by the after-fetch handler, not from the query.
            column->FieldName.clear();
            (name == "INOD" ? FColINOD : FColINPN) = column;
        } else if (name == "OZ" || name == "FLOR") {
            // Both columns stay in the grid though they are hidden: the text of FLOR decides the
            // row colour in grdKarBeforeFillRect.
            column->SetVisibleField(false);
            column->Configure = false;
            (name == "OZ" ? FColOZ : FColFLOR) = column;
        }
        columns.push_back(column);
    }
    grdKar->AssignColumns(columns);
    // Both pointers are used without a test, so OZ and FLOR have to stay in kColumns.
    FColOZ->SetVisible(false);
    FColFLOR->SetVisible(false);
}

void Tvlkar::Setup() {
    TWinControl* parent = Parent();
    // Without a parent the panels keep their own colours; the rest of the setup runs all the same.
    if (parent) {
        const TColor colour = parent->Color();
        for (TPanel* panel : {static_cast<TPanel*>(this), pnGrid, pnBottom, pnSum})
            panel->SetColor(colour);
    }
    grdKar->SetColor(pnGrid->Color());
    for (TEdit* total : {edSumKZMJ, edSumKZFH}) {
        total->SetReadOnly(true);
        total->SetTabStop(false);
        total->SetColor(pnBottom->Color());
    }
    // The layouts are created once, so a second call of Setup renews the colours, handlers and
    // rights but keeps the layout object.
    if (!FLayouts) {
        FLayouts = new TNewCfgGrid(nullptr);
        // The handler is in place before InitLayout, so the layouts can ask for their parameters
        // from the start.
        FLayouts->OnInit = [this](PIDG& IDG, int& Idm, std::string& Dre, int& Year, std::string& Rada,
                                  std::string& KOp, TCfgGridStatus) { GridLayoutParams(IDG, Idm, Dre, Year, Rada, KOp); };
        FLayouts->SetGrid(grdKar);
        grdKar->SetLayouts(FLayouts);
        FLayouts->InitLayout();
    }
    FList->OnFiltrCreate = [this](TObject* Sender, TForm*& Form, std::string& Where, int& Count, std::string& Info) {
        CreateFilterForm(Sender, Form, Where, Count, Info);
    };
    FList->OnSortCreate = [this](TObject* Sender, TForm*& Form, std::string& OrderBy, std::string& SortInfo) {
        CreateSortForm(Sender, Form, OrderBy, SortInfo);
    };
    FList->OnGridPopulate = [this](TObject*, TQueryProcType) { grdKar->Populate(); };
    grdKar->SetPopupMenu(PopupMenu1);
    std::string series;
    Config()->GetStockSeries(series);
    // The right is asked for the configured stock series, not for FRS. Without it the user cannot
    // type another series, but the host can still open one through OpenSeries.
    const bool mayChange = HasRight(15, "RS", {Config()->GetCompanyId(), series, Config()->GetWorkstationId()});
    edRS->SetReadOnly(!mayChange);
    edRS->SetTabStop(mayChange);
    // Hidden once more after the layouts have been set up.
    FColFLOR->SetVisible(false);
    chkARCH->SetColor(GetDefaultHighlightColor());
}

void Tvlkar::GridLayoutParams(PIDG& IDG, int& Idm, std::string& Dre, int& Year, std::string& Rada,
                              std::string& KOp) {
    // The layout belongs to the series and to the fixed year 70, so it does not change with the
    // accounting year, unlike the row marks below.
    IDG = &IDG1;
    Idm = kIdm;
    Dre = "SKL";
    Year = kLayoutYear;
    Rada = FRS;
    KOp.clear();
}

void Tvlkar::OznKarConfigParam(int& Idm, std::string& DE, int& RR, std::string& RD, std::string& Op) {
    Idm = kIdm;
    DE = "KAR";
    // The marks take the year in two digits: 2024 gives 24.
    RR = Config()->GetAccountingYear() % 100;
    RD = FRS;
    Op.clear();
}

int Tvlkar::CurrentIDKA() {
    // A closed or empty list has no current card; the -1 also tells OpenSeries not to look for
    // one.
    if (!FList->Active || !FList->HasRow(0))
        return -1;
    // The grid's current row is refreshed before the field is read, so that IDKA belongs to that
    // row.
    grdKar->RefreshCurrentRow();
    return FList->FieldByName("IDKA").AsInteger();
}

void Tvlkar::GetCurrentCard(std::string& RS, int& IDKA) {
    RS = FRS;
    IDKA = CurrentIDKA();
}

void Tvlkar::grdKarRecordChanged(TObject*) {
    // Switching off and on restarts the pause. Row changes at 0, 300 and 600 ms lead to one report
    // at about 1400 ms, so fast scrolling does not make the host load every card passed.
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
}

void Tvlkar::Timer1Timer(TObject*) {
    // Stopped before the callback, so the timer fires once per pause even when the host's work
    // takes longer than 800 ms.
    Timer1->SetEnabled(false);
    if (OnCardChanged)
        OnCardChanged(FRS, CurrentIDKA());
}

void Tvlkar::CountTimerTimer(TObject*) {
    // The timer is off unless the count has to go on. When CountRowsAhead reports true the loop
    // ends and the timer stays off.
    CountTimer->SetEnabled(false);
    if (!FList->Active)
        return;
    const auto until = std::chrono::steady_clock::now() + kCountSlice;
    while (!FList->CountRowsAhead(kCountStep))
        if (std::chrono::steady_clock::now() >= until) {
            // The time is used up: the next turn comes through the message loop, which lets input
            // be handled in between.
            CountTimer->SetEnabled(true);
            return;
        }
}

void Tvlkar::grdKarDblClick(TObject* Sender) {
    if (OnCardPicked)
        OnCardPicked(Sender);
}

bool Tvlkar::LongTextsShown() const { return FColINOD->Visible() || FColINPN->Visible(); }

void Tvlkar::grdKarInternalAfterFetch(TObject*, int ARow) {
    // The texts cost a query for every fetched row, so they are read when at least one of the two
    // columns is visible.
    if (!LongTextsShown())
        return;
    std::string info, note;
    if (FList->Active && FList->HasRow(0))
        ReadLongTexts(FList->FieldByName("IDKA").AsInteger(), info, note);
    // The cells are written even when nothing was read, which empties what they held before.
    FColINOD->SetCellText(ARow, info);
    FColINPN->SetCellText(ARow, note);
}

void Tvlkar::ReadLongTexts(int IDKA, std::string& Info, std::string& Note) {
    TGuptaQuery& query = *FWork->Query;
    std::string table;
    Config()->PhysicalTableName("SKLKARS", -1, table);
    const std::string sql = "SELECT INOD,INPN FROM " + table + " WHERE RS=:bRS AND IDKA=:bIDKA";
    // The text is set when it differs, for instance at first use or after a change of the table
    // name. Otherwise the prepared statement is used again with new values.
    if (query.Sql != sql)
        query.SetSQL(sql);
    if (!query.IsCompiled())
        query.Prepare();
    query.ParamByName("bRS").SetAsString(FRS);
    query.ParamByName("bIDKA").SetAsInteger(IDKA);
    // The query stays open: closing it would drop the prepared statement,
    // which the next fetched row of the list asks again.
    const std::uint8_t status = query.Execute();
    // When no row comes back, Info and Note keep what the caller passed, here two empty strings.
    if (status == fsRow || status == fsRowStatus2) {
        Info = query.FieldByName("INOD").GetAsString();
        Note = query.FieldByName("INPN").GetAsString();
    }
}

void Tvlkar::grdKarBeforeFillRect(TObject*, int ACol, int ARow, TCanvas* Canvas) {
    // Fixed cells and an empty grid keep their usual colours.
    if (!grdKar->HasActiveQuery() || grdKar->Empty() || ARow < grdKar->FixedRows() || ACol < grdKar->FixedCols())
        return;
    // Archived cards, FLOR "A", get the highlight colour. A cell already painted in clHighlight
    // keeps it, so the selection stays visible.
    if (FColFLOR->GetCellText(ARow) == "A" && Canvas->Brush()->Color() != clHighlight)
        Canvas->Brush()->SetColor(GetDefaultHighlightColor());
}

void Tvlkar::edRSValidateOk(const std::string& Text, bool) {
    // A series has two characters. The comparison with FRS keeps a repeated validation of the same
    // text from reopening the list and losing the current row; the 0 asks for no particular card.
    if (Text.size() == 2 && Text != FRS)
        OpenSeries(Text, 0);
}

void Tvlkar::chkARCHClick(TObject*) {
    if (!FRS.empty())
        OpenSeries(FRS, CurrentIDKA());
}

void Tvlkar::SetDuplicateMode() {
    // Set before the box is ticked: if that runs chkARCHClick, OpenSeries must already know to
    // leave out the totals.
    FDuplicateMode = true;
    pnSum->SetVisible(false);
    chkARCH->SetChecked(true);
    grdKar->Populate();
}

void Tvlkar::btnOmezClick(TObject*) {
    FList->ExecFilterDialog();
    // The totals take their condition from the list's statement, so they are computed again after
    // the filter dialog. Sorting leaves the sums alone, hence no such call in btnRazeniClick.
    RecalcTotals();
}

void Tvlkar::btnRazeniClick(TObject*) { FList->ExecSortDialog(); }

void Tvlkar::btnNajdiClick(TObject*) { ShowQuickFind(grdKar); }

void Tvlkar::btnHledejClick(TObject*) {
    // The menu opens at the button's lower left corner, converted to screen coordinates.
    const TPoint at = btnHledej->ClientToScreen({0, btnHledej->Height()});
    popHledej->Popup(at.X, at.Y);
}

void Tvlkar::OpenLongTextSearch(int Which) {
    if (!CardLongTextWindowFactory)
        return;
    // Which must be 0 or 1, the index of the window's slot. A window is created at its first use
    // and shown again later; a null result leaves the slot empty, and the next call tries again.
    if (!FSearchWindows[Which])
        FSearchWindows[Which] = CardLongTextWindowFactory(HostForm, FList, Which == 0 ? "INOD" : "INPN",
                                                          Which == 0 ? "Informace pro odběratele" : "Interní poznámky");
    if (FSearchWindows[Which])
        FSearchWindows[Which]->Show();
}

void Tvlkar::CreateFilterForm(TObject*, TForm*& Form, std::string& Where, int& Count, std::string& Info) {
    // Form stays as the query passed it when there is no factory.
    if (!CardFilterFormFactory)
        return;
    Form = CardFilterFormFactory(this, Where, Info, FOzn, kLayoutYear, Count, FList);
    if (Form && CardFilterHelpProc)
        CardFilterHelpProc(Form, 5005);
}
