// The button-kind table read back through a button that records what it is given.
#include "BtnActionCode.h"

#include "Forms.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Recorder : TBtnKindTarget {
    // As a fresh button would hold it, or as a test sets it before.
    std::uint8_t ClickMode = 9;
    std::string Caption = "old caption";
    std::string Hint = "old hint";
    bool Enabled = false, ShowHint = false, AllowAllUp = false;
    // Rows tested here set 0 or 1, so 7 afterwards means that SetGroupIndex wasn't called.
    int GroupIndex = 7;
    // Empty until SetColor runs, which separates "no colour given" from any real colour.
    std::optional<TColor> Color;
    // Has three states: no value if SetGlyph was never called, "" if it was called with null, and
    // a size if a picture was loaded.
    std::optional<std::string> GlyphSize;  // "32x16", or "" for none
    // Records the order as well as the presence of calls; tests compare it whole or by position.
    std::vector<std::string> Steps;

    void SetClickMode(std::uint8_t m) override { ClickMode = m; Steps.push_back("mode"); }
    void SetCaption(const std::string& c) override { Caption = c; Steps.push_back("caption"); }
    void SetColor(TColor c) override { Color = c; Steps.push_back("color"); }
    // Loads the resource for real, so a wrong name throws here and the "glyph" step isn't logged.
    // The size is kept as text, for example "32x16", to compare easily with the tables.
    void SetGlyph(const char* resource) override {
        GlyphSize = std::string();
        if (resource) {
            TBitmap g;
            g.LoadFromResourceName(HInstance, resource);
            GlyphSize = std::to_string(g.Width()) + "x" + std::to_string(g.Height());
        }
        Steps.push_back("glyph");
    }
    void SetAllowAllUp(bool on) override { AllowAllUp = on; Steps.push_back("allowallup"); }
    void SetHint(const std::string& h) override { Hint = h; Steps.push_back("hint"); }
    // Switches the button and its hint together, whereas SetShowHint touches the hint alone. The
    // two log different step names, so tests can tell which one a row used.
    void SetActive(bool on) override { Enabled = ShowHint = on; Steps.push_back(on ? "active" : "inactive"); }
    void SetShowHint(bool on) override { ShowHint = on; Steps.push_back("showhint"); }
    void SetGroupIndex(int i) override { GroupIndex = i; Steps.push_back("group"); }
};

// A new recorder for each call keeps one kind's values from hiding what the next kind fails to
// set. A kind without a row fails the check here, so such kinds are applied directly instead.
Recorder Applied(TBtnActionCode kind) {
    Recorder r;
    EXPECT_TRUE(ApplyBtnKind(r, kind)) << BtnActionCodeName(kind);
    return r;
}

TEST(BtnActionCode, EnumerationHoldsEveryKindInOrder) {
    struct Case {
        int Ordinal;
        const char* Name;
    };
    // Samples spread from the first ordinal to the last, 271. A kind inserted in the middle shifts
    // all those after it, and the next sample shows it.
    const Case cases[] = {{0, "bacUnknown"}, {5, "bacAno"}, {49, "bacInkaso"}, {50, "bacInv"}, {95, "itPrenestMJ"},
                          {103, "bacOK"}, {173, "bacStorno"}, {232, "bacZaraditZp"}, {264, "bacStop_Red"},
                          {271, "bacVzorUR"}};
    for (const Case& c : cases) {
        EXPECT_EQ(BtnActionCodeName(static_cast<TBtnActionCode>(c.Ordinal)), c.Name);
        EXPECT_EQ(BtnActionCodeValue(c.Name), c.Ordinal);
    }
    EXPECT_EQ(BtnActionCodeValue("BACOK_BMPONLY"), 105);
    EXPECT_EQ(BtnActionCodeValue("bacNothing"), -1);
    // One past the last kind, 271, gives an empty name.
    EXPECT_EQ(BtnActionCodeName(static_cast<TBtnActionCode>(272)), "");
}

TEST(BtnActionCode, TellingRowsReadBackAsGiven) {
    struct Case {
        TBtnActionCode Kind;
        const char* Caption;
        const char* Hint;
        // Size of the picture in the recorder's notation, not a resource name; "" stands for none.
        const char* Glyph;
        int ClickMode;
    };
    using B = TBtnActionCode;
    // Mode 9 for bacVyloucitZeZprac is the recorder's own starting value: applying that row
    // doesn't set a mode.
    const Case cases[] = {
        {B::bacUnknown, "", "", "", 0},
        {B::bacAno, "Ano", "", "", 0},
        {B::bacAno_, "&Ano", "", "", 0},
        {B::bacAsc, "", "Třídit vzestupně.\n\r<Mezerník>", "32x16", 0},
        {B::bacCfgGrid, "Formát řádků", "Formát řádků <Ctrl>+<F>", "", 0},
        {B::bacCis, "", "Číselník <F5>", "32x16", 1},
        {B::bacClear, "", "Zrušit nastavení <Ctrl>+<Home>", "32x16", 0},
        {B::bacCompare, "", "Porovnání", "17x17", 0},
        {B::bacDown, "", "Dolů", "128x96", 0},
        {B::bacHelp, "", "Nápověda <F1>", "32x16", 3},
        {B::bacKonfAD, "Adresář", "", "32x16", 0},
        {B::bacL, "", "Vlevo <Alt>+<Levá šipka>", "32x16", 0},
        {B::bacLPosun, "", "Posun tabulky vlevo", "9x9", 0},
        {B::bacOK, "OK", "<Ctrl>+<Enter>", "", 0},
        {B::bacOK_bmp, "OK", "<Ctrl>+<Enter>", "36x18", 0},
        {B::bacOK_bmpOnly, "", "OK <Ctrl>+<Enter>", "36x18", 0},
        {B::bacPridat, "&Přidat", "<+> nebo <Insert>", "20x16", 0},
        {B::bacPRKFMJ, "", "Přepočet měrných jednotek", "32x16", 0},
        {B::bacRefresh, "", "Aktualizace dat <F2>", "32x16", 4},
        {B::bacRefreshRed, "", "Aktualizace dat <F2>", "32x16", 4},
        {B::bacStorno, "Storno", "<Esc>", "", 2},
        {B::bacStornoBmp, "Storno", "<Esc>", "36x18", 2},
        {B::bacStornoBmpOnly, "", "Storno <Esc>", "36x18", 2},
        {B::bacTisk, "", "Tisk <Alt>+<T>", "32x16", 0},
        {B::bacUP, "", "Nahoru", "128x96", 0},
        {B::bacVyloucitZeZprac, "Vyloučit ze zpracování", "", "20x18", 9},
        {B::bacCelkInv, "Celk.inv.", "", "", 0},
    };
    for (const Case& c : cases) {
        Recorder r = Applied(c.Kind);
        std::string name(BtnActionCodeName(c.Kind));
        std::string caption = c.Caption, hint = c.Hint, glyph = c.Glyph;
        EXPECT_EQ(r.Caption, caption) << name;
        EXPECT_EQ(r.Hint, hint) << name;
        // An optional without a value never equals a string, not even "". Rows without a picture
        // must therefore still call SetGlyph with null, which clears any earlier picture.
        EXPECT_EQ(r.GlyphSize, glyph) << name;
        EXPECT_EQ(r.ClickMode, c.ClickMode) << name;
    }
}

TEST(BtnActionCode, ShortRowsSetOnlyModeCaptionAndGlyph) {
    using B = TBtnActionCode;
    // Holds 26 kinds, the same number as the count of flagged rows checked further down. A new
    // short row needs both an entry here and a higher count.
    const B shortRows[] = {B::bacZaradit, B::bacAktualizuj, B::bacDavOpr, B::bacDefinice, B::bacConnect, B::bacExit,
                           B::bacImport, B::bacInfo, B::bacKalkulace, B::bacKontrola, B::bacKrok1, B::bacKrok2,
                           B::bacNaPr, B::bacObaly, B::bacPlatce, B::bacPokracuj, B::bacPrepocet, B::bacSplneno,
                           B::bacStop_Red, B::bacSuple, B::bacSvat, B::bacVolno, B::bacVyberUR,
                           B::bacVyjmoutKarty, B::bacVyrDanc, B::bacVzorUR};
    int count = 0;
    for (B k : shortRows) {
        Recorder r = Applied(k);
        // No hint, activation or group step is expected, so the old hint and group index 7 must
        // survive.
        std::vector<std::string> steps{"mode", "caption", "glyph"};
        if (k == B::bacStop_Red)
            steps = {"mode", "caption", "color", "glyph"};
        EXPECT_EQ(r.Steps, steps) << BtnActionCodeName(k);
        EXPECT_EQ(r.Hint, "old hint") << BtnActionCodeName(k);
        EXPECT_EQ(r.GroupIndex, 7) << BtnActionCodeName(k);
    }
    // Every other kind with a row is full: it sets the hint.
    for (int i = 0; i < BtnActionCodeCount; ++i) {
        // Null for a kind without a row, so it is tested before the flags are read.
        const TBtnKindRow* row = BtnKindRow(static_cast<TBtnActionCode>(i));
        if (row && (row->Flags & bfShort))
            ++count;
    }
    EXPECT_EQ(count, 26);
    EXPECT_EQ(Applied(B::bacZaradit).Caption, "Zařadit A/N");
    EXPECT_EQ(Applied(B::bacStop_Red).Caption, "&STOP");
    EXPECT_EQ(Applied(B::bacStop_Red).Color, RGB(255, 0, 0));
    EXPECT_EQ(Applied(B::bacVzorUR).Caption, "&Vzorový rozvrh");
}

TEST(BtnActionCode, FullRowsAndTheirExceptions) {
    using B = TBtnActionCode;
    // The order matters below: position 4, counted from 0, is where "active" stands, and the
    // exceptions are checked at that same position.
    const std::vector<std::string> full{"mode", "caption", "glyph", "hint", "active", "group"};
    EXPECT_EQ(Applied(B::bacOK).Steps, full);
    Recorder ok = Applied(B::bacOK);
    EXPECT_TRUE(ok.Enabled);
    EXPECT_TRUE(ok.ShowHint);
    EXPECT_EQ(ok.GroupIndex, 0);

    for (B k : {B::bacCelkInv, B::bacInv}) {
        Recorder r = Applied(k);
        EXPECT_FALSE(r.Enabled);
        EXPECT_FALSE(r.ShowHint);
        EXPECT_EQ(r.Steps.at(4), "inactive");
    }
    // The extra "allowallup" step comes before the hint and moves the activation step from
    // position 4 to 5, so the whole sequence is compared here.
    Recorder toggle = Applied(B::bacRozepis);
    EXPECT_EQ(toggle.Steps,
              (std::vector<std::string>{"mode", "caption", "glyph", "allowallup", "hint", "inactive", "group"}));
    EXPECT_EQ(toggle.GroupIndex, 1);
    EXPECT_TRUE(toggle.AllowAllUp);
    EXPECT_FALSE(toggle.Enabled);
    EXPECT_EQ(toggle.Caption, "Rozepisování");
    for (B k : {B::bacAsc, B::bacCompare, B::bacCompRev}) {
        Recorder r = Applied(k);
        // "showhint" takes the place of "active". Enabled then keeps the recorder's false,
        // although the hint is switched on.
        EXPECT_EQ(r.Steps.at(4), "showhint") << BtnActionCodeName(k);
        EXPECT_FALSE(r.Enabled) << "enabled state stays";
        EXPECT_TRUE(r.ShowHint);
    }
    for (B k : {B::bacVyloucitZeZprac, B::bacZpetDoZprac}) {
        Recorder r = Applied(k);
        // With no "mode" step the caption comes first, and the click mode stays at the recorder's
        // 9.
        EXPECT_EQ(r.Steps.front(), "caption");
        EXPECT_EQ(r.ClickMode, 9);
    }
    Recorder kacn = Applied(B::bacPridatKACNBmp);
    EXPECT_EQ(kacn.Hint, "old hint");
    EXPECT_EQ(kacn.Caption, "  &Přidat karty do ceníku");
    EXPECT_EQ(kacn.GlyphSize, "48x17");

    // A kind without a row sets nothing.
    Recorder none;
    EXPECT_FALSE(ApplyBtnKind(none, B::bacZaraditZp));
    EXPECT_FALSE(ApplyBtnKind(none, static_cast<B>(272)));
    EXPECT_TRUE(none.Steps.empty());
}

TEST(BtnActionCode, GlyphsOfTheTableHaveTheirSizesDepthsAndTransparentColour) {
    // The pictures are loaded by name below without going through a row, so they are registered
    // first.
    RegisterBtnGlyphs();
    struct Case {
        const char* Name;
        int W, H;
        TPixelFormat Depth;
    };
    const Case cases[] = {
        {"KSB_ASC", 32, 16, pf4bit},     {"KSB_CIS", 32, 16, pf4bit},   {"KSB_CLEAR", 32, 16, pf4bit},
        {"KSB_CMPR", 17, 17, pf4bit},    {"KSB_COMP", 17, 17, pf4bit},  {"KSB_DESC", 32, 16, pf4bit},
        {"KSB_DOLU", 32, 16, pf4bit},    {"KSB_DOWN", 128, 96, pf8bit}, {"KSB_HELP", 32, 16, pf4bit},
        {"KSB_KONF", 32, 16, pf4bit},    {"KSB_KONFAU", 32, 16, pf4bit}, {"KSB_L", 32, 16, pf4bit},
        {"KSB_LPOSUN", 9, 9, pf4bit},    {"KSB_LVSE", 32, 16, pf4bit},  {"KSB_LVseFree", 17, 17, pf4bit},
        {"KSB_MINUS", 20, 16, pf4bit},   {"KSB_NAHORU", 32, 16, pf4bit}, {"KSB_OK", 36, 18, pf4bit},
        {"KSB_OPENDIR", 14, 12, pf4bit}, {"KSB_P", 32, 16, pf4bit},     {"KSB_PLUS", 20, 16, pf4bit},
        {"KSB_PPOSUN", 9, 9, pf4bit},    {"KSB_PRIDEJ", 48, 17, pf4bit}, {"KSB_PRKFMJ", 32, 16, pf4bit},
        {"KSB_PVSE", 32, 16, pf4bit},
        {"KSB_PVseFree", 17, 17, pf4bit}, {"KSB_REFRESH", 32, 16, pf4bit}, {"KSB_REFRESHRED", 32, 16, pf4bit},
        {"KSB_SPLITH", 32, 16, pf4bit},  {"KSB_SPLITV", 32, 16, pf4bit}, {"KSB_STORNO", 36, 18, pf4bit},
        {"KSB_SUMA", 32, 16, pf4bit},    {"KSB_TISK", 32, 16, pf4bit},  {"KSB_UP", 128, 96, pf8bit},
        {"KSB_VYLOUCIT", 20, 18, pf4bit}, {"KSB_ZPET", 20, 18, pf4bit},
    };
    auto form = CreateUnique<TForm>(nullptr);
    TBitmap sheet;
    sheet.SetSize(560, 130);
    // The sheet gets the button face colour before anything is drawn, so the transparent parts of
    // each picture show what they would on a button.
    sheet.Canvas()->Brush()->SetColor(clBtnFace);
    sheet.Canvas()->FillRect(Rect(0, 0, 560, 130));
    int x = 4;
    for (const Case& c : cases) {
        TBitmap bmp;
        bmp.LoadFromResourceName(HInstance, c.Name);
        EXPECT_EQ(bmp.Width(), c.W) << c.Name;
        EXPECT_EQ(bmp.Height(), c.H) << c.Name;
        EXPECT_EQ(bmp.PixelFormat(), c.Depth) << c.Name;
        EXPECT_EQ(bmp.TransparentColor(), clOlive) << c.Name;
        // The picture draws something besides its transparent colour.
        bool ink = false;
        // Stops at the first pixel that isn't olive. A picture filled only with the transparent
        // colour would pass the size and depth checks yet show nothing.
        for (int yy = 0; yy < bmp.Height() && !ink; ++yy)
            for (int xx = 0; xx < bmp.Width() && !ink; ++xx)
                ink = bmp.Canvas()->Pixel(xx, yy) != clOlive;
        EXPECT_TRUE(ink) << c.Name;
        bmp.SetTransparent(true);
        // Keeps the 128x96 pictures out of the row of small ones. One of them is drawn separately
        // at height 30, below the small ones, which start at 4 and are at most 18 high.
        if (c.W < 100) {
            sheet.Canvas()->Draw(x, 4, &bmp);
            x += c.W + 4;
        }
    }
    TBitmap big;
    big.LoadFromResourceName(HInstance, "KSB_UP");
    big.SetTransparent(true);
    sheet.Canvas()->Draw(4, 30, &big);
    // The sheet is for viewing only: it is saved when the variable names a directory, and no check
    // depends on it.
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        sheet.SaveToFile(std::string(dir) + "/glyphs.png");
}

TEST(BtnActionCode, AMissingGlyphSetsNothing) {
    // Built by hand and passed straight to ApplyBtnKindRow, so the table itself needs no faulty
    // row.
    TBtnKindRow broken{TBtnActionCode::bacTisk, 0, "Tisk", "KSB_MISSING", "hint", 0};
    Recorder r;
    EXPECT_THROW(ApplyBtnKindRow(r, broken), EResNotFound);
    // Mode and caption normally come before the glyph, so an empty list means the picture has to
    // be found before the first setter is called. Otherwise the button would be left half changed.
    EXPECT_TRUE(r.Steps.empty());
    EXPECT_EQ(r.Caption, "old caption");
    EXPECT_EQ(r.ClickMode, 9);
}

TEST(BtnActionCode, FilesOfANewKindAreNamedByTheirFullPaths) {
    for (const std::string& file : {BtnKindListFile(), BtnKindTableFile()}) {
        // A leading slash marks a full path, which doesn't depend on the directory the test is
        // started from. Both files must also exist where the test runs.
        EXPECT_EQ(file.front(), '/') << file;
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    EXPECT_NE(BtnKindListFile(), BtnKindTableFile());
}

TEST(BtnActionCode, EveryRowNamesARegisteredGlyphAndEveryKindButOneHasARow) {
    RegisterBtnGlyphs();
    int rows = 0;
    for (int i = 0; i < BtnActionCodeCount; ++i) {
        const TBtnKindRow* row = BtnKindRow(static_cast<TBtnActionCode>(i));
        if (!row) {
            // The one kind allowed to have no row. Any other kind without one fails here with its
            // number.
            EXPECT_EQ(static_cast<TBtnActionCode>(i), TBtnActionCode::bacZaraditZp);
            continue;
        }
        ++rows;
        // The row must carry the kind it was asked for, so a row listed under the wrong kind is
        // noticed.
        EXPECT_EQ(static_cast<int>(row->Kind), i);
        if (row->Glyph) {
            EXPECT_TRUE(BitmapResourceExists(row->Glyph)) << row->Glyph;
        }
        EXPECT_LE(row->ClickMode, 4);
    }
    // The ordinals 0 to 271 make 272 kinds, less the one without a row.
    EXPECT_EQ(rows, 271);
}

}  // namespace
