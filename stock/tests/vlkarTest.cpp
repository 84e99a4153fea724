// The stock-card list frame and the card frame on the work database: the
// list statement with its computed columns, the archive switch, the series
// edit, the row-change pause, the order of the computed columns, the
// totals under a filter, the long texts and the card frame's fields.

#include "vKar.h"
#include "vlkar.h"

#include "CGDbGrid.h"
#include "CGuptaEd.h"
#include "Conversions.h"
#include "SqlLiterals.h"
#include "Forms.h"
#include "Graphics.h"
#include "Grids__gcolumn.h"
#include "GuiDriver.h"
#include "KelErrorCode.h"
#include "KelLook.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "StockTestKit.h"
#include "WorkContext.h"
#include "cMQuery.h"
#include "cOzn.h"
#include "uQueryDf.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using namespace testkit;

// A std::string copy of the plain character constant, so that comparisons go by content and the
// pointer from c_str() stays good for the whole run.
const std::string kRS = kPriceSeries;

// A shown number without its thousands separators.
double Number(const std::string& Shown) {
    // Keeps digits, the decimal comma and the minus sign and drops the rest, so "6 291,57" reaches
    // StrToFloat as "6291,57". A point is dropped as well: the text must use the comma as its
    // decimal sign.
    std::string digits;
    for (char c : Shown)
        if ((c >= '0' && c <= '9') || c == ',' || c == '-')
            digits += c;
    return StrToFloat(digits);
}

// Gives each test its own host form with a set-up list frame and no series opened; a test opens
// the series it needs. The helpers read the rows either from the list query or from the grid's
// cells.
class CardList : public WorkContextTest {
protected:
    void SetUp() override {
        // The base context and the program database come before the form, because the frame's
        // Setup works on them.
        WorkContextTest::SetUp();
        stocktest::MakeProgramDatabase();
        Host.reset(Create<TForm>(nullptr));
        Host->SetBounds(0, 0, 900, 500);
        // Host owns the frame, so the plain pointer in Frame needs no delete and is good only
        // until Host is reset.
        Frame = new Tvlkar(Host.get());
        Frame->SetParent(Host.get());
        Frame->SetAlign(alClient);
        Frame->HostForm = Host.get();
        Frame->Setup();
        ShowActive(Host.get());
    }
    void TearDown() override {
        // The form goes first and takes the frame with its queries along, while the work context
        // they use still stands.
        Host.reset();
        WorkContextTest::TearDown();
    }
    // The card numbers of the list in its order, every row fetched.
    std::vector<int> Cards() {
        std::vector<int> cards;
        TMemQuery& list = *Frame->ListQuery();
        // Both row statuses count as a fetched row; any other status ends the walk. The query is
        // then past its last row, so a test that needs a current card has to open the series
        // again.
        for (std::uint8_t s = list.First(); s == fsRow || s == fsRowStatus2; s = list.FetchNext())
            cards.push_back(list.FieldByName("IDKA").AsInteger());
        return cards;
    }
    // Searches from the first row and leaves the query on the card it finds. A card not listed
    // gives "missing", which no expected value equals, so the comparison fails visibly.
    std::string Cell(const std::string& Field, int IDKA) {
        TMemQuery& list = *Frame->ListQuery();
        for (std::uint8_t s = list.First(); s == fsRow || s == fsRowStatus2; s = list.FetchNext())
            if (list.FieldByName("IDKA").AsInteger() == IDKA)
                return list.FieldByName(Field).GetAsString();
        return "missing";
    }
    // The list again in the order of a sort text as the sort dialog hands it on.
    std::vector<int> SortedBy(std::string Order) {
        // Order is taken by value because the call rewrites it in place, computed column names
        // becoming positions.
        Frame->ReplaceSortAliases(nullptr, Order);
        TMemQuery& list = *Frame->ListQuery();
        // The list is closed before its order changes; the new statement is then prepared and its
        // series bound again before it runs.
        list.SetOpen(false);
        list.sOrderBy = Order;
        list.Prepare();
        list.ParamByName("bRS").SetAsString(Frame->RS());
        list.Execute();
        return Cards();
    }
    // Finds the card among the rows the grid holds, by the text of its IDKA cell. The result
    // counts the fixed rows at the top, and -1 means that the grid does not show the card.
    int GridRowOf(int IDKA) {
        TGridGColumn* column = Frame->grdKar->ColumnByName("IDKA");
        for (int row = Frame->grdKar->FixedRows(); row < Frame->grdKar->RowCount(); ++row)
            if (column->GetCellText(row) == std::to_string(IDKA))
                return row;
        return -1;
    }

    TUniquePtr<TForm> Host;
    Tvlkar* Frame = nullptr;
};

TEST_F(CardList, FortyTwoColumnsInOrderWithOZAndFLORHidden) {
    // The 40 visible columns in grid order; with the hidden OZ and FLOR they make the 42 counted
    // below. A new column has to be entered here at its place.
    const std::vector<std::string> order = {
        "KDSK",  "TIKA0",  "TIKA1", "CNSK", "FLSPKA", "FLMUKA", "NZKA",  "KDMJ",    "KZMJ",   "KZFH", "IDKA",
        "CK",    "PNKA",   "PRUMCE", "FLKASL", "MISAMJ", "MXSAMJ", "MJNDMI", "ST",  "ZA",     "AK",   "KDZE",
        "KDKONO", "STZN",  "KDKR", "HMNE", "HMOB",   "HMBR",   "ROOB",  "RODE",    "ROSI",   "ROVY", "KFMJIS",
        "UC",    "SKREPO", "ATPPT", "INOD", "INPN",   "MJOBJ",  "MJVCOBJ"};
    TGDbGrid* grid = Frame->grdKar;
    ASSERT_EQ(grid->ColumnCount(), 42);
    std::vector<std::string> shown;
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->GetColumn(i)->Visible())
            shown.push_back(grid->GetColumn(i)->SourceFieldName);
    EXPECT_EQ(shown, order);
    for (const char* hidden : {"OZ", "FLOR"}) {
        TGridGColumn* column = grid->FindColumn(hidden);
        ASSERT_NE(column, nullptr) << hidden;
        // Hidden is not enough: Configure must be off too.
        EXPECT_FALSE(column->Visible()) << hidden;
        EXPECT_FALSE(column->Configure) << hidden;
    }
    for (const char* filled : {"INOD", "INPN"})
        EXPECT_EQ(grid->FindColumn(filled)->FieldName, "") << filled;
}

// Every column the query gives reads its field: the stock value "Kon. st."
// (acKZFH) and the other stored and computed values; only the long texts
// are filled after the fetch.
TEST_F(CardList, EveryQueriedColumnReadsItsField) {
    TGDbGrid* grid = Frame->grdKar;
    int named = 0;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TGridGColumn* column = grid->GetColumn(i);
        const std::string source = column->SourceFieldName;
        // These two keep an empty FieldName, so 42 columns less 2 leave the 40 counted at the end.
        // The hidden OZ and FLOR are among the 40.
        if (source == "INOD" || source == "INPN")
            continue;
        EXPECT_EQ(column->FieldName, source);
        ++named;
    }
    EXPECT_EQ(named, 40);
    EXPECT_EQ(grid->ColumnByName("KZFH")->Title(), "Kon. st.");
}

TEST_F(CardList, ArchivedCardsHiddenAndShownInTheHighlightColour) {
    Frame->OpenSeries(kRS, 0);
    // Card 4 is the archived one: it is missing here and comes back at its place once the switch
    // is on.
    EXPECT_EQ(Cards(), (std::vector<int>{1, 2, 3, 5, 6}));
    Frame->chkARCH->SetChecked(true);
    // The handler is called directly, as a click by the user would do it, so that the list is read
    // with the new state of the switch.
    Frame->chkARCH->OnClick(Frame->chkARCH);
    EXPECT_EQ(Cards(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Cards() walked the query without the grid, so the grid is filled again before its rows are
    // searched by card number.
    Frame->grdKar->Populate();
    const int archived = GridRowOf(4), active = GridRowOf(5);
    ASSERT_GT(archived, 0);
    ASSERT_GT(active, 0);
    for (const auto& [row, colour] : {std::pair{archived, GetDefaultHighlightColor()}, {active, clWindow}}) {
        TCanvas canvas;
        // The brush starts in the window colour, so the active row passes only if the handler
        // leaves it alone, and the archived row only if the handler changes it.
        canvas.Brush()->SetColor(clWindow);
        Frame->grdKar->OnBeforeFillRect(Frame->grdKar, 2, row, TRect{}, &canvas);
        EXPECT_EQ(canvas.Brush()->Color(), colour) << row;
    }
    EXPECT_EQ(Frame->chkARCH->Color(), GetDefaultHighlightColor());
}

TEST_F(CardList, AveragePriceAndComputedColumns) {
    Frame->OpenSeries(kRS, 0);
    // Card 3 has an average price of 0, not an empty cell or an error.
    EXPECT_EQ(Cell("PRUMCE", 3), "0");
    // Fractions are compared as numbers within a tolerance, because their text may differ between
    // the engines; whole numbers are compared as text.
    EXPECT_NEAR(SqlFloatTextToFloat(Cell("PRUMCE", 1)), 123.45679, 1e-9);
    EXPECT_EQ(Cell("MJNDMI", 1), "6");
    EXPECT_EQ(Cell("HMNE", 2), "10");
    EXPECT_NEAR(SqlFloatTextToFloat(Cell("ROOB", 2)), 1.32, 1e-9);
    EXPECT_EQ(Cell("FLMUKA", 1), "N");
}

TEST_F(CardList, SortingComputedColumnsByTheirPosition) {
    Frame->OpenSeries(kRS, 0);
    std::string order = "ROOB DESC, MJNDMI, HMNE";
    Frame->ReplaceSortAliases(nullptr, order);
    // On Firebird each computed column stands one position further on. There "ROOB DESC, MJNDMI,
    // HMNE" becomes "31 DESC, 14, 28", elsewhere "30 DESC, 13, 27"; the direction stays with its
    // column. A column put into the statement before these moves the numbers.
    const int shift = WorkOnFirebird() ? 1 : 0;
    EXPECT_EQ(order, std::to_string(30 + shift) + " DESC, " + std::to_string(13 + shift) + ", " +
                         std::to_string(27 + shift));
    // The positions are also tried on the engine: a wrong one would sort by a neighbouring column
    // and give another order of cards.
    EXPECT_EQ(SortedBy("HMNE"), (std::vector<int>{6, 2, 3, 5, 1}));
    EXPECT_EQ(SortedBy("ROOB"), (std::vector<int>{6, 1, 3, 5, 2}));
    EXPECT_EQ(SortedBy("HMBR"), (std::vector<int>{6, 3, 1, 5, 2}));
}

TEST_F(CardList, TotalsFollowTheFilter) {
    Frame->OpenSeries(kRS, 0);
    const std::string quantity = Frame->edSumKZMJ->GetText(), value = Frame->edSumKZFH->GetText();
    EXPECT_NEAR(Number(quantity), 18, 1e-9);
    // Value in the column's display format, two decimals.
    EXPECT_NEAR(Number(value), 6291.57, 1e-9);
    TMemQuery& list = *Frame->ListQuery();
    // The totals take the condition straight from sWhere; the list itself is not opened again.
    // Each condition replaces the one before.
    list.sWhere = "CNSK = 'MO'";
    Frame->RecalcTotals();
    EXPECT_NEAR(StrToFloat(Frame->edSumKZMJ->GetText()), 10, 1e-9);
    // A filter whose sums come to nothing leaves both edits empty instead of showing 0.
    list.sWhere = "IDKA = 3";
    Frame->RecalcTotals();
    EXPECT_EQ(Frame->edSumKZMJ->GetText(), "");
    EXPECT_EQ(Frame->edSumKZFH->GetText(), "");
}

TEST_F(CardList, SeriesEditOpensOnlyAnotherTwoLetterSeries) {
    // Opened on card 5 and not on the first, so that a needless reopening would show: it would
    // move the current card.
    Frame->OpenSeries(kRS, 5);
    std::string rs;
    int idka = 0;
    Frame->GetCurrentCard(rs, idka);
    EXPECT_EQ(rs, kRS);
    EXPECT_EQ(idka, 5);
    // One character is too short for a series, and the second text is the series already open.
    // Neither may touch the list.
    for (const char* typed : {"8", kPriceSeries}) {
        Frame->edRS->OnValidateOk(typed, true);
        Frame->GetCurrentCard(rs, idka);
        EXPECT_EQ(rs, kRS) << typed;
        EXPECT_EQ(idka, 5) << typed;
    }
    // Another series opens without a card asked for, so its first card becomes current.
    Frame->edRS->OnValidateOk(kMarkedSeries, true);
    Frame->GetCurrentCard(rs, idka);
    EXPECT_EQ(rs, kMarkedSeries);
    EXPECT_EQ(idka, 1);
}

// A list longer than the grid's window is shown before its rows are
// counted; the count goes on between turns of the message loop.
TEST_F(CardList, ALongListShowsItsFirstRowsBeforeItIsCounted) {
    Frame->OpenSeries(kMarkedSeries, 0);
    TMemQuery& list = *Frame->ListQuery();
    EXPECT_FALSE(Frame->grdKar->Empty());
    EXPECT_EQ(GridRowOf(1), Frame->grdKar->FixedRows());
    // A negative RowCountCache means that the rows are not counted yet.
    EXPECT_LT(list.RowCountCache, 0) << "the rows were counted before they were shown";
    QElapsedTimer waited;
    waited.start();
    // The count only advances while messages are handled, so the loop pumps instead of sleeping;
    // the limit of ten seconds keeps a stalled count from hanging the test.
    while (list.RowCountCache < 0 && waited.elapsed() < 10000)
        Pump(20);
    EXPECT_EQ(list.RowCountCache, kMarkedCards);
    // Records are counted from 0 and cards from 1, so record kMarkedCards - 1 is the card numbered
    // kMarkedCards.
    Frame->grdKar->GoToRecord(kMarkedCards - 1);
    EXPECT_GT(GridRowOf(kMarkedCards), 0);
}

// The card asked for becomes current, by its place in the list's own order
// and row by row in an order of the user's; a card not listed leaves the
// first row current.
TEST_F(CardList, CardAskedForBecomesCurrentInAnyOrder) {
    // The idka field is the card asked for and current the one expected. Archived card 4 is not
    // listed, so the first row takes its place: card 1 in the list's own order, card 6 under "IDKA
    // DESC".
    const struct Case {
        const char* name;
        const char* rs;
        int idka;
        const char* order;
        int current;
    } cases[] = {
        {"near the end of a long list", kMarkedSeries, 700, "", 700},
        {"in a short list", kRS.c_str(), 5, "", 5},
        {"an archived card not listed", kRS.c_str(), 4, "", 1},
        {"in the user's order", kMarkedSeries, 700, "IDKA DESC", 700},
        {"not listed, in the user's order", kRS.c_str(), 4, "IDKA DESC", 6},
    };
    for (const Case& c : cases) {
        // Set before OpenSeries, which builds the statement with it, and set in every case, so
        // that no order is carried over from the case before.
        Frame->ListQuery()->sOrderBy = c.order;
        Frame->OpenSeries(c.rs, c.idka);
        std::string rs;
        int idka = 0;
        Frame->GetCurrentCard(rs, idka);
        EXPECT_EQ(idka, c.current) << c.name;
    }
}

TEST_F(CardList, RowChangeReachesTheHostOnceAfterThePause) {
    std::vector<int> changes;
    std::vector<qint64> pauses;
    QElapsedTimer sinceLastMove;
    qint64 longestGap = 0;
    int moves = 0;
    Frame->OpenSeries(kMarkedSeries, 0);
    // The moves are timed as the list tells them: keys sent through the X
    // server can come in bursts on a loaded machine, and a gap as long as
    // the pause rightly tells the host of the card it stood on.
    const auto listsHandler = Frame->grdKar->OnRecordChanged;
    Frame->grdKar->OnRecordChanged = [&](TObject* Sender) {
        // The first move has no predecessor, so there is no gap to measure yet.
        if (moves++ > 0)
            longestGap = std::max(longestGap, sinceLastMove.elapsed());
        // Restarted before the list's handler runs, so the time measured at the host's call is
        // never shorter than the pause that handler begins.
        sinceLastMove.start();
        listsHandler(Sender);
    };
    Frame->OnCardChanged = [&](const std::string&, int IDKA) {
        changes.push_back(IDKA);
        pauses.push_back(sinceLastMove.elapsed());
    };
    Frame->grdKar->SetFocus();
    // Fifty steps down from card 1 end on card 51.
    for (int i = 0; i < 50; ++i)
        KeyClick(Qt::Key_Down);
    QElapsedTimer waited;
    waited.start();
    while ((changes.empty() || changes.back() != 51) && waited.elapsed() < 10000)
        Pump(50);
    // Waits longer than one more pause, so that a second, surplus call would still be recorded
    // before the counting.
    Pump(Tvlkar::kRowChangePause + 400);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), 51);
    // Exactly one call can be demanded only if no two moves lay a whole pause apart. The last card
    // and the least pause are checked in either case.
    if (longestGap < Tvlkar::kRowChangePause) {
        EXPECT_EQ(changes.size(), 1u) << "no move came a pause after the one before";
    }
    for (qint64 pause : pauses)
        EXPECT_GE(pause, Tvlkar::kRowChangePause);
}

TEST_F(CardList, LongTextsOnlyWhileTheirColumnsShow) {
    Frame->OpenSeries(kRS, 0);
    TGridGColumn* info = Frame->grdKar->FindColumn("INOD");
    TGridGColumn* note = Frame->grdKar->FindColumn("INPN");
    const int row = GridRowOf(5);
    ASSERT_GT(row, 0);
    EXPECT_EQ(info->GetCellText(row), "Skladovat v suchu");
    EXPECT_EQ(note->GetCellText(row), "Dodavatel Gypsum");
    info->SetVisible(false);
    note->SetVisible(false);
    // Opened again because the texts are filled in while the list is read; the row is looked up
    // anew as well.
    Frame->OpenSeries(kRS, 0);
    EXPECT_EQ(info->GetCellText(GridRowOf(5)), "");
}

TEST_F(CardList, FilterWithoutAFilterFormAndTheEmptySearches) {
    Frame->OpenSeries(kRS, 0);
    // With no filter form attached the button ends in error 20099, and the list keeps the rows it
    // had.
    EXPECT_EQ(ErrorCode([&] { Frame->btnOmez->OnClick(Frame->btnOmez); }), 20099);
    EXPECT_EQ(Cards(), (std::vector<int>{1, 2, 3, 5, 6}));
}

TEST_F(CardList, SeriesEditNeedsTheRightToChangeSeries) {
    for (const auto& [user, readOnly] : {std::pair{kNormalUser, false}, {kGuestUser, true}}) {
        ScopedWorkContext context({.User = user});
        // Setup settles whether the edit is read-only by the rights of the current user, so it
        // runs again under each user.
        Frame->Setup();
        EXPECT_EQ(Frame->edRS->ReadOnly(), readOnly) << user;
    }
}

TEST_F(CardList, ClosedOrEmptyListHasNoCurrentCard) {
    std::string rs;
    int idka = 0;
    // No series has been opened yet, so the card number is -1.
    Frame->GetCurrentCard(rs, idka);
    EXPECT_EQ(idka, -1);
    // Starts at 7 so that the 0 below is known to be written by the call. An empty condition lists
    // nothing, not the whole series.
    int count = 7;
    Frame->ListMatching(kRS, "", count);
    EXPECT_EQ(count, 0);
    Frame->ListMatching(kRS, "NZKA LIKE 'Cement%'", count);
    EXPECT_EQ(count, 3);
    Frame->ListMatching(kRS, "NZKA = 'nic'", count);
    EXPECT_EQ(count, 0);
    // The search without a match replaced the list of three cards, so no card is current any more.
    Frame->GetCurrentCard(rs, idka);
    EXPECT_EQ(idka, -1);
}

TEST_F(CardList, CardFrameFollowsTheList) {
    auto* card = new TvKar(Host.get());
    card->SetParent(Host.get());
    card->RS = kRS;
    card->Init();
    // Connected before the series is opened, so that the first card is passed on too.
    Frame->OnCardChanged = [card](const std::string& RS, int IDKA) { card->CardChanged(RS, IDKA); };
    Frame->OpenSeries(kRS, 5);
    // Fires the pause timer by hand: the card is passed on at once and the test needs no waiting.
    Frame->Timer1->OnTimer(Frame->Timer1);
    EXPECT_EQ(card->Edits.Edit("NZKA")->GetText(), "Sádra štuková");
    EXPECT_EQ(card->Edits.Edit("CNSK")->GetText(), "EX");
    EXPECT_EQ(card->Edits.Edit("FLMUKAPV")->GetText(), "N");
    // The edit is found by its column, whereas its component name is spelt by the table of edits
    // and may differ in case.
    EXPECT_EQ(card->Edits.Edit("KDZE")->Name(), "edkdZe");
    EXPECT_TRUE(card->Edits.Edit("NZKA")->ReadOnly());
    // Card number -1 stands for no card: the fields are emptied but the series stays shown.
    card->CardChanged(kRS, -1);
    EXPECT_EQ(card->Edits.Edit("NZKA")->GetText(), "");
    EXPECT_EQ(card->Edits.Edit("RS")->GetText(), kRS);
}

// Marking all rows of the list takes the cards of its series only, and the
// list read again afterwards has its series bound.
class CardListMarks : public CardList {
protected:
    void SetUp() override {
        // The test counts marks over all series, so marks left by an earlier run would spoil it.
        // The renewal comes before the base SetUp, which opens the frame on that database.
        RenewWorkDatabase();
        CardList::SetUp();
    }
};

TEST_F(CardListMarks, MarkAllTakesTheListedSeriesAndReadsTheListAgain) {
    Frame->OpenSeries(kMarkedSeries, 20);
    const std::string cards = WorkTable("SKLKARS");
    // Counts the cards under the condition whose OZ contains a '1', read from the table and not
    // from the list.
    const auto marked = [&](const std::string& Where) {
        return WorkRows("SELECT COUNT(*) FROM " + cards + " WHERE " + Where +
                        " AND OZ LIKE '%1%'");
    };
    ASSERT_NO_THROW(Frame->Marks()->MarkAll(true));
    EXPECT_EQ(marked("RS = '80'"), std::to_string(kMarkedCards));
    // For the other series even an empty OZ text would count; they must not have been written at
    // all.
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM " + cards + " WHERE RS <> '80' AND OZ IS NOT NULL"), "0");
    // Without its series bound again the list would not come back with all its cards.
    EXPECT_EQ(Frame->ListQuery()->RowCount(), kMarkedCards) << "the list was read again";
    EXPECT_NE(Cell("OZ", 500).find('1'), std::string::npos) << "the list shows the marks";
    ASSERT_NO_THROW(Frame->Marks()->MarkAll(false));
    // Unmarking is judged by the missing '1', so OZ need not return to null.
    EXPECT_EQ(marked("RS = '80'"), "0");
}

}  // namespace
