// Context help: the help folder beside the program, its copy in the work
// directory, the help window's title and the answers for what is missing.

#include "DialogRecorder.h"
#include "FFrmBase.h"
#include "HtmlHelp.h"
#include "GuiDriver.h"

#include <QKeyEvent>
#include "TempDir.h"
#include "WinDirs.h"
#include "WorkContext.h"
#include "uHelp.h"
#include "uSysDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class ContextHelp : public testkit::WorkContextTest {
protected:
    // The help window and the program arguments outlive a test. Resetting them here also covers a
    // test that left early through a failed ASSERT, for example with -EDH still set.
    void TearDown() override {
        CloseHelpWindow();
        ResetProgramArguments();
        WorkContextTest::TearDown();
    }
};

TEST_F(ContextHelp, ATopicOfTheProgramsFolderShowsUnderTheProgramsTitle) {
    testkit::DialogRecorder boxes;
    ShowHelpContext(382);
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_TRUE(HelpWindowShown());
    EXPECT_EQ("Nápověda k programu Torvan", HelpWindowTitle());
    EXPECT_NE(std::string::npos, HelpWindowText().find("Kalkulačka"));
    // Read from the copy in the work directory.
    EXPECT_EQ(TempDirectory() + "bryhelp/382.htm", HelpWindowPage());
    // The second topic takes over the window that is already open: the page changes and the title
    // stays.
    ShowHelpContext(1);
    EXPECT_EQ(TempDirectory() + "bryhelp/1.htm", HelpWindowPage());
    EXPECT_EQ("Nápověda k programu Torvan", HelpWindowTitle());
}

TEST_F(ContextHelp, TheEdhSwitchShowsTheNumber) {
    SetProgramArguments({"keltalk", "-EDH"});
    testkit::DialogRecorder boxes;
    ShowHelpContext(1);
    EXPECT_EQ("Nápověda k IDM = 1", HelpWindowTitle());
    ShowHelpContext(99999);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Nápověda IDM = 99999 neexistuje!", boxes.Boxes()[0].Text);
    EXPECT_EQ("Chyba nápovědy", boxes.Boxes()[0].Caption);
}

TEST_F(ContextHelp, MissingHelpAndMissingTopicsAnswerWithTheirBoxes) {
    testkit::TempDir dir;
    const std::string folder = dir.Path().string() + "/testhelp";
    fs::create_directory(folder);
    std::ofstream(folder + "/382.htm") << "<html><body>x</body></html>";
    struct Case {
        const char* Name;
        std::string Folder;
        int Topic;
        bool Edh;
        std::string Text;
        std::string Caption;
    } cases[] = {
        {"no help folder", dir.Path().string() + "/none", 382, false,
         "Soubor nápovědy " + dir.Path().string() + "/none nenalezen!", "Nápověda"},
        {"topic missing", folder, 383, false, "Nápověda k této obrazovce neexistuje!", "Chyba nápovědy"},
        {"topic 382 missing with EDH", dir.Path().string() + "/empty", 382, true, "", ""},
    };
    fs::create_directory(dir.Path() / "empty");
    // Despite its name the folder holds a page. It therefore counts as a help folder, and what is
    // missing is topic 382 and not the help itself.
    std::ofstream(dir.Path() / "empty" / "1.htm") << "<html><body>1</body></html>";
    cases[2].Text = "Nápověda IDM = 382 neexistuje!";
    cases[2].Caption = "Chyba nápovědy";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Edh)
            SetProgramArguments({"keltalk", "-EDH"});
        testkit::DialogRecorder boxes;
        ShowHelpContextFrom(c.Folder, c.Topic);
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ(c.Text, boxes.Boxes()[0].Text);
        EXPECT_EQ(c.Caption, boxes.Boxes()[0].Caption);
        // Without this the -EDH of one row would carry over to the next and change the text of its
        // box.
        ResetProgramArguments();
    }
}

// Another program copying the same help into the shared work directory, or
// showing a page of it, never meets a page cut short.
TEST_F(ContextHelp, AFileOfTheCopyIsWhollyThereOrNotAtAll) {
    testkit::TempDir dir;
    // The copy in the work directory takes the leaf name of the source folder. Building that name
    // from the temporary directory's own name keeps this copy apart from any other help folder
    // there.
    const std::string name = dir.Path().filename().string() + "help";
    const fs::path folder = dir.Path() / name;
    fs::create_directory(folder);
    std::ofstream(folder / "382.htm") << "<html><body>x</body></html>";
    // 4 << 20 is 4,194,304 bytes, long enough to write that the reader has a chance to open the
    // file in the middle of a copy.
    const std::string whole(4 << 20, 'k');
    std::ofstream(folder / "big.htm") << whole;
    const fs::path copied = fs::path(TempDirectory()) / name / "big.htm";
    std::atomic<bool> copying{true};
    std::atomic<int> reads{0}, partial{0};
    // The reader polls the copied file as fast as it can. A file that is not there is allowed and
    // skipped, but one that opens must have the full length, or it counts as partial.
    std::thread reader([&] {
        std::string text;
        while (copying) {
            std::ifstream in(copied, std::ios::binary);
            if (!in)
                continue;
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            ++reads;
            if (text.size() != whole.size())
                ++partial;
        }
    });
    for (int i = 0; i < 40; ++i)
        ShowHelpContextFrom(folder.string(), 382);
    // Cleared before the join, since the reader loops until it sees this and the join would
    // otherwise never return.
    copying = false;
    reader.join();
    std::error_code error;
    fs::remove_all(fs::path(TempDirectory()) / name, error);
    // Guards against an empty success: if the reader never opened the file, zero partial reads
    // would prove nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(0, partial.load());
}

class HelpForm : public TFrmBase {
public:
    HelpForm(TComponent* AOwner, int AHelp) : TFrmBase(AOwner, 505), Help(AHelp) {}
    // Supplies the topic number that F1 opens, so each row can set it through the constructor.
    void GetHelpIdm(int& HelpIdm) override { HelpIdm = Help; }
    int Help;
};

TEST_F(ContextHelp, FOneNeedsLevelSevenAndAPositiveNumber) {
    struct Case {
        std::int8_t Level;
        int Help;
        bool Shown;
    } cases[] = {{0, 382, false}, {7, 382, false}, {8, 382, true}, {11, 382, true}, {11, 0, false}, {11, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Level) + " " + std::to_string(c.Help));
        testkit::ScopedWorkContext level({.Level = c.Level});
        testkit::DialogRecorder boxes;
        // A window left open by the previous row would make HelpWindowShown true for a row that
        // expects none.
        CloseHelpWindow();
        TUniquePtr<HelpForm> form(Create<HelpForm>(nullptr, c.Help));
        testkit::ShowActive(form.get());
        testkit::KeyClick(Qt::Key_F1);
        EXPECT_EQ(c.Shown, HelpWindowShown());
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

}  // namespace

namespace {

TEST_F(ContextHelp, ScreenshotOfTheCalculatorsTopic) {
    ShowHelpContext(382);
    ASSERT_TRUE(HelpWindowShown());
    testkit::TempDir scratch;
    const char* dir = std::getenv("KEL_SCREENSHOT_DIR");
    // Without the environment variable the picture goes to the scratch directory, which lives to
    // the end of the test, so the file still exists when its size is read.
    const std::string path = (dir ? std::string(dir) : scratch.Path().string()) + "/helptopic.png";
    ASSERT_TRUE(SaveHelpWindowImage(path));
    EXPECT_GT(fs::file_size(path), 1000u);
}

}  // namespace
