#pragma once
// The glyph of a coded speed button: its bitmap, the image built for each
// draw state, and the image lists that all buttons share, one per size.
// Private to the button.

#include "ImgList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Draw states of a coded speed button.
enum : Byte { dsUp = 0, dsDisabled = 1, dsDown = 2, dsExclusive = 3 };

// An image list of one image size whose slots are used again: a new image
// takes the first free slot, deleting only frees it.
class TGlyphList : public TImageList {
public:
    TGlyphList(int width, int height);
    // The slot the image went to; mask's white pixels are transparent.
    int AddGlyph(const TBitmap* image, const TBitmap* mask);
    void DeleteGlyph(int index);
    int UsedCount() const { return FUsed; }

private:
    std::vector<bool> FUsedSlots;
    int FUsed = 0;
};

// The image lists of all buttons.
class TGlyphCache {
public:
    // The list of that size, searched from the last to the first; made when none.
    TGlyphList* GetList(int width, int height);
    // A list whose slots are all free is freed.
    void ReturnList(TGlyphList* list);
    bool Empty() const { return FLists.empty(); }
    int Count() const { return static_cast<int>(FLists.size()); }

private:
    std::vector<TUniquePtr<TGlyphList>> FLists;
};

// The cache all buttons share while any glyph holder needs it; null before.
TGlyphCache* SharedGlyphCache();

class TButtonGlyph {
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    const TBitmap* Glyph() const { return FOriginal.get(); }
    // Copies the bitmap (none: an empty one) and drops every built image.
    void SetGlyph(const TBitmap* bitmap);
    // Images in the bitmap, 1 to 4.
    int NumGlyphs() const { return FNumGlyphs; }
    TColor TransparentColor() const { return FTransparentColor; }
    // One image: bitmap width by number of images, by bitmap height.
    TSize GlyphSize() const;
    // The slot of the state's image in List(), built on first need; -1
    // without a bitmap.
    int CreateButtonGlyph(Byte state);
    TGlyphList* List() const { return FGlyphList; }
    // Frees the built images and gives the list back to the cache.
    void Invalidate();

    // Lays out glyph and caption in face (glyph left, centred together),
    // then draws the glyph and the caption of the state; a caption alone
    // too wide for the face takes a smaller font, down to MinCaptionPoints.
    void Draw(TCanvas* canvas, const TRect& face, const std::string& caption, Byte state);
    // Where Draw puts the glyph's top-left corner and the caption.
    void Layout(TCanvas* canvas, const TRect& face, const std::string& caption, TPoint& glyphPos,
                TRect& textRect) const;

    // Told when the bitmap changes.
    std::function<void()> OnChange;

    static constexpr int MinCaptionPoints = 5;

private:
    void DrawGlyph(TCanvas* canvas, TPoint pos, Byte state);
    void DrawCaption(TCanvas* canvas, const std::string& caption, TRect r, Byte state) const;
    std::unique_ptr<TBitmap> FOriginal;
    int FNumGlyphs = 1;
    TColor FTransparentColor = clOlive;
    int FIndexs[4] = {-1, -1, -1, -1};
    TGlyphList* FGlyphList = nullptr;
};
