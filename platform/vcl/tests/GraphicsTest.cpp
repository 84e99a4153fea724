// The canvas draws into bitmaps with the system's colours and pixel rules.
#include "CanvasDepth.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "ImgList.h"

#include <QApplication>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Color, BgrValuesAndSystemColours) {
    struct Case {
        TColor Color;
        int R, G, B;
    };
    // The values are held as blue, green, red from the high byte down: 0x80FFFF is blue 128, green
    // 255 and red 255. ColorToRGB turns system colours such as clBtnFace into such a value and
    // leaves plain ones as they are.
    const Case cases[] = {
        {clRed, 255, 0, 0}, {clBlue, 0, 0, 255}, {clNavy, 0, 0, 128}, {clLime, 0, 255, 0},
        {TColor(0x80FFFF), 255, 255, 128}, {clBtnFace, 240, 240, 240}, {clWindow, 255, 255, 255},
        {clWindowText, 0, 0, 0}, {cl3DLight, 227, 227, 227},
    };
    for (const Case& c : cases) {
        TColor rgb = ColorToRGB(c.Color);
        EXPECT_EQ(GetRValue(rgb), c.R) << c.Color;
        EXPECT_EQ(GetGValue(rgb), c.G) << c.Color;
        EXPECT_EQ(GetBValue(rgb), c.B) << c.Color;
    }
}

TEST(Canvas, PaintsTheExpectedPixelsOfABgrColour) {
    TBitmap bmp;
    bmp.SetSize(20, 10);
    TCanvas* c = bmp.Canvas();
    c->Brush()->SetColor(TColor(0x3366CC));  // blue 0x33, green 0x66, red 0xCC
    c->FillRect(Rect(0, 0, 20, 10));
    c->Brush()->SetColor(clYellow);
    c->Pen()->SetColor(clNavy);
    c->Rectangle(2, 2, 8, 6);
    EXPECT_EQ(c->Pixel(0, 0), TColor(0x3366CC));
    // The right and bottom edges of a filled rectangle are left out, so 20 by 10 ends at pixel
    // (19, 9).
    EXPECT_EQ(c->Pixel(19, 9), TColor(0x3366CC));
    // The frame covers left..right-1 and top..bottom-1; the inside takes the brush.
    EXPECT_EQ(c->Pixel(2, 2), clNavy);
    EXPECT_EQ(c->Pixel(7, 5), clNavy);
    // Just outside the rectangle's corner at (7, 5), so the ground must still show.
    EXPECT_EQ(c->Pixel(8, 6), TColor(0x3366CC));
    EXPECT_EQ(c->Pixel(4, 4), clYellow);
    // A line leaves out its end point.
    c->Pen()->SetColor(clRed);
    c->MoveTo(10, 8);
    c->LineTo(15, 8);
    EXPECT_EQ(c->Pixel(10, 8), clRed);
    EXPECT_EQ(c->Pixel(14, 8), clRed);
    EXPECT_EQ(c->Pixel(15, 8), TColor(0x3366CC));
    // The pen moves to the end point although that pixel is not drawn, so a following LineTo would
    // start there without a gap or a double pixel.
    EXPECT_EQ(c->PenPos(), Point(15, 8));
}

TEST(Canvas, FrameRectAndFrame3DDrawOnePixelEdges) {
    TBitmap bmp;
    bmp.SetSize(10, 10);
    TCanvas* c = bmp.Canvas();
    TRect r = Rect(0, 0, 10, 10);
    // Takes the rectangle by reference and shrinks it by the width drawn, so that calls can be
    // nested: 0..10 becomes 1..9.
    Frame3D(c, r, clWhite, clBlack, 1);
    EXPECT_EQ(r, Rect(1, 1, 9, 9));
    EXPECT_EQ(c->Pixel(0, 0), clWhite);
    EXPECT_EQ(c->Pixel(8, 0), clWhite);
    // The top right and bottom left corners belong to the second colour, so the light top edge
    // ends at x 8.
    EXPECT_EQ(c->Pixel(9, 0), clBlack);
    EXPECT_EQ(c->Pixel(0, 9), clBlack);
    EXPECT_EQ(c->Pixel(9, 9), clBlack);
    c->Brush()->SetColor(clRed);
    c->FrameRect(Rect(3, 3, 7, 7));
    EXPECT_EQ(c->Pixel(3, 3), clRed);
    EXPECT_EQ(c->Pixel(6, 6), clRed);
    // Nothing was painted here; white is the ground of the new bitmap, which shows that FrameRect
    // leaves the inside alone.
    EXPECT_EQ(c->Pixel(4, 4), clWhite);
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelAndStaysUnpainted) {
    TBitmap glyph;
    glyph.SetSize(4, 4);
    glyph.Canvas()->Brush()->SetColor(clOlive);
    glyph.Canvas()->FillRect(Rect(0, 0, 4, 4));
    // The one pixel of another colour. The bottom left pixel (0, 3) stays olive and so gives the
    // transparent colour.
    glyph.Canvas()->SetPixel(1, 1, clRed);
    glyph.SetTransparent(true);
    EXPECT_EQ(glyph.TransparentColor(), clOlive);
    TBitmap target;
    target.SetSize(6, 6);
    target.Canvas()->Brush()->SetColor(clBlue);
    target.Canvas()->FillRect(Rect(0, 0, 6, 6));
    // Drawn with an offset of 1, so the red pixel (1, 1) lands on (2, 2), while the olive corners
    // (0, 0) and (3, 3) leave the blue of (1, 1) and (4, 4) standing.
    target.Canvas()->Draw(1, 1, &glyph);
    EXPECT_EQ(target.Canvas()->Pixel(2, 2), clRed);
    EXPECT_EQ(target.Canvas()->Pixel(1, 1), clBlue);
    EXPECT_EQ(target.Canvas()->Pixel(4, 4), clBlue);
}

// The first string gives width 3, height 2, two colours and one character per pixel. Two colour
// lines and two rows follow, five strings in all.
const char* const TinyXpm[] = {
    "3 2 2 1",
    "a c #808000",
    "b c #FF0000",
    "aba",
    "abb",
};

TEST(Bitmap, NamedResourcesLoadAndAMissingOneIsAClearError) {
    // The count must match the strings of the array. The name is registered in capitals and loaded
    // in small letters, so the lookup must ignore case.
    RegisterBitmapResource("TEST_TINY", TinyXpm, 5, 4);
    TBitmap bmp;
    bmp.LoadFromResourceName(HInstance, "test_tiny");
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Height(), 2);
    EXPECT_EQ(bmp.PixelFormat(), pf4bit);
    // The second letter of the first row is b, red; the bottom left one is a, olive.
    EXPECT_EQ(bmp.Canvas()->Pixel(1, 0), clRed);
    EXPECT_EQ(bmp.TransparentColor(), clOlive);
    try {
        bmp.LoadFromResourceName(HInstance, "KSB_NOWHERE");
        // Reached only if the load went through without an error.
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message, "Resource KSB_NOWHERE not found");
    }
}

TEST(Canvas, TextIsMeasuredWithTheFont) {
    TBitmap bmp;
    bmp.SetSize(100, 30);
    TCanvas* c = bmp.Canvas();
    int narrow = c->TextWidth("iii");
    int wide = c->TextWidth("WWW");
    EXPECT_GT(wide, narrow);
    c->Font()->SetStyle({fsBold});
    // Bold may come out as wide as plain in some fonts, so equality is allowed.
    EXPECT_GE(c->TextWidth("WWW"), wide);
    // A negative height gives the size of the characters without the leading above them, so the
    // line measured is expected to pass 20.
    c->Font()->SetHeight(-22);
    EXPECT_GT(c->TextHeight("W"), 20);
    c->Font()->SetHeight(-11);
    // The width of 40 is the limit for wrapping and the height starts at 0. DT_CALCRECT draws
    // nothing and writes the size needed back into r.
    TRect r = Rect(0, 0, 40, 0);
    DrawText(c, "one two three four", r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_LE(r.Width(), 40);
    // Higher than one line, so the text was really wrapped.
    EXPECT_GT(r.Height(), c->TextHeight("W"));
}

// The canvas keeps the metrics of the fonts it used last: every font keeps
// measuring as itself however the fonts take turns, the colour aside.
TEST(Canvas, TextWidthFollowsEveryFontChangeThroughTheKeptMetrics) {
    TBitmap bmp;
    bmp.SetSize(100, 30);
    TCanvas* c = bmp.Canvas();
    const std::string text = "Žluťoučký kůň WWW";
    struct Shape {
        int Height;
        TFontStyles Style;
        const char* Name;
    };
    std::vector<Shape> shapes;
    // Heights 8 to 24 in steps of 2 give nine shapes, at indexes 0 to 8; the three added below
    // bring the total to twelve.
    for (int h = 8; h <= 24; h += 2)
        shapes.push_back({-h, {}, "MS Sans Serif"});
    shapes.push_back({-10, {fsBold}, "MS Sans Serif"});
    shapes.push_back({-10, {fsItalic}, "MS Sans Serif"});
    shapes.push_back({-10, {}, "Courier New"});
    // Sets name, height and style on every call, so nothing of the shape measured before is left
    // in the font.
    auto measure = [c, &text](const Shape& s) {
        c->Font()->SetName(s.Name);
        c->Font()->SetHeight(s.Height);
        c->Font()->SetStyle(s.Style);
        return c->TextExtent(text);
    };
    std::vector<TSize> first;
    for (const Shape& s : shapes)
        first.push_back(measure(s));
    // More fonts than are kept, visited backwards and with another colour.
    c->Font()->SetColor(clRed);
    // The index is unsigned, so it is tested before it is lowered: the loop runs from 11 down to 0
    // and stops without wrapping round.
    for (std::size_t i = shapes.size(); i-- > 0;) {
        TSize again = measure(shapes[i]);
        EXPECT_EQ(again.cx, first[i].cx) << shapes[i].Name << " " << shapes[i].Height;
        EXPECT_EQ(again.cy, first[i].cy) << shapes[i].Name << " " << shapes[i].Height;
    }
    // Of twelve shapes, size - 4 is index 8, the last plain height, and size - 3 below is index 9,
    // the bold one. Index 1 is the plain font of height 10.
    EXPECT_LT(first.front().cx, first[shapes.size() - 4].cx);  // 8 pixels high against 24
    EXPECT_GT(first[shapes.size() - 3].cx, first[1].cx);        // bold against plain, both 10
    EXPECT_NE(first.back().cx, first[1].cx);                    // another face
}

// A line break is CR LF, LF CR or either alone; none of them draws as a blank.
TEST(Canvas, DrawTextBreaksLinesAtEveryKindOfLineBreak) {
    TBitmap bmp;
    bmp.SetSize(200, 100);
    TCanvas* c = bmp.Canvas();
    // Measures from an empty rectangle, so width and height come from the text alone.
    auto calc = [c](const std::string& text) {
        TRect r = Rect(0, 0, 0, 0);
        DrawText(c, text, r, DT_CALCRECT | DT_NOPREFIX);
        return r;
    };
    const TRect twoLines = calc("i\nWW"), threeLines = calc("i\n\nWW");
    // Both checks guard the cases below: if a blank added no width or an empty line no height, a
    // wrongly read line break would pass unseen.
    ASSERT_LT(twoLines.Width(), calc("i\n WW").Width());  // a blank would show
    ASSERT_LT(twoLines.Height(), threeLines.Height());
    struct Case {
        const char* Name;
        std::string Text;
        TRect Expected;
    };
    // A pair counts as one break, and two equal characters never form a pair: LF LF CR is LF
    // followed by LF CR, so it makes three lines, as CR CR does.
    const Case cases[] = {
        {"LF CR", "i\n\rWW", twoLines},          {"CR LF", "i\r\nWW", twoLines},
        {"CR", "i\rWW", twoLines},                {"two LF CR", "i\n\r\n\rWW", threeLines},
        {"LF LF CR", "i\n\n\rWW", threeLines}, {"CR CR", "i\r\rWW", threeLines},
    };
    for (const Case& k : cases) {
        TRect r = calc(k.Text);
        EXPECT_EQ(r.Width(), k.Expected.Width()) << k.Name;
        EXPECT_EQ(r.Height(), k.Expected.Height()) << k.Name;
    }
}

TEST(Canvas, ControlsPaintThroughTheirCanvasIntoTheFormImage) {
    auto form = CreateUnique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 60, 40);
    form->SetColor(clWhite);
    auto* box = new TPaintBox(form.get());
    box->SetParent(form.get());
    // Covers x 10 to 29 and y 5 to 24, which is why (29, 24) has the box's colour and (30, 25) the
    // form's.
    box->SetBounds(10, 5, 20, 20);
    int depth = 0;
    // Runs during GetFormImage, when the canvas has a surface; the depth is noted here because it
    // can be asked for only while painting.
    box->OnPaint = [box, &depth](TObject*) {
        depth = CanvasBitsPerPixel(box->Canvas());
        box->Canvas()->Brush()->SetColor(TColor(0x00A0FF));
        box->Canvas()->FillRect(Rect(0, 0, 20, 20));
    };
    auto* lamp = new TShape(form.get());
    lamp->SetParent(form.get());
    lamp->SetShape(stCircle);
    // The circle in this 17 pixel square has its middle at (48, 18), and the corner (40, 10) lies
    // outside it and stays white.
    lamp->SetBounds(40, 10, 17, 17);
    lamp->Brush()->SetColor(clLime);
    // The form is never shown; making the image paints it and its controls all the same.
    auto image = form->GetFormImage();
    TCanvas* c = image->Canvas();
    EXPECT_EQ(c->Pixel(0, 0), clWhite);
    EXPECT_EQ(c->Pixel(10, 5), TColor(0x00A0FF));
    EXPECT_EQ(c->Pixel(29, 24), TColor(0x00A0FF));
    EXPECT_EQ(c->Pixel(30, 25), clWhite);
    EXPECT_EQ(c->Pixel(48, 18), clLime);
    EXPECT_EQ(c->Pixel(40, 10), clWhite);
    // While it paints, the canvas has the depth of the surface painted on.
    EXPECT_EQ(depth, 32);
    // Outside its paint, a control's canvas only measures.
    box->Canvas()->FillRect(Rect(0, 0, 5, 5));
    // The fill just before had no surface to go to and must pass without an error; measuring text
    // has to work even so.
    EXPECT_FALSE(box->Canvas()->CanDraw());
    EXPECT_GT(box->Canvas()->TextWidth("x"), 0);
}

TEST(ImageList, StripSplitsIntoPicturesThatKeepTheirPlaces) {
    TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    // A strip of two pictures: red with one olive (transparent) pixel, then blue.
    TBitmap strip;
    strip.SetSize(8, 4);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(Rect(0, 0, 4, 4));
    strip.Canvas()->Brush()->SetColor(clBlue);
    strip.Canvas()->FillRect(Rect(4, 0, 8, 4));
    strip.Canvas()->SetPixel(1, 1, clOlive);
    // The strip is 8 wide and the list 4, so two pictures are added, and the index of the first is
    // returned.
    EXPECT_EQ(list.AddMasked(&strip, clOlive), 0);
    EXPECT_EQ(list.Count(), 2);
    TBitmap lime;
    lime.SetSize(4, 4);
    lime.Canvas()->Brush()->SetColor(clLime);
    lime.Canvas()->FillRect(Rect(0, 0, 4, 4));
    // Goes in front and moves red to 1 and blue to 2; the Add that follows puts lime at 3.
    list.Insert(0, &lime, nullptr);
    EXPECT_EQ(list.Add(&lime, nullptr), 3);
    EXPECT_EQ(list.Count(), 4);
    // Nothing to add changes nothing and breaks nothing.
    EXPECT_EQ(list.Add(nullptr, nullptr), -1);
    list.Insert(1, nullptr, nullptr);
    list.Replace(1, nullptr, nullptr);
    EXPECT_EQ(list.Count(), 4);
    // With four pictures the last index is 3, so inserting at 5 and deleting at 4 are both out of
    // range.
    EXPECT_THROW(list.Insert(5, &lime, nullptr), EInvalidOperation);
    EXPECT_THROW(list.Delete(4), EInvalidOperation);

    TBitmap target;
    target.SetSize(20, 4);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 20, 4));
    // Pictures 4 wide are drawn 5 apart, leaving a white column between neighbours.
    for (int i = 0; i < list.Count(); ++i)
        list.Draw(target.Canvas(), i * 5, 0, i);
    const TColor expected[] = {clLime, clRed, clBlue, clLime};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(target.Canvas()->Pixel(i * 5 + 2, 2), expected[i]) << i;
    // The olive pixel (1, 1) of the red picture, drawn from x 5, was masked out and lets the white
    // ground through.
    EXPECT_EQ(target.Canvas()->Pixel(5 + 1, 1), clWhite);
    list.Delete(0);
    TBitmap first;
    list.GetBitmap(0, &first);
    // With the lime picture gone from the front, red has moved down to index 0.
    EXPECT_EQ(first.Canvas()->Pixel(0, 0), clRed);
    EXPECT_GE(changes, 6);
}

// Paints itself red, throwing while Fail is set.
class TFailingControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Set from the start, so the first painting fails unless a test clears it.
    bool Fail = true;

protected:
    void Paint() override {
        // Painting begins before the throw, so the exception leaves a painter that is already in
        // use.
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(ClientRect());
        if (Fail)
            throw Exception("Chyba kreslení");
    }
};

// Qt takes a plain function as its message handler, so the lambda given to it cannot capture a
// local list and writes here. The list lives on between calls and must be cleared before use.
std::vector<std::string>& QtWarnings() {
    static std::vector<std::string> warnings;
    return warnings;
}

TEST(Canvas, AnExceptionInPaintGoesToTheBoxAndLeavesThePainterWhole) {
    testkit::DialogRecorder recorder;
    QtWarnings().clear();
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { QtWarnings().push_back(text.toStdString()); });
    auto form = CreateUnique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 40, 30);
    form->SetColor(clWhite);
    auto* control = new TFailingControl(form.get());
    control->SetParent(form.get());
    control->SetBounds(5, 5, 20, 20);
    // Painted for the failure alone; the image is thrown away. The second image uses the same
    // control again and must come out right.
    form->GetFormImage();
    control->Fail = false;
    auto image = form->GetFormImage();
    // Put back before the checks, because a failed ASSERT leaves the test at once and would keep
    // the handler installed.
    qInstallMessageHandler(previous);
    // One box for two paintings: the second one did not fail.
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].Text, "Chyba kreslení.");
    // The painter got its saved state back and the canvas let go of it.
    EXPECT_EQ(QtWarnings(), std::vector<std::string>());
    EXPECT_FALSE(control->Canvas()->CanDraw());
    // The control starts at (5, 5), so its first pixel is red and the form's pixel beside it stays
    // white.
    EXPECT_EQ(image->Canvas()->Pixel(5, 5), clRed);
    EXPECT_EQ(image->Canvas()->Pixel(4, 4), clWhite);
}

}  // namespace
