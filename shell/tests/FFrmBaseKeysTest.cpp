// The keyboard conventions of module windows, driven by real key events on
// a shown form.

#include "ComCtrls.h"
#include "DataEntryMessages.h"
#include "FFrmBase.h"
#include "GuiDriver.h"

#include <QKeyEvent>
#include "StdCtrls.h"
#include "WorkContext.h"
#include "fKalk.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testkit::KeyClick;
using testkit::ModCtrl;
using testkit::ModKeypad;
using testkit::ModShift;

// An edit that records the keys its form forwards and keeps keys on demand.
class RecordingEdit : public TEdit {
public:
    using TEdit::TEdit;
    // Both messages are answered here and go no further; everything else must still reach TEdit,
    // or the edit would no longer work as a control.
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_FORMKEY) {
            // A real keyboard forwards its Shift, Ctrl and Alt presses too.
            const int Key = static_cast<int>(Message.WParam);
            // Left in, the modifiers would break exact expectations: Esc followed by Shift+Esc has
            // to read as two VK_ESCAPE entries.
            if (Key != VK_SHIFT && Key != VK_CONTROL && Key != VK_MENU)
                Forwarded.push_back(Key);
            return;
        }
        if (Message.Msg == WM_KEEPKEY) {
            KeepAsked.push_back(static_cast<int>(Message.WParam));
            // A result of 1 tells the form that the edit wants the key for itself; 0 leaves the
            // form free to act on it. Keep can be switched in the middle of a test.
            Message.Result = Keep ? 1 : 0;
            return;
        }
        TEdit::WndProc(Message);
    }
    bool Keep = false;
    std::vector<int> Forwarded;  // without the modifier keys
    // Keys asked about, in order, recorded whether or not the answer was to keep them.
    std::vector<int> KeepAsked;
};

// Three edits and a combo box, created in the order in which the navigation tests expect the focus
// to move: ed0, ed1, ed2, cb and round to ed0 again.
class KeyForm : public TFrmBase {
public:
    explicit KeyForm(TComponent* AOwner) : TFrmBase(AOwner, 502) {
        for (int i = 0; i < 3; ++i) {
            auto* edit = Create<RecordingEdit>(this);
            edit->SetName("ed" + std::to_string(i));
            edit->SetParent(this);
            edit->SetBounds(10, 10 + 30 * i, 100, 21);
            edit->SetTabStop(true);
            Edits.push_back(edit);
        }
        // Created last, so the combo box ends the tab order and Enter in it wraps to the first
        // edit.
        Combo = Create<TComboBox>(this);
        Combo->SetName("cb");
        Combo->SetParent(this);
        Combo->SetBounds(10, 100, 100, 21);
        Combo->SetTabStop(true);
    }
    void OkAction() override { ++Oks; }
    void CancelAction() override { ++Cancels; }
    std::vector<RecordingEdit*> Edits;
    TComboBox* Combo;
    int Oks = 0;
    int Cancels = 0;
};

// Gives each test a fresh form that is shown and active, with the focus in the first edit.
class ModuleKeys : public testkit::WorkContextTest {
protected:
    void SetUp() override {
        WorkContextTest::SetUp();
        Form.reset(Create<KeyForm>(nullptr));
        // The form is shown before the focus is set, so that the keys clicked afterwards arrive at
        // the edit.
        testkit::ShowActive(Form.get());
        Focus(Form->Edits[0]);
    }
    void TearDown() override {
        // Destroyed first, while the work context it was created under still stands.
        Form.reset();
        WorkContextTest::TearDown();
    }
    void Focus(TWinControl* Control) {
        Form->FocusControl(Control);
        // Lets the focus change settle before the next key is sent.
        testkit::ProcessEvents();
    }
    TUniquePtr<KeyForm> Form;
};

// Esc cancels with or without Shift. Ctrl+Enter runs OkAction unless the focused control keeps the
// key or Shift is held as well.
TEST_F(ModuleKeys, EscAndCtrlEnterRunTheHooks) {
    KeyClick(Qt::Key_Escape);
    KeyClick(Qt::Key_Escape, ModShift);
    EXPECT_EQ(2, Form->Cancels);
    KeyClick(Qt::Key_Return, ModCtrl);
    EXPECT_EQ(1, Form->Oks);
    // Consumed by OK, so not forwarded; Esc is forwarded.
    EXPECT_EQ((std::vector<int>{VK_ESCAPE, VK_ESCAPE}), Form->Edits[0]->Forwarded);
    // A control that keeps the key gets it forwarded instead.
    Form->Edits[0]->Keep = true;
    // Oks stays at 1 because the edit now answers that it keeps Enter, and the key shows up as the
    // last one forwarded.
    KeyClick(Qt::Key_Return, ModCtrl);
    EXPECT_EQ(1, Form->Oks);
    EXPECT_EQ(VK_RETURN, Form->Edits[0]->Forwarded.back());
    // Shift+Ctrl+Enter is no OK.
    Form->Edits[0]->Keep = false;
    // Shift+Enter alone would move back, so the focus is checked too: with Ctrl added, the key
    // neither confirms nor navigates.
    KeyClick(Qt::Key_Return, ModCtrl | ModShift);
    EXPECT_EQ(1, Form->Oks);
    EXPECT_EQ(Form->Edits[0], Form->ActiveControl());
}

TEST_F(ModuleKeys, EnterUpAndDownMoveBetweenControls) {
    // From and To count along the tab order. The combo box rows differ on purpose: Enter leaves it
    // and wraps from 3 to 0, while Down stays with it.
    struct Case {
        const char* Name;
        int From;
        int Key;
        int Mods;
        int To;  // 3: the combo box
    } cases[] = {
        {"enter forward", 0, Qt::Key_Return, 0, 1},
        {"down forward", 1, Qt::Key_Down, 0, 2},
        {"up back", 2, Qt::Key_Up, 0, 1},
        {"shift enter back", 1, Qt::Key_Return, ModShift, 0},
        {"enter in a combo box moves", 3, Qt::Key_Return, 0, 0},
        {"down in a combo box stays", 3, Qt::Key_Down, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The casts give both branches one pointer type, which the conditional operator needs for
        // a TComboBox and a RecordingEdit.
        TWinControl* from = c.From == 3 ? static_cast<TWinControl*>(Form->Combo) : Form->Edits[c.From];
        TWinControl* to = c.To == 3 ? static_cast<TWinControl*>(Form->Combo) : Form->Edits[c.To];
        // Each case sets its own starting point, so no row depends on where the one before it
        // ended.
        Focus(from);
        KeyClick(c.Key, c.Mods);
        EXPECT_EQ(to, Form->ActiveControl());
    }
}

// Enter, Down and Tab would each move the focus; while the edit keeps keys it must still be in the
// first edit after the three of them.
TEST_F(ModuleKeys, AControlThatKeepsTheKeyStopsNavigationAndTab) {
    Form->Edits[0]->Keep = true;
    KeyClick(Qt::Key_Return);
    KeyClick(Qt::Key_Down);
    KeyClick(Qt::Key_Tab, 0, "\t");
    EXPECT_EQ(Form->Edits[0], Form->ActiveControl());
    // 9 is the tab character's code, so the form asks about Tab as it does about the other keys.
    EXPECT_EQ(9, Form->Edits[0]->KeepAsked.back());
    Form->Edits[0]->Keep = false;
    KeyClick(Qt::Key_Tab, 0, "\t");
    EXPECT_EQ(Form->Edits[1], Form->ActiveControl());
}

TEST_F(ModuleKeys, CtrlNumPlusOnAnOrdinaryFormIsOnlyForwardedAndNumMinusRestores) {
    KeyClick(Qt::Key_Plus, ModCtrl | ModKeypad, "+");
    EXPECT_EQ(wsNormal, Form->WindowState());
    EXPECT_EQ(VK_ADD, Form->Edits[0]->Forwarded.back());
    Form->SetWindowState(wsMaximized);
    // Taken after the plus key has been forwarded. An unchanged count after the minus key shows
    // that restoring the window consumes that key.
    const std::size_t forwarded = Form->Edits[0]->Forwarded.size();
    KeyClick(Qt::Key_Minus, ModCtrl | ModKeypad, "-");
    EXPECT_EQ(wsNormal, Form->WindowState());
    EXPECT_EQ(forwarded, Form->Edits[0]->Forwarded.size());
}

TEST_F(ModuleKeys, CtrlDigitSelectsTheVisibleTabSheets) {
    auto* pages = Create<TPageControl>(Form.get());
    pages->SetParent(Form.get());
    pages->SetBounds(150, 10, 200, 150);
    std::vector<TTabSheet*> sheets;
    for (int i = 0; i < 3; ++i) {
        auto* sheet = Create<TTabSheet>(Form.get());
        sheet->SetPageControl(pages);
        sheet->SetCaption("Strana " + std::to_string(i));
        sheets.push_back(sheet);
    }
    // Hiding the middle sheet makes the visible position differ from the index: Ctrl+2 must pick
    // sheets[2], the second one still visible.
    sheets[1]->SetTabVisible(false);
    pages->SetActivePage(sheets[0]);
    // Counts real page changes. Ctrl+1 on the page that is already active must leave it at 0, and
    // Ctrl+2 then raises it to 1.
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    KeyClick(Qt::Key_1, ModCtrl);
    EXPECT_EQ(sheets[0], pages->ActivePage());
    EXPECT_EQ(0, changes);
    KeyClick(Qt::Key_2, ModCtrl);  // the second visible sheet
    EXPECT_EQ(sheets[2], pages->ActivePage());
    EXPECT_EQ(1, changes);
    // The page control's own veto must also hold for the keyboard, so Ctrl+1 now stays on
    // sheets[2].
    pages->OnChanging = [](TObject*, bool& Allow) { Allow = false; };
    KeyClick(Qt::Key_1, ModCtrl);
    EXPECT_EQ(sheets[2], pages->ActivePage());
}

TEST_F(ModuleKeys, CtrlKOpensTheCalculatorAndReplacesItFromAnOrdinaryForm) {
    // These lines live outside the form, so they are emptied to keep earlier calculations out of
    // this test.
    KalkLines().clear();
    KeyClick(Qt::Key_K, ModCtrl);
    testkit::ProcessEvents();
    TFrmBase* first = TFrmBase::FindCalculatorForm();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(Form.get(), first->Owner());
    // A second Ctrl+K from this ordinary window closes it and opens a new one.
    testkit::Activate(Form.get());
    // The calculator may have taken the focus; the second Ctrl+K has to come from this form again.
    Focus(Form->Edits[0]);
    KeyClick(Qt::Key_K, ModCtrl);
    testkit::ProcessEvents();
    TFrmBase* second = TFrmBase::FindCalculatorForm();
    ASSERT_NE(nullptr, second);
    // FindCalculatorForm returns a single form, so the screen's forms are counted to show that the
    // first calculator is really gone.
    int calculators = 0;
    for (int i = 0; i < Screen->FormCount(); ++i)
        calculators += dynamic_cast<TfrmKalk*>(Screen->Forms(i)) ? 1 : 0;
    EXPECT_EQ(1, calculators);
    // Closed before the last step, where finding no calculator must mean that the key did nothing.
    second->Close();
    testkit::ProcessEvents();
    // Switched off, the key does nothing.
    Form->HotKeysOff = true;
    testkit::Activate(Form.get());
    KeyClick(Qt::Key_K, ModCtrl);
    EXPECT_EQ(nullptr, TFrmBase::FindCalculatorForm());
}

// CanNavigate judges the form's active control, so the form need not be shown. False means that
// the control uses the key itself.
TEST(CanNavigate, OnlyTheExactClassNameKeepsEnterOrTheArrows) {
    TUniquePtr<TFrmBase> form(Create<TFrmBase>(nullptr, Word(503)));
    auto* memo = Create<TMemo>(form.get());
    memo->SetParent(form.get());
    form->SetActiveControl(memo);
    EXPECT_TRUE(form->CanNavigate(VK_RETURN));  // TMemo uses only the arrows
    EXPECT_FALSE(form->CanNavigate(VK_UP));
    EXPECT_FALSE(form->CanNavigate(VK_DOWN));
    EXPECT_TRUE(form->CanNavigate(VK_TAB));
    // Derives from TMemo but has another class name, so it gets no exemption: Down navigates here
    // although it is refused for a plain TMemo.
    class TOwnMemo : public TMemo {
    public:
        using TMemo::TMemo;
    };
    auto* own = Create<TOwnMemo>(form.get());
    own->SetParent(form.get());
    form->SetActiveControl(own);
    EXPECT_TRUE(form->CanNavigate(VK_DOWN));
}

}  // namespace
