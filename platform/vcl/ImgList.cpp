/*
 * Keeps a list of equal-sized pictures and draws them by index on a canvas or into a bitmap. Split
 * cuts a source bitmap into pictures whose pixels are either opaque or fully transparent; Impl
 * stores them in Pictures, and FImages maps each list index to a slot there. Inserting and
 * deleting move only entries of FImages, so the slot numbers stay valid until Clear empties both.
 * The editing methods end in Change, which raises OnChange.
 */
#include "ImgList.h"

#include "VclInternal.h"
#include "VclQt.h"

#include <QImage>
#include <QPainter>

struct TCustomImageList::Impl {
    std::vector<QImage> Pictures;

    // Keeps pics and puts their slots into images at index; the index, or -1
    // when there were none.
    int Insert(std::vector<int>& images, int index, const std::vector<QImage>& pics) {
        // The i-th picture goes to index + i, which keeps the order of the strip. With images [0,
        // 1], two pictures inserted at 1 take slots 2 and 3 and give [0, 2, 3, 1].
        for (std::size_t i = 0; i < pics.size(); ++i) {
            Pictures.push_back(pics[i]);
            images.insert(images.begin() + index + static_cast<int>(i), static_cast<int>(Pictures.size()) - 1);
        }
        return pics.empty() ? -1 : index;
    }
};

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::SetWidth(int w) {
    if (w == FWidth)
        return;
    FWidth = w;
    // The stored pictures were cut to the old size, so they cannot stay in a list of the new one.
    Clear();
}

void TCustomImageList::SetHeight(int h) {
    if (h == FHeight)
        return;
    FHeight = h;
    Clear();
}

namespace {

std::vector<QImage> Split(const QImage& image, const QImage* mask, QRgb key, bool useKey, int w, int h) {
    std::vector<QImage> result;
    if (image.isNull() || w <= 0 || h <= 0)
        return result;
    // A remainder narrower than w is dropped: 40 pixels at w 16 give 2 pictures. A bitmap narrower
    // than w still gives one, its uncovered part left transparent.
    int n = std::max(1, image.width() / w);
    for (int i = 0; i < n; ++i) {
        QImage pic(w, h, QImage::Format_ARGB32);
        pic.fill(Qt::transparent);
        for (int y = 0; y < h && y < image.height(); ++y)
            for (int x = 0; x < w && i * w + x < image.width(); ++x) {
                QRgb c = image.pixel(i * w + x, y);
                bool clear = useKey && (c & 0xFFFFFF) == (key & 0xFFFFFF);
                // Where the mask covers the pixel it decides alone, overriding the key; a gray of
                // 128 or more is transparent. Pixels beyond a smaller mask stay opaque unless the
                // key matches.
                if (mask && !mask->isNull() && mask->valid(i * w + x, y))
                    clear = qGray(mask->pixel(i * w + x, y)) > 127;
                // Alpha is forced to 255 for pixels that show, so alpha in the source has no
                // effect.
                pic.setPixel(x, y, clear ? 0u : (c | 0xFF000000u));
            }
        result.push_back(pic);
    }
    return result;
}

// Split by a mask bitmap: its white pixels are transparent.
std::vector<QImage> SplitMasked(const TBitmap& image, const TBitmap* mask, int w, int h) {
    QImage m = mask ? mask->Image() : QImage();
    return Split(image.Image(), mask ? &m : nullptr, 0, false, w, h);
}

}  // namespace

int TCustomImageList::Add(const TBitmap* image, const TBitmap* mask) {
    if (!image)
        return -1;
    int first = FImpl->Insert(FImages, Count(), SplitMasked(*image, mask, FWidth, FHeight));
    Change();
    return first;
}

int TCustomImageList::AddMasked(const TBitmap* image, TColor maskColor) {
    if (!image)
        return -1;
    TColor key = maskColor == clDefault ? image->TransparentColor() : maskColor;
    int first = FImpl->Insert(FImages, Count(), Split(image->Image(), nullptr, ToQColor(key).rgb(), true, FWidth, FHeight));
    Change();
    return first;
}

void TCustomImageList::Insert(int index, const TBitmap* image, const TBitmap* mask) {
    if (index < 0 || index > Count())
        throw EInvalidOperation("Invalid ImageList index");
    if (image)
        FImpl->Insert(FImages, index, SplitMasked(*image, mask, FWidth, FHeight));
    Change();
}

void TCustomImageList::Replace(int index, const TBitmap* image, const TBitmap* mask) {
    if (index < 0 || index >= Count())
        throw EInvalidOperation("Invalid ImageList index");
    auto pics = image ? SplitMasked(*image, mask, FWidth, FHeight) : std::vector<QImage>();
    // Only the first picture of a wider bitmap is used, and it overwrites the slot in place,
    // leaving the other indexes alone.
    if (!pics.empty())
        FImpl->Pictures[static_cast<std::size_t>(FImages[static_cast<std::size_t>(index)])] = pics[0];
    Change();
}

void TCustomImageList::Delete(int index) {
    if (index < 0 || index >= Count())
        throw EInvalidOperation("Invalid ImageList index");
    // The picture stays in Pictures; erasing it there would shift the slots that later entries of
    // FImages refer to.
    FImages.erase(FImages.begin() + index);
    Change();
}

void TCustomImageList::Clear() {
    FImages.clear();
    FImpl->Pictures.clear();
    Change();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const {
    if (!canvas || index < 0 || index >= Count() || !canvas->CanDraw())
        return;
    QImage pic = FImpl->Pictures[static_cast<std::size_t>(FImages[static_cast<std::size_t>(index)])];
    if (!enabled) {
        // A disabled picture: its shape in highlight, then in shadow one pixel up-left.
        QImage shape(pic.size(), QImage::Format_ARGB32);
        QColor hi = ToQColor(clBtnHighlight), sh = ToQColor(clBtnShadow);
        QPainter* p = canvas->Painter(VclKey);
        for (int pass = 0; pass < 2; ++pass) {
            shape.fill(Qt::transparent);
            for (int yy = 0; yy < pic.height(); ++yy)
                for (int xx = 0; xx < pic.width(); ++xx) {
                    QRgb c = pic.pixel(xx, yy);
                    // Light pixels, gray 192 and up, are left out of the shape along with the
                    // transparent ones.
                    if (qAlpha(c) && qGray(c) < 192)
                        shape.setPixel(xx, yy, (pass == 0 ? hi : sh).rgba());
                }
            p->drawImage(QPoint(x + (pass == 0 ? 1 : 0), y + (pass == 0 ? 1 : 0)), shape);
        }
        return;
    }
    canvas->Painter(VclKey)->drawImage(QPoint(x, y), pic);
}

void TCustomImageList::GetBitmap(int index, TBitmap* image) const {
    if (!image || index < 0 || index >= Count())
        return;
    QImage pic = FImpl->Pictures[static_cast<std::size_t>(FImages[static_cast<std::size_t>(index)])];
    QImage out(pic.size(), QImage::Format_RGB32);
    // The result has no alpha channel, so transparent parts take this colour.
    out.fill(ToQColor(FBkColor == clNone ? clBtnFace : FBkColor));
    QPainter p(&out);
    p.drawImage(0, 0, pic);
    p.end();
    image->SetImage(out);
}

void TCustomImageList::Change() {
    if (OnChange)
        OnChange(this);
}
