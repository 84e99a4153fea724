// The pictures of the button kinds, registered once as bitmap resources.
#include "BtnActionCode.h"

namespace {

struct TGlyphData {
    const char* Name;
    const char* const* Xpm;
    int Lines;
    int BitsPerPixel;
};

#include "BtnActionCodeGlyphs.inc"

}  // namespace

void RegisterBtnGlyphs() {
    static const bool registered = [] {
        for (const TGlyphData& g : Glyphs)
            RegisterBitmapResource(g.Name, g.Xpm, g.Lines, g.BitsPerPixel);
        return true;
    }();
    (void)registered;
}

void InitializeDictionaries() { RegisterBtnGlyphs(); }
