// The masked edit under real key events: what is typed fills the mask's
// positions, the caret steps over literals, refused characters beep, and
// Text and EditText follow the mask's literal field.
#include "Forms.h"
#include "Mask.h"
#include "VclQt.h"
#include "VclWidgets.h"
#include "WinSound.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Real key events are sent to a focused masked edit, and what it then shows, returns, beeps and
// reports is checked. The fixture puts the edit on a visible, active form, so that keys sent to
// the application's focus widget land in it. Press turns a script into those events, and a beep
// listener counts refusals in Beeps. The tests set a mask first, then text or caret, and then
// compare the displayed text, which has literals and blanks, with the logical text, whose literals
// depend on the mask's second field.
class MaskEdit : public ::testing::Test {
protected:
    // Focus has to be settled before a test starts, because Press looks up the focus widget for
    // each key. The form is therefore shown and activated first, then the edit is focused and the
    // pending events are run. The listener goes in last, so nothing during the set-up is counted.
    void SetUp() override {
        Form = CreateUnique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(20, 20, 300, 100);
        Edit = new TMaskEdit(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(10, 10, 150, 21);
        // With automatic selection on, taking the focus would select the text, and the first key
        // would act on that selection instead of at the caret.
        Edit->SetAutoSelect(false);
        Form->Show();
        QApplication::setActiveWindow(Form->Widget(VclKey));
        Edit->SetFocus();
        QApplication::processEvents();
        SetMessageBeepListener([this](UINT) { ++Beeps; });
    }
    // The listener holds a pointer to this fixture, so it has to be gone before the fixture is
    // destroyed.
    void TearDown() override { SetMessageBeepListener(nullptr); }

    // Keys as a script: {BS} {DEL} {LEFT} {RIGHT} {HOME} {END}, every other
    // character typed.
    void Press(const std::string& script) {
        // The tokens are tried first at each place of the script; a run of plain characters is
        // taken where none of them matches.
        static const struct {
            const char* token;
            Qt::Key key;
        } keys[] = {{"{BS}", Qt::Key_Backspace}, {"{DEL}", Qt::Key_Delete}, {"{LEFT}", Qt::Key_Left},
                    {"{RIGHT}", Qt::Key_Right}, {"{HOME}", Qt::Key_Home}, {"{END}", Qt::Key_End}};
        std::size_t i = 0;
        while (i < script.size()) {
            bool special = false;
            for (const auto& k : keys) {
                const std::string token = k.token;
                if (script.compare(i, token.size(), token) == 0) {
                    QTest::keyClick(QApplication::focusWidget(), k.key);
                    i += token.size();
                    special = true;
                    break;
                }
            }
            if (special)
                continue;
            // The run goes up to the next brace or the end. It is converted in one piece, since a
            // letter such as č takes two bytes in the script but is one QChar; i still advances by
            // the run's bytes.
            const std::size_t end = script.find('{', i);
            const std::string run = script.substr(i, end == std::string::npos ? std::string::npos : end - i);
            for (QChar ch : ToQ(run)) {
                if (ch.unicode() < 128) {
                    QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
                    continue;
                }
                // Beyond ASCII, as a keyboard sends it: the key with its text.
                QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
                QApplication::instance()->notify(QApplication::focusWidget(), &press);
                // The key code is the upper case letter while the text keeps the typed case: č
                // goes out as key U+010C with the text "č".
                QKeyEvent release(QEvent::KeyRelease, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
                QApplication::instance()->notify(QApplication::focusWidget(), &release);
            }
            i += run.size();
        }
    }

    TUniquePtr<TForm> Form;
    // Owned by Form, which is its owner component, so it is not deleted here.
    TMaskEdit* Edit = nullptr;
    int Beeps = 0;
};

TEST_F(MaskEdit, KeysFillTheMaskAndTheCaretStepsOverLiterals) {
    // With "0" in the mask's second field Text leaves the literals out: "1_.5_.2024" reads "1 5
    // 2024", inner blanks as spaces, and "12_" reads "12". With "1" the literals and trailing
    // blanks stay, so "12.__" reads "12.  ". In "123{LEFT}{LEFT}7" the caret goes from 4 to 3,
    // then over the dot to 1; the 7 replaces the 2 and the caret passes the dot again to 3.
    struct Case {
        const char* name;
        const char* mask;
        const char* keys;
        const char* editText;
        const char* text;
        int caret;
        int beeps;
    } cases[] = {
        {"whole date", "00/00/0000;0;_", "31122024", "31.12.2024", "31122024", 10, 0},
        {"separators typed jump ahead", "00/00/0000;0;_", "1.5.2024", "1_.5_.2024", "1 5 2024", 10, 0},
        {"letter refused by digits", "000;0;_", "1a2", "12_", "12", 2, 1},
        {"backspace clears the last digit", "00/00;1;_", "1234{BS}{BS}", "12.__", "12.  ", 3, 0},
        {"backspace steps back over the literal", "00/00;1;_", "123{BS}{BS}", "1_.__", "1 .  ", 1, 0},
        {"home, then typing overwrites", "00/00;1;_", "1234{HOME}9", "92.34", "92.34", 1, 0},
        {"delete blanks and keeps the caret", "00/00;1;_", "1234{HOME}{DEL}", "_2.34", " 2.34", 0, 0},
        {"left steps over the literal", "00/00;1;_", "123{LEFT}{LEFT}7", "17.3_", "17.3 ", 3, 0},
        {"upper case rule", ">LL;0;_", "ab", "AB", "AB", 2, 0},
        {"Czech letters", "LLL;0;_", "čř1", "čř_", "čř", 2, 1},
        {"nothing past the end", "00;0;_", "123", "12", "12", 2, 1},
    };
    for (const Case& c : cases) {
        Edit->SetEditMask(c.mask);
        // One edit serves the whole table, and text survives a change of mask, so the previous
        // row's text is cleared. The caret and the beep count are reset after that, just before
        // the keys.
        Edit->SetText("");
        Edit->SetSelStart(0);
        Beeps = 0;
        Press(c.keys);
        EXPECT_EQ(Edit->EditText(), c.editText) << c.name;
        EXPECT_EQ(Edit->Text(), c.text) << c.name;
        EXPECT_EQ(Edit->SelStart(), c.caret) << c.name;
        EXPECT_EQ(Beeps, c.beeps) << c.name;
    }
}

TEST_F(MaskEdit, TypingTellsOnChangeAndMarksTheEditModified) {
    Edit->SetEditMask("00/00;0;_");
    // Reset after the mask is set, and the handler is attached later still, so what follows is due
    // to the keys alone.
    Edit->SetModified(false);
    int changes = 0;
    Edit->OnChange = [&](TObject*) { ++changes; };
    Press("{HOME}1");
    // {HOME} moves the caret without a change; the one call comes from the digit.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Edit->Modified());
    Press("x");  // refused: nothing changed
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Edit->EditComplete());
    Press("234");
    EXPECT_TRUE(Edit->EditComplete());
    // One change for the 1 and one for each of 2, 3 and 4; the refused x adds none.
    EXPECT_EQ(changes, 4);
}

TEST_F(MaskEdit, TheTextStaysThroughAChangeOfMask) {
    Edit->SetEditMask("");
    Edit->SetText("311224");
    // The six digits were entered without a mask and now flow into its positions, with the dots
    // put between them.
    Edit->SetEditMask("00/00/00;0;_");
    EXPECT_EQ(Edit->EditText(), "31.12.24");
    EXPECT_EQ(Edit->Text(), "311224");
    Edit->SetEditMask("00/00/00;1;_");  // the literals now belong to the text
    EXPECT_EQ(Edit->Text(), "31.12.24");
    // The text is shorter than the mask: its dot meets the first literal, and the second literal
    // and the last two blanks are filled in.
    Edit->SetText("01.01");
    EXPECT_EQ(Edit->EditText(), "01.01.__");
    Edit->SetEditText("0x.02.25");  // a text shown through the mask is kept as given
    EXPECT_EQ(Edit->EditText(), "0x.02.25");
    Edit->SetEditMask("");
    EXPECT_EQ(Edit->Text(), "0x.02.25");
}

TEST_F(MaskEdit, PasteIsTypedIntoThePositionsAndAReadOnlyEditRefusesKeys) {
    Edit->SetEditMask("00/00/0000;0;_");
    QApplication::clipboard()->setText(QStringLiteral("3112x2024"));
    Edit->SetSelStart(0);
    // The x is refused without using up a position, so the 2 after it still lands on the first
    // digit of the year.
    Edit->PasteFromClipboard();
    EXPECT_EQ(Edit->EditText(), "31.12.2024");
    EXPECT_EQ(Beeps, 1);  // the x
    Edit->SetReadOnly(true);
    Edit->SetSelStart(0);
    // Typing, deleting and backspacing are tried together, as each changes the text in its own
    // way.
    Press("99{DEL}{BS}");
    EXPECT_EQ(Edit->EditText(), "31.12.2024");
}

}  // namespace
