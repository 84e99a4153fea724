// Text fitted against the offscreen platform's real font metrics, text drawn
// into a bitmap and read back by its pixels, the hourglass and the centring.

#include "KelScreen.h"

#include "DialogRecorder.h"
#include "KelFiles.h"
#include "KelMessages.h"

#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The longest prefix of the text that fits the width, by measuring every one.
std::string LongestFittingPrefix(TCanvas* canvas, const std::string& text, int width) {
    std::string best;
    // Counts std::string characters, starting with the empty prefix, and the last prefix that fits
    // wins. With a negative width none fits and the answer stays empty.
    for (std::size_t n = 0; n <= text.size(); ++n)
        if (canvas->TextWidth(text.substr(0, n)) <= width)
            best = text.substr(0, n);
    return best;
}

class ScreenText : public ::testing::Test {
protected:
    void SetUp() override {
        // The same 400 by 40 that DrawnText::Draw fills and scans, so the two sizes must change
        // together.
        bitmap.SetSize(400, 40);
        canvas = bitmap.Canvas();
        // A negative height sets the size of the characters themselves, without the font's
        // internal leading.
        canvas->Font()->SetHeight(-13);
    }
    TBitmap bitmap;
    TCanvas* canvas = nullptr;
};

// Checks the result against a brute-force answer, so it holds whatever font the platform supplies.
// If five characters fit the width, the expected text is the first three followed by "...".
TEST_F(ScreenText, ShortenedTextIsTheLongestFittingPrefixLessTwoAndAnEllipsis) {
    // Narrow and wide letters in both orders, so that the estimate from the
    // average width misses in both directions.
    const std::string texts[] = {"iiiiiiiiiiiiWWWWWWWWWWWW", "WWWWWWWWWWWWiiiiiiiiiiii",
                                 "Příliš žluťoučký kůň úpěl ďábelské ódy", "ab"};
    for (const std::string& text : texts) {
        const int whole = canvas->TextWidth(text);
        // Keeps the fixed widths 3 and 0 below the width of the whole text, so that those two
        // cases do shorten it.
        ASSERT_GT(whole, 10) << text;
        std::vector<int> widths{whole + 5, whole, whole - 1, whole * 2 / 3, whole / 2, whole / 5, 3, 0};
        // Widths that a prefix fills exactly.
        for (std::size_t k = 3; k < text.size(); k += 5)
            widths.push_back(canvas->TextWidth(text.substr(0, k)));
        for (int width : widths) {
            std::string result;
            ShortenTextToWidth(canvas, text, width, result);
            // A text exactly as wide as the limit stays whole. This differs from TextFitsWidth,
            // which asks for at least one pixel more.
            if (whole <= width) {
                EXPECT_EQ(result, text) << "fits " << width;
                continue;
            }
            std::string prefix = LongestFittingPrefix(canvas, text, width);
            // Taking two from a size of 0 or 1 would wrap around, as the size is unsigned. For
            // such short prefixes the ellipsis alone is expected.
            prefix.resize(prefix.size() >= 2 ? prefix.size() - 2 : 0);
            EXPECT_EQ(result, prefix + "...") << text << " in " << width;
        }
    }
    // The old content shows that the result is replaced and not appended to.
    std::string result = "old";
    ShortenTextToWidth(canvas, "WWWWWWWW", -1, result);
    EXPECT_EQ(result, "WWWWWWWW") << "a negative width leaves the text";
    ShortenTextToWidth(canvas, "", 0, result);
    EXPECT_EQ(result, "");
}

TEST_F(ScreenText, TextFitsOnlyAWidthGreaterThanItsOwn) {
    const int width = canvas->TextWidth("Sklad");
    struct Case {
        int width;
        bool fits;
    } const cases[] = {{width + 1, true}, {width, false}, {width - 1, false}, {-1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TextFitsWidth("Sklad", c.width, canvas), c.fits) << c.width;
    // An empty text follows the same strict rule: its width is 0, so a width of 1 holds it and 0
    // does not.
    EXPECT_TRUE(TextFitsWidth("", 1, canvas));
    EXPECT_FALSE(TextFitsWidth("", 0, canvas));
}

TEST_F(ScreenText, FillersFollowTheCharactersTheWidthHolds) {
    TTextMetric metric;
    ASSERT_TRUE(GetTextMetrics(canvas, metric));
    // The overhang is taken off once, which leaves the advance of a single digit for the width
    // formulas below.
    const int digit = canvas->TextWidth("0") - metric.tmOverhang;
    ASSERT_GT(digit, 0);
    // The narrowest width that holds ten characters of the font.
    const int roomFor10 = 11 * digit - metric.tmAveCharWidth / 2 + metric.tmOverhang + 3;
    // This and the next check pin the threshold from both sides: the width itself gives ten
    // characters, and one pixel less gives nine.
    ASSERT_EQ(CharsForWidth(canvas, roomFor10), 10);
    EXPECT_EQ(CharsForWidth(canvas, roomFor10 - 1), 9);
    EXPECT_EQ(CharsForWidth(canvas, roomFor10 + digit), 11);

    // The formula for n characters starts from n + 1 digits: 11 for ten characters above, 2 for
    // one character here.
    const int roomFor1 = 2 * digit - metric.tmAveCharWidth / 2 + metric.tmOverhang + 3;
    ASSERT_EQ(CharsForWidth(canvas, roomFor1), 1);
    // A '#' run is one shorter than the count the width holds, so 10 gives nine and 1 gives none.
    // The other characters fill the whole count and keep at least one.
    struct Case {
        char character;
        int width;
        std::string expected;
    } const cases[] = {
        {'#', roomFor10, std::string(9, '#')},
        {'x', roomFor10, std::string(10, 'x')},
        {'#', roomFor1, ""},
        {'x', roomFor1, "x"},
        {'x', 0, "x"},  // at least one
        {'#', 0, ""},
        {'#', 100 * digit, std::string(60, '#')},  // at most the run of 60
        {'-', 100 * digit, std::string(static_cast<std::size_t>(CharsForWidth(canvas, 100 * digit)), '-')},
    };
    for (const Case& c : cases) {
        std::string result = "old";
        FillerText(c.character, c.width, canvas, result);
        EXPECT_EQ(result, c.expected) << c.character << " in " << c.width;
    }
    // Proves that the wide cases above pass 60: the '#' run is really cut there, while the '-' run
    // goes beyond it.
    EXPECT_GT(CharsForWidth(canvas, 100 * digit), 60);
}

// The ink of a drawing: the box of the pixels that are not white.
struct Ink {
    // The start values lie outside the bitmap on the far side, so the first inked pixel replaces
    // all four through min and max.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    // Both edges are inked columns, hence the + 1: left 3 and right 5 make a width of 3. It has no
    // meaning while Empty() holds.
    int Width() const { return right - left + 1; }
};

class DrawnText : public ScreenText {
protected:
    // Wipes the whole bitmap before drawing, so calls don't affect each other. The last drawing
    // stays on the canvas, where a test can read further pixels from it.
    Ink Draw(const TRect& r, int margin, int topOffset, const std::string& text, int alignment, bool ellipsis) {
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(Rect(0, 0, 400, 40));
        canvas->Font()->SetColor(clBlack);
        DrawAlignedText(canvas, r, margin, topOffset, text, alignment, ellipsis);
        Ink ink;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x)
                if (canvas->Pixel(x, y) != clWhite) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
};

TEST_F(DrawnText, AlignmentKeepsTheMarginFromItsSide) {
    const TRect r = Rect(50, 5, 250, 35);
    const int margin = 12, offset = 6;
    const std::string text = "Množství";
    const int width = canvas->TextWidth(text);
    // Alignment 0 is left, 1 right and 2 centred. With the rectangle from 50 to 250 and a margin
    // of 12, left text starts at 62, right text ends at 238, and centred text lies around 150
    // whatever the margin.
    struct Case {
        int alignment;
        int startsFrom;  // where the text's advance begins
    } const cases[] = {
        {0, r.Left + margin},
        {1, r.Right - margin - width},
        {2, (r.Left + r.Right) / 2 - width / 2},
    };
    for (const Case& c : cases) {
        Ink ink = Draw(r, margin, offset, text, c.alignment, false);
        ASSERT_FALSE(ink.Empty()) << c.alignment;
        // Glyphs sit a pixel or two inside their advance.
        EXPECT_NEAR(ink.left, c.startsFrom, 3) << c.alignment;
        EXPECT_NEAR(ink.right, c.startsFrom + width, 3) << c.alignment;
        EXPECT_GE(ink.top, r.Top + offset) << c.alignment;
    }
    // Two drawings that differ in the offset alone must differ by exactly that many rows, with no
    // tolerance for the glyph shapes.
    Ink high = Draw(r, margin, 0, text, 0, false);
    Ink low = Draw(r, margin, offset, text, 0, false);
    EXPECT_EQ(low.top - high.top, offset);
}

TEST_F(DrawnText, AmpersandsStandAndTabsExpand) {
    const TRect r = Rect(0, 0, 400, 30);
    // If ampersands were taken as prefixes, each pair would draw as one and the eight would be
    // about four wide, well short of six.
    Ink amps = Draw(r, 0, 0, "&&&&&&&&", 0, false);
    EXPECT_GT(amps.Width(), canvas->TextWidth("&&&&&&")) << "eight ampersands, none taken as a prefix";
    Ink tabbed = Draw(r, 0, 0, "a\tb", 0, false);
    EXPECT_GE(tabbed.right, canvas->TextWidth("a       ")) << "b stands at the eighth column";
}

TEST_F(DrawnText, EllipsisEndsOnlyATextThatDoesNotFit) {
    const std::string longText = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    const TRect r = Rect(10, 0, 150, 30);
    // The last column inside the rectangle that the whole text inks.
    Draw(Rect(r.Left, r.Top, 400, r.Bottom), 0, 0, longText, 0, false);
    // Taken from a drawing whose rectangle runs on to column 400, so nothing is clipped at
    // r.Right. It gives the column where a cleanly clipped text must end.
    int lastInside = -1;
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            if (canvas->Pixel(x, y) != clWhite)
                lastInside = x;
    // Makes sure the reference reaches to within one letter of the edge, or the comparison below
    // would prove little.
    ASSERT_GT(lastInside, r.Right - canvas->TextWidth("W"));
    Ink cut = Draw(r, 0, 0, longText, 0, false);
    // This must be the last drawing before the scan below, which reads its pixels from the canvas.
    Ink ended = Draw(r, 0, 0, longText, 0, true);
    EXPECT_LT(ended.right, r.Right);
    EXPECT_EQ(cut.right, lastInside) << "without the ellipsis clipped at the rectangle's edge";
    // The dots of the ellipsis stand low: the last columns hold no tall W.
    int lastTall = -1;
    // Scans the topmost inked row, which the tall letters reach and the dots do not. Its last
    // inked column is therefore the end of the last W.
    for (int x = r.Left; x < r.Right; ++x)
        if (canvas->Pixel(x, ended.top) != clWhite)
            lastTall = x;
    EXPECT_LT(lastTall, ended.right - canvas->TextWidth(".."));

    // A text that fits must come out the same whether or not the ellipsis is asked for.
    const std::string shortText = "Kód";
    Ink plain = Draw(r, 0, 0, shortText, 0, false);
    Ink asked = Draw(r, 0, 0, shortText, 0, true);
    EXPECT_EQ(plain.left, asked.left);
    EXPECT_EQ(plain.right, asked.right);
}

TEST(Screen, HourglassIsTheScreensCursor) {
    SetHourglass(true);
    EXPECT_TRUE(IsHourglass());
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    // The cursor belongs to the global Screen object, so the test also puts it back for those that
    // follow.
    SetHourglass(false);
    EXPECT_FALSE(IsHourglass());
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST(Screen, CenteringHalvesTheScreenAndTheForm) {
    auto form = CreateUnique<TForm>(nullptr);
    // The odd sizes tell halving each size from halving the difference: on a screen 800 wide, a
    // form of 301 goes to 400 - 150 = 250, not 249. The last case is larger than the screen and
    // expects a negative position, not one held at 0.
    struct Case {
        int width, height;
    } const cases[] = {{301, 201}, {300, 200}, {1, 1}, {Screen->Width() + 201, Screen->Height() + 99}};
    for (const Case& c : cases) {
        form->SetBounds(7, 9, c.width, c.height);
        CenterOnScreen(form.get());
        EXPECT_EQ(form->Left(), Screen->Width() / 2 - c.width / 2) << c.width;
        EXPECT_EQ(form->Top(), Screen->Height() / 2 - c.height / 2) << c.height;
    }
}

// The box stays on top, with the default button asked for, and tells the
// service the resolution its sizes are meant for.
TEST(MessageDialog, CarriesTheDesignResolutionToTheService) {
    testkit::DialogRecorder boxes;
    struct Case {
        int design;
    } const cases[] = {{96}, {120}};
    for (const Case& c : cases) {
        DesignPixelsPerInch = c.design;
        // Empties the recorder, so that each round finds exactly one box at index 0.
        boxes.Clear();
        // The 2 picks the default button by its place in the list counted from 1, here mbNo.
        ShowMessageDlg("Uložit změny?", "Sklad", TMsgDlgType::mtConfirmation, 2,
                       {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo});
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const TMessageBoxRequest& box = boxes.Boxes()[0];
        EXPECT_EQ(box.DesignPixelsPerInch, c.design);
        EXPECT_TRUE(box.StayOnTop);
        EXPECT_EQ(box.DefaultButton, TMsgDlgBtn::mbNo);
        EXPECT_EQ(box.Caption, "Sklad");
    }
    // The value is global and would otherwise stay at 120 for later tests.
    DesignPixelsPerInch = 96;
    EXPECT_EQ(Screen->PixelsPerInch(), 96) << "the screen the port draws on";
}

}  // namespace
