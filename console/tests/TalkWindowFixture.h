#pragma once
// The console window of the window tests, driven by keys and clicks against
// the database DEMO of the engine the test program is built for: SQLite
// through the SQLBase bridge, or Firebird (embedded, and a server of the
// test's own).

#include "DbBuilder.h"
#include "DialogRecorder.h"
#include "GuiDriver.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "fTalk.h"

#include <QString>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class TControl;
class TEdit;
class TfrmDb;

namespace talktest {

#if KEL_TEST_FIREBIRD
inline constexpr bool kFirebird = true;
#else
inline constexpr bool kFirebird = false;
#endif

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// Rows of the table BIG.
inline constexpr int kBigRows = 100000;

// The folder of the tests' DEMO on Firebird; empty on SQLite, whose bridge
// takes its folder from the environment.
std::string DemoFolder();
// Runs statements on DEMO before a window connects to it.
void OnDemo(const std::vector<std::string>& statements);
// A table of five columns and 100,000 rows (a million with million), made
// when a test first needs it.
void MakeBigTable(const std::string& name = "BIG", bool million = false);

// DEMO as the database builder makes it for the run command, in a folder of
// its own; the SQLite bridge takes that folder while the object lives.
class BuiltDemo {
public:
    BuiltDemo();
    BuiltDemo(const BuiltDemo&) = delete;
    BuiltDemo& operator=(const BuiltDemo&) = delete;

    std::string Folder() const { return dir_.Path().string(); }
    TBuildReport Report;

private:
    testkit::TempDir dir_;
    std::optional<testkit::ScopedEnv> folder_;
};

// The statement the README gives a new user.
inline constexpr const char* kReadmeStatement =
    "select DRDK, DE, NZRD from VDRDK_100108 where DRDK is not null order by DRDK";

QString Q(const std::string& cp1250);
using testkit::Click;
using testkit::Keys;
using testkit::TypeUnicode;

// What the connect dialog showed and was answered with.
struct DialogAnswer {
    std::string Name;
    std::string DbDir;
    std::string IP;
    bool Ok = true;
};

struct DialogSeen {
    int Count = 0;
    std::string Caption, Name, DbDir, IP;
    bool DbDirShown = false, IPShown = false;
    int ClientWidth = 0, ClientHeight = 0;
};

class TalkWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The window starts in grid output; the tests of the text output uncheck
    // "Grid / Text" first.
    virtual bool GridOutput() const { return false; }

    static TfrmDb* OpenDialog();
    static void TypeInto(TEdit* edit, const std::string& text);

    // Presses F2 in the editor and answers the dialog from inside its modal
    // loop; a further dialog opened by the same key is cancelled and counted.
    DialogSeen PressF2(const DialogAnswer& answer);
    DialogSeen ConnectTo(const std::string& name) { return PressF2({name, DemoFolder(), ""}); }
    void ConnectToDemo();

    // Replaces the editor's text with these lines, typed; the caret ends on
    // the last line.
    void TypeLines(const Lines& lines);
    void CtrlEnter();
    // Runs the statement by Ctrl+Enter; the output lines it added.
    Lines Run(const std::string& statement);

    Lines Out() const;
    std::string LastOut() const;
    Lines EditorLines() const;
    static std::string ConnectedLine(const std::string& dir, const std::string& name) {
        return " Connected " + dir + "\\" + name;
    }

    testkit::DialogRecorder recorder;
    TUniquePtr<TfrmTalk> form;
    bool gridOutputAtStart = false;
};

}  // namespace talktest
