// The stock-card list and the compressed address list, which find a card or
// an address by its sort value and key: the opening on a given card or
// address, the new or changed card found by its sort value, the numbered
// failures; and the cards' units read per row after the fetch pause.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "Grids__gcolumn.h"
#include "Menus.h"
#include "Timers.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uCisEnv.h"
#include "uEdInter.h"
#include "uTCiseln.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace browserkit;
using testkit::RecordingModifiers;
using testkit::WorkExec;
using testkit::WorkRows;
using testkit::WorkTable;

// Company 2's six cards of series 01 and its five addresses.
class CompositeKeyLists : public CompanyTwoBrowserTest {
protected:
    static void SetUpTestSuite() { testkit::RenewWorkDatabase(); }
    void SetUp() override {
        CompanyTwoBrowserTest::SetUp();
        // A calling edit that names no code of the lists; an empty one would
        // send the card list back to its remembered record.
        Host->Edit->SetText("x");
    }
    // The lists as a code-list edit has them after their first opening: the
    // cards by their search text (KARTA), the addresses by their compressed
    // text (ADUP), the columns the environment gives.
    static std::unique_ptr<TCiselnik> Cards() {
        auto d = ListOf("SKLKARS", "", "SKLKARS#", "1 asc, 3");
        d->SetCodeColumn("KARTA");
        d->SetAllowNew(1);
        d->SetAllowModify(1);
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        environment.SetCurrentCiselnik(d.get());
        std::string columns;
        environment.GetCardSearchColumns(columns);
        d->SetSelectColumns(columns);
        return d;
    }
    static std::unique_ptr<TCiselnik> CompressedAddresses() {
        auto d = ListOf("AD_COMPRESS_ONLY", "", "AD#", "1 ASC, 3");
        d->SetCodeColumn("ADUP");
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        environment.SetCurrentCiselnik(d.get());
        std::string columns;
        environment.GetAddressSearchColumns(columns);
        d->SetSelectColumns(columns);
        return d;
    }
    std::string Cell(const std::string& Column) const {
        TGDbGrid* grid = Browser()->grCiselnik;
        return grid->ColumnByName(Column)->GetCellText(grid->Row());
    }
    static void InsertCard(int Id, const std::string& Name) {
        WorkExec("INSERT INTO " + WorkTable("SKLKARS", 2) +
                 " (RS, IDKA, NZKA, CK, KDMJ, SZDP, FLAKHI, FLSPKA, SAKA, KZFH, KZMJ) VALUES ('01', " +
                 std::to_string(Id) + ", '" + Name + "', 'DV" + std::to_string(1000 + Id) +
                 "', 'ks', 21, 'A', 'N', 'A', 0, 0)");
    }
};

TEST_F(CompositeKeyLists, TheListsOpenOnTheCardOrTheAddressTheyAreGiven) {
    struct Case {
        const char* Name;
        bool Card;
        const char* LocateText;
        const char* Column;
        const char* Expected;
    } cases[] = {
        {"card 4", true, "4", "IDKA", "4"},
        {"card 1, the last by name", true, "1", "IDKA", "1"},
        // No card: the list stays where it opened.
        {"no card", true, "", "IDKA", "5"},
        {"address 200004", false, "200004", "AD", "200004"},
        {"address 200001", false, "200001", "AD", "200001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto d = c.Card ? Cards() : CompressedAddresses();
        ShowGranted(d.get(), [&](TfZobrazeniCiselnikuA* b) { b->SetLocateText(c.LocateText); });
        Wait(50);
        EXPECT_EQ(Cell(c.Column), c.Expected);
        // The search edit shows the key of the row found.
        EXPECT_EQ(Browser()->Overlay()->edCiselnik->GetText(), Cell(c.Card ? "KARTA" : "ADUP"));
        CloseShown();
    }
}

TEST_F(CompositeKeyLists, ANewOrChangedCardIsFoundByItsSortValue) {
    struct Case {
        const char* Name;
        bool New;
        int Card;
        const char* Name_;
    } cases[] = {
        {"a new card, first by name", true, 7, "Anténa pokojová"},
        {"the current card renamed to come first", false, 3, "Ačkoli první"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editors.OnModify = [&](const RecordingModifiers::Call&) {
            if (c.New)
                InsertCard(c.Card, c.Name_);
            else
                WorkExec("UPDATE " + WorkTable("SKLKARS", 2) + " SET NZKA = '" + c.Name_ +
                         "' WHERE RS = '01' AND IDKA = " + std::to_string(c.Card));
            // The key the editor gives back is no key of the list.
            return RecordingModifiers::Saved{true, "nic;", "IDKA;", c.New ? c.Card : -1};
        };
        auto cards = Cards();
        // Opened on card 3, the third by name.
        TfZobrazeniCiselnikuA* browser =
            ShowGranted(cards.get(), [](TfZobrazeniCiselnikuA* b) { b->SetLocateText("3"); });
        Wait(300);
        const std::string before = Cell("IDKA");
        (c.New ? browser->miNOVA : browser->miOPRAVA)->Click();
        Wait(100);
        EXPECT_EQ(before, "3");
        EXPECT_EQ(Cell("IDKA"), std::to_string(c.Card));
        EXPECT_EQ(browser->grCiselnik->GridRowToRecNo(browser->grCiselnik->Row()), 0);
        CloseShown();
        Editors.OnModify = nullptr;
        if (c.New)
            WorkExec("DELETE FROM " + WorkTable("SKLKARS", 2) + " WHERE RS = '01' AND IDKA = 7");
        else
            WorkExec("UPDATE " + WorkTable("SKLKARS", 2) + " SET NZKA = 'Skříň šatní' WHERE RS = '01' AND IDKA = 3");
        RequireCiselnikEnvironment().CloseAllLists();
    }
}

TEST_F(CompositeKeyLists, ALocateThatFailsRaisesItsNumberWithTheCauseChained) {
    struct Case {
        const char* Name;
        bool Card;
        UINT Message;
        int Error;
    } cases[] = {
        {"card", true, WM_CODELISTLOCATECARD, 21199},
        {"address", false, WM_CODELISTLOCATEADDRESS, 21201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto d = c.Card ? Cards() : CompressedAddresses();
        // Opened once, the list stays cached with its own columns.
        ShowGranted(d.get());
        CloseShown();
        // A select list without the sort column: the card list reads the
        // card again with it, the address list with its first statement.
        d->SetSelectColumns(c.Card ? "IDKA, NZKA" : "AD, INSTITUCE");
        std::vector<int> chain;
        ShowGranted(d.get(), [&](TfZobrazeniCiselnikuA* b) {
            b->SetLocateText(c.Card ? "4" : "200004");
            chain = ErrorChain([&] { b->Perform(c.Message); });
        });
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(chain.back(), c.Error);
        EXPECT_GT(chain.size(), 1u);
        CloseShown();
    }
}

TEST_F(CompositeKeyLists, TheCardUnitsAreReadPerRowAfterTheFetchPause) {
    auto cards = Cards();
    TfZobrazeniCiselnikuA* browser = ShowGranted(cards.get());
    TGDbGrid* grid = browser->grCiselnik;
    auto units = [&] {
        std::vector<std::string> texts;
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
            texts.push_back(grid->ColumnByName("KZMJ")->GetCellText(row));
        return texts;
    };
    auto stored = [&] {
        std::vector<std::string> texts;
        for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
            texts.push_back(WorkRows("SELECT KZMJ FROM " + WorkTable("SKLKARS", 2) + " WHERE RS = '01' AND IDKA = " +
                                     grid->ColumnByName("IDKA")->GetCellText(row)));
        return texts;
    };
    Wait(300);
    // Changed in the table after the list was read: only a read per row shows it.
    WorkExec("UPDATE " + WorkTable("SKLKARS", 2) + " SET KZMJ = IDKA + 10 WHERE RS = '01'");
    grid->OnInternalAfterFetch(grid, grid->FixedRows());
    const std::vector<std::string> emptied = units();
    Wait(300);
    const std::vector<std::string> refilled = units();
    const std::vector<std::string> expected = stored();
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_EQ(expected.front(), "15");
    EXPECT_EQ(std::count(emptied.begin(), emptied.end(), ""), 6);
    EXPECT_EQ(refilled, expected);
}

TEST_F(CompositeKeyLists, CardUnitsWithoutTheirColumnRaise21376) {
    // A card list other than the searched one keeps its own columns.
    auto d = Cards();
    d->SetTableCode("SKLKARSCK");
    d->SetSelectColumns("CK,IDKA,NZKA");
    d->SetCodeColumn("CK");
    d->SetOrderBy("CK");
    // The fill is run here, not by the fetch pause.
    TfZobrazeniCiselnikuA* browser =
        ShowGranted(d.get(), [](TfZobrazeniCiselnikuA* b) { b->Timer2->SetOnTimer(nullptr); });
    const std::vector<int> chain = ErrorChain([&] { browser->FillCardUnits(); });
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.back(), 21376);
    EXPECT_NE(std::find(chain.begin(), chain.end(), 24010), chain.end());
}

}  // namespace
