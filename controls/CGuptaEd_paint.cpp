// The unfocused look of the data-bound edit and the read-only text: the
// value formatted by its type and aligned; a number too wide for the edit is
// drawn from its first digit and cut at the edge.
#include "CGuptaEd.h"

#include "Graphics.h"
#include "KelScreen.h"
#include "StdCtrls.h"
#include "uTypeCheck.h"

std::string FittedValueText(const std::string& Text, const std::string& Format, TDataType Kind, int Width,
                            TCanvas* Canvas, bool& Clipped) {
    const std::string shown = FormatValueByType(Format, Text, Kind);
    // A number keeps its digits however narrow the control: an exponent or a
    // run of "#" would show another value or none.
    Clipped = Kind >= dtSmallint && Kind <= dtDecimal && !TextFitsWidth(shown, Width, Canvas);
    return shown;
}

void PaintValueText(TCustomEdit* Edit, TCanvas* Canvas, const TValuePaint& Look) {
    TAlignment alignment = Look.Alignment;
    TRect r = Edit->ClientRect();
    const bool border = Edit->BorderStyle() != bsNone;
    if (border) {
        // The sunken look of a 3D edit in one line of shadow, a flat edit
        // framed in the window-frame colour.
        Canvas->Brush()->SetColor(Edit->Ctl3D() ? clBtnShadow : clWindowFrame);
        Canvas->FrameRect(r);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    Canvas->Brush()->SetColor(Edit->Color());
    Canvas->FillRect(r);
    const int width = Edit->ClientRect().Right;
    bool clipped = false;
    std::string shown = FittedValueText(Edit->GetText(), Look.DisplayFormat, Look.DataKind, width, Canvas, clipped);
    if (clipped)
        alignment = taLeftJustify;
    if (Look.Hot) {
        TFontStyles style = Look.HotOnlyUnderline ? TFontStyles{} : Canvas->Font()->Style();
        style.Include(fsUnderline);
        Canvas->Font()->SetStyle(style);
    }
    if (Look.OnBeforeWriteText)
        Look.OnBeforeWriteText(Edit, Canvas, shown);
    if (Look.PasswordChar)
        shown = std::string(shown.size(), Look.PasswordChar);
    const int inset = !border ? 0 : Edit->Ctl3D() ? 1 : 2;
    // The edit's own left margin: where its widget shows the text while focused.
    const int x = inset + 1;
    const int y = inset;
    int left = x;
    if (alignment == taRightJustify)
        left = width - Canvas->TextWidth(shown) - x - 1;
    else if (alignment == taCenter)
        left = (width - Canvas->TextWidth(shown)) / 2;
    Canvas->TextRect(r, left, y, shown);
}

void TGuptaEdit::PaintUnfocused(TCanvas* Canvas) {
    TValuePaint look;
    look.Alignment = Alignment;
    look.DisplayFormat = DisplayFormat();
    look.DataKind = DataKind();
    look.Hot = Hot;
    look.PasswordChar = PasswordChar();
    look.OnBeforeWriteText = OnBeforeWriteText;
    PaintValueText(this, Canvas, look);
}
