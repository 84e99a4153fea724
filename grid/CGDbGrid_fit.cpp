// Columns as wide as the values the grid has read into its rows: each row
// filled widens the columns whose values it does not fit, up to a limit.
#include "CGDbGrid.h"

#include "Graphics.h"
#include "Grids__gcolumn.h"

#include <algorithm>

namespace {

// The room around a cell's text: its margins on both sides and a pixel.
constexpr int kTextRoom = 6;

}  // namespace

void TGDbGrid::SetFitColumnsToValues(bool Value) { FFitColumnsToValues = Value; }

void TGDbGrid::FitColumnsToRow(int ARow) {
    // ColumnWidth sets the grid's font on the canvas, which TextWidth reads.
    const int Limit = ColumnWidth(kFitColumnChars, "");
    TCanvas* C = Canvas();
    for (int I = 0; I < ColumnCount(); ++I) {
        TGridGColumn* Column = GetColumn(I);
        // The user's width holds; a column at the limit grows no more.
        if (!Column->Visible() || Column->ResizedByUser || Column->DisplayWidth() >= Limit)
            continue;
        const std::string Text = Column->DrawnText(GetCells(FixedCols() + Column->Index(), ARow));
        if (Text.empty())
            continue;
        const int Wanted = std::min(C->TextWidth(Text) + kTextRoom, Limit);
        if (Wanted > Column->DisplayWidth())
            Column->SetDisplayWidth(Wanted);
    }
}
