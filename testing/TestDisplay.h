#pragma once
// The display of a window test. Offscreen unless the test run asks for the X
// server (KEL_TEST_XVFB=1, set by kel_add_xcb_tests): then the test program
// starts a virtual X server of its own (Xvfb, no window manager), on a
// display number the server picks, and Qt's xcb platform runs on it. The
// server goes when the program ends, however it ends.

namespace testkit {

// Call in a test main before the application is made. Without the X server
// the platform is offscreenPlatform (with its options), unless the
// environment names another and keep allows it. Exits the program when the
// X server was asked for and does not start.
void UseTestDisplay(const char* offscreenPlatform = "offscreen", bool keep = true);

}  // namespace testkit
