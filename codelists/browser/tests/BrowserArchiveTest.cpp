// Archived codes in the address and card lists: the prompt when the list
// opens on an archived code, the archive switch that reads the list again
// and searches again, the colour of archived rows; and the alternating
// colours of the accounting years.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "Controls.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "Grids__gcolumn.h"
#include "KelLook.h"
#include "StdCtrls.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uSqlBuild.h"
#include "uCisEnv.h"
#include "uEdInter.h"
#include "uTCiseln.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace browserkit;
using testkit::WorkExec;
using testkit::WorkTable;

// Compares whole codes, so a code that merely begins with the text doesn't count. The tests use it
// both ways, to prove that an archived code is shown and that it is left out.
bool Listed(const std::vector<std::string>& Codes, const std::string& Code) {
    return std::find(Codes.begin(), Codes.end(), Code) != Codes.end();
}

// Company 2: address 200005 and card 6 ("Věšák šatní") are archived.
class ArchivedCodes : public CompanyTwoBrowserTest {
protected:
    // Runs once for the suite. The renewal comes first because both flags are written into the
    // renewed tables, and each test below relies on exactly this address and this card being
    // marked 'A'.
    static void SetUpTestSuite() {
        testkit::RenewWorkDatabase();
        WorkExec("UPDATE " + WorkTable("AD", 2) + " SET FLOR = 'A' WHERE RA = '01' AND AD = '200005'");
        WorkExec("UPDATE " + WorkTable("SKLKARS", 2) + " SET FLOR = 'A' WHERE RS = '01' AND IDKA = 6");
    }
    // Every address list here reads the same table and differs only in the list code. That lets
    // the "ADRESY" case show that the archive handling depends on the list code and not on the
    // FLOR value in the row.
    static std::unique_ptr<TCiselnik> Addresses(const std::string& Code) {
        return ListOf(Code, "AD,INSTITUCE,FLOR", "AD#", "AD");
    }
    // The order "1 asc, 3" names columns by position, so the search expression has to stay first
    // in the select list. With KARTA as the code column, the shown codes are search texts such as
    // "VĚŠÁK ŠATNÍ", not card numbers.
    static std::unique_ptr<TCiselnik> Cards() {
        // As the set-up gives it: the cards by their search text.
        auto d = ListOf("SKLKARS", GetCardSearchExpr(), "SKLKARS#", "1 asc, 3");
        d->SetCodeColumn("KARTA");
        return d;
    }
    std::string SearchText() const { return Browser()->Overlay()->edCiselnik->GetText(); }
};

// Each case sets the code and the archive flag, opens the list and compares the boxes, the listed
// codes and the search text. With 200005, the archive off and the answer Yes, one box appears, the
// code is listed, the switch is checked and the descriptor's flag becomes 1. With No the code
// stays out and the search text is empty.
TEST_F(ArchivedCodes, OpeningOnAnArchivedCodeAsksWhetherToShowTheArchive) {
    struct Case {
        const char* Name;
        bool Card;
        const char* Code;
        const char* Text;
        // Cards are given by this number with an empty edit text, addresses by the edit text with
        // 0 here.
        int CardId;
        bool ShowArchived;
        int Answer;  // 0: no box expected
        const char* Listed;
        bool ListedAfter;
        // A null pointer leaves the search text unchecked, as for the cards; an empty string
        // demands an empty search edit.
        const char* SearchAfter;
    } cases[] = {
        {"an archived address, Yes", false, "AD", "200005", 0, false, mrYes, "200005", true, "200005"},
        {"an archived address, No", false, "AD", "200005", 0, false, mrNo, "200005", false, ""},
        {"an address in use", false, "AD", "200001", 0, false, 0, "200005", false, "200001"},
        {"the archive shown already", false, "AD", "200005", 0, true, 0, "200005", true, "200005"},
        {"a list without an archive", false, "ADRESY", "200005", 0, false, 0, "200005", true, "200005"},
        // The card list shows its cards by their search text.
        {"an archived card, Yes", true, "SKLKARS", "", 6, false, mrYes, "VĚŠÁK ŠATNÍ", true, nullptr},
        {"a card in use", true, "SKLKARS", "", 2, false, 0, "VĚŠÁK ŠATNÍ", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto d = c.Card ? Cards() : Addresses(c.Code);
        d->CardId = c.CardId;
        d->SetShowArchived(c.ShowArchived ? 1 : 0);
        Dialogs.Clear();
        // The answer has to be queued before the list opens, because the question comes up during
        // the opening.
        if (c.Answer)
            Dialogs.Answer(c.Answer);
        Host->Edit->SetText(c.Text);
        TfZobrazeniCiselnikuA* browser = ShowGranted(d.get());
        const std::vector<std::string> codes = ShownCodes();
        if (c.Answer) {
            // Stops the test on a wrong count, since the next lines index the first box.
            ASSERT_EQ(Dialogs.Boxes().size(), 1u);
            EXPECT_EQ(Dialogs.Boxes()[0].Text, "Kód v číselníku je umístěn v archivu.\n\rZobrazit archivované kódy?");
            EXPECT_EQ(Dialogs.Boxes()[0].Caption, "");
            EXPECT_EQ(Dialogs.Boxes()[0].Kind, TMsgDlgType::mtConfirmation);
        } else {
            EXPECT_TRUE(Dialogs.Boxes().empty());
        }
        EXPECT_EQ(Listed(codes, c.Listed), c.ListedAfter);
        // Only Yes is checked here: it must reach both the switch on the form and the flag in the
        // caller's descriptor.
        if (c.Answer == mrYes) {
            EXPECT_TRUE(browser->chArchiv->Checked());
            EXPECT_EQ(d->ShowArchived(), 1);
        }
        if (c.SearchAfter) {
            EXPECT_EQ(SearchText(), c.SearchAfter);
        }
        CloseShown();
        // The next case opens its list afresh.
        RequireCiselnikEnvironment().CloseAllLists();
    }
}

// Searches for an archived code with the archive off, on and off again. The results are kept in
// locals at each stage, because the next switch changes the browser's state.
TEST_F(ArchivedCodes, TheArchiveSwitchReadsTheListAgainAndSearchesAgain) {
    auto addresses = Addresses("AD");
    TfZobrazeniCiselnikuA* browser = ShowGranted(addresses.get());
    // Cleared first so that the typed digits make up the whole search text.
    browser->Overlay()->edCiselnik->SetText("");
    Type("200005");
    const bool missing = browser->FNotFound == 1;
    const std::size_t beepsBefore = Beeps.size();
    browser->chArchiv->SetChecked(true);
    // Gives the list time to be read again before its rows are collected.
    Wait(20);
    const std::vector<std::string> withArchive = ShownCodes();
    const bool foundWithArchive = browser->FNotFound == 0 && CurrentCode() == "200005";
    const std::uint8_t shownFlag = addresses->ShowArchived();
    browser->chArchiv->SetChecked(false);
    Wait(20);
    EXPECT_TRUE(missing);
    // Six characters are typed but only one beep is expected: a run of misses beeps once, at its
    // first miss.
    EXPECT_EQ(beepsBefore, 1u);
    EXPECT_TRUE(Listed(withArchive, "200005"));
    EXPECT_TRUE(foundWithArchive);
    EXPECT_EQ(shownFlag, 1);
    EXPECT_FALSE(Listed(ShownCodes(), "200005"));
    EXPECT_EQ(addresses->ShowArchived(), 0);
    // Not found again: a new run of misses, a new beep.
    EXPECT_EQ(browser->FNotFound, 1);
    EXPECT_EQ(Beeps.size(), 2u);
}

// Calls the grid's fill handler directly with a prepared brush, so the colour choice is tested
// without painting.
TEST_F(ArchivedCodes, ArchivedRowsTakeThePanelsColourUnlessSelected) {
    auto addresses = Addresses("AD");
    addresses->SetShowArchived(1);
    TfZobrazeniCiselnikuA* browser = ShowGranted(addresses.get());
    TGDbGrid* grid = browser->grCiselnik;
    const std::vector<std::string> codes = ShownCodes();
    // Turns the position among the codes into a grid row: with one fixed row, position 4 gives row
    // 5. A code that isn't found gives the row after the last one, which the next assertion
    // rejects.
    const int archivedRow =
        grid->FixedRows() + static_cast<int>(std::find(codes.begin(), codes.end(), "200005") - codes.begin());
    ASSERT_LT(archivedRow, grid->RowCount());
    const TColor panel = browser->pArchiv->Color();
    struct Case {
        const char* Name;
        int Row;
        TColor Before, After;
    } cases[] = {
        {"an archived row", archivedRow, clWindow, panel},
        {"an archived row drawn selected", archivedRow, clHighlight, clHighlight},
        {"a row in use", grid->FixedRows(), clWindow, clWindow},
        {"the title row", 0, clBtnFace, clBtnFace},
    };
    EXPECT_EQ(panel, GetDefaultHighlightColor());
    TCanvas* canvas = grid->Canvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The brush carries the colour the grid has already chosen. A handler that ignored it
        // would paint over the selection, which the clHighlight case would show.
        canvas->Brush()->SetColor(c.Before);
        grid->OnBeforeFillRect(grid, grid->FixedCols(), c.Row, TRect(), canvas);
        EXPECT_EQ(canvas->Brush()->Color(), c.After);
    }
}

// The colour depends on the parity of the year and on the current row. With 2023 current, 2024
// gets the lightened colour and 2025 the plain button face; with 2024 current, 2023 gets the
// button face.
TEST_F(ArchivedCodes, TheAccountingYearsAlternateByParityAwayFromTheCurrentRow) {
    // A third year is needed to have two odd ones around an even one. It is copied from year 24,
    // so its period dates are those of 24.
    WorkExec("INSERT INTO " + WorkTable("RR", 2) +
             " (RR, RRRR, UCOBOD, UCOBDO, OZUCOB, NZOZUCOB) SELECT 25, 2025, UCOBOD, UCOBDO, 'A5', 'Účetní období "
             "2025' FROM " + WorkTable("RR", 2) + " WHERE RR = 24");
    auto years = std::make_unique<TCiselnik>();
    years->SetTableCode("RR");
    years->SetSelectColumns("RR,RRRR,OZUCOB");
    years->SetTableTemplate("RR#");
    years->SetOrderBy("RR");
    years->SetOrderDirection("ASC");
    years->SetNoSavedLayout(1);
    years->SetActionCode(TActionCode::acRRRD);
    TfZobrazeniCiselnikuA* browser = ShowGranted(years.get());
    TGDbGrid* grid = browser->grCiselnik;
    // The cases address years by their offset from the first row, so they hold only for exactly
    // this order.
    ASSERT_EQ(ShownCodes(), (std::vector<std::string>{"23", "24", "25"}));
    const int first = grid->FixedRows();
    const TColor even = LightenColor(clBtnFace, 32, false, clWhite, true);
    // If both colours were equal, the parity cases would pass without proving anything.
    ASSERT_NE(even, clBtnFace);
    struct Case {
        const char* Name;
        int Current;
        int Row;
        TColor After;
    } cases[] = {
        {"2023, current", first, first, clLime},
        {"2024 below the current row", first, first + 1, even},
        {"2025 below the current row", first, first + 2, clBtnFace},
        {"2023 above the current row", first + 1, first, clBtnFace},
        {"2024, current", first + 1, first + 1, clLime},
    };
    TCanvas* canvas = grid->Canvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->SetRow(c.Current);
        // Lime is neither of the two year colours, so finding it afterwards proves that the
        // handler left the current row alone.
        canvas->Brush()->SetColor(clLime);
        grid->OnBeforeFillRect(grid, grid->FixedCols() + 1, c.Row, TRect(), canvas);
        EXPECT_EQ(canvas->Brush()->Color(), c.After);
    }
}

}  // namespace
