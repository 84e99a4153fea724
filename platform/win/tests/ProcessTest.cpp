/*
 * Checks CreateProcess by starting a probe program that writes what it received into a report
 * file. RunProbe passes the report path as the first argument, waits for the child, then reads the
 * report and splits it into lines: 0 is the current directory, 1 the value of KEL_PROBE_VALUE, 2
 * whether the descriptor is open, and from 3 on the arguments. The last test covers starts that
 * must fail with a Windows error code.
 */
#include "Cp1250.h"
#include "TempDir.h"
#include "WinError.h"
#include "WinProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kProbe = KEL_PROCESS_PROBE;

// The child's exit code once it ended; -1 when it did not exit normally.
int WaitFor(const PROCESS_INFORMATION& info) {
    int status = 0;
    // Waiting also reaps the child, so a second call for the same process gives -1.
    if (::waitpid(static_cast<pid_t>(info.dwProcessId), &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the probe and answers the lines it wrote.
std::vector<std::string> RunProbe(const testkit::TempDir& dir, const std::vector<std::string>& arguments,
                                  bool inherit, const std::string& folder) {
    const std::string report = dir.File("report.txt").string();
    std::vector<std::string> all{report};
    all.insert(all.end(), arguments.begin(), arguments.end());
    PROCESS_INFORMATION info;
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value.
    EXPECT_TRUE(CreateProcess(kProbe, all, inherit, folder, info)) << GetLastError();
    EXPECT_NE(info.dwProcessId, 0u);
    EXPECT_EQ(WaitFor(info), 0);
    std::vector<std::string> lines;
    std::string text = testkit::ReadFile(report);
    // Removed so that a later run in the same folder can't read this one's report.
    std::filesystem::remove(report);
    // Relies on the newline the probe puts after every line.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

TEST(CreateProcess, ArgumentsArriveAsTheyStandWithoutAShell) {
    testkit::TempDir dir;
    const std::string czech = "Účetnictví 2004";  // Windows-1250 here, UTF-8 in the child
    const std::vector<std::string> arguments{"-applmt=1879", "-database=MY DB", "",        "\"quoted\" 'single'",
                                             "$HOME;echo x|cat>y", "*",            czech};
    const auto lines = RunProbe(dir, arguments, false, "");
    ASSERT_EQ(lines.size(), 3 + arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i)
        EXPECT_EQ(lines[3 + i], "<" + text::Cp1250ToUtf8(arguments[i]) + ">") << i;
    // A shell would have taken ">y" in the fifth argument as a redirection and created the file.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "y"));
}

TEST(CreateProcess, EnvironmentDirectoryAndHandles) {
    testkit::TempDir dir;
    ::setenv("KEL_PROBE_VALUE", "from the caller", 1);
    const int fd = ::open("/dev/null", O_RDONLY);  // inheritable: no close-on-exec
    // Descriptors 0 to 2 are the standard streams, which the child may have open in any case.
    ASSERT_GE(fd, 3);
    ::setenv("KEL_PROBE_FD", std::to_string(fd).c_str(), 1);

    auto lines = RunProbe(dir, {}, false, "");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::filesystem::current_path().string());
    EXPECT_EQ(lines[1], "from the caller");
    EXPECT_EQ(lines[2], "0");  // no inherited handles

    lines = RunProbe(dir, {}, true, dir.Path().string());
    ASSERT_EQ(lines.size(), 3u);
    // getcwd in the child gives the path with links resolved, so the expected one is resolved too.
    EXPECT_EQ(lines[0], std::filesystem::canonical(dir.Path()).string());
    EXPECT_EQ(lines[2], "1");

    ::close(fd);
    ::unsetenv("KEL_PROBE_FD");
    ::unsetenv("KEL_PROBE_VALUE");
}

TEST(CreateProcess, ProgramsThatCannotStart) {
    testkit::TempDir dir;
    testkit::WriteFile(dir.File("plain.txt"), "no program\n");
    // The execute right set next lets the start get as far as the file format; without it the
    // answer would be ERROR_ACCESS_DENIED, as for plain.txt.
    testkit::WriteFile(dir.File("garbage"), std::string("\x7f" "ELF garbage", 12));
    ::chmod(dir.File("garbage").c_str(), 0755);
    struct Case {
        std::string Program;
        std::string Folder;
        DWORD Error;
    } cases[] = {
        {"", "", ERROR_INVALID_PARAMETER},
        {dir.File("missing").string(), "", ERROR_FILE_NOT_FOUND},
        {dir.File("plain.txt").string(), "", ERROR_ACCESS_DENIED},
        {dir.Path().string(), "", ERROR_ACCESS_DENIED},
        {dir.File("plain.txt").string() + "/below", "", ERROR_PATH_NOT_FOUND},
        {dir.File("garbage").string(), "", ERROR_BAD_EXE_FORMAT},
        {kProbe, dir.File("no-such-folder").string(), ERROR_DIRECTORY},
    };
    for (const Case& c : cases) {
        PROCESS_INFORMATION info;
        // A value other than 0 shows that the failed call clears it.
        info.dwProcessId = 77;
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CreateProcess(c.Program, {"x"}, false, c.Folder, info)) << c.Program;
        EXPECT_EQ(GetLastError(), c.Error) << c.Program;
        EXPECT_EQ(info.dwProcessId, 0u) << c.Program;
    }
}

}  // namespace
