// The captions the window system shows for KelTalk's windows are exactly the
// windows' own: the toolkit appends no application name. The X11 platform
// under a virtual X server runs this program once more, where the window
// names are read back with xprop.
#include "Buttons.h"
#include "ChildProcess.h"
#include "Cp1250.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "SqliteTestDb.h"
#include "StdCtrls.h"
#include "WinDirs.h"
#include "fJmDb.h"
#include "fTalk.h"
#include "uDbKind.h"
#include "uTalkStart.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// Set for the run under the virtual X server.
constexpr const char* kUnderX = "KEL_CAPTIONS_UNDER_X";

// The window's _NET_WM_NAME, UTF-8.
std::string NetWmName(QWidget* window) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(window->winId()));
    testkit::ProgramOptions options;
    options.Arguments = {"-id", id, "-notype", "_NET_WM_NAME"};
    options.Env["LC_ALL"] = "C.UTF-8";
    const testkit::ProgramRun run = testkit::RunProgram("/usr/bin/xprop", options);
    const std::size_t first = run.Out.find('"'), last = run.Out.rfind('"');
    return first == std::string::npos || last <= first ? run.Out : run.Out.substr(first + 1, last - first - 1);
}

// The name once the window system has it: the X requests of a title change
// reach the server when the event loop next flushes them.
std::string NameShown(TCustomForm* form) {
    const std::string wanted = text::Cp1250ToUtf8(form->Caption());
    std::string name;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    do {
        QApplication::processEvents();
        QApplication::sync();
        name = NetWmName(testkit::WidgetOf(form));
    } while (name != wanted && std::chrono::steady_clock::now() < until);
    return name;
}

void ExpectCaptionsUnderX() {
    SetProgramArguments({"-GUPTA"});
    testkit::SqliteTestDb demo("DEMO");
    // As the program's start sets it.
    Application->SetTitle("KelTalk");
    KelTalkStartUp();
    {
        TUniquePtr<TfrmTalk> form = CreateUnique<TfrmTalk>(nullptr);
        form->Show();
        EXPECT_EQ(NameShown(form.get()), "KelTalk");

        std::string dialogName;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = testkit::FindForm<TfrmDb>()) {
                dialogName = NameShown(dialog);
                dialog->edDatabaze->SetText("DEMO");
                testkit::Click(dialog->btnOk);
            }
        });
        form->Connect();
        EXPECT_EQ(dialogName, text::Cp1250ToUtf8("Databáze"));
        ASSERT_EQ(form->Caption(), "KelTalk connected DEMO");
        EXPECT_EQ(NameShown(form.get()), "KelTalk connected DEMO");
    }
    KelTalkShutDown();
}

TEST(KelTalkCaptions, TheWindowSystemShowsExactlyTheWindowsCaptions) {
    if (std::getenv(kUnderX)) {
        ExpectCaptionsUnderX();
        return;
    }
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xprop"})
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing (scripts/install-deps installs it)";
    testkit::ProgramOptions options;
    options.Arguments = {"-a", "-s", "-screen 0 1024x768x24", std::filesystem::read_symlink("/proc/self/exe").string(),
                         "--gtest_filter=KelTalkCaptions.*"};
    options.Env[kUnderX] = "1";
    options.Env["QT_QPA_PLATFORM"] = "xcb";
    options.TimeoutSeconds = 60;
    const testkit::ProgramRun run = testkit::RunProgram("/usr/bin/xvfb-run", options);
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("[  PASSED  ] 1 test"), std::string::npos) << run.Out << run.Err;
}

}  // namespace
