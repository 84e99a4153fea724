// The browser's grid: Refresh reads the table again and stays on the row,
// the mouse wheel over the search edit moves the grid while the focus stays
// where it is, and the order kinds of "TPMX" set the list's condition.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "Menus.h"
#include "Messages.h"
#include "StdCtrls.h"
#include "ExtCtrls.h"
#include "Grids__gcolumn.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uEdInter.h"
#include "uTCiseln.h"

#include <qnamespace.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

using namespace browserkit;
using testkit::WorkExec;

// Tests that change the tables behind the list or watch the messages its grid receives.
class BrowserGrid : public BrowserTest {
protected:
    // The tests insert and delete units and order kinds, so the database is renewed before the
    // suite and again after it; otherwise later suites would meet the changed rows.
    static void SetUpTestSuite() { testkit::RenewWorkDatabase(); }
    static void TearDownTestSuite() { testkit::RenewWorkDatabase(); }

    // Stock series 80 of company 1: 801 cards, far more than the grid holds.
    static std::unique_ptr<TCiselnik> ManyCards() {
        auto d = std::make_unique<TCiselnik>();
        d->SetTableCode("KARTY");
        d->SetSelectColumns("IDKA,NZKA");
        d->SetTableTemplate("SKLKARS#");
        d->SetWhere("RS = '80'");
        d->SetOrderBy("IDKA");
        d->SetOrderDirection("ASC");
        d->SetNoSavedLayout(1);
        return d;
    }
    // The record of the grid's current row.
    static int CurrentRecord(TGDbGrid* Grid) { return Grid->GridRowToRecNo(Grid->Row()); }
};

// With units a, b, c, d the current one is c, record 2. The inserted '0aa' sorts first, so c must
// stay current as record 3. Once c is deleted, record 3 is d, which was before[3].
TEST_F(BrowserGrid, RefreshReadsTheTableAgainAndStaysOnTheRow) {
    auto units = Units();
    std::string current, afterInsert, afterDelete, atRecord;
    std::vector<std::string> before, inserted;
    int recordAfterDelete = -1, recordBeforeDelete = -1;
    // The steps run inside the browser's modal loop, so they only collect values; the checks
    // follow when Run has returned.
    Run(units.get(), "", [&] {
        TGDbGrid* grid = Browser()->grCiselnik;
        Key(Qt::Key_Home, 2);
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        Wait(250);
        before = ShownCodes();
        current = CurrentCode();
        // Written past the browser, which learns of the new row only by the refresh.
        WorkExec("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('0aa', 'nová')");
        Browser()->miRefresh->Click();
        Wait(250);
        inserted = ShownCodes();
        afterInsert = CurrentCode();
        // Taken after the insert, so it already counts the new first row.
        recordBeforeDelete = grid->GridRowToRecNo(grid->Row());
        // The current row gone: the same record number.
        WorkExec("DELETE FROM KDMJ WHERE KDMJ = '" + current + "'");
        Browser()->miRefresh->Click();
        Wait(250);
        afterDelete = CurrentCode();
        recordAfterDelete = grid->GridRowToRecNo(grid->Row());
        // ShownCodes leaves out the heading rows, so a record number serves as its index.
        atRecord = ShownCodes()[static_cast<std::size_t>(recordBeforeDelete)];
    });
    // Guards before[2] and before[3] below.
    ASSERT_GE(before.size(), 4u);
    EXPECT_EQ(current, before[2]);
    EXPECT_EQ(inserted.size(), before.size() + 1);
    EXPECT_EQ(inserted.front(), "0aa");
    EXPECT_EQ(afterInsert, current);
    EXPECT_EQ(recordBeforeDelete, 3);
    EXPECT_EQ(recordAfterDelete, recordBeforeDelete);
    EXPECT_EQ(afterDelete, before[3]);
    EXPECT_EQ(atRecord, afterDelete);
}

// The wheel message goes to the search edit, and a wrapper around the grid's window procedure
// notes whether the focus lock is set when the message arrives there.
TEST_F(BrowserGrid, TheWheelOverTheSearchEditMovesTheGridUnderTheFocusLock) {
    auto cards = ManyCards();
    TfZobrazeniCiselnikuA* browser = ShowGranted(cards.get());
    TGDbGrid* grid = browser->grCiselnik;
    std::vector<bool> locks;
    bool fail = false;
    // Kept both to pass each message on and to put the procedure back.
    const TWndMethod original = grid->WindowProc;
    grid->WindowProc = [&](TMessage& Message) {
        if (Message.Msg == WM_MOUSEWHEEL) {
            // Noted before the failure is thrown, so the failing notch leaves an entry too.
            locks.push_back(browser->FFocusLock);
            if (fail)
                throw std::runtime_error("the grid fails");
        }
        original(Message);
    };
    // One notch down (the delta is the high word, negative downwards).
    const WPARAM down = static_cast<WPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(-120)) << 16);
    const HWND edit = browser->Overlay()->edCiselnik->Handle();
    const int top = CurrentRecord(grid);
    // In 16 bits -120 is 0xFF88, so the parameter sent is 0xFF880000.
    SendMessage(edit, WM_MOUSEWHEEL, down, 0);
    Wait(20);
    const int scrolled = CurrentRecord(grid);
    const bool lockAfter = browser->FFocusLock;
    // A grid that fails leaves no lock behind.
    fail = true;
    // The grid's exception travels through the edit's handler back to this call, and the lock must
    // be released on the way.
    EXPECT_THROW(SendMessage(edit, WM_MOUSEWHEEL, down, 0), std::runtime_error);
    // The wrapper refers to locals of this test, while the browser lives on until TearDown; it
    // must not stay installed.
    grid->WindowProc = original;
    // The notch is one line: the grid steps to the next record.
    EXPECT_EQ(top, 0);
    EXPECT_EQ(scrolled, 1);
    // One entry for each notch, the good one and the failing one.
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_TRUE(locks[0]);
    EXPECT_FALSE(lockAfter);
    EXPECT_FALSE(browser->FFocusLock);
}

TEST_F(BrowserGrid, TheOrderKindsSetTheListsCondition) {
    // One row for each case the conditions tell apart: no KDCL, 'B', and another letter.
    for (const char* row : {"'A1', 'bez kódu', NULL", "'B1', 's kódem B', 'B'", "'C1', 's kódem C', 'C'"})
        WorkExec(std::string("INSERT INTO TPMX (TPMX, NZTPMX, KDCL) VALUES (") + row + ")");
    auto kinds = std::make_unique<TCiselnik>();
    kinds->SetTableCode("TPMX");
    kinds->SetSelectColumns("TPMX,NZTPMX,KDCL");
    kinds->SetTableTemplate("TPMX");
    kinds->SetOrderBy("TPMX");
    kinds->SetOrderDirection("ASC");
    kinds->SetNoSavedLayout(1);
    TfZobrazeniCiselnikuA* browser = ShowGranted(kinds.get());
    // The kinds the table holds under a condition, in the list's order.
    auto stored = [](const std::string& Where) {
        std::vector<std::string> codes;
        const std::string rows =
            testkit::WorkRows("SELECT TPMX FROM TPMX" + (Where.empty() ? "" : " WHERE " + Where) + " ORDER BY TPMX");
        // "A1;B1" gives A1 and B1: the second search finds no separator, so min ends that code at
        // the end of the text. Empty text gives one empty code, not an empty list.
        for (std::size_t start = 0; start <= rows.size();) {
            const std::size_t end = std::min(rows.find(';', start), rows.size());
            codes.push_back(rows.substr(start, end - start));
            start = end + 1;
        }
        return codes;
    };
    auto listed = [&](const char* Code) {
        const std::vector<std::string> codes = ShownCodes();
        return std::find(codes.begin(), codes.end(), Code) != codes.end();
    };
    const std::vector<std::string> opened = ShownCodes();
    struct Step {
        const char* Name;
        TRadioButton* Button;
        bool Checked;
        // Compared to the letter with the descriptor's condition, leading space included, and also
        // used to query the table directly.
        const char* Where;
        bool A1, B1, C1;
    } steps[] = {
        {"foreign orders", browser->rbZahranicni, true, " KDCL = 'B'", false, true, false},
        {"home orders", browser->rbTuzem, true, " KDCL IS NULL OR KDCL = 'B'", true, true, false},
        {"neither", browser->rbTuzem, false, "", true, true, true},
    };
    EXPECT_FALSE(browser->nbDetail->Visible());
    // The home button is checked from the start, yet the list opens with no condition applied.
    EXPECT_TRUE(browser->rbTuzem->Checked());
    EXPECT_EQ(opened, stored(""));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Button->SetChecked(step.Checked);
        Wait(20);
        EXPECT_EQ(kinds->Where(), step.Where);
        // The whole list must match the table; the three flags below also pin down which of the
        // inserted rows are in it.
        EXPECT_EQ(ShownCodes(), stored(step.Where));
        EXPECT_EQ(listed("A1"), step.A1);
        EXPECT_EQ(listed("B1"), step.B1);
        EXPECT_EQ(listed("C1"), step.C1);
    }
    // An order without a kind shows it as "A".
    TGDbGrid* grid = browser->grCiselnik;
    // The last step removed the condition, so the list is whole again; the cell read is that of
    // its first data row.
    EXPECT_EQ(grid->ColumnByName("KDCL")->GetCellText(grid->FixedRows()), "A");
}

}  // namespace
