#pragma once
// Screen helpers of the common library: text measured on a canvas and fitted
// to a width, the hourglass, a form centred on the screen.

#include <string>

class TCanvas;
class TCustomForm;
struct TRect;

// Left and top so that the form stands in the middle of the screen.
void CenterOnScreen(TCustomForm* form);

// The screen's cursor: the hourglass, or the default one.
void SetHourglass(bool on);
bool IsHourglass();

// True when the width is greater than the text's width on the canvas.
bool TextFitsWidth(const std::string& text, int width, TCanvas* canvas);
// The text when it fits the width (or the width is negative); otherwise
// the longest prefix that fits, less its last two characters, and "...".
void ShortenTextToWidth(TCanvas* canvas, const std::string& text, int width, std::string& result);
// How many characters of the canvas's font a field of the width holds.
int CharsForWidth(TCanvas* canvas, int width);
// A run of the character as long as the width holds: "#" runs one short of
// it and at most 60 long, any other character at least once.
void FillerText(char character, int width, TCanvas* canvas, std::string& result);

// One line in the rectangle; alignment 0 left, 1 right, 2 centre (the
// numbers of TAlignment): moved down by topOffset, kept margin away from
// the side it is aligned to, tabs expanded, "&" shown as it stands; an
// ellipsis ends a text that does not fit when asked.
void DrawAlignedText(TCanvas* canvas, const TRect& rect, int margin, int topOffset, const std::string& text,
                     int alignment, bool ellipsis);

// Whether an MDI child with that screen number is open; filled by the
// module windows at the program's start. Nothing reads it.
using TIdmWindowOpenFunc = bool (*)(unsigned short Idm);
extern TIdmWindowOpenFunc IdmWindowOpenFunc;
