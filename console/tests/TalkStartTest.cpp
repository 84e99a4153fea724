// The program's start and shut-down: the client detection before the first
// window, the console window as the only window, the shared connection freed
// at the end.
#include "DialogRecorder.h"
#include "TempDir.h"
#include "WinDirs.h"
#include "cGuptaDb.h"
#include "fTalk.h"
#include "uDbKind.h"
#include "uTalkStart.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(KelTalkStart, ShowsTheConsoleWindowAloneAndShutsDown) {
    SetProgramArguments({"-GUPTA"});
    int forms = -1;
    std::string caption;
    bool sharedBeforeWindow = false;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        forms = Screen->FormCount();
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
    EXPECT_EQ(GetDbKind(), dbkSqlBase11);
    // Shut down: the window and the shared connection are gone.
    EXPECT_EQ(frmTalk, nullptr);
    EXPECT_EQ(SharedDatabaseOrNull(), nullptr);
    EXPECT_EQ(Screen->FormCount(), 0);
}

// The child reports at its exit what the program showed before it ended.
testkit::DialogRecorder* childRecorder = nullptr;

void ReportAtExit() {
    const bool fatal = childRecorder && childRecorder->Boxes().size() == 1 &&
                       childRecorder->Boxes()[0].Text.find("20841") != std::string::npos;
    std::fprintf(stderr, "boxes=%d fatal20841=%d forms=%d\n",
                 childRecorder ? static_cast<int>(childRecorder->Boxes().size()) : -1, fatal ? 1 : 0,
                 Screen ? Screen->FormCount() : -1);
}

// Starts the program where no Firebird client is to be found.
void StartWithoutFirebirdClient() {
    static testkit::TempDir empty;
    for (const char* variable : {"KEL_WINDOWS_DIR", "KEL_SYSTEM_DIR", "KEL_LIBRARY_DIRS", "PATH"})
        setenv(variable, empty.Path().c_str(), 1);
    unsetenv("LD_LIBRARY_PATH");
    childRecorder = new testkit::DialogRecorder;  // lives until the exit
    std::atexit(ReportAtExit);
    SetProgramArguments({"-FIREBIRD"});
    KelTalkRun();
    std::fprintf(stderr, "the program ran\n");
    std::_Exit(3);
}

TEST(KelTalkStartDeathTest, MissingClientOfTheSwitchEndsTheProgramBeforeAnyWindow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartWithoutFirebirdClient(), ::testing::ExitedWithCode(0), "boxes=1 fatal20841=1 forms=0");
}

}  // namespace
