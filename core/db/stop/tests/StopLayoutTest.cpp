// The stop window drawn on the X server and looked at by the layout check.
// Its picture goes to the folder KEL_SCREENSHOT_DIR names, when it is set.

#include "fStop.h"

#include "GuiDriver.h"
#include "WindowLayoutKit.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowLayout, TheStopWindow) {
    if (!testkit::OnXServer())
        GTEST_SKIP() << "the window is looked at as the X server draws it";
    testkit::WindowFaults faults;
    TUniquePtr<TfrmStop> stop(Create<TfrmStop>(nullptr));
    stop->Timer1->SetEnabled(false);
    testkit::ShowActive(stop.get());
    faults.CheckShownWindow("stop", stop.get());
    faults.Expect();
}

}  // namespace
