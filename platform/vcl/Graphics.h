#pragma once
// Colours, fonts, pens, brushes, the canvas, bitmaps and picture resources.
//
// TColor keeps the system's $BBGGRR values; system colours have the high bit
// set and are resolved from one fixed table, so pictures are the same on
// every desktop.

#include "BitmapResources.h"
#include "Classes.h"
#include "Colors.h"
#include "Messages.h"
#include "VclKey.h"

#include <cstdint>
#include <memory>
#include <string>

class QImage;
class QPainter;
class QFont;

// Bits per pixel the screen shows; 32 here.
int ScreenColorDepth();

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = Byte;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset EASTEUROPE_CHARSET = 238;

class TGraphicsObject : public TPersistent {
public:
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
    // Takes a new value of a field and tells of the change.
    template <class T>
    void Store(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        Changed();
    }
};

class TFont : public TGraphicsObject {
public:
    TFont();
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    // Negative: the character height in pixels; positive: the cell height.
    int Height() const { return FHeight; }
    void SetHeight(int height);
    // Points at 96 pixels per inch.
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);
    void Assign(const TPersistent* source) override;
    bool SameAs(const TFont& other) const;

private:
    std::string FName = "MS Sans Serif";
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
                pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };

class TPen : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode mode);
    void Assign(const TPersistent* source) override;

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style);
    void Assign(const TPersistent* source) override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// Flags of DrawText.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_EXPANDTABS = 0x40;
inline constexpr UINT DT_NOCLIP = 0x100;
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

struct TTextMetric {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmOverhang = 0;
};

class TBitmap;
class TGraphic;

// Draws on a control while it paints, or on a bitmap at any time. A control's
// canvas measures text at any time but draws only inside the control's Paint.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    TFont* Font() const { return FFont.get(); }
    TPen* Pen() const { return FPen.get(); }
    TBrush* Brush() const { return FBrush.get(); }
    void SetFont(const TFont* font) { FFont->Assign(font); }

    TPoint PenPos() const { return FPenPos; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void DrawFocusRect(const TRect& r);
    void TextOut(int x, int y, const std::string& text);
    // Text clipped to r, drawn from (x, y).
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    TSize TextExtent(const std::string& text) const;
    void Draw(int x, int y, const TGraphic* graphic);
    void StretchDraw(const TRect& r, const TGraphic* graphic);
    // Copies part of another canvas's picture (bitmaps only as source).
    void CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect);
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    TRect ClipRect() const;
    // True while the canvas has a surface to draw on.
    bool CanDraw() const;

    TNotifyEvent OnChange;

    // The surface and the Qt painter behind the canvas, opened by the layer's key.
    void BeginPaint(const TVclKey&, QPainter* painter, const TRect& clip);
    void EndPaint(const TVclKey&);
    void AttachImage(const TVclKey&, QImage* image);
    void ReleaseImagePainter(const TVclKey&) { ReleaseImagePainter(); }
    QPainter* Painter(const TVclKey&) const { return Painter(); }

private:
    void ReleaseImagePainter();
    QPainter* Painter() const;
    friend int DrawText(TCanvas*, const std::string&, TRect&, UINT);
    friend bool GetTextMetrics(const TCanvas*, TTextMetric&);
    bool Prepare(bool forPen, bool forBrush) const;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TPoint FPenPos;
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// The system's DrawText on a canvas: returns the text height; DT_CALCRECT
// only measures, widening or lowering r to the text.
int DrawText(TCanvas* canvas, const std::string& text, TRect& r, UINT flags);
bool GetTextMetrics(const TCanvas* canvas, TTextMetric& metric);

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };
enum TTransparentMode { tmAuto, tmFixed };

class TGraphic : public TPersistent {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const = 0;
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool on);
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
    bool FTransparent = false;
};

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};


class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    int Width() const override;
    int Height() const override;
    bool Empty() const override;
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);
    TCanvas* Canvas();
    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat format) { FPixelFormat = format; }
    // Default: the colour of the bottom-left pixel.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode mode) { FTransparentMode = mode; }

    // A picture registered under name (case ignored); EResNotFound when none.
    void LoadFromResourceName(HINSTANCE instance, const std::string& name);
    // BMP, PNG or XPM by content; EInvalidGraphic when unreadable.
    void LoadFromFile(const std::string& path);
    // Format from the extension (.bmp, .png); EInvalidGraphic when it fails.
    void SaveToFile(const std::string& path) const;
    void Assign(const TPersistent* source) override;
    void Dormant() {}

    // Layer internals.
    const QImage& Image() const;
    void SetImage(const QImage& image);

private:
    std::unique_ptr<QImage> FImage;
    std::unique_ptr<TCanvas> FCanvas;
    TPixelFormat FPixelFormat = pf24bit;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
};

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;
    TBitmap* Bitmap() const { return FBitmap.get(); }
    TGraphic* Graphic() const { return FBitmap.get(); }
    int Width() const { return FBitmap->Width(); }
    int Height() const { return FBitmap->Height(); }
    void LoadFromFile(const std::string& path) { FBitmap->LoadFromFile(path); }
    void Assign(const TPersistent* source) override;
    TNotifyEvent OnChange;

private:
    std::unique_ptr<TBitmap> FBitmap;
};

