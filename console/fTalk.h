#pragma once
// TfrmTalk: the SQL console's window. The statement around the caret runs on
// the window's query; a select shows its rows in the grid, or prints them
// as padded text in meOut when text output is chosen.

#include "Forms.h"
#include "LogView.h"
#include "StdCtrls.h"

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class TButton;
class TCheckBox;
class TGDbGrid;
class TGetMemResult;
class TGuptaDataSource;
class TGuptaQuery;
class TKelDatabase;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TSetMemResult;
class TSplitter;

// The question on closing or connecting anew while the transaction holds
// uncommitted work; its buttons Ano, Ne and Storno.
inline constexpr const char* kUncommittedWorkQuestion =
    "Transakce obsahuje nepotvrzené změny.\n\r"
    "Ano: potvrdit je (commit), Ne: zrušit je (rollback), Storno: ponechat je a vrátit se.";

// Where the statement around the caret lies in the editor's lines: from the
// first character (StartLine, StartColumn) to before (EndLine, EndColumn),
// lines and columns from 0.
struct TStatementPlace {
    int StartLine;
    int StartColumn;
    int EndLine;
    int EndColumn;
};

// The statement around the caret (line and characters before the caret,
// both from 0): from after the last ";" before the caret to before the first
// ";" after it, or the editor's start and end. Only the first ";" of a line
// that stands outside string literals, quoted names and comments counts
// (SqlScan.h).
TStatementPlace StatementPlaceAtCaret(const std::vector<std::string>& Lines, int CaretLine, int CaretColumn);
// The text of that place, its lines joined by line breaks.
std::string StatementText(const std::vector<std::string>& Lines, const TStatementPlace& Place);
std::string StatementAtCaret(const std::vector<std::string>& Lines, int CaretLine, int CaretColumn);

class TfrmTalk : public TForm {
public:
    explicit TfrmTalk(TComponent* AOwner);
    ~TfrmTalk() override;

    TPanel* Panel1;  // button bar and editor
    TPanel* Panel2;  // button bar
    TButton* btnExec;
    TButton* btnCommit;
    TButton* btnRollBack;
    TPanel* Panel3;
    TButton* btnStop;
    TLabel* Label1;
    TCheckBox* chkGrid;
    TMemo* Memo1;
    TSplitter* Splitter1;
    TLogView* meOut;
    // The result of a SELECT in grid output; hidden while the text shows.
    TGDbGrid* grdOut;
    TMainMenu* MainMenu1;
    TMenuItem* Connect1;
    TMenuItem* Clearoutput1;

    void FormShow(TObject* Sender);
    void btnExecClick(TObject* Sender);
    void Memo1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Memo1KeyPress(TObject* Sender, char& Key);
    void Connect();
    void Connect1Click(TObject* Sender);
    void btnCommitClick(TObject* Sender);
    void btnRollBackClick(TObject* Sender);
    void Clearoutput1Click(TObject* Sender);
    void btnStopClick(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void ExecuteStatementAtCaret(TMemo* Editor);
    void RunStatement(const std::string& Text);

    bool StopRequested = false;
    bool CtrlEnterPressed = false;
    // Made by the first show, owned by the window.
    TKelDatabase* Database = nullptr;
    TGuptaQuery* Query = nullptr;
    TGuptaDataSource* DataSource = nullptr;
    std::unique_ptr<TSetMemResult> SetResult;
    std::unique_ptr<TGetMemResult> GetResult;
    // Text-output width of each result column; later columns are not printed.
    std::array<int, 256> ColumnWidths{};

private:
    class TRunGuard;
    void SetRunning(bool Running);
    // Commit and rollback with their output lines; false when they failed.
    bool CommitWork();
    bool RollBackWork();
    bool HasUncommittedWork();
    // Asks whether uncommitted work is committed or rolled back before the
    // connection ends; false when it is kept (or its commit failed).
    bool SettleUncommittedWork();
    // Says which characters of the statement Windows-1250 cannot store;
    // true when there are any, and then the statement does not run.
    bool RefuseForeignChars(const std::vector<TMemo::TForeignChar>& Chars, const TStatementPlace& Place);
    // Adds a text to meOut, one line per line break of the text.
    void AddOutput(const std::string& Text);
    void HideGrid();
    void ShowGrid();
    void PrintHeader();
    // Prints the current row and the following ones until the end or Stop.
    void PrintRows();
    int PrintedColumns();
    // Printed rows reach meOut together, a few times a second, when Stop is
    // pressed, before any other output and at the end: a line added to the
    // pane one by one costs far more than the row itself.
    void QueueRow(const std::string& Line);
    void FlushRows();
    void ShowOutputEnd();
    // The query's row count, read in steps with messages let through
    // between them; false when the window was closed meanwhile.
    bool CountRowsLettingMessagesThrough();

    static constexpr int kMaxPendingRows = 5000;
    static constexpr std::chrono::milliseconds kRowsInterval{100};
    // Messages are let through this often while rows print or are counted,
    // not after every row: Stop and repaint still answer at once.
    static constexpr std::chrono::milliseconds kMessagesInterval{10};
    std::string FPendingRows;
    int FPendingCount = 0;
    std::chrono::steady_clock::time_point FPendingSince;

    // Set while a statement runs or prints its rows.
    bool FRunning = false;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

extern TfrmTalk* frmTalk;
