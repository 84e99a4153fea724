/*
 * Tests the search for a client library, the box for a failed detection, and the whole choice of a
 * database kind. The search tests run in this process against a directory cache filled from
 * temporary folders. The box tests call the function directly, with a recorder in place of the
 * shell's box or of the dialog service. The choice is tested in a child process, because a
 * detected kind is kept for the life of a program; its output, error stream and exit code are the
 * evidence. The table of fatal cases serves both the box tests and the child runs.
 */
#include "ChildProcess.h"
#include "Cp1250.h"
#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "uDbKind.h"
#include "uRedBoxHook.h"
#include "uSysDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using testkit::ScopedEnv;

// The places of the search, each a folder of its own.
class SearchPlaces : public ::testing::Test {
protected:
    // The environment members are built before SetUp runs, so the cache sees the temporary
    // folders.
    void SetUp() override {
        for (const char* name : {"windows", "system", "path1", "path2", "lib", "current"})
            fs::create_directory(root.File(name));
        previous = fs::current_path();
        // The cache notes the current directory at the moment it is filled, so the test steps into
        // "current" just for the fill and then returns.
        fs::current_path(root.File("current"));
        FillDirectoryCache();
        fs::current_path(previous);
    }
    // Without this, later tests would search folders that are deleted together with root.
    void TearDown() override { ClearDirectoryCache(); }

    fs::path Place(const char* name) { return root.File(name); }

    // Must stay the first member: the initializers below build their values from its path, and
    // members are built in order of declaration.
    testkit::TempDir root;
    ScopedEnv windows{"KEL_WINDOWS_DIR", (root.Path() / "windows").string()};
    ScopedEnv system{"KEL_SYSTEM_DIR", (root.Path() / "system").string()};
    // The double colon leaves an empty entry in the middle of the list, which the search has to
    // get past to reach path2.
    ScopedEnv path{"PATH", (root.Path() / "path1").string() + "::" + (root.Path() / "path2").string()};
    ScopedEnv libs{"KEL_LIBRARY_DIRS", (root.Path() / "lib").string()};
    ScopedEnv loader{"LD_LIBRARY_PATH", std::nullopt};
    fs::path previous;
};

// Every place starts with a copy, and each round removes the one just found, so the next round
// must find the next place in the order. After six rounds nothing is left and the search has to
// fail.
TEST_F(SearchPlaces, OrderIsCurrentWindowsSystemPathThenLibraryFolders) {
    const char* order[] = {"current", "windows", "system", "path1", "path2", "lib"};
    for (const char* place : order)
        testkit::WriteFile(Place(place) / "libKelOrder.so", place);
    for (const char* place : order) {
        // Both outputs start with wrong values, so the test shows that the search sets them
        // itself, also when it finds nothing.
        std::string full = "stale";
        bool inProgramDir = true;
        ASSERT_TRUE(FindFileOnSearchPath("KelOrder.dll", full, inProgramDir)) << place;
        EXPECT_EQ(full, (Place(place) / "libKelOrder.so").string());
        EXPECT_FALSE(inProgramDir);
        fs::remove(full);
    }
    std::string full = "stale";
    bool inProgramDir = true;
    EXPECT_FALSE(FindFileOnSearchPath("KelOrder.dll", full, inProgramDir));
    EXPECT_EQ(full, "");
    EXPECT_FALSE(inProgramDir);
}

// The test writes only the copy in "current"; the expected one must already lie beside the test
// program. It has to win although "current" leads the other places.
TEST_F(SearchPlaces, ProgramDirectoryComesFirstAndIsTold) {
    testkit::WriteFile(Place("current") / "libKelWinProbe.so", "a copy in the current directory");
    std::string full;
    bool inProgramDir = false;
    ASSERT_TRUE(FindFileOnSearchPath("KelWinProbe.dll", full, inProgramDir));
    EXPECT_EQ(full, ProgramDirectory() + "libKelWinProbe.so");
    EXPECT_TRUE(inProgramDir);
}

// Only a name ending in ".dll" is turned into the "lib" and ".so" form here. Thus "notes" does not
// find libnotes.so, although path1 holds it.
TEST_F(SearchPlaces, OtherNamesAreSearchedAsTheyStand) {
    testkit::WriteFile(Place("path2") / "notes.txt", "");
    testkit::WriteFile(Place("path1") / "libnotes.so", "");
    std::string full;
    bool inProgramDir = true;
    ASSERT_TRUE(FindFileOnSearchPath("notes.txt", full, inProgramDir));
    EXPECT_EQ(full, (Place("path2") / "notes.txt").string());
    EXPECT_FALSE(FindFileOnSearchPath("notes", full, inProgramDir));
}

// A second copy lies in the directory that is really current during the search, so a search that
// asked the system instead of the cache would return the wrong path.
TEST_F(SearchPlaces, TheCurrentDirectoryIsTheOneOfTheFilledCache) {
    testkit::WriteFile(Place("current") / "libKelOrder.so", "");
    testkit::TempDir elsewhere;
    testkit::WriteFile(elsewhere.File("libKelOrder.so"), "");
    fs::current_path(elsewhere.Path());
    std::string full;
    bool inProgramDir = true;
    bool found = FindFileOnSearchPath("KelOrder.dll", full, inProgramDir);
    // Goes back before the assertion, since a failed ASSERT leaves the function at once and the
    // process would stay in a folder about to be deleted.
    fs::current_path(previous);
    ASSERT_TRUE(found);
    EXPECT_EQ(full, (Place("current") / "libKelOrder.so").string());
}

// What a recording warning box received.
struct RedBoxCall {
    // The vectors for lines, tops, font sizes, colours and styles run in parallel, one entry for
    // each line of text.
    std::vector<std::string> Lines;
    std::vector<int> Tops, FontSizes;
    std::vector<std::int32_t> Colours;
    std::vector<std::uint8_t> Styles, Buttons;
    // The defaults from here on differ from the values the tests expect, so a field that was not
    // passed on would show.
    int Alignment = -1;
    std::string Caption = "none";
    int DefaultButton = -1, Height = -1, Width = -1;
    bool RedFrame = false;
};

// Takes the place of the shell's warning box for its own lifetime. The installed hook keeps the
// address of this object, so the destructor has to remove it; that also lets other tests run
// without a shell box.
class RedBoxRecorder {
public:
    RedBoxRecorder() {
        SetShowRedBoxProc([this](const std::vector<std::string>& lines, const std::vector<int>& tops,
                                 const std::vector<int>& sizes, const std::vector<std::int32_t>& colours,
                                 const std::vector<std::uint8_t>& styles, const std::vector<std::uint8_t>& buttons,
                                 int alignment, const std::string& caption, int defaultButton, int height, int width,
                                 bool redFrame) {
            Calls.push_back({lines, tops, sizes, colours, styles, buttons, alignment, caption, defaultButton, height,
                             width, redFrame});
            // ShowClientDetectionBox hands this answer on to its caller, which the box test
            // checks.
            return mrOk;
        });
    }
    ~RedBoxRecorder() { SetShowRedBoxProc({}); }
    std::vector<RedBoxCall> Calls;
};

// One error number with the text lines and font sizes its box must show.
struct FatalCase {
    int Code;
    std::vector<std::string> Lines;
    std::vector<int> FontSizes;
};

// The texts are compared byte for byte with what the box receives, while ExpectFatal converts them
// from Cp1250 to UTF-8 before looking for them in the child's output.
const std::vector<FatalCase>& FatalCases() {
    static const std::vector<FatalCase> cases = {
        {20839,
         {"Chyba č.20839: Nebyl nalezen databázový klient!", "Pravděpodobně klient nebyl nainstalován.",
          "Program bude ukončen!"},
         {12, 12, 10}},
        {20840,
         {"Chyba č.20840: Program detekoval více různých databázových systémů.",
          "Jedná se o nepovolenou kombinaci.", "Program bude ukončen!"},
         {12, 12, 10}},
        {20841,
         {"Chyba č.20841: Nelze se připojit na server zadaný v parametru aplikace.",
          "Pro explicitně zadaný server nebyl nalezen databázový klient.", "Program bude ukončen!"},
         {12, 10, 10}},
    };
    return cases;
}

TEST(ClientDetectionBox, TheShellBoxGetsLinesGeometryFontsAndColours) {
    for (const FatalCase& c : FatalCases()) {
        RedBoxRecorder recorder;
        EXPECT_EQ(ShowClientDetectionBox(c.Code), mrOk);
        ASSERT_EQ(recorder.Calls.size(), 1u);
        const RedBoxCall& call = recorder.Calls[0];
        EXPECT_EQ(call.Lines, c.Lines) << c.Code;
        EXPECT_EQ(call.Tops, (std::vector<int>{10, 40, 70})) << c.Code;
        EXPECT_EQ(call.FontSizes, c.FontSizes) << c.Code;
        EXPECT_EQ(call.Colours, (std::vector<std::int32_t>{0x0000FF, 0x000000, 0xFF0000})) << c.Code;
        EXPECT_EQ(call.Styles, (std::vector<std::uint8_t>{rbsUnderline, 0, 0})) << c.Code;
        EXPECT_EQ(call.Buttons, (std::vector<std::uint8_t>{2})) << c.Code;
        EXPECT_EQ(call.Alignment, 0);
        EXPECT_EQ(call.Caption, "");
        EXPECT_EQ(call.DefaultButton, 1);
        EXPECT_EQ(call.Width, 380);
        EXPECT_EQ(call.Height, 200);
        EXPECT_TRUE(call.RedFrame);
    }
}

// No recorder is installed here, so the text takes the path through the dialog service, and the
// three lines arrive as one string.
TEST(ClientDetectionBox, WithoutTheShellTheDialogServiceShowsTheLines) {
    for (const FatalCase& c : FatalCases()) {
        testkit::DialogRecorder dialogs;
        ShowClientDetectionBox(c.Code);
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        const TMessageBoxRequest& box = dialogs.Boxes()[0];
        EXPECT_EQ(box.Caption, "!!!   POZOR   !!!   POZOR   !!!   POZOR   !!!");
        // The separator is a line feed followed by a carriage return, the reverse of the usual
        // pair, and the comparison is exact.
        EXPECT_EQ(box.Text, c.Lines[0] + "\n\r" + c.Lines[1] + "\n\r" + c.Lines[2]);
        EXPECT_EQ(box.Kind, TMsgDlgType::mtError);
        EXPECT_EQ(box.Buttons, (std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK}));
    }
}

// A number outside the three known ones comes back as an error with that same code, and no box
// appears.
TEST(ClientDetectionBox, UnknownNumberIsRaised) {
    testkit::DialogRecorder dialogs;
    EXPECT_EQ(testkit::ErrorCode([] { ShowClientDetectionBox(20733); }), 20733);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

// The detection in a program of its own, started from a temporary program
// folder with temporary Windows, System, PATH and current folders.
class Detection : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"program", "windows", "system", "path1", "path2", "lib", "current"})
            fs::create_directory(root.File(name));
        // The probe is copied rather than linked: the program directory comes from the resolved
        // path of the executable, so a link would lead back to the folder of its target.
        fs::copy_file(KEL_DETECT_PROBE, root.File("program") / "keltalk");
    }

    // The client argument selects the version, while the installed name stays the same, so only
    // the file's contents tell the detection which version it has.
    void InstallSqlBase(const char* place, const char* client) {
        fs::copy_file(client, root.File(place) / "libSqlWntm.so", fs::copy_options::overwrite_existing);
    }
    void InstallFirebird(const char* place) { fs::copy_file(KEL_FBCLIENT, root.File(place) / "libfbclient.so.2"); }

    // Starts the probe with the temporary folders as its surroundings. A value of nullopt removes
    // a variable, so settings of the test's own environment, such as a probe mode, do not reach
    // the child.
    testkit::ProgramRun Run(std::vector<std::string> arguments = {}, std::map<std::string, std::optional<std::string>> env = {}) {
        testkit::ProgramOptions options;
        options.Arguments = std::move(arguments);
        options.WorkingDir = root.File("current");
        options.Env = {
            {"KEL_WINDOWS_DIR", root.File("windows").string()},
            {"KEL_SYSTEM_DIR", root.File("system").string()},
            {"PATH", root.File("path1").string() + ":" + root.File("path2").string()},
            {"KEL_LIBRARY_DIRS", root.File("lib").string()},
            {"LD_LIBRARY_PATH", std::nullopt},
            {"KEL_PROBE_MODE", std::nullopt},
        };
        // Applied last, so a test's own values replace the defaults above.
        for (auto& [name, value] : env)
            options.Env[name] = value;
        return testkit::RunProgram(root.File("program") / "keltalk", options);
    }

    // A detection that ended normally with the kind.
    void ExpectKind(const testkit::ProgramRun& run, int kind) {
        // The probe returns 3 whenever it reaches its own end, whatever the kind. A fatal
        // detection ends with 0 instead, so the two outcomes cannot be confused.
        EXPECT_EQ(run.ExitCode, 3) << run.Err;
        EXPECT_EQ(run.Out, "first kind " + std::to_string(kind) + "\n") << run.Err;
    }

    // A fatal detection: its box, the usual shut-down, exit code 0, no kind.
    void ExpectFatal(const testkit::ProgramRun& run, int code) {
        EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
        EXPECT_EQ(run.Out, "");
        for (const FatalCase& c : FatalCases()) {
            // Texts are checked only for codes listed in FatalCases, so a new code needs an entry
            // there.
            if (c.Code != code)
                continue;
            for (const std::string& line : c.Lines)
                EXPECT_NE(run.Err.find(text::Cp1250ToUtf8(line)), std::string::npos) << line << "\n" << run.Err;
        }
        // The probe prints this from an atexit handler, which runs on a normal exit but not on an
        // abort.
        EXPECT_NE(run.Err.find("shutdown ran"), std::string::npos) << run.Err;
    }

    testkit::TempDir root;
};

TEST_F(Detection, OnlySqlBaseVersion10OnThePath) {
    InstallSqlBase("path2", KEL_SQLWNTM10);
    ExpectKind(Run(), dbkSqlBase10);
}

TEST_F(Detection, OnlySqlBase75InTheWindowsDirectory) {
    InstallSqlBase("windows", KEL_SQLWNTM75);
    ExpectKind(Run(), dbkSqlBase75);
}

// Standing in the program directory decides here, not the kind of client; the next test swaps the
// two and expects the opposite answer.
TEST_F(Detection, SqlBaseInTheProgramDirectoryWinsOverFirebirdInTheSystemDirectory) {
    InstallFirebird("system");
    InstallSqlBase("program", KEL_SQLWNTM11);
    ExpectKind(Run(), dbkSqlBase11);
}

TEST_F(Detection, FirebirdInTheProgramDirectoryWinsOverSqlBaseInTheSystemDirectory) {
    InstallFirebird("program");
    InstallSqlBase("system", KEL_SQLWNTM11);
    ExpectKind(Run(), dbkFirebird);
}

// Two clients in the program directory give no ground for a choice, so the run is fatal until a
// switch names one. With both switches given, the SQLBase one wins.
TEST_F(Detection, BothClientsOfEqualStandingNeedASwitch) {
    InstallFirebird("program");
    InstallSqlBase("program", KEL_SQLWNTM11);
    ExpectFatal(Run(), 20840);
    ExpectKind(Run({"-FIREBIRD"}), dbkFirebird);
    ExpectKind(Run({"/gupta"}), dbkSqlBase11);
    ExpectKind(Run({"-firebird", "-gupta"}), dbkSqlBase11);
}

// The Windows directory is searched before path1, yet that order does not settle the choice
// between two kinds: outside the program directory both count alike.
TEST_F(Detection, BothClientsOutsideTheProgramDirectory) {
    InstallFirebird("windows");
    InstallSqlBase("path1", KEL_SQLWNTM75);
    ExpectFatal(Run(), 20840);
    ExpectKind(Run({"-gupta"}), dbkSqlBase75);
}

// A switch demands its client even when the other one is there to use. The second run shows that
// "-gupta" inside a database value is not taken for the switch.
TEST_F(Detection, SwitchForAMissingClient) {
    InstallFirebird("system");
    ExpectFatal(Run({"/GUPTA"}), 20841);
    ExpectKind(Run({"-database=x-gupta"}), dbkFirebird);
}

TEST_F(Detection, FirebirdSwitchWithOnlySqlBase) {
    InstallSqlBase("lib", KEL_SQLWNTM10);
    ExpectFatal(Run({"-firebird"}), 20841);
    ExpectKind(Run(), dbkSqlBase10);
}

TEST_F(Detection, NoClientAtAll) { ExpectFatal(Run(), 20839); }

// The current directory is searched early but earns no preference, so the SQLBase client there
// neither wins nor causes a conflict with Firebird in the program directory.
TEST_F(Detection, ClientOnlyInTheCurrentDirectoryIsNoProgramDirectoryClient) {
    InstallFirebird("program");
    InstallSqlBase("current", KEL_SQLWNTM11);
    ExpectKind(Run(), dbkFirebird);
}

TEST_F(Detection, UnknownSqlBaseVersionIsRaisedAndTheNextCallSearchesAgain) {
    InstallSqlBase("system", KEL_SQLWNTM85);
    testkit::ProgramRun run = Run({}, {{"KEL_PROBE_MODE", "retry"}, {"KEL_PROBE_REPLACEMENT", KEL_SQLWNTM11}});
    std::string client = root.File("system").string() + "/libSqlWntm.so";
    EXPECT_EQ(run.ExitCode, 3) << run.Err;
    EXPECT_EQ(run.Out, "first EKel 20736 " + client + ", verze 8.5.0.0\nsecond kind 3\nthird kind 3\n");
}

TEST_F(Detection, SqlBaseClientWithoutAVersion) {
    fs::copy_file(KEL_FBCLIENT, root.File("path1") / "libSqlWntm.so");
    testkit::ProgramRun run = Run();
    EXPECT_EQ(run.ExitCode, 3) << run.Err;
    EXPECT_EQ(run.Out, "first EKel 20734 " + root.File("path1").string() + "/libSqlWntm.so\n");
}

}  // namespace
