// Fonts of the canvas as Qt fonts, with the metrics of the fonts used last
// kept: building a font and its metrics costs far more than measuring a text
// with them, and a grid measures every cell in one or two fonts.

#include "Graphics.h"

#include "SysStrings.h"
#include "VclQt.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

QStringList FamiliesFor(const std::string& name) {
    std::string upper = UpperCase(name);
    static const std::map<std::string, QStringList> map = {
        {"MS SANS SERIF", {u"Liberation Sans"_qs, u"DejaVu Sans"_qs}},
        {"MICROSOFT SANS SERIF", {u"Liberation Sans"_qs, u"DejaVu Sans"_qs}},
        {"TAHOMA", {u"Liberation Sans"_qs, u"DejaVu Sans"_qs}},
        {"ARIAL", {u"Liberation Sans"_qs, u"DejaVu Sans"_qs}},
        {"ARIAL CE", {u"Liberation Sans"_qs, u"DejaVu Sans"_qs}},
        {"SEGOE UI", {u"Liberation Sans"_qs, u"DejaVu Sans"_qs}},
        {"SYSTEM", {u"Liberation Sans"_qs, u"DejaVu Sans"_qs}},
        {"FIXEDSYS", {u"Liberation Mono"_qs, u"DejaVu Sans Mono"_qs}},
        {"COURIER", {u"Liberation Mono"_qs, u"DejaVu Sans Mono"_qs}},
        {"COURIER NEW", {u"Liberation Mono"_qs, u"DejaVu Sans Mono"_qs}},
        {"COURIER NEW CE", {u"Liberation Mono"_qs, u"DejaVu Sans Mono"_qs}},
        {"LUCIDA CONSOLE", {u"Liberation Mono"_qs, u"DejaVu Sans Mono"_qs}},
        {"TERMINAL", {u"Liberation Mono"_qs, u"DejaVu Sans Mono"_qs}},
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
    f.setFamilies(FamiliesFor(font.Name()));
    int h = font.Height();
    // A positive height counts the internal leading too.
    f.setPixelSize(std::max(1, h < 0 ? -h : (h * 4 + 2) / 5));
    TFontStyles s = font.Style();
    f.setBold(s.Contains(fsBold));
    f.setItalic(s.Contains(fsItalic));
    f.setUnderline(s.Contains(fsUnderline));
    f.setStrikeOut(s.Contains(fsStrikeOut));
    if (font.Pitch() == fpFixed)
        f.setFixedPitch(true);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

QFont CachedQFont(const TFont& font) { return Lookup(font).Font; }

QFontMetrics FontMetricsOf(const TFont& font) { return Lookup(font).Metrics; }

void VclForgetFonts() { FontCache().clear(); }
