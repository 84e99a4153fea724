// The browser window shown over its calling edit: locating while typing
// with one beep per run of misses, the result kinds, the columns from the
// descriptor and from the saved layout, the window size, and the browse
// right.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "Grids__gcolumn.h"
#include "KelErrorCode.h"
#include "KelFiles.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uCisEnv.h"
#include "uEdInter.h"
#include "uNewCis.h"
#include "uTCiseln.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QtGlobal>
#include <qnamespace.h>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace browserkit;
using testkit::ErrorCode;

// Drives the browser of the units list and checks what it shows, returns and saves. A test either
// calls Run, whose lambda works on the browser while it is shown modally, or calls CreateBrowser
// and BindList and inspects the grid without showing it. The front keeps the browser after both,
// until CloseBrowser, which also writes the widths and the size to the configuration. Layout
// reaches those same stored values, so a test sets them before the browser reads them and looks at
// them again after the close.
class CodeListBrowser : public BrowserTest {
protected:
    // Usable only inside the steps of Run: the overlay that holds the search edit is freed when
    // the showing ends, and Overlay() is null from then on.
    std::string SearchText() const { return Browser()->Overlay()->edCiselnik->GetText(); }
    // The saved-layout value of the units' list.
    static TConfigOvl& Layout(PIDG Param, int Screen) {
        // The key is built by the function the browser's layout is filed under, for the table code
        // KDMJ; a descriptor given another table code has its layout elsewhere.
        const TBrowserLayoutKey key = BrowserLayoutKey("KDMJ");
        return Config()->ParamEx(Param, Screen, key.DE, key.RR, key.RD, key.OP, key.RA, key.RS, key.TPDK, key.UN);
    }
};

TEST_F(CodeListBrowser, ShowsTheListUnderTheEditWithTheOverlayExactlyOverIt) {
    auto units = Units();
    // A failed ASSERT inside the lambda leaves only the lambda, so this flag, set as its last
    // step, proves that the steps ran to their end.
    bool checked = false;
    Run(units.get(), "", [&] {
        TfZobrazeniCiselnikuA* browser = Browser();
        ASSERT_NE(browser, nullptr);
        ASSERT_NE(browser->Overlay(), nullptr);
        EXPECT_TRUE(browser->ListBound());
        EXPECT_EQ(browser->grCiselnik->GetColumn(0)->Title(), "Jednotka");
        EXPECT_EQ(browser->grCiselnik->GetColumn(1)->Title(), "Název");
        // A width from the descriptor is scaled to the screen; a saved width is taken as it is,
        // which SavedWidthsApplyUnscaledAndAreWrittenAtTheEnd checks.
        EXPECT_EQ(browser->grCiselnik->GetColumn(0)->DisplayWidth(), ScalePixels(60));
        EXPECT_FALSE(ShownCodes().empty());
        // The overlay lies where the calling edit is, as wide and as high.
        const TPoint edit = Host->Edit->ClientToScreen(TPoint{0, 0});
        TfCiselnikInvisible* overlay = browser->Overlay();
        const TPoint search = overlay->edCiselnik->ClientToScreen(TPoint{0, 0});
        // The position may be off by two pixels, while the width and height below must match
        // exactly.
        EXPECT_NEAR(search.X, edit.X, 2);
        EXPECT_NEAR(search.Y, edit.Y, 2);
        EXPECT_EQ(overlay->edCiselnik->Width(), Host->Edit->Width());
        EXPECT_EQ(overlay->edCiselnik->Height(), Host->Edit->Height());
        // The browser opens under the edit.
        EXPECT_GT(browser->Top(), edit.Y);
        // The search edit starts with the current row's key.
        EXPECT_EQ(SearchText(), CurrentCode());
        EXPECT_EQ(CurrentBrowser(), browser);
        checked = true;
    });
    EXPECT_TRUE(checked);
}

TEST_F(CodeListBrowser, TypingLocatesAndBeepsOncePerRunOfMisses) {
    auto units = Units();
    // Beeps is the running total since the list was cleared, not the number of beeps of the one
    // step.
    struct Step {
        const char* Typed;  // "\b" deletes a character
        const char* Current;  // the grid's current code afterwards; null: not checked
        std::size_t Beeps;
        Byte NotFound;
    };
    // Traced: "k" and "ks" are found; "ksq" misses and beeps once; "ksqq" and, after one deletion,
    // "ksq" still miss but stay silent; the second deletion gives "ks" and ends the run of misses;
    // "ksx" starts a new run, so the total becomes 2. A miss leaves the grid on ks.
    const Step steps[] = {
        {"k", nullptr, 0, 0},   {"s", "ks", 0, 0},   {"q", "ks", 1, 1},  {"q", "ks", 1, 1},
        {"\b", "ks", 1, 1},     {"\b", "ks", 1, 0},  {"x", "ks", 2, 1},
    };
    Run(units.get(), "", [&] {
        // The search edit opens with the current row's key, so it is emptied for the typed
        // characters to form the whole text.
        Browser()->Overlay()->edCiselnik->SetText("");
        // Cleared after the text is emptied, so that only beeps caused by the typed steps are
        // counted.
        Beeps.clear();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.Typed);
            if (std::string(step.Typed) == "\b")
                Key(Qt::Key_Backspace);
            else
                Type(step.Typed);
            if (step.Current) {
                EXPECT_EQ(CurrentCode(), step.Current);
            }
            EXPECT_EQ(Beeps.size(), step.Beeps);
            EXPECT_EQ(Browser()->FNotFound, step.NotFound);
        }
        // Deleting the whole text clears the miss.
        Browser()->Overlay()->edCiselnik->SetText("");
        EXPECT_EQ(Browser()->FNotFound, 0);
    });
}

// Enter gives kind 1 or 3 depending on whether the text was found, Ctrl+Enter gives 2 and Esc
// gives 0. For the missing "qq", Enter returns the typed text, whereas Ctrl+Enter returns the key
// of the row the grid stands on; NotFound stays 1 in both cases.
TEST_F(CodeListBrowser, TheKeysThatEndTheBrowsingGiveTheirResultKinds) {
    struct Case {
        const char* Name;
        const char* Typed;
        int QtKey;
        int Mods;
        Byte Kind;
        const char* Code;  // null: the current row's key
        Byte NotFound;
    } cases[] = {
        {"Enter on a code of the list", "ks", Qt::Key_Return, 0, 1, "ks", 0},
        {"Enter on a text not in the list", "qq", Qt::Key_Return, 0, 3, "qq", 1},
        {"Ctrl+Enter takes the current row", "qq", Qt::Key_Return, 2, 2, nullptr, 1},
        {"Esc cancels", "ks", Qt::Key_Escape, 0, 0, "ks", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto units = Units();
        std::string current;
        const RunResult result = Run(units.get(), "", [&] {
            Browser()->Overlay()->edCiselnik->SetText("");
            Type(c.Typed);
            // Read before the ending key, while the browser is still being shown, because Run
            // returns only after it has ended.
            current = CurrentCode();
            Key(c.QtKey, c.Mods);
        });
        EXPECT_EQ(result.Kind, c.Kind);
        EXPECT_EQ(result.Code, c.Code ? c.Code : current);
        EXPECT_EQ(result.NotFound, c.NotFound);
        // The front still holds the browser after its modal run; it is closed here, before the
        // descriptor of this case goes out of scope.
        EXPECT_TRUE(Front->CloseBrowser());
    }
}

TEST_F(CodeListBrowser, ApostropheSemicolonAndTildeAreNotTyped) {
    auto units = Units();
    Run(units.get(), "", [&] {
        Browser()->Overlay()->edCiselnik->SetText("");
        // The apostrophe goes through Type, the other two as single keys with their text. None of
        // them may change the text, so "k" followed later by "s" gives "ks".
        Type("k'");
        Key(';', 0, ";");
        Key('~', 0, "~");
        Type("s");
        EXPECT_EQ(SearchText(), "ks");
    });
}

TEST_F(CodeListBrowser, ArrowsMoveTheGridAndTheSearchTextFollows) {
    auto units = Units();
    Run(units.get(), "", [&] {
        // Ctrl+Home gives a known starting row, whichever row the browser opened on.
        Key(Qt::Key_Home, 2);
        const std::vector<std::string> codes = ShownCodes();
        // The steps below go down to the third row, so fewer rows would make the indexes invalid.
        ASSERT_GE(codes.size(), 3u);
        EXPECT_EQ(CurrentCode(), codes[0]);
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        EXPECT_EQ(CurrentCode(), codes[2]);
        EXPECT_EQ(SearchText(), codes[2]);
        Key(Qt::Key_Up);
        EXPECT_EQ(SearchText(), codes[1]);
        EXPECT_EQ(Browser()->PresetCode(), codes[1]);
        Key(Qt::Key_End, 2);
        EXPECT_EQ(CurrentCode(), codes.back());
        std::string key;
        // Six is no valid move and zero no valid jump: both raise 21125.
        EXPECT_EQ(ErrorCode([&] { Browser()->MoveSelection(6, key); }), 21125);
        EXPECT_EQ(ErrorCode([&] { Browser()->JumpSelection(0, key); }), 21125);
    });
}

TEST_F(CodeListBrowser, ASecondShowingMakesANewOverlay) {
    auto units = Units();
    // Points to a freed overlay once the first run is over, so it must not be dereferenced after
    // that.
    const TfCiselnikInvisible* first = nullptr;
    Run(units.get(), "", [&] { first = Browser()->Overlay(); });
    EXPECT_EQ(Browser()->Overlay(), nullptr);  // freed at the close
    // The front counts as shown even after the modal run has ended, and Execute returns at once on
    // a shown browser; without this reset the second run would not show anything.
    Front->Shown = 0;  // as a second Execute on the kept browser
    bool again = false;
    Run(units.get(), "", [&] {
        again = Browser()->Overlay() != nullptr;
    });
    EXPECT_TRUE(again);
    (void)first;
}

TEST_F(CodeListBrowser, SavedWidthsApplyUnscaledAndAreWrittenAtTheEnd) {
    // Traced: "35" sets the first column alone; in "36;46;99;12" the values beyond the two columns
    // are ignored; in "x;5" the unreadable first number discards the whole value, so the good 5 is
    // not used either.
    struct Case {
        const char* Saved;
        int First, Second;  // -1: the descriptor's scaled width
    } cases[] = {
        {"33;44", 33, 44},
        {"35", 35, -1},
        {"36;46;99;12", 36, 46},
        {"x;5", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Saved);
        Layout(&IDG580, 657).SetAsString(c.Saved);
        auto units = Units();
        ASSERT_TRUE(Front->CreateBrowser(units.get()));
        TfZobrazeniCiselnikuA* browser = Browser();
        // Binding fills the grid's columns and applies their widths without the browser being
        // shown.
        browser->BindList();
        EXPECT_EQ(browser->grCiselnik->GetColumn(0)->DisplayWidth(), c.First == -1 ? ScalePixels(60) : c.First);
        // The second column is compared where a width was saved for it, and for "x;5", where the
        // descriptor's 200 must come back scaled.
        if (c.Second != -1 || std::string(c.Saved) == "x;5") {
            EXPECT_EQ(browser->grCiselnik->GetColumn(1)->DisplayWidth(),
                      c.Second == -1 ? ScalePixels(200) : c.Second);
        }
        // A width that none of the cases saved, so finding 71 in the store proves that the grid's
        // present widths were written.
        browser->grCiselnik->GetColumn(0)->SetDisplayWidth(71);
        const int second = browser->grCiselnik->GetColumn(1)->DisplayWidth();
        EXPECT_TRUE(Front->CloseBrowser());
        // One number per column, unscaled: the case "36;46;99;12" leaves "71;46", without the two
        // surplus values.
        EXPECT_EQ(Layout(&IDG580, 657).GetAsString(), "71;" + std::to_string(second));
    }
}

TEST_F(CodeListBrowser, NoSavedLayoutIgnoresTheSavedSizeButStillWritesIt) {
    Layout(&IDG581, 658).SetAsString("400;150");
    auto units = Units();
    ASSERT_TRUE(Front->CreateBrowser(units.get()));
    int width = 0, height = 0;
    EXPECT_TRUE(Browser()->LoadSavedSize(width, height));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 150);
    // Set after the browser was made and still effective, since the descriptor is asked at each
    // load. It stops only the reading: the close below writes 333;123 all the same.
    units->SetNoSavedLayout(1);
    EXPECT_FALSE(Browser()->LoadSavedSize(width, height));
    Browser()->SetClientWidth(333);
    Browser()->SetClientHeight(123);
    EXPECT_TRUE(Front->CloseBrowser());
    EXPECT_EQ(Layout(&IDG581, 658).GetAsString(), "333;123");
    // A value that is not two numbers counts as none.
    Layout(&IDG581, 658).SetAsString("333;x");
    // Reading must be allowed again, otherwise the refusal below would come from the flag and not
    // from the malformed value.
    units->SetNoSavedLayout(0);
    ASSERT_TRUE(Front->CreateBrowser(units.get()));
    EXPECT_FALSE(Browser()->LoadSavedSize(width, height));
}

TEST_F(CodeListBrowser, ASavedSizeLargerThanTheScreenIsCutToIt) {
    // Both numbers must exceed the real screen's for the cut to take place.
    Layout(&IDG581, 658).SetAsString("5000;4000");
    auto units = Units();
    ASSERT_TRUE(Front->CreateBrowser(units.get()));
    // Sizes the browser directly, as no modal run is needed to see the result.
    Front->SizeBrowser(Host->Edit->Handle());
    EXPECT_EQ(Browser()->ClientWidth(), Screen->Width());
    EXPECT_LE(Browser()->Height(), Screen->Height());
}

TEST_F(CodeListBrowser, RestoreSizeTakesTheDescriptorsSizeAndColumns) {
    Layout(&IDG580, 657).SetAsString("33;44");
    auto units = Units();
    units->SetDialogWidth(300);
    units->SetDialogHeight(180);
    Run(units.get(), "", [&] {
        TfZobrazeniCiselnikuA* browser = Browser();
        EXPECT_EQ(browser->grCiselnik->GetColumn(0)->DisplayWidth(), 33);
        // Moves the width away from the descriptor's, so that the restore has something to undo.
        browser->SetClientWidth(450);
        browser->miObnovVelikost->Click();
        EXPECT_EQ(browser->ClientWidth(), ScalePixels(300));
        // The restore drops the saved 33 in favour of the descriptor's 60, scaled; the captions
        // must survive the columns being set anew.
        EXPECT_EQ(browser->grCiselnik->GetColumn(0)->DisplayWidth(), ScalePixels(60));
        EXPECT_EQ(browser->grCiselnik->GetColumn(0)->Title(), "Jednotka");
    });
}

TEST_F(CodeListBrowser, ADescriptorListLongerThanTheColumnsIsRefusedWithItsNumber) {
    // Pointers to the list and to the method that applies it let one loop check all four pairs.
    struct Case {
        const char* Name;
        TStringList TCiselnik::*List;
        void (TfZobrazeniCiselnikuA::*Apply)();
        int Error;
    } cases[] = {
        {"captions", &TCiselnik::Captions, &TfZobrazeniCiselnikuA::ApplyColumnCaptions, 21121},
        {"alignments", &TCiselnik::Alignments, &TfZobrazeniCiselnikuA::ApplyColumnAlignments, 21122},
        {"formats", &TCiselnik::DisplayFormats, &TfZobrazeniCiselnikuA::ApplyColumnFormats, 21123},
        {"widths", &TCiselnik::ColumnWidths, &TfZobrazeniCiselnikuA::ApplyColumnWidths, 21124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto units = Units();
        ASSERT_TRUE(Front->CreateBrowser(units.get()));
        TfZobrazeniCiselnikuA* browser = Browser();
        // Bound while the descriptor still fits, so the columns exist and the error can come only
        // from the single Apply call below.
        browser->BindList();
        TStringList& list = (*units).*c.List;
        // The units have two columns; a third entry is one too many even when it is empty.
        while (list.Count() < 3)
            list.Add("");
        EXPECT_EQ(ErrorCode([&] { (browser->*c.Apply)(); }), c.Error);
        EXPECT_TRUE(Front->CloseBrowser());
    }
}

TEST_F(CodeListBrowser, HiddenColumnsAndAlignmentsFollowTheDescriptor) {
    auto units = Units();
    // The spaces and the small letters are deliberate: the name must still match the column
    // NZKDMJ.
    units->HiddenColumns.Add(" nzkdmj ");
    // One entry for two columns is accepted; only a list longer than the columns is an error.
    units->Alignments.Add("right");
    ASSERT_TRUE(Front->CreateBrowser(units.get()));
    Browser()->BindList();
    EXPECT_TRUE(Browser()->grCiselnik->GetColumn(0)->Visible());
    // A hidden column keeps its place in the grid, so indexes and the saved widths do not shift.
    EXPECT_FALSE(Browser()->grCiselnik->GetColumn(1)->Visible());
    EXPECT_EQ(Browser()->grCiselnik->GetColumn(0)->Alignment(), taRightJustify);
}

// AD gets the series "01" in front unless a source table is named, as with AD001. OPJDU gets an
// ending chosen by the sign of the direction, which KDMJ ignores.
TEST_F(CodeListBrowser, CaptionCarriesThePeriodTheSeriesAndTheDirection) {
    struct Case {
        const char* Code;
        const char* From;
        int Direction;
        std::string Caption;
    } cases[] = {
        {"KDMJ", "", 1, "Jednotky"},
        {"AD", "", 1, "01 Jednotky"},
        {"OPJDU", "", 1, "Jednotky pro příjem"},
        {"OPJDU", "", -1, "Jednotky pro výdaj"},
        {"AD", "AD001", 1, "Jednotky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        auto units = Units();
        units->SetTableCode(c.Code);
        units->SetFromTable(c.From);
        units->SetDirection(c.Direction);
        ASSERT_TRUE(Front->CreateBrowser(units.get()));
        // The caption is composed when it is set, so the table code, source table and direction
        // have to be in the descriptor by now.
        Front->SetCaption("Jednotky");
        EXPECT_EQ(Browser()->Caption(), c.Caption);
        EXPECT_TRUE(Front->CloseBrowser());
    }
}

class BrowserWithoutRights : public CodeListBrowser {
protected:
    // Set in the constructor, because the test framework calls SetUp only after it and the rights
    // have to be refused from the start.
    BrowserWithoutRights() { GrantRights = false; }
};

TEST_F(BrowserWithoutRights, TheGridStaysEmptyAndTheEntryCommandsStayOff) {
    auto units = Units();
    // The descriptor permits every entry command, so the missing right alone can be what keeps
    // them off.
    units->SetAllowNew(1);
    units->SetAllowModify(1);
    units->SetAllowDelete(1);
    units->SetAllowDetail(1);
    Run(units.get(), "", [&] {
        TfZobrazeniCiselnikuA* browser = Browser();
        EXPECT_FALSE(browser->BrowseAllowed());
        EXPECT_TRUE(ShownCodes().empty());
        for (TMenuItem* item : {browser->miNOVA, browser->miOPRAVA, browser->miSMAZ, browser->miDETAIL})
            EXPECT_FALSE(item->Enabled()) << item->Name();
        // Detail asks the right too: the editor is not run.
        browser->miDETAILClick(browser);
        EXPECT_TRUE(Editors.Calls().empty());
    });
}

TEST_F(CodeListBrowser, TheEntryCommandsFollowTheDescriptorWithTheRight) {
    struct Case {
        std::uint8_t New, NewDisabled, Modify, Delete, Detail;
    } cases[] = {{1, 0, 1, 0, 1}, {1, 1, 0, 1, 0}, {0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        auto units = Units();
        units->SetAllowNew(c.New);
        units->SetNewDisabled(c.NewDisabled);
        units->SetAllowModify(c.Modify);
        units->SetAllowDelete(c.Delete);
        units->SetAllowDetail(c.Detail);
        ASSERT_TRUE(Front->CreateBrowser(units.get()));
        TfZobrazeniCiselnikuA* browser = Browser();
        browser->BindList();
        EXPECT_EQ(browser->miNOVA->Enabled(), c.New && !c.NewDisabled);
        EXPECT_EQ(browser->miOPRAVA->Enabled(), c.Modify != 0);
        EXPECT_EQ(browser->miSMAZ->Enabled(), c.Delete != 0);
        EXPECT_EQ(browser->miDETAIL->Enabled(), c.Detail != 0);
        EXPECT_TRUE(Front->CloseBrowser());
    }
}

TEST_F(CodeListBrowser, WidthsTooLongForTheStoreDoNotEscapeTheBrowsersEnd) {
    // A known empty value, so that the last check can tell whether anything was written.
    Layout(&IDG580, 657).SetAsString("");
    auto units = Units();
    std::string select = "KDMJ,NZKDMJ";
    // Eight aliased copies of the name column bring the list to ten columns.
    for (int i = 0; i < 8; ++i)
        select += ",NZKDMJ AS N" + std::to_string(i);
    units->SetSelectColumns(select);
    ASSERT_TRUE(Front->CreateBrowser(units.get()));
    TfZobrazeniCiselnikuA* browser = Browser();
    browser->BindList();
    ASSERT_EQ(browser->grCiselnik->ColumnCount(), 10);
    for (int i = 0; i < browser->grCiselnik->ColumnCount(); ++i)
        browser->grCiselnik->GetColumn(i)->SetDisplayWidth(1000000000 + i);
    // Ten widths of ten digits: more than the store keeps.
    EXPECT_NO_THROW(EXPECT_TRUE(Front->CloseBrowser()));
    // The ten widths with their nine separators make 109 characters. The store refuses them, the
    // close still reports success and the former value stays.
    EXPECT_EQ(Layout(&IDG580, 657).GetAsString(), "");
}

// The browser of the units under its calling edit with the search edit laid
// over that edit, as the screen shows it: saved as codelist-browser.png in
// the folder KEL_SCREENSHOT_DIR names (under a virtual X server).
TEST_F(CodeListBrowser, ScreenshotWithTheOverlayOpen) {
    auto units = Units();
    bool shown = false;
    // The test passes without the environment variable too; the picture is only an extra.
    Run(units.get(), "", [&] {
        Browser()->Overlay()->edCiselnik->SetText("");
        Type("k");
        Wait(300);
        shown = Browser()->Overlay()->Visible() && !ShownCodes().empty();
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR")) {
            // Window 0 stands for the whole screen, which brings the calling edit, the overlay and
            // the browser into one picture.
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            screen.toImage().save(QString::fromLocal8Bit(dir) + u"/codelist-browser.png"_qs);
        }
    });
    EXPECT_TRUE(shown);
}

}  // namespace
