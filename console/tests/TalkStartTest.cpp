// The program's start and shut-down: the client detection before the first
// window, the console window as the only window, the shared connection freed
// at the end.
#include "ChildProcess.h"
#include "DialogRecorder.h"
#include "TempDir.h"
#include "WinDirs.h"
#include "cGuptaDb.h"
#include "fTalk.h"
#include "uDbKind.h"
#include "uSortDialog.h"
#include "uTalkStart.h"

#include <QTimer>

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
    QTimer::singleShot(0, [&] {
        forms = Screen->FormCount();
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
    EXPECT_EQ(GetDbKind(), dbkSqlBase11);
    // Shut down: the window and the shared connection are gone.
    EXPECT_EQ(frmTalk, nullptr);
    EXPECT_EQ(SharedDatabaseOrNull(), nullptr);
    EXPECT_EQ(Screen->FormCount(), 0);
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

}  // namespace
