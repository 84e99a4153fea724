// Fonts of the canvas as Qt fonts, with the metrics of the fonts used last
// kept: building a font and its metrics costs far more than measuring a text
// with them, and a grid measures every cell in one or two fonts.

#include "Graphics.h"

#include "SysStrings.h"
#include "VclQt.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

// The original drew its forms in Windows' raster "MS Sans Serif" at 96
// pixels per inch, and the forms' sizes are made for its widths. Wine's
// faces of the Windows fonts (Debian's fonts-wine) have those widths: its
// "MS Sans Serif" is the raster font itself at the dialog size, and
// its "Tahoma" stands in for the sizes and styles the raster font lacks, as
// Tahoma has MS Sans Serif's widths at the dialog sizes. Without them the
// metric-compatible Liberation fonts are next, then DejaVu.
const char* const WineFontFolder = "/usr/share/wine/fonts";
const char* const WineFontFiles[] = {"ms_sans_serif.ttf", "tahoma.ttf", "tahomabd.ttf"};

// Application fonts live as long as the application object that loaded them.
QCoreApplication*& WineFacesLoadedFor() {
    static QCoreApplication* app = nullptr;
    return app;
}

bool WineFaces() { return WineFacesLoadedFor() && WineFacesLoadedFor() == QCoreApplication::instance(); }

// The raster face's sizes: the character height (a negative Height) with the
// cell height the face is chosen by. The face's file holds 13, 16 and 20
// pixels, but an application font gives Qt only its first size; the larger
// ones are Tahoma's.
struct RasterSize {
    int CharHeight;
    int CellHeight;
};
constexpr RasterSize SansSerifSizes[] = {{11, 13}};

int RasterCellHeight(const TFont& font) {
    if (!WineFaces() || font.Style().Contains(fsBold) || font.Style().Contains(fsItalic))
        return 0;
    int h = font.Height();
    for (const RasterSize& s : SansSerifSizes)
        if (h == -s.CharHeight || h == s.CellHeight)
            return s.CellHeight;
    return 0;
}

QStringList FamiliesFor(const std::string& name) {
    std::string upper = UpperCase(name);
    static const QStringList sans = {u"Tahoma"_qs, u"Liberation Sans"_qs, u"DejaVu Sans"_qs};
    static const QStringList arial = {u"Liberation Sans"_qs, u"DejaVu Sans"_qs};
    static const QStringList mono = {u"Liberation Mono"_qs, u"DejaVu Sans Mono"_qs};
    static const std::map<std::string, QStringList> map = {
        {"MS SANS SERIF", sans},
        {"MICROSOFT SANS SERIF", sans},
        {"MS SHELL DLG", sans},
        {"TAHOMA", sans},
        {"ARIAL", arial},
        {"ARIAL CE", arial},
        {"SEGOE UI", arial},
        {"SYSTEM", arial},
        {"FIXEDSYS", mono},
        {"COURIER", mono},
        {"COURIER NEW", mono},
        {"COURIER NEW CE", mono},
        {"LUCIDA CONSOLE", mono},
        {"TERMINAL", mono},
        {"TIMES NEW ROMAN", {u"Liberation Serif"_qs, u"DejaVu Serif"_qs}},
    };
    auto it = map.find(upper);
    QStringList families;
    if (it != map.end())
        families = it->second;
    families.append(ToQ(name));
    return families;
}

// What decides a font's shape; the colour does not.
struct FontKey {
    std::string Name;
    int Height = 0;
    TFontStyles Style;
    TFontCharset Charset = DEFAULT_CHARSET;
    TFontPitch Pitch = fpDefault;

    explicit FontKey(const TFont& f)
        : Name(f.Name()), Height(f.Height()), Style(f.Style()), Charset(f.Charset()), Pitch(f.Pitch()) {}
    bool Matches(const TFont& f) const {
        return Height == f.Height() && Style == f.Style() && Charset == f.Charset() && Pitch == f.Pitch() &&
               Name == f.Name();
    }
};

struct CachedFont {
    FontKey Key;
    QFont Font;
    QFontMetrics Metrics;
    explicit CachedFont(const TFont& f) : Key(f), Font(ToQFont(f)), Metrics(Font) {}
};

// Most recently used first; a handful covers what one window draws with.
constexpr std::size_t CachedFontCount = 8;

std::vector<std::unique_ptr<CachedFont>>& FontCache() {
    static std::vector<std::unique_ptr<CachedFont>> cache;
    return cache;
}

const CachedFont& Lookup(const TFont& font) {
    auto& cache = FontCache();
    if (!cache.empty() && cache.front()->Key.Matches(font))
        return *cache.front();
    auto it = std::find_if(cache.begin(), cache.end(), [&](const auto& c) { return c->Key.Matches(font); });
    if (it == cache.end()) {
        if (cache.size() == CachedFontCount)
            cache.pop_back();
        cache.insert(cache.begin(), std::make_unique<CachedFont>(font));
    } else {
        std::rotate(cache.begin(), it, it + 1);
    }
    return *cache.front();
}

}  // namespace

QFont ToQFont(const TFont& font) {
    QFont f;
    int h = font.Height();
    int cell = UpperCase(font.Name()) == "MS SANS SERIF" ? RasterCellHeight(font) : 0;
    if (cell > 0) {
        f.setFamilies({u"MS Sans Serif"_qs});
        f.setPixelSize(cell);
    } else {
        f.setFamilies(FamiliesFor(font.Name()));
        // A positive height counts the internal leading too.
        f.setPixelSize(std::max(1, h < 0 ? -h : (h * 4 + 2) / 5));
    }
    TFontStyles s = font.Style();
    f.setBold(s.Contains(fsBold));
    f.setItalic(s.Contains(fsItalic));
    f.setUnderline(s.Contains(fsUnderline));
    f.setStrikeOut(s.Contains(fsStrikeOut));
    if (font.Pitch() == fpFixed)
        f.setFixedPitch(true);
    // Where Tahoma stands in for the raster font at its sizes (bold,
    // italic, 10 and 12 points), it is drawn unsmoothed as the raster font
    // was.
    const bool standIn = WineFaces() && cell == 0 && f.pixelSize() <= 20 &&
                         FamiliesFor(font.Name()).front() == u"Tahoma"_qs;
    f.setStyleStrategy(standIn ? QFont::NoAntialias : QFont::PreferDefault);
    return f;
}

void VclLoadFonts() {
    if (WineFaces() || !QCoreApplication::instance())
        return;
    int loaded = 0;
    for (const char* file : WineFontFiles)
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(WineFontFolder) + u'/' + QString::fromLatin1(file)) >= 0)
            ++loaded;
    WineFacesLoadedFor() = loaded == static_cast<int>(std::size(WineFontFiles)) ? QCoreApplication::instance() : nullptr;
    VclForgetFonts();
}

QFont CachedQFont(const TFont& font) { return Lookup(font).Font; }

QFontMetrics FontMetricsOf(const TFont& font) { return Lookup(font).Metrics; }

void VclForgetFonts() { FontCache().clear(); }
