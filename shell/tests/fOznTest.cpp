// The two screens of the row marking on the work database: the mark types
// screen with its phases, its catalogue rows and its saves, and the row
// marks screen with the marks of one row.

#include "fOznList.h"
#include "fOznType.h"

#include "CGDbGrid.h"
#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "DialogRecorder.h"
#include "Graphics.h"
#include "GridTestKit.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "ImgList.h"
#include "HtmlHelp.h"
#include "KelSpeedButton.h"
#include "GuiDriver.h"
#include "StdCtrls.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cOzn.h"
#include "uCfgDef_params.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testkit;

std::string Catalogue() { return WorkTable("SEOZ"); }
std::string MarkedTable() { return WorkTable("SKLKARS", 1); }

int CatalogueCount(const std::string& RD) {
    return std::stoi(WorkRows("SELECT COUNT(*) FROM " + Catalogue() + " WHERE NZTB = '" + MarkedTable() +
                              "' AND RD = '" + RD + "'"));
}

// The texts of one grid column over the data rows.
std::vector<std::string> ColumnTexts(TColumnsGrid* Grid, int Column) {
    std::vector<std::string> Texts;
    for (int Row = Grid->FixedRows(); Row < Grid->RowCount(); ++Row)
        Texts.push_back(Grid->GetCells(Grid->FixedCols() + Column, Row));
    return Texts;
}

// The glyph the grid's mark hook gives a row; -1 for none.
int GlyphOf(TColumnsGrid* Grid, int Row) {
    bool Marked = false;
    int Image = -1;
    Grid->OnGetMark(Grid, Row, Marked, Image);
    return Marked ? Image : -1;
}

class MarkScreens : public WorkContextTest {
protected:
    void SetUp() override {
        WorkContextTest::SetUp();
        Ozn = CreateUnique<TOzn>(nullptr);
    }
    void TearDown() override {
        // The catalogue of the series the tests make anew.
        WorkExec("DELETE FROM " + Catalogue() + " WHERE RD IN ('77', '78')");
        WorkExec("DELETE FROM " + Catalogue() + " WHERE RD = '01' AND CSOZ >= 10");
        Ozn.reset();
        WorkContextTest::TearDown();
    }
    // The mark types screen shown (not modally) for the stock cards.
    TUniquePtr<TfrmOznType> ShowTypes(const std::string& RD, int& Mark) {
        TUniquePtr<TfrmOznType> Form(
            Create<TfrmOznType>(nullptr, MarkedTable(), RD, 24, TOzn::kMarkCount, Ozn->Images(), &Mark));
        Form->Show();
        return Form;
    }
    TUniquePtr<TOzn> Ozn;
};

// A table and series without catalogue rows gets all sixteen, nameless and
// without owner, listed with their glyphs in mark order.
TEST_F(MarkScreens, TypesOfANewSeriesAreCreated) {
    int Mark = 6;
    auto Form = ShowTypes("77", Mark);
    ASSERT_EQ(CatalogueCount("77"), 16);
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM " + Catalogue() + " WHERE RD = '77' AND (NZOZ IS NOT NULL OR "
                       "VLOZ IS NOT NULL)"),
              "0");
    std::vector<std::string> Numbers;
    for (int n = 0; n < 16; ++n)
        Numbers.push_back(std::to_string(n));
    EXPECT_EQ(ColumnTexts(Form->Grid, 0), Numbers);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(GlyphOf(Form->Grid, Form->Grid->FixedRows() + n), n);
    EXPECT_EQ(Form->CurrentRecord(), 6) << "the caller's mark is the selected row";
    EXPECT_EQ(Form->Caption(), "Označování");
    EXPECT_EQ(Form->Width(), 294);
    EXPECT_EQ(Form->Height(), 398);
}

// Missing numbers are created whichever numbers the catalogue holds: a row
// of another number than those below the count leaves no gap.
TEST_F(MarkScreens, TypesFillTheGapsOfTheCatalogue) {
    const struct {
        const char* What;
        std::vector<std::string> Statements;
    } Cases[] = {
        {"marks 0 to 9", {}},
        {"marks 0 to 8 and 12",
         {"DELETE FROM " + Catalogue() + " WHERE RD = '01' AND CSOZ = 9",
          "INSERT INTO " + Catalogue() + " (NZTB, RD, CSOZ, NZOZ) VALUES ('" + MarkedTable() + "', '01', 12, 'Dvanáct')"}},
    };
    for (const auto& c : Cases) {
        for (const std::string& Statement : c.Statements)
            WorkExec(Statement);
        int Mark = 0;
        auto Form = ShowTypes("01", Mark);
        EXPECT_EQ(CatalogueCount("01"), 16) << c.What;
        EXPECT_EQ(ColumnTexts(Form->Grid, 0).size(), 16u) << c.What;
        EXPECT_EQ(WorkRows("SELECT NZOZ FROM " + Catalogue() + " WHERE RD = '01' AND CSOZ = 3"), "Výběr 3")
            << "an existing mark keeps its name";
        WorkExec("DELETE FROM " + Catalogue() + " WHERE RD = '01' AND CSOZ >= 9");
        for (int n = 9; n < 10; ++n)
            WorkExec("INSERT INTO " + Catalogue() + " (NZTB, RD, CSOZ, NZOZ) VALUES ('" + MarkedTable() + "', '01', " +
                     std::to_string(n) + ", 'Výběr " + std::to_string(n) + "')");
    }
}

TEST_F(MarkScreens, MoreCatalogueRowsThanMarksEndTheShow) {
    WorkExec("INSERT INTO " + Catalogue() + " (NZTB, RD, CSOZ) VALUES ('" + MarkedTable() + "', '80', 16)");
    int Mark = 0;
    try {
        ShowTypes("80", Mark);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Error počtu označování");
    }
    try {
        int Unchanged = 0;
        ShowOznList(MarkedTable(), "80", "1", 24, TOzn::kMarkCount, Ozn->Images(), Unchanged);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Error počtu označování");
    }
    WorkExec("DELETE FROM " + Catalogue() + " WHERE RD = '80' AND CSOZ = 16");
}

// The owners: names through the outer join, the edit button only for a
// mark of nobody or of the current user.
TEST_F(MarkScreens, TypesShowOwnersAndLockOthersMarks) {
    int Mark = 0;
    auto Form = ShowTypes("80", Mark);
    const std::vector<std::string> Owners = ColumnTexts(Form->Grid, 2);
    ASSERT_EQ(Owners.size(), 16u);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(Owners[static_cast<std::size_t>(n)],
                  n == kNovakMark ? "Novák" : n == kAdminMark ? "Správce" : "")
            << n;
    const struct {
        int Record;
        bool Editable;
        bool Blocked;
    } Cases[] = {{0, true, false}, {kNovakMark, false, true}, {kAdminMark, true, true}};
    for (const auto& c : Cases) {
        Form->Grid->SetRow(Form->Grid->FixedRows() + c.Record);
        Form->ButtonClick(Form->Grid);  // picks: the form stays open only for the test
        EXPECT_EQ(Form->btnOprava->Enabled(), c.Editable) << c.Record;
        EXPECT_EQ(Form->chkVLOZ->Checked(), c.Blocked) << c.Record;
        EXPECT_EQ(Mark, c.Record);
        EXPECT_EQ(Form->ModalResult(), mrOk);
        Form->SetModalResult(0);
    }
}

// Edited values are stored by OK and by leaving for the list; Storno
// leaves the edit without them, and a second Storno closes.
TEST_F(MarkScreens, EditSavesAndStornoDiscards) {
    int Mark = 1;
    auto Form = ShowTypes("80", Mark);
    Form->ButtonClick(Form->btnOprava);
    EXPECT_EQ(Form->Phase(), 1);
    EXPECT_EQ(Form->TabSheet->ActivePage(), Form->pgDetail);
    EXPECT_FALSE(Form->edNZOZ->ReadOnly());
    Form->edNZOZ->SetText("Vyřadit");
    Form->chkVLOZ->SetChecked(true);
    Form->ButtonClick(Form->btnOk);
    EXPECT_EQ(Form->ModalResult(), 0) << "OK from the edit saves and stays";
    EXPECT_EQ(Form->Phase(), 0);
    EXPECT_EQ(WorkRows("SELECT NZOZ, VLOZ FROM " + Catalogue() + " WHERE RD = '80' AND CSOZ = 1"),
              "Vyřadit," + std::to_string(kAdminUser));
    EXPECT_EQ(Form->Grid->GetCells(Form->Grid->FixedCols() + 2, Form->Grid->FixedRows() + 1), "Správce");
    EXPECT_EQ(Form->CurrentRecord(), 1);

    Form->ButtonClick(Form->btnOprava);
    Form->chkVLOZ->SetChecked(false);
    Form->TabSheet->SetActivePage(Form->pgSeznam);
    Form->TabSheet->OnChange(Form->TabSheet);
    EXPECT_EQ(Form->Phase(), 0);
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM " + Catalogue() + " WHERE RD = '80' AND CSOZ = 1 AND VLOZ IS NULL"), "1")
        << "the owner is cleared with NULL";

    Form->ButtonClick(Form->btnOprava);
    Form->edNZOZ->SetText("Zahodit");
    Form->chkVLOZ->SetChecked(true);
    Form->ButtonClick(Form->btnStorno);
    EXPECT_EQ(Form->Phase(), 0);
    EXPECT_EQ(Form->ModalResult(), 0) << "the first Storno only leaves the edit";
    EXPECT_EQ(WorkRows("SELECT NZOZ, VLOZ FROM " + Catalogue() + " WHERE RD = '80' AND CSOZ = 1"), "Vyřadit,");
    EXPECT_EQ(Form->edNZOZ->Text(), "Vyřadit");
    EXPECT_FALSE(Form->chkVLOZ->Checked());
    Form->ButtonClick(Form->btnStorno);
    EXPECT_EQ(Form->ModalResult(), mrCancel);
    EXPECT_EQ(Mark, 1) << "the caller's mark changes only by a pick";
    WorkExec("UPDATE " + Catalogue() + " SET NZOZ = 'Značka 1' WHERE RD = '80' AND CSOZ = 1");
}

// The list's grid fetches its record 180 ms after a move; a button pressed
// before that still acts on the mark the user sees highlighted, and once
// the time is over the detail follows the list by itself.
TEST_F(MarkScreens, TypesActOnTheHighlightedMark) {
    const auto NameOf = [](int Mark) {
        return WorkRows("SELECT NZOZ FROM " + Catalogue() + " WHERE RD = '80' AND CSOZ = " + std::to_string(Mark));
    };
    const std::string FirstName = NameOf(0);
    const std::string FifthName = NameOf(5);
    int Mark = 0;
    auto Form = ShowTypes("80", Mark);
    testkit::ShowActive(Form.get());
    Form->Grid->SetFocus();
    for (int i = 0; i < 5; ++i)
        testkit::KeyClick(Qt::Key_Down);
    ASSERT_EQ(Form->Grid->GridRowToRecNo(Form->Grid->Row()), 5);
    ASSERT_TRUE(Form->Grid->FeedbackPending()) << "the query has not followed yet";
    Form->btnOprava->Click();
    EXPECT_EQ(Form->lblCSOZ->Caption(), "5");
    EXPECT_EQ(Form->edNZOZ->Text(), FifthName);
    Form->edNZOZ->SetText("Pátá");
    Form->btnOk->Click();
    EXPECT_EQ(NameOf(5), "Pátá");
    EXPECT_EQ(NameOf(0), FirstName) << "the mark the query stood on keeps its name";
    WorkExec("UPDATE " + Catalogue() + " SET NZOZ = '" + FifthName + "' WHERE RD = '80' AND CSOZ = 5");

    Form->Grid->SetFocus();
    testkit::KeyClick(Qt::Key_Up);
    testkit::KeyClick(Qt::Key_Up);
    gridkit::Pump(400);
    EXPECT_FALSE(Form->Grid->FeedbackPending());
    EXPECT_EQ(Form->lblCSOZ->Caption(), "3") << "the detail followed the list";
    EXPECT_EQ(Form->CurrentRecord(), 3);
    testkit::KeyClick(Qt::Key_Down);
    Form->btnOk->Click();
    EXPECT_EQ(Mark, 4) << "OK picks the highlighted mark at once";
    EXPECT_EQ(Form->ModalResult(), mrOk);
}

TEST_F(MarkScreens, MarkedFilterNamesTheRowsMarks) {
    const struct {
        std::string RowMarks;
        const char* Filter;
    } Cases[] = {
        {"0010000000000001", " AND ( CSOZ=2 OR CSOZ=15) "},
        {"1000000000000000", " AND ( CSOZ=0) "},
        {"", " AND CSOZ=-1 "},
        {"0000000000000000", " AND CSOZ=-1 "},
        {"00000000000000001", " AND ( CSOZ=16) "},  // beyond the sixteen marks
    };
    for (const auto& c : Cases)
        EXPECT_EQ(TfrmOznList::MarkedFilter(c.RowMarks), c.Filter) << c.RowMarks;
}

// The row marks screen lists the marks of the row with their own glyphs
// and owners; a row without marks lists none.
TEST_F(MarkScreens, RowMarksListTheMarksOfTheRow) {
    const struct {
        const char* RowMarks;
        std::vector<std::string> Numbers;
        std::vector<std::string> Owners;
    } Cases[] = {
        {"0010000000000001", {"2", "15"}, {"", ""}},
        {"0001010000000000", {"3", "5"}, {"Novák", "Správce"}},
        {"", {}, {}},
        {"0000000000000000000001", {}, {}},
    };
    for (const auto& c : Cases) {
        const int Mark = 0;
        TUniquePtr<TfrmOznList> Form(Create<TfrmOznList>(nullptr, c.RowMarks, MarkedTable(), "80", 24,
                                                         TOzn::kMarkCount, Ozn->Images(), &Mark));
        Form->Show();
        TColumnsGrid* Grid = Form->Grid;
        const std::vector<std::string> Numbers = ColumnTexts(Grid, 0);
        const bool Empty = c.Numbers.empty();
        EXPECT_EQ(Empty ? std::vector<std::string>{""} : Numbers, Empty ? Numbers : c.Numbers) << c.RowMarks;
        if (Empty)
            continue;
        EXPECT_EQ(ColumnTexts(Grid, 2), c.Owners);
        for (std::size_t i = 0; i < c.Numbers.size(); ++i)
            EXPECT_EQ(GlyphOf(Grid, Grid->FixedRows() + static_cast<int>(i)), std::stoi(c.Numbers[i]));
        EXPECT_EQ(Form->Caption(), "Přehled označení označujících řádek");
        Form->btnStorno->Click();
        EXPECT_EQ(Form->ModalResult(), mrCancel);
    }
}

TEST_F(MarkScreens, RowMarksCreateMissingCatalogueRows) {
    const int Mark = 0;
    TUniquePtr<TfrmOznList> Form(
        Create<TfrmOznList>(nullptr, "01", MarkedTable(), "78", 24, TOzn::kMarkCount, Ozn->Images(), &Mark));
    Form->Show();
    EXPECT_EQ(CatalogueCount("78"), 16);
    EXPECT_EQ(ColumnTexts(Form->Grid, 0), std::vector<std::string>{"1"});
}

// The screen as the user sees it, with the sixteen glyphs in the indicator
// column; saved as ozntype.png where KEL_SCREENSHOT_DIR names a folder.
TEST_F(MarkScreens, TypesScreenshotShowsTheGlyphs) {
    int Mark = kNovakMark;
    auto Form = ShowTypes("80", Mark);
    Form->SetLeft(40);
    Form->SetTop(40);
    auto Image = Form->GetFormImage();
    if (const char* Dir = std::getenv("KEL_SCREENSHOT_DIR"))
        Image->SaveToFile(std::string(Dir) + "/ozntype.png");
    // Each glyph's colour stands in the indicator cell of its row.
    const TPoint Client = Form->ClientToScreen({0, 0});
    const TPoint GridAt = Form->Grid->ClientToScreen({0, 0});
    int Found = 0;
    const int LastInSight = Form->Grid->TopRow() + Form->Grid->VisibleRowCount() - 1;
    for (int n = 0; n < 16 && Form->Grid->FixedRows() + n <= LastInSight; ++n) {
        const TRect Cell = Form->Grid->CellRect(0, Form->Grid->FixedRows() + n);
        TBitmap Glyph;
        Ozn->Images()->GetBitmap(n, &Glyph);
        const TColor Ink = Glyph.Canvas()->Pixel(1, 4);
        bool Seen = false;
        for (int y = Cell.Top; y < Cell.Bottom && !Seen; ++y)
            for (int x = Cell.Left; x < Cell.Right && !Seen; ++x)
                Seen = Image->Canvas()->Pixel(GridAt.X - Client.X + x, GridAt.Y - Client.Y + y) == Ink;
        EXPECT_TRUE(Seen) << "glyph " << n;
        ++Found;
    }
    EXPECT_GE(Found, 10) << "most of the list is in sight";

    // The detail of the administrator's own mark, open for editing; saved
    // as ozntypedetail.png.
    Form->Grid->SetRow(Form->Grid->FixedRows() + kAdminMark);
    Form->btnOprava->Click();
    ASSERT_EQ(Form->Phase(), 1);
    EXPECT_EQ(Form->lblCSOZ->Caption(), std::to_string(kAdminMark));
    EXPECT_EQ(Form->edNZOZ->Text(), "Značka " + std::to_string(kAdminMark));
    EXPECT_TRUE(Form->chkVLOZ->Checked());
    EXPECT_FALSE(Form->edNZOZ->ReadOnly());
    if (const char* Dir = std::getenv("KEL_SCREENSHOT_DIR"))
        Form->GetFormImage()->SaveToFile(std::string(Dir) + "/ozntypedetail.png");
    Form->btnStorno->Click();
}

// The row marks screen of a row with four marks, two of them owned, each
// listed with its own glyph; saved as oznlist.png where KEL_SCREENSHOT_DIR
// names a folder.
TEST_F(MarkScreens, RowMarksScreenshotShowsTheRowsGlyphs) {
    const int Mark = 2;
    TUniquePtr<TfrmOznList> Form(Create<TfrmOznList>(nullptr, "0011010000000001", MarkedTable(), "80", 24,
                                                     TOzn::kMarkCount, Ozn->Images(), &Mark));
    Form->SetLeft(40);
    Form->SetTop(40);
    testkit::ShowActive(Form.get());
    auto Image = Form->GetFormImage();
    if (const char* Dir = std::getenv("KEL_SCREENSHOT_DIR"))
        Image->SaveToFile(std::string(Dir) + "/oznlist.png");
    TGDbGrid* Grid = Form->Grid;
    ASSERT_EQ(ColumnTexts(Grid, 0), (std::vector<std::string>{"2", "3", "5", "15"}));
    const TPoint Client = Form->ClientToScreen({0, 0});
    const TPoint GridAt = Grid->ClientToScreen({0, 0});
    const int Listed[] = {2, 3, 5, 15};
    for (int i = 0; i < 4; ++i) {
        const TRect Cell = Grid->CellRect(0, Grid->FixedRows() + i);
        // The ink of the row's own glyph, and of the glyph of its place in the list.
        const auto Painted = [&](int Glyph) {
            TBitmap Picture;
            Ozn->Images()->GetBitmap(Glyph, &Picture);
            const TColor Ink = Picture.Canvas()->Pixel(1, 4);
            for (int y = Cell.Top; y < Cell.Bottom; ++y)
                for (int x = Cell.Left; x < Cell.Right; ++x)
                    if (Image->Canvas()->Pixel(GridAt.X - Client.X + x, GridAt.Y - Client.Y + y) == Ink)
                        return true;
            return false;
        };
        EXPECT_TRUE(Painted(Listed[i])) << "glyph " << Listed[i];
        EXPECT_FALSE(Painted(i)) << "row " << i << " shows the glyph of its mark, not of its place";
    }
}

// Both screens are module windows of screen number 112 with help topics of
// their own, reached by F1 and by the help button.
TEST_F(MarkScreens, ScreensAreModuleWindowsWithTheirHelpTopics) {
    testkit::ScopedWorkContext level({.Level = 8});
    int Mark = 0;
    const int NoMark = 0;
    const struct {
        const char* Name;
        const char* Topic;
        std::function<TFrmBase*()> Make;
        std::function<TKelSpeedButton*(TFrmBase*)> Help;
    } Cases[] = {
        {"mark types", "/bryhelp/317.htm",
         [&] { return Create<TfrmOznType>(nullptr, MarkedTable(), "80", 24, TOzn::kMarkCount, Ozn->Images(), &Mark); },
         [](TFrmBase* Form) { return static_cast<TfrmOznType*>(Form)->btnHelp; }},
        {"row marks", "/bryhelp/468.htm",
         [&] {
             return Create<TfrmOznList>(nullptr, "01", MarkedTable(), "80", 24, TOzn::kMarkCount, Ozn->Images(),
                                        &NoMark);
         },
         [](TFrmBase* Form) { return static_cast<TfrmOznList*>(Form)->btnHelp; }},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        TUniquePtr<TFrmBase> Form(c.Make());
        EXPECT_EQ(Form->Idm(), 112);
        testkit::DialogRecorder Boxes;
        CloseHelpWindow();
        testkit::ShowActive(Form.get());
        testkit::KeyClick(Qt::Key_F1);
        ASSERT_TRUE(HelpWindowShown());
        const std::string Page = HelpWindowPage();
        EXPECT_EQ(Page.substr(Page.size() - std::string(c.Topic).size()), c.Topic);
        CloseHelpWindow();
        c.Help(Form.get())->Click();
        EXPECT_TRUE(HelpWindowShown()) << "the help button";
        EXPECT_TRUE(Boxes.Boxes().empty()) << "the topic exists";
        CloseHelpWindow();
    }
}

// The screens remember where they were, each under its help topic.
TEST_F(MarkScreens, ScreensKeepTheirPlaceInTheConfiguration) {
    testkit::ScopedWorkContext level({.Level = 11});
    const auto Stored = [](int Id) { return Config()->Param(&IDG74, Id, "", 0, "", "").GetAsString(); };
    const auto Store = [](int Id, const std::string& Value) {
        Config()->Param(&IDG74, Id, "", 0, "", "").SetAsString(Value);
    };
    const int NoMark = 0;
    int TypesMark = 0;
    const struct {
        const char* Name;
        int Id;
        std::function<TFrmBase*()> Make;
        int Width;
        int Height;
    } Cases[] = {
        {"mark types", 317,
         [&] {
             return Create<TfrmOznType>(nullptr, MarkedTable(), "80", 24, TOzn::kMarkCount, Ozn->Images(),
                                        &TypesMark);
         },
         294, 398},
        {"row marks", 468,
         [&] {
             return Create<TfrmOznList>(nullptr, "01", MarkedTable(), "80", 24, TOzn::kMarkCount, Ozn->Images(),
                                        &NoMark);
         },
         297, 350},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        Store(c.Id, "30,40," + std::to_string(c.Width) + "," + std::to_string(c.Height));
        {
            TUniquePtr<TFrmBase> Form(c.Make());
            EXPECT_EQ(Form->BoundsRect(), Bounds(30, 40, c.Width, c.Height));
            Form->SetBounds(50, 60, c.Width, c.Height);
        }
        EXPECT_EQ(Stored(c.Id).substr(0, 6), "50,60,") << Stored(c.Id);
        Store(c.Id, "");
    }
}

// Enter on the list picks the mark, Enter in the edit moves on, Ctrl+Enter
// clicks OK once through the base form, Esc leaves the edit and then closes.
TEST_F(MarkScreens, TypesTakeTheKeysOfModuleWindows) {
    int Mark = 0;
    auto Form = ShowTypes("80", Mark);
    testkit::ShowActive(Form.get());
    int OkClicks = 0;
    const auto Ok = Form->btnOk->OnClick;
    Form->btnOk->OnClick = [&](TObject* Sender) {
        ++OkClicks;
        Ok(Sender);
    };

    Form->Grid->SetFocus();
    Form->Grid->SetRow(Form->Grid->FixedRows() + 4);
    testkit::ProcessEvents();
    testkit::KeyClick(Qt::Key_Return);
    EXPECT_EQ(Form->ModalResult(), mrOk) << "Enter on the list";
    EXPECT_EQ(Mark, 4);
    Form->SetModalResult(0);

    Form->Grid->SetRow(Form->Grid->FixedRows() + 6);
    testkit::KeyClick(Qt::Key_Return, testkit::ModCtrl);
    EXPECT_EQ(OkClicks, 1);
    EXPECT_EQ(Mark, 6);
    EXPECT_EQ(Form->ModalResult(), mrOk);
    Form->SetModalResult(0);

    Form->ButtonClick(Form->btnOprava);
    Form->edNZOZ->SetFocus();
    testkit::ProcessEvents();
    testkit::KeyClick(Qt::Key_Return);
    EXPECT_EQ(Form->ActiveControl(), Form->chkVLOZ) << "Enter in the edit moves on";
    EXPECT_EQ(Form->ModalResult(), 0);
    EXPECT_EQ(Form->Phase(), 1);
    testkit::KeyClick(Qt::Key_Escape);
    EXPECT_EQ(Form->Phase(), 0);
    EXPECT_EQ(Form->ModalResult(), 0) << "Esc leaves the edit first";
    testkit::KeyClick(Qt::Key_Escape);
    EXPECT_EQ(Form->ModalResult(), mrCancel);
    EXPECT_EQ(Mark, 6);
}

TEST_F(MarkScreens, RowMarksCloseOnEsc) {
    const int Mark = 0;
    TUniquePtr<TfrmOznList> Form(
        Create<TfrmOznList>(nullptr, "01", MarkedTable(), "80", 24, TOzn::kMarkCount, Ozn->Images(), &Mark));
    testkit::ShowActive(Form.get());
    testkit::KeyClick(Qt::Key_Escape);
    EXPECT_EQ(Form->ModalResult(), mrCancel);
}

}  // namespace
