// The row types of the list of document-kind rows: by its TPZNDC cell a row
// shows its code, its name and its parent, or draws them empty, and names
// of types 1 and 2 stand out in bold and colour off the current row.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "Graphics.h"
#include "Grids__gcolumn.h"
#include "fCisZobr.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>
#include <qnamespace.h>

namespace {

using namespace browserkit;

class RowTypes : public BrowserTest {
protected:
    static void SetUpTestSuite() {
        testkit::RenewWorkDatabase();
        const char* types[] = {"0", "1", "2", "4", "-4", "3"};
        int n = 0;
        for (const char* type : types) {
            ++n;
            testkit::WorkExec("INSERT INTO KDDC (KDDC, NZKDDC, TPZNDC) VALUES ('R" + std::to_string(n) + "', 'řádek " +
                              std::to_string(n) + "', '" + type + "')");
        }
    }
};

TEST_F(RowTypes, EachTypeDrawsItsCells) {
    auto rows = std::make_unique<TCiselnik>();
    rows->SetTableCode("KDDC");
    rows->SetSelectColumns("KDDC,NZKDDC,TPZNDC");
    rows->SetTableTemplate("KDDC#");
    rows->SetOrderBy("KDDC");
    rows->SetOrderDirection("ASC");
    rows->SetNoSavedLayout(1);
    // The rights map names no module for the list: granted here.
    TfZobrazeniCiselnikuA* browser = ShowGranted(rows.get());
    TGDbGrid* grid = browser->grCiselnik;
    ASSERT_EQ(grid->ColumnCount(), 3);
    // The last row (of the ordinary type) current, the others drawn off it.
    Key(Qt::Key_End, 2);
    struct Case {
        const char* Code;
        bool CodeDrawn, NameDrawn;
        bool Bold;
        TColor Colour;  // of the name off the current row
    } cases[] = {
        {"R1", false, false, false, clBlack}, {"R2", false, true, true, clBlue},
        {"R3", false, true, true, static_cast<TColor>(0x000080)},
        {"R4", false, true, false, clBlack},  {"R5", false, true, false, clBlack},
        {"R6", true, true, false, clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        int row = -1;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            if (grid->GetColumn(0)->GetCellText(r) == c.Code)
                row = r;
        ASSERT_NE(row, -1);
        if (c.Bold) {
            ASSERT_NE(row, grid->Row());
        }
        TCanvas canvas;
        canvas.Font()->SetColor(clBlack);
        TAlignment alignment = taLeftJustify;
        std::string code = c.Code;
        grid->OnBeforeWriteText(grid, code, TRect{}, 0, row, &canvas, alignment);
        EXPECT_EQ(!code.empty(), c.CodeDrawn);
        std::string name = grid->GetColumn(1)->GetCellText(row);
        grid->OnBeforeWriteText(grid, name, TRect{}, 1, row, &canvas, alignment);
        EXPECT_EQ(!name.empty(), c.NameDrawn);
        EXPECT_EQ(canvas.Font()->Style().Contains(fsBold), c.Bold);
        EXPECT_EQ(canvas.Font()->Color(), c.Colour);
        // The data stay.
        EXPECT_EQ(grid->GetColumn(0)->GetCellText(row), c.Code);
    }
}

}  // namespace
