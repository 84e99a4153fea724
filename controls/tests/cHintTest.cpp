// The hint bubble under edits of an offscreen form: one at a time, its text
// by kind, its place at the screen's edge, and the ways it goes.
#include "cHint.h"

#include "DbfTable.h"
#include "Forms.h"
#include "KelTexts.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include <thread>

namespace {

// HintBubble() gives the one current bubble, whichever control it belongs to, so a bubble left up
// by one test would block the next. The fixture therefore hides it at the end and gives each test
// its own form, edit and text table.
class HintBubbles : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing before the table is opened keeps texts cached by earlier tests from answering
        // in place of this table's.
        ClearTextCache();
        FirstTextTable().Open(std::string(KEL_DBF_FIXTURES) + "/texts1.dbf");
        Form = CreateUnique<TForm>(nullptr);
        Form->SetBounds(40, 40, 400, 200);
        Edit = AddEdit(10, 10, "Vlastní nápověda");
        Form->Show();
    }
    void TearDown() override {
        // The bubble is owned by the edit and the edit by the form, so it goes first, while its
        // owner still exists. The cache is cleared last so that later tests do not get this
        // table's texts.
        HideHintBubble();
        Form.reset();
        FirstTextTable().Close();
        ClearTextCache();
    }
    TEdit* AddEdit(int left, int top, const std::string& hint) {
        auto* e = new TEdit(Form.get());
        e->SetParent(Form.get());
        e->SetBounds(left, top, 120, 21);
        e->SetHint(hint);
        return e;
    }
    TUniquePtr<TForm> Form;
    TEdit* Edit = nullptr;
};

TEST_F(HintBubbles, TextByKindUnderTheClientAreaAndTheHintRestored) {
    struct Case {
        Byte Kind;
        const char* Text;
    };
    // Kinds 1 to 5 each take a fixed text from the table; 0 and the values beyond 5 tried here, 6
    // and 200, fall back to the control's own hint.
    const Case cases[] = {
        {0, "Vlastní nápověda"}, {1, "Text 158"}, {2, "Text 437"}, {3, "Text 438"},
        {4, "Text 439"},         {5, "Text 546"}, {6, "Vlastní nápověda"}, {200, "Vlastní nápověda"},
    };
    for (const Case& c : cases) {
        ShowHintBubble(Edit, c.Kind);
        TKelHintWindow* b = HintBubble();
        ASSERT_NE(b, nullptr) << int(c.Kind);
        EXPECT_EQ(b->Caption(), c.Text) << int(c.Kind);
        EXPECT_TRUE(b->Shown());
        EXPECT_EQ(b->Owner(), Edit);
        TPoint origin = Edit->ClientOrigin();
        EXPECT_EQ(b->Left(), origin.X);
        EXPECT_EQ(b->Top(), origin.Y + Edit->ClientHeight());
        // The control's own hint and hint switch are back at once.
        EXPECT_EQ(Edit->Hint(), "Vlastní nápověda");
        EXPECT_FALSE(Edit->ShowHint());
        // Checked besides ShowHint because setting ShowHint on a control turns ParentShowHint off,
        // so putting back the first alone would not be enough.
        EXPECT_TRUE(Edit->ParentShowHint());
        // Needed in each round: while a bubble is up, the next ShowHintBubble would change nothing
        // and the case would see the old text.
        HideHintBubble();
        EXPECT_EQ(HintBubble(), nullptr);
    }
    HideHintBubble();  // with none shown it does nothing
}

TEST_F(HintBubbles, ASecondBubbleWhileOneIsUpChangesNothing) {
    TEdit* other = AddEdit(10, 60, "Druhá");
    ShowHintBubble(Edit, 0);
    TKelHintWindow* first = HintBubble();
    ShowHintBubble(other, 1);
    EXPECT_EQ(HintBubble(), first);
    EXPECT_EQ(first->Owner(), Edit);
    EXPECT_EQ(first->Caption(), "Vlastní nápověda");
    EXPECT_EQ(other->Hint(), "Druhá");
    // The bubble is a component of its control, so a count of 0 shows that no second window was
    // created and left hidden.
    EXPECT_EQ(other->ComponentCount(), 0);
    HideHintBubble();
    ShowHintBubble(other, 1);
    EXPECT_EQ(HintBubble()->Owner(), other);
}

TEST_F(HintBubbles, NearTheRightEdgeTheBubbleWrapsInsideTheScreen) {
    const std::string longHint = "Hodnota musí být zadána, protože bez ní nelze doklad uložit ani vytisknout";
    Edit->SetHint(longHint);
    ShowHintBubble(Edit, 0);
    TRect wide = HintBubble()->BoundsRect();
    HideHintBubble();
    EXPECT_LE(wide.Right, Screen->Width());

    // Leaves the edit less than 200 pixels to the screen's edge, too little for the long hint on
    // one line. The bubble must keep its left edge under the edit and grow narrower and taller
    // instead of moving.
    Form->SetLeft(Screen->Width() - 200);
    Application->ProcessMessages();
    ShowHintBubble(Edit, 0);
    TRect narrow = HintBubble()->BoundsRect();
    EXPECT_EQ(narrow.Left, Edit->ClientOrigin().X);
    EXPECT_LE(narrow.Right, Screen->Width());
    EXPECT_LT(narrow.Width(), wide.Width());
    EXPECT_GT(narrow.Height(), wide.Height()) << "the text wraps";
}

TEST_F(HintBubbles, AnEmptyHintShowsAnEmptyBubble) {
    Edit->SetHint("");
    ShowHintBubble(Edit, 0);
    ASSERT_NE(HintBubble(), nullptr);
    EXPECT_EQ(HintBubble()->Caption(), "");
    // Even without text the bubble keeps some height.
    EXPECT_GT(HintBubble()->Height(), 0);
}

TEST_F(HintBubbles, TheBubbleFreesItselfAfterTheHidePause) {
    int pause = Application->HintHidePause();
    Application->SetHintHidePause(150);
    // Started before the bubble is shown, so the measured time can only be longer than the
    // bubble's life and the lower bound of 150 holds on a slow machine.
    auto start = std::chrono::steady_clock::now();
    ShowHintBubble(Edit, 1);
    // Put back before the first assertion that could leave the test, since the pause belongs to
    // the whole application.
    Application->SetHintHidePause(pause);
    ASSERT_NE(HintBubble(), nullptr);
    // Messages must run for the bubble to go; the three seconds only keep a bubble that stays from
    // hanging the test.
    while (HintBubble() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(HintBubble(), nullptr);
    EXPECT_GE(took.count(), 150);
    EXPECT_EQ(Edit->ComponentCount(), 0) << "the window was freed";
    // The next one shows again.
    ShowHintBubble(Edit, 0);
    EXPECT_NE(HintBubble(), nullptr);
}

TEST_F(HintBubbles, DestroyingTheControlTakesItsBubble) {
    ShowHintBubble(Edit, 2);
    ASSERT_NE(HintBubble(), nullptr);
    // Edit dangles from here on, so the rest of the test uses a new edit. Showing a bubble for
    // that one proves that the destroyed bubble no longer counts as being up.
    Edit->Free();
    EXPECT_EQ(HintBubble(), nullptr);
    TEdit* other = AddEdit(10, 60, "Další");
    ShowHintBubble(other, 0);
    EXPECT_EQ(HintBubble()->Owner(), other);
}

}  // namespace
