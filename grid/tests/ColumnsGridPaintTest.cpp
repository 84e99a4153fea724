// What a columns grid draws, rendered into an image and read pixel by
// pixel, and the texts its cells hand to the drawing: row marks, titles,
// numbers fitted to their cells, the highlight of a selected row, and a
// screenshot of a whole grid.
#include "ColumnsTestKit.h"
#include "DialogRecorder.h"
#include "NumberDigits.h"
#include "TempDir.h"
#include "TextInk.h"

#include "ActionCode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace gridkit;

// Fixture that watches a grid in two ways: Drawn keeps what the grid hands to its text drawing,
// keyed by column and row, and Image keeps the pixels. Shoot renews both. It doesn't empty Drawn,
// so a cell that is no longer drawn keeps its old entry until a test clears the map.
class ColumnsPaint : public ::testing::Test {
protected:
    ColumnsPaint() {
        F.Lay({"KOD", "NAZEV", "CENA"});
        // A second control for the focus to go to. It takes the strip from 180 to 200 of the form,
        // so the grid, laid out at the full 200, is cut to 170 to keep off it.
        Other = new TEdit(F.Host.Form.get());
        Other->SetParent(F.Host.Form.get());
        Other->SetBounds(0, 180, 100, 20);
        Grid->SetHeight(170);
        // The handler changes nothing. It copies the text, alignment and rectangle at the moment
        // of drawing, and a later draw of the same cell overwrites the entry.
        Grid->OnBeforeWriteText = [this](TObject*, std::string& Text, const TRect& Rect, int ACol, int ARow, TCanvas*,
                                         TAlignment& Alignment) {
            Drawn[std::make_pair(ACol, ARow)] = {Text, Alignment, Rect};
        };
        F.Host.Activate();
        Grid->SetFocus();
        Pump();
    }
    // The repaint has to be pumped through before the picture is taken, so that both show the same
    // state. The picture is of the whole form while CellRect counts from the grid's client area,
    // so Offset keeps the distance between the two origins.
    void Shoot() {
        Grid->Invalidate();
        Pump();
        Image = F.Host.Form->GetFormImage();
        const TPoint Origin = Grid->ClientOrigin();
        const TPoint FormOrigin = F.Host.Form->ClientOrigin();
        Offset = {Origin.X - FormOrigin.X, Origin.Y - FormOrigin.Y};
    }
    // Takes the grid's client coordinates, the same ones CellRect gives. Image is null until the
    // first Shoot, so that must come first.
    TColor At(int X, int Y) const { return Image->Canvas()->Pixel(Offset.X + X, Offset.Y + Y); }
    struct Shown {
        std::string Text;
        TAlignment Alignment = taLeftJustify;
        TRect Rect;
    };
    // A cell without an entry gives "(not drawn)" with an empty rectangle, so a test can tell it
    // from a cell drawn with empty text.
    Shown Of(int ACol, int ARow) const {
        auto It = Drawn.find({ACol, ARow});
        return It == Drawn.end() ? Shown{"(not drawn)", taLeftJustify, TRect{}} : It->second;
    }
    // F must stay above Grid: members are initialised in the order they are declared, and Grid is
    // read out of F.
    ColumnsForm F{400, 200};
    TColumnsGrid* Grid = F.Grid;
    TEdit* Other;
    std::map<std::pair<int, int>, Shown> Drawn;
    TUniquePtr<TBitmap> Image;
    TPoint Offset;
};

TEST_F(ColumnsPaint, AMarkedRowShowsTheMarkAtTheRightOfItsIndicatorCell) {
    int Asked = 0;
    Grid->OnGetMark = [&](TObject*, int R, bool& Marked, int&) {
        ++Asked;
        Marked = R == 2;
    };
    Shoot();
    EXPECT_EQ(Asked, 0) << "an empty grid asks for no marks";
    F.Fill(3);
    // Both indicator cells get the same text, so its absence in row 2 can only come from the mark;
    // row 3 is the unmarked control.
    Grid->SetCells(0, 2, "x");
    Grid->SetCells(0, 3, "x");
    Shoot();
    EXPECT_GT(Asked, 0);
    const TRect Cell = Grid->CellRect(0, 2);
    // The mark is taken as 6 pixels wide and 11 high, 2 pixels from the cell's right edge and
    // centred in height. For a cell from 20 to 40, Top is (60 - 11) >> 1 = 24, and the middle line
    // is 5 below it, at 29.
    const int Left = Cell.Right - 6 - 2;
    const int Top = (Cell.Top + Cell.Bottom - 11) >> 1;
    for (int X = 0; X < 6; ++X)
        EXPECT_EQ(At(Left + X, Top + 5), clBlack) << "the middle line of the mark, pixel " << X;
    // clBtnFace is a system colour code, not a colour value, so it goes through ColorToRGB before
    // it can equal a pixel.
    EXPECT_EQ(At(Left, Top + 4), ColorToRGB(clBtnFace)) << "white is transparent";
    EXPECT_EQ(At(Left + 1, Top + 3), clBlack) << "the mark's upper arm";
    EXPECT_EQ(Drawn.count(std::make_pair(0, 2)), 0u) << "a marked indicator cell shows no text";
    EXPECT_EQ(Of(0, 3).Text, "x");
}

// A number too wide for its cell hands all its digits to the drawing, which
// shows the leading ones from the cell's left and marks the cut with an
// ellipsis; one that fits is drawn whole at the right.
TEST_F(ColumnsPaint, NumbersTooWideForTheirCellShowTheirLeadingDigitsAndAnEllipsis) {
    F.Fill(1);
    TGridGColumn* Cena = Grid->FindColumn("CENA");
    Cena->AdjustDisplayText = true;
    Cena->DataKind = dtFloat;
    Cena->SetAlignment(taRightJustify);
    // What the picture must show: the number at the right without an ellipsis, its first digits at
    // the left with one, or a cell so narrow that only the presence of ink is checked.
    enum TMark { Whole, Marked, OnlyTheMark };
    struct Case {
        const char* Name;
        int Width;
        const char* Value;
        const char* Shown;  // the column's format: two decimals
        // The alignment handed to the drawing, not the column's own: the column stays
        // right-aligned throughout, and a cut number is switched to the left so that its leading
        // digits are the ones kept.
        TAlignment Alignment;
        TMark Mark;
    };
    const Case Cases[] = {
        {"fits", 80, "1234,5", "1234,50", taRightJustify, Whole},
        {"cut", 60, "123456789012", "123456789012,00", taLeftJustify, Marked},
        {"narrower still", 12, "-123456789012", "-123456789012,00", taLeftJustify, OnlyTheMark},
    };
    for (const Case& C : Cases) {
        Cena->SetDisplayWidth(C.Width);
        Grid->SetCells(3, 1, C.Value);
        // Without this an entry left from the previous width could pass for the new one.
        Drawn.clear();
        Shoot();
        EXPECT_EQ(Of(3, 1).Text, C.Shown) << C.Name;
        EXPECT_EQ(Of(3, 1).Alignment, C.Alignment) << C.Name;
        const TRect Cell = Grid->CellRect(3, 1);
        // QRect takes a left, a top, a width and a height, here in the picture's coordinates,
        // hence the added Offset.
        const QRect Area(Offset.X + Cell.Left, Offset.Y + Cell.Top, Cell.Width(), Cell.Height());
        const QImage Picture = Image->Image();
        const QRect Ink = testkit::InkBounds(Picture, Area);
        // Stops the test here, since the distances below mean nothing without ink to measure.
        ASSERT_FALSE(Ink.isEmpty()) << C.Name;
        if (C.Mark == OnlyTheMark)
            continue;  // the dots alone: no digit has room
        EXPECT_EQ(testkit::EndsInEllipsis(Picture, Area), C.Mark == Marked) << C.Name;
        // The first digits are what shows of a cut number: ink at the left.
        if (C.Mark == Marked) {
            EXPECT_LT(Ink.left() - Area.left(), 6) << C.Name;
        } else {
            // "1234,50" leaves free space on its left in a cell of 80 pixels, so right-aligned ink
            // starts well inside; ink within 20 pixels would mean the text had gone to the left.
            EXPECT_GT(Ink.left() - Area.left(), 20) << C.Name;
        }
    }
    EXPECT_EQ(Of(3, 0).Alignment, taRightJustify) << "the title follows the column";
    Cena->WhiteSpaceZero = true;
    Grid->SetCells(3, 1, "0");
    Shoot();
    // The cell is still drawn, with an empty text; had the drawing been skipped, Of would give
    // "(not drawn)".
    EXPECT_EQ(Of(3, 1).Text, "");
}

// A column of every numeric kind of the column-kind dictionary, narrower than
// any of its values, shows 10^3 to 10^12, negative and with decimals,
// in its kind's format with every digit of the whole part: never an
// exponent, never "#".
TEST(ColumnsNumbers, EveryNumericKindShowsEveryDigitOfLargeValues) {
    // A kind the code-list setup does not list says so in a box as it is set.
    testkit::DialogRecorder Boxes;
    // Tall enough to have every value's row in view, because a row outside it wouldn't be drawn
    // and the check below would fail.
    ColumnsForm F(120, 1300);
    F.Lay({"CENA"});
    TColumnsGrid* Grid = F.Grid;
    const std::vector<std::string> Values = testkit::LargeNumbers();
    F.Fill(static_cast<int>(Values.size()));
    for (std::size_t R = 0; R < Values.size(); ++R)
        Grid->SetCells(Grid->FixedCols(), static_cast<int>(R) + 1, Values[R]);
    std::map<int, std::pair<std::string, TAlignment>> Drawn;
    Grid->OnBeforeWriteText = [&](TObject*, std::string& Text, const TRect&, int ACol, int ARow, TCanvas*,
                                  TAlignment& Alignment) {
        if (ACol == Grid->FixedCols())
            Drawn[ARow] = {Text, Alignment};
    };
    F.Host.Activate();
    TGridGColumn* Column = Grid->GetColumn(0);
    int Kinds = 0;
    for (int Ordinal = 0; Ordinal < ActionCodeTableCount; ++Ordinal) {
        TActionCodeInfo Info;
        const auto Kind = static_cast<TActionCode>(Ordinal);
        // Numeric kinds are picked by a range of the data type enumeration, so the test depends on
        // its order: a numeric type placed outside dtSmallint to dtDecimal would be passed over
        // silently.
        if (!GetActionCodeInfo(Kind, Info) || Info.DataType < dtSmallint || Info.DataType > dtDecimal)
            continue;
        ++Kinds;
        SCOPED_TRACE(std::string(EnumName(Kind)));
        Column->SetActionCode(Kind);
        // Set after the kind, so that both hold whatever the kind itself brings to the column.
        Column->AdjustDisplayText = true;
        Column->SetDisplayWidth(12);
        Drawn.clear();
        // Repaint draws at once, without waiting for the message loop, so Drawn is filled when the
        // loop below reads it.
        Grid->Repaint();
        for (std::size_t R = 0; R < Values.size(); ++R) {
            const std::string& Value = Values[R];
            const auto It = Drawn.find(static_cast<int>(R) + 1);
            ASSERT_NE(It, Drawn.end()) << Value << " not drawn";
            const std::string& Shown = It->second.first;
            // LostDigits names what is missing, and an empty result means nothing is. The
            // assertion ends the whole test at the first failure, with the kind given by the
            // trace.
            ASSERT_EQ(testkit::LostDigits(Value, Shown), "");
            ASSERT_EQ(It->second.second, taLeftJustify) << Value << " shown as " << Shown;
        }
    }
    // Keeps the test from passing on nothing, should the filter above skip the kinds it is meant
    // to cover.
    EXPECT_GT(Kinds, 800);
}

TEST_F(ColumnsPaint, ASelectedRowIsHighlightedOnlyWithTheFocusOrWhenAlwaysShown) {
    F.Fill(3);
    Grid->SetOptions(Grid->Options() + TGridOptions_{goRowSelect});
    Grid->SetRow(2);
    const TRect Cell = Grid->CellRect(2, 2);
    struct Case {
        const char* Name;
        bool Focused;
        bool AlwaysShown;
        TColor Expected;
    };
    const Case Cases[] = {
        {"focused", true, false, ColorToRGB(clHighlight)},
        {"another control has the focus", false, false, clWhite},
        {"always shown", false, true, ColorToRGB(clHighlight)},
    };
    for (const Case& C : Cases) {
        // The option is taken out first and put back only where the case wants it, so no case
        // inherits it from the one before.
        TGridOptions_ Options = Grid->Options() - TGridOptions_{goAlwaysShowSelection};
        if (C.AlwaysShown)
            Options = Options + TGridOptions_{goAlwaysShowSelection};
        Grid->SetOptions(Options);
        if (C.Focused)
            Grid->SetFocus();
        else
            Other->SetFocus();
        Shoot();
        // A point near the top right corner, clear of the left-aligned text, shows the row's
        // background.
        EXPECT_EQ(At(Cell.Right - 3, Cell.Top + 3), C.Expected) << C.Name;
    }
}

TEST_F(ColumnsPaint, DataLinesFollowTheBackground) {
    F.Fill(2);
    struct Case {
        const char* Name;
        TColor Back;
        TColor Line;
    };
    // The line has to differ from what it is drawn on: the silver that parts white cells would
    // vanish on a silver grid, which gets the darker grey.
    const Case Cases[] = {{"white", clWhite, 0xC0C0C0}, {"silver", 0xC0C0C0, 0x808080}};
    const TRect Cell = Grid->CellRect(2, 1);
    for (const Case& C : Cases) {
        Grid->SetColor(C.Back);
        Shoot();
        // Right and Bottom are the first pixels past the cell, where the lines run. The step of 5
        // along each line keeps the reading away from the corner where they cross.
        EXPECT_EQ(At(Cell.Right, Cell.Top + 5), C.Line) << C.Name << ": vertical";
        EXPECT_EQ(At(Cell.Left + 5, Cell.Bottom), C.Line) << C.Name << ": horizontal";
    }
}

TEST_F(ColumnsPaint, TheLongColumnsTextRunsOnOverEmptyNeighbours) {
    F.Fill(2);
    TGridGColumn* Kod = Grid->FindColumn("KOD");
    EXPECT_EQ(Grid->LongColumn(), nullptr);
    Kod->SetLong(true);
    ASSERT_EQ(Grid->LongColumn(), Kod);
    Grid->SetCells(1, 1, "Příliš žluťoučký kůň úpěl ďábelské ódy");
    Grid->SetCells(2, 1, "");
    Grid->SetCells(3, 1, "");
    // Row 2 keeps the "NAZEV2" that Fill wrote beside it, so the same long text has no room to run
    // on.
    Grid->SetCells(1, 2, "Příliš žluťoučký kůň úpěl ďábelské ódy");
    Shoot();
    EXPECT_EQ(Of(1, 1).Rect.Right, Grid->CellRect(3, 1).Right) << "over both empty neighbours";
    EXPECT_EQ(Of(1, 2).Rect.Right, Grid->CellRect(1, 2).Right) << "a filled neighbour stops it";
    EXPECT_EQ(Of(2, 1).Rect.Right - Of(2, 1).Rect.Left, 0) << "a covered cell draws into nothing";
}

TEST(ColumnsScreenshot, TitlesIndicatorMarksAndASelectedRow) {
    ColumnsForm F(520, 240);
    F.Host.Form->SetCaption("Ceník");
    TColumnsGrid* Grid = F.Grid;
    Grid->SetFixColWidth(14);
    F.Lay({"KOD", "NAZEV", "MNOZ", "CENA", "SKLAD"});
    const char* Titles[] = {"Kód", "Název zboží", "Množství", "Cena Kč", "Sklad"};
    const int Widths[] = {60, 170, 70, 80, 100};
    // GetColumn counts the data columns from 0, while cells count the indicator column too:
    // GetColumn(2) is cell column 3.
    for (int I = 0; I < 5; ++I) {
        Grid->GetColumn(I)->SetTitle(Titles[I]);
        Grid->GetColumn(I)->SetDisplayWidth(Widths[I]);
    }
    Grid->GetColumn(2)->SetAlignment(taRightJustify);
    Grid->GetColumn(3)->SetAlignment(taRightJustify);
    const char* Names[] = {"Příliš žluťoučký kůň", "Úpěl ďábelské ódy", "Šťavnaté třešně", "Čerstvé rohlíky",
                           "Žitný chléb", "Řeřicha v truhlíku"};
    const char* Stores[] = {"Hlavní", "Pobočka Brno", "Ústí"};
    F.Fill(20);
    for (int R = 1; R <= 20; ++R) {
        Grid->SetCells(1, R, "K" + std::to_string(1000 + R));
        // The values come from the row number, so each run draws the same picture. Row 5 gets
        // "K1005", Names[5], 5 * 7 % 50 = 35, "65,50" and Stores[2].
        Grid->SetCells(2, R, Names[R % 6]);
        Grid->SetCells(3, R, std::to_string(R * 7 % 50));
        Grid->SetCells(4, R, std::to_string(R * 13 % 900) + ",50");
        Grid->SetCells(5, R, Stores[R % 3]);
    }
    Grid->OnSetMark = [](TObject*, int, int) {};
    Grid->OnGetMark = [](TObject*, int R, bool& Marked, int&) { Marked = R == 2 || R == 3 || R == 7; };
    Grid->SetOptions(Grid->Options() + TGridOptions_{goRowSelect});
    F.Host.Activate();
    Grid->SetFocus();
    // Not one of the marked rows 2, 3 and 7, so the highlight and the marks appear apart.
    Grid->SetRow(5);
    Pump();

    auto Image = F.Host.Form->GetFormImage();
    testkit::TempDir Temp;
    Image->SaveToFile(Temp.File("columns.png").string());
    EXPECT_GT(std::filesystem::file_size(Temp.File("columns.png")), 2000u);
    // With the variable set, a copy of the picture also goes to that directory to be looked at;
    // the checks don't depend on it.
    if (const char* Dir = std::getenv("KEL_SCREENSHOT_DIR"))
        Image->SaveToFile(std::string(Dir) + "/columns.png");
    const TPoint Origin = Grid->ClientOrigin();
    const TPoint FormOrigin = F.Host.Form->ClientOrigin();
    const TRect Selected = Grid->CellRect(3, 5);
    // Column 3 is right-aligned, so a point by its left edge falls on the highlight and not on a
    // digit.
    EXPECT_EQ(Image->Canvas()->Pixel(Origin.X - FormOrigin.X + Selected.Left + 3,
                                     Origin.Y - FormOrigin.Y + Selected.Bottom - 2),
              ColorToRGB(clHighlight));
    EXPECT_EQ(Grid->GetCells(2, 0), "Název zboží");
}

}  // namespace
