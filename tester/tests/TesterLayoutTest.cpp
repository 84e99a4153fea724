// KelTester's window drawn on the X server and looked at by the layout
// check; its picture goes to the folder KEL_SCREENSHOT_DIR names, when set.

#include "Forms.h"
#include "GuiDriver.h"
#include "WindowLayoutKit.h"
#include "fTester.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowLayout, KelTestersWindow) {
    if (!testkit::OnXServer())
        GTEST_SKIP() << "the window is looked at as the X server draws it";
    TUniquePtr<TfrmTester> form = CreateUnique<TfrmTester>(nullptr);
    testkit::ShowActive(form.get());
    testkit::WindowFaults faults;
    faults.CheckShownWindow("keltester", form.get());
    faults.Expect();
}

}  // namespace
