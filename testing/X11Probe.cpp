/*
 * Starts a program through a helper under a time limit, then reads the files the helper leaves in
 * outDir and turns them into an X11Window. The environment changes become an env(1) command line
 * that stands between the helper and the program. The log is gathered whatever the outcome, but
 * size, title and picture are filled in only after exit code 0, so a caller looks at Seen before
 * the rest.
 */
#include "X11Probe.h"

#include "ChildProcess.h"
#include "TempDir.h"

#include <QString>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace testkit {

namespace {

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    // An unset PATH is read as an empty one and matches nothing; empty entries are passed over.
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / tool))
            return true;
    return false;
}

std::string ReadText(const std::filesystem::path& file) {
    // A missing file gives an empty string, so a run that failed early still yields a log.
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first match counts: "Width: 640" with the label Width gives 640, and a text without the
// label gives 0. The label goes into the pattern unescaped.
int NumberAfter(const std::string& text, const std::string& label) {
    std::smatch m;
    if (std::regex_search(text, m, std::regex(label + R"(:\s*(\d+))")))
        return std::stoi(m[1]);
    return 0;
}

}  // namespace

bool X11ProbeAvailable() {
    for (const char* tool : {"xvfb-run", "xwininfo", "xprop", "import"})
        if (!OnPath(tool))
            return false;
    return true;
}

X11Window ProbeWindow(const std::filesystem::path& outDir, const std::filesystem::path& program,
                      const std::map<std::string, std::optional<std::string>>& env,
                      const std::filesystem::path& workingDir, const std::vector<std::string>& arguments) {
    const std::filesystem::path probe = SourceDir() / "testing" / "x11-window-probe";
    ProgramOptions options;
    // The program's own environment goes through env(1), so that the probe keeps its tools.
    options.Arguments = {outDir.string(), "/usr/bin/env"};
    // Removals come first because env(1) takes options only before its first NAME=value. A removed
    // and B set to 1 give: -u A B=1, then the program.
    for (const auto& [name, value] : env)
        if (!value)
            options.Arguments.insert(options.Arguments.end(), {"-u", name});
    for (const auto& [name, value] : env)
        if (value)
            options.Arguments.push_back(name + "=" + *value);
    options.Arguments.push_back(program.string());
    options.Arguments.insert(options.Arguments.end(), arguments.begin(), arguments.end());
    options.WorkingDir = workingDir;
    options.TimeoutSeconds = 60;
    ProgramRun run = RunProgram(probe, options);
    X11Window window;
    window.Log = run.Out + run.Err + ReadText(outDir / "program.err");
    if (run.ExitCode != 0)
        return window;
    const std::string info = ReadText(outDir / "window.txt");
    window.Log += info;
    window.Seen = true;
    window.Width = NumberAfter(info, "Width");
    window.Height = NumberAfter(info, "Height");
    std::smatch m;
    if (std::regex_search(info, m, std::regex(R"re(_NET_WM_NAME\(UTF8_STRING\) = "(.*)")re")))
        window.NetWmName = m[1];
    // An image that cannot be loaded leaves Shot null although Seen is already true.
    window.Shot = QImage(QString::fromStdString((outDir / "window.png").string()));
    return window;
}

}  // namespace testkit
