// The red warning box shown modally on the offscreen platform and answered
// the way a user would.
#include "MeRedBox.h"

#include "GuiDriver.h"
#include "KelErrors.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

namespace {

// Once the box is up, answer runs at each tick until it ends the box
// (gives true).
class BoxAnswer : public testkit::FormWatch {
public:
    // The cast holds because the finder returns nothing but MessRedBoxForm(). The answer is copied
    // into the watch, so the caller's function need not outlive this constructor.
    explicit BoxAnswer(std::function<bool(TMessRedBox*)> answer)
        : FormWatch([] { return MessRedBoxForm(); },
                    [answer](TCustomForm* box) { return answer(static_cast<TMessRedBox*>(box)); }) {}
};

// The watch must exist before the call, because MessRedBox is modal and does not return until the
// answer has ended the box.
Byte Show(Byte set, Byte focus, const std::function<bool(TMessRedBox*)>& answer) {
    BoxAnswer a(answer);
    return MessRedBox("Opravdu změnit kód na prázdný?", set, focus, taCenter, {}, 8);
}

TEST(MessRedBox, TheDesignedBox) {
    // Created directly and not shown, so the values are the designed ones, before a button set
    // moves or hides anything.
    auto box = CreateUnique<TMessRedBox>(nullptr);
    std::string caption = box->Caption();
    // 17 + 9 + 16 + 9 + 16 + 10 = 77, the last 10 being the word with its closing space.
    EXPECT_EQ(caption.size(), 77u);
    EXPECT_EQ(caption, std::string(17, ' ') + "P O Z O R" + std::string(16, ' ') + "P O Z O R" + std::string(16, ' ') +
                           "P O Z O R ");
    EXPECT_EQ(box->BorderStyle(), bsDialog);
    EXPECT_TRUE(box->BorderIcons().Empty());
    EXPECT_EQ(box->ClientWidth(), 501);
    EXPECT_EQ(box->ClientHeight(), 227);
    EXPECT_EQ(box->Color(), clRed);
    EXPECT_TRUE(box->KeyPreview());
    EXPECT_EQ(box->Position(), poScreenCenter);
    EXPECT_EQ(box->Panel2->BoundsRect(), Bounds(7, 7, 485, 211));
    EXPECT_EQ(box->Panel2->BevelOuter(), bvLowered);
    EXPECT_EQ(box->Panel2->Color(), clSilver);
    EXPECT_EQ(box->lbText->Parent(), box->Panel2);
    EXPECT_EQ(box->lbText->BoundsRect(), Bounds(14, 12, 456, 149));
    EXPECT_TRUE(box->lbText->WordWrap());
    EXPECT_FALSE(box->lbText->AutoSize());
    EXPECT_EQ(box->lbText->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(box->lbText->Font()->Height(), -11);
    EXPECT_EQ(box->Image1->BoundsRect(), Bounds(9, 169, 34, 34));
    EXPECT_EQ(box->Image1->Picture()->Width(), 34);
    EXPECT_EQ(box->pnlTools->BoundsRect(), Bounds(44, 165, 387, 41));
    EXPECT_EQ(box->pnlTools->BevelOuter(), bvNone);
    const struct {
        TButton* Button;
        const char* Caption;
        int Left;
    } buttons[] = {{box->btnAno, "&Ano", 85}, {box->btnNe, "&Ne", 165}, {box->btnStorno, "&Storno", 245}};
    int order = 0;
    for (const auto& b : buttons) {
        EXPECT_EQ(b.Button->Parent(), box->pnlTools);
        EXPECT_EQ(b.Button->Caption(), b.Caption);
        EXPECT_EQ(b.Button->BoundsRect(), Bounds(b.Left, 9, 75, 25));
        EXPECT_EQ(b.Button->TabOrder(), order++);
    }
    // None may be set before a button is pressed, since a box that ends without an answer has to
    // be told apart.
    EXPECT_FALSE(box->AnoPressed || box->NePressed || box->StornoPressed);
}

TEST(MessRedBox, ButtonSetsPlaceTheButtonsFocusOneAndAnswerByTheButtonPressed) {
    struct Case {
        const char* Name;
        // Set 0 shows one button, 1 two and 2 three; another number leaves the designed places.
        // Focus counts from 0, and a hidden or unknown button falls back to the first, as with
        // focus 2 in set 1 or focus 9 in set 2.
        Byte Set, Focus;
        const char* FirstCaption;
        int Lefts[3];  // -1: hidden
        int Focused;   // 0 Yes, 1 No, 2 Cancel
        // Index of the button clicked, which is also the value MessRedBox must return.
        int Pressed;
    };
    const Case cases[] = {
        {"OK", 0, 0, "&OK", {150, -1, -1}, 0, 0},
        {"OK, focus on a hidden No", 0, 1, "&OK", {150, -1, -1}, 0, 0},
        {"Yes/No on No", 1, 1, "&Ano", {100, 180, -1}, 1, 1},
        {"Yes/No, Cancel hidden", 1, 2, "&Ano", {100, 180, -1}, 0, 0},
        {"Yes/No/Cancel on Cancel", 2, 2, "&Ano", {70, 150, 230}, 2, 2},
        {"Yes/No/Cancel, focus 9", 2, 9, "&Ano", {70, 150, 230}, 0, 1},
        {"another set as designed", 5, 1, "&Ano", {85, 165, 245}, 1, 2},
    };
    for (const Case& c : cases) {
        // The checks run inside the callback. If it were not called, they would be skipped without
        // a failure, so this flag is tested afterwards.
        bool looked = false;
        Byte result = Show(c.Set, c.Focus, [&](TMessRedBox* box) {
            looked = true;
            TButton* buttons[] = {box->btnAno, box->btnNe, box->btnStorno};
            EXPECT_EQ(box->btnAno->Caption(), c.FirstCaption) << c.Name;
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(buttons[i]->Visible(), c.Lefts[i] >= 0) << c.Name << " " << i;
                if (c.Lefts[i] >= 0) {
                    EXPECT_EQ(buttons[i]->Left(), c.Lefts[i]) << c.Name << " " << i;
                }
            }
            // The form's idea of the active control and the real keyboard focus are checked
            // separately, as one can be right without the other.
            EXPECT_EQ(box->ActiveControl(), buttons[c.Focused]) << c.Name;
            EXPECT_TRUE(buttons[c.Focused]->Focused()) << c.Name;
            testkit::Click(buttons[c.Pressed]);
            return true;
        });
        EXPECT_TRUE(looked) << c.Name;
        EXPECT_EQ(result, c.Pressed) << c.Name;
        EXPECT_EQ(MessRedBoxForm(), nullptr) << "freed on return";
    }
}

TEST(MessRedBox, TextAlignmentStyleAndSize) {
    struct Case {
        TAlignment Alignment;
        TFontStyles Style;
        // A size above zero is taken as given; 0 and -4 both come out as 8.
        int Size, Expected;
    };
    const Case cases[] = {
        {taCenter, {fsBold}, 12, 12}, {taLeftJustify, {}, 0, 8}, {taRightJustify, {fsItalic}, -4, 8}};
    for (const Case& c : cases) {
        BoxAnswer answer([&](TMessRedBox* box) {
            EXPECT_EQ(box->lbText->Caption(), "Kód XY už existuje.\n\rSloučit?");
            EXPECT_EQ(box->lbText->Alignment(), c.Alignment);
            EXPECT_EQ(box->lbText->Font()->Style(), c.Style);
            EXPECT_EQ(box->lbText->Font()->Size(), c.Expected) << c.Size;
            box->btnNe->Click();
            return true;
        });
        // Returns 1 because the callback clicks btnNe, the second button.
        EXPECT_EQ(MessRedBox("Kód XY už existuje.\n\rSloučit?", 1, 1, c.Alignment, c.Style, c.Size), 1);
    }
}

TEST(MessRedBox, AltF4AndTheWindowManagersCloseLeaveTheBoxUp) {
    // Set 1 hides Cancel, so an attempt to close has no Cancel button on show to stand for it.
    Byte result = Show(1, 2, [](TMessRedBox* box) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
        // What the window manager's close does.
        box->Close();
        // Lets a close that was merely queued take effect before the box is checked for still
        // being up.
        QApplication::processEvents();
        EXPECT_TRUE(box->Visible());
        EXPECT_EQ(MessRedBoxForm(), box);
        // Only Alt alone is the box's to swallow.
        struct Case {
            TShiftState Shift;
            // Key code left after the handler. Zero marks the key as handled, and VK_F4 means it
            // was passed on.
            Word After;
        } const cases[] = {{{ssAlt}, 0}, {{ssAlt, ssShift}, VK_F4}, {{}, VK_F4}, {{ssAlt, ssCtrl}, VK_F4}};
        for (const Case& c : cases) {
            Word key = VK_F4;
            // Called directly with a fresh key each time, because the handler changes its
            // argument.
            box->FormKeyDown(box, key, c.Shift);
            EXPECT_EQ(key, c.After);
        }
        box->btnAno->Click();
        return true;
    });
    EXPECT_EQ(result, 0);
}

TEST(MessRedBox, EndedWithoutAButtonRaises24121AndIsFreed) {
    int forms = Screen->FormCount();
    BoxAnswer answer([](TMessRedBox*) {
        // Ends the modal loop with no button pressed, the one state the box cannot turn into an
        // answer.
        Application->Terminate();
        return true;
    });
    // Stays 0 if nothing is thrown, so a missing exception fails the comparison below.
    int code = 0;
    try {
        MessRedBox("x", 1, 1, taCenter, {}, 8);
    } catch (const EKel& e) {
        code = e.Code;
    }
    // The flag belongs to the whole application. Left set, it would upset modal boxes in tests
    // that run later.
    Application->ResetTerminated();
    EXPECT_EQ(code, 24121);
    EXPECT_EQ(MessRedBoxForm(), nullptr);
    // The box must be gone even though the call left by an exception.
    EXPECT_EQ(Screen->FormCount(), forms);
}

}  // namespace
