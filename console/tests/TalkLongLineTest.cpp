// A statement of a megabyte on one line, pasted into KelTalk's editor with
// Ctrl+V typed through the X server of a virtual display: a timer of the
// window goes on firing while it arrives, and Ctrl+Enter runs it. The X11
// platform under a virtual X server runs this program once more.
#include "ChildProcess.h"
#include "Cp1250.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "SqliteTestDb.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "Timers.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "fTalk.h"
#include "uDbKind.h"
#include "WinDirs.h"
#include "uTalkStart.h"
#include "XKeyboard.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>


#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Set for the run under the virtual X server.
constexpr const char* kUnderX = "KEL_LONG_LINE_UNDER_X";
constexpr int kRows = 1000;

// select count(*) from L where ID in (0, 1, 2, ...) of a megabyte on one line.
std::string Statement() {
    std::string text = "select count(*) from L where ID in (0";
    for (int n = 1; text.size() < (1u << 20); ++n)
        text += ", " + std::to_string(n);
    return text + ")";
}

// Pumps events until done answers true or the time is up.
template <typename Done>
bool PumpUntil(Done done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::string LastLine(TfrmTalk& form) {
    TStrings* lines = form.meOut->Lines();
    return lines->Count() ? lines->Strings(lines->Count() - 1) : std::string();
}

void PasteAndRunUnderX() {
    SetProgramArguments({"-GUPTA"});
    testkit::SqliteTestDb demo("DEMO");
    testkit::Sqlite3Cli(demo.File(), "CREATE TABLE L (ID INTEGER); WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL "
                                     "SELECT I + 1 FROM N WHERE I + 1 < " +
                                         std::to_string(kRows) + ") INSERT INTO L SELECT I FROM N;");
    Application->SetTitle("KelTalk");
    KelTalkStartUp();
    {
        TUniquePtr<TfrmTalk> form = CreateUnique<TfrmTalk>(nullptr);
        form->Show();
        form->chkGrid->SetChecked(false);
        form->Database->SetSqlDatabase("DEMO");
        form->Query->SetActive(true);
        testkit::Activate(form.get());
        form->Memo1->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == testkit::WidgetOf(form->Memo1); }, 5000));

        const std::string statement = Statement();
        QApplication::clipboard()->setText(QString::fromStdString(statement));
        // A plain Qt text edit without wrap, of the editor's size, takes the
        // same paste: the measure of a busy machine.
        qint64 plainMs = 0;
        {
            QPlainTextEdit plain;
            plain.setLineWrapMode(QPlainTextEdit::NoWrap);
            plain.setGeometry(0, 0, 586, 164);
            plain.show();
            QApplication::processEvents();
            QElapsedTimer took;
            took.start();
            plain.paste();
            QApplication::processEvents();
            plain.repaint();
            plainMs = took.elapsed();
        }
        testkit::Activate(form.get());
        form->Memo1->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == testkit::WidgetOf(form->Memo1); }, 5000));
        // A timer of the window, as a clock or a blinking caret has.
        QElapsedTimer clock;
        clock.start();
        std::vector<qint64> ticks;
        auto* ticker = new TTimer(form.get());
        ticker->SetInterval(10);
        ticker->SetOnTimer([&](TObject*) { ticks.push_back(clock.elapsed()); });
        PumpUntil([&] { return ticks.size() >= 5; }, 2000);

        TXKeyboard keyboard;
        ASSERT_TRUE(keyboard.Open());
        const qint64 pressed = clock.elapsed();
        keyboard.CtrlKey('v');
        ASSERT_TRUE(PumpUntil([&] { return form->Memo1->GetText().size() >= statement.size(); }, 60000))
            << "the paste did not arrive";
        const qint64 pasted = clock.elapsed();
        PumpUntil([] { return false; }, 300);
        qint64 longest = 0;
        for (std::size_t i = 1; i < ticks.size(); ++i)
            if (ticks[i] > pressed)
                longest = std::max(longest, ticks[i] - ticks[i - 1]);
        std::printf("paste arrived after %lld ms; longest time between two ticks %lld ms; "
                    "a plain Qt text edit pasted it in %lld ms\n",
                    static_cast<long long>(pasted - pressed), static_cast<long long>(longest),
                    static_cast<long long>(plainMs));
        EXPECT_EQ(form->Memo1->Lines()->Count(), 1);
        // Half a second; on a machine too busy for a plain text edit to
        // paste it that soon, not much later than the plain edit.
        EXPECT_LT(longest, std::max<qint64>(500, plainMs * 3 / 2 + 100))
            << "the window stood still while the paste arrived";
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
            form->GetFormImage()->SaveToFile(std::string(dir) + "/keltalk-long-line.png");

        // The statement runs as it stands and gives its count.
        keyboard.CtrlKey('\r');
        ASSERT_TRUE(PumpUntil([&] { return LastLine(*form).rfind("Rows fetched", 0) == 0; }, 60000)) << LastLine(*form);
        ticker->SetEnabled(false);
        TStrings* out = form->meOut->Lines();
        ASSERT_GE(out->Count(), 4);
        EXPECT_EQ(TrimRight(out->Strings(out->Count() - 2)), std::to_string(kRows));
        EXPECT_EQ(LastLine(*form), "Rows fetched 1");
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
            form->GetFormImage()->SaveToFile(std::string(dir) + "/keltalk-long-line-run.png");
        form->Query->SetActive(false);
    }
    KelTalkShutDown();
}

TEST(KelTalkLongLine, AMegabyteOnOneLinePastesWhileTheWindowAnswersAndRuns) {
    if (std::getenv(kUnderX)) {
        PasteAndRunUnderX();
        return;
    }
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/xvfb-run")) << "xvfb-run is missing (scripts/install-deps installs it)";
    testkit::ProgramOptions options;
    options.Arguments = {"-a", "-s", "-screen 0 1024x768x24", std::filesystem::read_symlink("/proc/self/exe").string(),
                         "--gtest_filter=KelTalkLongLine.*"};
    options.Env[kUnderX] = "1";
    options.Env["QT_QPA_PLATFORM"] = "xcb";
    options.TimeoutSeconds = 180;
    const testkit::ProgramRun run = testkit::RunProgram("/usr/bin/xvfb-run", options);
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    EXPECT_NE(run.Out.find("[  PASSED  ] 1 test"), std::string::npos) << run.Out << run.Err;
    std::printf("%s", run.Out.substr(0, run.Out.find("[       OK")).c_str());
}

}  // namespace
