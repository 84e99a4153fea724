// The warning box: its geometry, buttons, results, check box and picture.
#include "fRedBox2.h"

#include "DialogRecorder.h"
#include "uDbKind.h"
#include "uRedBoxHook.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Answers every box shown while it lives: look runs once the box is on
// screen, then answer closes it the way a user would.
class BoxAnswer {
public:
    // The hook runs while the box is being shown, so look and answer are put off to a timer that
    // fires after 1 ms from the message loop. Answering straight from the hook would click a box
    // that is not yet waiting for an answer. The timer belongs to the box and goes away with it.
    BoxAnswer(std::function<void(TfrmRedBox*)> look, std::function<void(TfrmRedBox*)> answer) {
        SetRedBoxShowHook([look, answer, this](TfrmRedBox* box) {
            ++Shown;
            auto* timer = new TTimer(box);
            timer->SetInterval(1);
            timer->SetOnTimer([=](TObject*) {
                // Switched off first, so that the timer fires once per box even if look or answer
                // lets further messages through.
                timer->SetEnabled(false);
                if (look)
                    look(box);
                answer(box);
            });
        });
    }
    // The hook is one global slot and its lambda holds this, so it must be cleared before the
    // object dies. For the same reason two BoxAnswer objects must not overlap: the end of either
    // one clears the slot for both.
    ~BoxAnswer() { SetRedBoxShowHook(nullptr); }
    int Shown = 0;
};

// The number is a position among the buttons that were really made, not among the codes passed in.
// With rbYes, rbAbort, rbNo the button of rbNo is number 1. A number past the end makes at()
// throw.
void Click(TfrmRedBox* box, int button) { box->Buttons().at(static_cast<std::size_t>(button))->Click(); }

const std::vector<std::string> DetectionLines = {"Chyba č.20839: Nebyl nalezen databázový klient!",
                                                 "Pravděpodobně klient nebyl nainstalován.", "Program bude ukončen!"};

// Tops, sizes, colours and styles are parallel lists of three, so lines must hold three texts. The
// empty title gives the box its standing caption, and the last argument turns the red frame on.
int ShowDetectionBox(const std::vector<std::string>& lines, int width = 380) {
    return ShowRedBox(lines, {10, 40, 70}, {12, 12, 10}, {clRed, clBlack, clBlue}, {{fsUnderline}, {}, {}}, {rbOK},
                      taLeftJustify, "", 1, 200, width, true);
}

TEST(RedBox, ButtonsStandCentredAsTheFormula) {
    struct Case {
        int Width, Count, Index, Left;
    };
    // The rows follow round((Width - 75 - 93 * (Count - 1)) / 2) - 18 + 93 * Index, where a half
    // goes to the even number. For 414, 3, 2 that is 414 - 261 = 153, half of it 76.5, rounded to
    // 76, less 18, plus 186, which makes 244.
    const Case cases[] = {
        {380, 1, 0, 134},                   // round(305 / 2) - 18: the half goes to the even 152
        {380, 2, 0, 106 - 18},              // round((380 - 168) / 2) - 18
        {380, 2, 1, 106 - 18 + 93},         // 93 pixels right of the first
        {381, 1, 0, 153 - 18},              // round(153)
        {414, 3, 2, 76 + 150 + 18},         // 76.5 goes to 76
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmRedBox::ButtonLeft(c.Width, c.Count, c.Index), c.Left) << c.Width << " " << c.Count;
}

TEST(RedBox, DetectionBoxHasTheGeometryAndReturnsTheModalResult) {
    // Shorter texts than DetectionLines, because a line too wide for the text panel widens the
    // box, and then neither the width of 380 nor the button at 134 would hold.
    std::vector<std::string> shortLines = {"Chyba č.20839: Nenalezen klient!", "Klient nebyl nainstalován.",
                                           "Program bude ukončen!"};
    BoxAnswer answer(
        [](TfrmRedBox* box) {
            EXPECT_EQ(box->Width(), 380);
            EXPECT_EQ(box->Height(), 200);
            EXPECT_EQ(box->Caption(), "!!!   POZOR   !!!   POZOR   !!!   POZOR   !!!");
            EXPECT_EQ(box->BorderStyle(), bsDialog);
            EXPECT_FALSE(box->pnlChk->Visible());
            EXPECT_FALSE(box->pnlChk->Enabled());
            // The red frame: a panel of border width 10 around the inner panel.
            EXPECT_EQ(box->pnBasic->BorderWidth(), 10);
            EXPECT_EQ(box->pnBasic->Color(), clRed);
            EXPECT_EQ(box->pnBasic2->Left(), 10);
            EXPECT_EQ(box->pmButtons->Height(), 41);
            EXPECT_EQ(box->Image1->Parent(), box->pmButtons);
            EXPECT_EQ(box->Image1->BoundsRect(), Bounds(6, 2, 34, 34));
            EXPECT_EQ(box->pnText->BorderWidth(), 7);
            EXPECT_EQ(box->pnlChk->Height(), 47);
            EXPECT_TRUE(box->KeyPreview());
            // A failed ASSERT leaves just this lambda. The timer still goes on to answer, so the
            // box closes and the test ends instead of hanging.
            ASSERT_EQ(box->Lines().size(), 3u);
            const int tops[] = {10, 40, 70}, sizes[] = {12, 12, 10};
            const TColor colours[] = {clRed, clBlack, clBlue};
            for (int i = 0; i < 3; ++i) {
                TLabel* l = box->Lines()[static_cast<std::size_t>(i)];
                EXPECT_EQ(l->Parent(), box->pnText);
                EXPECT_EQ(l->Left(), 10);
                EXPECT_EQ(l->Top(), tops[i]);
                EXPECT_EQ(l->Font()->Size(), sizes[i]);
                EXPECT_EQ(l->Font()->Color(), colours[i]);
                EXPECT_EQ(l->Font()->Style().Contains(fsUnderline), i == 0);
                EXPECT_FALSE(l->AutoSize());
                // Shown, every line is as wide as the text panel less 20.
                EXPECT_EQ(l->Width(), box->pnText->Width() - 20);
            }
            ASSERT_EQ(box->Buttons().size(), 1u);
            TButton* ok = box->Buttons()[0];
            EXPECT_EQ(ok->Caption(), "OK");
            EXPECT_EQ(ok->Parent(), box->pmButtons);
            // The left edge is the first row of the formula test: 305 / 2 = 152.5 goes to 152,
            // less 18 is 134.
            EXPECT_EQ(ok->BoundsRect(), Bounds(134, 10, 75, 22));
            // The default button number passed to ShowRedBox shows in the focus: the button is the
            // active control without being marked Default.
            EXPECT_FALSE(ok->Default());
            EXPECT_EQ(box->ActiveControl(), ok);
        },
        [](TfrmRedBox* box) { Click(box, 0); });
    EXPECT_EQ(ShowDetectionBox(shortLines), mrOk);
    EXPECT_EQ(answer.Shown, 1);
}

// The start values are turned inside out, so the first matching pixel sets all four edges. Right
// and Bottom are inclusive. If no pixel matches, Left stays at 100000 and the position checks
// fail.
struct Ink {
    int Left = 100000, Top = 100000, Right = -1, Bottom = -1;
};

// The pixels close to colour within the rectangle.
Ink InkOf(TBitmap& image, TColor colour, TRect r) {
    Ink ink;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            TColor p = image.Canvas()->Pixel(x, y);
            // The distance is the sum of the three channel differences, which lets smoothed glyph
            // edges count as ink. Against clRed a pixel of (255, 40, 40) is 80 away and counts,
            // while (255, 50, 50) is 100 away and does not.
            int d = std::abs(GetRValue(p) - GetRValue(colour)) + std::abs(GetGValue(p) - GetGValue(colour)) +
                    std::abs(GetBValue(p) - GetBValue(colour));
            if (d < 90) {
                ink.Left = std::min(ink.Left, x);
                ink.Top = std::min(ink.Top, y);
                ink.Right = std::max(ink.Right, x);
                ink.Bottom = std::max(ink.Bottom, y);
            }
        }
    return ink;
}

TEST(RedBox, ScreenshotShowsTheLinesWhereTheyBelong) {
    BoxAnswer answer(
        [](TfrmRedBox* box) {
            auto image = box->GetFormImage();
            if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
                image->SaveToFile(std::string(dir) + "/redbox.png");
            // Where the text panel stands in the client area.
            TPoint origin = box->pnText->ClientToScreen({0, 0});
            TPoint client = box->ClientToScreen({0, 0});
            // The image is measured from the corner of the client area, so both corners are taken
            // in screen coordinates and subtracted. The result holds however deep the panel is
            // nested.
            int px = origin.X - client.X, py = origin.Y - client.Y;
            TRect panel = Bounds(px, py, box->pnText->Width(), box->pnText->Height());
            Ink red = InkOf(*image, clRed, panel);
            // Black is looked for just in the band from 35 to 65 of the panel, around the second
            // line's top of 40, so that dark pixels of the other lines cannot move the result.
            Ink black = InkOf(*image, clBlack, Bounds(px, py + 35, box->pnText->Width(), 30));
            Ink blue = InkOf(*image, clBlue, panel);
            // Each line begins at left 10 of the panel and at its top.
            for (const Ink& ink : {red, black, blue})
                EXPECT_NEAR(ink.Left - px, 10, 3);
            // Glyphs begin a little below the top of their label. With the 3 added and a tolerance
            // of 3, the red line's ink may start anywhere from 10 to 16.
            EXPECT_NEAR(red.Top - py, 10 + 3, 3);
            EXPECT_NEAR(black.Top - py, 40 + 3, 3);
            EXPECT_NEAR(blue.Top - py, 70 + 3, 3);
            // Line heights follow the font sizes: 12 points against 10.
            EXPECT_GT(red.Bottom - red.Top, blue.Bottom - blue.Top);
            // The frame is red; the triangle is yellow where the picture stands.
            EXPECT_EQ(image->Canvas()->Pixel(6, box->ClientHeight() / 2), clRed);
            TPoint tri = box->Image1->ClientToScreen({10, 24});
            EXPECT_EQ(image->Canvas()->Pixel(tri.X - client.X, tri.Y - client.Y), clYellow);
            // The OK button stands in the strip, centred by the formula.
            TPoint ok = box->Buttons()[0]->ClientToScreen({0, 0});
            // Compared through the box's actual width and not through 380, since these longer
            // lines may have widened it.
            EXPECT_EQ(ok.X - box->pmButtons->ClientToScreen({0, 0}).X, TfrmRedBox::ButtonLeft(box->Width(), 1, 0));
        },
        [](TfrmRedBox* box) { Click(box, 0); });
    EXPECT_EQ(ShowDetectionBox(DetectionLines), mrOk);
}

TEST(RedBox, ALineWiderThanThePanelWidensTheBox) {
    std::string wide(120, 'W');
    // The measures are copied out while the box is on screen, because the checks below run after
    // it has been closed.
    int seen = 0, panel = 0, label = 0;
    BoxAnswer answer(
        [&](TfrmRedBox* box) {
            seen = box->Width();
            panel = box->pnText->Width();
            label = box->Lines()[0]->Width();
        },
        [](TfrmRedBox* box) { Click(box, 0); });
    ShowDetectionBox({wide, "b", "c"});
    EXPECT_GT(seen, 380);
    // The widest line plus 20 fits the text panel exactly.
    EXPECT_EQ(label, panel - 20);
    auto probe = CreateUnique<TfrmRedBox>(nullptr);
    // The probe is never shown. Its result equals the panel width and not the label width, so
    // MaxLineWidth already contains the 20 pixels of margin.
    EXPECT_EQ(probe->MaxLineWidth({wide}, {12}, {{fsUnderline}}), panel);
}

TEST(RedBox, YesNoHelpAndTheCodesWithoutButtons) {
    testkit::DialogRecorder recorder;
    int helped = 0;
    std::vector<int> lefts;
    BoxAnswer answer(
        [&](TfrmRedBox* box) {
            for (TButton* b : box->Buttons())
                lefts.push_back(b->Left());
            EXPECT_EQ(box->Buttons()[0]->Caption(), "Ano");
            EXPECT_EQ(box->Buttons()[1]->Caption(), "Ne");
            EXPECT_EQ(box->Buttons()[2]->Caption(), "Nápověda");
            // Help fires its event and the box stays.
            Click(box, 2);
            // A modal result other than mrNone would end the box here. As it stays open, the
            // answer lambda can still press the second button, and that press gives mrNo.
            EXPECT_EQ(box->ModalResult(), mrNone);
        },
        [](TfrmRedBox* box) { Click(box, 1); });
    // Five codes but three buttons: rbAbort and rbYesToAll get none, so Buttons() holds rbYes,
    // rbNo and rbHelp at 0, 1 and 2.
    int result = ShowRedBoxEx({"Smazat?"}, {10}, {10}, {clBlack}, {{}}, {rbYes, rbAbort, rbNo, rbYesToAll, rbHelp},
                              taCenter, "Dotaz", 0, 200, 500, true, [&](TObject*) { ++helped; });
    EXPECT_EQ(result, mrNo);
    EXPECT_EQ(helped, 1);
    // Two codes lack a button but one message appears: rbAbort is reported, while rbYesToAll is
    // passed over silently.
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].Text, "Button abort není instalován");
    // Codes without a button keep their place in the row.
    int first = TfrmRedBox::ButtonLeft(500, 5, 0);
    // The count in the formula stays 5. The first button stands at round(53 / 2) - 18 = 26 - 18 =
    // 8, and the other two at 8 + 186 = 194 and 8 + 372 = 380.
    EXPECT_EQ(lefts, (std::vector<int>{first, TfrmRedBox::ButtonLeft(500, 5, 2), TfrmRedBox::ButtonLeft(500, 5, 4)}));
}

TEST(RedBox, EscapeAnswersCancelWithoutACancelButton) {
    BoxAnswer answer(nullptr, [](TfrmRedBox* box) {
        Word key = VK_ESCAPE;
        // The key goes to the focused button, not to the form, so the form has to catch it through
        // its key preview. The box has just an OK button, so mrCancel can come from nothing but
        // the key.
        box->Buttons()[0]->Perform(WM_KEYDOWN, key, 0);
    });
    EXPECT_EQ(ShowDetectionBox(DetectionLines), mrCancel);
}

TEST(RedBox, CheckBoxCarriesItsStateInAndOut) {
    BoxAnswer answer(
        [](TfrmRedBox* box) {
            EXPECT_TRUE(box->pnlChk->Visible());
            EXPECT_EQ(box->chkInfo->Caption(), "Příště nezobrazovat");
            EXPECT_EQ(box->chkInfo->Font()->Color(), clNavy);
            EXPECT_TRUE(box->chkInfo->Checked());
            EXPECT_TRUE(box->chkInfo->WordWrap());
            EXPECT_EQ(box->chkInfo->BoundsRect(), Bounds(8, 10, 401, 30));
            // Without the red frame only its border goes.
            EXPECT_EQ(box->pnBasic->BorderStyle(), bsNone);
            EXPECT_EQ(box->pnBasic2->BevelOuter(), bvNone);
            EXPECT_EQ(box->pnBasic->BorderWidth(), 0);
            box->chkInfo->SetChecked(false);
        },
        [](TfrmRedBox* box) { Click(box, 0); });
    // Passed by reference and used both ways: true is why the box opens checked, and after look
    // has unchecked it the variable must come back false.
    bool state = true;
    ShowRedBoxCheck({"Pozor"}, {10}, {10}, {clBlack}, {{}}, {rbOK}, taLeftJustify, "", 7, 240, 420, false, nullptr,
                    true, "Příště nezobrazovat", clNavy, state);
    EXPECT_FALSE(state);
}

TEST(RedBox, RedFrameOffWithoutCheckBoxKeepsTheBorderStyle) {
    BoxAnswer answer(
        [](TfrmRedBox* box) {
            EXPECT_EQ(box->pnBasic->BorderWidth(), 0);
            EXPECT_EQ(box->pnBasic->BorderStyle(), bsSingle);
            EXPECT_EQ(box->pnBasic2->BevelOuter(), bvRaised);
            // A default button past the buttons leaves the focus as the form puts it.
            EXPECT_NE(box->ActiveControl(), box->Buttons()[1]);
        },
        [](TfrmRedBox* box) { Click(box, 1); });
    // The default button is number 3 of two. Such a number is accepted and moves no focus, and the
    // second button still answers mrCancel.
    EXPECT_EQ(ShowRedBox({"x"}, {10}, {10}, {clBlack}, {{}}, {rbOK, rbCancel}, taLeftJustify, "", 3, 200, 380, false),
              mrCancel);
}

TEST(RedBox, MoreCodesThanPlacesMakeNoMoreButtons) {
    std::size_t made = 0;
    BoxAnswer answer([&](TfrmRedBox* box) { made = box->Buttons().size(); }, [](TfrmRedBox* box) { Click(box, 0); });
    // Fourteen has to stay above RedBoxMaxButtons, or the test would no longer reach the limit.
    std::vector<TRedBoxButton> many(14, rbOK);
    ShowRedBox({"x"}, {10}, {10}, {clBlack}, {{}}, many, taLeftJustify, "", 0, 200, 1400, true);
    EXPECT_EQ(made, static_cast<std::size_t>(RedBoxMaxButtons));
}

TEST(RedBox, ClientDetectionShowsItsFatalBoxThroughTheHook) {
    InstallRedBoxHook();
    std::vector<std::string> lines;
    std::vector<int> sizes;
    BoxAnswer answer(
        [&](TfrmRedBox* box) {
            for (TLabel* l : box->Lines()) {
                lines.push_back(l->Caption());
                sizes.push_back(l->Font()->Size());
            }
            EXPECT_TRUE(box->Lines()[0]->Font()->Style().Contains(fsUnderline));
            EXPECT_EQ(box->Lines()[2]->Font()->Color(), clBlue);
        },
        [](TfrmRedBox* box) { Click(box, 0); });
    EXPECT_EQ(ShowClientDetectionBox(20841), mrOk);
    // The procedure set by InstallRedBoxHook is global, so it is taken out again before later
    // tests run.
    SetShowRedBoxProc(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Chyba č.20841: Nelze se připojit na server zadaný v parametru aplikace.");
    EXPECT_EQ(sizes, (std::vector<int>{12, 10, 10}));
}

}  // namespace
