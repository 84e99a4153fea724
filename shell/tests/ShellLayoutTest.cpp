// The shell's windows drawn on the X server and looked at by the layout
// check: the calculator, the two screens of the row marking and the red
// box. Pictures go to the folder KEL_SCREENSHOT_DIR names, when it is set.

#include "cOzn.h"
#include "fKalk.h"
#include "fOznList.h"
#include "fOznType.h"
#include "fRedBox2.h"

#include "Graphics.h"
#include "GuiDriver.h"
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
    }
    void TearDown() override {
        if (FStarted)
            WorkContextTest::TearDown();
    }

private:
    bool FStarted = false;
};

TEST_F(WindowLayout, TheCalculatorTheMarkScreensAndTheRedBox) {
    WindowFaults faults;
    {
        TUniquePtr<TfrmKalk> calculator(Create<TfrmKalk>(nullptr));
        ShowActive(calculator.get());
        faults.CheckShownWindow("calculator", calculator.get());
    }
    TUniquePtr<TOzn> marks(CreateUnique<TOzn>(nullptr));
    const std::string table = WorkTable("SKLKARS", 1);
    int mark = 0;
    {
        TUniquePtr<TfrmOznType> types(
            Create<TfrmOznType>(nullptr, table, "01", 24, TOzn::kMarkCount, marks->Images(), &mark));
        ShowActive(types.get());
        faults.CheckShownWindow("mark-types", types.get());
    }
    {
        TUniquePtr<TfrmOznList> rowMarks(Create<TfrmOznList>(nullptr, "0011010000000001", table, "01", 24,
                                                             TOzn::kMarkCount, marks->Images(), &mark));
        ShowActive(rowMarks.get());
        faults.CheckShownWindow("row-marks", rowMarks.get());
    }
    faults.CheckWhileShown("red-box", [] {
        ShowRedBox({"Chyba č.20839: Nebyl nalezen databázový klient!", "Pravděpodobně klient nebyl nainstalován.",
                    "Program bude ukončen!"},
                   {10, 40, 70}, {12, 12, 10}, {clRed, clBlack, clBlue}, {{fsUnderline}, {}, {}}, {rbOK},
                   taLeftJustify, "", 1, 200, 380, true);
    });
    faults.Expect();
}

}  // namespace
