/*
 * Prepares the database DEMO for the whole test run and drives the console window for each test.
 * An environment registered before main picks the engine, builds DEMO and fills its small tables,
 * while larger tables are added on request. All of this setup SQL goes through the one shared
 * connection, which is pointed at DEMO for each batch and then put back. The window helpers type
 * real keys into the form and read results back from its output pane, so a test sees what a user
 * would see.
 */
#include "TalkWindowFixture.h"

#include "Buttons.h"
#include "Cp1250.h"
#include "FirebirdTestDb.h"
#include "SqliteTestDb.h"
#include "StdCtrls.h"
#include "WinDirs.h"
#include "cKELCis.h"
#include "cGuptaDb.h"
#include "cQueryG.h"
#include "fJmDb.h"
#include "uDbKind.h"
#include "uGuptaDb.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <random>
#include <set>

namespace talktest {

namespace {

// The database DEMO of the tests, with the tables the tests read.
struct Demo {
    // At most one of the two is set, chosen by kFirebird in the environment's SetUp; both are
    // empty again after its TearDown.
    std::unique_ptr<testkit::SqliteTestDb> sqlite;
    std::unique_ptr<testkit::FirebirdTestDb> firebird;
    std::string Folder() const { return firebird ? firebird->Folder().string() : std::string(); }
};

Demo& TheDemo() {
    static Demo demo;
    return demo;
}

// Runs the statements in one transaction on the shared connection.
void Exec(const std::vector<std::string>& statements) {
    // The commit comes after the loop, so a statement that throws leaves the batch uncommitted.
    TqrWrk work;
    for (const std::string& sql : statements)
        work.Query->ExecSql(sql);
    work.Query->CommitDatabase();
}

std::string LongTextType() { return kFirebird ? "BLOB SUB_TYPE TEXT" : "LONG VARCHAR"; }

// A login of this run for the test's Firebird server, taken by the system
// (KEL_DB_...) and by the bridge for embedded databases (KEL_FB_...).
void SetFirebirdLogin() {
    std::string password;
    // A password already in the environment is kept. Otherwise one is made up, so a random value
    // of 123 gives "kel123t".
    if (!GetEnvironmentVariable("KEL_FB_SERVER_PASSWORD", password) || password.empty()) {
        password = "kel" + std::to_string(std::random_device{}()) + "t";
        setenv("KEL_FB_SERVER_PASSWORD", password.c_str(), 1);
    }
    for (const char* user : {"KEL_DB_USER", "KEL_FB_USER"})
        setenv(user, "SYSDBA", 1);
    for (const char* variable : {"KEL_DB_PASSWORD", "KEL_FB_PASSWORD"})
        setenv(variable, password.c_str(), 1);
}

}  // namespace

// The shared connection is closed before its name and folder change and closed again afterwards,
// so the next user connects afresh with the restored settings.
void OnDemo(const std::vector<std::string>& statements) {
    TGuptaDatabase& shared = GetSharedDatabase();
    const std::string name = shared.GetSqlDatabase(), dir = shared.GetDbDir();
    shared.SetConnect(false);
    shared.SetSqlDatabase("DEMO");
    shared.SetDbDir(TheDemo().Folder());
    Exec(statements);
    shared.SetConnect(false);
    shared.SetSqlDatabase(name);
    shared.SetDbDir(dir);
}

namespace {

class ConsoleEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The code-list edits and grid columns reach the shared fronts, as
        // the program's start installs them.
        InstallCodeListLookups();
        // The kind is decided once per process: pin it before anything asks.
        SetProgramArguments({kFirebird ? "-FIREBIRD" : "-GUPTA"});
        if (kFirebird)
            SetFirebirdLogin();
        // A mismatch ends SetUp here, before a database of the wrong engine is made.
        ASSERT_EQ(GetDbKind() == dbkFirebird, kFirebird);
        if (kFirebird)
            TheDemo().firebird = std::make_unique<testkit::FirebirdTestDb>("DEMO");
        else
            TheDemo().sqlite = std::make_unique<testkit::SqliteTestDb>("DEMO");
        // The tables get a batch of their own because Firebird lets rows into a new table only
        // after its creation is committed.
        OnDemo({
            "CREATE TABLE KT (DRDK VARCHAR(3), NAZEV VARCHAR(30), POCET INTEGER)",
            "CREATE TABLE LT (ID INTEGER, T " + LongTextType() + ", X VARCHAR(2))",
            "CREATE TABLE WT (A VARCHAR(100), B VARCHAR(2))",
            "CREATE TABLE BT (ID INTEGER, N BIGINT)",
        });
        // The rows carry edge cases: NULLs, a text longer than the one in the row before it ('ab',
        // then 'abcdef'), and 12345678901234567, which is above 2^53 and so would lose digits in a
        // double.
        OnDemo({
            "INSERT INTO KT (DRDK, NAZEV, POCET) VALUES ('FV', 'Faktury vydané', 12)",
            "INSERT INTO KT (DRDK, NAZEV, POCET) VALUES ('PK', 'Pokladna', NULL)",
            "INSERT INTO KT (DRDK, NAZEV, POCET) VALUES ('ZF', 'Zálohové faktury vyd.', 3)",
            "INSERT INTO LT (ID, T, X) VALUES (1, 'ab', 'x')",
            "INSERT INTO LT (ID, T, X) VALUES (2, 'abcdef', 'y')",
            "INSERT INTO WT (A, B) VALUES (NULL, 'b')",
            "INSERT INTO WT (A, B) VALUES ('x', 'c')",
            "INSERT INTO BT (ID, N) VALUES (1, 12345678901234567)",
            "INSERT INTO BT (ID, N) VALUES (2, -9223372036854775807)",
        });
    }
    void TearDown() override {
        RemoveCodeListLookups();
        // The shared connection goes before the databases it was used on.
        FreeSharedDatabase();
        TheDemo().firebird.reset();
        TheDemo().sqlite.reset();
    }
};

// The initializer runs before main, so the environment is known when the tests start. GoogleTest
// owns the object and deletes it.
const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);
    return true;
}();

}  // namespace

std::string DemoFolder() { return TheDemo().Folder(); }

void MakeBigTable(const std::string& name, bool million) {
    static std::set<std::string> made;
    // The digit table D is made once per process, by the first call, and serves every later table.
    if (made.empty()) {
        std::vector<std::string> statements = {"CREATE TABLE D (N INTEGER)"};
        for (int n = 0; n < 10; ++n)
            statements.push_back("INSERT INTO D (N) VALUES (" + std::to_string(n) + ")");
        OnDemo(statements);
    }
    // Only the name counts: a second call with the same name returns here, even if it asks for the
    // other size.
    if (!made.insert(name).second)
        return;
    OnDemo({"CREATE TABLE " + name +
            " (ID INTEGER, KOD VARCHAR(10), NAZEV VARCHAR(30), CENA INTEGER, POZN VARCHAR(20))"});
    // Each copy of D supplies one decimal digit, so five copies give 10^5 rows with IDs 0 to 99999
    // and a sixth gives a million. ID 12345 has A=5, B=4, C=3, E=2, F=1, hence KOD 'K54', NAZEV
    // 'Položka 3' and CENA 14.
    OnDemo({"INSERT INTO " + name + " (ID, KOD, NAZEV, CENA, POZN) "
            "SELECT A.N + 10 * B.N + 100 * C.N + 1000 * E.N + 10000 * F.N" +
            std::string(million ? " + 100000 * G.N" : "") +
            ", 'K' || A.N || B.N, 'Položka ' || C.N, 7 * E.N, 'řádek' FROM D A, D B, D C, D E, D F" +
            (million ? ", D G" : "")});
}

QString Q(const std::string& cp1250) { return QString::fromStdString(text::Cp1250ToUtf8(cp1250)); }

BuiltDemo::BuiltDemo() {
    TBuildOptions options;
    options.Engine = kFirebird ? TSqlEngine::Firebird : TSqlEngine::SqlBase;
    options.Name = "DEMO";
    options.Directory = dir_.Path().string();
    options.Demo = true;
    Report = BuildDatabase(options);
    // Being declared after dir_, folder_ is destroyed first, so the variable stops naming the
    // directory before that is removed.
    if (!kFirebird)
        folder_.emplace(testkit::kSqlBaseDbDirVariable, dir_.Path().string());
}

void TalkWindow::SetUp() {
    form = CreateUnique<TfrmTalk>(nullptr);
    // Read before the box is changed, so a test can still check the window's own default.
    gridOutputAtStart = form->chkGrid->Checked();
    if (!GridOutput())
        form->chkGrid->SetChecked(false);
    form->Show();
    testkit::Activate(form.get());
    form->Memo1->SetFocus();
}

void TalkWindow::TearDown() { form.reset(); }

TfrmDb* TalkWindow::OpenDialog() { return testkit::FindForm<TfrmDb>(); }

void TalkWindow::TypeInto(TEdit* edit, const std::string& text) {
    edit->SetFocus();
    edit->SetText("");
    Keys(edit, text);
}

// The key click does not return while the dialog is modal, so a zero-interval timer answers from
// inside that loop. Count ends at 0 if no dialog came up and above 1 if another followed the
// first.
DialogSeen TalkWindow::PressF2(const DialogAnswer& answer) {
    DialogSeen seen;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmDb* dialog = OpenDialog();
        // An answered dialog may still be found on a later tick; its set ModalResult keeps it from
        // being counted twice.
        if (!dialog || dialog->ModalResult() != mrNone)
            return;
        if (++seen.Count > 1) {
            Click(dialog->btnStorno);
            return;
        }
        // Everything is read before typing starts, so seen holds what the program offered, not the
        // answer.
        seen.Caption = dialog->Caption();
        seen.Name = dialog->edDatabaze->Text();
        seen.DbDir = dialog->edDbDir->Text();
        seen.IP = dialog->edIP->Text();
        seen.DbDirShown = dialog->edDbDir->Visible() && dialog->Label2->Visible();
        seen.IPShown = dialog->edIP->Visible() && dialog->lbIP->Visible();
        seen.ClientWidth = dialog->ClientWidth();
        seen.ClientHeight = dialog->ClientHeight();
        TypeInto(dialog->edDatabaze, answer.Name);
        // Hidden fields are left alone, so on SQLite the folder in the answer is ignored.
        if (seen.DbDirShown)
            TypeInto(dialog->edDbDir, answer.DbDir);
        if (seen.IPShown)
            TypeInto(dialog->edIP, answer.IP);
        Click(answer.Ok ? dialog->btnOk : dialog->btnStorno);
    });
    poll.start();
    testkit::KeyClick(form->Memo1, Qt::Key_F2);
    poll.stop();
    return seen;
}

void TalkWindow::ConnectToDemo() {
    const DialogSeen seen = ConnectTo("DEMO");
    ASSERT_EQ(seen.Count, 1);
    // DemoFolder() is empty on SQLite, so the folder the dialog showed is expected there.
    ASSERT_EQ(LastOut(), ConnectedLine(kFirebird ? DemoFolder() : seen.DbDir, "DEMO"));
}

void TalkWindow::TypeLines(const Lines& lines) {
    form->Memo1->SetText("");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Return goes between lines only: three lines take two, and the caret stays on the last.
        if (i > 0)
            testkit::KeyClick(form->Memo1, Qt::Key_Return);
        if (!lines[i].empty())
            Keys(form->Memo1, lines[i]);
    }
}

void TalkWindow::CtrlEnter() { testkit::KeyClick(form->Memo1, Qt::Key_Return, testkit::ModCtrl); }

Lines TalkWindow::Run(const std::string& statement) {
    TypeLines({statement});
    const int before = form->meOut->Lines()->Count();
    CtrlEnter();
    Lines added;
    for (int i = before; i < form->meOut->Lines()->Count(); ++i)
        added.push_back(form->meOut->Lines()->Strings(i));
    return added;
}

Lines TalkWindow::Out() const {
    Lines lines;
    for (int i = 0; i < form->meOut->Lines()->Count(); ++i)
        lines.push_back(form->meOut->Lines()->Strings(i));
    return lines;
}

std::string TalkWindow::LastOut() const {
    const Lines lines = Out();
    return lines.empty() ? std::string() : lines.back();
}

Lines TalkWindow::EditorLines() const {
    Lines lines;
    for (int i = 0; i < form->Memo1->Lines()->Count(); ++i)
        lines.push_back(form->Memo1->Lines()->Strings(i));
    return lines;
}

}  // namespace talktest
