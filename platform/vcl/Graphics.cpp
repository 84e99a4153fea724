/*
 * Draws the class library's fonts, pens, brushes, canvases and bitmaps with Qt. A canvas paints
 * either with a painter lent between BeginPaint and EndPaint, or on a bitmap's image with a
 * painter of its own, made when first needed. Drawing goes through Prepare, which sets that
 * painter up from the font, pen and brush. Since a QImage must not be read or replaced while a
 * painter is open on it, TBitmap releases the canvas's painter before it touches its image, and
 * attaches the image again after replacing it. Changes travel up through OnChange, from bitmap to
 * picture.
 */
#include "Graphics.h"

#include "CanvasDepth.h"
#include "Conversions.h"
#include "Cp1250.h"
#include "SysStrings.h"
#include "VclInternal.h"
#include "VclQt.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <unordered_map>

// ---- conversions ----

QString ToQ(const std::string& cp1250) { return QString::fromStdU16String(text::Cp1250ToUtf16Lossy(cp1250)); }

std::string FromQ(const QString& s) { return text::Utf16ToCp1250Lossy(s.toStdU16String()); }

int ScreenColorDepth() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

QColor ToQColor(TColor color) {
    TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// ---- graphics objects ----

void TGraphicsObject::Changed() {
    if (OnChange)
        OnChange(this);
}

TFont::TFont() = default;

void TFont::SetName(const std::string& name) { Store(FName, name); }

void TFont::SetHeight(int height) { Store(FHeight, height); }

// Heights are pixels at a fixed 96 per inch, points are 72 per inch, and a negative height stands
// for a character size. SetSize(10) stores -13 (13.33 rounded), and Size turns that back into 10
// (9.75 rounded).
int TFont::Size() const { return -MulDiv(FHeight, 72, 96); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, 96, 72)); }

void TFont::SetStyle(TFontStyles style) { Store(FStyle, style); }

void TFont::SetColor(TColor color) { Store(FColor, color); }

void TFont::SetCharset(TFontCharset charset) { Store(FCharset, charset); }

void TFont::SetPitch(TFontPitch pitch) { Store(FPitch, pitch); }

bool TFont::SameAs(const TFont& o) const {
    return FName == o.FName && FHeight == o.FHeight && FStyle == o.FStyle && FColor == o.FColor &&
           FCharset == o.FCharset && FPitch == o.FPitch;
}

void TFont::Assign(const TPersistent* source) {
    if (auto* f = dynamic_cast<const TFont*>(source)) {
        // An equal font raises no change. Otherwise the fields are copied directly, so that one
        // Changed covers all six instead of one per setter.
        if (SameAs(*f))
            return;
        FName = f->FName;
        FHeight = f->FHeight;
        FStyle = f->FStyle;
        FColor = f->FColor;
        FCharset = f->FCharset;
        FPitch = f->FPitch;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TPen::SetColor(TColor c) { Store(FColor, c); }
void TPen::SetWidth(int w) { Store(FWidth, w); }
void TPen::SetStyle(TPenStyle s) { Store(FStyle, s); }
void TPen::SetMode(TPenMode m) { Store(FMode, m); }
void TPen::Assign(const TPersistent* source) {
    if (auto* p = dynamic_cast<const TPen*>(source)) {
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TBrush::SetColor(TColor c) {
    // A colour set on a clear brush also makes it solid, so even the same colour counts as a
    // change then. Patterned brushes keep their pattern.
    if (c != FColor || FStyle == bsClear) {
        FColor = c;
        if (FStyle == bsClear)
            FStyle = bsSolid;
        Changed();
    }
}
void TBrush::SetStyle(TBrushStyle s) { Store(FStyle, s); }
void TBrush::Assign(const TPersistent* source) {
    if (auto* b = dynamic_cast<const TBrush*>(source)) {
        FColor = b->FColor;
        FStyle = b->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// ---- canvas ----

struct TCanvas::Impl {
    // Either lent by BeginPaint or equal to Own; only Own is ever deleted here.
    QPainter* Painter = nullptr;
    std::unique_ptr<QPainter> Own;  // painter on an attached image
    QImage* Image = nullptr;
    TRect Clip;
};

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FImpl(std::make_unique<Impl>()) {}

TCanvas::~TCanvas() { ReleaseImagePainter(); }

void TCanvas::BeginPaint(const TVclKey&, QPainter* painter, const TRect& clip) {
    FImpl->Painter = painter;
    FImpl->Clip = clip;
}

void TCanvas::EndPaint(const TVclKey&) {
    FImpl->Painter = nullptr;
    FImpl->Clip = {};
}

void TCanvas::AttachImage(const TVclKey&, QImage* image) {
    // The old painter may be open on the image that is being replaced, so it goes first.
    ReleaseImagePainter();
    FImpl->Image = image;
}

void TCanvas::ReleaseImagePainter() {
    // Leaves a painter lent by BeginPaint alone. After a release the next drawing call makes a new
    // one, and Prepare then sets pen, brush and font again.
    if (FImpl && FImpl->Own) {
        FImpl->Own->end();
        FImpl->Own.reset();
        FImpl->Painter = nullptr;
    }
}

QPainter* TCanvas::Painter() const {
    // Makes the image's painter on first use. The result is null when nothing is lent and the
    // image is missing or empty. An image painter handed out becomes invalid once
    // ReleaseImagePainter runs.
    if (!FImpl->Painter && FImpl->Image && !FImpl->Image->isNull()) {
        FImpl->Own = std::make_unique<QPainter>(FImpl->Image);
        FImpl->Painter = FImpl->Own.get();
    }
    return FImpl->Painter;
}

bool TCanvas::CanDraw() const { return Painter() != nullptr; }

namespace {

QPainter::CompositionMode ModeOf(TPenMode mode) {
    switch (mode) {
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

Qt::PenStyle PenStyleOf(TPenStyle s) {
    switch (s) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle BrushStyleOf(TBrushStyle s) {
    switch (s) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

}  // namespace

bool TCanvas::Prepare(bool forPen, bool forBrush) const {
    QPainter* p = Painter();
    if (!p)
        return false;
    p->setRenderHint(QPainter::Antialiasing, false);
    // The mode, like everything set here, is renewed at each call, since the painter may be new or
    // left in another state by the call before. Without a pen, drawing is plain source-over
    // whatever the pen's mode.
    p->setCompositionMode(forPen ? ModeOf(FPen->Mode()) : QPainter::CompositionMode_SourceOver);
    if (forPen) {
        QPen pen(ToQColor(FPen->Color()));
        pen.setWidth(std::max(1, FPen->Width()));
        pen.setStyle(PenStyleOf(FPen->Style()));
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p->setPen(pen);
    } else {
        p->setPen(Qt::NoPen);
    }
    if (forBrush)
        p->setBrush(QBrush(ToQColor(FBrush->Color()), BrushStyleOf(FBrush->Style())));
    else
        p->setBrush(Qt::NoBrush);
    p->setFont(CachedQFont(*FFont));
    return true;
}

void TCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }

void TCanvas::LineTo(int x, int y) {
    TPoint from = FPenPos;
    // The position moves even when nothing can be drawn, as with a clear pen or no painter.
    FPenPos = {x, y};
    if (!Prepare(true, false) || FPen->Style() == psClear)
        return;
    // The end point itself is not drawn.
    int dx = x - from.X, dy = y - from.Y;
    if (dx == 0 && dy == 0)
        return;
    QPainter* p = Painter();
    int w = std::max(1, FPen->Width());
    if ((dx == 0 || dy == 0) && FPen->Style() == psSolid) {
        // Straight lines cover exactly the pixels the system's do.
        QColor col = ToQColor(FPen->Color());
        // A width of 3 gives off 1, so a line at y 10 fills rows 9 to 11. fillRect follows the
        // composition mode set by Prepare, so XOR pens work here too.
        int off = (w - 1) / 2;
        if (dy == 0) {
            // The start pixel is drawn and the end pixel is not, in both directions: from 2 to 6
            // fills 2 to 5, from 6 to 2 fills 3 to 6.
            int x0 = dx > 0 ? from.X : x + 1, x1 = dx > 0 ? x - 1 : from.X;
            p->fillRect(QRect(x0, from.Y - off, x1 - x0 + 1, w), col);
        } else {
            int y0 = dy > 0 ? from.Y : y + 1, y1 = dy > 0 ? y - 1 : from.Y;
            p->fillRect(QRect(from.X - off, y0, w, y1 - y0 + 1), col);
        }
    } else {
        int ex = x, ey = y;
        // Qt draws the end pixel, so the end is pulled back by one along the longer axis: 0, 0 to
        // 10, 4 is drawn to 9, 4.
        if (std::abs(dx) >= std::abs(dy))
            ex -= dx > 0 ? 1 : -1;
        else
            ey -= dy > 0 ? 1 : -1;
        p->drawLine(from.X, from.Y, ex, ey);
    }
    if (OnChange)
        OnChange(this);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty())
        return;
    MoveTo(points[0].X, points[0].Y);
    for (std::size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].X, points[i].Y);
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.size() < 2 || !Prepare(true, true))
        return;
    QPolygon poly;
    for (TPoint pt : points)
        poly << QPoint(pt.X, pt.Y);
    Painter()->drawPolygon(poly);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (!Prepare(false, true))
        return;
    QPainter* p = Painter();
    // Filled before the outline, because LineTo calls Prepare again and that switches the brush
    // off.
    if (FBrush->Style() != bsClear)
        p->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), p->brush());
    if (FPen->Style() == psClear || x2 - x1 <= 0 || y2 - y1 <= 0)
        return;
    // LineTo moves the pen position, which a rectangle must leave as it was.
    TPoint keep = FPenPos;
    int w = std::max(1, FPen->Width()), in = w / 2;
    int l = x1 + in, t = y1 + in, r = x2 - 1 - (w - 1 - in), b = y2 - 1 - (w - 1 - in);
    // Each side leaves out its end point, which the next side starts with, so a pen one pixel wide
    // draws each corner once and an XOR pen doesn't cancel itself there.
    MoveTo(l, t);
    LineTo(r, t);
    LineTo(r, b);
    LineTo(l, b);
    LineTo(l, t);
    FPenPos = keep;
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    if (!Prepare(true, true))
        return;
    // x3 and y3 are the full width and height of the corner's ellipse, while Qt wants radii. Qt's
    // outline reaches one pixel past the size given, so 0 to 10 passes 9 and covers pixels 0 to 9,
    // as in Ellipse.
    Painter()->drawRoundedRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1), x3 / 2.0, y3 / 2.0);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!Prepare(true, true))
        return;
    Painter()->drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void TCanvas::FillRect(const TRect& r) {
    if (FBrush->Style() == bsClear || !Prepare(false, true))
        return;
    Painter()->fillRect(ToQRect(r), Painter()->brush());
}

void TCanvas::FrameRect(const TRect& r) {
    if (r.IsEmpty() || !Prepare(false, false))
        return;
    QColor c = ToQColor(FBrush->Color());
    QPainter* p = Painter();
    p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void TCanvas::DrawFocusRect(const TRect& r) {
    if (r.IsEmpty() || !Prepare(false, false))
        return;
    QPainter* p = Painter();
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Every other pixel of the border, inverted: drawing twice removes it.
    for (int x = r.Left; x < r.Right; x += 2) {
        p->fillRect(QRect(x, r.Top, 1, 1), Qt::white);
        p->fillRect(QRect(x, r.Bottom - 1, 1, 1), Qt::white);
    }
    // Starts two rows down and stops before the last row, as the loop above has drawn the top and
    // bottom; a pixel inverted twice would vanish.
    for (int y = r.Top + 2; y < r.Bottom - 1; y += 2) {
        p->fillRect(QRect(r.Left, y, 1, 1), Qt::white);
        p->fillRect(QRect(r.Right - 1, y, 1, 1), Qt::white);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (!Prepare(false, false))
        return;
    QPainter* p = Painter();
    QString s = ToQ(text);
    QFontMetrics fm(p->font());
    if (FBrush->Style() != bsClear)
        p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(FBrush->Color()));
    p->setPen(ToQColor(FFont->Color()));
    // y is the top of the line, but drawText wants the baseline, so the ascent is added.
    p->drawText(QPoint(x, y + fm.ascent()), s);
    FPenPos = {x + fm.horizontalAdvance(s), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    if (!Prepare(false, false))
        return;
    QPainter* p = Painter();
    p->save();
    if (FBrush->Style() != bsClear)
        p->fillRect(ToQRect(r), ToQColor(FBrush->Color()));
    p->setClipRect(ToQRect(r), Qt::IntersectClip);
    QFontMetrics fm(p->font());
    p->setPen(ToQColor(FFont->Color()));
    p->drawText(QPoint(x, y + fm.ascent()), ToQ(text));
    p->restore();
}

int TCanvas::TextWidth(const std::string& text) const { return FontMetricsOf(*FFont).horizontalAdvance(ToQ(text)); }

// The font's line height, whatever the text: nothing to lay out.
int TCanvas::TextHeight(const std::string&) const { return FontMetricsOf(*FFont).height(); }

TSize TCanvas::TextExtent(const std::string& text) const {
    QFontMetrics fm = FontMetricsOf(*FFont);
    return {fm.horizontalAdvance(ToQ(text)), fm.height()};
}

namespace {

// The picture with its transparent colour made see-through.
QImage Masked(const TBitmap& bmp) {
    QImage img = bmp.Image().convertToFormat(QImage::Format_ARGB32);
    if (!bmp.Transparent())
        return img;
    // Compares the colour only, without alpha, and exactly: a shade one step off stays opaque. A
    // match becomes 0, which is fully transparent. The bitmap itself isn't changed, as img is a
    // converted copy.
    QRgb key = ToQColor(bmp.TransparentColor()).rgb() & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return img;
}

}  // namespace

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
    auto* bmp = dynamic_cast<const TBitmap*>(graphic);
    if (!bmp || bmp->Empty() || !Prepare(false, false))
        return;
    Painter()->drawImage(QPoint(x, y), Masked(*bmp));
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic* graphic) {
    auto* bmp = dynamic_cast<const TBitmap*>(graphic);
    if (!bmp || bmp->Empty() || !Prepare(false, false))
        return;
    Painter()->drawImage(ToQRect(r), Masked(*bmp));
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect) {
    // The source must be a bitmap's canvas; a canvas lent a painter by BeginPaint has no image to
    // copy from. Its own painter is ended before the image is read.
    if (!source || !source->FImpl->Image || !Prepare(false, false))
        return;
    const_cast<TCanvas*>(source)->ReleaseImagePainter();
    Painter()->drawImage(ToQRect(dest), *source->FImpl->Image, ToQRect(sourceRect));
}

TColor TCanvas::Pixel(int x, int y) const {
    QImage* img = FImpl->Image;
    if (!img || !img->valid(x, y))
        return -1;
    const_cast<TCanvas*>(this)->ReleaseImagePainter();
    return FromQColor(QColor(img->pixel(x, y)));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    QImage* img = FImpl->Image;
    if (img && img->valid(x, y)) {
        // Writes into the image directly, so an open painter has to end first. Without an image, a
        // filled square of one pixel does the same.
        ReleaseImagePainter();
        img->setPixel(x, y, ToQColor(color).rgb());
        return;
    }
    if (Prepare(false, false))
        Painter()->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

TRect TCanvas::ClipRect() const {
    if (FImpl->Image)
        return Bounds(0, 0, FImpl->Image->width(), FImpl->Image->height());
    return FImpl->Clip;
}

bool GetTextMetrics(const TCanvas* canvas, TTextMetric& m) {
    QFontMetrics fm = FontMetricsOf(*canvas->Font());
    m.tmHeight = fm.height();
    m.tmAscent = fm.ascent();
    m.tmDescent = fm.descent();
    // The part of the line above the character size: a line of 16 and a Height of -13 give 3.
    m.tmInternalLeading = std::max(0, fm.height() - std::abs(canvas->Font()->Height()));
    m.tmExternalLeading = std::max(0, fm.leading());
    m.tmAveCharWidth = fm.averageCharWidth();
    m.tmMaxCharWidth = fm.maxWidth();
    m.tmOverhang = 0;
    return true;
}

namespace {

// A line break is CR LF, LF CR (the system's own messages), or either alone;
// Qt breaks only at LF and would draw a CR as a blank.
std::string LineBreaksAsLf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += '\n';
        char next = i + 1 < text.size() ? text[i + 1] : 0;
        // Skips the second half of a mixed pair only: CR LF CR LF gives two breaks, and so does LF
        // LF, where the characters are equal.
        if ((next == '\r' || next == '\n') && next != c)
            ++i;
    }
    return out;
}

}  // namespace

// Returns the text's height. With DT_CALCRECT it only resizes r and draws nothing; without a
// painter the height is still measured.
int DrawText(TCanvas* canvas, const std::string& text, TRect& r, UINT flags) {
    QFontMetrics fm = FontMetricsOf(*canvas->Font());
    std::string t = text;
    if (flags & DT_EXPANDTABS) {
        std::string expanded;
        for (char c : t) {
            // Fills up to the next multiple of eight: after ab a tab adds 6 spaces, after eight
            // characters 8.
            if (c == '\t')
                expanded.append(8 - expanded.size() % 8, ' ');
            else
                expanded += c;
        }
        t = expanded;
    }
    QString s = ToQ(LineBreaksAsLf(t));
    int align = 0;
    align |= (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (flags & DT_SINGLELINE)
        align |= (flags & DT_VCENTER) ? Qt::AlignVCenter : (flags & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        align |= Qt::AlignTop;
    if (flags & DT_WORDBREAK)
        align |= Qt::TextWordWrap;
    if (flags & DT_SINGLELINE)
        align |= Qt::TextSingleLine;
    if (!(flags & DT_NOPREFIX))
        align |= Qt::TextShowMnemonic;
    if (flags & DT_CALCRECT) {
        // Without word break a width of 32767 keeps lines from wrapping. The alignment bits are
        // removed because only the size is wanted, and r keeps its left and top.
        QRect bound = fm.boundingRect(QRect(r.Left, r.Top, (flags & DT_WORDBREAK) ? std::max(1, r.Width()) : 32767, 32767),
                                      align & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom), s);
        if (s.isEmpty())
            bound.setHeight(fm.height());
        r.Right = r.Left + bound.width();
        r.Bottom = r.Top + bound.height();
        return bound.height();
    }
    if (flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        if (fm.horizontalAdvance(s) > r.Width()) {
            s = fm.elidedText(s, (flags & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight, r.Width());
            // Too narrow even for the ellipsis: its dots as far as they go,
            // as Windows draws them, so that a cut text never shows as none.
            if (s.isEmpty())
                s = QString(QChar(0x2026));
        }
    }
    QPainter* p = canvas->Painter();
    // Measured after shortening, so the returned height is that of the text drawn.
    QRect bound = fm.boundingRect(ToQRect(r), align, s);
    if (!p)
        return bound.height();
    canvas->Prepare(false, false);
    p->save();
    if (!(flags & DT_NOCLIP))
        p->setClipRect(ToQRect(r), Qt::IntersectClip);
    p->setPen(ToQColor(canvas->Font()->Color()));
    p->drawText(ToQRect(r), align, s);
    p->restore();
    return bound.height();
}

// ---- graphics ----

void TGraphic::SetTransparent(bool on) {
    if (on != FTransparent) {
        FTransparent = on;
        Changed();
    }
}

void TGraphic::Changed() {
    if (OnChange)
        OnChange(this);
}

namespace {

// The bitmap whose canvas each bitmap canvas is.
std::unordered_map<const TCanvas*, const TBitmap*>& BitmapsOfCanvases() {
    // Filled by TBitmap::Canvas and emptied by the destructor. CanvasBitsPerPixel needs it because
    // the image in memory is 32 bits deep whatever PixelFormat says.
    static std::unordered_map<const TCanvas*, const TBitmap*> bitmaps;
    return bitmaps;
}

int BitsOfFormat(TPixelFormat format) {
    switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: return 15;
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pf32bit: return 32;
    case pfDevice: break;
    }
    return ScreenColorDepth();
}

}  // namespace

int CanvasBitsPerPixel(TCanvas* canvas) {
    if (!canvas)
        return ScreenColorDepth();
    if (auto it = BitmapsOfCanvases().find(canvas); it != BitmapsOfCanvases().end())
        return BitsOfFormat(it->second->PixelFormat());
    if (QPainter* painter = canvas->Painter(VclKey); painter && painter->device())
        return painter->device()->depth();
    return ScreenColorDepth();
}

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()) {}

TBitmap::~TBitmap() {
    if (FCanvas) {
        // The entry has to go before the canvas does, or a later canvas at the same address would
        // be taken for this bitmap's. The painter ends while the image still exists.
        BitmapsOfCanvases().erase(FCanvas.get());
        FCanvas->ReleaseImagePainter(VclKey);
    }
}

int TBitmap::Width() const { return FImage->width(); }
int TBitmap::Height() const { return FImage->height(); }
bool TBitmap::Empty() const { return FImage->isNull(); }

void TBitmap::SetSize(int width, int height) {
    if (width == Width() && height == Height())
        return;
    if (FCanvas)
        FCanvas->ReleaseImagePainter(VclKey);
    // Zero or less in either direction empties the bitmap. Otherwise the old picture stays at the
    // top left, cut off or extended with white: 10 by 10 made 20 by 5 keeps its upper five rows
    // and gains a white right half.
    if (width <= 0 || height <= 0) {
        *FImage = QImage();
    } else {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(Qt::white);
        if (!FImage->isNull()) {
            QPainter p(&img);
            p.drawImage(0, 0, *FImage);
        }
        *FImage = img;
    }
    if (FCanvas)
        FCanvas->AttachImage(VclKey, FImage.get());
    Changed();
}

void TBitmap::SetWidth(int width) { SetSize(width, Height()); }
void TBitmap::SetHeight(int height) { SetSize(Width(), height); }

TCanvas* TBitmap::Canvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->AttachImage(VclKey, FImage.get());
        BitmapsOfCanvases()[FCanvas.get()] = this;
    }
    return FCanvas.get();
}

TColor TBitmap::TransparentColor() const {
    // A set colour counts only in fixed mode; otherwise the bottom left pixel decides, so the
    // answer can change as the picture is drawn on.
    if (FTransparentMode == tmFixed && FTransparentColor != clDefault)
        return FTransparentColor;
    const QImage& img = Image();
    if (img.isNull())
        return clDefault;
    return FromQColor(QColor(img.pixel(0, img.height() - 1)));
}

void TBitmap::SetTransparentColor(TColor color) {
    FTransparentColor = color;
    FTransparentMode = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

const QImage& TBitmap::Image() const {
    // Reading needs the canvas's painter closed. Don't keep an image painter of this canvas across
    // the call; the canvas makes a new one when it next draws.
    if (FCanvas)
        FCanvas->ReleaseImagePainter(VclKey);
    return *FImage;
}

void TBitmap::SetImage(const QImage& image) {
    // Stored as RGB32, so an alpha channel is lost; transparency comes from TransparentColor
    // alone. PixelFormat is left to the callers.
    if (FCanvas)
        FCanvas->ReleaseImagePainter(VclKey);
    *FImage = image.convertToFormat(QImage::Format_RGB32);
    if (FCanvas)
        FCanvas->AttachImage(VclKey, FImage.get());
    Changed();
}

void TBitmap::LoadFromResourceName(HINSTANCE, const std::string& name) {
    const TBitmapResource& resource = FindBitmapResource(name);
    QImage img(resource.Xpm.data());
    if (img.isNull())
        throw EInvalidGraphic("Resource " + name + " is no readable picture");
    SetImage(img);
    // Records the resource's depth, not that of the image: 8 bits give pf8bit, and anything above
    // gives pf24bit.
    FPixelFormat = resource.BitsPerPixel <= 1   ? pf1bit
                   : resource.BitsPerPixel <= 4 ? pf4bit
                   : resource.BitsPerPixel <= 8 ? pf8bit
                                                : pf24bit;
}

void TBitmap::LoadFromFile(const std::string& path) {
    QImage img;
    if (!img.load(QString::fromStdU16String(text::Cp1250ToUtf16Lossy(path))))
        throw EInvalidGraphic("Bitmap image is not valid: " + path);
    SetImage(img);
}

void TBitmap::SaveToFile(const std::string& path) const {
    QString file = QString::fromStdU16String(text::Cp1250ToUtf16Lossy(path));
    const char* format = file.endsWith(u".png"_qs, Qt::CaseInsensitive) ? "PNG" : "BMP";
    if (!Image().save(file, format))
        throw EInvalidGraphic("Cannot save the picture to " + path);
}

void TBitmap::Assign(const TPersistent* source) {
    if (auto* b = dynamic_cast<const TBitmap*>(source)) {
        if (b == this)
            return;
        SetImage(b->Image());
        FPixelFormat = b->FPixelFormat;
        FTransparent = b->FTransparent;
        FTransparentColor = b->FTransparentColor;
        FTransparentMode = b->FTransparentMode;
        // SetImage has already reported a change, but before the format and transparency were
        // copied; this one lets listeners see the finished state.
        Changed();
        return;
    }
    // Assigning null empties the bitmap, and TPicture relies on this for its own null case.
    if (!source) {
        SetSize(0, 0);
        return;
    }
    TGraphic::Assign(source);
}

TPicture::TPicture() : FBitmap(std::make_unique<TBitmap>()) {
    // Passes the bitmap's changes on with the picture as sender. The handler holds this, so the
    // picture must stay at its address while the bitmap lives.
    FBitmap->OnChange = [this](TObject*) {
        if (OnChange)
            OnChange(this);
    };
}

TPicture::~TPicture() = default;

void TPicture::Assign(const TPersistent* source) {
    // Another picture hands over its bitmap's content; anything else, null included, is left for
    // TBitmap::Assign to take or refuse.
    if (auto* p = dynamic_cast<const TPicture*>(source)) {
        FBitmap->Assign(p->FBitmap.get());
        return;
    }
    FBitmap->Assign(source);
}
