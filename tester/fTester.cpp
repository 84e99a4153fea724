/*
 * Builds the tester's window and runs its disk tests from the button clicks. The click handlers of
 * the actions pass their work to RunAction, which keeps the controls disabled meanwhile and turns
 * exceptions into a red lamp and a message. The work is done by a TTestFolder made from the folder
 * edit; it reports back through the callbacks of Events, which move the progress bar, process
 * window messages and tell whether to stop. STOP and closing the window only set flags, so a test
 * ends where those are next read. Result lines gather in Memo, from which SaveLog takes the log.
 */
#include "fTester.h"

#include "ComCtrls.h"
#include "Conversions.h"
#include "ExtCtrls.h"
#include "FileFind.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysExceptions.h"
#include "WinDirs.h"
#include "WinError.h"
#include "WinShell.h"
#include "cDiskInf.h"

// Filled by Application->CreateForm in main; null until then.
TfrmTester* frmTester = nullptr;

namespace {

TLabel* NavyLabel(TComponent* owner, TWinControl* parent, const char* name, const std::string& caption, int left,
                  int top, int width = 85, int height = 13) {
    TLabel* label = PlaceControl<TLabel>(owner, parent, name, left, top, width, height);
    // With automatic sizing off, the label keeps the width and height given here whatever its
    // caption.
    label->SetAutoSize(false);
    label->SetCaption(caption);
    label->Font()->SetColor(clNavy);
    return label;
}

TButton* ActionButton(TComponent* owner, TWinControl* parent, const char* name, const std::string& caption,
                      int top, const std::string& hint, int tabOrder) {
    TButton* button = PlaceControl<TButton>(owner, parent, name, 8, top, 105, 25);
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetShowHint(true);
    button->SetTabOrder(tabOrder);
    return button;
}

// Read-only display: lime on black.
void MakeDisplay(TCustomEdit* edit) {
    edit->SetReadOnly(true);
    edit->SetColor(clBlack);
    edit->Font()->SetColor(clLime);
}

}  // namespace

// Disabled controls while an action runs; idle again however it ends.
class TfrmTester::TBusyScope {
public:
    explicit TBusyScope(TfrmTester& form) : form_(form) { form_.SetBusy(true); }
    // A destructor that lets an exception out ends the program, and this one also runs while an
    // exception from the action unwinds, so nothing may leave it.
    ~TBusyScope() {
        try {
            form_.SetBusy(false);
        } catch (...) {
            // The window may be going away; its controls no longer matter.
        }
    }
    // A copy would enable the controls at its own end, while the action of the first scope is
    // still running.
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TfrmTester& form_;
};

TfrmTester::TfrmTester(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmTester");
    SetCaption("KelTester ");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetColor(clWhite);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetClientSize(492, 373);
    // FormCreate makes FDiskInfo, so nothing in this constructor may count on the free-space
    // display; edDVel shows "?" until then.
    OnCreate = Handler(this, &TfrmTester::FormCreate);
    OnDestroy = Handler(this, &TfrmTester::FormDestroy);
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

    pnlR = new TPanel(this);
    pnlR->SetName("pnlR");
    pnlR->SetParent(this);
    pnlR->SetCaption("");
    pnlR->SetAlign(alRight);
    pnlR->SetWidth(120);
    pnlR->SetBevelInner(bvLowered);
    pnlR->SetBevelOuter(bvNone);
    pnlR->SetColor(clWhite);
    pnlR->SetTabOrder(0);

    btnCreate = ActionButton(this, pnlR, "btnCreate", "Vytvořit soubor", 7, "Vytvoří testovací soubor", 0);
    btnCreate->Font()->SetStyle({fsBold});
    btnCopy = ActionButton(this, pnlR, "btnCopy", "Vytvořit kopii", 35, "Vytvoří kopii testovacího souboru", 1);
    btnComp = ActionButton(this, pnlR, "btnComp", "Porovnat", 63, "Porovná testovací soubor s jeho kopií", 2);
    btnDavka = ActionButton(this, pnlR, "btnDavka", "Dávk. test porovn.", 97,
                            "Spustí dávkový test porovnáním:\r\n"
                            "1. pokud neexistuje testovací soubor dané velikosti, bude vytvořen\r\n"
                            "2. bude provádět kopírování a porovnání dle zadaného počtu testů",
                            3);
    btnZapis = ActionButton(this, pnlR, "btnZapis", "Dávk. test zápisem", 125,
                            "Spustí dávkový test zápisem:\r\n"
                            "1. pokud neexistuje testovací soubor dané velikosti, bude vytvořen\r\n"
                            "2. provede opakovaně test zápisem dle zadaného počtu testů",
                            4);
    btnSmaz = ActionButton(this, pnlR, "btnSmaz", "Smazání souborů", 159, "Smaže testovací soubory", 5);
    lblDoba = NavyLabel(this, pnlR, "lblDoba", "Doba vytváření:", 8, 245);
    edDoba = PlaceControl<TEdit>(this, pnlR, "edDoba", 8, 260, 105, 21);
    edDoba->SetText("?");
    MakeDisplay(edDoba);
    edDoba->SetTabOrder(6);
    // The display takes no input, so the Tab key passes it by.
    edDoba->SetTabStop(false);
    Label5 = NavyLabel(this, pnlR, "Label5", "Doba kopírování:", 8, 285, 90);
    edDobaCopy = PlaceControl<TEdit>(this, pnlR, "edDobaCopy", 8, 300, 105, 21);
    edDobaCopy->SetText("?");
    MakeDisplay(edDobaCopy);
    edDobaCopy->SetTabOrder(7);
    edDobaCopy->SetTabStop(false);
    btnStop = ActionButton(this, pnlR, "btnStop", "STOP", 340, "Stopne prováděnou akci", 8);
    btnStop->Font()->SetColor(clRed);

    btnCreate->OnClick = Handler(this, &TfrmTester::btnCreateClick);
    btnCopy->OnClick = Handler(this, &TfrmTester::btnCopyClick);
    btnComp->OnClick = Handler(this, &TfrmTester::btnCompClick);
    btnDavka->OnClick = Handler(this, &TfrmTester::btnDavkaClick);
    btnZapis->OnClick = Handler(this, &TfrmTester::btnZapisClick);
    btnSmaz->OnClick = Handler(this, &TfrmTester::btnSmazClick);
    btnStop->OnClick = Handler(this, &TfrmTester::btnStopClick);

    pnlC = new TPanel(this);
    pnlC->SetName("pnlC");
    pnlC->SetParent(this);
    pnlC->SetCaption("");
    // Takes what pnlR leaves of the client area: 492 - 120 = 372 pixels of width. The widest
    // controls placed here end at 360, so a wider pnlR or a wider control soon collides.
    pnlC->SetAlign(alClient);
    pnlC->SetBevelInner(bvLowered);
    pnlC->SetBevelOuter(bvNone);
    pnlC->SetColor(clSilver);
    pnlC->SetTabOrder(1);

    Label3 = NavyLabel(this, pnlC, "Label3", "Volné místo:", 10, 14);
    edDVel = PlaceControl<TEdit>(this, pnlC, "edDVel", 100, 10, 70, 21);
    edDVel->SetText("?");
    MakeDisplay(edDVel);
    edDVel->SetHint("Kliknutím na edit se aktualizuje informace o volném místě");
    edDVel->SetShowHint(true);
    edDVel->SetTabOrder(0);
    edDVel->OnClick = Handler(this, &TfrmTester::edDVelClick);
    Label4 = NavyLabel(this, pnlC, "Label4", "MB", 175, 14, 20, 13);
    lblFName = NavyLabel(this, pnlC, "lblFName", "Název složky:", 10, 38);
    edFName = PlaceControl<TEdit>(this, pnlC, "edFName", 100, 34, 260, 21);
    // The edit is the only store of the tested folder: Folder() reads its text anew on each call.
    edFName->SetText(DefaultFolder());
    edFName->SetTabOrder(1);
    edFName->OnExit = Handler(this, &TfrmTester::edFNameExit);
    lblVel = NavyLabel(this, pnlC, "lblVel", "Velikost souboru:", 10, 62);
    edVel = PlaceControl<TEdit>(this, pnlC, "edVel", 100, 58, 45, 21);
    edVel->SetText("1");
    edVel->SetTabOrder(2);
    lblMB = NavyLabel(this, pnlC, "lblMB", "MB", 150, 62, 20, 13);
    lblPoc = NavyLabel(this, pnlC, "lblPoc", "Počet testů:", 10, 86);
    edPoc = PlaceControl<TEdit>(this, pnlC, "edPoc", 100, 82, 45, 21);
    edPoc->SetText("5");
    edPoc->SetTabOrder(3);
    Label1 = NavyLabel(this, pnlC, "Label1", "Výsledek testu:", 10, 115);
    Memo = PlaceControl<TMemo>(this, pnlC, "Memo", 10, 133, 350, 190);
    MakeDisplay(Memo);
    Memo->SetScrollBars(ssVertical);
    Memo->SetTabOrder(4);
    lblStatus = PlaceControl<TLabel>(this, pnlC, "lblStatus", 10, 327, 350, 13);
    lblStatus->SetAutoSize(false);
    lblStatus->SetCaption("");
    lblStatus->Font()->SetColor(clBlue);
    pnlCB = PlaceControl<TPanel>(this, pnlC, "pnlCB", 10, 343, 330, 19);
    pnlCB->SetCaption("");
    pnlCB->SetColor(clWhite);
    pnlCB->SetBevelInner(bvNone);
    pnlCB->SetBevelOuter(bvNone);
    ProgressBar = new TProgressBar(this);
    ProgressBar->SetName("ProgressBar");
    ProgressBar->SetParent(pnlCB);
    ProgressBar->SetAlign(alClient);
    ProgressBar->SetMin(0);
    ProgressBar->SetMax(100);
    Shape = PlaceControl<TShape>(this, pnlC, "Shape", 343, 344, 17, 17);
    Shape->SetShape(stCircle);
}

std::string TfrmTester::HomeFolder() {
    std::string home;
    // An unset and an empty HOME are treated alike: the current directory stands in.
    if (!GetEnvironmentVariable("HOME", home) || home.empty())
        GetCurrentDirectory(home);
    // Strips trailing separators but keeps a lone one, so "/home/u//" becomes "/home/u" while the
    // root "/" does not shrink to an empty text.
    while (home.size() > 1 && home.back() == PathDelim)
        home.pop_back();
    return home;
}

std::string TfrmTester::DefaultFolder() { return LocalFolderOf("KELTest", HomeFolder()).Path; }

void TfrmTester::FormCreate(TObject* /*Sender*/) {
    Application->SetTitle("KelTester");
    Application->SetShowHint(true);
    // The pause is in milliseconds, so a hint stays for ten seconds; the hints of the two batch
    // buttons run over three lines.
    Application->SetHintHidePause(10000);
    // Must come before RefreshFreeSpace, which shows "?" as long as there is no FDiskInfo.
    FDiskInfo = Create<TDiskInfo>(this);
    RefreshFreeSpace();
}

// Sets the pointer to null as well, so a later RefreshFreeSpace finds no object and shows "?"
// instead of reaching into a freed one.
void TfrmTester::FormDestroy(TObject* /*Sender*/) { FreeAndNil(FDiskInfo); }

void TfrmTester::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
    // The flag is set only during an action because only the end of an action clears it. Set while
    // idle, it would stop the next run at its first check and keep its messages from showing.
    if (FBusy)
        FClosing = true;
}

bool TfrmTester::Closing() const { return FClosing || Application->Terminated(); }

// Turns the text of the edit into a folder object, or throws with the reason when the text names
// no usable folder; RunAction shows that reason. The edit is disabled during an action, so the
// repeated calls within one run see the same text.
TTestFolder TfrmTester::Folder() const {
    const TFolderName name = LocalFolderOf(edFName->Text(), HomeFolder());
    if (!name.Error.empty())
        throw EInOutError(name.Error, static_cast<int>(ERROR_PATH_NOT_FOUND));
    return TTestFolder(name.Path);
}

// The callbacks capture this form, so they must not be kept beyond its life. Pump is what lets a
// click on STOP or a close of the window arrive while a test holds the thread; without it Stopped
// would not see FStop change.
TTestEvents TfrmTester::Events() {
    TTestEvents events;
    events.Pump = [] { Application->ProcessMessages(); };
    // Closing the window stops the work as STOP does.
    events.Stopped = [this] { return FStop || Closing(); };
    events.SetProgressMax = [this](int max) {
        ProgressBar->SetMin(0);
        ProgressBar->SetMax(max);
    };
    events.SetProgress = [this](int position) { ProgressBar->SetPosition(position); };
    return events;
}

void TfrmTester::AddLine(const std::string& line) {
    TStrings* lines = Memo->Lines();
    lines->Add(line);
    // The caret on the newest line brings it into view, as the system's
    // memo shows an added line.
    Memo->SetCaretPos(TPoint{0, lines->Count() - 1});
}

// Empties the memo first, so the log saved at the end of a run holds that run alone. The size and
// count are copied as typed, before ReadCount has looked at them.
void TfrmTester::AddHeader(const std::string& title, bool withCount) {
    Memo->Lines()->Clear();
    AddLine(title);
    AddLine("Velikost souboru: " + edVel->Text() + " " + lblMB->Caption());
    if (withCount)
        AddLine("Počet testů: " + edPoc->Text());
    AddLine("");
}

// The lamp is white when a test begins, lime when it passes in full, and red after an error, a
// stop or an exception. Creating and copying touch it only when they do not succeed.
void TfrmTester::SetLamp(TColor color) { Shape->Brush()->SetColor(color); }

// Silent once the window is closing, since a message box would hold up the end of the work until
// someone answers it.
void TfrmTester::Message(const std::string& text) {
    if (!Closing())
        Application->MessageBox(text, Application->Title(), MB_OK);
}

void TfrmTester::ErrorMessage(const std::string& text) {
    if (!Closing())
        Application->MessageBox(text, Application->Title(), MB_OK | MB_ICONERROR);
}

// Switches the form between running and idle. btnStop and edDVel are not in the list, so a run can
// be stopped and the free space refreshed while it goes on. The disabled buttons keep a second
// action from starting inside the messages that the first one processes.
void TfrmTester::SetBusy(bool busy) {
    FBusy = busy;
    // A close request counts for the running action alone; left set, it would end the next one as
    // well.
    if (!busy)
        FClosing = false;
    // The focus moves before the loop disables the button that was just clicked, so it does not
    // rest on a disabled control.
    if (btnStop->CanFocus())
        btnStop->SetFocus();
    for (TControl* control : std::initializer_list<TControl*>{btnCreate, btnCopy, btnComp, btnDavka, btnSmaz, edFName,
                                                              edVel, edPoc, btnZapis})
        control->SetEnabled(!busy);
}

template <class F>
void TfrmTester::RunAction(F&& action) {
    // Stands outside the try block on purpose of order: the handlers below run while the form is
    // still busy. Inside it, the scope would end before the handlers, clear FClosing, and let
    // ErrorMessage open a box for a window being closed.
    TBusyScope busy(*this);
    try {
        action();
    } catch (const Exception& e) {
        // The action was cut short, so its own resetting of cursor, status and progress bar did
        // not run and is made up for here. Both handlers do the same and differ only in where the
        // text comes from.
        Screen->SetCursor(crDefault);
        lblStatus->SetCaption("");
        ProgressBar->SetPosition(0);
        SetLamp(clRed);
        ErrorMessage(e.Message);
    } catch (const std::exception& e) {
        Screen->SetCursor(crDefault);
        lblStatus->SetCaption("");
        ProgressBar->SetPosition(0);
        SetLamp(clRed);
        ErrorMessage(e.what());
    }
}

TCreateOutcome TfrmTester::CreateTestFile() {
    // Forgets a STOP from an earlier run. Callers that read FStop afterwards therefore see only a
    // STOP pressed during or after this creation.
    FStop = false;
    lblStatus->SetCaption("Probíhá vytváření testovacího souboru...");
    Screen->SetCursor(crAppStart);
    const TCreateOutcome outcome = Folder().CreateTestFile(ReadCount(edVel->Text()), Events());
    lblStatus->SetCaption("");
    ProgressBar->SetPosition(0);
    Screen->SetCursor(crDefault);
    return outcome;
}

// The copy gets no Events, so it moves no progress bar and cannot ask through them whether to
// stop; a batch checks for STOP after it.
TCopyResult TfrmTester::CopyTestFile() { return Folder().CopyTestFile(); }

TTestResult TfrmTester::CompareTestFiles() {
    lblStatus->SetCaption("Probíhá porovnání souborů...");
    Screen->SetCursor(crAppStart);
    // The caller sets FTestNumber first. The result line is added here, so callers add only what
    // goes beyond it.
    TTestResult result = Folder().CompareTestFiles(FTestNumber, Events());
    AddLine(result.Line);
    Screen->SetCursor(crDefault);
    lblStatus->SetCaption("");
    return result;
}

TTestResult TfrmTester::WriteTest() {
    Screen->SetCursor(crAppStart);
    // FRandom belongs to the form and is handed to each test in turn, so its state carries on from
    // one test to the next.
    TTestResult result = Folder().WriteTest(FTestNumber, FRandom, Events());
    AddLine(result.Line);
    Screen->SetCursor(crDefault);
    return result;
}

void TfrmTester::RefreshFreeSpace() {
    try {
        // Thrown only to reach the handler below, which shows "?"; this text is never displayed.
        if (!FDiskInfo)
            throw EInOutError("Není zadána testovaná složka.", static_cast<int>(ERROR_PATH_NOT_FOUND));
        FDiskInfo->SetFolder(Folder().Folder());
        const std::int64_t free = FDiskInfo->DiskFree();
        // DiskFree is -1 when the space query failed, which shows as "?"; a full disk gives 0 and
        // is shown as a number. The divisor is 1024 * 1024, so 1572864 bytes come out as 1.5 MB.
        edDVel->SetText(free < 0 ? std::string("?") : FormatFloat("0.00", static_cast<double>(free) / 1048576.0));
    } catch (const std::exception&) {
        edDVel->SetText("?");  // the display only informs; any failure shows as unknown
    }
}

// A log that cannot be written is reported on its own: the test's result
// and its lamp stand as they are.
void TfrmTester::SaveLog() {
    std::vector<std::string> lines;
    TStrings* memoLines = Memo->Lines();
    for (int i = 0; i < memoLines->Count(); ++i)
        lines.push_back(memoLines->Strings(i));
    try {
        Folder().SaveLog(lines);
    } catch (const EInOutError& e) {
        ErrorMessage(e.Message);
    }
}

void TfrmTester::btnCreateClick(TObject* /*Sender*/) {
    RunAction([this] {
        // Cleared first, so a creation that throws leaves "?" and not the time of an earlier file.
        edDoba->SetText("?");
        const TDateTime start = Now();
        const TCreateOutcome outcome = CreateTestFile();
        edDoba->SetText(ElapsedTimeText(Now() - start));
        if (outcome == TCreateOutcome::Stopped) {
            SetLamp(clRed);
            Message("Vytváření testovacího souboru bylo přerušeno, rozepsaný soubor byl smazán.");
        } else {
            Message("Soubor byl vytvořen.");
        }
    });
    // Runs after RunAction has returned, thus also after a failed or stopped action, which may
    // have changed the free space too.
    RefreshFreeSpace();
}

void TfrmTester::btnCopyClick(TObject* /*Sender*/) {
    RunAction([this] {
        const TDateTime start = Now();
        const TCopyResult result = CopyTestFile();
        edDobaCopy->SetText(ElapsedTimeText(Now() - start));
        if (result.Copied) {
            Message(result.Text);
        } else {
            SetLamp(clRed);
            ErrorMessage(result.Message());
        }
    });
    RefreshFreeSpace();
}

void TfrmTester::btnCompClick(TObject* /*Sender*/) {
    RunAction([this] {
        SetLamp(clWhite);
        FStop = false;
        FTestNumber = 1;
        AddHeader("Jednoduchý test porovnáním", false);
        const TTestResult result = CompareTestFiles();
        SetLamp(result.Passed ? clLime : clRed);
        // The log is saved before a message box opens, so it does not wait for the user's answer.
        SaveLog();
        if (!result.Error.empty())
            ErrorMessage(result.Error);
        else if (result.Stopped)
            Message("Porovnání bylo přerušeno.");
        else
            Message("Porovnání bylo ukončeno.");
    });
}

void TfrmTester::btnDavkaClick(TObject* /*Sender*/) {
    RunAction([this] {
        SetLamp(clWhite);
        int errors = 0;
        FStop = false;
        AddHeader("Dávkový test ( kopírování a porovnání )", true);
        // Made before any file is touched, so an unusable folder name ends the batch here by its
        // exception.
        const TTestFolder folder = Folder();
        const int MB = ReadCount(edVel->Text());
        // An existing file of the requested size is used again. The size is asked only of a file
        // that exists, as the second test is skipped otherwise.
        if (!FileExists(folder.PathOf(TestFileName)) || !folder.TestFileHasRequestedSize(MB))
            CreateTestFile();
        // A creation that was stopped leaves no file to copy, so the batch ends before its first
        // test, without a summary or a log.
        if (FStop || Closing()) {
            SetLamp(clRed);
            Message("Dávkový test byl ukončen.");
            return;
        }
        const int count = ReadCount(edPoc->Text());
        bool stopped = false;
        int done = 0;
        for (int i = 1; i <= count; ++i) {
            FTestNumber = i;
            const TCopyResult copy = CopyTestFile();
            if (!copy.Copied) {
                // A compare after a failed copy could meet an old copy and pass.
                AddLine(ResultPrefix(i) + copy.Text + (copy.Reason.empty() ? "" : " " + copy.Reason));
                ++errors;
                SetLamp(clRed);
            } else {
                const TTestResult result = CompareTestFiles();
                stopped = result.Stopped;
                // A compare that was stopped before it met a difference or an error is unfinished,
                // not failed, and adds nothing to the count. One stopped after two differences
                // still counts as one error. The lamp turns red in both cases.
                if (!result.Passed && !(result.Stopped && result.Differences == 0 && result.Error.empty()))
                    ++errors;
                if (!result.Passed)
                    SetLamp(clRed);
            }
            // A test broken off midway does not count as done: STOP during test 3 of 5 gives 2,
            // while STOP noticed after test 3 has finished gives 3.
            done = stopped ? i - 1 : i;
            // Needed besides the pumping inside the compare, because a failed copy skips the
            // compare and STOP would otherwise go unnoticed.
            Application->ProcessMessages();
            if (FStop || Closing())
                break;
        }
        ReportBatchEnd(errors, done, count);
        Message("Dávkový test byl ukončen.");
    });
    RefreshFreeSpace();
}

// The summary of a batch: its errors, a STOP before the last test, the lamp,
// and the log with all of it.
void TfrmTester::ReportBatchEnd(int errors, int done, int count) {
    AddLine("");
    AddLine("Celkový počet chyb " + IntToStr(errors) + ".");
    // With done 2 of 5 the summary tells of a break after 2 of 5 tests and the lamp turns red even
    // without errors. A STOP that arrives after the last test leaves done equal to count and is
    // not reported as a break.
    if (done < count) {
        const std::string after = " po " + IntToStr(done) + " z " + IntToStr(count) + " testů.";
        AddLine(Closing() ? "Test byl ukončen zavřením okna" + after : "Test byl přerušen tlačítkem STOP" + after);
        // With errors in a complete batch neither branch sets the lamp; it keeps the red that the
        // failing test gave it.
        SetLamp(clRed);
    } else if (errors == 0) {
        SetLamp(clLime);
    }
    // Comes last so that the log includes the summary lines added above.
    SaveLog();
}

void TfrmTester::btnZapisClick(TObject* /*Sender*/) {
    RunAction([this] {
        SetLamp(clWhite);
        lblStatus->SetCaption("Probíhá test zápisem...");
        Application->ProcessMessages();
        int errors = 0;
        FStop = false;
        AddHeader("Dávkový test zápisem", true);
        const TTestFolder folder = Folder();
        const int MB = ReadCount(edVel->Text());
        if (!FileExists(folder.PathOf(TestFileName)) || !folder.TestFileHasRequestedSize(MB))
            CreateTestFile();
        // CreateTestFile clears the status line when it ends, so the text is set again.
        lblStatus->SetCaption("Probíhá test zápisem...");
        Application->ProcessMessages();
        if (FStop || Closing()) {
            SetLamp(clRed);
            Message("Test zápisem byl ukončen.");
            lblStatus->SetCaption("");
            return;
        }
        const int count = ReadCount(edPoc->Text());
        // Creating the file may have set another maximum through Events. From here the bar counts
        // tests, one step each.
        ProgressBar->SetPosition(0);
        ProgressBar->SetMin(0);
        // A negative count would put the maximum below the minimum of 0.
        ProgressBar->SetMax(std::max(count, 0));
        int done = 0;
        for (int i = 1; i <= count; ++i) {
            FTestNumber = i;
            if (!WriteTest().Passed) {
                ++errors;
                SetLamp(clRed);
            }
            // Counts each test whose WriteTest has returned, also one during which STOP was
            // pressed, unlike the compare batch.
            done = i;
            ProgressBar->SetPosition(i);
            Application->ProcessMessages();
            if (FStop || Closing())
                break;
        }
        ReportBatchEnd(errors, done, count);
        lblStatus->SetCaption("");
        ProgressBar->SetPosition(0);
        Message("Test zápisem byl ukončen.");
    });
}

void TfrmTester::btnSmazClick(TObject* /*Sender*/) {
    RunAction([this] {
        Screen->SetCursor(crAppStart);
        const TTestFolder folder = Folder();
        std::string failures;
        for (const char* name : {TestFileName, CopyFileName}) {
            const std::string path = folder.PathOf(name);
            // A missing file is no failure, so deleting when neither file exists still ends with
            // the success message.
            if (!FileExists(path))
                continue;
            SHFILEOPSTRUCT operation;
            operation.wFunc = FO_DELETE;
            // The shell reads pFrom as a list of names, each ended by a null character, with one
            // more null after the last.
            operation.pFrom = path + '\0' + '\0';
            operation.fFlags = FOF_NOCONFIRMATION;
            // A nonzero return is the error code. It is collected and not thrown, so a failure on
            // the test file does not keep the copy from being deleted.
            if (const int error = SHFileOperation(operation))
                failures += (failures.empty() ? "" : "\n\r") + std::string("Soubor ") + path +
                            " se nepodařilo smazat: " + SysErrorMessage(static_cast<DWORD>(error));
        }
        Screen->SetCursor(crDefault);
        if (failures.empty())
            Message("Soubory byly smazány");
        else
            ErrorMessage(failures);
    });
    RefreshFreeSpace();
}

// Runs from within the messages that a working action processes, so it only leaves a mark; the
// action itself ends at its next check and tidies up.
void TfrmTester::btnStopClick(TObject* /*Sender*/) { FStop = true; }

void TfrmTester::edFNameExit(TObject* /*Sender*/) {
    // The folder is shown as the full path of this platform that is tested.
    const TFolderName name = LocalFolderOf(edFName->Text(), HomeFolder());
    // A text that cannot be resolved stays as typed for the user to correct; the free space then
    // shows "?".
    if (name.Error.empty() && name.Path != edFName->Text())
        edFName->SetText(name.Path);
    RefreshFreeSpace();
}

void TfrmTester::edDVelClick(TObject* /*Sender*/) { RefreshFreeSpace(); }
