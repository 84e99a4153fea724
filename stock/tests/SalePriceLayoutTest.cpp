// The sale-price lookup drawn on the X server and looked at by the layout
// check, with its settings window. Pictures go to the folder
// KEL_SCREENSHOT_DIR names, when it is set.

#include "fProdCn.h"

#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "StockTestKit.h"
#include "WindowLayoutKit.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "uCfgDef_params.h"
#include "uOpenOrders.h"

#include <gtest/gtest.h>

namespace {

using namespace testkit;

class WindowLayout : public WorkContextTest {
protected:
    WorkContext TestContext() const override {
        WorkContext context;
        context.Level = 11;
        context.StockSeries = kPriceSeries;
        return context;
    }
    void SetUp() override {
        if (!OnXServer())
            GTEST_SKIP() << "the windows are looked at as the X server draws them";
        RenewWorkDatabase();
        WorkContextTest::SetUp();
        FStarted = true;
        stocktest::MakeProgramDatabase();
        Config()->Param(&IDG129, -1, "", -1, "", "").SetAsString(kPriceSeries);
    }
    void TearDown() override {
        if (!FStarted)
            return;
        FreeOpenOrderQueries();
        WorkContextTest::TearDown();
    }

private:
    bool FStarted = false;
};

TEST_F(WindowLayout, TheSalePriceLookupAndItsSettings) {
    WindowFaults faults;
    TUniquePtr<TfrmProdCn> lookup(Create<TfrmProdCn>(nullptr));
    faults.CheckWhileShown(
        "sale-price", [&] { lookup->ShowModal(); },
        [&](TCustomForm*) { faults.CheckWhileShown("sale-price-settings", [&] { lookup->btnCFG->Click(); }); });
    faults.Expect();
}

}  // namespace
