// The built keltester on the X11 platform under a virtual X server: the
// window system shows exactly the window's caption.
#include "TempDir.h"
#include "X11Probe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(KelTesterProgram, WindowCaptionIsTheFormsCaptionAlone) {
    if (!testkit::X11ProbeAvailable())
        GTEST_SKIP() << "no virtual X server here";
    testkit::TempDir home, out;
    const std::filesystem::path program = testkit::BinDir() / "keltester";
    testkit::X11Window window = testkit::ProbeWindow(out.Path(), program, {{"HOME", home.Path().string()}}, home.Path());
    ASSERT_TRUE(window.Seen) << window.Log;
    // The form's caption, its trailing space included, without the application's title after it.
    EXPECT_EQ(window.NetWmName, "KelTester ");
    EXPECT_FALSE(window.Shot.isNull());
}

}  // namespace
