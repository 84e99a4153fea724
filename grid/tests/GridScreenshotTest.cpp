// A picture of a draw grid as a user sees it: a title row and a fixed
// column, Czech texts, a selected range and the editor open on the current
// cell. Saved as grid.png in the folder KEL_SCREENSHOT_DIR names (under a
// virtual X server with QT_QPA_PLATFORM=xcb it is drawn by X11).
#include "GridTestKit.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace gridkit;

TEST(GridScreenshot, DrawGridWithEditorAndSelection) {
    GridForm Form(560, 260);
    Form.Form->SetCaption("Sklad");
    TProbeGrid* Grid = Form.AddGrid(6, 40, 560, 260);
    Grid->SetColWidths(0, 30);
    Grid->SetColWidths(1, 60);
    Grid->SetColWidths(2, 170);
    Grid->OnDrawCell = [Grid](TObject*, int ACol, int ARow, TRect Rect, TGridDrawState_) {
        DrawStoredText(Grid, ACol, ARow, Rect, {3, 4});
    };
    const char* Titles[] = {"", "Kód", "Název zboží", "Množství", "Cena Kč", "Sklad"};
    for (int C = 0; C < 6; ++C)
        Grid->SetCells(C, 0, Titles[C]);
    const char* Names[] = {"Příliš žluťoučký kůň", "Úpěl ďábelské ódy", "Šťavnaté třešně",
                           "Čerstvé rohlíky", "Žitný chléb", "Řeřicha v truhlíku"};
    const char* Stores[] = {"Hlavní", "Pobočka Brno", "Ústí"};
    for (int R = 1; R < 40; ++R) {
        Grid->SetCells(0, R, std::to_string(R));
        Grid->SetCells(1, R, "K" + std::to_string(1000 + R));
        Grid->SetCells(2, R, Names[R % 6]);
        Grid->SetCells(3, R, std::to_string(R * 7 % 50));
        Grid->SetCells(4, R, std::to_string(R * 13 % 900) + ",50");
        Grid->SetCells(5, R, Stores[R % 3]);
    }
    Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing, goRangeSelect, goColSizing});
    Grid->EditLimit = 40;
    Form.Activate();
    Grid->SetFocus();
    Pump();
    Grid->MoveCurrent(1, 3, true, true);
    Grid->MoveCurrent(2, 6, false, true);
    Grid->SetEditorMode(true);
    TypeText(" a la carte");
    Pump();

    TInplaceEdit_* Editor = Grid->InplaceEditor();
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(Editor->Visible());
    EXPECT_EQ(Grid->GetCells(2, 6), std::string(Names[0]) + " a la carte");
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 3, 2, 6}));

    auto Image = Form.Form->GetFormImage();
    testkit::TempDir Temp;
    Image->SaveToFile(Temp.File("grid.png").string());
    EXPECT_GT(std::filesystem::file_size(Temp.File("grid.png")), 2000u);
    if (const char* Dir = std::getenv("KEL_SCREENSHOT_DIR"))
        Image->SaveToFile(std::string(Dir) + "/grid.png");

    // The selected cells are highlighted; the editor covers the current cell.
    const TPoint Origin = Grid->ClientOrigin();
    const TPoint FormOrigin = Form.Form->ClientOrigin();
    const TRect Selected = Grid->CellRect(1, 4);
    EXPECT_EQ(Image->Canvas()->Pixel(Origin.X - FormOrigin.X + Selected.Right - 3,
                                     Origin.Y - FormOrigin.Y + Selected.Top + 3),
              ColorToRGB(clHighlight));
    const TRect Current = Grid->CellRect(2, 6);
    EXPECT_EQ(Editor->BoundsRect().Left, Current.Left);
    EXPECT_EQ(Editor->BoundsRect().Top, Current.Top);
}

}  // namespace
