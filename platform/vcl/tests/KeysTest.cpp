// Key order as the system's windows see it: KeyDown with the virtual key,
// then KeyPress with the character, from real Qt key events.
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One list serves every control of a test, so comparing it with the expected list checks the order
// between controls as well as the keys each one got.
struct KeyLog {
    std::vector<std::string> Events;
    void Down(const char* who, Word key) { Events.push_back(std::string(who) + " down " + std::to_string(key)); }
    // The cast to unsigned char keeps bytes above 127 positive in the log: a byte of 0xE9 is
    // written as 233, not as -23 where char is signed.
    void Press(const char* who, char c) {
        Events.push_back(std::string(who) + " press " + std::to_string(static_cast<unsigned char>(c)));
    }
};

// The memo is made before the edit, and the Tab test relies on these two being the form's tab
// stops. The controls are given the form as owner, so the tests keep plain pointers and delete
// nothing.
class KeyForm : public TForm {
public:
    explicit KeyForm(TComponent* owner) : TForm(owner) {
        SetBounds(10, 10, 300, 200);
        Memo = new TMemo(this);
        Memo->SetParent(this);
        Memo->SetBounds(8, 8, 200, 80);
        Edit = new TEdit(this);
        Edit->SetParent(this);
        Edit->SetBounds(8, 100, 120, 21);
        Ok = new TButton(this);
        Ok->SetParent(this);
        Ok->SetBounds(8, 130, 75, 25);
        Ok->SetDefault(true);
        // Without a tab stop here and on Cancel, Tab has just the memo and the edit to go between.
        Ok->SetTabStop(false);
        Cancel = new TButton(this);
        Cancel->SetParent(this);
        Cancel->SetBounds(90, 130, 75, 25);
        Cancel->SetCancel(true);
        Cancel->SetTabStop(false);
    }
    TMemo* Memo;
    TEdit* Edit;
    TButton* Ok;
    TButton* Cancel;
};

class Keys : public ::testing::Test {
protected:
    // Qt reports a focus widget only within the active window, so the form has to be shown and
    // activated before Focus or FocusWidget can work.
    void SetUp() override {
        Form = CreateUnique<KeyForm>(nullptr);
        Form->Show();
        QApplication::setActiveWindow(Form->Widget(VclKey));
    }
    // Every test calls this before it sends keys. Pending events are run first, so that the focus
    // has settled when it is checked.
    void Focus(TWinControl* c) {
        c->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(c->Focused());
    }
    // Asked again for each key, because a key such as Tab may have moved the focus since the last
    // one.
    QWidget* FocusWidget() { return QApplication::focusWidget(); }
    // Types text as a keyboard would, characters outside Latin-1 too.
    void Type(const QString& text) {
        for (QChar ch : text) {
            // Qt's codes for letters are those of the upper case: 'a' gives 65, which is
            // Qt::Key_A, and 'ž' gives the code of 'Ž', 0x17D.
            int key = ch.toUpper().unicode();
            if (ch.isDigit() || (ch.unicode() < 128 && ch.isLetter()))
                key = ch.toUpper().toLatin1();
            // The key code is upper case, so the event's text is what carries the character as it
            // was typed. Calling notify delivers the event at once: the handlers have run when
            // Type returns.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QApplication::instance()->notify(FocusWidget(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QApplication::instance()->notify(FocusWidget(), &release);
        }
    }
    TUniquePtr<KeyForm> Form;
    KeyLog Log;
};

TEST_F(Keys, EnterGivesKeyDownThenKeyPressEvenAfterKeyZeroed) {
    Focus(Form->Memo);
    // The key comes by reference, so the handler can take it by writing 0. It is logged before
    // that, which is why the log still shows 13.
    Form->Memo->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        Log.Down("memo", key);
        if (key == VK_RETURN)
            key = 0;
    };
    Form->Memo->OnKeyPress = [&](TObject*, char& c) { Log.Press("memo", c); };
    QTest::keyClick(FocusWidget(), Qt::Key_Return);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"memo down 13", "memo press 13"}));
    // Zeroing the key stops what the key does, not the character: the line break comes.
    EXPECT_EQ(Form->Memo->Lines()->Count(), 1);
    // The break alone makes the text CR LF, and the line list counts that as one empty line, not
    // two.
    EXPECT_EQ(Form->Memo->Text(), "\r\n");
}

// Every case must give exactly one KeyPress, whether Qt's event brings a usable text with it or
// not.
TEST_F(Keys, CharactersOfControlKeysAreSynthesised) {
    // Without default and cancel buttons, Enter and Esc stay keys of the edit.
    Form->Ok->SetDefault(false);
    Form->Cancel->SetCancel(false);
    Focus(Form->Edit);
    std::vector<int> chars;
    Form->Edit->OnKeyPress = [&](TObject*, char& c) {
        chars.push_back(static_cast<unsigned char>(c));
        c = 0;  // nothing reaches the edit
    };
    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int Char;
    };
    // Ctrl with a letter gives the letter's place in the alphabet: C is 3, V is 22, X is 24.
    // Ctrl+Enter gives 10, the line feed, where Enter alone gives 13.
    const Case cases[] = {
        {Qt::Key_V, Qt::ControlModifier, 22}, {Qt::Key_X, Qt::ControlModifier, 24}, {Qt::Key_C, Qt::ControlModifier, 3},
        {Qt::Key_Backspace, Qt::NoModifier, 8}, {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Return, Qt::ControlModifier, 10}, {Qt::Key_Space, Qt::NoModifier, 32},
    };
    for (const Case& c : cases) {
        chars.clear();
        QTest::keyClick(FocusWidget(), c.Key, c.Mods);
        // This has to be an ASSERT, since chars[0] below would read past the end of an empty
        // vector.
        ASSERT_EQ(chars.size(), 1u) << c.Char;
        EXPECT_EQ(chars[0], c.Char);
    }
    // Delete and the arrows have no character.
    chars.clear();
    // One check after both keys is enough, as a character from either would be left in chars.
    QTest::keyClick(FocusWidget(), Qt::Key_Delete);
    QTest::keyClick(FocusWidget(), Qt::Key_Left);
    EXPECT_TRUE(chars.empty());
}

TEST_F(Keys, KeyPressChangesOrConsumesTheCharacter) {
    Focus(Form->Edit);
    // The character is passed by reference as well: of "axc" the 'a' is replaced by 'b', the 'x'
    // is dropped by the 0 and the 'c' passes untouched, which leaves "bc".
    Form->Edit->OnKeyPress = [&](TObject*, char& c) {
        if (c == 'a')
            c = 'b';
        else if (c == 'x')
            c = 0;
    };
    QTest::keyClicks(FocusWidget(), QString::fromLatin1("axc"));
    EXPECT_EQ(Form->Edit->Text(), "bc");
}

// The handler takes one char at a time, so each letter must arrive as a single byte. The
// comparison needs narrow literals compiled in the same single-byte code page as the control's
// text.
TEST_F(Keys, CzechCharactersArriveAsWindows1250) {
    Focus(Form->Edit);
    std::string seen;
    Form->Edit->OnKeyPress = [&](TObject*, char& c) { seen += c; };
    // Type builds the events from QChars, so letters outside Latin-1 keep their full code on the
    // way to the control.
    Type(QString::fromUtf16(u"žluťoučký"));
    std::string expected = "žluťoučký";
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Form->Edit->Text(), expected);
}

// An input method commits text without any key event, so KeyPress has to be raised from the commit
// itself, once for each character of the string.
TEST_F(Keys, ComposedCharactersGoThroughKeyPress) {
    Focus(Form->Edit);
    std::string seen;
    Form->Edit->OnKeyPress = [&](TObject*, char& c) {
        // Recorded before the change below, so seen holds "óé" while the edit shows "óě".
        seen += c;
        if (c == 'é')
            c = 'ě';
    };
    QInputMethodEvent compose;
    compose.setCommitString(QString::fromUtf16(u"óé"));
    QApplication::instance()->notify(FocusWidget(), &compose);
    std::string typed = "óé", shown = "óě";
    EXPECT_EQ(seen, typed);
    EXPECT_EQ(Form->Edit->Text(), shown);
}

TEST_F(Keys, KeyDownZeroedStopsTheKeysOwnAction) {
    Focus(Form->Edit);
    Form->Edit->SetText("abc");
    // The caret starts behind the last character, so a Left that works is visible as a move from 3
    // to 2.
    Form->Edit->SetSelStart(3);
    Form->Edit->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        if (key == VK_LEFT)
            key = 0;
    };
    QTest::keyClick(FocusWidget(), Qt::Key_Left);
    EXPECT_EQ(Form->Edit->SelStart(), 3);
    // The same key without the handler is the counter-check: it shows that the caret stayed at 3
    // because the key was zeroed, not because Left does nothing here.
    Form->Edit->OnKeyDown = nullptr;
    QTest::keyClick(FocusWidget(), Qt::Key_Left);
    EXPECT_EQ(Form->Edit->SelStart(), 2);
}

TEST_F(Keys, KeyPreviewFormSeesKeysFirstAndCanTakeThem) {
    Focus(Form->Edit);
    // With the preview on, the form's OnKeyDown runs before the focused control's, and a key the
    // form sets to 0 goes no further.
    Form->SetKeyPreview(true);
    Form->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        Log.Down("form", key);
        if (key == VK_F5)
            key = 0;
    };
    Form->Edit->OnKeyDown = [&](TObject*, Word& key, TShiftState) { Log.Down("edit", key); };
    QTest::keyClick(FocusWidget(), Qt::Key_F4);
    QTest::keyClick(FocusWidget(), Qt::Key_F5);
    // F4 is 115 and passes both handlers; F5 is 116 and ends at the form, so no "edit down 116"
    // follows.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"form down 115", "edit down 115", "form down 116"}));
}

TEST_F(Keys, ShiftStateAndKeyStateDuringTheHandler) {
    Focus(Form->Edit);
    bool ctrlInShift = false, ctrlDown = false;
    Form->Edit->OnKeyDown = [&](TObject*, Word& key, TShiftState shift) {
        // Pressing Ctrl raises a KeyDown of its own, so the state is read just for the S.
        if (key == 'S') {
            ctrlInShift = shift.Contains(ssCtrl);
            // GetKeyState sets the high bit while a key is held, which makes its short result
            // negative.
            ctrlDown = GetKeyState(VK_CONTROL) < 0;
        }
    };
    // Ctrl is pressed and released by events of its own, so that the key state has something to
    // follow; the modifier on the S fills the shift state.
    QTest::keyPress(FocusWidget(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(FocusWidget(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyRelease(FocusWidget(), Qt::Key_Control);
    EXPECT_TRUE(ctrlInShift);
    EXPECT_TRUE(ctrlDown);
    // Once Ctrl is released the high bit must be clear again, or later handlers would see it as
    // held.
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(Keys, EnterAndEscapeClickTheDefaultAndCancelButtons) {
    Focus(Form->Edit);
    std::vector<std::string> clicks;
    // The edit keeps the focus through both keys, so these clicks come from the buttons' default
    // and cancel roles, not from focus.
    Form->Ok->OnClick = [&](TObject*) { clicks.push_back("ok"); };
    Form->Cancel->OnClick = [&](TObject*) { clicks.push_back("cancel"); };
    bool pressed = false;
    Form->Edit->OnKeyDown = [&](TObject*, Word&, TShiftState) { pressed = true; };
    QTest::keyClick(FocusWidget(), Qt::Key_Return);
    QTest::keyClick(FocusWidget(), Qt::Key_Escape);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel"}));
    // Dialog keys never reach the control.
    EXPECT_FALSE(pressed);
    // In a memo that wants Enter, Enter stays a key of the memo.
    Focus(Form->Memo);
    clicks.clear();
    QTest::keyClick(FocusWidget(), Qt::Key_Return);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Keys, TabMovesThroughTheTabOrderWithExitBeforeEnter) {
    Focus(Form->Memo);
    // The handlers are set after the first Focus, so the log begins with the first Tab and not
    // with the memo getting the focus.
    Form->Memo->OnExit = [&](TObject*) { Log.Events.push_back("memo exit"); };
    Form->Edit->OnEnter = [&](TObject*) { Log.Events.push_back("edit enter"); };
    Form->Edit->OnExit = [&](TObject*) { Log.Events.push_back("edit exit"); };
    Form->Memo->OnEnter = [&](TObject*) { Log.Events.push_back("memo enter"); };
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Form->Edit->Focused());
    // The buttons have no tab stop: Tab wraps round to the memo.
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Form->Memo->Focused());
    // Qt reports Shift+Tab as a key of its own, Key_Backtab. Going back from the memo, the first
    // in the order, wraps to the edit, the last stop.
    QTest::keyClick(FocusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Form->Edit->Focused());
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"memo exit", "edit enter", "edit exit", "memo enter",
                                                    "memo exit", "edit enter"}));
    EXPECT_EQ(Form->ActiveControl(), Form->Edit);
}

TEST_F(Keys, MenuShortcutRunsBeforeKeyDown) {
    auto* menu = new TMainMenu(Form.get());
    // The form owns both the menu and the item, so neither is deleted here.
    auto* item = new TMenuItem(Form.get());
    item->SetCaption("Connect");
    item->SetShortCut(TextToShortCut("F2"));
    menu->Items()->Add(item);
    Form->SetMenu(menu);
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    Focus(Form->Memo);
    Form->Memo->OnKeyDown = [&](TObject*, Word& key, TShiftState) { Log.Down("memo", key); };
    QTest::keyClick(FocusWidget(), Qt::Key_F2);
    EXPECT_EQ(clicks, 1);
    // The shortcut used the key up, so the memo's KeyDown must not have run.
    EXPECT_TRUE(Log.Events.empty());
    // A disabled item does not take its shortcut: the click count stays at 1 and F2, virtual key
    // 113, goes on to the memo.
    item->SetEnabled(false);
    QTest::keyClick(FocusWidget(), Qt::Key_F2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"memo down 113"}));
}

TEST_F(Keys, PostedCharacterReachesTheEditAfterItsKeyPress) {
    Focus(Form->Edit);
    Form->Edit->OnKeyPress = [&](TObject*, char& c) { Log.Press("edit", c); };
    // PostMessage only queues the message, so the edit is still empty on the next line. The
    // character arrives when processEvents runs the queue, and passes OnKeyPress first; 113 is the
    // code of 'q' here.
    PostMessage(Form->Edit->Handle(), WM_CHAR, 'q', 0);
    EXPECT_EQ(Form->Edit->Text(), "");
    QApplication::processEvents();
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"edit press 113"}));
    EXPECT_EQ(Form->Edit->Text(), "q");
}

}  // namespace
