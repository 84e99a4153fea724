#pragma once
// A built program run on the X11 platform under a virtual X server of its
// own (testing/x11-window-probe), and its first window as the window system
// sees it: size, title and pixels.

#include <QImage>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

struct X11Window {
    bool Seen = false;
    int Width = 0;
    int Height = 0;
    std::string NetWmName;  // UTF-8, as the window manager reads it
    QImage Shot;
    std::string Log;        // what the probe and the program printed
};

// True when xvfb-run, xwininfo, xprop and import are installed.
bool X11ProbeAvailable();

// Runs program (with arguments) in workingDir with the environment changes
// (nullopt removes a variable) and probes its first window; outDir keeps the
// probe's files.
X11Window ProbeWindow(const std::filesystem::path& outDir, const std::filesystem::path& program,
                      const std::map<std::string, std::optional<std::string>>& env,
                      const std::filesystem::path& workingDir, const std::vector<std::string>& arguments = {});

}  // namespace testkit
