// The coded speed button on an offscreen form: kinds, click modes, latching,
// the accelerator, its pictures read back from the rendered form.
#include "GuiDriver.h"
#include "KelSpeedButton.h"

#include "DataEntryMessages.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// An edit that answers the button's three questions and records them.
class ProbeEdit : public TEdit {
public:
    using TEdit::TEdit;
    // The answer given to WM_KEEPKEY. Zero lets the button's click go on; nonzero refuses it in
    // click modes 0 and 4.
    LRESULT KeepKey = 0;
    // Message and WParam of each question in the order received. It grows until a test clears it,
    // so a test that compares it clears it first.
    std::vector<std::pair<UINT, WPARAM>> Asked;

protected:
    // The three questions stop here and are not passed on to TEdit. WM_KEEPKEY gets the answer the
    // test has set; the other two get zero whatever KeepKey holds.
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_KEEPKEY || m.Msg == WM_CODELISTOPEN || m.Msg == WM_CODELISTFLAGON) {
            Asked.emplace_back(m.Msg, m.WParam);
            m.Result = m.Msg == WM_KEEPKEY ? KeepKey : 0;
            return;
        }
        TEdit::WndProc(m);
    }
};

class SpeedButtons : public ::testing::Test {
protected:
    // The form has no border and stands at 0, 0, and the buttons are placed in its coordinates, so
    // a button's Left and Top serve directly as pixel positions in the form's image.
    void SetUp() override {
        Form = CreateUnique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 420, 120);
        // Owned by the form, so the plain pointer stays good as long as the form does. At 300, 80
        // it keeps clear of the buttons, which stand near the top left.
        Probe = new ProbeEdit(Form.get());
        Probe->SetParent(Form.get());
        Probe->SetBounds(300, 80, 100, 21);
        Form->Show();
        // Focus tests compare Screen->ActiveControl() with the probe, so the form is activated and
        // the pending events are run before a test body starts.
        testkit::Activate(Form.get());
        QApplication::processEvents();
    }

    // The form owns the new button, so a test frees one itself just when a later round must not
    // find it. Left counts from the parent, which is the form unless a panel is given.
    TKelSpeedButton* Button(int left, TWinControl* parent = nullptr) {
        auto* b = new TKelSpeedButton(Form.get());
        b->SetParent(parent ? parent : Form.get());
        b->SetLeft(left);
        b->SetTop(10);
        // The buttons of a test share one counter. A test with several cases sets it back to zero
        // before each case.
        b->OnClick = [this](TObject*) { ++Clicks; };
        return b;
    }
    // A failed ASSERT here leaves just this helper, not the test that called it. The failure is
    // still recorded.
    void FocusProbe() {
        Probe->SetFocus();
        QApplication::processEvents();
        ASSERT_EQ(Screen->ActiveControl(), Probe);
    }
    // Each call gives a fresh picture of the form, so take it after the button has reached the
    // state to be looked at.
    TUniquePtr<TBitmap> Picture() { return Form->GetFormImage(); }

    TUniquePtr<TForm> Form;
    ProbeEdit* Probe = nullptr;
    int Clicks = 0;
};

// Two 16 x 16 images: the up one red at its top-left corner and blue at its
// bottom-right, the disabled one green at its top-left; olive elsewhere.
void PaintTwoImageGlyph(TBitmap& b) {
    // Twice as wide as high, which makes the button count two images. The up image takes columns 0
    // to 15 and the disabled one 16 to 31.
    b.SetSize(32, 16);
    b.Canvas()->Brush()->SetColor(clOlive);
    b.Canvas()->FillRect(Rect(0, 0, 32, 16));
    // The marks differ in colour so that one pixel tells which image was drawn and where its
    // corner lies. The olive around them is what the button treats as transparent.
    b.Canvas()->SetPixel(0, 0, clRed);
    b.Canvas()->SetPixel(15, 15, clBlue);
    b.Canvas()->SetPixel(16, 0, clLime);
}

TEST_F(SpeedButtons, ANewButtonIsUnknownAndKeepsItsCaptionWhenGivenUnknown) {
    testkit::DialogRecorder boxes;
    TKelSpeedButton* b = Button(10);
    EXPECT_EQ(b->BoundsRect(), Bounds(10, 10, 25, 25));
    EXPECT_EQ(b->ActionCode(), TBtnActionCode::bacUnknown);
    // Setting the kind the button already has leaves the caption "Unknown" alone. The same call
    // further down, coming from bacCis, clears it, so the result depends on the kind before.
    b->SetActionCode(TBtnActionCode::bacUnknown);
    EXPECT_EQ(b->Caption(), "Unknown");
    EXPECT_EQ(b->Glyph()->Width(), 0);
    EXPECT_EQ(b->ClickMode(), 0);
    EXPECT_TRUE(b->Hint().empty());
    // Given another kind first, bacUnknown clears caption, glyph and hint.
    b->SetActionCode(TBtnActionCode::bacCis);
    EXPECT_EQ(b->ClickMode(), 1);
    EXPECT_EQ(b->Glyph()->Width(), 32);
    EXPECT_EQ(b->NumGlyphs(), 2);
    b->SetActionCode(TBtnActionCode::bacUnknown);
    EXPECT_EQ(b->Caption(), "");
    EXPECT_EQ(b->Glyph()->Width(), 0);
    EXPECT_EQ(b->Hint(), "");
    EXPECT_EQ(b->ClickMode(), 0);
    EXPECT_TRUE(b->Enabled());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SpeedButtons, AKindWithoutARowNamesTheFilesAndChangesNothing) {
    testkit::DialogRecorder boxes;
    TKelSpeedButton* b = Button(10);
    b->SetName("btnX");
    b->SetActionCode(TBtnActionCode::bacOK_bmp);
    // One named kind and one bare number, both without a row. They must be turned down in the same
    // way, with the earlier bacOK_bmp left whole: kind, caption and 36 pixel wide glyph.
    for (int ordinal : {static_cast<int>(TBtnActionCode::bacZaraditZp), 300}) {
        // Cleared for each round, so that the count of one box below belongs to this ordinal
        // alone.
        boxes.Clear();
        b->SetActionCode(static_cast<TBtnActionCode>(ordinal));
        EXPECT_EQ(b->ActionCode(), TBtnActionCode::bacOK_bmp) << ordinal;
        EXPECT_EQ(b->Caption(), "OK");
        EXPECT_EQ(b->Glyph()->Width(), 36);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << ordinal;
        const TMessageBoxRequest& box = boxes.Boxes()[0];
        EXPECT_EQ(box.Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK});
        std::vector<std::string> lines;
        // Splits the text at line feed plus carriage return, in that order. A find that fails
        // takes the rest as the last line and ends the loop, so four lines mean three separators.
        for (std::size_t from = 0;;) {
            std::size_t at = box.Text.find("\n\r", from);
            lines.push_back(box.Text.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos)
                break;
            from = at + 2;
        }
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "Hodnota btnX.ActionCode  - nenalezena !");
        EXPECT_EQ(lines[1], "Je nutné ji zapsat do souboru:");
        ASSERT_GT(lines[2].size(), 5u);
        // The third line is a path followed by " nebo", five bytes with its space. Cutting those
        // five off leaves the bare path, and the fourth line is a path as it stands.
        EXPECT_EQ(lines[2].substr(lines[2].size() - 5), " nebo");
        // Both files are looked up on disk, so the test passes only where the paths named in the
        // message exist on the machine running it.
        EXPECT_TRUE(std::filesystem::exists(lines[2].substr(0, lines[2].size() - 5))) << lines[2];
        EXPECT_TRUE(std::filesystem::exists(lines[3])) << lines[3];
    }
}

TEST_F(SpeedButtons, GlyphAtFourFourWhenUpOrDisabledAndFiveFiveWhenDownOrLatched) {
    struct Case {
        const char* Name;
        std::function<void(TKelSpeedButton*)> Into;
        // DrawState's values as used throughout these tests: 0 up, 1 disabled, 2 pressed, 3
        // latched.
        Byte State;
        // Offset of the glyph from the button's corner. On a 25 pixel button the face is 22 high,
        // so a 16 pixel glyph gets a margin of (22 - 16 + 1) / 2 = 3, plus 1 for the edge: 4. A
        // sunken face adds 1 more, giving 5.
        TPoint At;
        TColor Corner;         // the glyph's top-left pixel as drawn
        TColor TopLeftEdge;    // the face's outer edge
    };
    const Case cases[] = {
        {"up", [](TKelSpeedButton*) {}, 0, {4, 4}, clRed, clBtnHighlight},
        {"disabled", [](TKelSpeedButton* b) { b->SetEnabled(false); }, 1, {4, 4}, clLime, clBtnHighlight},
        {"down", [](TKelSpeedButton* b) { QTest::mousePress(testkit::WidgetOf(b), Qt::LeftButton, {}, QPoint(12, 12)); }, 2,
         {5, 5}, clRed, cl3DDkShadow},
        {"latched",
         [](TKelSpeedButton* b) {
             b->SetGroupIndex(1);
             b->SetDown(true);
         },
         3, {5, 5}, clRed, cl3DDkShadow},
    };
    TBitmap glyph;
    PaintTwoImageGlyph(glyph);
    int left = 10;
    for (const Case& c : cases) {
        TKelSpeedButton* b = Button(left);
        // Without a caption the glyph is centred alone. A caption would share the room and push it
        // to the left.
        b->SetCaption("");
        b->SetGlyph(&glyph);
        c.Into(b);
        // Rendered while the button is still in its state; the pressed one is released at the end
        // of the round.
        auto image = Picture();
        EXPECT_EQ(b->DrawState(), c.State) << c.Name;
        TCanvas* p = image->Canvas();
        // For the second button, at left 50, the corner is looked for at 54, 14.
        int x = left + c.At.X, y = 10 + c.At.Y;
        // The system colours in the table are symbolic values, so they go through ColorToRGB
        // before they can be compared with a pixel.
        EXPECT_EQ(p->Pixel(x, y), ColorToRGB(c.Corner)) << c.Name;
        // Nothing of the picture one pixel up-left of its corner.
        EXPECT_NE(p->Pixel(x - 1, y - 1), ColorToRGB(c.Corner)) << c.Name;
        // The disabled button draws the second image, which has no blue corner, so there is
        // nothing to look for there.
        if (c.State != 1) {
            EXPECT_EQ(p->Pixel(x + 15, y + 15), ColorToRGB(clBlue)) << c.Name;
        }
        // A raised face starts with the highlight and a sunken one with the dark shadow, so this
        // single pixel tells the two apart.
        EXPECT_EQ(p->Pixel(left, 10), ColorToRGB(c.TopLeftEdge)) << c.Name;
        // Ends the press before the next button is made, so that the mouse is not left held on
        // this one.
        if (c.State == 2)
            QTest::mouseRelease(testkit::WidgetOf(b), Qt::LeftButton, {}, QPoint(12, 12));
        left += 40;
    }
}

TEST_F(SpeedButtons, GlyphAndCaptionStandCentredTogetherInTheFace) {
    struct Case {
        const char* Name;
        std::function<void(TKelSpeedButton*)> Into;
        int Shift;     // the face area moves right and down when sunken
        int Narrower;  // and loses a pixel more when latched
        TColor Mark;   // the glyph's black, etched in shadow when disabled
    };
    const Case cases[] = {
        {"up", [](TKelSpeedButton*) {}, 0, 0, clBlack},
        {"disabled", [](TKelSpeedButton* b) { b->SetEnabled(false); }, 0, 0, clBtnShadow},
        {"down", [](TKelSpeedButton* b) { b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); }, 1, 0,
         clBlack},
        {"latched",
         [](TKelSpeedButton* b) {
             b->SetGroupIndex(1);
             b->SetDown(true);
         },
         1, 1, clBlack},
    };
    // One picture, marked black at the middle of its left and right columns.
    TBitmap glyph;
    // As wide as high, so it counts as a single image. The disabled look is then made from this
    // same picture and not from a second one, which is why its mark is expected in the shadow
    // colour.
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(clOlive);
    glyph.Canvas()->FillRect(Rect(0, 0, 16, 16));
    glyph.Canvas()->SetPixel(0, 8, clBlack);
    glyph.Canvas()->SetPixel(15, 8, clBlack);
    const int width = 90, height = 25;
    int top = 10;
    // Gives 160 pixels for four rows 35 apart. The tops are 10, 45, 80 and 115, and the last
    // button ends at 140.
    Form->SetHeight(4 * 35 + 20);
    for (const Case& c : cases) {
        TKelSpeedButton* b = Button(10);
        b->SetBounds(10, top, width, height);
        b->SetCaption("Ab");
        b->SetGlyph(&glyph);
        c.Into(b);
        // The measuring canvas needs the button's own font, or the expected text width would not
        // match what the button draws.
        Form->Canvas()->Font()->Assign(b->Font());
        TRect measured = Rect(0, 0, 0, 0);
        // DT_CALCRECT only fills in the rectangle and draws nothing, so the form's picture is not
        // touched.
        DrawText(Form->Canvas(), "Ab", measured, DT_CALCRECT);
        TSize text{measured.Width(), measured.Height()};
        // For 90 x 25 the face area is 87 x 22, and 86 x 21 when latched.
        int faceWidth = width - 3 - c.Narrower, faceHeight = height - 3 - c.Narrower;
        // Glyph, a gap of 4 and text are centred as one block, with odd room rounded up. If the
        // text were 14 wide, the margin would be (87 - 16 - 4 - 14 + 1) / 2 = 27 when up and 53 /
        // 2 = 26 when latched.
        int margin = (faceWidth - 16 - 4 - text.cx + 1) / 2;
        // With those margins glyphX is 10 + 1 + 0 + 27 = 38 when up and 10 + 1 + 1 + 26 = 38 when
        // latched: the shift makes up for the narrower face. glyphY is top + 4 when up and top + 5
        // when pressed or latched.
        int glyphX = 10 + 1 + c.Shift + margin, glyphY = top + 1 + c.Shift + (faceHeight - 16 + 1) / 2;
        auto image = Picture();
        TCanvas* p = image->Canvas();
        EXPECT_EQ(p->Pixel(glyphX, glyphY + 8), ColorToRGB(c.Mark)) << c.Name;
        EXPECT_EQ(p->Pixel(glyphX + 15, glyphY + 8), ColorToRGB(c.Mark)) << c.Name;
        // The caption's ink starts 4 pixels after the glyph and ends within its width.
        int inkLeft = 10000, inkRight = -1;
        // Starts right of the glyph's last column, glyphX + 15, and stays 3 pixels off the
        // button's edges, so neither the marks nor the frame count as ink.
        for (int y = top + 3; y < top + height - 3; ++y)
            for (int x = glyphX + 17; x < 10 + width - 3; ++x) {
                TColor px = p->Pixel(x, y);
                // Takes the greys of smoothed black text and the shadow of disabled text. White is
                // too light to pass, so the highlight and the white dots of the latched pattern
                // are left out.
                if (GetRValue(px) < 200 && GetRValue(px) == GetBValue(px)) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        int textX = glyphX + 16 + 4;
        // Letters need not fill their measured cell to the pixel, hence the slack of 2 on the left
        // and 3 on the right.
        EXPECT_NEAR(inkLeft, textX, 2) << c.Name;
        EXPECT_LE(inkRight, textX + text.cx) << c.Name;
        EXPECT_GE(inkRight, textX + text.cx - 3) << c.Name;
        // Shift without Narrower is the pressed case alone. It was pressed by a message, so it is
        // let go by one.
        if (c.Shift && !c.Narrower)
            b->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        top += 35;
    }
}

// The caption of a kind without a glyph on a small button (the switch button
// of the browser's address page is 25 x 25) shows whole, in a smaller font,
// inside the face; on a wide button the font stays.
TEST_F(SpeedButtons, ACaptionWithoutAGlyphShowsWholeOnASmallButton) {
    struct Case {
        TBtnActionCode Kind;
        int Width;
        // Whether the caption is too wide at its normal size, so that the drawn text must come out
        // narrower than measured.
        bool Smaller;
    } cases[] = {
        {TBtnActionCode::bacPrepni, 25, true},
        {TBtnActionCode::bacNova, 25, true},
        {TBtnActionCode::bacSmaz, 25, true},
        {TBtnActionCode::bacPrepni, 90, false},
    };
    int left = 10;
    for (const Case& c : cases) {
        TKelSpeedButton* b = Button(left);
        b->SetActionCode(c.Kind);
        // The bounds come after the kind, so the caption has to be fitted again when only the
        // width changes.
        b->SetBounds(left, 10, c.Width, 25);
        SCOPED_TRACE(b->Caption());
        ASSERT_EQ(b->Glyph()->Width(), 0);
        Form->Canvas()->Font()->Assign(b->Font());
        TRect measured = Rect(0, 0, 0, 0);
        // Measures the caption at the size of the button's Font, which is the width it would take
        // if it were not made smaller.
        DrawText(Form->Canvas(), b->Caption(), measured, DT_CALCRECT);
        auto image = Picture();
        TCanvas* p = image->Canvas();
        int inkLeft = 10000, inkRight = -1;
        // The outer two rows at top and bottom are skipped, but the columns run over the full
        // width. Ink that reached the side edges is thus seen and fails the range check below.
        for (int y = 12; y < 10 + 25 - 2; ++y)
            for (int x = left; x < left + c.Width; ++x)
                if (GetRValue(p->Pixel(x, y)) < 100) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        // Without this a button that drew no text at all would leave the starting values in place
        // and the comparisons would mean nothing.
        ASSERT_GE(inkRight, 0);
        // Clear of the face's edges (the frame takes the outer two pixels).
        EXPECT_GE(inkLeft, left + 2);
        // For a 25 pixel button at 10 the ink may reach from 12 to 32, while the button's last
        // column is 34.
        EXPECT_LE(inkRight, left + c.Width - 3);
        if (c.Smaller)
            EXPECT_LT(inkRight - inkLeft + 1, measured.Width());
        else
            EXPECT_GE(inkRight - inkLeft + 1, measured.Width() - 3);
        left += c.Width + 10;
    }
}

TEST_F(SpeedButtons, LatchedFaceShowsThePatternThroughTheGlyphsTransparentColour) {
    TBitmap glyph;
    PaintTwoImageGlyph(glyph);
    TKelSpeedButton* b = Button(10);
    b->SetCaption("");
    b->SetGlyph(&glyph);
    b->SetGroupIndex(1);
    b->SetDown(true);
    auto image = Picture();
    // The latched glyph covers button pixels 5 to 20 both ways, so 12, 12 and 13, 12 fall on its
    // olive. The sums 24 and 25 ask for white and for the face colour.
    TCanvas* p = image->Canvas();
    // Inside the glyph's square, away from its coloured pixels: the pattern,
    // white where the button's column and row are both even or both odd.
    for (TPoint at : {TPoint{12, 12}, TPoint{13, 12}})
        EXPECT_EQ(p->Pixel(10 + at.X, 10 + at.Y), (at.X + at.Y) % 2 == 0 ? clWhite : ColorToRGB(clBtnFace)) << at.X;
}

TEST_F(SpeedButtons, RozepisIsADisabledToggleThatLatchesAndReleasesOnceEnabled) {
    TKelSpeedButton* b = Button(10);
    b->SetActionCode(TBtnActionCode::bacRozepis);
    EXPECT_EQ(b->Caption(), "Rozepisování");
    EXPECT_FALSE(b->Enabled());
    EXPECT_FALSE(b->ShowHint());
    EXPECT_EQ(b->GroupIndex(), 1);
    EXPECT_TRUE(b->AllowAllUp());
    b->SetWidth(100);
    testkit::Click(b);
    EXPECT_EQ(Clicks, 0) << "a disabled button takes no click";
    // SetActive enables the button; the kind itself had left it disabled.
    b->SetActive(true);
    testkit::Click(b);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(b->DrawState(), 3);
    // With AllowAllUp the second click releases the only latched button of its group. Without it
    // the button would be expected to stay down.
    testkit::Click(b);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->DrawState(), 0);
    // Latching and releasing count as one click each. The click on the disabled button added none.
    EXPECT_EQ(Clicks, 2);
}

// Modes 0 and 4 ask WM_KEEPKEY and click unless refused. Mode 1 sends WM_CODELISTOPEN in place of
// the click. Mode 2 sends WM_CODELISTFLAGON with 1 and clicks regardless. Modes 3 and 7 ask
// nothing. With no focused control no question is sent, and mode 0 clicks as if accepted.
TEST_F(SpeedButtons, ClickModesAskTheFocusedControl) {
    struct Case {
        const char* Name;
        Byte Mode;
        bool Focused;
        // Goes into KeepKey, so it matters just where WM_KEEPKEY is sent. In the other rows a 1
        // shows that it has no effect.
        LRESULT Answer;
        int Clicks;
        std::vector<std::pair<UINT, WPARAM>> Asked;
    };
    const Case cases[] = {
        {"0 accepted", 0, true, 0, 1, {{WM_KEEPKEY, 0}}},
        {"0 refused", 0, true, 1, 0, {{WM_KEEPKEY, 0}}},
        {"0 without focus", 0, false, 1, 1, {}},
        {"4 refused", 4, true, 1, 0, {{WM_KEEPKEY, 0}}},
        {"1 opens the code list", 1, true, 0, 0, {{WM_CODELISTOPEN, 0}}},
        {"1 without focus", 1, false, 0, 0, {}},
        {"2 warns, then clicks", 2, true, 1, 1, {{WM_CODELISTFLAGON, 1}}},
        {"2 without focus", 2, false, 0, 1, {}},
        {"3 plain", 3, true, 1, 1, {}},
        {"7 plain", 7, true, 1, 1, {}},
    };
    TKelSpeedButton* b = Button(10);
    for (const Case& c : cases) {
        Clicks = 0;
        // One button and one probe serve the whole table, so the count, the log and the answer are
        // set afresh before each row.
        Probe->Asked.clear();
        Probe->KeepKey = c.Answer;
        b->SetClickMode(c.Mode);
        if (c.Focused)
            FocusProbe();
        else
            Form->SetActiveControl(nullptr);
        // Clicks by the mouse and by program code go the same way.
        testkit::Click(b);
        b->Click();
        EXPECT_EQ(Clicks, 2 * c.Clicks) << c.Name;
        // Each row clicks twice, so the count and the log are both expected doubled: "0 accepted"
        // gives 2 clicks and two WM_KEEPKEY entries.
        std::vector<std::pair<UINT, WPARAM>> twice = c.Asked;
        twice.insert(twice.end(), c.Asked.begin(), c.Asked.end());
        EXPECT_EQ(Probe->Asked, twice) << c.Name;
    }
}

// The question must come before the group changes. If the second button latched first and asked
// afterwards, a refusal would leave the first one already released.
TEST_F(SpeedButtons, ARefusedClickLeavesTheGroupAsItWas) {
    struct Case {
        const char* Name;
        bool AllowAllUp;
        LRESULT Answer;
        bool ByKey;
        bool FirstDown, SecondDown;  // afterwards
        int Clicks;
    };
    const Case cases[] = {
        {"accepted", false, 0, false, false, true, 1},
        {"refused", false, 1, false, true, false, 0},
        {"refused, release allowed", true, 1, false, true, false, 0},
        {"refused from the keyboard", true, 1, true, true, false, 0},
    };
    for (const Case& c : cases) {
        Clicks = 0;
        TKelSpeedButton* first = Button(10);
        TKelSpeedButton* second = Button(50);
        for (TKelSpeedButton* b : {first, second}) {
            // Both buttons share group 2, so an accepted click on the second one releases the
            // first.
            b->SetGroupIndex(2);
            b->SetAllowAllUp(c.AllowAllUp);
        }
        // The ampersand makes D the accelerator, which the keyboard case sends to the form as
        // CM_DIALOGCHAR.
        second->SetCaption("&Druhé");
        first->SetDown(true);
        Probe->KeepKey = c.Answer;
        FocusProbe();
        if (c.ByKey)
            Form->Perform(CM_DIALOGCHAR, 'd');
        else
            testkit::Click(second);
        EXPECT_EQ(first->Down(), c.FirstDown) << c.Name;
        EXPECT_EQ(second->Down(), c.SecondDown) << c.Name;
        EXPECT_EQ(Clicks, c.Clicks) << c.Name;
        // Both go before the next row, or its group 2 would still hold the old pair.
        first->Free();
        second->Free();
    }
}

TEST_F(SpeedButtons, AnoAnswersItsKeyInEitherCaseOnlyWhenItCanBePressed) {
    struct Case {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Enabled;
        bool PanelVisible, PanelEnabled;
        int Clicks;
    };
    const Case cases[] = {
        {"a", Qt::Key_A, Qt::NoModifier, true, true, true, 1},
        {"A", Qt::Key_A, Qt::ShiftModifier, true, true, true, 1},
        {"Alt+a", Qt::Key_A, Qt::AltModifier, true, true, true, 1},
        {"another key", Qt::Key_N, Qt::NoModifier, true, true, true, 0},
        {"disabled", Qt::Key_A, Qt::NoModifier, false, true, true, 0},
        {"disabled, shifted", Qt::Key_A, Qt::ShiftModifier, false, true, true, 0},
        {"on a hidden panel", Qt::Key_A, Qt::NoModifier, true, false, true, 0},
        {"on a disabled panel", Qt::Key_A, Qt::NoModifier, true, true, false, 0},
    };
    // Holds the focus and receives the keys. Its caption has no accelerator, and its clicks are
    // not counted.
    auto* other = new TButton(Form.get());
    other->SetParent(Form.get());
    other->SetBounds(300, 10, 75, 25);
    other->SetCaption("x");
    for (const Case& c : cases) {
        auto* panel = new TPanel(Form.get());
        panel->SetParent(Form.get());
        panel->SetBounds(0, 40, 200, 40);
        TKelSpeedButton* b = Button(10, panel);
        b->SetActionCode(TBtnActionCode::bacAno_);
        EXPECT_EQ(b->Caption(), "&Ano");
        // Set after the kind, because a kind may change Enabled itself, as bacRozepis does.
        b->SetEnabled(c.Enabled);
        panel->SetVisible(c.PanelVisible);
        panel->SetEnabled(c.PanelEnabled);
        Clicks = 0;
        other->SetFocus();
        QApplication::processEvents();
        QTest::keyClick(testkit::WidgetOf(other), c.Key, c.Modifiers);
        EXPECT_EQ(Clicks, c.Clicks) << c.Name;
        // The button is a child of the panel and is destroyed with it, so the next row has a
        // single button answering to A.
        panel->Free();
    }
}

TEST_F(SpeedButtons, MouseDraggedOutAndBackFollowsThePointer) {
    TKelSpeedButton* b = Button(10);
    // Positions are relative to the button. Sending the messages straight to it allows points
    // outside its 25 x 25 area, where 24 is the last column inside and 25 the first outside.
    auto at = [](int x, int y) { return MAKELPARAM(x, y); };
    b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    EXPECT_EQ(b->DrawState(), 2);
    b->Perform(WM_MOUSEMOVE, MK_LBUTTON, at(30, 5));
    EXPECT_EQ(b->DrawState(), 0);
    b->Perform(WM_MOUSEMOVE, MK_LBUTTON, at(24, 24));
    EXPECT_EQ(b->DrawState(), 2);
    b->Perform(WM_MOUSEMOVE, MK_LBUTTON, at(25, 24));
    EXPECT_EQ(b->DrawState(), 0);
    // The press ends outside, so the button stays up and no click is counted.
    b->Perform(WM_LBUTTONUP, 0, at(25, 24));
    EXPECT_EQ(b->DrawState(), 0);
    EXPECT_EQ(Clicks, 0) << "released outside";
    // A fresh press and release must click again, which shows that the abandoned press left
    // nothing behind.
    b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    b->Perform(WM_LBUTTONUP, 0, at(5, 5));
    EXPECT_EQ(Clicks, 1);
}

TEST_F(SpeedButtons, DoubleClickReachesOnDblClickOnlyWhileLatched) {
    struct Case {
        const char* Name;
        int Group;
        int DblClicks;
    };
    const Case cases[] = {{"plain", 0, 0}, {"toggle", 3, 1}};
    for (const Case& c : cases) {
        TKelSpeedButton* b = Button(10);
        b->SetGroupIndex(c.Group);
        // For the toggle the first click latches, the double click arrives while it is down and
        // fires OnDblClick, and the release then lets it up. The plain button has group 0 and does
        // not latch, so its OnDblClick stays silent.
        b->SetAllowAllUp(true);
        int dbl = 0;
        b->OnDblClick = [&](TObject*) { ++dbl; };
        // Press and release, then the second press as a double click.
        testkit::Click(b);
        QTest::mouseDClick(testkit::WidgetOf(b), Qt::LeftButton);
        EXPECT_EQ(dbl, c.DblClicks) << c.Name;
        QTest::mouseRelease(testkit::WidgetOf(b), Qt::LeftButton);
        EXPECT_EQ(b->Down(), false) << c.Name << ": the second release lets it go";
        b->Free();
    }
}

TEST_F(SpeedButtons, NumberOfImagesFollowsTheBitmapsShape) {
    struct Case {
        // Before is the width of a 16 pixel high glyph set first, or 0 for none. Images is the
        // count expected after the second glyph.
        int Width, Height, Before, Images;
    };
    const Case cases[] = {
        {36, 18, 0, 2}, {32, 16, 0, 2}, {20, 16, 0, 1}, {20, 16, 32, 2},
        {64, 16, 0, 4}, {80, 16, 0, 1}, {17, 17, 0, 1}, {128, 96, 0, 1},
    };
    for (const Case& c : cases) {
        TKelSpeedButton* b = Button(10);
        TBitmap bmp;
        if (c.Before) {
            bmp.SetSize(c.Before, 16);
            b->SetGlyph(&bmp);
        }
        bmp.SetSize(c.Width, c.Height);
        b->SetGlyph(&bmp);
        // A width that is 1 to 4 times the height gives that number: 64 / 16 = 4. A width that is
        // no multiple keeps the earlier count: 20 x 16 gives 1 on a new button but 2 after a 32 x
        // 16 glyph. 80 / 16 = 5 is too many and gives 1.
        EXPECT_EQ(b->NumGlyphs(), c.Images) << c.Width << "x" << c.Height << " after " << c.Before;
        b->Free();
    }
}

TEST_F(SpeedButtons, DisabledCaptionIsWhiteUnderGrey) {
    TKelSpeedButton* b = Button(10);
    b->SetBounds(10, 10, 80, 25);
    b->SetCaption("HHHH");
    // A colour that appears nowhere else on the button, so any use of it in the disabled text
    // would show.
    b->Font()->SetColor(clBlue);
    b->SetEnabled(false);
    auto image = Picture();
    // Text is smoothed: the middle of a stroke comes close to its colour.
    auto near = [](TColor p, int level, int by) {
        return std::abs(GetRValue(p) - level) <= by && std::abs(GetGValue(p) - level) <= by &&
               std::abs(GetBValue(p) - level) <= by;
    };
    int white = 0, grey = 0, blue = 0;
    // Stays 3 pixels inside the button, so the white and grey of its frame are not taken for text.
    for (int y = 10 + 3; y < 10 + 22; ++y)
        for (int x = 10 + 3; x < 10 + 77; ++x) {
            TColor p = image->Canvas()->Pixel(x, y);
            white += near(p, 255, 4);
            grey += near(p, 128, 10);
            // Smoothed blue text would be mixed with the face colour, so a clear excess of blue
            // over red is enough to count.
            blue += GetBValue(p) > GetRValue(p) + 40;
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(grey, 10);
    EXPECT_EQ(blue, 0) << "the font's colour is not used";
}

TEST_F(SpeedButtons, SetActiveSwitchesTheMenuItemWhichMayGoFirst) {
    TKelSpeedButton* b = Button(10);
    // Made without an owner, so the test frees it by hand.
    auto* item = new TMenuItem(nullptr);
    b->SetMenuItem(item);
    b->SetActive(false);
    EXPECT_FALSE(b->Enabled());
    EXPECT_FALSE(b->ShowHint());
    EXPECT_FALSE(item->Enabled());
    b->SetActive(true);
    EXPECT_TRUE(b->Enabled());
    EXPECT_TRUE(b->ShowHint());
    // Setting ShowHint on the button itself cuts it loose from its parent's setting.
    EXPECT_FALSE(b->ParentShowHint());
    EXPECT_TRUE(item->Enabled());
    // The button must forget the item when it goes. Otherwise the next SetActive would reach into
    // a destroyed object.
    item->Free();
    EXPECT_EQ(b->MenuItem(), nullptr);
    b->SetActive(false);
    EXPECT_FALSE(b->Enabled());
}

TEST_F(SpeedButtons, ScreenshotOfARowInTheirStates) {
    // The row needs 8 + 415 for the widths + 6 gaps of 6 = 459 pixels, so 470 holds it.
    Form->SetBounds(0, 0, 470, 60);
    struct Shot {
        TBtnActionCode Kind;
        int Width;
        std::function<void(TKelSpeedButton*)> Into;
    };
    const Shot shots[] = {
        {TBtnActionCode::bacOK_bmp, 70, [](TKelSpeedButton*) {}},
        {TBtnActionCode::bacStornoBmp, 80, [](TKelSpeedButton* b) { b->SetEnabled(false); }},
        {TBtnActionCode::bacTisk, 25,
         [](TKelSpeedButton* b) { QTest::mousePress(testkit::WidgetOf(b), Qt::LeftButton, {}, QPoint(12, 12)); }},
        {TBtnActionCode::bacRozepis, 100,
         [](TKelSpeedButton* b) {
             // This kind starts disabled, and DrawState is expected to be 3, so it is enabled
             // before it is latched.
             b->SetActive(true);
             b->SetDown(true);
         }},
        {TBtnActionCode::bacCompare, 25, [](TKelSpeedButton* b) { b->SetEnabled(false); }},
        {TBtnActionCode::bacPridat, 90, [](TKelSpeedButton*) {}},
        {TBtnActionCode::bacCis, 25, [](TKelSpeedButton*) {}},
    };
    int left = 8;
    std::vector<TKelSpeedButton*> buttons;
    for (const Shot& s : shots) {
        TKelSpeedButton* b = Button(left);
        b->SetActionCode(s.Kind);
        b->SetWidth(s.Width);
        s.Into(b);
        buttons.push_back(b);
        left += s.Width + 6;
    }
    auto image = Picture();
    // The picture is written only when the variable names a folder; the checks run either way.
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        image->SaveToFile(std::string(dir) + "/speedbuttons.png");
    std::vector<Byte> states;
    for (TKelSpeedButton* b : buttons)
        states.push_back(b->DrawState());
    EXPECT_EQ(states, (std::vector<Byte>{0, 1, 2, 3, 1, 0, 0}));
    // The latched one shows its pattern beside the caption.
    TKelSpeedButton* latched = buttons[3];
    TCanvas* p = image->Canvas();
    // Counted from the button's corner: 3 + 3 is even and asks for white, 4 + 3 is odd and asks
    // for the face colour.
    for (TPoint at : {TPoint{3, 3}, TPoint{4, 3}})
        EXPECT_EQ(p->Pixel(latched->Left() + at.X, latched->Top() + at.Y),
                  (at.X + at.Y) % 2 == 0 ? clWhite : ColorToRGB(clBtnFace));
    // Released last, since the picture and the states above need the third button still pressed.
    QTest::mouseRelease(testkit::WidgetOf(buttons[2]), Qt::LeftButton, {}, QPoint(12, 12));
}

}  // namespace
