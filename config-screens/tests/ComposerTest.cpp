// The column composer of the address book and the stock cards on the work
// database of the engine, with the code-list environment of the context.

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "fCfgSc04.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <QImage>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

// The opener, StoreColumns and the cached list's environment all use this address, so they meet at
// the same stored value.
const ScreenAddress kAddressBook{.IDM = 5111, .DE = "MZD"};

// Every test opens the composer from the same opener screen and then looks at three results: the
// entries shown, the text stored, and the descriptors passed to the opener's callback. Message
// boxes are recorded throughout, and one left over at the end fails the test.
class ColumnComposer : public ConfigScreenTest {
protected:
    void SetUp() override {
        ConfigScreenTest::SetUp();
        // The callback adds each descriptor it is given to Told. It captures the fixture, so the
        // opener must not outlive it; TearDown resets it first.
        Opener.reset(Create<TfrmCfgBase>(nullptr, 5111, kAddressBook.IDM, kAddressBook.DE, -1, "", "", "", "", "", "",
                                         [this](PIDG Descriptor) { Told.push_back(Descriptor); }));
    }
    void TearDown() override {
        Opener.reset();
        // A test that expects a box checks it and calls Clear; whatever is still recorded here was
        // not expected.
        for (const TMessageBoxRequest& box : Dialogs.Boxes())
            ADD_FAILURE() << "unexpected box: " << box.Text;
        ConfigScreenTest::TearDown();
    }
    // Opens the composer over Candidates for Param; Answer ends its run.
    bool Open(std::span<const TActionCode> Candidates, PIDG Param, const std::function<void(TfrmCfg04*)>& Answer) {
        // The heading passed here is the one the first test reads back from lblNadpis.
        return WhileShown<TfrmCfg04>([&] { RunColumnComposer(Opener.get(), Candidates, Param, "Nadpis"); }, Answer);
    }
    // The entries as "NAME+" (shown) or "NAME-", joined by ",".
    static std::string Entries(TfrmCfg04* Screen) {
        // The first two characters of the enum's name are cut off, as the "ac" of acOPJDU would
        // be, which leaves the name in the form it is stored in.
        std::string entries;
        for (int i = 0; i < Screen->EntryCount(); ++i)
            entries += std::string(i ? "," : "") + std::string(EnumName(Screen->Entry(i).Kind).substr(2)) +
                       (Screen->Entry(i).Included ? "+" : "-");
        return entries;
    }
    // Indexes are written as single digits without a separator, so entries 2 and 4 give "24". This
    // reads clearly for the five-entry lists it is used on, but not from index 10 up.
    static std::string Selection(TfrmCfg04* Screen) {
        std::string selected;
        for (int i = 0; i < Screen->EntryCount(); ++i)
            if (Screen->lbVyber->Selected(i))
                selected += std::to_string(i);
        return selected;
    }
    // Clears first, so that afterwards exactly the given entries are selected; an empty list just
    // clears.
    static void Select(TfrmCfg04* Screen, std::initializer_list<int> Indexes) {
        Screen->lbVyber->ClearSelection();
        for (int i : Indexes)
            Screen->lbVyber->SetSelected(i, true);
    }
    static void StoreColumns(PIDG Param, const std::string& Text) {
        Config()->Param(Param, kAddressBook.IDM, kAddressBook.DE, -1, "", "").SetLongText(0, Text);
    }
    // Reads the table itself instead of going through Config(), so a test sees what was really
    // written. The lookup is by descriptor alone, and with no row the tests expect an empty text.
    static std::string StoredColumns(PIDG Param) {
        return testkit::WorkRows("SELECT DXLG FROM CFLONGDX WHERE IDG = " + std::to_string(Param->Id));
    }
    // The first four stock-card candidates: with the stored default a list
    // of five entries.
    static std::span<const TActionCode> FiveColumns() { return std::span(StockCardColumns).first(4); }

    // Boxes a test expects it takes out with Clear.
    testkit::DialogRecorder Dialogs;
    TUniquePtr<TfrmCfgBase> Opener;
    // In the order of the calls, so a test can check both which columns were confirmed and in what
    // sequence.
    std::vector<PIDG> Told;
};

TEST_F(ColumnComposer, NothingStoredListsTheDefaultColumnsFirstThenTheOtherCandidates) {
    std::string entries, sample, first, heading, header;
    // The lambda copies everything needed into locals, because the screen can't be asked once Open
    // has returned.
    ASSERT_TRUE(Open(AddressBookColumns, &IDG131, [&](TfrmCfg04* screen) {
        entries = Entries(screen);
        sample = screen->edVzor->GetText();
        first = screen->lbVyber->Items()->Get(0);
        heading = screen->lblNadpis->Caption();
        header = screen->hcVis->Sections()->Items(0)->Text() + "/" +
                 std::to_string(screen->hcVis->Sections()->Items(0)->Width()) + "/" +
                 screen->hcVis->Sections()->Items(1)->Text() + "/" +
                 std::to_string(screen->hcVis->Sections()->Items(1)->Width());
        EXPECT_TRUE(screen->btnAno->Enabled());
        EXPECT_TRUE(screen->edVzor->ReadOnly());
        testkit::Escape(screen->lbVyber);
    }));
    // The four default columns lead in their own order, marked as shown; the other nine candidates
    // follow as not shown, thirteen in all.
    EXPECT_EQ(entries,
              "INSTITUCE+,MESTO+,PSC+,ODDELENI+,AD-,ULICE-,STAT-,PRACOVNIK-,ICO-,DIC-,BA-,BAUC-,NSK-");
    EXPECT_EQ(first, "Instituce");
    // A prefix test: the sample line has to start with the titles of the first two shown columns,
    // not with their stored names.
    EXPECT_EQ(sample.rfind("Instituce,Město,", 0), 0u) << sample;
    EXPECT_EQ(heading, "Nadpis");
    EXPECT_EQ(header, "Název/200/Zařadit/100");
    EXPECT_EQ(StoredColumns(&IDG131), "");
    EXPECT_TRUE(Told.empty());
}

TEST_F(ColumnComposer, AStoredNameThatIsNoColumnIsDroppedAndGoneAtTheNextSave) {
    // "XYZ" matches no candidate. MESTO stays as the one shown entry, the twelve others follow
    // unshown, and OK then stores "MESTO" alone.
    StoreColumns(&IDG131, "MESTO,XYZ");
    std::string entries;
    ASSERT_TRUE(Open(AddressBookColumns, &IDG131, [&](TfrmCfg04* screen) {
        entries = Entries(screen);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(entries, "MESTO+,AD-,INSTITUCE-,ODDELENI-,ULICE-,PSC-,STAT-,PRACOVNIK-,ICO-,DIC-,BA-,BAUC-,NSK-");
    EXPECT_EQ(StoredColumns(&IDG131), "MESTO");
    EXPECT_EQ(Told, std::vector<PIDG>{&IDG131});
}

TEST_F(ColumnComposer, TheButtonsAndTheKeysMoveAndToggleTheSelectedEntries) {
    // One action with the selection set before it, and the entries and selection expected after
    // it. The What texts count entries from 1, Selected and SelectionAfter from 0.
    struct Step {
        const char* What;
        std::vector<int> Selected;
        std::function<void(TfrmCfg04*)> Act;
        const char* Entries;
        const char* SelectionAfter;
    };
    // The steps build on each other: each starts from the entries the previous one left, so their
    // order matters. Alt+Down moves NZKA and RS from 1 and 2 below KDSK, and the selection travels
    // along to "23"; Alt+Up restores it. Insert with 1 and 3 selected toggles entry 1 alone and
    // passes its selection on to 2, again "23".
    const std::vector<Step> steps = {
        {"up from the top", {0}, [](TfrmCfg04* s) { testkit::Click(s->btnNahru); }, "TIKA1+,NZKA+,RS-,KDSK-,TIKA0-",
         "0"},
        {"down from the bottom", {4}, [](TfrmCfg04* s) { testkit::Click(s->btnDolu); },
         "TIKA1+,NZKA+,RS-,KDSK-,TIKA0-", "4"},
        {"Alt+Down on 2 and 3", {1, 2}, [](TfrmCfg04* s) { testkit::KeyClick(s->lbVyber, Qt::Key_Down, testkit::ModAlt); },
         "TIKA1+,KDSK-,NZKA+,RS-,TIKA0-", "23"},
        {"Alt+Up back", {2, 3}, [](TfrmCfg04* s) { testkit::KeyClick(s->lbVyber, Qt::Key_Up, testkit::ModAlt); },
         "TIKA1+,NZKA+,RS-,KDSK-,TIKA0-", "12"},
        {"down past the end stops there", {3, 4}, [](TfrmCfg04* s) { s->MoveSelected(false, 3); },
         "TIKA1+,NZKA+,RS-,KDSK-,TIKA0-", "34"},
        {"Ano on two", {2, 3}, [](TfrmCfg04* s) { testkit::Click(s->btnAno); }, "TIKA1+,NZKA+,RS+,KDSK+,TIKA0-", "23"},
        {"Ne on three", {0, 2, 4}, [](TfrmCfg04* s) { testkit::Click(s->btnNe); }, "TIKA1-,NZKA+,RS-,KDSK+,TIKA0-",
         "024"},
        {"Insert toggles and goes on", {1, 3}, [](TfrmCfg04* s) { testkit::KeyClick(s->lbVyber, Qt::Key_Insert); },
         "TIKA1-,NZKA-,RS-,KDSK+,TIKA0-", "23"},
        {"Insert on the last stays", {4}, [](TfrmCfg04* s) { testkit::KeyClick(s->lbVyber, Qt::Key_Insert); },
         "TIKA1-,NZKA-,RS-,KDSK+,TIKA0+", "4"},
    };
    std::string sample;
    ASSERT_TRUE(Open(FiveColumns(), &IDG231, [&](TfrmCfg04* screen) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.What);
            // The selection is set afresh for every step, while the entries are left as they are.
            screen->lbVyber->ClearSelection();
            for (int i : step.Selected)
                screen->lbVyber->SetSelected(i, true);
            step.Act(screen);
            EXPECT_EQ(Entries(screen), step.Entries);
            EXPECT_EQ(Selection(screen), step.SelectionAfter);
        }
        sample = screen->edVzor->GetText();
        testkit::Escape(screen->lbVyber);
    }));
    // A single comma means two titles, which fits the last step, where KDSK and TIKA0 are the
    // entries shown.
    EXPECT_EQ(sample.find(','), sample.rfind(',')) << "two entries shown: " << sample;
    // All the moves and toggles lived in the open screen; leaving with Escape stores none of them.
    EXPECT_EQ(StoredColumns(&IDG231), "");
}

TEST_F(ColumnComposer, ADropMovesTheSelectedBlockUnlessItLandsInsideIt) {
    struct Case {
        std::vector<int> Selected;
        int Target;
        const char* Entries;
        const char* SelectionAfter;
    };
    // A target inside the selected block, or -1, changes nothing. Dragged down, the block lands
    // behind the target: 1 and 2 dropped on 4 end up at 3 and 4. Dragged up, it lands in front: 2
    // and 3 dropped on 0 become 0 and 1. The block keeps its inner order and stays selected.
    const Case cases[] = {
        {{1, 2, 3}, 2, "TIKA1+,NZKA+,RS-,KDSK-,TIKA0-", "123"},
        {{1, 2, 3}, 3, "TIKA1+,NZKA+,RS-,KDSK-,TIKA0-", "123"},
        {{1, 2}, 4, "TIKA1+,KDSK-,TIKA0-,NZKA+,RS-", "34"},
        {{2, 3}, 0, "RS-,KDSK-,TIKA1+,NZKA+,TIKA0-", "01"},
        {{1}, -1, "TIKA1+,NZKA+,RS-,KDSK-,TIKA0-", "1"},
    };
    ASSERT_TRUE(Open(FiveColumns(), &IDG231, [&](TfrmCfg04* screen) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Target);
            // Back to the loaded order.
            screen->LoadColumns();
            Select(screen, {});
            // A loop instead of Select, which takes an initializer list and can't be given the
            // case's vector.
            for (int i : c.Selected)
                screen->lbVyber->SetSelected(i, true);
            screen->DropOnto(c.Target);
            EXPECT_EQ(Entries(screen), c.Entries);
            EXPECT_EQ(Selection(screen), c.SelectionAfter);
        }
        // Starts as true so that the refusal has to come from the handler; the second call then
        // starts from false and has to turn it back.
        bool accept = true;
        screen->lbVyberDragOver(screen->lbVyber, screen->edVzor, 5, 5, dsDragMove, accept);
        EXPECT_FALSE(accept) << "only a drag from the list itself";
        screen->lbVyberDragOver(screen->lbVyber, screen->lbVyber, 5, 5, dsDragMove, accept);
        EXPECT_TRUE(accept);
        testkit::Escape(screen->lbVyber);
    }));
}

TEST_F(ColumnComposer, ADoubleClickTogglesTheEntryUnderTheCursor) {
    std::string entries;
    ASSERT_TRUE(Open(FiveColumns(), &IDG231, [&](TfrmCfg04* screen) {
        const TRect r = screen->lbVyber->ItemRect(2);
        // The mouse events go to the viewport, the child widget in which the list's items lie. The
        // cast is unchecked and relies on the list box being backed by a QListWidget.
        QWidget* view = static_cast<QListWidget*>(testkit::WidgetOf(screen->lbVyber))->viewport();
        // A plain click comes before the double click, and the expected result is one toggle in
        // total: RS goes from not shown to shown.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 5, r.Top + 3));
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 5, r.Top + 3));
        entries = Entries(screen);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(entries, "TIKA1+,NZKA+,RS+,KDSK-,TIKA0-");
    // Just the shown entries are stored, by name and in list order; KDSK and TIKA0 are left out.
    EXPECT_EQ(StoredColumns(&IDG231), "TIKA1,NZKA,RS");
}

TEST_F(ColumnComposer, WithNothingShownOkTellsAndStoresNothing) {
    bool stillOpen = false;
    ASSERT_TRUE(Open(AddressBookColumns, &IDG131, [&](TfrmCfg04* screen) {
        // Select everything and press Ne: that leaves no entry shown, the state OK has to refuse.
        screen->lbVyber->SelectAll();
        testkit::Click(screen->btnNe);
        testkit::Click(screen->btnOk);
        // Read straight after the click on OK: a zero result means the screen is still running,
        // which is why Escape has to end it.
        stillOpen = screen->ModalResult() == 0;
        testkit::Escape(screen->lbVyber);
    }));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(Dialogs.Boxes().size(), 1u);
    EXPECT_EQ(Dialogs.Boxes()[0].Text, "Nejméně jeden název nastavite na ANO!");
    EXPECT_EQ(Dialogs.Boxes()[0].Kind, TMsgDlgType::mtError);
    // Takes out the box just checked, which TearDown would otherwise report as unexpected.
    Dialogs.Clear();
    EXPECT_EQ(StoredColumns(&IDG131), "");
    EXPECT_TRUE(Told.empty());
}

// A stored text of more columns than the list holds is told, and OK stays
// off for the opening, so that the part that was loaded is not stored.
TEST_F(ColumnComposer, AStoredTextOfMoreThanThirteenColumnsIsToldAndKeptAsItIs) {
    // Fourteen names, one more than the thirteen entries the list shows; RS is the one too many.
    const std::string stored = "AD,INSTITUCE,MESTO,ODDELENI,ULICE,PSC,STAT,PRACOVNIK,ICO,DIC,BA,BAUC,NSK,RS";
    StoreColumns(&IDG131, stored);
    int entries = 0;
    // Starts as true, so the false expected below has to be read from the screen.
    bool okEnabled = true;
    ASSERT_TRUE(Open(AddressBookColumns, &IDG131, [&](TfrmCfg04* screen) {
        entries = screen->EntryCount();
        okEnabled = screen->btnOk->Enabled();
        // Tries to confirm from the keyboard while the OK button is off. If that is refused the
        // result stays zero and Escape ends the run; had it closed the screen, no further key
        // would be sent.
        testkit::CtrlEnter(screen->lbVyber);
        if (screen->ModalResult() == 0)
            testkit::Escape(screen->lbVyber);
    }));
    EXPECT_EQ(entries, 13);
    EXPECT_FALSE(okEnabled);
    ASSERT_EQ(Dialogs.Boxes().size(), 1u);
    EXPECT_NE(Dialogs.Boxes()[0].Text.find("20249"), std::string::npos) << Dialogs.Boxes()[0].Text;
    Dialogs.Clear();
    // The full text with its fourteenth name is still there, and the opener was not told of any
    // change.
    EXPECT_EQ(StoredColumns(&IDG131), stored);
    EXPECT_TRUE(Told.empty());
}

// The stock cards' list is read again after OK on the list's columns, not
// after OK on the columns of the transfer into a document.
TEST_F(ColumnComposer, OkOnTheListsColumnsDropsTheCachedStockCardList) {
    // The environment is shared with the composer, so the number of open lists shows whether an OK
    // has dropped the cached one.
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // The list reads its columns where the composer stores them.
    environment.CfgModule = kAddressBook.IDM;
    environment.CfgDE = kAddressBook.DE;
    environment.CfgRR = -1;
    auto cards = std::make_unique<TCiselnik>();
    cards->SetTableCode("SKLKARS");
    cards->SetSelectColumns("IDKA,NZKA");
    cards->SetTableTemplate("SKLKARS#");
    cards->SetOrderBy("IDKA");
    environment.OpenList(cards.get());
    ASSERT_EQ(environment.OpenListCount(), 1);
    // The ASSERT_TRUE returns from this lambda alone, so the test goes on after a failed opening
    // and the checks below still run.
    const auto okOn = [&](PIDG Param) {
        ASSERT_TRUE(Open(StockCardColumns, Param, [](TfrmCfg04* screen) { testkit::Click(screen->btnOk); }));
    };
    // Confirming IDG231 leaves the list open, so the count stays at 1; confirming IDG158 closes it
    // and the count falls to 0.
    okOn(&IDG231);
    EXPECT_EQ(environment.OpenListCount(), 1);
    okOn(&IDG158);
    EXPECT_EQ(environment.OpenListCount(), 0);
    // After being dropped, the same list can be opened again and is counted once more.
    environment.OpenList(cards.get());
    EXPECT_EQ(environment.OpenListCount(), 1);
    // The defaults stayed: nothing was written, and the opener was told.
    EXPECT_EQ(StoredColumns(&IDG158), "");
    // The opener is told on each OK, even though the columns were left at their defaults and no
    // text was stored.
    EXPECT_EQ(Told, (std::vector<PIDG>{&IDG231, &IDG158}));
}

// Names blue, "Ano" green, "Ne" red; a selected entry in the highlight text.
TEST_F(ColumnComposer, TheListDrawsNamesAndFlagsInTheirColours) {
    QImage image;
    TRect shownRow, hiddenRow, selectedRow;
    ASSERT_TRUE(Open(FiveColumns(), &IDG231, [&](TfrmCfg04* screen) {
        // Entry 4 is one that is not shown, so without the selection its flag would be drawn in
        // red; that gives the last two checks their meaning.
        Select(screen, {4});
        // The rows in the grabbed picture, which holds the list's border too.
        TListBox* list = screen->lbVyber;
        // ItemRect counts from the client area, the picture from the list's outer corner. The
        // distance between the two, both taken in screen coordinates, is what each rectangle is
        // shifted by.
        const TPoint client = list->ClientToScreen({0, 0});
        const TPoint outer = list->Parent()->ClientToScreen({list->Left(), list->Top()});
        const auto inPicture = [&](TRect r) {
            OffsetRect(r, client.X - outer.X, client.Y - outer.Y);
            return r;
        };
        shownRow = inPicture(list->ItemRect(0));
        hiddenRow = inPicture(list->ItemRect(2));
        selectedRow = inPicture(list->ItemRect(4));
        // Drawn again before the picture is taken, so that it includes the selection just made.
        screen->lbVyber->Repaint();
        image = testkit::Grab(screen->lbVyber);
        testkit::Escape(screen->lbVyber);
    }));
    ASSERT_FALSE(image.isNull());
    // Looks for one matching pixel in a row between two offsets from its left edge, the upper one
    // excluded. The calls use 0 to 200 for the name and 200 to 300 for the flag, the header's
    // column widths of 200 and 100.
    const auto has = [&](const TRect& row, int from, int to, const std::function<bool(QColor)>& colour) {
        for (int y = row.Top; y < row.Bottom; ++y)
            for (int x = row.Left + from; x < row.Left + to && x < image.width(); ++x)
                if (colour(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    // Text is smoothed: a pixel counts by its hue.
    const auto blue = [](QColor c) { return c.blue() > 150 && c.red() < 90 && c.green() < 90; };
    // The green limit is far lower than those for blue and red, so a dark green counts as well,
    // provided red and blue stay under 60.
    const auto green = [](QColor c) { return c.green() > 70 && c.red() < 60 && c.blue() < 60; };
    const auto red = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    EXPECT_TRUE(has(shownRow, 0, 200, blue));
    EXPECT_TRUE(has(shownRow, 200, 300, green));
    EXPECT_FALSE(has(shownRow, 200, 300, red));
    EXPECT_TRUE(has(hiddenRow, 200, 300, red));
    // A selected entry is drawn in the highlight colour, so neither the blue of its name nor the
    // red of its "Ne" may turn up.
    EXPECT_FALSE(has(selectedRow, 0, 300, blue));
    EXPECT_FALSE(has(selectedRow, 200, 300, red));
    // The picture is saved for viewing when the variable names a directory; without it the test
    // writes no file.
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/cfg04-list.png"));
}

}  // namespace
