/*
 * Opens a small window over a grid and moves the grid's query to the first row matching the typed
 * text, in the column its order begins with. ShowQuickFind checks the grid, makes the window and
 * has it set up from the query's order. Each change of the edit then leads to a key, a search and
 * a fetch, except for dates, which wait for Enter. The globals hold the one window and its search,
 * so they must be set before any handler uses them. Closing goes through FindClose, which waits
 * for a running search and puts the starting row back after Escape.
 */
#include "fFind.h"

#include "ActionCode.h"
#include "CGDataS.h"
#include "CGDbGrid.h"
#include "CGuptaEd.h"
#include "Conversions.h"
#include "CzText.h"
#include "DateTime.h"
#include "FormatSettings.h"
#include "Grids__gcolumn.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelLook.h"
#include "KelTexts.h"
#include "SysStrings.h"
#include "cQueryG.h"
#include "uPeriods.h"
#include "uShellMessages.h"
#include "uSqlClause.h"
#include "uTypeCheck.h"

#include <memory>

// Null while no window exists; ShowQuickFind opens a new one only then.
TFrmFind* FrmFind = nullptr;
TGDbGrid* FindGrid = nullptr;
TGuptaColumn* FindQueryColumn = nullptr;
bool FindAscending = true;
// Counted from zero, as FetchRow takes it.
int FindStartRow = 0;
// The fixed height of the shown window, -1 until WndProc has measured it.
int FindHeight = -1;

namespace {

constexpr TColor FindBaseColor = 0xFFFF00;

// Tests nothing on the way; ShowQuickFind has refused a grid without a data source or query before
// this is used.
TGuptaQueryZakl* FindQuery() { return FindGrid->DataSource()->Query(); }

// The first item of the query's order: its own list when the sort dialog set
// one, else the ORDER BY clause of its statement, however it is spaced.
std::string FirstOrderItem(TGuptaQueryZakl& Query) {
    // Only a TGuptaQuery has an order list of its own; for other queries the cast gives null and
    // the statement is read.
    auto* sorted = dynamic_cast<TGuptaQuery*>(&Query);
    std::string list;
    if (sorted && !sorted->sOrderBy.empty()) {
        list = sorted->sOrderBy;
    } else if (!ExtractSqlClause(Query.Sql, list, sckOrder, false) || Trim(list).empty()) {
        throw EKel(23028);
    }
    // "NAZEV desc, CISLO" gives "NAZEV desc": only the leading column is searched.
    const std::size_t comma = list.find(',');
    return comma == std::string::npos ? list : list.substr(0, comma);
}

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// "NAZEV desc" gives NAZEV and false; a direction is read in either case.
std::string SplitDirection(const std::string& Item, bool& Ascending) {
    const std::string item = Trim(Item);
    std::size_t blank = 0;
    while (blank < item.size() && !IsBlank(item[blank]))
        ++blank;
    Ascending = true;
    if (blank == item.size())
        return item;
    const std::string direction = UpperCase(Trim(item.substr(blank)));
    // Only the first four letters count, so "DESC NULLS LAST" is descending too. Any other word
    // after the name means ascending.
    Ascending = direction.compare(0, 4, "DESC") != 0;
    return item.substr(0, blank);
}

TGuptaColumn* SortedColumn(TGuptaQueryZakl& Query, const std::string& Item) {
    int number = 0;
    // An order may name a column by its position, counted from one: "2" is Columns(1).
    if (TryStrToInt(Item, number))
        return Query.Columns(number - 1);
    return &Query.FieldByName(Item);
}

// The grid's column of the searched field, hidden ones included.
TGridGColumn* SearchedGridColumn() {
    const std::string name = UpperCase(FindQueryColumn->Name);
    for (int i = 0; i < FindGrid->ColumnCount(); ++i)
        if (UpperCase(FindGrid->GetColumn(i)->FieldName) == name)
            return FindGrid->GetColumn(i);
    // The query may be sorted on a field the grid does not have. SearchedTitle and PlaceOverTitle
    // both accept the null.
    return nullptr;
}

std::string SearchedTitle(const TGridGColumn* Column) {
    if (Column)
        return Column->Title();
    std::string field = FindQueryColumn->Name;
    // A table prefix is dropped: "T.NAZEV" is looked up as "acNAZEV".
    if (const std::size_t dot = field.find('.'); dot != std::string::npos)
        field.erase(0, dot + 1);
    const int kind = ActionCodeValue("ac" + field);
    if (kind < 0)
        throw EKel(23038);
    TActionCodeInfo info;
    GetActionCodeInfo(static_cast<TActionCode>(kind), info);
    return info.Title;
}

// Whether the point of the control's client area can be seen: inside the
// client area of the control and of every window it stands in.
bool PointVisible(const TControl* Control, TPoint P) {
    if (!Control->Showing())
        return false;
    // The point is kept in screen coordinates, which every parent can turn into its own.
    const TPoint screen = Control->ClientToScreen(P);
    for (const TControl* c = Control; c; c = c->Parent()) {
        const TPoint local = c->ScreenToClient(screen);
        const TRect client = c->ClientRect();
        // The right and bottom edges lie outside: in a client 100 wide, 99 is visible and 100 is
        // not.
        if (local.X < client.Left || local.X >= client.Right || local.Y < client.Top || local.Y >= client.Bottom)
            return false;
    }
    return true;
}

TPoint ClientOriginOf(const TControl* Control) { return Control->ClientToScreen({0, 0}); }

// Over the title cell; false when the cell cannot be shown whole.
bool PlaceOverTitle(TFrmFind& Form, TGridGColumn* Column, const std::string& Title, TPoint& Position) {
    if (!Column || !Column->Visible())
        return false;
    // LeftCol counts the fixed columns and the column's index does not: with LeftCol 3 and one
    // fixed column the first shown index is 2.
    const int first = FindGrid->LeftCol() - FindGrid->FixedCols();
    // A column scrolled out of view is brought to the left edge first. The grid stays scrolled
    // even if the corners then fail.
    if (Column->Index() < first || Column->Index() >= first + FindGrid->VisibleColCount())
        FindGrid->SetLeftCol(Column->Index() + FindGrid->FixedCols());
    const TRect cell = FindGrid->CellRect(Column->Index() + FindGrid->FixedCols(), 0);
    const int left = cell.Left;
    const int right = left + Column->DisplayWidth();
    const int height = Form.geFind->Height();
    // All four corners must be visible. The form is changed only after that, so a failure leaves
    // it untouched for PlaceAsToolWindow.
    for (const TPoint p : {TPoint{left, 0}, TPoint{right, 0}, TPoint{left, height}, TPoint{right, height}})
        if (!PointVisible(FindGrid, p))
            return false;
    Form.geFind->SetHint(GetTextFmt(58, {Title}));
    Form.geFind->SetCharCase(ecUpperCase);
    Form.SetBorderStyle(bsNone);
    const TPoint grid = ClientOriginOf(FindGrid);
    Position = {grid.X + left, grid.Y};
    Form.geFind->SetWidth(Column->DisplayWidth());
    Form.geFind->SetHeight(FindGrid->DefaultRowHeight());
    return true;
}

TPoint PlaceAsToolWindow(TFrmFind& Form, const std::string& Title) {
    Form.SetCaption(GetTextFmt(58, {Title}));
    Form.geFind->SetCharCase(ecUpperCase);
    Form.SetBorderStyle(bsSizeToolWin);
    Form.geFind->SetWidth(125);

    const TCustomForm* parentForm = GetParentForm(FindGrid);
    const TPoint grid = ClientOriginOf(FindGrid);
    // A missing form takes the origin of the one before it, so the comparisons below find no
    // difference and change nothing.
    const TPoint form = parentForm ? ClientOriginOf(parentForm) : grid;
    const TCustomForm* mainForm = Application->MainForm();
    const TPoint main = mainForm ? ClientOriginOf(mainForm) : form;
    // -1 means that no place has been found yet; what is still -1 at the end is centred.
    int x = -1;
    int y = -1;
    if (PointVisible(FindGrid, {0, 0})) {
        x = grid.X;
        y = grid.Y;
    }
    // When the grid begins left of its form or above it, the form's edge is used instead.
    if (form.X > grid.X)
        x = form.X;
    if (form.Y > grid.Y)
        y = form.Y;
    // The main window's corner replaces both values, as the form begins to the left of it.
    if (main.X > form.X) {
        x = main.X;
        y = main.Y;
    }
    if (main.X < 0) {
        x = 2;
        y = 2;
    }
    const int width = Form.Width();
    const int height = Form.Height();
    // Keeps the window on the screen: 132 wide at 900 on a screen of 1000 would end at 1032, so it
    // goes to 866.
    if (Screen->Width() < width + x)
        x = Screen->Width() - width - 2;
    if (Screen->Height() < height + y)
        y = Screen->Height() - height - 2;
    if (x == -1)
        x = (Screen->Width() - width) / 2;
    if (y == -1)
        y = (Screen->Height() - height) / 2;
    return {x, y};
}

// The window's set-up after it is made: what is searched, where the window
// stands and what its edit takes.
TPoint SetUpWindow(TFrmFind& Form) {
    TGuptaQueryZakl& query = *FindQuery();
    // Also sets FindAscending, which every later search passes on to FindValue.
    const std::string item = SplitDirection(FirstOrderItem(query), FindAscending);
    FindQueryColumn = SortedColumn(query, item);

    TGridGColumn* column = SearchedGridColumn();
    const std::string title = SearchedTitle(column);
    TPoint position;
    if (!PlaceOverTitle(Form, column, title, position))
        position = PlaceAsToolWindow(Form, title);

    TGuptaEdit& edit = *Form.geFind;
    const std::string& name = FindQueryColumn->Name;
    // The edit's kind can differ from the column's: these names are typed as a date or as a text,
    // and SearchKey turns what was typed into the stored form.
    TDataType kind = FindQueryColumn->DataType;
    if (name == "DMUC")
        kind = dtDate;
    else if (name == "RR" || name == "RRRR")
        kind = dtString;
    edit.SetDataKind(kind);
    edit.SetMaxLength(FindQueryColumn->DataLength > 0 ? FindQueryColumn->DataLength : 0);
    if (edit.DataKind() == dtDate) {
        // Two digits three times and two separators make the 8 characters allowed, whatever length
        // the column has.
        const char sep = FormatSettings.DateSeparator;
        edit.SetDisplayFormat(std::string("DD") + sep + "MM" + sep + "YY");
        edit.SetMaxLength(8);
    } else {
        edit.SetDisplayFormat("");
    }
    edit.SetCtl3D(false);
    edit.SetColor(LightenColor(FindBaseColor, 150, false, FindBaseColor, true));
    edit.SetShowHint(true);
    // The form takes its size from the edit, so the edit must have its final width and height by
    // now.
    Form.SetClientHeight(edit.Height());
    Form.SetClientWidth(edit.Width());
    return position;
}

// The packed key of a typed date; month 13 reaches the key as it was typed.
std::string DateKey(const std::string& Text) {
    std::string month;
    GetListItem(1, FormatSettings.DateSeparator, Text, month);
    // The month is the second item of the text. Month 13 is no calendar month, so the strict
    // reading is not used for it.
    const bool month13 = Trim(month) == "13";
    std::string date = FormatDateTime(DateMask(), month13 ? TextToDateLenient(Text) : TextToDate(Text));
    // Only the second digit is replaced, so the first must already be 1: month 12 becomes 13.
    if (month13)
        date[4] = '3';  // DD.M[M].YYYY: the second digit of the month
    return std::to_string(PackedDateCode(date));
}

}  // namespace

TFrmFind::TFrmFind(TComponent* AOwner) : TFrmBase(AOwner, kIdm) {
    SetCaption("");
    SetBorderStyle(bsSizeToolWin);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetFormStyle(fsStayOnTop);
    SetBounds(Left(), Top(), 132, 44);

    geFind = new TGuptaEdit(this);
    geFind->SetName("geFind");
    geFind->SetParent(this);
    geFind->SetBounds(0, 0, 125, 17);
    geFind->SetTabOrder(0);
    geFind->AlwayAddUpdateData = false;
    // Typing searches through this handler; there is no separate search button.
    geFind->OnChange = [this](TObject* Sender) { geFindChange(Sender); };
    SetActiveControl(geFind);

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = nullptr;
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    // The window closes as soon as another one becomes active.
    OnDeactivate = [this](TObject* Sender) { FormDeactivate(Sender); };
    OnResize = [this](TObject* Sender) { FormResize(Sender); };
}

TFrmFind::~TFrmFind() {
    // ShowQuickFind clears the pointer itself before it frees a failed window, so only a pointer
    // to this window is reset.
    if (FrmFind == this)
        FrmFind = nullptr;
}

void TFrmFind::FormCreate(TObject* Sender) {
    TFrmBase::FormCreate(Sender);
    FSearching = 0;
    FCloseWanted = false;
    FRestoreRow = false;
}

void TFrmFind::FormDestroy(TObject* Sender) {
    TFrmBase::FormDestroy(Sender);
    FrmFind = nullptr;
}

void TFrmFind::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmBase::FormClose(Sender, Action);
    // The window is freed on closing instead of being hidden, and the next quick find makes a new
    // one.
    Action = caFree;
}

void TFrmFind::FormResize(TObject*) {
    // During the set-up the form follows the edit; once the window is visible, the edit follows
    // the form.
    if (Visible())
        geFind->SetWidth(ClientWidth());
}

void TFrmFind::FormDeactivate(TObject*) { FindClose(); }

void TFrmFind::geFindChange(TObject*) {
    // A half-typed date is no date yet, so dates are searched on Enter.
    if (geFind->DataKind() != dtDate)
        InternalFind();
}

// Turns the typed text into the form the column stores. Names are compared exactly as spelled
// here, and the text of any other column is searched as typed.
std::string TFrmFind::SearchKey(const std::string& Text) const {
    const std::string& name = FindQueryColumn->Name;
    if (name == "DMUC")
        return DateKey(Text);
    if (name == "RR")
        return std::to_string(PeriodNameToShortYear(Text));
    if (name == "RRRR")
        return std::to_string(PeriodNameToYear(Text));
    if (name == "IDDK1")
        return ReplaceCodePeriodByYear(Text);
    if (name == "IDRK1")
        return CodePeriodToYear(Text);
    if (name == "VZEV")
        return DocDisplayToKey(Text);
    if (name == "VZPRF")
        return ParseDocDisplay(Text);
    return Text;
}

void TFrmFind::PutBackStartRow() {
    // Does something only after Escape, and only if there was a row to go back to.
    if (FRestoreRow && FindStartRow >= 0)
        FindQuery()->FetchRow(FindStartRow);
}

void TFrmFind::InternalFind() {
    // Counts the searches under way, nested ones too; the destructor counts down on every way out.
    struct SearchCount {
        int& Count;
        explicit SearchCount(int& C) : Count(C) { ++Count; }
        ~SearchCount() { --Count; }
    };
    {
        SearchCount counting(FSearching);
        const std::string key = SearchKey(geFind->GetText());
        TGuptaQueryZakl* query = FindQuery();
        // The query may be freed while FindValue runs. The token outlives it and tells whether it
        // may still be used.
        const std::shared_ptr<bool> queryAlive = query->AliveToken();
        int found = -1;
        try {
            found = query->FindValue(*FindQueryColumn, key, false, true, true, FindAscending);
        } catch (const std::exception&) {
            // A value the column cannot compare finds nothing; the user hears it.
            MessageBeep(0);
            found = -1;
        }
        if (!*queryAlive)
            return;
        // Escape pressed during the search has set FRestoreRow, and then the found row is not
        // fetched any more.
        if (!FRestoreRow && found != -1)
            query->FetchRow(found);
    }
    // The counting scope has ended, so the count is 0 only in the outermost search, which carries
    // out the postponed close.
    if (FCloseWanted && FSearching == 0) {
        PutBackStartRow();
        Close();
    }
}

void TFrmFind::FindClose() {
    // Closing frees the window, which a running search still uses. The wish is noted and
    // InternalFind closes at its end.
    if (FSearching > 0) {
        FCloseWanted = true;
        return;
    }
    PutBackStartRow();
    Close();
}

void TFrmFind::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    if (Key == VK_RETURN && Shift.Empty()) {
        const TDataType kind = geFind->DataKind();
        // A text that does not fit the edit's kind gets a bubble and the window stays open.
        if (!CheckValueByType(geFind->GetText(), kind, geFind->LenientDates)) {
            switch (kind) {
            case dtSmallint:
            case dtInteger:
            case dtFloat:
            case dtDecimal: geFind->ShowBubble(2); break;
            case dtDate:
            case dtDateTime: geFind->ShowBubble(3); break;
            case dtTime: geFind->ShowBubble(4); break;
            default: break;
            }
            return;
        }
        // An empty date searches for nothing: it only closes.
        if (kind == dtDate && !Trim(geFind->GetText()).empty())
            InternalFind();
        // A close postponed during the search may have taken the window away. The test compares
        // only the pointer, so it reads no member.
        if (FrmFind != this)
            return;
        FindClose();
    } else if (Key == VK_ESCAPE) {
        // Must be set before FindClose, which puts the starting row back only when it finds the
        // flag.
        FRestoreRow = true;
        FindClose();
    } else if (Key == VK_DOWN) {
        FindClose();
    } else if (Key == VK_F4 && Shift.Contains(ssAlt)) {
        // The key is cleared so that the inherited handler does not see it.
        Key = 0;
    }
    TFrmBase::FormKeyDown(Sender, Key, Shift);
}

void TFrmFind::BarcodeRead(const std::string& Code) {
    // An empty code, or one that already stands in the edit, changes nothing.
    if (!Code.empty() && Code != geFind->GetText())
        geFind->SetText(Code);
}

void TFrmFind::WndProc(TMessage& Message) {
    if (Message.Msg == WM_CLOSEQUICKFIND) {
        FindClose();
        Application->ProcessMessages();
        // The base class is left out, since the window may be gone after the close and the pending
        // messages.
        return;
    }
    TFrmBase::WndProc(Message);
    if (Message.Msg == WM_GETMINMAXINFO && Visible()) {
        // Measured at the first request after the window is visible, then kept. At a height of 44
        // the limits are 50 x 44 and 500 x 44, so only the width can be changed.
        if (FindHeight == -1)
            FindHeight = Height();
        auto* info = reinterpret_cast<TMinMaxInfo*>(Message.LParam);
        info->ptMinTrackSize = {50, FindHeight};
        info->ptMaxTrackSize = {500, FindHeight};
    }
}

void ShowQuickFind(TGDbGrid* Grid) {
    if (!Grid)
        throw EKel(23025);
    if (!Grid->DataSource())
        throw EKel(23026);
    if (!Grid->DataSource()->Query())
        throw EKel(23027);
    if (FrmFind)
        return;
    FindHeight = -1;
    FindGrid = Grid;
    // RowNo counts from one: row 5 is kept as 4. A RowNo of 0 gives -1, which PutBackStartRow
    // skips.
    FindStartRow = Grid->DataSource()->Query()->RowNo - 1;
    FrmFind = Create<TFrmFind>(nullptr);
    FrmFind->SetHeight(44);
    FrmFind->SetWidth(132);
    try {
        const TPoint position = SetUpWindow(*FrmFind);
        // Done before the window is shown; afterwards it would deactivate the window and so close
        // it.
        if (Grid->CanFocus())
            Grid->SetFocus();
        FrmFind->SetBounds(position.X, position.Y, FrmFind->Width(), FrmFind->Height());
        FrmFind->Show();
    } catch (...) {
        // A window left made but unshown would stop every later quick find.
        TFrmFind* form = FrmFind;
        FrmFind = nullptr;
        form->Free();
        throw;
    }
}
