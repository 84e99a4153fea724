/*
 * Checks the check box and radio button classes on three levels: the window style bits they
 * produce, the moment their window is made again, and the pixels they draw. The style tests set
 * properties first and create the window afterwards, then compare the masked style with a table.
 * The screenshot test lays nine check boxes out on a form that is never shown, renders it to a
 * bitmap and measures where the dark text pixels fall in each control's rectangle. Those
 * measurements are compared with each other and with the control's size, with a few pixels of
 * tolerance, so they do not depend on exact glyph shapes.
 */
#include "addbtn95.h"

#include "Forms.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace {

// BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together, so
// the masked value is compared as a whole. Testing one bit would take centred text for left text.
constexpr DWORD Bits = 0x3F20;  // alignment, text side, push-like, multiline

struct StyleCase {
    const char* Name;
    TAlignment Alignment;
    TLeftRight AlignmentBtn;
    bool LikePushButton;
    TVAlignment Vertical;
    bool WordWrap;
    DWORD Expected;
};

// Even a new control has explicit bits: BS_TOP | BS_LEFT is 0x500, not 0. The last row sets every
// property away from its default and gives 0x3A20, which shows that the properties do not
// overwrite each other's bits.
const StyleCase StyleCases[] = {
    {"new control", taLeftJustify, taLeftJustify, false, vaTop, false, BS_TOP | BS_LEFT},
    {"bottom", taLeftJustify, taLeftJustify, false, vaBottom, false, BS_BOTTOM | BS_LEFT},
    {"centre", taCenter, taLeftJustify, false, vaCenter, false, BS_VCENTER | BS_CENTER},
    {"right text", taRightJustify, taLeftJustify, false, vaTop, false, BS_TOP | BS_RIGHT},
    {"button right", taLeftJustify, taRightJustify, false, vaTop, false, BS_TOP | BS_LEFT | BS_LEFTTEXT},
    {"push-like", taCenter, taLeftJustify, true, vaCenter, false, BS_VCENTER | BS_CENTER | BS_PUSHLIKE},
    {"wrapped", taLeftJustify, taLeftJustify, false, vaTop, true, BS_TOP | BS_LEFT | BS_MULTILINE},
    {"everything", taRightJustify, taRightJustify, true, vaBottom, true,
     BS_BOTTOM | BS_RIGHT | BS_LEFTTEXT | BS_PUSHLIKE | BS_MULTILINE},
};

// A template, so that one row drives both control classes through their equally named setters.
template <class T>
void Apply(T* c, const StyleCase& s) {
    c->SetAlignment(s.Alignment);
    c->SetAlignmentBtn(s.AlignmentBtn);
    c->SetLikePushButton(s.LikePushButton);
    c->SetVerticalAlignment(s.Vertical);
    c->SetWordWrap(s.WordWrap);
}

TEST(CheckBox95, PropertiesBecomeTheButtonStyles) {
    auto form = CreateUnique<TForm>(nullptr);
    for (const StyleCase& s : StyleCases) {
        auto* check = new TCheckBox95(form.get());
        check->SetParent(form.get());
        auto* radio = new TRadioButton95(form.get());
        radio->SetParent(form.get());
        // The properties are set before HandleNeeded, so the styles are tested as the window is
        // first created with them, not as a later change.
        Apply(check, s);
        Apply(radio, s);
        check->HandleNeeded();
        radio->HandleNeeded();
        EXPECT_EQ(check->ButtonStyle() & Bits, s.Expected) << s.Name;
        EXPECT_EQ(radio->ButtonStyle() & Bits, s.Expected) << s.Name;
        // The kind of button stays what the check box and radio button are.
        EXPECT_EQ(check->ButtonStyle() & 0xF, BS_3STATE) << s.Name;
        EXPECT_EQ(radio->ButtonStyle() & 0xF, BS_RADIOBUTTON) << s.Name;
    }
}

TEST(CheckBox95, ANewControlHasButtonLeftTextLeftAtTheTop) {
    TCheckBox95 check(nullptr);
    TRadioButton95 radio(nullptr);
    EXPECT_EQ(check.ClassName(), "TCheckBox95");
    EXPECT_EQ(radio.ClassName(), "TRadioButton95");
    EXPECT_EQ(check.Alignment(), taLeftJustify);
    EXPECT_EQ(check.AlignmentBtn(), taLeftJustify);
    EXPECT_FALSE(check.LikePushButton());
    EXPECT_EQ(check.VerticalAlignment(), vaTop);
    EXPECT_FALSE(check.WordWrap());
    EXPECT_EQ(radio.Alignment(), taLeftJustify);
    EXPECT_EQ(radio.AlignmentBtn(), taLeftJustify);
    EXPECT_FALSE(radio.LikePushButton());
    EXPECT_EQ(radio.VerticalAlignment(), vaTop);
    EXPECT_FALSE(radio.WordWrap());
}

// Making the window again gives a new handle, so comparing handles tells whether a setter did it.
// A repeated value and a value equal to the default must both keep the handle.
TEST(CheckBox95, WindowIsMadeAgainOnlyForAChangedValue) {
    auto form = CreateUnique<TForm>(nullptr);
    auto* check = new TCheckBox95(form.get());
    check->SetParent(form.get());
    // Before the window exists the value is only stored.
    check->SetWordWrap(true);
    EXPECT_FALSE(check->HandleAllocated());
    HWND first = check->Handle();
    EXPECT_EQ(check->ButtonStyle() & BS_MULTILINE, BS_MULTILINE);
    check->SetWordWrap(true);
    check->SetAlignment(taLeftJustify);
    EXPECT_EQ(check->Handle(), first);
    check->SetAlignment(taCenter);
    HWND second = check->Handle();
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    // 0x300 covers both horizontal bits, so left or right text alone would not pass for BS_CENTER.
    EXPECT_EQ(check->ButtonStyle() & 0x300, BS_CENTER);
    check->SetCaption("keeps its state");
    check->SetChecked(true);
    // This is a changed value as well, set on a control with a live window, and the tick set
    // before it has to survive.
    check->SetLikePushButton(true);
    EXPECT_TRUE(check->Checked());
}

// The box on the left or right of a check box, 13 pixels wide.
constexpr int Box = 13;

// Bounds relative to the control's rectangle, both ends inclusive. The start values are an empty
// range: the first dark pixel replaces all four, and Right stays -1 when there is none, which is
// what Found tests.
struct Ink {
    int Left = 10000, Top = 10000, Right = -1, Bottom = -1;
    bool Found() const { return Right >= 0; }
};

// Where the dark pixels of the text lie within r of the picture, leaving out
// the column of the box.
Ink TextInk(TBitmap& image, TRect r, bool boxRight) {
    Ink ink;
    TCanvas* c = image.Canvas();
    // The box's columns and one more are skipped, or its dark outline would count as text. In a
    // control 150 wide, a box on the left leaves columns 14 to 149 and a box on the right leaves 0
    // to 135.
    int x0 = boxRight ? r.Left : r.Left + Box + 1;
    int x1 = boxRight ? r.Right - Box - 1 : r.Right;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = x0; x < x1; ++x) {
            TColor p = c->Pixel(x, y);
            // All three channels must be dark, so the light background and the pale edges of
            // smoothed glyphs do not widen the bounds.
            if (GetRValue(p) < 110 && GetGValue(p) < 110 && GetBValue(p) < 110) {
                ink.Left = std::min(ink.Left, x - r.Left);
                ink.Right = std::max(ink.Right, x - r.Left);
                ink.Top = std::min(ink.Top, y - r.Top);
                ink.Bottom = std::max(ink.Bottom, y - r.Top);
            }
        }
    return ink;
}

TEST(CheckBox95, AlignmentAndWordWrapShowInTheScreenshot) {
    auto form = CreateUnique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 480, 200);
    const int w = 150, h = 44;
    struct Shot {
        const char* Caption;
        TAlignment Alignment;
        TLeftRight AlignmentBtn;
        TVAlignment Vertical;
        bool WordWrap;
        bool Push;
        // Filled in by the loop below. Within the struct this name hides the constant Box, which
        // is a width.
        TCheckBox95* Box = nullptr;
    };
    Shot shots[] = {
        {"Vlevo nahoře", taLeftJustify, taLeftJustify, vaTop, false, false},
        {"Na střed", taCenter, taLeftJustify, vaTop, false, false},
        {"Vpravo", taRightJustify, taLeftJustify, vaTop, false, false},
        {"Dole", taLeftJustify, taLeftJustify, vaBottom, false, false},
        {"Uprostřed", taLeftJustify, taLeftJustify, vaCenter, false, false},
        {"Tlačítko vpravo", taLeftJustify, taRightJustify, vaTop, false, false},
        {"Zalomený text informace o dvou řádcích", taLeftJustify, taLeftJustify, vaTop, true, false},
        {"Zalomený text informace o dvou řádcích", taLeftJustify, taLeftJustify, vaTop, false, false},
        {"Jako tlačítko", taCenter, taLeftJustify, vaCenter, false, true},
    };
    // The count 9 is repeated for the ink array and its loop, so a new row in shots needs all
    // three changed.
    for (int i = 0; i < 9; ++i) {
        Shot& s = shots[i];
        s.Box = new TCheckBox95(form.get());
        s.Box->SetParent(form.get());
        // Three to a row, 158 pixels apart across and 60 down: number 4 lands at 166, 68. The last
        // column ends at 474 and the last row at 172, inside the 480 by 200 form.
        s.Box->SetBounds(8 + (i % 3) * (w + 8), 8 + (i / 3) * (h + 16), w, h);
        s.Box->SetCaption(s.Caption);
        s.Box->SetAlignment(s.Alignment);
        s.Box->SetAlignmentBtn(s.AlignmentBtn);
        s.Box->SetVerticalAlignment(s.Vertical);
        s.Box->SetWordWrap(s.WordWrap);
        s.Box->SetLikePushButton(s.Push);
        // Only the push-like box is checked, so that it is drawn pressed.
        s.Box->SetChecked(s.Push);
    }
    auto image = form->GetFormImage();
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        image->SaveToFile(std::string(dir) + "/checkbox95.png");
    testkit::TempDir temp;
    image->SaveToFile(temp.File("checkbox95.png").string());
    EXPECT_GT(std::filesystem::file_size(temp.File("checkbox95.png")), 1000u);

    Ink ink[9];
    for (int i = 0; i < 9; ++i) {
        ink[i] = TextInk(*image, shots[i].Box->BoundsRect(), shots[i].AlignmentBtn == taRightJustify);
        // Stops the test here, as the start values of an empty Ink would make the comparisons
        // below meaningless.
        ASSERT_TRUE(ink[i].Found()) << shots[i].Caption;
    }
    // The ink height of a one-line caption, the yardstick for telling one line from two further
    // down.
    int line = ink[0].Bottom - ink[0].Top;
    // Left text starts right after the box and gap; top text near the top.
    EXPECT_LE(ink[0].Left, Box + 8);
    EXPECT_LE(ink[0].Top, 5);
    // Centred text has as much room on both sides of the text area.
    int textArea = w - Box - 4;
    // The text area starts at column 17 and is 133 wide. Ink from 50 to 116 gives a left gap of 33
    // and a right gap of 132 - 99 = 33.
    int leftGap = ink[1].Left - (Box + 4), rightGap = textArea - 1 - (ink[1].Right - (Box + 4));
    EXPECT_LE(std::abs(leftGap - rightGap), 4);
    // Right text ends at the right edge.
    EXPECT_GE(ink[2].Right, w - 4);
    // Bottom and centred text.
    EXPECT_GE(ink[3].Bottom, h - 5);
    // The space above the ink is compared with the space below it; ink from row 17 to 26 of 44
    // leaves 17 on both sides.
    EXPECT_LE(std::abs(ink[4].Top - (h - 1 - ink[4].Bottom)), 3);
    // With the button on the right the text starts at the left edge.
    EXPECT_LE(ink[5].Left, 3);
    // Wrapped text takes two lines, unwrapped stays on one.
    EXPECT_GT(ink[6].Bottom - ink[6].Top, line + line / 2);
    EXPECT_LE(ink[7].Bottom - ink[7].Top, line + 2);
    // The push-like one is drawn as a pressed button: its edge is not the form's face.
    TRect pr = shots[8].Box->BoundsRect();
    EXPECT_NE(image->Canvas()->Pixel(pr.Left, pr.Top + h / 2), ColorToRGB(clBtnFace));
    // Measured over the full width, unlike the centred caption above, because a push-like control
    // has no box beside its text.
    EXPECT_LE(std::abs(ink[8].Left - (w - 1 - ink[8].Right)), 4);
}

}  // namespace
