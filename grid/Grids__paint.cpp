// The grid's paint handler: grid lines of the four areas, the cells with
// their selection colours and focus rectangle, the overflow of the long
// column, the frame that keeps the selection visible without the focus,
// and the lines shown while a column or row is sized or moved.
#include "Grids_p.h"

#include "Forms.h"
#include "KelScreen.h"

#include <algorithm>

namespace {

// The inner raised edge of a fixed cell, as the system's edge drawing has it.
void DrawRaisedInnerEdge(TCanvas* Canvas, const TRect& R) {
    // The canvas shares one pen among all drawing, so its colour and width are saved here and put
    // back at the end.
    TPen* Pen = Canvas->Pen();
    const TColor OldColor = Pen->Color();
    const int OldWidth = Pen->Width();
    Pen->SetWidth(1);
    Pen->SetColor(clBtnShadow);
    Canvas->MoveTo(R.Right - 1, R.Top);
    Canvas->LineTo(R.Right - 1, R.Bottom);
    Canvas->MoveTo(R.Left, R.Bottom - 1);
    Canvas->LineTo(R.Right, R.Bottom - 1);
    Pen->SetColor(clBtnHighlight);
    Canvas->MoveTo(R.Left, R.Top);
    // Stops short of the right column, which belongs to the shadow. In a cell 10 wide the
    // highlight covers 0 to 8 and the shadow takes 9, since a line leaves out its end point.
    Canvas->LineTo(R.Right - 1, R.Top);
    Canvas->MoveTo(R.Left, R.Top);
    Canvas->LineTo(R.Left, R.Bottom - 1);
    Pen->SetColor(OldColor);
    Pen->SetWidth(OldWidth);
}

bool RectVisible(TCanvas* Canvas, const TRect& R) {
    TRect Common;
    // True only if some part of the rectangle lies in the clip area; DrawCellArea uses it to skip
    // cells that need no painting.
    return IntersectRect(Common, Canvas->ClipRect(), R);
}

}  // namespace

void DrawCellText(TCanvas* Canvas, const TRect& Rect, const std::string& Text, TAlignment Alignment,
                  bool Ellipsis) {
    const int Margin = Alignment == taRightJustify ? 3 : 2;
    const TBrushStyle OldStyle = Canvas->Brush()->Style();
    // The background has been filled by now, so a clear brush lets the text go over it without
    // painting a box of its own.
    Canvas->Brush()->SetStyle(bsClear);
    DrawAlignedText(Canvas, Rect, Margin, 2, Text, Alignment, Ellipsis);
    Canvas->Brush()->SetStyle(OldStyle);
}

// Paints in layers: grid lines, then the cells of the four areas, the selection frame, the space
// past the last cells, and the drag lines on top. One CalcDrawInfo result serves every layer, so
// they agree on the boundaries.
void TCustomGrid_::Paint() {
    if (FPaintLock)
        return;
    TCanvas* Canvas = this->Canvas();
    TGridDrawInfo DrawInfo;
    CalcDrawInfo(DrawInfo);
    const TGridAxisDrawInfo& H = DrawInfo.Horz;
    const TGridAxisDrawInfo& V = DrawInfo.Vert;
    if (H.EffectiveLineWidth > 0 || V.EffectiveLineWidth > 0) {
        TColor DataLineColor = 0xC0C0C0;
        // System colours are resolved to RGB before comparing. On a 0xC0C0C0 background lines of
        // that same colour would vanish, so 0x808080 is taken. A window colour that is plain white
        // is caught by the white test and never reaches FWindowLineColor.
        const TColor Back = ColorToRGB(Color());
        if (Back == 0xC0C0C0)
            DataLineColor = 0x808080;
        else if (Back == 0xFFFFFF)
            DataLineColor = 0xC0C0C0;
        else if (Back == ColorToRGB(clBtnFace))
            DataLineColor = FBtnFaceLineColor;
        else if (Back == ColorToRGB(clWindow))
            DataLineColor = FWindowLineColor;
        const bool FixedHorz = FOptions.Contains(goFixedHorzLine);
        const bool FixedVert = FOptions.Contains(goFixedVertLine);
        DrawGridLines(Canvas, FixedHorz, FixedVert, 0, 0, TRect{0, 0, H.FixedBoundary, V.FixedBoundary}, clBlack,
                      FFixedColor, DataLineColor, DrawInfo);
        DrawGridLines(Canvas, FixedHorz, FixedVert, FTopLeft.X, 0,
                      TRect{H.FixedBoundary, 0, H.GridBoundary, V.FixedBoundary}, clBlack, FFixedColor,
                      DataLineColor, DrawInfo);
        DrawGridLines(Canvas, FixedHorz, FixedVert, 0, FTopLeft.Y,
                      TRect{0, V.FixedBoundary, H.FixedBoundary, V.GridBoundary}, clBlack, FFixedColor,
                      DataLineColor, DrawInfo);
        // Only the data area passes DataLineColor as its on colour; the three fixed areas use
        // black. DrawAxisGridLines relies on this difference.
        DrawGridLines(Canvas, FOptions.Contains(goHorzLine), FOptions.Contains(goVertLine), FTopLeft.X, FTopLeft.Y,
                      TRect{H.FixedBoundary, V.FixedBoundary, H.GridBoundary, V.GridBoundary}, DataLineColor,
                      Color(), DataLineColor, DrawInfo);
        AfterDrawGridLines();
    }
    // With row selection the current column follows the view, so painting changes FCurrent. This
    // comes before the cells are drawn, which puts gdFocused on the first scrolled column.
    if (FOptions.Contains(goRowSelect))
        FCurrent.X = FTopLeft.X;
    const TGridRect Sel = Selection();
    DrawCellArea(Canvas, 0, 0, 0, 0, H.FixedBoundary, V.FixedBoundary, FFixedColor, TGridDrawState_{gdFixed},
                 DrawInfo, Sel);
    // The first scrolled column may be partly scrolled away: with a boundary of 40 and FColOffset
    // 15 it starts at 25. The data area below uses the same start, so titles stay in line with
    // their columns.
    DrawCellArea(Canvas, FTopLeft.X, 0, H.FixedBoundary - FColOffset, 0, H.GridBoundary, V.FixedBoundary,
                 FFixedColor, TGridDrawState_{gdFixed}, DrawInfo, Sel);
    DrawCellArea(Canvas, 0, FTopLeft.Y, 0, V.FixedBoundary, H.FixedBoundary, V.GridBoundary, FFixedColor,
                 TGridDrawState_{gdFixed}, DrawInfo, Sel);
    DrawCellArea(Canvas, FTopLeft.X, FTopLeft.Y, H.FixedBoundary - FColOffset, V.FixedBoundary, H.GridBoundary,
                 V.GridBoundary, Color(), TGridDrawState_{}, DrawInfo, Sel);

    const bool EditorShown = FInplaceEdit && FInplaceEdit->Visible();
    if (!Designing() && FOptions.Contains(goDrawIndicator) && !EditorShown && !Focused()) {
        const TRect R = GridRectToScreenRect(Sel, false);
        // An empty rectangle means there is nothing of the selection to frame.
        if (!R.IsEmpty()) {
            TPen* Pen = Canvas->Pen();
            const TColor OldColor = Pen->Color();
            const int OldWidth = Pen->Width();
            Pen->SetColor(clHighlight);
            Pen->SetWidth(1);
            // Right and bottom lie just outside a rectangle, hence the minus one. The first point
            // is repeated because Polyline doesn't close the figure.
            Canvas->Polyline({{R.Left, R.Top},
                              {R.Right - 1, R.Top},
                              {R.Right - 1, R.Bottom - 1},
                              {R.Left, R.Bottom - 1},
                              {R.Left, R.Top}});
            Pen->SetColor(OldColor);
            Pen->SetWidth(OldWidth);
        }
    }
    Canvas->Brush()->SetColor(Color());
    Canvas->Brush()->SetStyle(bsSolid);
    // The two fills meet without overlapping. With boundaries 300 and 200 in extents of 400 by
    // 250, the right strip covers heights 0 to 200 and the bottom strip the full width from 200 to
    // 250, corner included.
    if (H.GridBoundary < H.GridExtent)
        Canvas->FillRect(TRect{H.GridBoundary, 0, H.GridExtent, V.GridBoundary});
    if (V.GridBoundary < V.GridExtent)
        Canvas->FillRect(TRect{0, V.GridBoundary, H.GridExtent, V.GridExtent});
    DrawDragLines(Canvas, DrawInfo);
}

void TCustomGrid_::DrawGridLines(TCanvas* Canvas, bool DoHorz, bool DoVert, int ACol, int ARow,
                                 const TRect& CellBounds, TColor OnColor, TColor OffColor, TColor DataLineColor,
                                 const TGridDrawInfo& DrawInfo) {
    if (CellBounds.Left == CellBounds.Right || CellBounds.Top == CellBounds.Bottom)
        return;
    // Lines of an option that is off are drawn too, in the off colour.
    auto HorzLines = [&] {
        DrawAxisGridLines(Canvas, DrawInfo.Vert, ARow, 1, DoHorz, OnColor, OffColor, DataLineColor, CellBounds);
    };
    auto VertLines = [&] {
        DrawAxisGridLines(Canvas, DrawInfo.Horz, ACol, 0, DoVert, OnColor, OffColor, DataLineColor, CellBounds);
    };
    // Whatever is drawn last owns the crossings. Horizontal lines in the off colour go first, so
    // they can't cut gaps into vertical lines that are on.
    if (!DoHorz) {
        HorzLines();
        VertLines();
    } else {
        VertLines();
        HorzLines();
    }
}

void TCustomGrid_::DrawAxisGridLines(TCanvas* Canvas, const TGridAxisDrawInfo& Axis, int Cell, int MajorIndex,
                                     bool UseOnColor, TColor OnColor, TColor OffColor, TColor DataLineColor,
                                     const TRect& CellBounds) {
    const int LineWidth = Axis.EffectiveLineWidth;
    if (LineWidth == 0)
        return;
    // Lets one routine serve both axes: MajorIndex is 0 for column lines and 1 for row lines, XOR
    // 1 picks the other axis and adding 2 the far side. For columns, StartMinor is Top, StopMinor
    // is Bottom, and StopMajor comes from Right.
    const int Bounds[4] = {CellBounds.Left, CellBounds.Top, CellBounds.Right, CellBounds.Bottom};
    TPen* Pen = Canvas->Pen();
    Pen->SetWidth(FGridLineWidth);
    Pen->SetColor(UseOnColor ? OnColor : OffColor);
    Pen->SetStyle(psSolid);
    const int StartMinor = Bounds[MajorIndex ^ 1];
    const int StopMinor = Bounds[2 + (MajorIndex ^ 1)];
    const int StopMajor = Bounds[2 + MajorIndex] + LineWidth;
    // Aims at the middle of the line, as a wide pen spreads to both sides. From 0, with cells of
    // 64 and lines of 1, the strokes fall at 64 and 129.
    int Line = Bounds[MajorIndex] + (LineWidth >> 1) + Axis.GetExtent(Cell);
    // No more strokes than the cells shown and three; zero or negative
    // extents cannot make the walk run on.
    int Strokes = 0;
    const int MaxStrokes = Axis.LastFullVisibleCell - Axis.FirstGridCell + Axis.FixedCellCount + 3;
    do {
        // True for all row lines, and for column lines whose on colour is the data line colour,
        // which is how the data area is recognised.
        const bool Flag = MajorIndex == 1 || OnColor == DataLineColor;
        if (CanDrawGridLine(Cell, Flag)) {
            if (MajorIndex == 0) {
                Canvas->MoveTo(Line, StartMinor);
                Canvas->LineTo(Line, StopMinor);
            } else {
                Canvas->MoveTo(StartMinor, Line);
                Canvas->LineTo(StopMinor, Line);
            }
        }
        // Advances even when the line was refused, so the following lines keep their places.
        ++Cell;
        Line += Axis.GetExtent(Cell) + LineWidth;
    } while (Line <= StopMajor && ++Strokes < MaxStrokes);
}

void TCustomGrid_::DrawCellArea(TCanvas* Canvas, int ACol, int ARow, int StartX, int StartY, int StopX, int StopY,
                                TColor AreaColor, TGridDrawState_ IncludeState, const TGridDrawInfo& DrawInfo,
                                const TGridRect& Sel) {
    const bool Focused = IsActiveControl();
    TCustomForm* Form = GetParentForm(this);
    const bool FormActive = Form && Screen->ActiveForm() == Form;
    const bool EditorShown = FInplaceEdit && FInplaceEdit->Visible();
    const int HorzLine = DrawInfo.Horz.EffectiveLineWidth;
    const int VertLine = DrawInfo.Vert.EffectiveLineWidth;
    int CurRow = ARow;
    TRect Where;
    Where.Top = StartY;
    while (Where.Top < StopY && CurRow < FRowCount) {
        // Holds the last column covered by overflowing text in this row. It starts at -1, which no
        // column is at or below, and must be reset for each row or the text of one row would blank
        // cells in the next.
        int LastOverflowCol = -1;
        int CurCol = ACol;
        Where.Left = StartX;
        Where.Bottom = Where.Top + GetRowHeights(CurRow);
        while (Where.Left < StopX && CurCol < FColCount) {
            Where.Right = Where.Left + GetColWidths(CurCol);
            // A cell outside the clip area is skipped, but the position still moves on below.
            if (RectVisible(Canvas, Where)) {
                TGridDrawState_ State = IncludeState;
                if (Focused && CurCol == FCurrent.X && CurRow == FCurrent.Y)
                    State.Include(gdFocused);
                if (PointInGridRect(CurCol, CurRow, Sel))
                    State.Include(gdSelected);
                // The editor covers the focused cell.
                if (!(State.Contains(gdFocused) && FOptions.Contains(goEditing) && EditorShown && !Designing())) {
                    // Target may grow or become empty through overflow. Where keeps the cell's own
                    // bounds, which the raised edge, the focus rectangle and the step to the next
                    // column need.
                    TRect Target = Where;
                    if (FDefaultDrawing || Designing()) {
                        // Set afresh for each cell, because a selected cell changes the font
                        // colour and would pass it on to the next.
                        Canvas->Font()->Assign(Font());
                        TColor Brush = AreaColor;
                        if (State.Contains(gdSelected)) {
                            // The focused cell keeps the plain background unless an option asks
                            // otherwise; the focus rectangle further down marks it instead.
                            if (State.Contains(gdFocused) && !FOptions.Contains(goDrawFocusSelected) &&
                                !FOptions.Contains(goRowSelect)) {
                                Brush = AreaColor;
                            } else if ((Focused && FormActive) || FOptions.Contains(goAlwaysShowSelection)) {
                                Brush = clHighlight;
                                Canvas->Font()->SetColor(clHighlightText);
                            }
                        }
                        Canvas->Brush()->SetColor(Brush);
                        Canvas->Brush()->SetStyle(bsSolid);
                        TRect TextRect;
                        if (ComputeTextRect(CurCol, CurRow, Where, LastOverflowCol, TextRect))
                            Target = TextRect;
                        TintHeaderCell(CurCol, CurRow, Target, Canvas);
                        DoBeforeFillRect(CurCol, CurRow, Target, Canvas);
                        Canvas->FillRect(Target);
                    }
                    // Called with default drawing off as well; outside design mode the font, brush
                    // and background are then not prepared.
                    DrawCell(CurCol, CurRow, Target, State);
                    if (FDefaultDrawing && State.Contains(gdFixed) && Ctl3D() &&
                        CanDrawFixedCellEdge(Where, CurCol, CurRow, State))
                        DrawRaisedInnerEdge(Canvas, Where);
                    if (FDefaultDrawing && !Designing() && State.Contains(gdFocused) &&
                        !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor)) &&
                        !FOptions.Contains(goRowSelect) && !FOptions.Contains(goDrawFocusSelected) &&
                        !FocusRectHidden())
                        Canvas->DrawFocusRect(Where);
                }
            }
            Where.Left = Where.Right + HorzLine;
            ++CurCol;
        }
        Where.Top = Where.Bottom + VertLine;
        ++CurRow;
    }
}

// Returns true when the cell must not use its own bounds: either its text runs on over blank
// neighbours, or it lies beneath such text. LastOverflowCol carries the result from the
// overflowing cell to those on its right, so a row has to be walked from left to right.
bool TCustomGrid_::ComputeTextRect(int CurCol, int CurRow, const TRect& Where, int& LastOverflowCol,
                                   TRect& TextRect) {
    const int Overflow = GetOverflowCol();
    int Width = 0;
    if (Overflow == CurCol && !CellTextFits(GetCells(CurCol, CurRow), 0, Width, Where)) {
        const bool EditorShown = FInplaceEdit && FInplaceEdit->Visible();
        // One past the last full column, so that text also runs into a partly shown one.
        const int Last = LastFullVisibleCol() + 1;
        int LastEmpty = -1;
        for (int K = CurCol + 1; K <= Last && K < FColCount; ++K) {
            if (EditorShown && K == FCurrent.X && CurRow == FCurrent.Y)
                break;
            std::string Text = GetNeighbourCellText(K, CurRow);
            // For text made up of spaces the search gives npos, and erasing that many characters
            // empties the string. Such a cell therefore counts as blank.
            Text.erase(0, Text.find_first_not_of(' '));
            if (!Text.empty())
                break;
            LastEmpty = K;
        }
        // The direct neighbour has text or holds the editor, so the text stays within its own
        // cell.
        if (LastEmpty < 0)
            return false;
        const TRect R = CellRect(LastEmpty, CurRow);
        const int End = Where.Left + Width;
        TextRect = Where;
        // Text starting at 100 and 180 wide ends at 280. If the blank cells end at 240 it is cut
        // there; if they reach 300, ColRightEdgeAt settles the edge.
        if (R.Right < End) {
            TextRect.Right = R.Right;
            LastOverflowCol = LastEmpty;
        } else {
            TextRect.Right = ColRightEdgeAt(CurCol, CurRow, End, LastOverflowCol);
        }
        return true;
    }
    // With text running from column 2 over column 4, columns 3 and 4 get an empty rectangle, so
    // filling them can't wipe it out; column 5 is drawn normally.
    if (CurCol <= LastOverflowCol) {
        // Under the overflowing text of a cell to the left.
        TextRect = TRect{};
        return true;
    }
    return false;
}

void TCustomGrid_::DrawDragLines(TCanvas* Canvas, const TGridDrawInfo&) {
    if (!FSizingLineShown && !FMoveLineShown)
        return;
    TPen* Pen = Canvas->Pen();
    const TPenMode OldMode = Pen->Mode();
    const TPenStyle OldStyle = Pen->Style();
    const TColor OldColor = Pen->Color();
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clWhite);
    // XOR with white inverts what lies beneath, so the line shows on light and dark cells alike.
    // It depends on the cells having been painted before.
    Pen->SetMode(pmXor);
    Pen->SetColor(clWhite);
    Pen->SetStyle(psDot);
    auto Draw = [&](const TRect& R) {
        // The shorter side is the thickness and the longer one gives the direction. The rectangle
        // 98 to 103 yields a pen 5 wide centred on 100, the edge DrawMove started from.
        Pen->SetWidth(std::min(R.Width(), R.Height()));
        if (R.Width() <= R.Height()) {
            const int X = R.Left + R.Width() / 2;
            Canvas->MoveTo(X, R.Top);
            Canvas->LineTo(X, R.Bottom);
        } else {
            const int Y = R.Top + R.Height() / 2;
            Canvas->MoveTo(R.Left, Y);
            Canvas->LineTo(R.Right, Y);
        }
    };
    if (FSizingLineShown)
        Draw(FSizingLineRect);
    if (FMoveLineShown)
        Draw(FMoveLineRect);
    Pen->SetMode(OldMode);
    Pen->SetStyle(OldStyle);
    Pen->SetColor(OldColor);
    Pen->SetWidth(1);
}
