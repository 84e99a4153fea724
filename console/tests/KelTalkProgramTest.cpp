// The built keltalk as its user meets it, on the X11 platform under a
// virtual X server: without any database client it shows the shell's
// warning box (red frame, coloured lines), and the window system shows
// exactly the box's caption.
#include "ChildProcess.h"
#include "TempDir.h"
#include "X11Probe.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The share of the pixels of the rectangle close to the colour.
double ShareOf(const QImage& image, QRgb colour, QRect r) {
    int near = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            QColor p = image.pixelColor(x, y), c(colour);
            ++all;
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 90)
                ++near;
        }
    return all ? static_cast<double>(near) / all : 0;
}

TEST(KelTalkProgram, WithoutAnyClientShowsTheShellsWarningBox) {
    if (!testkit::X11ProbeAvailable())
        GTEST_SKIP() << "no virtual X server here";
    const std::filesystem::path keltalk = testkit::BinDir() / "keltalk";
    // The program alone in a folder of its own, no client on any path.
    testkit::TempDir own, empty, out;
    const std::filesystem::path program = own.File("keltalk");
    std::filesystem::copy_file(keltalk, program);
    testkit::X11Window window = testkit::ProbeWindow(
        out.Path(), program,
        {{"KEL_WINDOWS_DIR", empty.Path().string()}, {"KEL_SYSTEM_DIR", empty.Path().string()},
         {"KEL_LIBRARY_DIRS", empty.Path().string()}, {"PATH", empty.Path().string()},
         {"LD_LIBRARY_PATH", std::nullopt}},
        own.Path());
    ASSERT_TRUE(window.Seen) << window.Log;
    // The caption is the box's own, with nothing appended.
    EXPECT_EQ(window.NetWmName, "!!!   POZOR   !!!   POZOR   !!!   POZOR   !!!");
    // The box of 380 by 200 without the frame and caption the window
    // system draws around it, 374 by 174, widened for its longest line.
    EXPECT_GE(window.Width, 374);
    EXPECT_LT(window.Width, 480);
    EXPECT_EQ(window.Height, 174);
    const QImage& shot = window.Shot;
    ASSERT_EQ(shot.width(), window.Width);
    // The red frame: the panel's border of 10 pixels on the left, top and right.
    EXPECT_GT(ShareOf(shot, qRgb(255, 0, 0), QRect(3, 20, 8, 100)), 0.95);
    EXPECT_GT(ShareOf(shot, qRgb(255, 0, 0), QRect(shot.width() - 11, 20, 8, 100)), 0.95);
    // Coloured lines of text inside it: the first line red, the third blue.
    QRect text(20, 15, shot.width() - 40, 80);
    EXPECT_GT(ShareOf(shot, qRgb(255, 0, 0), QRect(70, 20, 250, 15)), 0.02);
    EXPECT_GT(ShareOf(shot, qRgb(0, 0, 255), text), 0.005);
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        shot.save(QString::fromStdString(std::string(dir) + "/keltalk-noclient.png"));
}

// The X server ends under a running KelTalk: Qt's platform ends the program
// from the message loop with exit code 1, and the program frees its window
// and connection on the way out without a crash (it used to die of a double
// free, the window freed after the statics it rests on).
TEST(KelTalkProgram, EndsWithExitCodeOneWhenTheXServerDies) {
    if (!testkit::X11ProbeAvailable())
        GTEST_SKIP() << "no virtual X server here";
    testkit::TempDir out;
    const char* script = R"(
out=$1
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$out/display") QT_QPA_PLATFORM=xcb
"$2" >"$out/program.out" 2>"$out/program.err" &
program=$!
for _ in $(seq 200); do
  xwininfo -root -children 2>/dev/null | grep -q '"KelTalk"' && break
  sleep 0.1
done
xwininfo -root -children | grep -c '"KelTalk"'
sleep 0.5
kill -9 $server
wait $program
echo "ended $?"
)";
    testkit::ProgramOptions options;
    options.Arguments = {"-c", script, "probe", out.Path().string(), (testkit::BinDir() / "keltalk").string()};
    options.TimeoutSeconds = 60;
    const testkit::ProgramRun run = testkit::RunProgram("/bin/bash", options);
    std::ifstream err(out.File("program.err"));
    const std::string programErr((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(run.Out.find("1\n"), std::string::npos) << "no window seen\n" << run.Out << run.Err;
    EXPECT_NE(run.Out.find("ended 1\n"), std::string::npos) << run.Out << programErr;
    EXPECT_NE(programErr.find("The X11 connection broke"), std::string::npos) << programErr;
}

}  // namespace
