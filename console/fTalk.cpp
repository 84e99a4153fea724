/*
 * Runs the SQL statement at the editor's caret and shows its result in a grid or as text lines.
 * ExecuteStatementAtCaret cuts the statement out and passes it to the commit, the rollback or
 * RunStatement; text rows collect in a buffer that FlushRows moves to the output pane. Long loops
 * process window messages, so other handlers can run in the middle of a statement: FRunning keeps
 * a second one from starting, and the shared FAlive flag tells a loop that the form was destroyed.
 * The working objects exist from the first FormShow on.
 */
#include "fTalk.h"

#include "CGDataS.h"
#include "CGDbGrid.h"
#include "Conversions.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KeyState.h"
#include "Menus.h"
#include "Dialogs.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fJmDb.h"
#include "uBridge.h"
#include "uGuptaDb.h"
#include "uMemResult.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

TfrmTalk* frmTalk = nullptr;

namespace {

// Line breaks of a message (LF CR, CR LF, LF or CR) end output lines.
std::vector<std::string> MessageLines(const std::string& text) {
    // A pair of two different break characters counts as one break, two equal ones as two.
    // "a\r\n\r\nb" gives "a", an empty line and "b"; an empty text still gives one empty line.
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(line);
            line.clear();
            if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c)
                ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

TPanel* BarePanel(TComponent* owner, TWinControl* parent, const char* name, TAlign align, int height) {
    TPanel* panel = new TPanel(owner);
    panel->SetName(name);
    panel->SetParent(parent);
    panel->SetCaption("");
    panel->SetBevelOuter(bvNone);
    panel->SetAlign(align);
    panel->SetHeight(height);
    return panel;
}

TButton* BarButton(TComponent* owner, TWinControl* parent, const char* name, const std::string& caption, int left,
                   int width, int height) {
    TButton* button = PlaceControl<TButton>(owner, parent, name, left, 0, width, height);
    button->SetCaption(caption);
    button->SetTabStop(false);
    return button;
}

// The printed columns are lined up with blanks, which needs a font of fixed pitch.
void FixedsysFont(TControl* control) {
    control->Font()->SetName("Fixedsys");
    control->Font()->SetCharset(EASTEUROPE_CHARSET);
}

}  // namespace

TfrmTalk::TfrmTalk(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmTalk");
    SetCaption("KelTalk");
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    OnShow = Handler(this, &TfrmTalk::FormShow);
    OnCloseQuery = Handler(this, &TfrmTalk::FormCloseQuery);

    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    Connect1 = new TMenuItem(this);
    Connect1->SetName("Connect1");
    Connect1->SetCaption("Connect");
    Connect1->SetShortCut(ShortCut(VK_F2, {}));
    Connect1->OnClick = Handler(this, &TfrmTalk::Connect1Click);
    MainMenu1->Items()->Add(Connect1);
    Clearoutput1 = new TMenuItem(this);
    Clearoutput1->SetName("Clearoutput1");
    Clearoutput1->SetCaption("ClearOutput");
    Clearoutput1->OnClick = Handler(this, &TfrmTalk::Clearoutput1Click);
    MainMenu1->Items()->Add(Clearoutput1);
    SetMenu(MainMenu1);
    SetBounds(100, 60, 594, 401);

    Panel1 = BarePanel(this, this, "Panel1", alTop, 187);
    Panel2 = BarePanel(this, Panel1, "Panel2", alTop, 23);
    btnExec = BarButton(this, Panel2, "btnExec", "ExecCmd", 0, 75, 23);
    btnExec->Font()->SetColor(clGreen);
    btnExec->OnClick = Handler(this, &TfrmTalk::btnExecClick);
    btnCommit = BarButton(this, Panel2, "btnCommit", "commit", 75, 75, 23);
    btnCommit->Font()->SetColor(clGreen);
    btnCommit->OnClick = Handler(this, &TfrmTalk::btnCommitClick);
    btnRollBack = BarButton(this, Panel2, "btnRollBack", "rollback", 150, 75, 23);
    btnRollBack->OnClick = Handler(this, &TfrmTalk::btnRollBackClick);

    Panel3 = BarePanel(this, Panel2, "Panel3", alRight, 23);
    Panel3->SetWidth(225);
    Panel3->SetBevelOuter(bvLowered);
    btnStop = BarButton(this, Panel3, "btnStop", "fetch stop", 1, 70, 21);
    btnStop->SetTop(1);
    btnStop->OnClick = Handler(this, &TfrmTalk::btnStopClick);
    Label1 = PlaceControl<TLabel>(this, Panel3, "Label1", 78, 5, 34, 13);
    Label1->SetCaption("Output");
    chkGrid = PlaceControl<TCheckBox>(this, Panel3, "chkGrid", 120, 3, 100, 17);
    chkGrid->SetCaption("Grid / Text");
    chkGrid->SetTabStop(false);
    chkGrid->SetChecked(true);

    Memo1 = new TMemo(this);
    Memo1->SetName("Memo1");
    Memo1->SetParent(Panel1);
    Memo1->SetAlign(alClient);
    Memo1->SetText("");
    FixedsysFont(Memo1);
    Memo1->SetTabOrder(0);
    Memo1->OnKeyDown = Handler(this, &TfrmTalk::Memo1KeyDown);
    Memo1->OnKeyPress = Handler(this, &TfrmTalk::Memo1KeyPress);

    Splitter1 = new TSplitter(this);
    Splitter1->SetName("Splitter1");
    Splitter1->SetParent(this);
    Splitter1->SetAlign(alTop);
    // Equal to the height of Panel1, which places the splitter directly below it.
    Splitter1->SetTop(187);
    Splitter1->SetHeight(3);

    // The output pane is a log view: a listing of a million rows is appended
    // in batches and only the lines in view are painted.
    meOut = new TLogView(this);
    meOut->SetName("meOut");
    meOut->SetParent(this);
    meOut->SetAlign(alClient);
    FixedsysFont(meOut);
    meOut->Font()->SetHeight(-12);
    meOut->SetScrollBars(ssBoth);
    meOut->SetTabStop(false);

    grdOut = new TGDbGrid(this);
    grdOut->SetName("grdOut");
    grdOut->SetParent(this);
    grdOut->SetAlign(alClient);
    grdOut->SetFixColWidth(11);
    grdOut->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows});
    // A result's columns are as wide as the values shown, and the user sizes
    // them by their borders in the title row.
    grdOut->SetFitColumnsToValues(true);
    grdOut->SetOptions(grdOut->Options() + TGridOptions_{goColSizing});
    grdOut->Loaded();
    // The grid and the output pane fill the same area, so one of them is hidden; ShowGrid and
    // HideGrid swap them.
    grdOut->Hide();
    SetActiveControl(Memo1);
}

// Code that holds a copy of the shared pointer can still read the flag once the form itself is
// gone.
TfrmTalk::~TfrmTalk() { *FAlive = false; }

void TfrmTalk::FormShow(TObject* /*Sender*/) {
    if (Database)
        return;  // the working objects live as long as the window
    Database = Create<TKelDatabase>(this);
    Query = Create<TGuptaQuery>(this);
    Query->SetResultSetMode(true);
    SetResult = std::make_unique<TSetMemResult>();
    GetResult = std::make_unique<TGetMemResult>();
    DataSource = Create<TGuptaDataSource>(this);
    Database->SetDbDir(ReadIniDbDir());
    Database->SetIP(ReadIniIP());
    Query->SetDatabase(Database);
    DataSource->SetQuery(Query);
    grdOut->SetDataSource(DataSource);
}

void TfrmTalk::btnExecClick(TObject* /*Sender*/) { ExecuteStatementAtCaret(Memo1); }

void TfrmTalk::Memo1KeyDown(TObject* /*Sender*/, Word& Key, TShiftState Shift) {
    CtrlEnterPressed = false;
    if (Key == VK_RETURN && Shift.Contains(ssCtrl)) {
        // Set before the statement runs, because the run may process messages and the key press
        // can arrive during it. Memo1KeyPress then drops the character, so no line break gets into
        // the statement. Each key down clears the flag again.
        CtrlEnterPressed = true;
        Key = 0;
        ExecuteStatementAtCaret(Memo1);
    } else if (Key == VK_F2) {
        Connect();
    }
}

void TfrmTalk::Memo1KeyPress(TObject* /*Sender*/, char& Key) {
    if (CtrlEnterPressed)
        Key = 0;
}

void TfrmTalk::Connect1Click(TObject* /*Sender*/) { Connect(); }

void TfrmTalk::Connect() {
    // F2 in the editor comes here without passing the disabled menu item, so the running state is
    // tested again.
    if (!Database || FRunning)
        return;
    // The dialog works on copies, so cancelling it leaves the settings of the database as they
    // were.
    std::string name = Database->GetSqlDatabase();
    std::string dir = Database->GetDbDir();
    std::string ip = Database->GetIP();
    HideGrid();
    if (!ShowConnectDialog(name, dir, ip))
        return;
    // Connecting anew ends the transaction: what it holds is settled first.
    if (!SettleUncommittedWork())
        return;
    // The query is closed while the settings change, and activating it below makes the new
    // connection. After a failure the new settings stay in Database, so the next dialog offers
    // them for correction.
    Query->SetActive(false);
    Database->SetSqlDatabase("");
    Database->SetSqlDatabase(name);
    Database->SetDbDir(dir);
    Database->SetIP(ip);
    try {
        Query->SetActive(true);
        SetCaption("KelTalk connected " + name);
        AddOutput(" Connected " + dir + "\\" + name);
    } catch (const EKel& e) {
        // The console stays usable; the reason follows the failure's line.
        AddOutput(" Error: No connected to " + name);
        AddOutput(e.Message);
    } catch (const std::exception& e) {
        AddOutput(" Error: No connected to " + name);
        AddOutput(e.what());
    }
}

void TfrmTalk::btnCommitClick(TObject* /*Sender*/) {
    // The test stands here and not in CommitWork, because a typed COMMIT reaches CommitWork while
    // FRunning is already true. The rollback button does the same.
    if (!FRunning)
        CommitWork();
}

void TfrmTalk::btnRollBackClick(TObject* /*Sender*/) {
    if (!FRunning)
        RollBackWork();
}

// The result matters to SettleUncommittedWork: false keeps the window open or stops a new
// connection.
bool TfrmTalk::CommitWork() {
    HideGrid();
    try {
        Query->Commit();
        AddOutput("Transaction commited");
        return true;
    } catch (...) {
        // The output line is the whole report.
        AddOutput("ERROR: Transaction not commited");
        return false;
    }
}

bool TfrmTalk::RollBackWork() {
    try {
        Query->Rollback();
        HideGrid();
        AddOutput("Transaction rolled back");
        return true;
    } catch (...) {
        // The output line is the whole report.
        AddOutput("ERROR: Transaction not rolled back");
        return false;
    }
}

bool TfrmTalk::HasUncommittedWork() {
    if (!Query || !Query->Connected)
        return false;
    try {
        return GetACTIVE_TRANSACTION();
    } catch (const EKel&) {
        // A bridge that cannot tell: the connection ends as it always did.
        return false;
    }
}

// True means that the connection may end: nothing was open, or the chosen commit or rollback
// succeeded. Cancel gives false, and so does a commit or rollback that failed, so the user can try
// again.
bool TfrmTalk::SettleUncommittedWork() {
    if (!HasUncommittedWork())
        return true;
    TMessageBoxRequest box;
    box.Caption = "KelTalk";
    // The buttons are named as the box shows them.
    box.Text = kUncommittedWorkQuestion;
    box.Kind = TMsgDlgType::mtConfirmation;
    box.Buttons = {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel};
    // Enter pressed out of habit then neither stores nor discards anything.
    box.DefaultButton = TMsgDlgBtn::mbCancel;
    switch (DialogService().ShowMessageBox(box)) {
    case mrYes: return CommitWork();
    case mrNo: return RollBackWork();
    default: return false;
    }
}

void TfrmTalk::FormCloseQuery(TObject* /*Sender*/, bool& CanClose) { CanClose = SettleUncommittedWork(); }

void TfrmTalk::Clearoutput1Click(TObject* /*Sender*/) {
    HideGrid();
    // Rows still waiting in the buffer would otherwise appear after the pane was cleared.
    FlushRows();
    meOut->Lines()->Clear();
}

void TfrmTalk::btnStopClick(TObject* /*Sender*/) {
    // What was printed before Stop is in meOut when the click returns.
    FlushRows();
    // PrintRows reads this flag after each row and leaves its loop. Hiding the button rules out a
    // second click while the remaining rows are counted.
    StopRequested = true;
    btnStop->Hide();
}

// While a statement runs or prints its rows no other starts, nor a commit,
// a rollback or a connect: their buttons and the menu item are disabled.
class TfrmTalk::TRunGuard {
public:
    // Copies the shared pointer as well as the reference, because the form can be destroyed before
    // the guard ends. The destructor then finds false and leaves the form alone.
    explicit TRunGuard(TfrmTalk& Form) : FForm(Form), FAlive(Form.FAlive) { FForm.SetRunning(true); }
    ~TRunGuard() {
        if (*FAlive)
            FForm.SetRunning(false);
    }
    TRunGuard(const TRunGuard&) = delete;
    TRunGuard& operator=(const TRunGuard&) = delete;

private:
    TfrmTalk& FForm;
    std::shared_ptr<bool> FAlive;
};

void TfrmTalk::SetRunning(bool Running) {
    // Kept in addition to the disabled controls, since Ctrl+Enter and F2 call their methods
    // directly.
    FRunning = Running;
    for (TButton* button : {btnExec, btnCommit, btnRollBack})
        button->SetEnabled(!Running);
    Connect1->SetEnabled(!Running);
}

void TfrmTalk::ExecuteStatementAtCaret(TMemo* Editor) {
    if (FRunning)
        return;  // one statement at a time: the key is ignored
    const TRunGuard running(*this);
    const TPoint caret = Editor->CaretPos();
    TStrings* lines = Editor->Lines();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(lines->Count()));
    for (int i = 0; i < lines->Count(); ++i)
        texts.push_back(lines->Strings(i));
    const TStatementPlace place = StatementPlaceAtCaret(texts, caret.Y, caret.X);
    // Tested before the text is used, so a statement with such characters is not run even in part.
    if (RefuseForeignChars(Editor->ForeignChars(), place))
        return;
    const std::string text = StatementText(texts, place);
    // Just the bare word is taken as a command, whatever its case and surrounding blanks. "commit"
    // calls CommitWork, while "COMMIT" followed by other words goes to the database as a
    // statement.
    const std::string word = UpperCase(Trim(text));
    if (word == "COMMIT")
        CommitWork();
    else if (word == "ROLLBACK")
        RollBackWork();
    else
        RunStatement(text);
}

bool TfrmTalk::RefuseForeignChars(const std::vector<TMemo::TForeignChar>& Chars, const TStatementPlace& Place) {
    const auto inside = [&](const TMemo::TForeignChar& c) {
        const bool afterStart = c.Line > Place.StartLine || (c.Line == Place.StartLine && c.Column >= Place.StartColumn);
        const bool beforeEnd = c.Line < Place.EndLine || (c.Line == Place.EndLine && c.Column < Place.EndColumn);
        return afterStart && beforeEnd;
    };
    // Each character once, where it first stands.
    std::vector<TMemo::TForeignChar> named;
    for (const TMemo::TForeignChar& c : Chars) {
        const auto same = [&](const TMemo::TForeignChar& n) { return n.CodePoint == c.CodePoint; };
        if (inside(c) && std::none_of(named.begin(), named.end(), same))
            named.push_back(c);
    }
    if (named.empty())
        return false;
    constexpr std::size_t kNamedAtMost = 10;
    std::string text = " Error: Windows-1250 cannot store ";
    for (std::size_t i = 0; i < named.size() && i < kNamedAtMost; ++i) {
        char code[16];
        // At least four hexadecimal digits, so 0x3A9 is written "U+03A9". The buffer also holds
        // the eight digits a 32-bit value can need.
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(named[i].CodePoint));
        // Lines and columns are counted from 0 inside and shown from 1.
        text += (i > 0 ? ", " : "") + std::string(code) + " (line " + IntToStr(named[i].Line + 1) + ", column " +
                IntToStr(named[i].Column + 1) + ")";
    }
    // With 12 different characters, ten are listed and the text goes on with " and 2 more".
    if (named.size() > kNamedAtMost)
        text += " and " + IntToStr(static_cast<int>(named.size() - kNamedAtMost)) + " more";
    AddOutput(text + "; the statement was not run");
    return true;
}

void TfrmTalk::RunStatement(const std::string& Text) {
    if (!Query)
        return;
    // A local copy, because FAlive is a member and cannot be read after the form was destroyed
    // while rows were printing.
    const std::shared_ptr<bool> alive = FAlive;
    Query->SetSQL(Text);
    const bool toGrid = chkGrid->Checked();
    // Bound again on each run, as an earlier run in text output may have taken the data source
    // away.
    if (toGrid) {
        grdOut->SetDataSource(DataSource);
    } else if (grdOut->DataSource()) {
        // An unbound grid hears no close: its columns go now, so that the
        // next open in grid output builds them anew.
        grdOut->SetDataSource(nullptr);
        grdOut->ClearColumns();
        HideGrid();
    }
    try {
        // With fsRow the first row is already current: PrintRows prints it before it fetches the
        // next.
        if (Query->Execute() != fsRow) {
            HideGrid();
            AddOutput("Command executed");
            return;
        }
        if (toGrid) {
            ShowGrid();
            grdOut->Populate();
            return;
        }
        // Stop hides its button while the stopped output ends; it stands
        // again for the next statement however the output ended.
        struct TStopButtonBack {
            TButton* Button;
            std::shared_ptr<bool> Alive;
            ~TStopButtonBack() {
                if (*Alive)
                    Button->Show();
            }
        } stopBack{btnStop, alive};
        PrintHeader();
        PrintRows();
        // The flag is tested first, since PrintRows also returns when the form was destroyed. No
        // total is printed if the counting was broken off.
        if (!*alive || !CountRowsLettingMessagesThrough())
            return;
        // The total covers the whole result, also the rows left unprinted after a stop.
        AddOutput("Rows fetched " + IntToStr(Query->RowCount()));
    } catch (const ESqlError& e) {
        // Without the form there is no output pane to write to, so the error goes on to the
        // caller.
        if (!*alive)
            throw;
        HideGrid();
        AddOutput(e.Message);
    }
}

int TfrmTalk::PrintedColumns() {
    // Columns beyond the size of ColumnWidths are left out of the header and the rows alike, which
    // keeps the index within the array.
    return std::min(Query->ColumnCount(), static_cast<int>(ColumnWidths.size()));
}

void TfrmTalk::PrintHeader() {
    FlushRows();
    // Clears a stop left over from an earlier statement, which would end this one after its first
    // row.
    StopRequested = false;
    btnStop->Show();
    std::string header;
    std::string underline;
    const int count = PrintedColumns();
    for (int i = 0; i < count; ++i) {
        const std::string& name = Query->Columns(i)->Name;
        const int length = static_cast<int>(name.size());
        int width = Query->Columns(i)->DataLength + 1;
        // The column is widened when its name needs more room than its data. With a data length of
        // 4, "ID" keeps width 5, while "CUSTOMER" gets 9.
        if (width < static_cast<int>(Trim(name).size()) + 1)
            width = length + 1;
        ColumnWidths[static_cast<std::size_t>(i)] = width;
        // "ID" at width 5 gets two blanks and a comma, five characters in all. The lower bound is
        // needed because a name ending in blanks passes the trimmed test above yet can be longer
        // than the width; the upper one keeps wide columns short.
        const std::string cell = name + std::string(static_cast<std::size_t>(std::clamp(width - length - 1, 0, 39)), ' ') + ",";
        header += cell;
        underline += std::string(cell.size() - 1, '=') + ",";
    }
    meOut->Lines()->Add(header);
    meOut->Lines()->Add(underline);
    ShowOutputEnd();
}

void TfrmTalk::PrintRows() {
    const std::shared_ptr<bool> alive = FAlive;
    std::string line;
    // Due at once, so messages are processed after the first row and then at intervals, not for
    // each row.
    auto messagesDue = std::chrono::steady_clock::now();
    for (;;) {
        line.clear();
        // A statement run meanwhile may have left fewer columns.
        const int count = PrintedColumns();
        for (int i = 0; i < count; ++i) {
            const std::string value = Query->Columns(i)->GetAsString();
            line += value;
            // The value "7" at width 5 gets four blanks and so fills the same five places as its
            // header cell. A value that reaches the width gets none and pushes the rest of the
            // line to the right.
            const int blanks = ColumnWidths[static_cast<std::size_t>(i)] - static_cast<int>(value.size());
            if (blanks > 0)
                line.append(static_cast<std::size_t>(std::min(blanks, 86)), ' ');
        }
        QueueRow(line);
        // Lets the stop button be pressed while the rows print.
        if (const auto now = std::chrono::steady_clock::now(); now >= messagesDue) {
            Application->ProcessMessages();
            // Must follow the message processing directly: if the form was destroyed, its members,
            // the row buffer included, no longer exist.
            if (!*alive)
                return;
            messagesDue = now + kMessagesInterval;
        }
        // A program that is ending prints no further rows.
        if (StopRequested || Application->Terminated())
            break;
        const std::uint8_t status = Query->FetchNext();
        if (status != fsRow && status != fsRowStatus2)
            break;
    }
    FlushRows();
}

bool TfrmTalk::CountRowsLettingMessagesThrough() {
    const std::shared_ptr<bool> alive = FAlive;
    // After Stop the rest of the result is still to be counted: a million
    // rows take seconds, in steps of about kMessagesInterval each.
    int step = 1000;
    for (;;) {
        const auto started = std::chrono::steady_clock::now();
        // True once the end of the result is reached; otherwise the step is adjusted and the
        // counting goes on.
        if (Query->CountRowsAhead(step))
            return true;
        const auto took = std::chrono::steady_clock::now() - started;
        // Between half and twice the interval the step stays as it is. Doubling from 1000 passes
        // 4096000, still below the limit of 4194304, and so ends at 8192000; halving ends at 1000.
        if (took < kMessagesInterval / 2 && step < (1 << 22))
            step *= 2;
        else if (took > kMessagesInterval * 2 && step > 1000)
            step /= 2;
        Application->ProcessMessages();
        // Closed meanwhile: a program that is ending counts no further.
        if (!*alive || Application->Terminated())
            return false;
    }
}

void TfrmTalk::QueueRow(const std::string& Line) {
    // The count shows whether the buffer is empty, not its text, since a row can itself be an
    // empty string. The rows "a", "" and "b" are kept as "a\n\nb".
    if (FPendingCount == 0)
        FPendingSince = std::chrono::steady_clock::now();
    else
        FPendingRows += '\n';
    FPendingRows += Line;
    ++FPendingCount;
    // The age is tested just when a row arrives, so rows can stay behind after the last one.
    // PrintRows therefore flushes when its loop ends.
    if (FPendingCount >= kMaxPendingRows || std::chrono::steady_clock::now() - FPendingSince >= kRowsInterval)
        FlushRows();
}

void TfrmTalk::FlushRows() {
    if (FPendingCount == 0)
        return;
    // One insertion for all of them; each line break starts a line of meOut.
    std::string rows;
    // The buffer and its count are emptied before the pane is touched, so a call arriving during
    // the insertion finds nothing to print twice.
    rows.swap(FPendingRows);
    FPendingCount = 0;
    meOut->Lines()->Add(rows);
    ShowOutputEnd();
}

void TfrmTalk::ShowOutputEnd() { meOut->ShowEnd(); }

void TfrmTalk::AddOutput(const std::string& Text) {
    // Keeps the order of the output: rows printed earlier come before the message.
    FlushRows();
    for (const std::string& line : MessageLines(Text))
        meOut->Lines()->Add(line);
    ShowOutputEnd();
}

void TfrmTalk::HideGrid() {
    // Lines added while the grid is shown go to a hidden pane, so callers that report something
    // hide the grid too.
    if (!grdOut->Visible())
        return;
    grdOut->Hide();
    meOut->Show();
}

void TfrmTalk::ShowGrid() {
    meOut->Hide();
    grdOut->Show();
}
