/*
 * Runs the browser window over one code list: it builds the controls, binds the list's query to
 * the grid, remembers the window's layout and keeps the search edit and the grid in step. The
 * constructor prepares the form, and FormShow then creates the overlay, binds the list and posts
 * messages to itself for the first positioning, which WndProc carries out. From then on
 * FSearchHandle means the overlay's edit; the grid's mouse events send messages to it, and it
 * moves the grid through MoveSelection and JumpSelection. FTargetRecord holds the record to go to,
 * with -1 for none, and the open list itself is shared through the environment.
 */
#include "fCisZobr.h"

#include "CGDataS.h"
#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "Grids__gcolumn.h"
#include "KelConvert.h"
#include "KelErrors.h"
#include "KelLook.h"
#include "KelMessages.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "SysUtils.h"
#include "Conversions.h"
#include "Timers.h"
#include "WinFocus.h"
#include "WinWindow.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "fCisInv.h"
#include "uCisEnv.h"
#include "uEdInter.h"
#include "uPeriods.h"
#include "uScrDf.h"
#include "uTCiseln.h"

namespace {

// A mouse button released over the frame.
constexpr UINT kNcLButtonUp = 0x00A2;

// The open list's query, or null.
TGuptaQueryZakl* ListQuery(const TCiselnikEnvironment& Environment) {
    // Null stands both for no open list and for a list without a query, so callers need a single
    // test.
    return Environment.CurrentList ? Environment.CurrentList->Query : nullptr;
}

}  // namespace

bool IsBrowserOpen() { return BrowserOpen; }

// The comparison is exact and case-sensitive, so the code must be in upper case already, as FCode
// is.
bool IsCardListCode(const std::string& Code) {
    return Code == "SKLKARS" || Code == "SKLKARSTK0" || Code == "SKLKARSTK1" || Code == "SKLKARSCK" ||
           Code == "SKLKARSNZ";
}

// Cutting to 25 characters first keeps the padding count from going below zero. The pieces are 3,
// 2, 6, 2, 2, 5 and 5 characters long: "SKLKARS" gives "SKL", "KA", "RSXXXX" and then only X's. A
// changed split would no longer find the sizes stored so far.
TBrowserLayoutKey BrowserLayoutKey(const std::string& TableCode) {
    std::string code = UpperCase(TableCode).substr(0, 25);
    code.append(25 - code.size(), 'X');
    return {code.substr(0, 3),  code.substr(3, 2),  code.substr(5, 6), code.substr(11, 2),
            code.substr(13, 2), code.substr(15, 5), code.substr(20, 5)};
}

TfZobrazeniCiselnikuA::TfZobrazeniCiselnikuA(TComponent* AOwner, TCiselnik* Ciselnik)
    : TFrmBase(AOwner, kIdm), FCiselnik(Ciselnik), FCode(UpperCase(Ciselnik->TableCode())) {
    // Has to come first, as the rest of the constructor sets up the grid, the queries and the
    // panels made here.
    BuildForm();
    // Cleared again in FormDestroy.
    BrowserOpen = true;
    TGuptaOptions options = grCiselnik->GuptaOptions();
    // Overrides the fetch option that BuildForm gave the grid, depending on how this list is
    // searched.
    if (FCiselnik->SequentialSearch())
        options.Exclude(goFeedbackFetch);
    else
        options.Include(goFeedbackFetch);
    grCiselnik->SetGuptaOptions(options);
    FTargetRecord = -1;
    FDoubleClicked = false;
    FListBound = false;
    FNotFound = 0;
    FResultKind = 0;
    TCiselnikEnvironment& environment = Environment();
    if (environment.ListNeedsRequery(FCiselnik))
        environment.InvalidateList(FCiselnik);
    FColumnNames = std::make_unique<TStringList>();
    for (TGuptaQuery* query : {qAD, qADPage, qADDOPage, qADVlastnosti, qSKL, qSKLCN, qSKLKACN, qSZDPH, qSKLMJ})
        query->SetDatabase(environment.Database.get());
    std::string module;
    environment.GetRightsModule(FCode, module);
    FBrowseAllowed = environment.CheckRight(module, 0);
    miObnovVelikost->SetEnabled(true);
    int width = 0;
    int height = 0;
    // The list's own dialog size is the fallback when no readable size is stored.
    if (LoadSavedSize(width, height)) {
        SetClientWidth(width);
        SetClientHeight(height);
    } else {
        SetClientWidth(FCiselnik->DialogWidth());
        SetClientHeight(FCiselnik->DialogHeight());
    }
    // Only address and stock-card lists offer the archive switch; it starts from the setting held
    // by the list.
    if (IsAddressList() || IsCardList()) {
        pArchiv->SetVisible(true);
        pArchiv->SetColor(GetDefaultHighlightColor());
        chArchiv->SetChecked(FCiselnik->ShowArchived() != 0);
    } else {
        pArchiv->SetVisible(false);
    }
    PrepareDetailArea();
}

// Saves the layout while the grid still has its columns, then unbinds both grids from their data
// sources.
TfZobrazeniCiselnikuA::~TfZobrazeniCiselnikuA() {
    // The store's refusals (a widths text over its 100 characters) must not
    // leave a destructor.
    try {
        SaveSize();
    } catch (const std::exception&) {
    }
    // A try block of its own, so that a failure to store the size does not also lose the widths.
    try {
        SaveWidths();
    } catch (const std::exception&) {
    }
    // Must stay behind SaveWidths, since clearing the columns discards the widths to be saved.
    grCiselnik->SetDataSource(nullptr);
    grCiselnik->ClearColumns();
    grHOVLAD->SetDataSource(nullptr);
}

// Creates every control in code and wires its events to the methods. The order matters in places:
// the notebook pages must exist before labels are put on them, and the popup menu before the grid
// refers to it.
void TfZobrazeniCiselnikuA::BuildForm() {
    SetCaption("Číselník");
    SetBorderStyle(bsSizeToolWin);
    SetBorderIcons({biSystemMenu});
    SetClientWidth(513);
    SetClientHeight(358);

    pmCiselnik = Create<TPopupMenu>(this);
    auto item = [this](const std::string& Name, const std::string& Caption, bool Enabled,
                       void (TfZobrazeniCiselnikuA::*Handler)(TObject*)) {
        TMenuItem* menuItem = Create<TMenuItem>(this);
        menuItem->SetName(Name);
        menuItem->SetCaption(Caption);
        menuItem->SetEnabled(Enabled);
        // Separators pass a null handler and so get no click event.
        if (Handler)
            menuItem->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
        pmCiselnik->Items()->Add(menuItem);
        return menuItem;
    };
    miNOVA = item("miNOVA", "&Nová", true, &TfZobrazeniCiselnikuA::miNOVAClick);
    miOPRAVA = item("miOPRAVA", "Op&rava", true, &TfZobrazeniCiselnikuA::miOPRAVAClick);
    miSMAZ = item("miSMAZ", "&Smaž", true, &TfZobrazeniCiselnikuA::miSMAZClick);
    item("N1", "-", true, nullptr);
    miDETAIL = item("miDETAIL", "Detail", true, &TfZobrazeniCiselnikuA::miDETAILClick);
    item("N2", "-", true, nullptr);
    miRefresh = item("miRefresh", "Refresh číselníku", true, &TfZobrazeniCiselnikuA::miRefreshClick);
    item("N3", "-", true, nullptr);
    // Starts disabled; the overlay's button tests this state before it clicks the item.
    miPrepni = item("miPrepni", "Př&epni", false, &TfZobrazeniCiselnikuA::miPrepniClick);
    item("N4", "-", true, nullptr);
    miObnovVelikost = item("miObnovVelikost", "Obnovení původní velikosti okna a sloupců", false,
                           &TfZobrazeniCiselnikuA::miObnovVelikostClick);

    pArchiv = new TPanel(this);
    pArchiv->SetName("pArchiv");
    pArchiv->SetParent(this);
    // Below the notebook: the bottom-aligned controls stack by their bottom edges.
    pArchiv->SetBounds(0, 336, 513, 22);
    pArchiv->SetAlign(alBottom);
    pArchiv->SetBevelOuter(bvLowered);
    pArchiv->SetCaption("");
    chArchiv = new TCheckBox(pArchiv);
    chArchiv->SetName("chArchiv");
    chArchiv->SetParent(pArchiv);
    chArchiv->SetCaption("Zobrazit archivované");
    chArchiv->SetBounds(8, 3, 200, 17);
    chArchiv->OnClick = [this](TObject* Sender) { chArchivClick(Sender); };

    nbDetail = new TNotebook(this);
    nbDetail->SetName("nbDetail");
    nbDetail->SetParent(this);
    nbDetail->SetBounds(0, 194, 513, 142);
    nbDetail->SetAlign(alBottom);
    // Both order and names count: label() addresses pages by index, 2 being "CenikovaCena" and 3
    // "DetailText", while FormDestroy compares the active page with "DetailAdres".
    for (const char* page : {"DetailAdres", "VlastnostiAdres", "CenikovaCena", "DetailText", "AdresaDodavatele",
                             "VyberKDCL_TPMX"})
        nbDetail->AddPage(page);
    auto label = [this](int Page, const std::string& Name, const std::string& Caption, int Left, int Top) {
        TLabel* result = new TLabel(this);
        result->SetName(Name);
        result->SetParent(nbDetail->Pages(Page));
        result->SetCaption(Caption);
        result->SetBounds(Left, Top, 90, 13);
        return result;
    };
    lCena = label(2, "lCena", "Základ", 8, 8);
    gtZaklad = label(2, "gtZaklad", "", 60, 8);
    lSZDPH = label(2, "lSZDPH", "% DPH", 160, 8);
    gtSZDPH = label(2, "gtSZDPH", "", 200, 8);
    lCelkem = label(2, "lCelkem", "Celkem", 250, 8);
    gtCelkem = label(2, "gtCelkem", "", 300, 8);
    lValuta = label(2, "lValuta", "ve valutách", 400, 8);
    lDetailText = label(3, "lDetailText", "", 0, 6);
    lDetailText->SetAlign(alClient);
    lDetailText->SetWordWrap(true);
    BuildAddressPages();

    grCiselnik = new TGDbGrid(this);
    grCiselnik->SetName("grCiselnik");
    grCiselnik->SetScrollBars(ssVertical);
    grCiselnik->SetParent(this);
    // Fills what the bottom-aligned archive panel and notebook leave free.
    grCiselnik->SetAlign(alClient);
    grCiselnik->SetColor(clBtnFace);
    grCiselnik->SetFixedCols(0);
    grCiselnik->SetFixColWidth(11);
    grCiselnik->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goRowSelect,
                            goAlwaysShowSelection});
    grCiselnik->SetGuptaOptions({goFeedbackFetch, goDataSetUpdate, goForgetRows});
    grCiselnik->SetMaxFetchRows(55);
    grCiselnik->SetPopupMenu(pmCiselnik);
    grCiselnik->OnInternalAfterFetch = [this](TObject* Sender, int ARow) { AfterFetch(Sender, ARow); };
    grCiselnik->OnRecordChanged = [this](TObject* Sender) { RecordChanged(Sender); };
    grCiselnik->OnBeforeFillRect = [this](TObject* Sender, int ACol, int ARow, TRect Rect, TCanvas* Canvas) {
        BeforeFillRect(Sender, ACol, ARow, Rect, Canvas);
    };
    grCiselnik->OnBeforeWriteText = [this](TObject* Sender, std::string& DrawText, const TRect& Rect, int ACol,
                                           int ARow, TCanvas* Canvas, TAlignment& Alignment) {
        BeforeWriteText(Sender, DrawText, Rect, ACol, ARow, Canvas, Alignment);
    };
    grCiselnik->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        GridMouseUp(Sender, Button, Shift, X, Y);
    };
    grCiselnik->OnDblClick = [this](TObject* Sender) { GridDblClick(Sender); };
    // Dragging a column edge and resizing the window both change the free width, so each of them
    // refits the last column.
    grCiselnik->OnColWidthsChange = [this](TObject*) { FitLastColumn(grCiselnik); };
    SetActiveControl(grCiselnik);

    dsCiselnik = Create<TGuptaDataSource>(this);
    Timer1 = Create<TTimer>(this);
    // Stays off until RecordChanged starts it.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(200);
    Timer1->SetOnTimer([this](TObject* Sender) { Timer1Timer(Sender); });
    Timer2 = Create<TTimer>(this);
    Timer2->SetEnabled(false);
    Timer2->SetInterval(80);
    Timer2->SetOnTimer([this](TObject* Sender) { Timer2Timer(Sender); });
    // The loop goes over the addresses of the members, so that each new query is stored in its
    // member and not in a copy of the pointer.
    for (TGuptaQuery** query : {&qAD, &qSKL, &qSKLCN, &qSKLKACN, &qSZDPH, &qSKLMJ})
        *query = Create<TGuptaQuery>(this);
    OnResize = [this](TObject*) { FitLastColumn(grCiselnik); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    // The grid is built in code and not read from a form resource, so the call that ends such a
    // reading is made here by hand.
    grCiselnik->Loaded();
    BuildDetailFocus();
}

// For callers that need an environment. FormDestroy uses CiselnikEnvironment instead, because it
// has to cope with there being none.
TCiselnikEnvironment& TfZobrazeniCiselnikuA::Environment() const { return RequireCiselnikEnvironment(); }

bool TfZobrazeniCiselnikuA::IsCardList() const { return IsCardListCode(FCode); }

bool TfZobrazeniCiselnikuA::IsAddressList() const { return FCode == "AD" || FCode == "AD_COMPRESS_ONLY"; }

void TfZobrazeniCiselnikuA::GetMinSize(int& MinHeight, int& MinWidth) {
    MinHeight = 100;
    MinWidth = 65;
}

void TfZobrazeniCiselnikuA::BarcodeRead(const std::string& Code) {
    if (auto* owner = dynamic_cast<TFrmBase*>(Owner()))
        owner->BarcodeRead(Code);
}

void TfZobrazeniCiselnikuA::FormDestroy(TObject* Sender) {
    // Address lists keep the detail page last shown: "D" for "DetailAdres" and "V" for any other
    // page.
    if (IsAddressList()) {
        TCiselnikEnvironment* environment = CiselnikEnvironment();
        const int year = environment ? environment->GetYear() : -1;
        try {
            // Without an environment the year is -1, which is stored under 70, and the address
            // series is left empty.
            Config()
                ->ParamEx(&IDG296, 504, "XXX", year == -1 ? 70 : year, "XX", "XX",
                          environment ? environment->AddressSeries : std::string(), "XX", "XX", "XX")
                .SetAsString(nbDetail->ActivePage() == "DetailAdres" ? "D" : "V");
        } catch (const std::exception&) {
            // The page choice is a convenience; a refused write loses only it.
        }
    }
    // Reached even when the write above throws a standard exception, so the flag does not stay set
    // after a refused write.
    BrowserOpen = false;
    TFrmBase::FormDestroy(Sender);
}

// ---- showing ----

void TfZobrazeniCiselnikuA::FormShow(TObject* Sender) {
    // Created on the first showing, and again if WM_CODELISTCLOSE has freed the overlay in
    // between.
    if (!FOverlay)
        FOverlay = Create<TfCiselnikInvisible>(this);
    TRect rect;
    // At the first showing the handle is still the one given by SetCallerHandle, so the overlay
    // takes the calling edit's place on the screen. This has to be read before the handle is
    // replaced below.
    if (FSearchHandle && GetWindowRect(FSearchHandle, &rect))
        FOverlay->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    FOverlay->Attach(this);
    // From here on the focus and the synchronising messages go to the overlay's edit, no longer to
    // the caller.
    FSearchHandle = FOverlay->edCiselnik->Handle();
    FOverlay->Show();
    FOverlay->BringToFront();

    if (IsAddressList() || IsCardList()) {
        TCiselnikEnvironment& environment = Environment();
        // An address is looked up by the text in the search edit, a stock card by its number
        // turned into text.
        const std::string code = IsAddressList() ? FOverlay->edCiselnik->GetText() : IntToStr(FCiselnik->CardId);
        // The list is made current before the environment is asked about the code and the archive
        // setting.
        environment.SetCurrentCiselnik(FCiselnik);
        // The question is asked only when the code is archived and the open list would not show
        // it. Yes reopens the list with archived rows; No empties the search edit, so the code is
        // not searched for.
        if (environment.IsArchivedCode(code) && !environment.CurrentListShowsArchived()) {
            const int answer = ShowMessageDlg("Kód v číselníku je umístěn v archivu.\n\rZobrazit archivované kódy?",
                                              "", TMsgDlgType::mtConfirmation, 1,
                                              {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
            if (answer == mrYes) {
                FCiselnik->SetShowArchived(1);
                // The grid lets go of the query and its columns before the list is invalidated and
                // opened anew, the same order as in chArchivClick.
                grCiselnik->SetDataSource(nullptr);
                grCiselnik->ClearColumns();
                environment.InvalidateList(FCiselnik);
                environment.OpenList(FCiselnik);
                dsCiselnik->SetQuery(ListQuery(environment));
                chArchiv->SetChecked(environment.CurrentListShowsArchived());
                FListBound = dsCiselnik->Query() != nullptr;
            } else {
                FOverlay->edCiselnik->SetText("");
            }
        }
    }
    BindList();
    TFrmBase::FormShow(Sender);
    // Posted and not sent, so they are handled in this order after FormShow has returned: search
    // first, then locate a card or an address, then restore the remembered row. The handlers test
    // the list code themselves, so posting all of them to every list does no harm.
    for (UINT message : {WM_CODELISTSEARCHTEXT, WM_CODELISTLOCATECARD, WM_CODELISTLOCATEADDRESS,
                         WM_CODELISTRESTORERECORD})
        PostMessage(Handle(), message, 0, 0);
    // Queued behind the messages above, so the whole text is selected after they may have changed
    // it.
    if (FOverlay)
        PostMessage(FOverlay->edCiselnik->Handle(), EM_SETSEL, 0, 65535);
}

// The grid is detached before OpenList, so it does not hold on to the old query or its columns
// meanwhile. The columns are not rebuilt here; the caller does that when the result is true.
bool TfZobrazeniCiselnikuA::RebindList() {
    TCiselnikEnvironment& environment = Environment();
    grCiselnik->SetDataSource(nullptr);
    grCiselnik->ClearColumns();
    environment.OpenList(FCiselnik);
    dsCiselnik->SetQuery(ListQuery(environment));
    chArchiv->SetChecked(environment.CurrentListShowsArchived());
    FListBound = dsCiselnik->Query() != nullptr;
    return FListBound;
}

void TfZobrazeniCiselnikuA::BindList() {
    // Without a query there is nothing to build columns from, and the grid stays empty.
    if (!RebindList())
        return;
    BuildColumns();
    ApplyLayout();
}

void TfZobrazeniCiselnikuA::chArchivClick(TObject*) {
    TCiselnikEnvironment& environment = Environment();
    grCiselnik->SetDataSource(nullptr);
    grCiselnik->ClearColumns();
    // The old rows were chosen with the previous setting, so the list is invalidated and the new
    // setting stored before RebindList opens it again.
    environment.InvalidateList(FCiselnik);
    FCiselnik->SetShowArchived(chArchiv->Checked() ? 1 : 0);
    if (!RebindList())
        return;
    BuildColumns();
    ApplyLayout();
    // The rows have changed, so the text in the search edit is looked up again; the click also
    // took the focus to the check box, hence ReturnFocus.
    if (FOverlay)
        FOverlay->edCiselnik->SearchAsTyped();
    ReturnFocus();
}

// ---- caption and size ----

void TfZobrazeniCiselnikuA::SetBrowserCaption(const std::string& Text) {
    TCiselnikEnvironment& environment = Environment();
    std::uint8_t kind = nkPlain;
    // A table whose kind cannot be determined gets the plain caption instead of failing the whole
    // browser.
    try {
        kind = TableKind(FCiselnik->TableCode());
    } catch (const std::exception&) {
        kind = nkPlain;
    }
    // Prefixes are added from the inside out: the period name goes before the text, then the
    // address series before both. A series "01" and the text "Adresy" of a plain list give "01
    // Adresy".
    std::string caption = Text;
    if (kind == nkCompanyYear)
        caption = ShortYearToPeriodName(environment.GetYear()) + " " + Text;
    if (IsAddressList())
        caption = environment.AddressSeries + " " + caption;
    // A list with its own source table drops both prefixes again; the direction suffix below is
    // still added.
    if (!FCiselnik->FromTable().empty())
        caption = Text;
    if (FCode == "OPJDU") {
        if (FCiselnik->Direction() == 1)
            caption += " pro příjem";
        else if (FCiselnik->Direction() == -1)
            caption += " pro výdaj";
    }
    SetCaption(caption);
}

// Reads the "width;height" text written by SaveSize: "513;358" gives 513 and 358. Use the results
// only when it returns true, since a text such as "513" sets Width before the missing height makes
// it fail.
bool TfZobrazeniCiselnikuA::LoadSavedSize(int& Width, int& Height) {
    if (FCiselnik->NoSavedLayout())
        return false;
    const TBrowserLayoutKey key = BrowserLayoutKey(FCode);
    const std::string value =
        Config()->ParamEx(&IDG581, 658, key.DE, key.RR, key.RD, key.OP, key.RA, key.RS, key.TPDK, key.UN)
            .GetAsString();
    if (value.empty())
        return false;
    const std::size_t separator = value.find(';');
    try {
        Width = StrToInt(Trim(value.substr(0, separator)));
        // A missing separator yields an empty text, which StrToInt refuses, so the value is
        // treated as not stored.
        Height = StrToInt(Trim(separator == std::string::npos ? std::string() : value.substr(separator + 1)));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TfZobrazeniCiselnikuA::SaveSize() {
    const TBrowserLayoutKey key = BrowserLayoutKey(FCode);
    Config()
        ->ParamEx(&IDG581, 658, key.DE, key.RR, key.RD, key.OP, key.RA, key.RS, key.TPDK, key.UN)
        .SetAsString(IntToStr(ClientWidth()) + ";" + IntToStr(ClientHeight()));
}

// ---- positions and keys ----

void TfZobrazeniCiselnikuA::SetLocateText(const std::string& Text) {
    // Other lists clear the text, so nothing is left over from an earlier call.
    if (IsCardList() || FCode == "AD_COMPRESS_ONLY")
        FLocateText = Text;
    else
        FLocateText.clear();
}

void TfZobrazeniCiselnikuA::GetResult(Byte& NotFound, Byte& ResultKind, std::string& Code) {
    NotFound = FNotFound;
    ResultKind = FResultKind;
    Code = FPresetCode;
}

// Gives an empty text when the list has no such column, so callers can ask without knowing the
// list's layout.
std::string TfZobrazeniCiselnikuA::CellOfCurrentRow(const std::string& Column) {
    TGridGColumn* column = grCiselnik->ColumnByName(Column);
    return column ? column->GetCellText(grCiselnik->Row()) : std::string();
}

std::string TfZobrazeniCiselnikuA::CurrentRowKey() {
    if (grCiselnik->ColumnCount() == 0 || grCiselnik->Empty())
        return {};
    TCiselnikEnvironment& environment = Environment();
    // GetKeyColumn takes no list as an argument, so this one is made current first.
    environment.SetCurrentCiselnik(FCiselnik);
    std::string keyColumn;
    environment.GetKeyColumn(false, keyColumn);
    TGridGColumn* column = grCiselnik->FindColumn(keyColumn);
    return column ? column->GetCellText(grCiselnik->Row()) : std::string();
}

// Besides the key, this refreshes the values behind GetSelectedCardId and GetSelectedAtmd, so call
// it before those two. An IDKA cell that is not a number counts as card 0.
void TfZobrazeniCiselnikuA::GetCurrentKey(std::string& Key) {
    if (IsCardList() && grCiselnik->ColumnCount() > 0)
        FCardId = StrToIntDef(Trim(CellOfCurrentRow("IDKA")), 0);
    if ((FCode == "OPJDU_PSPD" || FCode == "SKOP_CISPSPD") && grCiselnik->ColumnCount() > 0)
        FSelectedAtmd = CellOfCurrentRow("ATMD");
    Key = CurrentRowKey();
}

void TfZobrazeniCiselnikuA::GetSelectedAtmd(std::string& Atmd) {
    Atmd = FCode == "OPJDU_PSPD" || FCode == "SKOP_CISPSPD" ? FSelectedAtmd : std::string();
}

int TfZobrazeniCiselnikuA::GetSelectedCardId() { return IsCardList() ? FCardId : 0; }

// Lets the grid move itself by sending it the matching key, for example VK_PRIOR for direction 4.
// SendMessage returns after the grid has handled the key, so the key read afterwards belongs to
// the new row.
void TfZobrazeniCiselnikuA::MoveSelection(Byte Direction, std::string& Key) {
    static constexpr Word keys[] = {VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT};
    if (Direction > 5)
        throw EKel(21125);
    SendMessage(grCiselnik->Handle(), WM_KEYDOWN, keys[Direction], 0);
    // A move by the user drops the record still waiting to be gone to.
    FTargetRecord = -1;
    Key = CurrentRowKey();
}

// Accepts Home and End alone. Its messages differ from those of MoveSelection in the last
// parameter, so the two methods are not interchangeable.
void TfZobrazeniCiselnikuA::JumpSelection(Byte Direction, std::string& Key) {
    if (Direction != 2 && Direction != 3)
        throw EKel(21125);
    SendMessage(grCiselnik->Handle(), WM_KEYDOWN, Direction == 2 ? VK_HOME : VK_END, 0x800000);
    FTargetRecord = -1;
    Key = CurrentRowKey();
}

// The row is kept with the environment's open list and not in the browser; RestoreRecord reads it
// from there.
void TfZobrazeniCiselnikuA::RememberCurrentRecord() {
    TCiselnikEnvironment& environment = Environment();
    if (environment.CurrentList)
        environment.CurrentList->RememberedRow = grCiselnik->GridRowToRecNo(grCiselnik->Row());
}

// Codes containing "SKL" at any position stay where they are when no target is set; other lists
// pass even -1 on to the grid.
void TfZobrazeniCiselnikuA::GoToTargetRecord() {
    if (FCode.find("SKL") != std::string::npos && FTargetRecord == -1)
        return;
    if (grCiselnik->HasActiveQuery())
        grCiselnik->GoToRecordNotify(FTargetRecord);
}

// Ends with the keyboard focus in the search edit, passing through the grid and the edit's window.
// It does nothing while the search edit holds FFocusLock or the browser is hidden.
void TfZobrazeniCiselnikuA::ReturnFocus() {
    if (FFocusLock || !Visible())
        return;
    if (grCiselnik->CanFocus())
        grCiselnik->SetFocus();
    // The lookup by handle gives null when no control has that handle any more, and the focus then
    // stays on the grid.
    if (TWinControl* search = FindControl(FSearchHandle)) {
        // The search edit's parent is the overlay, a window of its own: it
        // is made the active window, as the system's focus call makes it.
        if (auto* overlay = dynamic_cast<TCustomForm*>(search->Parent()); overlay && overlay->Visible())
            overlay->SetFocus();
        else if (TWinControl* parent = search->Parent())
            ::SetFocus(parent->Handle());
        ::SetFocus(FSearchHandle);
    }
}

void TfZobrazeniCiselnikuA::SyncSearchEdit() { SendMessage(FSearchHandle, WM_CODELISTSYNCEDIT, 0, 0); }

void TfZobrazeniCiselnikuA::GridMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    // A double click ends with a second button release. The flag set by GridDblClick keeps that
    // release from synchronising the edit after the row was picked, and is then reset for the next
    // click.
    if (Button == mbLeft && !FDoubleClicked)
        SendMessage(FSearchHandle, WM_CODELISTSYNCEDIT, 0, 0);
    FDoubleClicked = false;
    ReturnFocus();
}

void TfZobrazeniCiselnikuA::GridDblClick(TObject*) {
    FDoubleClicked = true;
    SendMessage(FSearchHandle, WM_CODELISTPICK, 0, 0);
}

void TfZobrazeniCiselnikuA::RecordChanged(TObject*) {
    // Switching the timer off and on restarts its 200 ms, so while the selection moves quickly the
    // timer does not fire for each row passed.
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
    if (grCiselnik->ColumnCount() == 0)
        return;
    if (IsCardList())
        FCardId = StrToIntDef(Trim(CellOfCurrentRow("IDKA")), 0);
    // These two lists show their text at once, straight from the row, without waiting for the
    // timer.
    if (FCode == "KDDRDO")
        lDetailText->SetCaption(CellOfCurrentRow("POKDDRDO"));
    else if (FCode == "KDTR")
        lDetailText->SetCaption(CellOfCurrentRow("POKDTR"));
}

void TfZobrazeniCiselnikuA::RestoreRecord() {
    // An existing text in the calling edit takes precedence over the remembered row, and only
    // codes containing "SKL" restore one.
    if (!FCallerEdit || !FCallerEdit->GetText().empty() || FCode.find("SKL") == std::string::npos)
        return;
    TCiselnikEnvironment& environment = Environment();
    TGuptaQueryZakl* query = ListQuery(environment);
    // A query that is not null also proves that CurrentList is set, which the lines below rely on.
    if (!query)
        return;
    const int count = query->RowCount();
    // The list may have become shorter since the row was remembered: with 10 rows now and row 40
    // remembered, the selection stays as it is.
    if (count == 0 || count < environment.CurrentList->RememberedRow)
        return;
    query->FetchRow(environment.CurrentList->RememberedRow);
    if (FOverlay) {
        std::string key;
        GetCurrentKey(key);
        FOverlay->edCiselnik->SetText(key);
        // Selects the whole text, so that the first character typed replaces it.
        SendMessage(FOverlay->edCiselnik->Handle(), EM_SETSEL, 0, 65535);
    }
}

// The browser's own messages are answered here and not passed on; all others go to the base class
// first.
void TfZobrazeniCiselnikuA::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CODELISTCLOSE:
        if (FOverlay) {
            TfCiselnikInvisible* overlay = FOverlay;
            // The member is cleared before the overlay is hidden and freed, so code running
            // meanwhile finds no overlay instead of a dying one.
            FOverlay = nullptr;
            overlay->Hide();
            overlay->Free();
        }
        SetModalResult(mrCancel);
        return;
    case WM_CODELISTSEARCHTEXT:
        ReturnFocus();
        if (FOverlay)
            FOverlay->edCiselnik->SearchAsTyped();
        return;
    case WM_CODELISTLOCATECARD:
        if (FCode == "SKLKARS") {
            LocateCardRecord();
            // The target is held in a local variable because the search edit runs code during the
            // synchronising that may reset FTargetRecord, as MoveSelection does.
            const int target = FTargetRecord;
            SyncSearchEdit();
            FTargetRecord = target;
            GoToTargetRecord();
        }
        return;
    case WM_CODELISTGOTORECORD:
        // The sender passes the record number in LParam. Here the grid moves first and the edit
        // then follows it, the reverse of the two locate messages.
        FTargetRecord = static_cast<int>(Message.LParam);
        GoToTargetRecord();
        SyncSearchEdit();
        return;
    case WM_CODELISTLOCATEADDRESS:
        if (FCode == "AD_COMPRESS_ONLY") {
            LocateAddressRecord();
            const int target = FTargetRecord;
            SyncSearchEdit();
            FTargetRecord = target;
            GoToTargetRecord();
        }
        return;
    case WM_CODELISTRESTORERECORD:
        RestoreRecord();
        return;
    default:
        break;
    }
    TFrmBase::WndProc(Message);
    // Moving the window or releasing the mouse on its frame can take the focus from the search
    // edit, so it is given back once the base class has finished.
    if (Message.Msg == WM_MOVE || Message.Msg == kNcLButtonUp)
        ReturnFocus();
}
