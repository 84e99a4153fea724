// The code-list browser drawn on the X server and looked at by the layout
// check: over units of measure, and over company 2's addresses with the
// address pages below the grid, the address shown and then its properties.
// Pictures go to the folder KEL_SCREENSHOT_DIR names, when it is set.

#include "BrowserKit.h"

#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "WindowLayoutKit.h"
#include "fCisZobr.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace browserkit;

class WindowLayout : public CompanyTwoBrowserTest {
protected:
    void SetUp() override {
        if (!testkit::OnXServer())
            GTEST_SKIP() << "the windows are looked at as the X server draws them";
        CompanyTwoBrowserTest::SetUp();
        FStarted = true;
    }
    void TearDown() override {
        if (FStarted)
            CompanyTwoBrowserTest::TearDown();
    }

private:
    bool FStarted = false;
};

TEST_F(WindowLayout, TheBrowserOverAListAndOverTheAddressesWithTheirPages) {
    testkit::WindowFaults faults;
    auto units = Units();
    faults.CheckShownWindow("browser-units", ShowGranted(units.get()));
    CloseShown();
    auto addresses = ListOf("AD", "AD,INSTITUCE,MESTO", "AD#", "AD");
    TfZobrazeniCiselnikuA* browser = ShowGranted(addresses.get());
    Key(Qt::Key_Home, 2);
    Wait(300);
    faults.CheckShownWindow("browser-addresses", browser);
    testkit::Click(browser->bPrepniDA);
    Wait(300);
    faults.CheckShownWindow("browser-address-properties", browser);
    CloseShown();
    faults.Expect();
}

}  // namespace
