// The focus goes back to the search edit after the grid or the properties
// grid scrolled (the grid's scrolling also shows its key in the search edit)
// and after a click on the detail area or the archive panel.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "ExtCtrls.h"
#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "Messages.h"
#include "MessageWait.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uCisEnv.h"
#include "uEdInter.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace browserkit;

class BrowserFocus : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        SetEditContext();
    }
    static std::unique_ptr<TCiselnik> Addresses() { return ListOf("AD", "AD,INSTITUCE,MESTO", "AD#", "AD"); }
    // The browser's window and its grid take the focus, as a click on the
    // grid would give it them.
    void FocusGrid(TfZobrazeniCiselnikuA* Browser) {
        testkit::Activate(Browser);
        Browser->grCiselnik->SetFocus();
        Wait(10);
        ASSERT_TRUE(Browser->grCiselnik->Focused());
    }
};

TEST_F(BrowserFocus, ScrollingEitherGridGivesTheFocusBack) {
    auto addresses = Addresses();
    TfZobrazeniCiselnikuA* browser = ShowGranted(addresses.get());
    TEditInternalCiselnik* search = browser->Overlay()->edCiselnik;
    const std::vector<std::string> codes = ShownCodes();
    ASSERT_GE(codes.size(), 3u);
    struct Case {
        const char* Name;
        TGDbGrid* Grid;
        std::string Record;
    } cases[] = {
        // One line down: the next address, its key in the search edit.
        {"the list", browser->grCiselnik, codes[1]},
        // The properties grid moves nothing of the list.
        {"the properties", browser->grHOVLAD, codes[1]},
        {"the list again", browser->grCiselnik, codes[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FocusGrid(browser);
        SendMessage(c.Grid->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
        // On an X server the focus comes back through the server's answer.
        testkit::RunMessagesUntil([search] { return search->Focused(); }, std::chrono::seconds(3));
        EXPECT_EQ(CurrentCode(), c.Record);
        EXPECT_EQ(search->GetText(), c.Record);
        EXPECT_TRUE(search->Focused());
    }
}

TEST_F(BrowserFocus, AClickOnTheDetailAreaOrTheArchivePanelGivesTheFocusBack) {
    auto addresses = Addresses();
    TfZobrazeniCiselnikuA* browser = ShowGranted(addresses.get());
    struct Case {
        const char* Name;
        TControl* Control;
        bool PropertiesPage;
    } cases[] = {
        {"a title on the address page", dynamic_cast<TControl*>(browser->FindComponent("lICO")), false},
        {"a value label", reinterpret_cast<TControl*>(browser->glNSK), false},
        {"a note on the bottom panel", reinterpret_cast<TControl*>(browser->glPNAD1), false},
        {"the switch button", reinterpret_cast<TControl*>(browser->bPrepniDA), false},
        {"the properties grid", browser->grHOVLAD, true},
        {"the detail area", browser->nbDetail, false},
        {"the archive panel", browser->pArchiv, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Control, nullptr);
        browser->nbDetail->SetActivePage(c.PropertiesPage ? "VlastnostiAdres" : "DetailAdres");
        FocusGrid(browser);
        if (auto* grid = dynamic_cast<TGDbGrid*>(c.Control)) {
            // A grid takes a click on a cell of its first data row.
            const int y = grid->DefaultRowHeight() * grid->FixedRows() + grid->DefaultRowHeight() / 2;
            testkit::MousePress(grid, 20, y);
            testkit::MouseRelease(grid, 20, y);
        } else if (c.Control == browser->nbDetail) {
            // A corner of the page, off its labels (on an X server the
            // click lands on what lies under the pointer).
            testkit::MousePress(c.Control, 2, 2);
            testkit::MouseRelease(c.Control, 2, 2);
        } else {
            testkit::Click(c.Control);
        }
        testkit::RunMessagesUntil([&] { return browser->Overlay()->edCiselnik->Focused(); }, std::chrono::seconds(2));
        EXPECT_TRUE(browser->Overlay()->edCiselnik->Focused());
    }
}

}  // namespace
