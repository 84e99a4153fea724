// The demo step of the run command: where the programs have no TORVAN.INI
// beside them it writes one naming the Firebird demo database's folder, so
// that KelTalk on Firebird finds DEMO; an existing file is never touched.
#include "ChildProcess.h"
#include "IniFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A build folder whose DEMO databases exist already, so that the step
// builds nothing; its builder is the real one.
class DemoStep : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data);
        fs::create_symlink(testkit::BinDir() / "kelbuilddb", bin / "kelbuilddb");
        for (const char* file : {"DEMO.db", "DEMO.FDB"})
            testkit::WriteFile(data / file, "");
    }

    testkit::ProgramRun Run(const std::optional<std::string>& firebirdDir = std::nullopt) {
        testkit::ProgramOptions options;
        options.Arguments = {KEL_SCRIPTS_DIR "/make-demo-db"};
        options.Env["KEL_BUILD_DIR"] = build.Path().string();
        options.Env["KEL_SQLBASE_DBDIR"] = std::nullopt;
        options.Env["KEL_FB_DATA_DIR"] = firebirdDir;
        return testkit::RunProgram("/bin/bash", options);
    }

    fs::path Ini() const { return bin / "TORVAN.INI"; }

    testkit::TempDir build;
    fs::path bin = build.Path() / "bin";
    fs::path data = bin / "data";
};

TEST_F(DemoStep, WritesTorvanIniNamingTheFirebirdDemoFolder) {
    testkit::TempDir other;
    testkit::WriteFile(other.File("DEMO.FDB"), "");
    const struct {
        const char* Name;
        std::optional<std::string> FirebirdDir;  // KEL_FB_DATA_DIR
        fs::path Expected;
    } cases[] = {
        {"BesideThePrograms", std::nullopt, data},
        {"TheBridgesFolderSetting", other.Path().string(), other.Path()},
    };
    for (const auto& c : cases) {
        fs::remove(Ini());
        const testkit::ProgramRun run = Run(c.FirebirdDir);
        ASSERT_EQ(run.ExitCode, 0) << c.Name << "\n" << run.Out << run.Err;
        ASSERT_TRUE(fs::exists(Ini())) << c.Name;
        const TIniFile ini(Ini().string());
        EXPECT_EQ(ini.ReadString("BRYINTERB", "DBDIR", "none"), c.Expected.string()) << c.Name;
        EXPECT_EQ(ini.ReadString("BRYINTERB", "IP", "none"), "") << c.Name;
    }
}

TEST_F(DemoStep, LeavesAnExistingTorvanIniAsItIs) {
    const std::string own = "[BRYINTERB]\r\nIP=server\r\nDBDIR=C:\\FDB\r\n[LOGIN]\r\nUSER=KEL\r\n";
    testkit::WriteFile(Ini(), own);
    const testkit::ProgramRun run = Run();
    ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    EXPECT_EQ(testkit::ReadFile(Ini()), own);
}

}  // namespace
