// Pictures of the document modules' screen base with the external-transfer
// panel on its tab, as a member hosts it, and of the folder chooser, saved
// as cfg02.png, cfgpre2.png and dlgpath.png in the folder
// KEL_SCREENSHOT_DIR names.

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "StdCtrls.h"
#include "ConfigScreenKit.h"
#include "FileCtrl.h"
#include "Graphics.h"
#include "dlgPath.h"
#include "fCfgPRE.h"
#include "fCfgSc02.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A member with the external transfers on "Externí převody".
class TransferScreen : public TfrmCfg02 {
public:
    TransferScreen() : TfrmCfg02(nullptr, 14, 193, "PRV", 24, "R1", "", "", "", "", "", {}) {
        // As tall as the panel needs.
        SetClientHeight(520);
        Transfers = Create<TViewCfgPRE2>(this, ts5, 5, 5, 0, 0, btnCis);
    }
    void LoadValues() override {
        TfrmCfg02::LoadValues();
        Transfers->Load();
    }
    TViewCfgPRE2* Transfers;
};

class DocScreenPictures : public testkit::ConfigScreenTest {
};

TEST_F(DocScreenPictures, ScreenshotOfTheBaseAndTheExternalTransfers) {
    const TUniquePtr<TransferScreen> screen(Create<TransferScreen>());
    ASSERT_TRUE(testkit::WhileShown<TransferScreen>([&] { screen->ShowModal(); },
                                                    [](TransferScreen* shown) {
                                                        testkit::SaveClientPicture(shown, "cfg02.png");
                                                        shown->pcBase->SetActivePage(shown->ts5);
                                                        shown->Transfers->Form()->edDirExp->SetText("/srv/export");
                                                        testkit::SaveClientPicture(shown, "cfgpre2.png");
                                                        shown->CancelAction();
                                                    }));
}

TEST_F(DocScreenPictures, ScreenshotOfTheFolderChooser) {
    const TUniquePtr<TdlgPath> chooser(Create<TdlgPath>(nullptr, "/usr/share"));
    ASSERT_TRUE(testkit::WhileShown<TdlgPath>([&] { chooser->ShowModal(); },
                                              [](TdlgPath* shown) {
                                                  EXPECT_EQ(shown->dlPath->Directory(), "/usr/share");
                                                  testkit::SaveClientPicture(shown, "dlgpath.png");
                                                  shown->bCancel->Click();
                                              }));
}

}  // namespace
