/*
 * Measures text on a canvas and fits it to a width, and places forms and sets the cursor through
 * the global Screen. ShortenTextToWidth measures the text itself, while CharsForWidth estimates a
 * count from the font's metrics, and FillerText builds its run from that count.
 */
#include "KelScreen.h"

#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"

#include <algorithm>
#include <cmath>

TIdmWindowOpenFunc IdmWindowOpenFunc = nullptr;

void CenterOnScreen(TCustomForm* form) {
    form->SetLeft(Screen->Width() / 2 - form->Width() / 2);
    form->SetTop(Screen->Height() / 2 - form->Height() / 2);
}

void SetHourglass(bool on) { Screen->SetCursor(on ? crHourGlass : crDefault); }

bool IsHourglass() { return Screen->Cursor() == crHourGlass; }

bool TextFitsWidth(const std::string& text, int width, TCanvas* canvas) { return width > canvas->TextWidth(text); }

void ShortenTextToWidth(TCanvas* canvas, const std::string& text, int width, std::string& result) {
    result = text;
    const int whole = canvas->TextWidth(text);
    if (width < 0 || whole <= width)
        return;
    const int length = static_cast<int>(text.size());
    auto prefixWidth = [&](int n) { return canvas->TextWidth(text.substr(0, static_cast<std::size_t>(n))); };
    // The estimate from the average width, then corrected by measuring.
    int n = std::clamp(static_cast<int>(std::lround(static_cast<double>(length) * width / whole)), 0, length);
    // With 20 characters of 10 pixels each and a width of 95 the estimate is 9.5, rounded to 10.
    // That measures 100, so n steps back to 9 and the result is 7 characters and the dots.
    if (prefixWidth(n) > width) {
        while (n > 0 && prefixWidth(n) > width)
            --n;
    } else {
        while (n < length && prefixWidth(n + 1) <= width)
            ++n;
    }
    // With n at 2 or less only the dots remain.
    result = text.substr(0, static_cast<std::size_t>(std::max(n - 2, 0))) + "...";
}

int CharsForWidth(TCanvas* canvas, int width) {
    TTextMetric metric;
    GetTextMetrics(canvas, metric);
    const int digit = canvas->TextWidth("0") - metric.tmOverhang;
    // A font without width holds nothing.
    if (digit <= 0)
        return 0;
    // With a digit and average width of 8, no overhang and a width of 83 this is (83 + 4 - 3) / 8
    // - 1 = 9.
    return (width + metric.tmAveCharWidth / 2 - metric.tmOverhang - 3) / digit - 1;
}

void FillerText(char character, int width, TCanvas* canvas, std::string& result) {
    const int n = CharsForWidth(canvas, width);
    // A count of 9 gives eight "#" but nine of another character; a count of 1 or less gives no
    // "#" at all, but one of another character.
    if (character == '#')
        result.assign(static_cast<std::size_t>(std::clamp(n - 1, 0, 60)), '#');
    else
        result.assign(static_cast<std::size_t>(std::max(n, 1)), character);
}

void DrawAlignedText(TCanvas* canvas, const TRect& rect, int margin, int topOffset, const std::string& text,
                     int alignment, bool ellipsis) {
    TRect r = rect;
    r.Top += topOffset;
    UINT flags = DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX;
    switch (alignment) {
    case taRightJustify:
        r.Right -= margin;
        flags |= DT_RIGHT;
        break;
    case taCenter:
        flags |= DT_CENTER;
        break;
    // Any number other than right or centre counts as left. Centred text takes no margin.
    default:
        r.Left += margin;
        flags |= DT_LEFT;
        break;
    }
    if (ellipsis)
        flags |= DT_END_ELLIPSIS;
    DrawText(canvas, text, r, flags);
}
