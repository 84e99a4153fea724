#include "fTalk.h"

#include "CGDataS.h"
#include "Conversions.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KeyState.h"
#include "Menus.h"
#include "SqlScan.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fJmDb.h"
#include "uGuptaDb.h"
#include "uMemResult.h"

#include <algorithm>
#include <chrono>
#include <string_view>

TfrmTalk* frmTalk = nullptr;

namespace {

// A ";" past the caret's line or a line without one: the statement runs to
// the end of that line.
constexpr int kWholeLine = -1;

struct TTextPlace {
    int Line;
    int Pos;  // from 1; 0 counts as 1
};

// Position (from 1) of the first ";" of each line that stands in code, not
// in a string literal, a quoted name or a comment; 0 for none. Literals and
// comments may run over several lines.
std::vector<int> FirstSemicolons(const std::vector<std::string>& Lines) {
    std::string text;
    std::vector<std::size_t> lineStarts;
    lineStarts.reserve(Lines.size());
    for (const std::string& line : Lines) {
        lineStarts.push_back(text.size());
        text += line;
        text += '\n';
    }
    std::vector<int> result(Lines.size(), 0);
    std::size_t l = 0;
    for (const TSqlPiece& piece : ScanSql(text)) {
        if (piece.Kind != TSqlPieceKind::Code)
            continue;
        const std::string_view code = std::string_view(text).substr(0, piece.End);
        for (std::size_t at = code.find(';', piece.Begin); at != code.npos; at = code.find(';', at + 1)) {
            while (l + 1 < lineStarts.size() && lineStarts[l + 1] <= at)
                ++l;
            if (result[l] == 0)
                result[l] = static_cast<int>(at - lineStarts[l]) + 1;
        }
    }
    return result;
}

std::string LineFrom(const std::string& line, int pos) {
    const std::size_t from = static_cast<std::size_t>(std::max(pos, 1) - 1);
    return from < line.size() ? line.substr(from) : std::string();
}

std::string LineTo(const std::string& line, int pos) {
    if (pos == kWholeLine)
        return line;
    return line.substr(0, std::min(line.size(), static_cast<std::size_t>(std::max(pos, 0))));
}

// Line breaks of a message (LF CR, CR LF, LF or CR) end output lines.
std::vector<std::string> MessageLines(const std::string& text) {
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

template <class T>
T* Place(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height) {
    T* control = new T(owner);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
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
    TButton* button = Place<TButton>(owner, parent, name, left, 0, width, height);
    button->SetCaption(caption);
    button->SetTabStop(false);
    return button;
}

void FixedsysFont(TControl* control) {
    control->Font()->SetName("Fixedsys");
    control->Font()->SetCharset(EASTEUROPE_CHARSET);
}

}  // namespace

std::string StatementAtCaret(const std::vector<std::string>& Lines, int CaretLine, int CaretColumn) {
    if (Lines.empty())
        return {};
    const std::vector<int> semicolons = FirstSemicolons(Lines);
    const int count = static_cast<int>(Lines.size());
    TTextPlace start{0, 0};
    TTextPlace end{count - 1, kWholeLine};
    for (int l = 0; l < count; ++l) {
        const int p = semicolons[static_cast<std::size_t>(l)];
        if (p == 0)
            continue;
        if (l < CaretLine) {
            start = {l, p + 1};
        } else if (l > CaretLine || CaretColumn <= p) {
            end = {l, p - 1};
            break;
        } else {
            start = {l, p + 1};
        }
    }
    const auto& line = [&](int l) -> const std::string& { return Lines[static_cast<std::size_t>(l)]; };
    if (start.Line == end.Line) {
        const std::string rest = LineFrom(line(start.Line), start.Pos);
        return end.Pos == kWholeLine ? rest : LineTo(rest, end.Pos - std::max(start.Pos, 1) + 1);
    }
    std::string text = LineFrom(line(start.Line), start.Pos);
    for (int l = start.Line + 1; l < end.Line; ++l)
        text += "\r\n" + line(l);
    text += "\r\n" + LineTo(line(end.Line), end.Pos);
    return text;
}

TfrmTalk::TfrmTalk(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmTalk");
    SetCaption("KelTalk");
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    OnShow = Handler(this, &TfrmTalk::FormShow);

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
    Label1 = Place<TLabel>(this, Panel3, "Label1", 78, 5, 34, 13);
    Label1->SetCaption("Output");
    chkGrid = Place<TCheckBox>(this, Panel3, "chkGrid", 120, 3, 100, 17);
    chkGrid->SetCaption("Grid / Text");
    chkGrid->SetTabStop(false);
    // Grid output needs the database grid, which this build lacks: text
    // output only, so the box starts unchecked.
    chkGrid->SetChecked(false);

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
    Splitter1->SetTop(187);
    Splitter1->SetHeight(3);

    meOut = new TMemo(this);
    meOut->SetName("meOut");
    meOut->SetParent(this);
    meOut->SetAlign(alClient);
    meOut->SetText("");
    FixedsysFont(meOut);
    meOut->Font()->SetHeight(-12);
    meOut->SetReadOnly(true);
    meOut->SetScrollBars(ssBoth);
    meOut->SetWordWrap(false);
    meOut->SetTabStop(false);
    SetActiveControl(Memo1);
}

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
}

void TfrmTalk::btnExecClick(TObject* /*Sender*/) { ExecuteStatementAtCaret(Memo1); }

void TfrmTalk::Memo1KeyDown(TObject* /*Sender*/, Word& Key, TShiftState Shift) {
    CtrlEnterPressed = false;
    if (Key == VK_RETURN && Shift.Contains(ssCtrl)) {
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
    if (!Database)
        return;
    std::string name = Database->GetSqlDatabase();
    std::string dir = Database->GetDbDir();
    std::string ip = Database->GetIP();
    HideGrid();
    if (!ShowConnectDialog(name, dir, ip))
        return;
    Query->SetActive(false);
    Database->SetSqlDatabase("");
    Database->SetSqlDatabase(name);
    Database->SetDbDir(dir);
    Database->SetIP(ip);
    try {
        Query->SetActive(true);
        SetCaption("KelTalk connected " + name);
        AddOutput(" Connected " + dir + "\\" + name);
    } catch (...) {
        // The output line is the whole report; the console stays usable.
        AddOutput(" Error: No connected to " + name);
    }
}

void TfrmTalk::btnCommitClick(TObject* /*Sender*/) {
    HideGrid();
    try {
        Query->Commit();
        AddOutput("Transaction commited");
    } catch (...) {
        // The output line is the whole report.
        AddOutput("ERROR: Transaction not commited");
    }
}

void TfrmTalk::btnRollBackClick(TObject* /*Sender*/) {
    try {
        Query->Rollback();
        HideGrid();
        AddOutput("Transaction rolled back");
    } catch (...) {
        // The output line is the whole report.
        AddOutput("ERROR: Transaction not rolled back");
    }
}

void TfrmTalk::Clearoutput1Click(TObject* /*Sender*/) {
    HideGrid();
    FlushRows();
    meOut->Lines()->Clear();
}

void TfrmTalk::btnStopClick(TObject* /*Sender*/) {
    // What was printed before Stop is in meOut when the click returns.
    FlushRows();
    StopRequested = true;
    btnStop->Hide();
}

void TfrmTalk::ExecuteStatementAtCaret(TMemo* Editor) {
    const TPoint caret = Editor->CaretPos();
    TStrings* lines = Editor->Lines();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(lines->Count()));
    for (int i = 0; i < lines->Count(); ++i)
        texts.push_back(lines->Strings(i));
    const std::string text = StatementAtCaret(texts, caret.Y, caret.X);
    const std::string word = UpperCase(Trim(text));
    if (word == "COMMIT")
        btnCommitClick(btnCommit);
    else if (word == "ROLLBACK")
        btnRollBackClick(btnRollBack);
    else
        RunStatement(text);
}

void TfrmTalk::RunStatement(const std::string& Text) {
    if (!Query)
        return;
    const std::shared_ptr<bool> alive = FAlive;
    Query->SetSQL(Text);
    try {
        if (Query->Execute() != fsRow) {
            HideGrid();
            AddOutput("Command executed");
            return;
        }
        PrintHeader();
        PrintRows();
        if (!*alive || !CountRowsLettingMessagesThrough())
            return;
        AddOutput("Rows fetched " + IntToStr(Query->RowCount()));
    } catch (const ESqlError& e) {
        if (!*alive)
            throw;
        HideGrid();
        AddOutput(e.Message);
    }
}

int TfrmTalk::PrintedColumns() {
    return std::min(Query->ColumnCount(), static_cast<int>(ColumnWidths.size()));
}

void TfrmTalk::PrintHeader() {
    FlushRows();
    StopRequested = false;
    btnStop->Show();
    std::string header;
    std::string underline;
    const int count = PrintedColumns();
    for (int i = 0; i < count; ++i) {
        const std::string& name = Query->Columns(i)->Name;
        const int length = static_cast<int>(name.size());
        int width = Query->Columns(i)->DataLength + 1;
        if (width < static_cast<int>(Trim(name).size()) + 1)
            width = length + 1;
        ColumnWidths[static_cast<std::size_t>(i)] = width;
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
    auto messagesDue = std::chrono::steady_clock::now();
    for (;;) {
        line.clear();
        // A statement run meanwhile may have left fewer columns.
        const int count = PrintedColumns();
        for (int i = 0; i < count; ++i) {
            const std::string value = Query->Columns(i)->GetAsString();
            line += value;
            const int blanks = ColumnWidths[static_cast<std::size_t>(i)] - static_cast<int>(value.size());
            if (blanks > 0)
                line.append(static_cast<std::size_t>(std::min(blanks, 86)), ' ');
        }
        QueueRow(line);
        // Lets the stop button be pressed while the rows print.
        if (const auto now = std::chrono::steady_clock::now(); now >= messagesDue) {
            Application->ProcessMessages();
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
        if (Query->CountRowsAhead(step))
            return true;
        const auto took = std::chrono::steady_clock::now() - started;
        if (took < kMessagesInterval / 2 && step < (1 << 22))
            step *= 2;
        else if (took > kMessagesInterval * 2 && step > 1000)
            step /= 2;
        Application->ProcessMessages();
        if (!*alive)
            return false;
    }
}

void TfrmTalk::QueueRow(const std::string& Line) {
    if (FPendingCount == 0)
        FPendingSince = std::chrono::steady_clock::now();
    else
        FPendingRows += '\n';
    FPendingRows += Line;
    ++FPendingCount;
    if (FPendingCount >= kMaxPendingRows || std::chrono::steady_clock::now() - FPendingSince >= kRowsInterval)
        FlushRows();
}

void TfrmTalk::FlushRows() {
    if (FPendingCount == 0)
        return;
    // One insertion for all of them; each line break starts a line of meOut.
    std::string rows;
    rows.swap(FPendingRows);
    FPendingCount = 0;
    meOut->Lines()->Add(rows);
    ShowOutputEnd();
}

void TfrmTalk::ShowOutputEnd() {
    // The caret after the last line keeps what was added last in view.
    meOut->SetCaretPos(Point(0, meOut->Lines()->Count()));
}

void TfrmTalk::AddOutput(const std::string& Text) {
    FlushRows();
    for (const std::string& line : MessageLines(Text))
        meOut->Lines()->Add(line);
    ShowOutputEnd();
}

void TfrmTalk::HideGrid() {
    // No database grid in this build: there is nothing to hide.
}
