// KelTalk's window and its connect dialog drawn on the X server and looked
// at by the layout check, in text output and with the README's statement's
// result on the demo database in the grid.
// Pictures go to the folder KEL_SCREENSHOT_DIR names, when it is set.

#include "TalkWindowFixture.h"
#include "WindowLayoutKit.h"
#include "CGDbGrid.h"
#include "StdCtrls.h"
#include "fJmDb.h"

#include <gtest/gtest.h>

namespace {

using namespace talktest;

class WindowLayout : public TalkWindow {
protected:
    void SetUp() override {
        if (!testkit::OnXServer())
            GTEST_SKIP() << "the windows are looked at as the X server draws them";
        TalkWindow::SetUp();
        FStarted = true;
    }
    void TearDown() override {
        if (FStarted)
            TalkWindow::TearDown();
    }

private:
    bool FStarted = false;
};

TEST_F(WindowLayout, KelTalksWindowAndItsConnectDialog) {
    testkit::WindowFaults faults;
    faults.CheckShownWindow("keltalk-text", form.get());
    faults.CheckWhileShown("keltalk-connect", [&] { form->Connect(); });
    const BuiltDemo demo;
    ASSERT_EQ(PressF2({"DEMO", demo.Folder(), ""}).Count, 1);
    form->chkGrid->SetChecked(true);
    Run(kReadmeStatement);
    ASSERT_TRUE(form->grdOut->Visible());
    faults.CheckShownWindow("keltalk-grid", form.get());
    faults.Expect();
}

}  // namespace
