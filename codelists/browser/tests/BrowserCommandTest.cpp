// The browser's entry commands through the recorded entry editors: the
// editor gets the key and the mode, the list is read again and the grid
// stands on the entry worked on; a failing editor leaves the browser whole;
// Modify in the recycling fees works under the row's validity date.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "KelConvert.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "Menus.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uEdInter.h"
#include "uNewCis.h"
#include "uTCiseln.h"

#include <QtGlobal>
#include <qnamespace.h>
#include <gtest/gtest.h>

namespace {

using namespace browserkit;
using testkit::ErrorCode;
using testkit::RecordingModifiers;
using testkit::WorkExec;

// The recorded editor stands in for the real one: OnModify writes to the table itself and returns
// the saved values with their column names, from which the browser finds its row again. Steps run
// while the browser is shown, and what they see is kept in locals for the checks after Run. The
// modes expected are 0 for new, 1 for modify, 2 for delete and 3 for detail.
class BrowserCommands : public BrowserTest {
protected:
    // Renewed once for the suite and not per test, so a test shouldn't count on a fixed number of
    // units.
    static void SetUpTestSuite() { testkit::RenewWorkDatabase(); }

    // All four commands are allowed on the descriptor, so that no test is stopped by a command its
    // list doesn't permit.
    static std::unique_ptr<TCiselnik> EditableUnits() {
        auto units = Units();
        units->SetAllowNew(1);
        units->SetAllowModify(1);
        units->SetAllowDelete(1);
        units->SetAllowDetail(1);
        return units;
    }
    // Runs the menu command and lets what it posted run.
    void Command(TMenuItem* Item) {
        // The click only starts the command; without the wait the current row would be read before
        // the posted work has moved the grid.
        Item->Click();
        Wait(40);
    }
};

// The text typed into the search edit becomes the key of the new entry: "qqa" goes to the editor,
// is inserted, and must be the current code afterwards.
TEST_F(BrowserCommands, NewGivesTheTypedCodeToTheEditorAndStandsOnTheNewEntry) {
    auto units = EditableUnits();
    Editors.OnModify = [](const RecordingModifiers::Call& call) {
        WorkExec("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('" + call.Key + "', 'nová jednotka')");
        return RecordingModifiers::Saved{true, call.Key + ";nová jednotka", "KDMJ;NZKDMJ"};
    };
    std::string current;
    bool overlayAgain = false;
    Run(units.get(), "", [&] {
        Browser()->Overlay()->edCiselnik->SetText("");
        Type("qqa");
        Command(Browser()->miNOVA);
        current = CurrentCode();
        // The search overlay must be there again once the list has been read anew.
        overlayAgain = Browser()->Overlay() != nullptr;
    });
    ASSERT_EQ(Editors.Calls().size(), 1u);
    EXPECT_EQ(Editors.Calls()[0].Mode, 0);
    EXPECT_EQ(Editors.Calls()[0].Key, "qqa");
    EXPECT_EQ(Editors.Calls()[0].TableCode, "KDMJ");
    EXPECT_EQ(Editors.Calls()[0].Year, 24);
    EXPECT_EQ(current, "qqa");
    EXPECT_TRUE(overlayAgain);
    // Every editor made for the command must also be freed.
    EXPECT_EQ(Editors.Made(), Editors.Freed());
}

// The key is read from the grid before the command, because both the editor's key and the row
// afterwards are compared with it. Only the name changes, so the entry keeps its code.
TEST_F(BrowserCommands, ModifyGivesTheCurrentKeyAndStandsOnTheSavedEntry) {
    auto units = EditableUnits();
    Editors.OnModify = [](const RecordingModifiers::Call& call) {
        WorkExec("UPDATE KDMJ SET NZKDMJ = 'změněno' WHERE KDMJ = '" + call.Key + "'");
        return RecordingModifiers::Saved{true, call.Key + ";změněno", "KDMJ;NZKDMJ"};
    };
    std::string before, after;
    Run(units.get(), "", [&] {
        Key(Qt::Key_Home, 2);
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        before = CurrentCode();
        Command(Browser()->miOPRAVA);
        after = CurrentCode();
    });
    ASSERT_EQ(Editors.Calls().size(), 1u);
    EXPECT_EQ(Editors.Calls()[0].Mode, 1);
    EXPECT_EQ(Editors.Calls()[0].Key, before);
    EXPECT_EQ(after, before);
}

TEST_F(BrowserCommands, DeleteOfTheLastRowGoesToTheNewLastRow) {
    // A row of the test's own is added to be deleted; the test needs it to sort last, which the
    // expected key "zzz" confirms.
    WorkExec("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('zzz', 'poslední')");
    auto units = EditableUnits();
    Editors.OnModify = [](const RecordingModifiers::Call& call) {
        WorkExec("DELETE FROM KDMJ WHERE KDMJ = '" + call.Key + "'");
        return RecordingModifiers::Saved{true, "", ""};
    };
    std::vector<std::string> codes;
    std::string after;
    Run(units.get(), "", [&] {
        Key(Qt::Key_End, 2);
        // Taken before the delete, so the list still ends with "zzz" and the entry before it is
        // the expected new last row.
        codes = ShownCodes();
        Command(Browser()->miSMAZ);
        after = CurrentCode();
    });
    // Guards the index below: with fewer than two codes the unsigned subtraction would wrap
    // around.
    ASSERT_GE(codes.size(), 2u);
    ASSERT_EQ(Editors.Calls().size(), 1u);
    EXPECT_EQ(Editors.Calls()[0].Mode, 2);
    EXPECT_EQ(Editors.Calls()[0].Key, "zzz");
    EXPECT_EQ(after, codes[codes.size() - 2]);
}

// No OnModify is set, so nothing is removed from the table and the grid must keep its row.
TEST_F(BrowserCommands, ADeleteTheEditorRefusedStaysOnTheRow) {
    auto units = EditableUnits();
    std::string before, after;
    Run(units.get(), "", [&] {
        Key(Qt::Key_Home, 2);
        Key(Qt::Key_Down);
        before = CurrentCode();
        Command(Browser()->miSMAZ);
        after = CurrentCode();
    });
    EXPECT_EQ(Editors.Calls().size(), 1u);
    EXPECT_EQ(after, before);
}

// The error has to reach the caller of the click, and the browser must still have its overlay, its
// bound list and its rows.
TEST_F(BrowserCommands, AFailingEditorLeavesTheBrowserWholeAndItsErrorGoesOn) {
    auto units = EditableUnits();
    Editors.OnModify = [](const RecordingModifiers::Call&) -> RecordingModifiers::Saved { throw EKel(21044); };
    int error = 0;
    bool whole = false;
    Run(units.get(), "", [&] {
        // Clicks directly instead of through Command, because the exception would skip the wait
        // there; the wait follows separately once the error is caught.
        error = ErrorCode([&] { Browser()->miOPRAVA->Click(); });
        Wait(40);
        whole = Browser()->Overlay() != nullptr && Browser()->ListBound() && !ShownCodes().empty();
    });
    EXPECT_EQ(error, 21044);
    EXPECT_TRUE(whole);
    EXPECT_EQ(Editors.Made(), Editors.Freed());
}

// The same key goes to the editor as for a change, but in mode 3, and the current row must stay
// where it was.
TEST_F(BrowserCommands, DetailRunsTheEditorInViewModeAndMovesNothing) {
    auto units = EditableUnits();
    std::string before, after;
    Run(units.get(), "", [&] {
        Key(Qt::Key_Home, 2);
        Key(Qt::Key_Down);
        before = CurrentCode();
        Command(Browser()->miDETAIL);
        after = CurrentCode();
    });
    ASSERT_EQ(Editors.Calls().size(), 1u);
    EXPECT_EQ(Editors.Calls()[0].Mode, 3);
    EXPECT_EQ(Editors.Calls()[0].Key, before);
    EXPECT_EQ(after, before);
}

// The date is switched only for the editor's call: the recorded call carries the row's DMOD, while
// the descriptor holds its own date again afterwards.
TEST_F(BrowserCommands, ModifyOfARecyclingFeeRunsUnderTheRowsDateAndPutsTheDescriptorsBack) {
    auto fees = std::make_unique<TCiselnik>();
    fees->SetTableCode("SKREPO");
    fees->SetSelectColumns("SKREPO,REPOMJ,NZREPO,DMOD");
    fees->SetTableTemplate("SKREPO#");
    fees->SetOrderBy("SKREPO,DMOD");
    fees->SetOrderDirection("ASC");
    fees->SetAllowModify(1);
    const TDateTime own = EncodeDate(2024, 12, 31);
    fees->SetValidDate(own);
    // The rights map names no module for the fees: the right is granted here.
    TfZobrazeniCiselnikuA* browser = ShowGranted(fees.get());
    Key(Qt::Key_Home, 2);
    // Read before the command, while the grid still stands on the row that the editor will be
    // given.
    const std::string rowDate = browser->grCiselnik->ColumnByName("DMOD")->GetCellText(browser->grCiselnik->Row());
    Command(browser->miOPRAVA);
    ASSERT_EQ(Editors.Calls().size(), 1u);
    // An empty cell would give no date to compare with, so the test stops here before converting
    // it.
    ASSERT_FALSE(rowDate.empty());
    EXPECT_EQ(Editors.Calls()[0].ValidDate, StrToDateDmy(rowDate));
    EXPECT_EQ(fees->ValidDate(), own);
}

}  // namespace
