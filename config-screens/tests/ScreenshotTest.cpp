// Pictures of the placeholder screen of group 999, the stock-card editor's
// copy-mode screen, the column composer over the 13 address-book columns and
// the stock-card selection screen as their windows show them, saved as
// cfg01.png, cfgsc34.png, cfg04.png and cfg29.png in the folder
// KEL_SCREENSHOT_DIR names.

#include "ConfigScreenKit.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "fCfgSc01.h"
#include "fCfgSc04.h"
#include "fCfgSc29.h"
#include "fCfgSc34.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Adds nothing to the kit's fixture but a name of its own, so the picture tests are grouped under
// it in the test report.
class ScreenPictures : public testkit::ConfigScreenTest {
};

TEST_F(ScreenPictures, ScreenshotOfThePlaceholder) {
    // WhileShown takes two callables: the first opens the screen, the second gets the shown
    // window. The assertion fails the test when WhileShown returns false.
    ASSERT_TRUE(testkit::WhileShown<TfrmCfg01>([] { testkit::OpenGroup({.IDM = 999}); },
                                               [](TfrmCfg01* screen) {
                                                   // The picture is taken before CancelAction, while
                                                   // the window is still open.
                                                   testkit::SaveClientPicture(screen, "cfg01.png");
                                                   screen->CancelAction();
                                               }));
}

TEST_F(ScreenPictures, ScreenshotOfTheCopyMode) {
    const TUniquePtr<TfrmCfgSc34> screen(
        Create<TfrmCfgSc34>(nullptr, 34, 556, "", -1, "", "", "01", "01", "", "", TConfigScreenChanged{}));
    // ShowModal returns only once the window is closed, so the second callable has to end with an
    // answer such as CancelAction.
    ASSERT_TRUE(testkit::WhileShown<TfrmCfgSc34>([&] { screen->ShowModal(); },
                                                 [](TfrmCfgSc34* shown) {
                                                     testkit::SaveClientPicture(shown, "cfgsc34.png");
                                                     shown->CancelAction();
                                                 }));
}

TEST_F(ScreenPictures, ScreenshotOfTheColumnComposer) {
    // The composer is given an opening screen. A bare TfrmCfgBase serves here; it is never shown
    // itself, but has to live until RunColumnComposer returns.
    const TUniquePtr<TfrmCfgBase> opener(
        Create<TfrmCfgBase>(nullptr, 5111, 5111, "MZD", -1, "", "", "", "", "", "", TConfigScreenChanged{}));
    ASSERT_TRUE(testkit::WhileShown<TfrmCfg04>(
        [&] { RunColumnComposer(opener.get(), AddressBookColumns, &IDG131, "Sestavení číselníku adresáře"); },
        [](TfrmCfg04* shown) {
            // List indexes count from 0, so the second and third entries are highlighted in the
            // picture.
            shown->lbVyber->SetSelected(1, true);
            shown->lbVyber->SetSelected(2, true);
            testkit::SaveClientPicture(shown, "cfg04.png");
            shown->CancelAction();
        }));
}

TEST_F(ScreenPictures, ScreenshotOfTheStockCardSelection) {
    // No value is stored beforehand, so the picture does not depend on another test's settings.
    const TUniquePtr<TfrmCfg29> screen(
        Create<TfrmCfg29>(nullptr, 26, 421, "PDU", 24, "R1", "OPERAC", "01", "02", "", "", TConfigScreenChanged{}));
    ASSERT_TRUE(testkit::WhileShown<TfrmCfg29>([&] { screen->ShowModal(); },
                                               [](TfrmCfg29* shown) {
                                                   testkit::SaveClientPicture(shown, "cfg29.png");
                                                   shown->CancelAction();
                                               }));
}

}  // namespace
