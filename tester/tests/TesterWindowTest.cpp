// The tester window driven by clicks and typing, on real files.
#include "ComCtrls.h"
#include "Conversions.h"
#include "DateTime.h"
#include "DialogRecorder.h"
#include "DiskImage.h"
#include "ExtCtrls.h"
#include "GuiDriver.h"
#include "ScopedEnv.h"
#include "StdCtrls.h"
#include "TempDir.h"
#include "WinVolume.h"
#include "cDiskInf.h"
#include "fTester.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// Drives a live tester window by clicks and typed text, then checks what each action leaves
// behind: memo lines, lamp colour, message boxes, log and files on disk. The fixture gives each
// test a new window that points into its own temporary folder, and a recorder that collects the
// message boxes. A click on an action button is followed directly by the checks, so the tests
// count on the whole action having run by the time the click returns. Whatever must happen in the
// middle of an action, such as STOP or closing the window, is therefore armed beforehand with
// OnceBusy.
class TesterWindow : public ::testing::Test {
protected:
    void SetUp() override {
        form = CreateUnique<TfrmTester>(nullptr);
        form->Show();
        testkit::Activate(form.get());
        // The folder is only named here, not made, so a test starts without it. The action under
        // test or MakeTestFiles has to create it.
        folder = dir.File("fresh/KELTest");
        TypeInto(form->edFName, folder.string());
    }

    // Replaces the edit's text as the user does: empty it, type, leave it.
    void TypeInto(TEdit* edit, const std::string& text) {
        // The edit needs the focus before the keys are sent, and it is emptied first because
        // typing would otherwise add to the old text.
        edit->SetFocus();
        edit->SetText("");
        testkit::Keys(edit, text);
        form->btnStop->SetFocus();  // leaving the edit runs its OnExit
        // Lets events still queued by the change of focus run before the test reads what OnExit
        // did.
        QApplication::processEvents();
    }

    Lines MemoLines() const {
        Lines lines;
        for (int i = 0; i < form->Memo->Lines()->Count(); ++i)
            lines.push_back(form->Memo->Lines()->Strings(i));
        return lines;
    }

    // The lines as Log.txt holds them: Windows-1250, each ended by CR LF.
    static std::string LogOf(const Lines& lines) {
        // Nothing is converted here. The batch test finds single Windows-1250 bytes in the same
        // log that it compares with this text, so both checks hold only when the literals in this
        // file compile to that encoding.
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }

    // Runs act once, at the first moment the window is busy with the action
    // a click starts (its action buttons greyed). On an X server the click is
    // on its way through the server for a while, and a timer of its own
    // would run before the action began.
    void OnceBusy(std::function<void()> act) {
        // Replacing the pointer destroys an earlier poll together with its connection, so at most
        // one act is pending.
        busyPoll = std::make_unique<QTimer>();
        // With interval 0 the timer fires whenever the event loop gets a turn. It can only catch
        // the action because the action lets events run while it works.
        busyPoll->setInterval(0);
        QObject::connect(busyPoll.get(), &QTimer::timeout, [this, act = std::move(act)] {
            if (form->btnCreate->Enabled())
                return;
            // The poll stops before act runs, since act usually clicks and so may run events
            // itself. A poll still ticking would then see the window busy and call act again.
            busyPoll->stop();
            act();
        });
        busyPoll->start();
    }
    // A member rather than a local, because the poll has to outlive OnceBusy and tick during the
    // click that follows it.
    std::unique_ptr<QTimer> busyPoll;

    std::string LogFile() const { return testkit::ReadFile(folder / "Log.txt"); }
    TColor Lamp() const { return form->Shape->Brush()->Color(); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const TMessageBoxRequest& box : recorder.Boxes())
            texts.push_back(box.Text);
        return texts;
    }
    // STOP and the edits count too: an idle window has all ten controls enabled.
    void ExpectIdle() const {
        for (TControl* c : std::initializer_list<TControl*>{form->btnCreate, form->btnCopy, form->btnComp,
                                                            form->btnDavka, form->btnSmaz, form->edFName,
                                                            form->edVel, form->edPoc, form->btnZapis,
                                                            form->btnStop})
            EXPECT_TRUE(c->Enabled()) << c->Name();
    }
    // The memo of a batch of 5 at 1 MB that ended after its first test.
    static Lines BatchEndedAfterTheFirstTest(const std::string& how) {
        // Holds only for the default size 1 and count 5. There is no T2 line, and the last line
        // tells how the batch ended.
        return {"Dávkový test ( kopírování a porovnání )",
                "Velikost souboru: 1 MB",
                "Počet testů: 5",
                "",
                "T1\t\tOK.",
                "",
                "Celkový počet chyb 0.",
                how};
    }
    // Test file and copy as the window makes them.
    void MakeTestFiles() {
        // Works on the folder directly, so the memo, the boxes and the log stay untouched. Size 1
        // matches the window's default, so a batch finds its test file ready and need not create
        // it.
        TTestFolder files(folder.string());
        files.CreateTestFile(1, {});
        // A failed ASSERT in a helper leaves only the helper. The calling test goes on, with the
        // failure already recorded.
        ASSERT_TRUE(files.CopyTestFile().Copied);
    }

    testkit::TempDir dir;
    testkit::DialogRecorder recorder;
    // Declared after dir and recorder, so it is destroyed before them: the window goes while its
    // folder still exists and boxes are still recorded.
    TUniquePtr<TfrmTester> form;
    fs::path folder;
};

TEST_F(TesterWindow, ControlsStandWhereTheyBelong) {
    EXPECT_EQ(form->Caption(), "KelTester ");
    EXPECT_EQ(form->ClientWidth(), 492);
    EXPECT_EQ(form->ClientHeight(), 373);
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(Application->Title(), "KelTester");
    EXPECT_TRUE(Application->ShowHint());
    EXPECT_EQ(Application->HintHidePause(), 10000);
    // Left and Top count from the parent, not from the form. The panels pnlC (0 to 372) and pnlR
    // (372 to 492) fill the client width of 492, and btnCreate's 8 is measured from the edge of
    // pnlR.
    const struct {
        const char* Name;
        int Left, Top, Width, Height;
    } places[] = {
        {"pnlR", 372, 0, 120, 373},      {"pnlC", 0, 0, 372, 373},        {"btnCreate", 8, 7, 105, 25},
        {"btnCopy", 8, 35, 105, 25},     {"btnComp", 8, 63, 105, 25},     {"btnDavka", 8, 97, 105, 25},
        {"btnZapis", 8, 125, 105, 25},   {"btnSmaz", 8, 159, 105, 25},    {"lblDoba", 8, 245, 85, 13},
        {"edDoba", 8, 260, 105, 21},     {"Label5", 8, 285, 90, 13},      {"edDobaCopy", 8, 300, 105, 21},
        {"btnStop", 8, 340, 105, 25},    {"Label3", 10, 14, 85, 13},      {"edDVel", 100, 10, 70, 21},
        {"Label4", 175, 14, 20, 13},     {"lblFName", 10, 38, 85, 13},    {"edFName", 100, 34, 260, 21},
        {"lblVel", 10, 62, 85, 13},      {"edVel", 100, 58, 45, 21},      {"lblMB", 150, 62, 20, 13},
        {"lblPoc", 10, 86, 85, 13},      {"edPoc", 100, 82, 45, 21},      {"Label1", 10, 115, 85, 13},
        {"Memo", 10, 133, 350, 190},     {"lblStatus", 10, 327, 350, 13}, {"pnlCB", 10, 343, 330, 19},
        {"Shape", 343, 344, 17, 17},
    };
    for (const auto& p : places) {
        // The cast gives null both for a name that is not found and for a component that is no
        // control. The ASSERT below stops the test before the pointer is used.
        auto* control = dynamic_cast<TControl*>(form->FindComponent(p.Name));
        ASSERT_NE(control, nullptr) << p.Name;
        EXPECT_EQ(control->BoundsRect(), Bounds(p.Left, p.Top, p.Width, p.Height)) << p.Name;
    }
    EXPECT_EQ(form->pnlR->TabOrder(), 0);
    EXPECT_EQ(form->pnlC->TabOrder(), 1);
    EXPECT_EQ(form->btnStop->TabOrder(), 8);
    EXPECT_EQ(form->btnDavka->Hint(),
              "Spustí dávkový test porovnáním:\r\n1. pokud neexistuje testovací soubor dané velikosti, bude "
              "vytvořen\r\n2. bude provádět kopírování a porovnání dle zadaného počtu testů");
    EXPECT_EQ(form->Shape->Shape(), stCircle);
}

TEST_F(TesterWindow, StartsWithKelTestInTheHomeFolder) {
    // A second window is needed because SetUp has already typed another folder into the fixture's
    // one.
    auto fresh = CreateUnique<TfrmTester>(nullptr);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(fresh->edFName->Text(), (fs::path(home) / "KELTest").string());
    EXPECT_EQ(fresh->edVel->Text(), "1");
    EXPECT_EQ(fresh->edPoc->Text(), "5");
    EXPECT_EQ(fresh->edDoba->Text(), "?");
}

TEST_F(TesterWindow, BatchOfFiveInAFreshFolder) {
    testkit::Click(form->btnDavka);
    // Four heading lines, one line for each test, a blank line and the summary.
    const Lines expected = {"Dávkový test ( kopírování a porovnání )",
                            "Velikost souboru: 1 MB",
                            "Počet testů: 5",
                            "",
                            "T1\t\tOK.",
                            "T2\t\tOK.",
                            "T3\t\tOK.",
                            "T4\t\tOK.",
                            "T5\t\tOK.",
                            "",
                            "Celkový počet chyb 0."};
    EXPECT_EQ(MemoLines(), expected);
    EXPECT_EQ(Lamp(), clLime);
    // One box for the whole batch, not one for each test.
    EXPECT_EQ(Messages(), Lines{"Dávkový test byl ukončen."});
    EXPECT_EQ(recorder.Boxes().at(0).Caption, "KelTester");
    EXPECT_EQ(LogFile(), LogOf(expected));
    // The log's Czech letters are single Windows-1250 bytes.
    EXPECT_NE(LogFile().find("D\xE1vkov\xFD test ( kop\xEDrov\xE1n\xED a porovn\xE1n\xED )\r\n"), std::string::npos);
    EXPECT_EQ(fs::file_size(folder / "Test.tsp"), 1048576u);
    EXPECT_EQ(testkit::ReadFile(folder / "Test_.tsp"), testkit::ReadFile(folder / "Test.tsp"));
    EXPECT_NE(form->edDVel->Text(), "?");
    ExpectIdle();
}

TEST_F(TesterWindow, ChangedAndMissingBytesFailTheCompare) {
    MakeTestFiles();
    std::string copy = testkit::ReadFile(folder / "Test_.tsp");
    // Chooses a letter that differs from the byte in place, so exactly one difference arises
    // whatever the file holds: 'a' becomes 'b', anything else becomes 'a'.
    copy[777] = static_cast<char>(copy[777] == 'a' ? 'b' : 'a');
    testkit::WriteFile(folder / "Test_.tsp", copy);
    testkit::Click(form->btnComp);
    Lines expected = {"Jednoduchý test porovnáním", "Velikost souboru: 1 MB", "", "T1\t\tnalezeno rozdílů - 1."};
    EXPECT_EQ(MemoLines(), expected);
    EXPECT_EQ(Lamp(), clRed);
    EXPECT_EQ(LogFile(), LogOf(expected));

    // One byte short, 1048575 instead of 1048576. The changed byte 777 is still in there, but
    // unequal sizes are reported in place of a count of differences.
    testkit::WriteFile(folder / "Test_.tsp", copy.substr(0, copy.size() - 1));
    testkit::Click(form->btnComp);
    // Only the last line changes, which also shows that the second compare starts the memo anew
    // instead of adding to it.
    expected.back() = "T1\t\tsoubory nejsou stejně veliké.";
    EXPECT_EQ(MemoLines(), expected);
    EXPECT_EQ(Lamp(), clRed);
    EXPECT_EQ(Messages(), (Lines{"Porovnání bylo ukončeno.", "Porovnání bylo ukončeno."}));

    // In a batch the copy is made anew first, so both tests pass again.
    testkit::Click(form->btnDavka);
    EXPECT_EQ(Lamp(), clLime);
}

TEST_F(TesterWindow, TextsThatAreNoNumbersCountAsOne) {
    TypeInto(form->edVel, "abc");
    TypeInto(form->edPoc, "x");
    testkit::Click(form->btnDavka);
    // The heading repeats the typed texts as they are, while the work uses 1 for both: a single T1
    // line and a file of 1048576 bytes.
    const Lines expected = {"Dávkový test ( kopírování a porovnání )",
                            "Velikost souboru: abc MB",
                            "Počet testů: x",
                            "",
                            "T1\t\tOK.",
                            "",
                            "Celkový počet chyb 0."};
    EXPECT_EQ(MemoLines(), expected);
    EXPECT_EQ(fs::file_size(folder / "Test.tsp"), 1048576u);
}

TEST_F(TesterWindow, WriteTestOnSizeZeroGivesA500ByteFile) {
    TypeInto(form->edVel, "0");
    TypeInto(form->edPoc, "1");
    testkit::Click(form->btnZapis);
    const Lines expected = {"Dávkový test zápisem", "Velikost souboru: 0 MB", "Počet testů: 1", "",
                            "T1\t\tOK.", "", "Celkový počet chyb 0."};
    EXPECT_EQ(MemoLines(), expected);
    EXPECT_EQ(fs::file_size(folder / "Test.tsp"), 500u);
    EXPECT_EQ(Lamp(), clLime);
    EXPECT_EQ(Messages(), Lines{"Test zápisem byl ukončen."});
    EXPECT_EQ(LogFile(), LogOf(expected));
    // The progress bar and the status line are back at rest once the action is over.
    EXPECT_EQ(form->ProgressBar->Position(), 0);
    EXPECT_EQ(form->lblStatus->Caption(), "");

    // Further tests on the small file pass too.
    TypeInto(form->edPoc, "3");
    testkit::Click(form->btnZapis);
    EXPECT_EQ(MemoLines().back(), "Celkový počet chyb 0.");
    EXPECT_EQ(Lamp(), clLime);
}

TEST_F(TesterWindow, CountZeroRunsNoTest) {
    TypeInto(form->edPoc, "0");
    testkit::Click(form->btnDavka);
    const Lines lines = MemoLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "Celkový počet chyb 0.");
    // Four heading lines, the blank line and the summary, with no T line between. No test means no
    // error, so the lamp is green.
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_EQ(Lamp(), clLime);
}

TEST_F(TesterWindow, StopEndsABatchAfterTheCurrentTest) {
    // With the files in place the busy moment falls in the first test and not in the creation of
    // the test file, where STOP leads to another result. The test under way is still finished and
    // counted.
    MakeTestFiles();
    // STOP is clicked while the first test runs its compare.
    OnceBusy([this] { testkit::Click(form->btnStop); });
    testkit::Click(form->btnDavka);
    const Lines expected = BatchEndedAfterTheFirstTest("Test byl přerušen tlačítkem STOP po 1 z 5 testů.");
    EXPECT_EQ(MemoLines(), expected);
    EXPECT_EQ(LogFile(), LogOf(expected));
    EXPECT_EQ(Lamp(), clRed) << "a stopped batch did not pass";
    EXPECT_EQ(Messages(), Lines{"Dávkový test byl ukončen."});
    ExpectIdle();
}

TEST_F(TesterWindow, StopWhileTheBatchCreatesTheTestFile) {
    // Eight megabytes, so that the creation lasts long enough for the poll to get its turn.
    TypeInto(form->edVel, "8");
    OnceBusy([this] { testkit::Click(form->btnStop); });
    testkit::Click(form->btnDavka);
    // Just the heading lines: a batch stopped before its first test writes neither a summary nor a
    // log, though it still shows its closing box.
    EXPECT_EQ(MemoLines().size(), 4u) << "no test, no summary";
    EXPECT_FALSE(fs::exists(folder / "Log.txt"));
    EXPECT_EQ(Messages(), Lines{"Dávkový test byl ukončen."});
    EXPECT_EQ(Lamp(), clRed);
    ExpectIdle();
}

TEST_F(TesterWindow, ElapsedTimeOfCreatingAndCopying) {
    int calls = 0;
    const TDateTime start = EncodeDate(2024, 3, 1) + EncodeTime(10, 0, 0, 0);
    // Even calls give the start and odd calls the start plus 2.5 seconds, so an action that reads
    // the clock once before and once after its work measures exactly that. The parts are shown
    // without leading zeros, hence 0:0:2:500.
    SetNowFunction([&] { return start + (calls++ % 2 ? EncodeTime(0, 0, 2, 500) : 0.0); });
    testkit::Click(form->btnCreate);
    EXPECT_EQ(form->edDoba->Text(), "0:0:2:500");
    // Back to an even count, so that the first reading of the copy is its start time again.
    calls = 0;
    SetNowFunction([&] { return start + (calls++ % 2 ? EncodeTime(1, 2, 3, 4) : 0.0); });
    testkit::Click(form->btnCopy);
    // The function refers to locals of this test and is set globally, so it has to be taken out
    // before the test returns. Only EXPECT checks stand before this line, as an ASSERT could leave
    // early and skip it.
    SetNowFunction({});
    EXPECT_EQ(form->edDobaCopy->Text(), "1:2:3:4");
    EXPECT_EQ(Messages(), (Lines{"Soubor byl vytvořen.", "Soubor byl zkopírován."}));
    EXPECT_EQ(fs::file_size(folder / "Test_.tsp"), 1048576u);
}

TEST_F(TesterWindow, ACompareWithAMissingFileIsAnError) {
    testkit::Click(form->btnComp);
    const std::string missing = "Soubor " + (folder / "Test.tsp").string() + " neexistuje.";
    EXPECT_EQ(MemoLines().back(), "T1\t\t" + missing);
    EXPECT_EQ(Lamp(), clRed);
    ASSERT_FALSE(recorder.Boxes().empty());
    // The folder is missing too, so the log cannot be written either.
    EXPECT_EQ(recorder.Boxes().back().Kind, TMsgDlgType::mtError);
    ExpectIdle();

    // With the folder there but the files still missing, the log can be written, and the one box
    // left is that of the compare itself.
    fs::create_directories(folder);
    recorder.Clear();
    testkit::Click(form->btnComp);
    EXPECT_EQ(Messages(), Lines{missing});
    EXPECT_EQ(LogFile(), LogOf(MemoLines()));
}

TEST_F(TesterWindow, AFailedCreationReportsAndLeavesTheWindowIdle) {
    // A plain file stands where the path needs a folder, so "sub" below it cannot be made.
    testkit::WriteFile(dir.File("plain"), "a file where a folder should be");
    TypeInto(form->edFName, (dir.File("plain") / "sub").string());
    testkit::Click(form->btnCreate);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].Kind, TMsgDlgType::mtError);
    // Searching backwards from position 0 tries that position alone, so this checks how the text
    // begins.
    EXPECT_EQ(recorder.Boxes()[0].Text.rfind("Složku ", 0), 0u) << recorder.Boxes()[0].Text;
    EXPECT_EQ(Lamp(), clRed);
    // No time is shown for a creation that failed; the field keeps its starting "?".
    EXPECT_EQ(form->edDoba->Text(), "?");
    EXPECT_EQ(form->lblStatus->Caption(), "");
    ExpectIdle();

    recorder.Clear();
    testkit::Click(form->btnCopy);
    EXPECT_EQ(Messages(), Lines{"Soubor se nepodařilo zkopírovat.\n\rSystém nemůže nalézt uvedenou cestu."});
    EXPECT_EQ(Lamp(), clRed);
}

TEST_F(TesterWindow, DeletesBothTestFilesAndKeepsTheLog) {
    MakeTestFiles();
    testkit::WriteFile(folder / "Log.txt", "log");
    testkit::Click(form->btnSmaz);
    EXPECT_FALSE(fs::exists(folder / "Test.tsp"));
    EXPECT_FALSE(fs::exists(folder / "Test_.tsp"));
    EXPECT_TRUE(fs::exists(folder / "Log.txt"));
    // Deleting when both files are already gone ends with the same message as the first time.
    testkit::Click(form->btnSmaz);
    EXPECT_EQ(Messages(), (Lines{"Soubory byly smazány", "Soubory byly smazány"}));
}

TEST_F(TesterWindow, FreeSpaceFollowsTheFolder) {
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "no /dev/shm";
    // Two folders that usually lie on different file systems, so a figure left over from the first
    // would tend to show.
    for (const fs::path& path : {fs::path("/dev/shm"), dir.Path()}) {
        TypeInto(form->edFName, path.string());
        auto info = CreateUnique<TDiskInfo>(nullptr);
        info->SetFolder(path.string());
        const double shown = StrToFloat(form->edDVel->Text());
        // The window and the test read the free space at different moments and other programs
        // write meanwhile, so 64 MB of difference are allowed.
        EXPECT_NEAR(shown, static_cast<double>(info->DiskFree()) / 1048576.0, 64.0) << path;
        // In "12,34" the comma is at 2 and the size is 5, so size less 3 means two digits after
        // it. The figure uses a decimal comma, which StrToFloat above has to accept as well.
        EXPECT_EQ(form->edDVel->Text().find(','), form->edDVel->Text().size() - 3) << "two decimals";
    }
    TypeInto(form->edFName, "");
    EXPECT_EQ(form->edDVel->Text(), "?");
    // A click on the display asks again.
    TypeInto(form->edFName, "/dev/shm");
    form->edDVel->SetText("stale");
    testkit::Click(form->edDVel);
    EXPECT_NE(form->edDVel->Text(), "stale");
}

// Turns "/tmp/a" into "\tmp\a". With "C:" put in front it is the Windows form of the same place,
// since C: stands for the root of the file system.
std::string Backslashed(const fs::path& path) {
    std::string text = path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

TEST_F(TesterWindow, FoldersTypedInWindowsFormOrRelativeAreShownAndUsedInFull) {
    // Both the relative path and "~" are resolved from the home folder, so HOME is moved into the
    // temporary folder to keep the files made here out of the real one.
    testkit::ScopedEnv home("HOME", dir.Path().string());
    const struct {
        const char* Name;
        std::string Typed;
        fs::path Place;
    } cases[] = {
        {"Windows form", "C:" + Backslashed(dir.File("win") / "KELTest"), dir.File("win") / "KELTest"},
        {"relative", "rel\\KEL Test", dir.File("rel") / "KEL Test"},
        {"home", "~/KELTest", dir.File("KELTest")},
    };
    for (const auto& c : cases) {
        TypeInto(form->edFName, c.Typed);
        // Leaving the edit replaces the typed text by the full path, and that is what the later
        // actions use.
        EXPECT_EQ(form->edFName->Text(), c.Place.string()) << c.Name;
        EXPECT_NE(form->edDVel->Text(), "?") << c.Name;
        testkit::Click(form->btnCreate);
        EXPECT_EQ(fs::file_size(c.Place / "Test.tsp"), 1048576u) << c.Name;
    }
    EXPECT_EQ(Messages(), Lines(3, "Soubor byl vytvořen."));
    // On Linux a backslash is an ordinary character, so a path used unconverted would appear here
    // as one odd name such as "rel\KEL Test".
    for (const fs::path& made : fs::directory_iterator(fs::current_path()))
        EXPECT_EQ(made.filename().string().find("KEL"), std::string::npos) << "made in the working folder: " << made;
}

TEST_F(TesterWindow, AFolderOnAnotherDriveLetterIsAnError) {
    TypeInto(form->edFName, "D:\\KELTest");
    EXPECT_EQ(form->edFName->Text(), "D:\\KELTest") << "a folder that names no place here stays as typed";
    EXPECT_EQ(form->edDVel->Text(), "?");
    testkit::Click(form->btnCreate);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].Text, "Jednotka D: tu není: disk C: je kořenový systém souborů \"/\".");
    EXPECT_EQ(recorder.Boxes()[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(Lamp(), clRed);
    ExpectIdle();
}

TEST_F(TesterWindow, StopDuringCreationRemovesThePartWritten) {
    // Large enough that STOP arrives while the file is still being written.
    TypeInto(form->edVel, "8");
    OnceBusy([this] { testkit::Click(form->btnStop); });
    testkit::Click(form->btnCreate);
    EXPECT_EQ(Messages(), Lines{"Vytváření testovacího souboru bylo přerušeno, rozepsaný soubor byl smazán."});
    EXPECT_FALSE(fs::exists(folder / "Test.tsp"));
    EXPECT_EQ(Lamp(), clRed);
    ExpectIdle();
}

TEST_F(TesterWindow, ASizeBeyondTheFreeSpaceIsRefusedAtOnce) {
    // The folder must exist before its free space can be asked for.
    fs::create_directories(folder);
    std::uint64_t available = 0, total = 0, totalFree = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx(folder.string(), available, total, totalFree));
    if (available / 1048576 > 1000000)
        GTEST_SKIP() << "more than a million MB free";
    // The extra 1024 MB keep the size too large even if space is freed before the click: with 2000
    // MB free, 3024 are asked for.
    const std::string MB = std::to_string(available / 1048576 + 1024);
    TypeInto(form->edVel, MB);
    {
        testkit::FileSizeLimit guard(1048576);  // should the refusal fail, the disk stays whole
        testkit::Click(form->btnCreate);
    }
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    const std::string text = "Soubor o velikosti " + MB + " MB se do složky " + folder.string() +
                             " nevejde: volné místo je jen ";
    // Compared only up to the figure for the free space, which may have changed since it was read
    // above.
    EXPECT_EQ(recorder.Boxes()[0].Text.substr(0, text.size()), text) << recorder.Boxes()[0].Text;
    EXPECT_FALSE(fs::exists(folder / "Test.tsp"));
    EXPECT_EQ(Lamp(), clRed);
}

TEST_F(TesterWindow, ALogThatCannotBeWrittenLeavesAPassedTestGreen) {
    MakeTestFiles();
    // An older log is put in place first, to show that a failed write does not damage it.
    TTestFolder(folder.string()).SaveLog({"an older log"});
    {
        // Set only after the test files are made. The compare just reads them, so the limit of 8
        // bytes strikes the log alone, which is longer than that.
        testkit::FileSizeLimit full(8);  // the disk is full when the log is written
        testkit::Click(form->btnComp);
    }
    EXPECT_EQ(MemoLines().back(), "T1\t\tOK.");
    EXPECT_EQ(Lamp(), clLime) << "the test passed; only its log failed";
    // The log's error comes first and the usual closing box after it. The count is asserted
    // because both entries are indexed below.
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    const std::string logError = "Soubor " + (folder / "Log.txt").string() + " se nepodařilo zapsat: ";
    EXPECT_EQ(recorder.Boxes()[0].Text.substr(0, logError.size()), logError) << recorder.Boxes()[0].Text;
    EXPECT_EQ(recorder.Boxes()[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(recorder.Boxes()[1].Text, "Porovnání bylo ukončeno.");
    EXPECT_EQ(LogFile(), "an older log\r\n") << "the old log stays whole";
    ExpectIdle();
}

// Whether the memo shows its last line whole, and whether it has lines
// above its view (so that showing the last line took scrolling).
struct MemoView {
    bool LastLineShown = false;
    bool Scrolled = false;
};

MemoView ViewOf(TMemo* memo) {
    // The cast is unchecked, so it relies on the memo being built on a QPlainTextEdit.
    auto* edit = static_cast<QPlainTextEdit*>(testkit::WidgetOf(memo));
    const int newest = memo->Lines()->Count() - 1;
    // cursorRect is given in viewport coordinates, so a line scrolled out above has a negative top
    // and lies outside the viewport's rectangle. Only the cursor at the start of the line is
    // measured: this judges whether its height is in view, not its width.
    const QRect last = edit->cursorRect(QTextCursor(edit->document()->findBlockByNumber(newest)));
    const QRect first = edit->cursorRect(QTextCursor(edit->document()->firstBlock()));
    return {edit->viewport()->rect().contains(last), !edit->viewport()->rect().contains(first)};
}

TEST_F(TesterWindow, TheMemoKeepsItsNewestLineInViewDuringABatch) {
    // Size 0 gives the 500 byte file, which keeps forty tests quick.
    TypeInto(form->edVel, "0");
    TypeInto(form->edPoc, "40");
    std::vector<std::pair<int, MemoView>> samples;
    QTimer watch;
    // Takes a sample whenever the batch lets events run. The lambda refers to locals, and the
    // timer is stopped before the samples are read.
    QObject::connect(&watch, &QTimer::timeout, [&] { samples.push_back({form->Memo->Lines()->Count(), ViewOf(form->Memo)}); });
    watch.start(0);
    testkit::Click(form->btnDavka);
    watch.stop();
    ASSERT_EQ(MemoLines().size(), 4u + 40 + 2);
    int scrolled = 0;
    for (const auto& [lines, view] : samples) {
        EXPECT_TRUE(view.LastLineShown) << "with " << lines << " lines";
        scrolled += view.Scrolled;
    }
    // Also guards the loop above, which would pass without checking anything had no samples been
    // taken.
    EXPECT_GE(scrolled, 10) << "the memo overflows early in the batch";
    EXPECT_TRUE(ViewOf(form->Memo).LastLineShown) << "the summary is in view at the end";
    EXPECT_TRUE(ViewOf(form->Memo).Scrolled);
}

TEST_F(TesterWindow, ClosingTheWindowEndsTheBatchAndTheLogSaysSo) {
    MakeTestFiles();
    // Closing in the middle of the action only hides the form. The object lives on, so its memo
    // can be read and the window shown again below.
    OnceBusy([this] { form->Close(); });
    testkit::Click(form->btnDavka);
    const Lines expected = BatchEndedAfterTheFirstTest("Test byl ukončen zavřením okna po 1 z 5 testů.");
    EXPECT_EQ(MemoLines(), expected);
    EXPECT_EQ(LogFile(), LogOf(expected));
    EXPECT_TRUE(recorder.Boxes().empty()) << "no box waits on a closed window";
    EXPECT_FALSE(form->Visible());
    ExpectIdle();

    // Shown again, the window runs a whole batch as before.
    form->Show();
    testkit::Click(form->btnDavka);
    EXPECT_EQ(MemoLines().back(), "Celkový počet chyb 0.");
    EXPECT_EQ(Messages(), Lines{"Dávkový test byl ukončen."});
}

// The darkest grey of the control's face in a picture of the form, its
// border left out: a text drawn enabled is black there, a greyed one is not.
int DarkestInside(TfrmTester& form, TControl* control, TBitmap& picture) {
    // The difference of the two screen positions is the control's place in the picture, however
    // deep it sits in panels: btnCreate at 8, 7 in a panel at 372, 0 is found at 380, 7. This
    // needs a picture that starts at the client area's corner.
    const TPoint client = form.ClientToScreen({0, 0});
    const TPoint at = control->ClientToScreen({0, 0});
    int darkest = 255;
    for (int y = 3; y < control->Height() - 3; ++y)
        for (int x = 3; x < control->Width() - 3; ++x) {
            const TColor color = picture.Canvas()->Pixel(at.X - client.X + x, at.Y - client.Y + y);
            const int grey = (GetRValue(color) + GetGValue(color) + GetBValue(color)) / 3;
            darkest = std::min(darkest, grey);
        }
    return darkest;
}

// Compares the whole control, border included, and ends at the first pixel that differs. Positions
// are taken from the form as it is now, so the form must not have changed its layout since the
// pictures were made.
bool SameInside(TfrmTester& form, TControl* control, TBitmap& one, TBitmap& other) {
    const TPoint client = form.ClientToScreen({0, 0});
    const TPoint at = control->ClientToScreen({0, 0});
    for (int y = 0; y < control->Height(); ++y)
        for (int x = 0; x < control->Width(); ++x) {
            const int px = at.X - client.X + x, py = at.Y - client.Y + y;
            if (one.Canvas()->Pixel(px, py) != other.Canvas()->Pixel(px, py))
                return false;
        }
    return true;
}

TEST_F(TesterWindow, ScreenshotShowsTheActionControlsGreyedWhileBusy) {
    MakeTestFiles();
    testkit::Click(form->btnComp);  // idle after an action: the focus is on STOP, as while busy
    TUniquePtr<TBitmap> idle = form->GetFormImage();
    TUniquePtr<TBitmap> busy;
    OnceBusy([&] {
        // The picture has to be taken before the click on STOP, while the batch is surely still
        // running. STOP then merely shortens the test.
        busy = form->GetFormImage();
        testkit::Click(form->btnStop);
    });
    testkit::Click(form->btnDavka);
    // Stays empty if the poll never met a busy window; the checks below would then follow a null
    // pointer.
    ASSERT_TRUE(busy);
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR")) {
        idle->SaveToFile(std::string(dir) + "/keltester-idle.png");
        busy->SaveToFile(std::string(dir) + "/keltester-busy.png");
    }
    for (TControl* control : std::initializer_list<TControl*>{form->btnCreate, form->btnCopy, form->btnComp,
                                                              form->btnDavka, form->btnZapis, form->btnSmaz,
                                                              form->edFName, form->edVel, form->edPoc}) {
        // This check also gives the next one its meaning: without dark text in the idle picture,
        // an empty control would pass as greyed. The limits 64 and 96 leave a gap, so a shade
        // between them, say 80, counts neither as black nor as grey.
        EXPECT_LT(DarkestInside(*form, control, *idle), 64) << control->Name() << ": black text when idle";
        EXPECT_GE(DarkestInside(*form, control, *busy), 96) << control->Name() << ": greyed text while busy";
    }
    // STOP stays usable and looks as it did.
    EXPECT_TRUE(SameInside(*form, form->btnStop, *idle, *busy));
}

}  // namespace
