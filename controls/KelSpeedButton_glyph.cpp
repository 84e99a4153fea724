/*
 * Turns a speed button's bitmap, a row of one to four images, into a ready picture for each draw
 * state and paints it with the caption. A picture is built when its state is first drawn and kept
 * in an image list shared by the glyphs of the same image size, while each holder remembers the
 * slots it took. A new bitmap or the holder's end gives the slots back first and then the list,
 * which goes once nobody uses it. The cache of lists is made on demand and deleted by a holder's
 * destructor that finds it empty.
 */
#include "KelSpeedButton_glyph.h"

namespace {

// The pointer can go back to null while holders without a list still live, so code that needs the
// cache asks NeedGlyphCache each time instead of keeping the pointer.
TGlyphCache* glyphCache = nullptr;

TGlyphCache* NeedGlyphCache() {
    if (!glyphCache)
        glyphCache = new TGlyphCache;
    return glyphCache;
}

constexpr TColor Grey128 = RGB(128, 128, 128);

}  // namespace

TGlyphCache* SharedGlyphCache() { return glyphCache; }

// ---- TGlyphList ----

TGlyphList::TGlyphList(int width, int height) : TImageList(nullptr) {
    SetWidth(width);
    SetHeight(height);
}

// FUsedSlots runs parallel to the images of the base list. With slots used, free, used the new
// image replaces number 1; the list only grows when no slot is free.
int TGlyphList::AddGlyph(const TBitmap* image, const TBitmap* mask) {
    int slot = 0;
    while (slot < static_cast<int>(FUsedSlots.size()) && FUsedSlots[static_cast<std::size_t>(slot)])
        ++slot;
    if (slot == static_cast<int>(FUsedSlots.size())) {
        Add(image, mask);
        FUsedSlots.push_back(true);
    } else {
        Replace(slot, image, mask);
        FUsedSlots[static_cast<std::size_t>(slot)] = true;
    }
    ++FUsed;
    return slot;
}

// The image itself stays in the list, so the indexes other buttons hold do not move. An index out
// of range or already free is ignored, which keeps FUsed from being counted down twice.
void TGlyphList::DeleteGlyph(int index) {
    if (index < 0 || index >= static_cast<int>(FUsedSlots.size()) || !FUsedSlots[static_cast<std::size_t>(index)])
        return;
    FUsedSlots[static_cast<std::size_t>(index)] = false;
    --FUsed;
}

// ---- TGlyphCache ----

TGlyphList* TGlyphCache::GetList(int width, int height) {
    for (auto it = FLists.rbegin(); it != FLists.rend(); ++it)
        if ((*it)->Width() == width && (*it)->Height() == height)
            return it->get();
    FLists.push_back(CreateUnique<TGlyphList>(width, height));
    return FLists.back().get();
}

// A list in which another button still has a slot is kept. Erasing the entry frees the list, so
// the caller must drop its pointer afterwards.
void TGlyphCache::ReturnList(TGlyphList* list) {
    if (!list || list->UsedCount() != 0)
        return;
    for (auto it = FLists.begin(); it != FLists.end(); ++it)
        if (it->get() == list) {
            FLists.erase(it);
            return;
        }
}

// ---- TButtonGlyph ----

TButtonGlyph::TButtonGlyph() : FOriginal(std::make_unique<TBitmap>()) { NeedGlyphCache(); }

// Invalidate has to run first, as giving back this holder's list may be what empties the cache.
TButtonGlyph::~TButtonGlyph() {
    Invalidate();
    if (glyphCache && glyphCache->Empty()) {
        delete glyphCache;
        glyphCache = nullptr;
    }
}

void TButtonGlyph::SetGlyph(const TBitmap* bitmap) {
    // The old slots are released while FIndexs and FGlyphList still match the old image size.
    Invalidate();
    if (bitmap)
        FOriginal->Assign(bitmap);
    else
        FOriginal->SetSize(0, 0);
    int w = FOriginal->Width(), h = FOriginal->Height();
    if (h > 0) {
        // The bottom left pixel names the transparent colour for the whole row of images.
        FTransparentColor = FOriginal->Canvas()->Pixel(0, h - 1);
        // Images are taken as square: 64 x 16 gives 4 of them, while 80 x 16 would give 5 and is
        // treated as a single image.
        if (w % h == 0) {
            FNumGlyphs = w / h;
            if (FNumGlyphs > 4)
                FNumGlyphs = 1;
        }
    }
    if (OnChange)
        OnChange();
}

TSize TButtonGlyph::GlyphSize() const {
    if (FOriginal->Empty() || FOriginal->Width() == 0 || FOriginal->Height() == 0)
        return {0, 0};
    return {FOriginal->Width() / FNumGlyphs, FOriginal->Height()};
}

// The slots are freed before the list is offered back, because ReturnList refuses a list with used
// slots. A second call finds only -1 and null and does nothing.
void TButtonGlyph::Invalidate() {
    for (int& index : FIndexs) {
        if (index != -1 && FGlyphList)
            FGlyphList->DeleteGlyph(index);
        index = -1;
    }
    if (FGlyphList && glyphCache)
        glyphCache->ReturnList(FGlyphList);
    FGlyphList = nullptr;
}

// Since a missing pressed image is redirected to dsUp before the lookup, both states share one
// slot, FIndexs[dsDown] stays -1 and Invalidate frees the slot once.
int TButtonGlyph::CreateButtonGlyph(Byte state) {
    // Without a pressed image of its own the pressed state shows the up one.
    if (state == dsDown && FNumGlyphs < 3)
        state = dsUp;
    if (state > dsExclusive)
        return -1;
    if (FIndexs[state] != -1)
        return FIndexs[state];
    TSize size = GlyphSize();
    if (size.cx == 0 || size.cy == 0)
        return -1;
    if (!FGlyphList)
        FGlyphList = NeedGlyphCache()->GetList(size.cx, size.cy);

    // A state beyond the images present falls back to the first: with two images dsDisabled reads
    // image 1, but dsExclusive reads image 0.
    int image = state < FNumGlyphs ? state : 0;
    TCanvas* source = FOriginal->Canvas();
    const int left = image * size.cx;
    auto pixel = [&](int x, int y) { return source->Pixel(left + x, y); };
    TBitmap picture;
    picture.SetSize(size.cx, size.cy);
    TCanvas* target = picture.Canvas();
    // System colours are fixed into the picture here, so a built picture keeps them until
    // Invalidate drops it.
    const TColor face = ColorToRGB(clBtnFace);
    std::unique_ptr<TBitmap> mask;

    switch (state) {
    case dsExclusive:
        // Drawn through its mask, so that the latched pattern shows around it.
        mask = std::make_unique<TBitmap>();
        mask->SetSize(size.cx, size.cy);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                TColor c = pixel(x, y);
                target->SetPixel(x, y, c);
                mask->Canvas()->SetPixel(x, y, c == FTransparentColor ? clWhite : clBlack);
            }
        break;
    case dsDisabled:
        // A disabled image of its own is only recoloured: white and mid grey become the system's
        // highlight and shadow.
        if (FNumGlyphs > 1) {
            const TColor highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x) {
                    TColor c = pixel(x, y);
                    if (c == FTransparentColor)
                        c = face;
                    else if (c == clWhite)
                        c = highlight;
                    else if (c == Grey128)
                        c = shadow;
                    target->SetPixel(x, y, c);
                }
        } else {
            // Etched: the black of the picture raised out of the face.
            target->Brush()->SetColor(face);
            target->FillRect(Rect(0, 0, size.cx, size.cy));
            // The highlight goes first, one pixel right and down, and the shadow then covers it at
            // the true place. A lone black pixel at (3, 3) leaves shadow there and highlight at
            // (4, 4).
            for (TColor colour : {ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow)}) {
                int shift = colour == ColorToRGB(clBtnHighlight) ? 1 : 0;
                for (int y = 0; y < size.cy; ++y)
                    for (int x = 0; x < size.cx; ++x)
                        if (pixel(x, y) == clBlack)
                            target->SetPixel(x + shift, y + shift, colour);
            }
        }
        break;
    default:
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                TColor c = pixel(x, y);
                target->SetPixel(x, y, c == FTransparentColor ? face : c);
            }
        break;
    }
    // The mask is null for every state but dsExclusive, whose picture keeps its transparent
    // pixels.
    FIndexs[state] = FGlyphList->AddGlyph(&picture, mask.get());
    return FIndexs[state];
}

void TButtonGlyph::Layout(TCanvas* canvas, const TRect& face, const std::string& caption, TPoint& glyphPos,
                          TRect& textRect) const {
    // Glyph left of the caption, both centred together; 4 pixels between.
    constexpr int Spacing = 4;
    TSize glyph = GlyphSize();
    TRect text = Rect(0, 0, 0, 0);
    if (!caption.empty())
        DrawText(canvas, caption, text, DT_CALCRECT);
    int tw = text.Width(), th = text.Height();
    int spacing = glyph.cx == 0 || tw == 0 ? 0 : Spacing;
    int fw = face.Width(), fh = face.Height();
    // For a face 100 wide, a glyph of 16 and a text of 40, (100 - 16 - 4 - 40 + 1) / 2 gives 20,
    // so the glyph starts at 20 and the text at 40. A content wider than the face makes the margin
    // negative.
    int margin = (fw - glyph.cx - spacing - tw + 1) / 2;
    glyphPos = {face.Left + margin, face.Top + (fh - glyph.cy + 1) / 2};
    textRect = Bounds(face.Left + margin + glyph.cx + spacing, face.Top + (fh - th + 1) / 2, tw, th);
}

void TButtonGlyph::Draw(TCanvas* canvas, const TRect& face, const std::string& caption, Byte state) {
    // A caption without a glyph that is wider than the face (a small button
    // of a kind with a caption only) is drawn in a smaller font, so that it
    // shows whole instead of cut at both edges.
    const int points = canvas->Font()->Size();
    if (!caption.empty() && GlyphSize().cx == 0) {
        TRect text = Rect(0, 0, 0, 0);
        // Each pass measures at the current size and steps down one point if the text is too wide.
        // The last step sets MinCaptionPoints without measuring, so at that size the caption may
        // still be cut.
        for (int size = points; size > MinCaptionPoints; --size) {
            text = Rect(0, 0, 0, 0);
            DrawText(canvas, caption, text, DT_CALCRECT);
            if (text.Width() <= face.Width() - 2)
                break;
            canvas->Font()->SetSize(size - 1);
        }
    }
    TPoint glyphPos;
    TRect textRect;
    Layout(canvas, face, caption, glyphPos, textRect);
    DrawGlyph(canvas, glyphPos, state);
    DrawCaption(canvas, caption, textRect, state);
    // The canvas is the caller's, so its font size is put back.
    if (canvas->Font()->Size() != points)
        canvas->Font()->SetSize(points);
}

void TButtonGlyph::DrawGlyph(TCanvas* canvas, TPoint pos, Byte state) {
    // This call also sets FGlyphList, so an index of 0 or more means there is a list to draw from.
    int index = CreateButtonGlyph(state);
    if (index < 0)
        return;
    // Images without a mask cover their place; the latched one has its mask.
    FGlyphList->Draw(canvas, pos.X, pos.Y, index);
}

void TButtonGlyph::DrawCaption(TCanvas* canvas, const std::string& caption, TRect r, Byte state) const {
    if (caption.empty())
        return;
    // A clear brush keeps the text from painting a background over the button.
    canvas->Brush()->SetStyle(bsClear);
    if (state == dsDisabled) {
        // Fixed colours, whatever the system's: white under grey.
        TColor colour = canvas->Font()->Color();
        OffsetRect(r, 1, 1);
        canvas->Font()->SetColor(clWhite);
        DrawText(canvas, caption, r, 0);
        OffsetRect(r, -1, -1);
        canvas->Font()->SetColor(Grey128);
        DrawText(canvas, caption, r, 0);
        canvas->Font()->SetColor(colour);
        return;
    }
    DrawText(canvas, caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
