// The configuration screens drawn on the X server and looked at by the
// layout check: every group of the registry (and the placeholder screen of
// a group it lacks) as the configuration object opens it, with every page.
// Pictures go to the folder KEL_SCREENSHOT_DIR names, when it is set.

#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "GuiDriver.h"
#include "WindowLayoutKit.h"
#include "StdCtrls.h"
#include "fCfgSc17.h"
#include "uCfgScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

class WindowLayout : public testkit::ConfigScreenTest {
protected:
    void SetUp() override {
        if (!testkit::OnXServer())
            GTEST_SKIP() << "the windows are looked at as the X server draws them";
        testkit::ConfigScreenTest::SetUp();
        FStarted = true;
        Boxes = std::make_unique<testkit::DialogRecorder>();
    }
    void TearDown() override {
        if (!FStarted)
            return;
        Boxes.reset();
        testkit::ConfigScreenTest::TearDown();
    }
    std::unique_ptr<testkit::DialogRecorder> Boxes;

private:
    bool FStarted = false;
};

TEST_F(WindowLayout, EveryConfigurationScreenOfTheRegistryWithEveryPage) {
    testkit::WindowFaults faults;
    std::set<int> groups;
    for (const TConfigGroupRow& row : ConfigGroupTable())
        for (int id : row.GroupIds)
            if (id != 0)
                groups.insert(id);
    groups.insert(999);  // a group the registry lacks: the placeholder screen
    for (int group : groups) {
        SCOPED_TRACE(group);
        testkit::ScreenAddress at{.IDM = group, .DE = "PDU", .RR = 24, .RD = "R1", .OP = "OPERAC"};
        if (group == 5111)
            at.DE = "MZD";
        faults.CheckWhileShown("group " + std::to_string(group), [&] { testkit::OpenGroup(at); });
    }
    // The payment-matching screen once more with groups matched, which shows
    // their note where its design puts it.
    faults.CheckWhileShown(
        "group 180 groups", [] { testkit::OpenGroup({.IDM = 180}); },
        [](TCustomForm* form) { testkit::Click(static_cast<TfrmCfg17*>(form)->cbVice); });
    faults.Expect();
}

}  // namespace
