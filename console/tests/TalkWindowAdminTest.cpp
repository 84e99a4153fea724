// The console window as an administrator uses it: statements around
// comments and stray apostrophes, numbers printed whole, one run at a time,
// the reason of a failed connect, uncommitted work settled before the
// connection ends, and text that Windows-1250 cannot hold.
#include "GuiDriver.h"
#include "TalkWindowFixture.h"

#include "Buttons.h"
#include "FirebirdIsql.h"
#include "FirebirdServer.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TempDir.h"
#include "cKelDb.h"
#include "fJmDb.h"
#include "uBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace talktest;

// Pixels of the button's picture tinted green, as the smoothed caption of
// an enabled ExecCmd or commit draws them; a disabled one's is grey.
int GreenPixels(TButton* button) {
    const QImage shot = testkit::Grab(button);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            count += c.green() - std::max(c.red(), c.blue()) > 40 ? 1 : 0;
        }
    return count;
}

// The text without blanks, so that a part of a message reads the same
// wherever the output pane broke its long lines.
std::string Unblanked(const std::string& text) {
    std::string flat;
    for (char c : text)
        if (c != ' ')
            flat += c;
    return flat;
}

// The output lines from the first on, joined without blanks.
std::string FlatOut(const Lines& out, std::size_t first) {
    std::string flat;
    for (std::size_t i = first; i < out.size(); ++i)
        flat += Unblanked(out[i]);
    return flat;
}

TEST_F(TalkWindow, AFailedConnectSaysWhyInTheSystemsErrorText) {
    struct Case {
        const char* Name;
        DialogAnswer Answer;
        std::string Password;  // for this connect only; empty: the usual one
        std::string Reason;    // a part of the lines after the failure's line
    };
    std::vector<Case> cases = {
        {"MissingDatabase", {"NOSUCH", DemoFolder(), ""}, "", kFirebird ? "No such file" : "databáze NOSUCH nenalezena"}};
#if KEL_TEST_FIREBIRD
    cases.push_back({"WrongFolder", {"DEMO", "/nowhere/kel", ""}, "", "/nowhere/kel/DEMO.FDB"});
    // The embedded engine checks no login; a server does.
    testkit::FirebirdServer& server = testkit::FirebirdServer::Shared();
    server.CreateDatabase("REFUSED");
    cases.push_back(
        {"RefusedLogin", {"REFUSED", server.DataFolder().string(), server.Address()}, "wrong", "password"});
#endif
    const std::string password = form->Database->GetPassword();
    for (const Case& c : cases) {
        if (!c.Password.empty())
            form->Database->SetPassword(c.Password);
        const std::size_t before = Out().size();
        const DialogSeen seen = PressF2(c.Answer);
        form->Database->SetPassword(password);
        ASSERT_EQ(seen.Count, 1) << c.Name;
        const Lines out = Out();
        ASSERT_GT(out.size(), before + 1) << c.Name << ": " << LastOut();
        EXPECT_EQ(out[before], " Error: No connected to " + c.Answer.Name) << c.Name;
        EXPECT_EQ(out[before + 1].rfind("Chyba ", 0), 0u) << c.Name << ": " << out[before + 1];
        const std::string reason = FlatOut(out, before + 1);
        EXPECT_NE(reason.find(Unblanked(c.Reason)), std::string::npos) << c.Name << ": " << reason;
        EXPECT_EQ(form->Caption(), "KelTalk") << c.Name;
    }
    EXPECT_TRUE(recorder.Boxes().empty());
}

#if KEL_TEST_FIREBIRD
// The embedded engine serves one process: a database another process holds
// open cannot be connected, and the console says so.
TEST_F(TalkWindow, AnEmbeddedDatabaseHeldByAnotherProcessIsRefusedWithTheReason) {
    testkit::TempDir dir;
    const std::string file = (dir.Path() / "HELD.FDB").string();
    testkit::RunIsqlOrThrow("", testkit::CreateDatabaseStatement(file) + ";\n", {"SYSDBA", "x"});
    const std::filesystem::path attached = dir.Path() / "attached";
    std::thread holder([&] {
        testkit::RunIsql(file, "SHELL touch '" + attached.string() + "';\nSHELL sleep 3;\n", {"SYSDBA", "x"});
    });
    const Clock::time_point waitUntil = Clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(attached) && Clock::now() < waitUntil)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const DialogSeen seen = PressF2({"HELD", dir.Path().string(), ""});
    holder.join();
    ASSERT_TRUE(std::filesystem::exists(attached));
    EXPECT_EQ(seen.Count, 1);
    const Lines out = Out();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], " Error: No connected to HELD");
    EXPECT_EQ(out[1].rfind("Chyba ", 0), 0u) << out[1];
    const std::string reason = FlatOut(out, 1);
    // The reason names the file and that another program holds it, as the
    // SQLite bridge tells a locked database.
    EXPECT_EQ(out[1].rfind("Chyba 1008", 0), 0u) << out[1];
    EXPECT_NE(reason.find(Unblanked(file + ": databázi má otevřenou jiný program")), std::string::npos) << reason;
}
#endif

TEST_F(TalkWindow, NumbersPrintWholeAndAlikeOnBothEngines) {
    ConnectToDemo();
    const std::string oneRow = " from KT where DRDK = 'FV'";
    const struct {
        std::string Sql;
        std::string Printed;
    } cases[] = {
        {"select 12345678901234567 as N" + oneRow, "12345678901234567"},
        {"select -12345678901234567 as N" + oneRow, "-12345678901234567"},
        {"select N from BT where ID = 1", "12345678901234567"},
        {"select N from BT where ID = 2", "-9223372036854775807"},
        {"select -5 as N" + oneRow, "-5"},
        {"select 0-5 as N" + oneRow, "-5"},
        {"select -0.5 as N" + oneRow, "-0,5"},
        {"select 0-0.5 as N" + oneRow, "-0,5"},
        {"select -(0.5) as N" + oneRow, "-0,5"},
        {"select 1e20 as N" + oneRow, "1E+20"},
        {"select 2147483647 as N" + oneRow, "2147483647"},
    };
    for (const auto& c : cases) {
        const Lines out = Run(c.Sql);
        ASSERT_EQ(out.size(), 4u) << c.Sql;
        // The field is at least as wide as its text, so the text stands whole
        // and ends in blanks.
        EXPECT_EQ(out[2].substr(0, c.Printed.size()), c.Printed) << c.Sql;
        EXPECT_GT(out[2].size(), c.Printed.size()) << c.Sql;
        EXPECT_EQ(out[2].find_first_not_of(' ', c.Printed.size()), std::string::npos) << c.Sql << ": " << out[2];
    }
}

TEST_F(TalkWindow, CommentsAndStrayApostrophesLeaveEachStatementItsOwn) {
    ConnectToDemo();
    const struct {
        const char* Name;
        Lines Editor;
        int CaretLine;
        std::string Printed;  // the one row of the statement that ran
    } cases[] = {
        {"ApostropheInALineCommentAbove",
         {"-- don't forget", "select DRDK from KT where DRDK = 'FV';", "select DRDK from KT where DRDK = 'PK';",
          "select DRDK from KT where DRDK = 'ZF';"},
         2, "PK   "},
        {"TheFirstStatementKeepsTheComment",
         {"-- don't forget", "select DRDK from KT where DRDK = 'FV';", "select DRDK from KT where DRDK = 'PK';"},
         1, "FV   "},
        {"SemicolonsInABlockComment",
         {"/* it's; done; */ select DRDK from KT", "where DRDK = 'ZF';", "select 1 from KT;"}, 0, "ZF   "},
        // No apostrophe follows that could close it: it opens nothing.
        {"StrayApostropheAbove", {"select 'x from KT;", "select DRDK from KT where POCET = 3;"}, 1, "ZF   "},
    };
    for (const auto& c : cases) {
        TypeLines(c.Editor);
        testkit::KeyClick(form->Memo1, Qt::Key_Home, testkit::ModCtrl);
        for (int i = 0; i < c.CaretLine; ++i)
            testkit::KeyClick(form->Memo1, Qt::Key_Down);
        ASSERT_EQ(form->Memo1->CaretPos().Y, c.CaretLine) << c.Name;
        const int before = form->meOut->Lines()->Count();
        CtrlEnter();
        Lines out;
        for (int i = before; i < form->meOut->Lines()->Count(); ++i)
            out.push_back(form->meOut->Lines()->Strings(i));
        EXPECT_EQ(out, (Lines{"DRDK,", "====,", c.Printed, "Rows fetched 1"})) << c.Name;
    }
}

TEST_F(TalkWindow, NoSecondRunStartsWhileOneRunsOrPrints) {
    MakeBigTable();
    ConnectToDemo();
    const Lines editor = {"select ID, KOD, NAZEV, CENA, POZN from BIG"};
    TypeLines(editor);
    // A connect dialog opened meanwhile is cancelled and counted.
    int dialogs = 0;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (TfrmDb* dialog = OpenDialog(); dialog && dialog->ModalResult() == mrNone) {
            ++dialogs;
            Click(dialog->btnStorno);
        }
    });
    poll.start();
    struct Seen {
        bool Exec, Commit, RollBack, Connect;
    } during{true, true, true, true};
    // The green captions of ExecCmd and commit, greyed while they are disabled.
    ASSERT_GT(GreenPixels(form->btnExec), 0);
    ASSERT_GT(GreenPixels(form->btnCommit), 0);
    int greenDuring = -1;
    const int before = form->meOut->Lines()->Count();
    // While the listing prints: once its first rows reached the pane, which
    // may be sooner than any fixed wait.
    QTimer printing;
    printing.setInterval(1);
    QObject::connect(&printing, &QTimer::timeout, [&] {
        if (form->meOut->Lines()->Count() <= before + 2)
            return;
        printing.stop();
        during = {form->btnExec->Enabled(), form->btnCommit->Enabled(), form->btnRollBack->Enabled(),
                  form->Connect1->Enabled()};
        greenDuring = GreenPixels(form->btnExec) + GreenPixels(form->btnCommit);
        Click(form->btnExec);
        CtrlEnter();
        testkit::KeyClick(form->Memo1, Qt::Key_F2);
        form->Connect1->Click();
        Click(form->btnCommit);
        Click(form->btnStop);
    });
    printing.start();
    Click(form->btnExec);
    poll.stop();
    EXPECT_FALSE(during.Exec);
    EXPECT_FALSE(during.Commit);
    EXPECT_FALSE(during.RollBack);
    EXPECT_FALSE(during.Connect);
    EXPECT_EQ(greenDuring, 0) << "a disabled button keeps its enabled look";
    EXPECT_EQ(dialogs, 0);
    // One header, one count at the end, and rows of the one listing between.
    const Lines out = Out();
    const Lines added(out.begin() + before, out.end());
    ASSERT_GE(added.size(), 3u);
    EXPECT_EQ(std::count(added.begin(), added.end(), added[0]), 1) << "a second header";
    EXPECT_EQ(added[0].rfind("ID", 0), 0u);
    int counts = 0, committed = 0;
    for (const std::string& line : added) {
        counts += line.rfind("Rows fetched", 0) == 0 ? 1 : 0;
        committed += line == "Transaction commited" ? 1 : 0;
    }
    EXPECT_EQ(counts, 1);
    EXPECT_EQ(committed, 0);
    EXPECT_EQ(added.back(), "Rows fetched " + std::to_string(kBigRows));
    EXPECT_LT(added.size(), static_cast<std::size_t>(kBigRows) + 3) << "the listing was not stopped";
    EXPECT_EQ(EditorLines(), editor);
    // Afterwards all is as before.
    EXPECT_TRUE(form->btnExec->Enabled());
    EXPECT_TRUE(form->btnCommit->Enabled());
    EXPECT_TRUE(form->btnRollBack->Enabled());
    EXPECT_TRUE(form->Connect1->Enabled());
    EXPECT_GT(GreenPixels(form->btnExec), 0);
    EXPECT_EQ(Run("select DRDK from KT where DRDK = 'FV'").back(), "Rows fetched 1");
}

TEST_F(TalkWindow, UncommittedWorkIsSettledBeforeTheConnectionEnds) {
    ConnectToDemo();
    const std::string insert = "insert into KT (DRDK, NAZEV, POCET) values ('UW', 'neuložené', 1)";
    const std::string count = "select DRDK from KT where DRDK = 'UW'";
    const auto asked = [&] {
        if (recorder.Boxes().empty())
            return false;
        const TMessageBoxRequest& box = recorder.Boxes().back();
        EXPECT_EQ(box.Kind, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(box.Caption, "KelTalk");
        EXPECT_EQ(box.Text, "Transakce obsahuje nepotvrzené změny.\n\r"
                            "Ano: potvrdit je (commit), Ne: zrušit je (rollback), Storno: ponechat je a vrátit se.");
        EXPECT_EQ(box.Buttons,
                  (std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}));
        EXPECT_EQ(box.DefaultButton, TMsgDlgBtn::mbCancel);
        recorder.Clear();
        return true;
    };

    // Nothing uncommitted: nothing asked.
    ConnectToDemo();
    EXPECT_FALSE(asked());
    EXPECT_EQ(Run(count), Lines{"Command executed"});
    ConnectToDemo();
    EXPECT_FALSE(asked());

    const struct {
        const char* Name;
        int Answer;
        bool Connects;
        bool RowStays;
        const char* Line;  // the output line of the answer, before the connect's
    } cases[] = {
        {"CancelKeepsTheConnectionAndTheWork", mrCancel, false, true, nullptr},
        {"NoRollsBackThenConnects", mrNo, true, false, "Transaction rolled back"},
        {"YesCommitsThenConnects", mrYes, true, true, "Transaction commited"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(insert), Lines{"Command executed"}) << c.Name;
        recorder.Answer(c.Answer);
        const std::size_t before = Out().size();
        const DialogSeen seen = ConnectTo("DEMO");
        EXPECT_EQ(seen.Count, 1) << c.Name;
        EXPECT_TRUE(asked()) << c.Name;
        const Lines out = Out();
        const Lines added(out.begin() + static_cast<long>(before), out.end());
        Lines expected;
        if (c.Line)
            expected.push_back(c.Line);
        if (c.Connects)
            expected.push_back(ConnectedLine(kFirebird ? DemoFolder() : seen.DbDir, "DEMO"));
        EXPECT_EQ(added, expected) << c.Name;
        EXPECT_EQ(Run(count).back(), c.RowStays ? "Rows fetched 1" : "Command executed") << c.Name;
        if (!c.Connects) {
            EXPECT_EQ(Run("rollback"), Lines{"Transaction rolled back"}) << c.Name;
        }
    }
    EXPECT_EQ(Run("delete from KT where DRDK = 'UW'"), Lines{"Command executed"});

    // Closing asks as well: Cancel keeps the window, No rolls back and closes.
    recorder.Answer(mrCancel);
    form->Close();
    EXPECT_TRUE(asked());
    EXPECT_TRUE(form->Visible());
    recorder.Answer(mrNo);
    form->Close();
    EXPECT_TRUE(asked());
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(LastOut(), "Transaction rolled back");
    form->Show();
    EXPECT_EQ(Run("select DRDK from KT where DRDK = 'FV'").back(), "Rows fetched 1");
    // The delete was rolled back: the committed row is still there.
    EXPECT_EQ(Run(count).back(), "Rows fetched 1");
    EXPECT_EQ(Run("delete from KT where DRDK = 'UW'"), Lines{"Command executed"});
    EXPECT_EQ(Run("commit"), Lines{"Transaction commited"});
    form->Close();
    EXPECT_FALSE(asked());
    EXPECT_FALSE(form->Visible());
}

TEST_F(TalkWindow, TextWindows1250CannotHoldIsRefusedBeforeItRuns) {
    ConnectToDemo();
    const QString insert = QString::fromUtf16(u"insert into KT (DRDK, NAZEV, POCET) values ('XY', '\u0416\u0443\u043A', 1);");
    form->Memo1->SetText("");
    TypeUnicode(form->Memo1, insert);
    testkit::KeyClick(form->Memo1, Qt::Key_Return);
    Keys(form->Memo1, "select DRDK from KT where DRDK = 'FV' or NAZEV = '");
    // Pasted, as such text mostly comes.
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"\U0001F600\u0416'"));
    testkit::KeyClick(form->Memo1, Qt::Key_V, testkit::ModCtrl);
    const int column = static_cast<int>(insert.indexOf(u'\u0416')) + 1;
    const int pasted = static_cast<int>(EditorLines()[1].size()) - 2;  // "?" for the emoji, "?", "'"
    ASSERT_EQ(EditorLines()[0].substr(static_cast<std::size_t>(column - 1), 3), "???");

    const struct {
        const char* Name;
        int Line;
        std::string Said;
    } cases[] = {
        {"CyrillicInALiteral", 0,
         " Error: Windows-1250 cannot store U+0416 (line 1, column " + std::to_string(column) + "), U+0443 (line 1, column " +
             std::to_string(column + 1) + "), U+043A (line 1, column " + std::to_string(column + 2) +
             "); the statement was not run"},
        {"PastedEmojiAndALetterSeenBefore", 1,
         " Error: Windows-1250 cannot store U+1F600 (line 2, column " + std::to_string(pasted) + "), U+0416 (line 2, column " +
             std::to_string(pasted + 1) + "); the statement was not run"},
    };
    for (const auto& c : cases) {
        testkit::KeyClick(form->Memo1, Qt::Key_Home, testkit::ModCtrl);
        for (int i = 0; i < c.Line; ++i)
            testkit::KeyClick(form->Memo1, Qt::Key_Down);
        const std::size_t before = Out().size();
        CtrlEnter();
        const Lines out = Out();
        EXPECT_EQ(Lines(out.begin() + static_cast<long>(before), out.end()), Lines{c.Said}) << c.Name;
    }
    // Nothing ran: no row was inserted, and no transaction was begun.
    EXPECT_EQ(Run("select DRDK from KT where DRDK = 'XY'"), Lines{"Command executed"});
    EXPECT_FALSE(GetACTIVE_TRANSACTION());
    // Text the code page holds runs as ever, Czech letters too.
    EXPECT_EQ(Run("select DRDK from KT where NAZEV = 'Zálohové faktury vyd.'").back(), "Rows fetched 1");
}

}  // namespace
