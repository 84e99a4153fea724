// The program's start and shut-down: the client detection before the first
// window, the console window as the only window, the shared connection freed
// at the end.
#include "ChildProcess.h"
#include "Cp1250.h"
#include "DbfTable.h"
#include "DialogRecorder.h"
#include "KelTexts.h"
#include "SqliteTestDb.h"
#include "TempDir.h"
#include "WinDirs.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fTalk.h"
#include "uDbKind.h"
#include "uSortDialog.h"
#include "uSysDir.h"
#include "uTalkStart.h"

#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(KelTalkStart, ShowsTheConsoleWindowAloneAndShutsDown) {
    SetProgramArguments({"-GUPTA"});
    int forms = -1;
    std::string caption;
    bool sharedBeforeWindow = false;
    bool shown = false;
    bool sortDialog = false;
    std::string yes, no;
    QTimer::singleShot(0, [&] {
        forms = Screen->FormCount();
        yes = GetText(40);
        no = GetText(2);
        sortDialog = CreateSortDialog != nullptr && SetSortOrderHook != nullptr;
        if (TCustomForm* main = Application->MainForm()) {
            caption = main->Caption();
            shown = main->Visible();
            sharedBeforeWindow = SharedDatabaseOrNull() != nullptr;
            main->Close();
        }
    });
    EXPECT_EQ(KelTalkRun(), 0);
    Application->ResetTerminated();
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(caption, "KelTalk");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(sharedBeforeWindow);
    EXPECT_TRUE(sortDialog);  // the start fills the window side's procedure variables
    // The words for Yes and No from the text tables beside the program.
    EXPECT_EQ(yes, "Ano");
    EXPECT_EQ(no, "Ne");
    EXPECT_EQ(GetDbKind(), dbkSqlBase11);
    // Shut down: the window and the shared connection are gone.
    EXPECT_EQ(frmTalk, nullptr);
    EXPECT_EQ(SharedDatabaseOrNull(), nullptr);
    EXPECT_EQ(Screen->FormCount(), 0);
    EXPECT_FALSE(FirstTextTable().Active());
    EXPECT_FALSE(SecondTextTable().Active());
}

// The start opens the text tables of the program's folder before any window
// is made, without a box; the shut-down closes them.
TEST(KelTalkStart, OpensTheTextTablesBesideTheProgramBeforeAnyWindow) {
    SetProgramArguments({"-GUPTA"});
    testkit::DialogRecorder boxes;
    KelTalkStartUp();
    EXPECT_EQ(Screen->FormCount(), 0);
    EXPECT_EQ(FirstTextTable().FileName(), ProgramDirectory() + kFirstTextTableFile);
    EXPECT_TRUE(FirstTextTable().Active());
    EXPECT_TRUE(SecondTextTable().Active());
    EXPECT_EQ(GetText(40), "Ano");
    EXPECT_EQ(GetText(2), "Ne");
    EXPECT_TRUE(boxes.Boxes().empty());
    KelTalkShutDown();
    EXPECT_FALSE(FirstTextTable().Active());
    EXPECT_FALSE(SecondTextTable().Active());
}

// The program started as a child process of the test (this very binary, run
// for the test below alone): the switch it is given comes in this variable.
constexpr const char* kChildSwitch = "KEL_TALK_START_SWITCH";

testkit::DialogRecorder* childRecorder = nullptr;

// What the program showed before it ended, told at its exit.
void ReportAtExit() {
    std::string codes;
    if (childRecorder)
        for (const TMessageBoxRequest& box : childRecorder->Boxes())
            for (const char* code : {"20839", "20840", "20841"})
                if (box.Text.find(code) != std::string::npos)
                    codes += std::string(" ") + code;
    std::fprintf(stderr, "boxes=%d codes=%s forms=%d\n",
                 childRecorder ? static_cast<int>(childRecorder->Boxes().size()) : -1, codes.c_str(),
                 Screen ? Screen->FormCount() : -1);
}

void RunAsChild(const std::string& programSwitch) {
    childRecorder = new testkit::DialogRecorder;  // lives until the exit
    std::atexit(ReportAtExit);
    SetProgramArguments(programSwitch.empty() ? std::vector<std::string>{} : std::vector<std::string>{programSwitch});
    KelTalkRun();
    std::fprintf(stderr, "the program ran\n");
    std::_Exit(3);
}

// The program started as a child in a folder of its own that lacks text
// tables: it tells, at the main window's first show, the boxes shown so far,
// then the word for Yes, and closes.
constexpr const char* kTextsChild = "KEL_TALK_TEXTS_CHILD";

void StartWithTheTablesThatAreThere() {
    auto* recorder = new testkit::DialogRecorder;  // lives until the exit
    SetProgramArguments({"-GUPTA"});
    QTimer::singleShot(0, [recorder] {
        // On one line: the message's break of a long line goes, its other
        // line breaks become "|".
        std::string texts;
        for (const TMessageBoxRequest& box : recorder->Boxes()) {
            std::string shown = box.Text;
            for (std::size_t cut; (cut = shown.find("\n\r ")) != std::string::npos;)
                shown.erase(cut, 3);
            for (char& c : shown)
                if (c == '\n' || c == '\r')
                    c = '|';
            texts += "[" + text::Cp1250ToUtf8Lossy(shown) + "]";
        }
        std::fprintf(stderr, "at the window: forms=%d boxes=%d %s\n", Screen->FormCount(),
                     static_cast<int>(recorder->Boxes().size()), texts.c_str());
        std::fprintf(stderr, "yes=%s\n", text::Cp1250ToUtf8Lossy(GetText(40)).c_str());
        if (TCustomForm* main = Application->MainForm())
            main->Close();
    });
    std::fprintf(stderr, "ended %d\n", KelTalkRun());
    std::_Exit(0);
}

// A text table missing beside the program: one box at the start names each
// missing file with the reader's error, the window still comes, and what the
// other table holds is there.
TEST(KelTalkStartWithoutTexts, TellsTheMissingTableOnceAndStarts) {
    if (std::getenv(kTextsChild)) {
        StartWithTheTablesThatAreThere();
        return;
    }
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const struct {
        const char* Name;
        bool First;  // the first table beside the program; the second never is
        const char* Yes;
    } cases[] = {
        {"both missing", false, ""},
        {"the second missing", true, "Ano"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        testkit::TempDir own;
        const std::filesystem::path program = own.File(self.filename().string());
        std::filesystem::copy_file(self, program);
        std::filesystem::copy_file(self.parent_path() / "libSqlWntm.so", own.File("libSqlWntm.so"));
        if (c.First)
            std::filesystem::copy_file(self.parent_path() / kFirstTextTableFile, own.File(kFirstTextTableFile));
        testkit::ProgramOptions options;
        options.Arguments = {"--gtest_filter=KelTalkStartWithoutTexts.*"};
        options.WorkingDir = own.Path();
        options.Env[kTextsChild] = "1";
        options.Env["QT_QPA_PLATFORM"] = "offscreen";
        const testkit::ProgramRun run = testkit::RunProgram(program, options);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_NE(run.Err.find("ended 0"), std::string::npos) << run.Err;
        // The main window alone, after one box.
        const std::size_t at = run.Err.find("at the window: forms=1 boxes=1 [");
        ASSERT_NE(at, std::string::npos) << run.Err;
        const std::string box = run.Err.substr(at, run.Err.find('\n', at) - at);
        for (const auto& [missing, file] : {std::pair{!c.First, kFirstTextTableFile}, std::pair{true, kSecondTextTableFile}}) {
            const std::string named =
                text::Cp1250ToUtf8("Chyba 20257(Chyba čtení DBF souboru: ") + own.File(file).string() + ")";
            EXPECT_EQ(box.find(named) != std::string::npos, missing) << file << "\n" << box;
        }
        EXPECT_NE(run.Err.find(std::string("yes=") + c.Yes + "\n"), std::string::npos) << run.Err;
    }
}

// A missing client ends the program with its box and exit code 0 before any
// window. The Windows, System, library and search folders are empty; the
// program's own folder holds the SQLBase client where the test binary was
// built, and nothing in a folder of its own.
TEST(KelTalkStartWithoutClient, ShowsItsBoxAndEndsWithExitCodeZeroBeforeAnyWindow) {
    if (const char* programSwitch = std::getenv(kChildSwitch)) {
        RunAsChild(programSwitch);
        return;
    }
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    ASSERT_TRUE(std::filesystem::exists(self.parent_path() / "libSqlWntm.so"));
    const struct {
        const char* Name;
        const char* Switch;
        bool OwnFolder;  // the program copied alone into an empty folder
        const char* Expected;
    } cases[] = {
        {"ClientOfTheSwitchMissing", "-FIREBIRD", false, "boxes=1 codes= 20841 forms=0"},
        {"NoClientAnywhere", "", true, "boxes=1 codes= 20839 forms=0"},
    };
    for (const auto& c : cases) {
        testkit::TempDir empty, own;
        std::filesystem::path program = self;
        if (c.OwnFolder) {
            program = own.File(self.filename().string());
            std::filesystem::copy_file(self, program);
        }
        testkit::ProgramOptions options;
        options.Arguments = {"--gtest_filter=KelTalkStartWithoutClient.*"};
        options.WorkingDir = c.OwnFolder ? own.Path() : empty.Path();
        for (const char* variable : {"KEL_WINDOWS_DIR", "KEL_SYSTEM_DIR", "KEL_LIBRARY_DIRS", "PATH"})
            options.Env[variable] = empty.Path().string();
        options.Env["LD_LIBRARY_PATH"] = std::nullopt;
        options.Env[kChildSwitch] = c.Switch;
        options.Env["QT_QPA_PLATFORM"] = "offscreen";
        const testkit::ProgramRun run = testkit::RunProgram(program, options);
        EXPECT_EQ(run.ExitCode, 0) << c.Name << "\n" << run.Err;
        EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << c.Name << "\n" << run.Err;
        EXPECT_EQ(run.Err.find("the program ran"), std::string::npos) << c.Name;
    }
}

// The display goes while KelTalk is connected and has a result open: Qt's
// platform prints its notice and calls exit() from the message loop. The
// window and the shared connection must be freed before the statics they
// rest on go; freed after them, the exit crashed. The child is this binary
// again, connected to the database the variable names.
constexpr const char* kDisplayLossDatabase = "KEL_TALK_DISPLAY_LOSS_DB";

// Told by the first exit handler after the program's own: what was left.
void ReportWhatTheExitLeft() {
    std::fprintf(stderr, "window %s, connection %s\n", frmTalk ? "left" : "freed",
                 SharedDatabaseOrNull() ? "left" : "freed");
}

void LoseTheDisplayWhileConnected(const std::string& database) {
    SetProgramArguments({"-GUPTA"});
    QTimer::singleShot(0, [database] {
        frmTalk->Database->SetSqlDatabase(database);
        frmTalk->Query->SetActive(true);
        frmTalk->RunStatement("select N, T from ROWS order by N");  // into the grid, its cursor open
        std::fprintf(stderr, "rows %d\n", frmTalk->Query->RowCount());
        std::atexit(ReportWhatTheExitLeft);
        qWarning("The X11 connection broke (error 1). Did the X11 server die?");
        std::exit(1);
    });
    KelTalkRun();
    std::fprintf(stderr, "the program ran\n");
    std::_Exit(3);
}

TEST(KelTalkDisplayLoss, FreesTheWindowAndTheConnectionBeforeTheStaticsGo) {
    if (const char* database = std::getenv(kDisplayLossDatabase)) {
        LoseTheDisplayWhileConnected(database);
        return;
    }
    testkit::SqliteTestDb db("LOSS");
    testkit::Sqlite3Cli(db.File(), "CREATE TABLE ROWS (N INTEGER, T VARCHAR(10));"
                                   "WITH RECURSIVE C(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM C WHERE I < 500) "
                                   "INSERT INTO ROWS SELECT I, 'row ' || I FROM C;");
    testkit::ProgramOptions options;
    options.Arguments = {"--gtest_filter=KelTalkDisplayLoss.*"};
    options.Env[kDisplayLossDatabase] = db.Name();
    options.Env[testkit::kSqlBaseDbDirVariable] = db.Folder().string();
    options.Env["QT_QPA_PLATFORM"] = "offscreen";
    const testkit::ProgramRun run = testkit::RunProgram(std::filesystem::read_symlink("/proc/self/exe"), options);
    EXPECT_EQ(run.Signal, 0) << run.Err;
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    EXPECT_NE(run.Err.find("rows 500\n"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("window freed, connection freed"), std::string::npos) << run.Err;
    // The platform's notice still reaches the log.
    EXPECT_NE(run.Err.find("The X11 connection broke"), std::string::npos) << run.Err;
}

// The window is closed while the rest of a million rows is counted after
// Stop: the count ends at the next step, no line follows for a program that
// is ending, and the program shuts down as after any close. The child is
// this binary again, connected to the database the variable names.
constexpr const char* kCloseDuringCountDatabase = "KEL_TALK_CLOSE_DURING_COUNT_DB";

std::string LastPaneLine() {
    TStrings* lines = frmTalk->meOut->Lines();
    return lines->Count() ? lines->Strings(lines->Count() - 1) : std::string();
}

void CloseWhileTheRestIsCounted(const std::string& database) {
    SetProgramArguments({"-GUPTA"});
    auto* recorder = new testkit::DialogRecorder;  // a box would be recorded, not shown; lives until the exit
    std::string atClose, afterRun;
    double closeToEndMs = -1;
    QTimer::singleShot(0, [&] {
        frmTalk->Database->SetSqlDatabase(database);
        frmTalk->Query->SetActive(true);
        frmTalk->chkGrid->SetChecked(false);
        const int before = frmTalk->meOut->Lines()->Count();
        bool stopped = false;
        std::chrono::steady_clock::time_point closed;
        QTimer watcher;
        watcher.setInterval(1);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!stopped) {
                if (frmTalk->meOut->Lines()->Count() > before + 2) {
                    frmTalk->btnStopClick(frmTalk->btnStop);
                    stopped = true;
                }
                return;
            }
            // The next tick comes from the count's steps.
            watcher.stop();
            atClose = LastPaneLine();
            closed = std::chrono::steady_clock::now();
            frmTalk->Close();
        });
        watcher.start();
        frmTalk->RunStatement("select N, T from MANY");
        if (closed != std::chrono::steady_clock::time_point())
            closeToEndMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closed).count();
        afterRun = LastPaneLine();
    });
    const int code = KelTalkRun();
    std::fprintf(stderr, "run %d\nat close [%s]\nafter [%s]\nclose to end %.0f ms\nboxes %d\nwindow %s, connection %s\n",
                 code, atClose.c_str(), afterRun.c_str(), closeToEndMs, static_cast<int>(recorder->Boxes().size()),
                 frmTalk ? "left" : "freed", SharedDatabaseOrNull() ? "left" : "freed");
    std::_Exit(0);
}

TEST(KelTalkCloseDuringCount, EndsTheCountAndShutsDown) {
    if (const char* database = std::getenv(kCloseDuringCountDatabase)) {
        CloseWhileTheRestIsCounted(database);
        return;
    }
    testkit::SqliteTestDb db("MANY");
    testkit::Sqlite3Cli(db.File(), "CREATE TABLE MANY (N INTEGER, T VARCHAR(20));"
                                   "WITH RECURSIVE C(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM C WHERE I < 1000000) "
                                   "INSERT INTO MANY SELECT I, 'row ' || I FROM C;");
    testkit::ProgramOptions options;
    options.Arguments = {"--gtest_filter=KelTalkCloseDuringCount.*"};
    options.Env[kCloseDuringCountDatabase] = db.Name();
    options.Env[testkit::kSqlBaseDbDirVariable] = db.Folder().string();
    options.Env["QT_QPA_PLATFORM"] = "offscreen";
    options.TimeoutSeconds = 120;
    const testkit::ProgramRun run = testkit::RunProgram(std::filesystem::read_symlink("/proc/self/exe"), options);
    ASSERT_EQ(run.Signal, 0) << run.Err;
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("run 0\n"), std::string::npos) << run.Err;
    // Closed while counting: a printed row was the last line then, and no
    // line followed it (counted to the end, "Rows fetched 1000000" would).
    const auto told = [&](const std::string& label) {
        const std::size_t start = run.Err.find(label + " [");
        const std::size_t end = run.Err.find("]\n", start);
        return start == std::string::npos || end == std::string::npos
                   ? std::string("(not told)")
                   : run.Err.substr(start + label.size() + 2, end - start - label.size() - 2);
    };
    EXPECT_NE(told("at close").find("row "), std::string::npos) << run.Err;
    EXPECT_EQ(told("after"), told("at close")) << run.Err;
    EXPECT_NE(run.Err.find("boxes 0\n"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("window freed, connection freed"), std::string::npos) << run.Err;
}

}  // namespace
