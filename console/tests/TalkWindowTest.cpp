// The console window driven by keys and clicks against a real database:
// its controls, the connect dialog, the output of selects and of other
// statements, the statement around the caret, commit, rollback and Stop.
#include "TalkWindowFixture.h"

#include "Buttons.h"
#include "DbBuilder.h"
#include "ExtCtrls.h"
#include "FirebirdServer.h"
#include "FirebirdTestDb.h"
#include "KelErrorCode.h"
#include "Menus.h"
#include "ScopedEnv.h"
#include "SqliteTestDb.h"
#include "StdCtrls.h"
#include "TempDir.h"
#include "TextInk.h"
#include "WinDirs.h"
#include "WinWindow.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fJmDb.h"
#include "uGuptaDb.h"

#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace talktest;


TEST_F(TalkWindow, ControlsStandWhereTheyBelong) {
    EXPECT_EQ(form->Caption(), "KelTalk");
    EXPECT_EQ(form->Width(), 594);
    EXPECT_EQ(form->Height(), 401);
    const struct {
        const char* Name;
        int Left, Top, Width, Height;
    } places[] = {
        {"Panel1", 0, 0, form->ClientWidth(), 187},
        {"Panel2", 0, 0, form->ClientWidth(), 23},
        {"Memo1", 0, 23, form->ClientWidth(), 164},
        {"Splitter1", 0, 187, form->ClientWidth(), 3},
        {"meOut", 0, 190, form->ClientWidth(), form->ClientHeight() - 190},
        {"btnExec", 0, 0, 75, 23},
        {"btnCommit", 75, 0, 75, 23},
        {"btnRollBack", 150, 0, 75, 23},
        {"Panel3", form->ClientWidth() - 225, 0, 225, 23},
    };
    for (const auto& p : places) {
        auto* control = dynamic_cast<TControl*>(form->FindComponent(p.Name));
        ASSERT_NE(control, nullptr) << p.Name;
        EXPECT_EQ(control->BoundsRect(), Bounds(p.Left, p.Top, p.Width, p.Height)) << p.Name;
    }
    for (TControl* c : std::initializer_list<TControl*>{form->btnStop, form->Label1, form->chkGrid})
        EXPECT_EQ(c->Parent(), form->Panel3) << c->Name();
    EXPECT_EQ(form->btnExec->Caption(), "ExecCmd");
    EXPECT_EQ(form->btnExec->Font()->Color(), clGreen);
    EXPECT_EQ(form->btnCommit->Caption(), "commit");
    EXPECT_EQ(form->btnCommit->Font()->Color(), clGreen);
    EXPECT_EQ(form->btnRollBack->Caption(), "rollback");
    EXPECT_EQ(form->btnStop->Caption(), "fetch stop");
    EXPECT_EQ(form->Label1->Caption(), "Output");
    EXPECT_EQ(form->chkGrid->Caption(), "Grid / Text");
    EXPECT_TRUE(gridOutputAtStart);
    for (TWinControl* c : std::initializer_list<TWinControl*>{form->btnExec, form->btnCommit, form->btnRollBack,
                                                              form->btnStop, form->meOut})
        EXPECT_FALSE(c->TabStop()) << c->Name();
    EXPECT_EQ(form->Memo1->Font()->Name(), "Fixedsys");
    EXPECT_EQ(form->Memo1->Font()->Charset(), EASTEUROPE_CHARSET);
    EXPECT_EQ(form->meOut->Font()->Name(), "Fixedsys");
    EXPECT_TRUE(form->meOut->ReadOnly());
    EXPECT_FALSE(form->meOut->WordWrap());
    EXPECT_EQ(form->meOut->ScrollBars(), ssBoth);
    EXPECT_EQ(form->Connect1->Caption(), "Connect");
    EXPECT_EQ(form->Connect1->ShortCut(), ShortCut(VK_F2, {}));
    EXPECT_EQ(form->Clearoutput1->Caption(), "ClearOutput");
    EXPECT_EQ(form->Menu(), form->MainMenu1);
    // The first show made the working objects, the server settings from TORVAN.INI.
    ASSERT_NE(form->Query, nullptr);
    EXPECT_TRUE(form->Query->ResultSetMode);
    EXPECT_EQ(form->Query->DatabaseOrNull(), form->Database);
    EXPECT_EQ(form->Database->GetDbDir(), ReadIniDbDir());
    EXPECT_EQ(form->Database->GetIP(), ReadIniIP());
}

TEST_F(TalkWindow, ConnectDialogAsksForTheServerOnlyOnFirebird) {
    form->Database->SetIP("10.1.1.1");
    const DialogSeen seen = PressF2({"DEMO", DemoFolder(), "", false});
    EXPECT_EQ(seen.Count, 1);
    EXPECT_EQ(seen.Caption, "Databáze");
    EXPECT_EQ(seen.ClientWidth, 328);
    EXPECT_EQ(seen.ClientHeight, 131);
    EXPECT_EQ(seen.DbDirShown, kFirebird);
    EXPECT_EQ(seen.IPShown, kFirebird);
    EXPECT_EQ(seen.IP, "10.1.1.1");
    EXPECT_EQ(seen.DbDir, form->Database->GetDbDir());

    auto dialog = CreateUnique<TfrmDb>(nullptr);
    const struct {
        TEdit* Edit;
        int Width;
    } widths[] = {{dialog->edDatabaze, 121}, {dialog->edDbDir, 197}, {dialog->edIP, 120}};
    for (const auto& w : widths)
        EXPECT_EQ(w.Edit->Width(), w.Width) << w.Edit->Name();
    EXPECT_EQ(dialog->btnOk->Caption(), "Ok");
    EXPECT_EQ(dialog->btnStorno->Caption(), "Strorno");
    EXPECT_EQ(dialog->BorderStyle(), bsDialog);
}

TEST_F(TalkWindow, MissingDatabaseLeavesTheCaptionAndTheProgramGoesOn) {
    const DialogSeen seen = ConnectTo("NOSUCH");
    EXPECT_EQ(seen.Count, 1);
    const Lines out = Out();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], " Error: No connected to NOSUCH");
    EXPECT_EQ(out[1].rfind("Chyba ", 0), 0u) << out[1];
    EXPECT_EQ(form->Caption(), "KelTalk");
    EXPECT_TRUE(recorder.Boxes().empty());
    // Nothing to commit on: the console says so and goes on.
    Run("commit");
    EXPECT_EQ(LastOut(), "ERROR: Transaction not commited");
    Run("rollback");
    EXPECT_EQ(LastOut(), "ERROR: Transaction not rolled back");
    ConnectToDemo();
    EXPECT_EQ(form->Caption(), "KelTalk connected DEMO");
}

TEST_F(TalkWindow, ConnectsToDemo) {
    ConnectToDemo();
    EXPECT_EQ(form->Caption(), "KelTalk connected DEMO");
    EXPECT_EQ(form->Query->Connected, true);
    // The dialog shows what the database object holds.
    const DialogSeen again = PressF2({"OTHER", "", "", false});
    EXPECT_EQ(again.Name, "DEMO");
    EXPECT_EQ(again.DbDir, form->Database->GetDbDir());
}

TEST_F(TalkWindow, CancelledDialogLeavesTheConnection) {
    ConnectToDemo();
    const std::size_t lines = Out().size();
    const DialogSeen seen = PressF2({"NOSUCH", "/nowhere", "", false});
    EXPECT_EQ(seen.Count, 1);
    EXPECT_EQ(Out().size(), lines);
    EXPECT_EQ(form->Caption(), "KelTalk connected DEMO");
    EXPECT_EQ(form->Database->GetSqlDatabase(), "DEMO");
    EXPECT_EQ(Run("select DRDK from KT where DRDK = 'PK'").back(), "Rows fetched 1");
}

TEST_F(TalkWindow, MenuConnectsAndClearsTheOutput) {
    QTimer::singleShot(0, [] {
        if (TfrmDb* dialog = OpenDialog()) {
            TypeInto(dialog->edDatabaze, "DEMO");
            if (dialog->edDbDir->Visible())
                TypeInto(dialog->edDbDir, DemoFolder());
            Click(dialog->btnOk);
        }
    });
    form->Connect1->Click();
    EXPECT_EQ(form->Caption(), "KelTalk connected DEMO");
    EXPECT_FALSE(Out().empty());
    form->Clearoutput1->Click();
    EXPECT_TRUE(Out().empty());
}

TEST_F(TalkWindow, SelectPrintsPaddedColumnsUnderAnUnderlinedHeader) {
    ConnectToDemo();
    // DRDK is 3 wide, so its name sets the width; NAZEV 30; POCET as wide
    // as the integer's buffer, 16. Every cell one more.
    const Lines expected = {
        "DRDK,NAZEV                         ,POCET           ,",
        "====,==============================,================,",
        "FV   Faktury vydané                 12               ",
        "PK   Pokladna                                        ",
        "ZF   Zálohové faktury vyd.          3                ",
        "Rows fetched 3",
    };
    EXPECT_EQ(Run("select DRDK, NAZEV, POCET from KT order by DRDK"), expected);
    // Ctrl+Enter ran the statement and left the editor as it was.
    EXPECT_EQ(EditorLines(), Lines{"select DRDK, NAZEV, POCET from KT order by DRDK"});
    // The button runs it the same way.
    const int before = form->meOut->Lines()->Count();
    Click(form->btnExec);
    EXPECT_EQ(form->meOut->Lines()->Count() - before, 6);
    EXPECT_EQ(LastOut(), "Rows fetched 3");
}

TEST_F(TalkWindow, HeaderAndRowsFollowTheWidthRules) {
    ConnectToDemo();
    const std::string fv(14, ' ');
    const struct {
        const char* Name;
        std::string Sql;
        Lines Expected;
    } cases[] = {
        // A name longer than the data: the cell is the name and ",".
        {"LongName", "select DRDK as DRUH_DOKLADU from KT where DRDK = 'FV'",
         {"DRUH_DOKLADU,", "============,", "FV           ", "Rows fetched 1"}},
        // Header blanks stop at 39, row blanks at 86.
        {"WideColumns", "select A, B from WT order by B",
         {"A" + std::string(39, ' ') + ",B ,", std::string(40, '=') + ",==,",
          std::string(86, ' ') + "b  ", "x" + std::string(86, ' ') + "c  ", "Rows fetched 2"}},
        // A long value sets the width by the first row; a longer one later
        // is printed whole and shifts the rest of its line.
        {"LongValues", "select ID, T, X from LT order by ID",
         {"ID" + fv + ",T ,X ,", std::string(16, '=') + ",==,==,", "1" + std::string(16, ' ') + "ab x  ",
          "2" + std::string(16, ' ') + "abcdefy  ", "Rows fetched 2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.Sql), c.Expected) << c.Name;
}

TEST_F(TalkWindow, StatementsWithoutRowsSayCommandExecuted) {
    ConnectToDemo();
    EXPECT_EQ(Run("update KT set POCET = POCET where DRDK = 'FV'"), Lines{"Command executed"});
    EXPECT_EQ(Run("select DRDK from KT where DRDK = 'XX'"), Lines{"Command executed"});
    EXPECT_EQ(Run("rollback"), Lines{"Transaction rolled back"});
}

TEST_F(TalkWindow, CommitAndRollbackTypedOrClickedEndTheTransaction) {
    ConnectToDemo();
    const std::string insert = "insert into KT (DRDK, NAZEV, POCET) values ('XX', 'nový', 1)";
    const std::string count = "select DRDK from KT where DRDK = 'XX'";
    EXPECT_EQ(Run(insert), Lines{"Command executed"});
    EXPECT_EQ(Run("  rollback  "), Lines{"Transaction rolled back"});
    EXPECT_EQ(Run(count), Lines{"Command executed"});

    EXPECT_EQ(Run(insert), Lines{"Command executed"});
    EXPECT_EQ(Run("  commit  "), Lines{"Transaction commited"});
    Click(form->btnRollBack);
    EXPECT_EQ(LastOut(), "Transaction rolled back");
    EXPECT_EQ(Run(count).back(), "Rows fetched 1");

    EXPECT_EQ(Run("delete from KT where DRDK = 'XX'"), Lines{"Command executed"});
    Click(form->btnCommit);
    EXPECT_EQ(LastOut(), "Transaction commited");
    Click(form->btnRollBack);
    EXPECT_EQ(Run(count), Lines{"Command executed"});
}

// The database file removed while the console is connected: the commit
// fails with the bridge's 1009 instead of being acknowledged and lost, the
// work is rolled back, and the console goes on.
TEST_F(TalkWindow, ACommitIntoARemovedDatabaseFileFailsAndTheConsoleGoesOn) {
    std::optional<testkit::SqliteTestDb> sqlite;
    std::optional<testkit::FirebirdTestDb> firebird;
    std::filesystem::path file;
    std::string folder;
    if (kFirebird) {
        firebird.emplace("GONE");
        file = firebird->File();
        folder = firebird->Folder().string();
    } else {
        sqlite.emplace("GONE");
        file = sqlite->File();
    }
    ASSERT_EQ(PressF2({"GONE", folder, ""}).Count, 1);
    ASSERT_NE(LastOut().find(" Connected "), std::string::npos) << LastOut();
    EXPECT_EQ(Run("create table GT (ID integer)"), Lines{"Command executed"});
    EXPECT_EQ(Run("insert into GT (ID) values (1)"), Lines{"Command executed"});
    EXPECT_EQ(Run("commit"), Lines{"Transaction commited"});
    EXPECT_EQ(Run("insert into GT (ID) values (2)"), Lines{"Command executed"});
    ASSERT_TRUE(std::filesystem::remove(file));

    Click(form->btnCommit);
    EXPECT_EQ(LastOut(), "ERROR: Transaction not commited");
    EXPECT_TRUE(recorder.Boxes().empty());
    const Lines rows = Run("select ID from GT");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "Rows fetched 1") << "the insert was rolled back";
    // What the console reports in its one line is the bridge's numbered error.
    EXPECT_EQ(Run("insert into GT (ID) values (3)"), Lines{"Command executed"});
    EXPECT_EQ(testkit::ErrorCode([&] { form->Query->Commit(); }), 1009);
    EXPECT_EQ(Run("commit"), Lines{"ERROR: Transaction not commited"});
    sqlite.reset();  // the bridge's folder is DEMO's again
    ConnectToDemo();
    EXPECT_EQ(Run("select DRDK from KT where DRDK = 'FV'").back(), "Rows fetched 1");
}

TEST_F(TalkWindow, FailingStatementPrintsTheErrorAndTheConsoleGoesOn) {
    ConnectToDemo();
    const Lines out = Run("select NOSUCH from KT");
    ASSERT_GE(out.size(), 1u);
    std::string all;
    for (const std::string& line : out)
        all += line + "|";
    if (kFirebird) {
        // The number's text names the column and the place (the pane
        // breaks the long line).
        EXPECT_EQ(out.front().rfind("Chyba 602(", 0), 0u) << all;
        std::string flat;
        for (const std::string& line : out)
            for (char c : line)
                if (c != ' ')
                    flat += c;
        EXPECT_NE(flat.find("(NOSUCH,řádek1,sloupec8)"), std::string::npos) << all;
    } else {
        ASSERT_GE(out.size(), 4u);
        EXPECT_EQ(out.front(), "Chyba 602(SQL ERROR");
        const Lines tail(out.end() - 4, out.end());
        EXPECT_EQ(tail, (Lines{"**  **", "Sql position = 7", "Sql = 'select <error>NOSUCH from KT'", ")"})) << all;
    }
    EXPECT_EQ(out.back().back(), ')');
    EXPECT_TRUE(recorder.Boxes().empty());
    EXPECT_EQ(Run("select DRDK from KT where DRDK = 'FV'").back(), "Rows fetched 1");

    // An empty editor is an empty statement: the engine's syntax error.
    form->Memo1->SetText("");
    const int before = form->meOut->Lines()->Count();
    Click(form->btnExec);
    ASSERT_GT(form->meOut->Lines()->Count(), before);
    EXPECT_EQ(form->meOut->Lines()->Strings(before).rfind("Chyba 1001(", 0), 0u);
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(TalkWindow, TheStatementAroundTheCaretRuns) {
    ConnectToDemo();
    TypeLines({"select DRDK from KT where DRDK = 'FV';", "select NAZEV from KT where DRDK = 'PK';"});
    // Caret on the second line, before its ";".
    testkit::KeyClick(form->Memo1, Qt::Key_Home);
    for (int i = 0; i < 7; ++i)
        testkit::KeyClick(form->Memo1, Qt::Key_Right);
    ASSERT_EQ(form->Memo1->CaretPos().Y, 1);
    CtrlEnter();
    const Lines out = Out();
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[out.size() - 4], "NAZEV" + std::string(25, ' ') + ",");
    EXPECT_EQ(out[out.size() - 2], "Pokladna" + std::string(23, ' '));
    // On the first line the first statement runs.
    testkit::KeyClick(form->Memo1, Qt::Key_Up);
    CtrlEnter();
    EXPECT_EQ(Out()[Out().size() - 4], "DRDK,");
    EXPECT_EQ(EditorLines().size(), 2u);
}

TEST_F(TalkWindow, StatementsKeepTheirLineBreaksLiteralsAndLongLines) {
    ConnectToDemo();
    const struct {
        const char* Name;
        Lines Editor;
    } cases[] = {
        {"TwoLines", {"select DRDK", "from KT", "where DRDK = 'ZF'"}},
        {"SemicolonInALiteral", {"select DRDK from KT where NAZEV <> 'a;b' and DRDK = 'ZF';"}},
        {"LongLine", {"select DRDK from KT where DRDK = 'ZF' and NAZEV <> '" + std::string(300, 'x') + "'"}},
    };
    for (const auto& c : cases) {
        TypeLines(c.Editor);
        // The caret at the start of the text.
        testkit::KeyClick(form->Memo1, Qt::Key_Home, testkit::ModCtrl);
        const int before = form->meOut->Lines()->Count();
        CtrlEnter();
        Lines out;
        for (int i = before; i < form->meOut->Lines()->Count(); ++i)
            out.push_back(form->meOut->Lines()->Strings(i));
        EXPECT_EQ(out, (Lines{"DRDK,", "====,", "ZF   ", "Rows fetched 1"})) << c.Name;
        EXPECT_EQ(EditorLines(), c.Editor) << c.Name;
    }
}

TEST_F(TalkWindow, StopEndsALongFetchAfterTheCurrentRow) {
    MakeBigTable();
    ConnectToDemo();
    TypeLines({"select ID, KOD, NAZEV, CENA, POZN from BIG"});
    int linesAtStop = -1;
    bool hiddenAtStop = false;
    Clock::time_point stopped;
    const int before = form->meOut->Lines()->Count();
    // Stop once the first rows reached the pane: the whole listing may take
    // less than any fixed wait.
    QTimer watcher;
    watcher.setInterval(1);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (form->meOut->Lines()->Count() <= before + 2)
            return;
        watcher.stop();
        stopped = Clock::now();
        Click(form->btnStop);
        // The rows printed so far are all in the pane once the click returns.
        linesAtStop = form->meOut->Lines()->Count();
        hiddenAtStop = !form->btnStop->Visible();
    });
    watcher.start();
    Click(form->btnExec);
    const Clock::duration afterStop = Clock::now() - stopped;
    ASSERT_GT(linesAtStop, before + 2) << "no row was printed before the stop";
    // No row after the one printed when Stop was pressed; then the count.
    EXPECT_EQ(form->meOut->Lines()->Count(), linesAtStop + 1);
    EXPECT_EQ(LastOut(), "Rows fetched " + std::to_string(kBigRows));
    EXPECT_LT(linesAtStop - before - 2, kBigRows);
    // Gone while the stopped output ends, the button stands again once it
    // has ended, drawn in its place.
    EXPECT_TRUE(hiddenAtStop);
    EXPECT_TRUE(form->btnStop->Visible());
    testkit::ProcessEvents();
    EXPECT_TRUE(testkit::WidgetOf(form->btnStop)->isVisible());
    // The caption's ink in the bar where the button stands.
    const QRect place(form->btnStop->Left(), form->btnStop->Top(), form->btnStop->Width(), form->btnStop->Height());
    EXPECT_FALSE(testkit::InkBounds(testkit::Grab(form->Panel3), place.adjusted(3, 3, -3, -3)).isEmpty());
    // No more rows, but the count reads the rest of the result (on Firebird
    // the bridge keeps the rows it read): seconds on a busy machine.
    EXPECT_LT(afterStop, std::chrono::seconds(10));
    Run("select DRDK from KT where DRDK = 'FV'");
    EXPECT_TRUE(form->btnStop->Visible());
}

// Stop early in a million rows: the output ends at once and the window
// answers (a timer fires) while the rest is counted; a second Stop then
// changes nothing, and the count is the query's.
TEST_F(TalkWindow, StopInAMillionRowsAnswersAtOnceAndCountsThemAll) {
    MakeBigTable("MILLION", true);
    ConnectToDemo();
    TypeLines({"select ID, KOD, NAZEV, CENA, POZN from MILLION"});
    Clock::time_point stopped, answered;
    int linesAtStop = -1;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (answered != Clock::time_point())
            return;
        answered = Clock::now();
        form->btnStopClick(form->btnStop);
    });
    QTimer::singleShot(300, [&] {
        Click(form->btnStop);
        linesAtStop = form->meOut->Lines()->Count();
        stopped = Clock::now();
        ticker.start();
    });
    const int before = form->meOut->Lines()->Count();
    Click(form->btnExec);
    ASSERT_GT(linesAtStop, before + 2) << "no row was printed before the stop";
    ASSERT_LT(linesAtStop - before - 2, 500000) << "Stop came late";
    EXPECT_EQ(form->meOut->Lines()->Count(), linesAtStop + 1);
    EXPECT_EQ(LastOut(), "Rows fetched 1000000");
    ASSERT_NE(answered, Clock::time_point()) << "no timer fired while the rows were counted";
    // Within 100 ms on an idle machine; a loaded one gets more.
    EXPECT_LT(answered - stopped, std::chrono::seconds(2));
}

TEST_F(TalkWindow, OpensTheDemoOfTheRunCommandAndListsItsDocumentKinds) {
    const BuiltDemo demo;
    ASSERT_EQ(demo.Report.Tables, 313);
    const DialogSeen seen = PressF2({"DEMO", demo.Folder(), ""});
    ASSERT_EQ(seen.Count, 1);
    ASSERT_EQ(LastOut(), ConnectedLine(kFirebird ? demo.Folder() : seen.DbDir, "DEMO"));
    const Lines out = Run(kReadmeStatement);
    ASSERT_EQ(out.size(), 25u);
    // The series name is 50 long; the header pads a name by at most 39.
    EXPECT_EQ(out[0], "DRDK,DE ,NZRD" + std::string(39, ' ') + ",");
    EXPECT_EQ(out[1], "====,===," + std::string(43, '=') + ",");
    EXPECT_EQ(out[2], "BE   BVY Výpisy účtu v EUR" + std::string(34, ' '));
    EXPECT_EQ(out[16], "PK   PKL Pokladna" + std::string(43, ' '));
    EXPECT_EQ(out[24], "Rows fetched 22");
    std::string kinds;
    for (std::size_t i = 2; i < 24; ++i)
        kinds += out[i].substr(0, 3);
    EXPECT_EQ(kinds, "BE BV DL EM FP FV JD KP KV MZ OD OP OV OZ PK PR PU PV UD VY ZF ZP ");
    // The pane scrolled to its last line, as the lines came.
    TLogView* pane = form->meOut;
    EXPECT_GT(pane->TopLine(), 0);
    EXPECT_EQ(GetScrollPos(pane->Handle(), SB_VERT), pane->TopLine());
    const int last = pane->Lines()->Count() - 1;
    EXPECT_EQ(pane->TopLine() + pane->VisibleLineCount() - 1, last)
        << pane->TopLine() << " + " << pane->VisibleLineCount() << " lines in view";
    // A picture of the window after the query, where KEL_SCREENSHOT_DIR says.
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        form->GetFormImage()->SaveToFile(std::string(dir) + "/keltalk.png");
    form->Query->SetActive(false);
}

#if KEL_TEST_FIREBIRD
TEST_F(TalkWindow, WorksOnAFirebirdServer) {
    testkit::FirebirdServer& server = testkit::FirebirdServer::Shared();
    server.CreateDatabase("SRVDEMO");
    const std::string folder = server.DataFolder().string();
    const DialogSeen seen = PressF2({"SRVDEMO", folder, server.Address()});
    ASSERT_EQ(seen.Count, 1);
    ASSERT_EQ(LastOut(), ConnectedLine(folder, "SRVDEMO"));
    EXPECT_EQ(form->Caption(), "KelTalk connected SRVDEMO");
    EXPECT_EQ(Run("create table ST (KOD VARCHAR(4), NAZEV VARCHAR(20))"), Lines{"Command executed"});
    EXPECT_EQ(Run("commit"), Lines{"Transaction commited"});
    EXPECT_EQ(Run("insert into ST (KOD, NAZEV) values ('Á1', 'Šťovík')"), Lines{"Command executed"});
    const Lines expected = {"KOD ,NAZEV" + std::string(15, ' ') + ",", "====,====================,",
                            "Á1   Šťovík" + std::string(15, ' '), "Rows fetched 1"};
    EXPECT_EQ(Run("select KOD, NAZEV from ST"), expected);
    EXPECT_EQ(Run("rollback"), Lines{"Transaction rolled back"});
    EXPECT_EQ(Run("select KOD from ST"), Lines{"Command executed"});
    // Back to the embedded database in the same run.
    ConnectToDemo();
    EXPECT_EQ(Run("select DRDK from KT where DRDK = 'FV'").back(), "Rows fetched 1");
}
#endif

}  // namespace
