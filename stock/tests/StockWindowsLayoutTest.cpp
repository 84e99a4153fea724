// The stock windows beside the card editor drawn on the X server and looked
// at by the layout check: the coefficients of a card, the pair editor, the
// recalculation choice and the discount picker. Pictures go to the folder
// KEL_SCREENSHOT_DIR names, when it is set.

#include "fIsVZT.h"
#include "fOPrepKf.h"
#include "fPrKf.h"
#include "fSelSle.h"

#include "Classes.h"
#include "DialogRecorder.h"
#include "GuiDriver.h"
#include "StockTestKit.h"
#include "WindowLayoutKit.h"
#include "WorkContext.h"

#include <gtest/gtest.h>

namespace {

using namespace testkit;

class WindowLayout : public WorkContextTest {
protected:
    void SetUp() override {
        if (!OnXServer())
            GTEST_SKIP() << "the windows are looked at as the X server draws them";
        WorkContextTest::SetUp();
        FStarted = true;
        stocktest::MakeProgramDatabase();
        RenewWorkDatabase();
    }
    void TearDown() override {
        if (FStarted)
            WorkContextTest::TearDown();
    }

private:
    bool FStarted = false;
};

TEST_F(WindowLayout, TheCoefficientWindowsAndTheDiscountPicker) {
    WindowFaults faults;
    DialogRecorder boxes;
    {
        TUniquePtr<TfrmOPrepKf> coefficients(Create<TfrmOPrepKf>(nullptr));
        coefficients->Init(kPriceSeries, 1);
        ShowActive(coefficients.get());
        faults.CheckShownWindow("coefficients", coefficients.get());
    }
    double koef = 40;
    faults.CheckWhileShown("pair-editor", [&] { ShowCoefficientEditor(1, 'R', kPriceSeries, koef, 2, 1, kPriceSeries); });
    faults.CheckWhileShown("recalculation", [&] { ShowRecalcDocumentsChoice('R', kPriceSeries, kPriceSeries, 2, 1); });
    TStringList methods;
    for (const char* code : {"V5", "S1"})
        methods.Add(code);
    TUniquePtr<TfrmSelSle> picker(Create<TfrmSelSle>(nullptr));
    picker->RS = "01";
    picker->Methods = &methods;
    faults.CheckWhileShown("discount-picker", [&] { picker->ShowModal(); });
    faults.Expect();
}

}  // namespace
