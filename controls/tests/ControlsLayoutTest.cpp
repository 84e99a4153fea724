// The red warning box with each of its button sets and the progress meter
// with four bars and STOP, drawn on the X server and looked at by the
// layout check. Pictures go to the folder KEL_SCREENSHOT_DIR names, when it
// is set.

#include "MeRedBox.h"
#include "fMetr.h"

#include "GuiDriver.h"
#include "StdCtrls.h"
#include "WindowLayoutKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowLayout, TheRedWarningBoxAndTheProgressMeter) {
    if (!testkit::OnXServer())
        GTEST_SKIP() << "the windows are looked at as the X server draws them";
    testkit::WindowFaults faults;
    for (Byte set : {0, 1, 2}) {
        testkit::FormWatch answer([] { return MessRedBoxForm(); }, [&](TCustomForm* box) {
            faults.CheckShownWindow("red-box-" + std::to_string(set), box);
            static_cast<TMessRedBox*>(box)->btnAno->Click();
            return true;
        });
        MessRedBox("Kód XY už existuje.\n\rSloučit položky číselníku?", set, 0, taCenter, {}, 0);
    }
    TUniquePtr<TForm> main(CreateUnique<TForm>(nullptr));
    main->SetBounds(10, 10, 500, 300);
    main->Show();
    faults.CheckWhileShown("meter", [&] { ShowMetr(main.get(), 4, "Přepočet cen", 400, true, false); });
    faults.Expect();
}

}  // namespace
