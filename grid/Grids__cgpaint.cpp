// What a columns grid draws in its cells: titles, row marks in the
// indicator column, and data texts formatted and fitted by their columns.
#include "Grids_p.h"

#include "KelErrors.h"
#include "KelFiles.h"
#include "KelScreen.h"

// Draws one cell: the flash of a copied cell, or else its row mark, title or data text. DrawCell
// keeps the font and brush colours and puts them back, while DrawCellContent picks the text by the
// kind of cell and lets the column format and align data through GetDisplayText. The flash and
// hover fields are set by the mouse methods, which then invalidate the cell, so drawing happens
// only in a paint.
void TColumnsGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState_ AState) {
    if (DefaultDrawing()) {
        TCanvas* C = Canvas();
        const TColor FontColor = C->Font()->Color();
        const TColor BrushColor = C->Brush()->Color();
        bool Ellipsis = false;
        if (FFlashOn && FFlashCell == TGridCoord{ACol, ARow}) {
            C->Brush()->SetColor(clBlack);
            C->Font()->SetColor(clWhite);
            C->Font()->SetStyle({});
            C->FillRect(ARect);
            TGridGColumn* Column = ColumnAt(ACol);
            const TAlignment Alignment = Column ? Column->Alignment() : taLeftJustify;
            const TBrushStyle Style = C->Brush()->Style();
            // With a clear brush the text does not paint a background of its own over the fill.
            C->Brush()->SetStyle(bsClear);
            DrawAlignedText(C, ARect, ScalePixels(Alignment == taRightJustify ? 3 : 2), ScalePixels(2), FFlashText,
                            Alignment, false);
            C->Brush()->SetStyle(Style);
        } else {
            DrawCellContent(ACol, ARow, ARect, Ellipsis);
        }
        // Restored before the inherited call, so neither it nor the next cell starts from the
        // colours of this one.
        C->Font()->SetColor(FontColor);
        C->Brush()->SetColor(BrushColor);
    }
    TDrawGrid_::DrawCell(ACol, ARow, ARect, AState);
}

void TColumnsGrid::DrawCellContent(int ACol, int ARow, const TRect& Rect, bool& Ellipsis) {
    TCanvas* C = Canvas();
    TAlignment Alignment = taLeftJustify;
    bool MarkDrawn = false;
    std::string Text;
    if (ACol == 0 && FixedCols() > 0) {
        // Column 0 is tested before row 0, so the corner cell counts as an indicator cell and not
        // as a title.
        MarkDrawn = DrawRowMark(ARow, Rect);
        Text = GetCells(ACol, ARow);
    } else if (ARow == 0 && FixedRows() > 0) {
        Text = GetCells(ACol, 0);
        if (TGridGColumn* Column = GetColumn(ACol - FixedCols())) {
            Alignment = Column->TitleAlignment;
            C->Font()->SetColor(Column->TitleColor());
            if (Designing() && !Column->Visible())
                C->Font()->SetStyle({fsStrikeOut});
        }
    } else if (ACol >= FixedCols() && ARow >= FixedRows()) {
        Text = GetDisplayText(ACol, ARow, Rect, Alignment, Ellipsis);
        if (FHotCellOn && ACol == FHotCol && ARow == FHotRow) {
            // The flag is used up by this one paint; TrackHotCell has to raise it again for the
            // next.
            FHotCellOn = false;
            C->Font()->SetStyle({fsUnderline});
        }
    } else {
        Text = GetCells(ACol, ARow);
    }
    if (MarkDrawn)
        return;
    // The highlight font colour tells that the cell is drawn as selected. Without vertical lines
    // the selected row should look unbroken, so the gap before each data column but the first is
    // painted over.
    if (C->Font()->Color() == clHighlightText && Options().Contains(goRowSelect) && !Options().Contains(goVertLine) &&
        ACol > FixedCols())
        EraseLeftGridLine(Rect);
    DoBeforeWriteText(Text, Rect, ACol, ARow, C, Alignment);
    const int Margin = Alignment == taRightJustify ? 3 : 2;
    const TBrushStyle Style = C->Brush()->Style();
    C->Brush()->SetStyle(bsClear);
    DrawAlignedText(C, Rect, Margin, 2, Text, Alignment, Ellipsis);
    C->Brush()->SetStyle(Style);
}

void TColumnsGrid::EraseLeftGridLine(const TRect& Rect) {
    TCanvas* C = Canvas();
    const TColor PenColor = C->Pen()->Color();
    const int PenWidth = C->Pen()->Width();
    // The gap lies just left of the cell, hence Left - 1, and is drawn in the cell's own
    // background colour.
    C->Pen()->SetColor(C->Brush()->Color());
    C->Pen()->SetWidth(GridLineWidth());
    C->MoveTo(Rect.Left - 1, Rect.Top);
    C->LineTo(Rect.Left - 1, Rect.Bottom);
    C->Pen()->SetColor(PenColor);
    C->Pen()->SetWidth(PenWidth);
}

bool TColumnsGrid::DrawRowMark(int ARow, const TRect& Rect) {
    bool Oznacit = false;
    int ImageIndex = 0;
    // An empty grid still has a blank data row, for which no mark is asked.
    if (!FEmpty)
        DoGetMark(ARow, Oznacit, ImageIndex);
    if (!Oznacit)
        return false;
    const TCustomImageList* Images = FMarkImages ? FMarkImages : FDefaultMarkImages.get();
    // Two pixels from the right edge and centred in height: with Top 20, Bottom 40 and an image 16
    // high, it starts at (60 - 16) / 2 = 22.
    Images->Draw(Canvas(), Rect.Right - Images->Width() - 2, (Rect.Top + Rect.Bottom - Images->Height()) >> 1,
                 ImageIndex, true);
    return true;
}

std::string TColumnsGrid::GetDisplayText(int ACol, int ARow, const TRect& Rect, TAlignment& Alignment,
                                         bool& Ellipsis) {
    std::string Text = GetCells(ACol, ARow);
    Alignment = taLeftJustify;
    TGridGColumn* Column = GetColumn(ACol - FixedCols());
    if (!Column)
        return Text;
    try {
        Alignment = Column->Alignment();
        std::string Work = Column->DrawnText(Text);
        if (Column->AdjustDisplayText) {
            const TDataType Kind = Column->DataKind;
            // A text too wide for its cell ends in the ellipsis, a number
            // too: its leading digits and the mark, never read as another
            // value, as an exponent of one digit, a run of "#" or digits cut
            // at the cell's edge would be.
            Ellipsis = true;
            // A number that does not fit is moved to the left edge, so that its leading digits are
            // the ones shown; other kinds keep the column's alignment.
            if ((Kind == dtSmallint || Kind == dtInteger || Kind == dtFloat || Kind == dtDecimal) &&
                !TextFitsWidth(Work, Rect.Right - Rect.Left, Canvas()))
                Alignment = taLeftJustify;
        }
        return Work;
    } catch (const std::exception& E) {
        throw EKel(24004, E);
    }
}
