// Pictures of the document modules' screens opened for their group ids: the
// issued invoices on "Základní" and on "Dle typu dokladu" with a type
// chosen, the transfer notes on "Externí převody" and the payment orders on
// their "Pojem" tab, saved as cfg03.png, cfg03-doctype.png,
// cfg16-external.png and cfg12-term.png in the folder KEL_SCREENSHOT_DIR
// names.

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "ConfigScreenKit.h"
#include "cConfig.h"
#include "fCfgScDm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

class DocMemberPictures : public testkit::ConfigScreenTest {
protected:
    static void Shoot(const testkit::ScreenAddress& At,
                      const std::function<void(TfrmCfgDocMember*)>& Pictures) {
        ASSERT_TRUE(testkit::WhileShown<TfrmCfgDocMember>([&] { testkit::OpenGroup(At); },
                                                          [&](TfrmCfgDocMember* screen) {
                                                              Pictures(screen);
                                                              screen->CancelAction();
                                                          }));
    }
};

TEST_F(DocMemberPictures, ScreenshotsOfTheIssuedInvoicesAndTheTransferNotes) {
    const testkit::ScreenAddress invoices{.IDM = 11, .DE = "VFA", .RR = 24, .RD = "R1", .RA = "01", .RS = "02"};
    Config()->ParamEx(&IDG221, 11, "VFA", 24, "R1", "", "01", "02", "FA", "").SetAsString("01;200001");
    Config()->ParamEx(&IDG222, 11, "VFA", 24, "R1", "", "01", "02", "FA", "").SetAsInteger(14);
    Shoot(invoices, [](TfrmCfgDocMember* screen) {
        testkit::SaveClientPicture(screen, "cfg03.png");
        screen->pcBase->SetActivePage(screen->ts2);
        screen->edTpDk->SetText("FA");
        screen->edTpDkValidateOk("FA", true);
        EXPECT_EQ(screen->edRA->GetText(), "01");
        testkit::SaveClientPicture(screen, "cfg03-doctype.png");
    });
    Shoot({.IDM = 193, .DE = "PRV", .RR = 24, .RD = "R1", .RA = "01", .RS = "02"}, [](TfrmCfgDocMember* screen) {
        screen->pcBase->SetActivePage(screen->ts5);
        testkit::SaveClientPicture(screen, "cfg16-external.png");
    });
    Shoot({.IDM = 140, .DE = "EPU", .RR = 24, .RD = "R1", .RA = "01", .RS = "02"}, [](TfrmCfgDocMember* screen) {
        screen->pcBase->SetActivePage(screen->ts3);
        testkit::SaveClientPicture(screen, "cfg12-term.png");
    });
}

}  // namespace
