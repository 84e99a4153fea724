// The configuration screens drawn on the X server and looked at by the
// layout check: every group of the registry (and the placeholder screen of
// a group it lacks) as the configuration object opens it, with every page,
// and the windows the screens open: the code-list composer, the folder
// chooser of the transfer settings and the reader settings.
// Pictures go to the folder KEL_SCREENSHOT_DIR names, when it is set.

#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "WindowLayoutKit.h"
#include "StdCtrls.h"
#include "dlgPath.h"
#include "fCfgPRE.h"
#include "fCfgSc02.h"
#include "fCfgSc17.h"
#include "fCfgSc29.h"
#include "fCfgScDm.h"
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
    // The windows a screen opens, looked at from the first screen that has
    // their button.
    bool composer = false, chooser = false;
    auto openers = [&](TCustomForm* form) {
        if (auto* doc = dynamic_cast<TfrmCfg02*>(form); doc && !composer && doc->btnCfgAdr->Showing()) {
            composer = true;
            faults.CheckWhileShown("composer", [&] { testkit::Click(doc->btnCfgAdr); });
        }
        if (auto* member = dynamic_cast<TfrmCfgDocMember*>(form); member && !chooser && member->ExternalTransfers()) {
            chooser = true;
            TfrmCfgPRE2* panel = member->ExternalTransfers()->Form();
            faults.CheckWhileShown("folder chooser", [&] { panel->btnDirExpClick(panel->btnDirExp); });
        }
        if (auto* reader = dynamic_cast<TfrmCfg29*>(form))
            faults.CheckWhileShown("reader", [&] { testkit::Click(reader->btnSetCtecku); });
    };
    for (int group : groups) {
        SCOPED_TRACE(group);
        testkit::ScreenAddress at{.IDM = group, .DE = "PDU", .RR = 24, .RD = "R1", .OP = "OPERAC"};
        if (group == 5111)
            at.DE = "MZD";
        faults.CheckWhileShown("group " + std::to_string(group), [&] { testkit::OpenGroup(at); }, openers);
    }
    EXPECT_TRUE(composer && chooser);
    // The payment-matching screen once more with groups matched, which shows
    // their note where its design puts it.
    faults.CheckWhileShown(
        "group 180 groups", [] { testkit::OpenGroup({.IDM = 180}); },
        [](TCustomForm* form) { testkit::Click(static_cast<TfrmCfg17*>(form)->cbVice); });
    faults.Expect();
}

}  // namespace
