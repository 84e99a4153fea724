// Pictures of the posting screen of group 227 on its posting page and of
// the cash-book transfer screen on its first transfer page, as their
// windows show them, saved as cfg21.png and cfg39.png in the folder
// KEL_SCREENSHOT_DIR names.

#include "ComCtrls.h"
#include "ConfigScreenKit.h"
#include "Graphics.h"
#include "fCfgSc39.h"
#include "fCfgUct.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PostingPictures : public testkit::ConfigScreenTest {
};

TEST_F(PostingPictures, ScreenshotOfThePostingPage) {
    ASSERT_TRUE(testkit::WhileShown<TfrmCfgUct>(
        [] { testkit::OpenGroup({.IDM = 227, .DE = "PDU", .RR = 24, .RD = "R1", .OP = "OPERAC"}); },
        [](TfrmCfgUct* shown) {
            shown->pcUct->SetActivePage(shown->tsZauct);
            testkit::SaveClientPicture(shown, "cfg21.png");
            shown->CancelAction();
        }));
}

TEST_F(PostingPictures, ScreenshotOfTheCashBookTransfer) {
    ASSERT_TRUE(testkit::WhileShown<TfrmCfg39>(
        [] { testkit::OpenGroup({.IDM = 580, .DE = "PDU", .RR = 24, .RD = "R1", .OP = "OPERAC"}); },
        [](TfrmCfg39* shown) {
            shown->pcJduCfg->SetActivePage(shown->tsPrenos);
            testkit::SaveClientPicture(shown, "cfg39.png");
            shown->CancelAction();
        }));
}

}  // namespace
