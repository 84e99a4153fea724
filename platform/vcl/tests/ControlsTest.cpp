// Controls at work: labels, edits, memos, check boxes, radio buttons, list
// boxes, combo boxes, speed buttons, header controls, the mouse and dragging.
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "VclWidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Works the controls from two sides: through their own properties and methods, as a program does,
// and through Qt mouse and key events sent to the widget behind them, as a user does. Each test
// adds what it needs to the fixture's form, which is both owner and parent, so the controls go
// with the form. Handlers count calls or write to the shared log, which shows the order of events
// and tells changes made by code from those made by the user. ShowForm has to come before
// simulated typing, which goes to whatever widget has the focus.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        Form = CreateUnique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(20, 20, 400, 300);
    }
    // Without an active window no widget holds the focus, and QApplication::focusWidget() would be
    // null in the tests that type. The pending events run here so that the form is shown and
    // active before any input is sent.
    void ShowForm() {
        Form->Show();
        QApplication::setActiveWindow(Form->Widget(VclKey));
        QApplication::processEvents();
    }
    // The form is given twice: as owner in the constructor, which frees the control, and as
    // parent, which places it. The bounds are relative to the form.
    template <class T>
    T* Add(int l, int t, int w, int h) {
        auto* c = new T(Form.get());
        c->SetParent(Form.get());
        c->SetBounds(l, t, w, h);
        return c;
    }
    TUniquePtr<TForm> Form;
    std::vector<std::string> Log;
};

TEST_F(Controls, LabelSizesItselfToItsText) {
    auto* label = Add<TLabel>(10, 10, 200, 50);
    label->SetCaption("Volné místo:");
    int w1 = label->Width();
    // Ranges instead of exact sizes, as the width of a text depends on the font. The given 200 by
    // 50 must be gone, so the label has shrunk to its caption.
    EXPECT_GT(w1, 40);
    EXPECT_LT(w1, 90);
    EXPECT_GE(label->Height(), 12);
    EXPECT_LE(label->Height(), 16);
    label->SetCaption("Volné místo: a mnohem delší text");
    EXPECT_GT(label->Width(), w1);
    // A right-aligned label keeps its right edge.
    label->SetAlignment(taRightJustify);
    // With automatic sizing the width follows the caption, so Left has to move to keep the sum of
    // both. With sizing off, below, a longer caption changes neither.
    int right = label->Left() + label->Width();
    label->SetCaption("MB");
    EXPECT_EQ(label->Left() + label->Width(), right);
    label->SetAutoSize(false);
    label->SetCaption("Volné místo: a mnohem delší text");
    EXPECT_EQ(label->Left() + label->Width(), right);
}

TEST_F(Controls, EditTextCaseAndLength) {
    auto* edit = Add<TEdit>(10, 10, 100, 21);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetText("Praha");
    EXPECT_EQ(changes, 1);
    // The case rule converts the text already there, and text set later too, accented letters
    // included.
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->Text(), "PRAHA");
    edit->SetText("čeština");
    EXPECT_EQ(edit->Text(), "ČEŠTINA");
    edit->SetCharCase(ecNormal);
    // As on Windows the length limits typing only: a text set by code, and a
    // text already there when the length is set, are kept whole.
    edit->SetText("150");
    edit->SetMaxLength(2);
    EXPECT_EQ(edit->Text(), "150");
    edit->SetText("abcdef");
    EXPECT_EQ(edit->Text(), "abcdef");
    ShowForm();
    edit->SetFocus();
    // The text is already longer than the limit of 2 and the caret is at its end. Typing is
    // refused, but Backspace must still work, or the user could never shorten it.
    edit->SetSelStart(6);
    // The texts set above were counted as changes; only the refused key is of interest now.
    changes = 0;
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1("x"));
    EXPECT_EQ(edit->Text(), "abcdef") << "nothing is typed past the length";
    EXPECT_EQ(changes, 0) << "a refused key changes nothing";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "abcde");
    edit->SetText("abc");
    edit->SetMaxLength(5);
    edit->SetSelStart(3);
    // Three characters of five are taken, so "xy" fits and "zw" is dropped.
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1("xyzw"));
    EXPECT_EQ(edit->Text(), "abcxy");
    // A paste takes what fits, at the caret.
    edit->SetText("ab");
    // Two of five characters are taken, which leaves room for three: "123" goes in between 'a' and
    // 'b', and "45" is lost.
    edit->SetSelStart(1);
    QApplication::clipboard()->setText(QString::fromLatin1("12345"));
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), "a123b");
}

TEST_F(Controls, MemoLinesFollowTheSystemsRules) {
    auto* memo = Add<TMemo>(10, 10, 200, 100);
    TStrings* lines = memo->Lines();
    // An empty memo has no lines, not one empty line.
    EXPECT_EQ(lines->Count(), 0);
    lines->Add("SELECT *");
    lines->Add("FROM CFDX;");
    EXPECT_EQ(lines->Count(), 2);
    EXPECT_EQ(memo->Text(), "SELECT *\r\nFROM CFDX;\r\n");
    lines->Insert(1, "  , X");
    EXPECT_EQ((*lines)[1], "  , X");
    lines->Delete(0);
    EXPECT_EQ((*lines)[0], "  , X");
    // How the text ends decides what adding a line does: lines added to an empty memo each end in
    // a break, but after "abc", set without one, adding "d" gives "abc\r\nd" with no break at the
    // end.
    memo->SetText("abc");
    EXPECT_EQ(lines->Count(), 1);
    lines->Add("d");
    EXPECT_EQ(memo->Text(), "abc\r\nd");
    memo->SetText("first\r\nsecond line\r\nthird");
    // Column first, then line, both from 0. "first" and its break take 7 characters, so column 4
    // of the second line is position 11.
    memo->SetCaretPos({4, 1});
    EXPECT_EQ(memo->CaretPos(), Point(4, 1));
    // Positions count each line break as two characters.
    EXPECT_EQ(memo->SelStart(), 7 + 4);
    memo->SetSelStart(7);
    memo->SetSelLength(6);
    EXPECT_EQ(memo->SelText(), "second");
    memo->Lines()->Clear();
    EXPECT_EQ(memo->Text(), "");
}

// A line too long to wrap cheaply is shown unwrapped and keeps its layout
// while keys are typed after it; once it is gone the memo wraps again.
TEST_F(Controls, MemoKeepsALongLineUnwrappedAndLaidOut) {
    auto* memo = Add<TMemo>(10, 10, 200, 100);
    memo->SetWordWrap(true);
    ShowForm();
    // The memo itself doesn't tell whether it wraps or keeps a layout, so the test looks at the Qt
    // editor behind it.
    auto* edit = static_cast<QPlainTextEdit*>(memo->Widget(VclKey));
    // Asks for the first block anew at each call, since the edits below change the document.
    const auto longLineKept = [&] { return edit->document()->firstBlock().layout()->cacheEnabled(); };
    memo->SetText(std::string(20000, 'x'));
    // Pending events run before the editor is looked at, so the memo may adapt its wrapping after
    // SetText has returned.
    QApplication::processEvents();
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(longLineKept());
    memo->SetFocus();
    // The caret goes behind the last of the 20000 characters, so the key makes the same line
    // longer; its layout must still be kept afterwards.
    memo->SetSelStart(20000);
    QTest::keyClick(edit, Qt::Key_A);
    QApplication::processEvents();
    EXPECT_EQ(memo->Text(), std::string(20000, 'x') + "a");
    EXPECT_TRUE(longLineKept());
    memo->SetSelStart(10);
    // With the typed letter the line has 20001 characters; from position 10 the selection of 19991
    // reaches exactly to its end and leaves ten.
    memo->SetSelLength(19991);
    memo->SetSelText("");
    QApplication::processEvents();
    EXPECT_EQ(memo->Text(), std::string(10, 'x'));
    EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_FALSE(longLineKept());
}

TEST_F(Controls, CheckBoxAndRadioButtonsKeepTheirState) {
    auto* check = Add<TCheckBox>(10, 10, 120, 17);
    check->SetCaption("Grid / Text");
    int clicks = 0;
    check->OnClick = [&](TObject*) { ++clicks; };
    // Setting the state by code raises OnClick too, so the mouse click below is the second.
    check->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    ShowForm();
    // x = 60 is on the caption, not the box: a click there switches it as well.
    QTest::mouseClick(check->Widget(VclKey), Qt::LeftButton, Qt::NoModifier, QPoint(60, 8));
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(clicks, 2);
    check->SetAllowGrayed(true);
    QTest::mouseClick(check->Widget(VclKey), Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    // The box was unchecked; with grayed allowed, the next state after unchecked is grayed, not
    // checked.
    EXPECT_EQ(check->State(), cbGrayed);

    auto* a = Add<TRadioButton>(10, 40, 100, 17);
    auto* b = Add<TRadioButton>(10, 60, 100, 17);
    a->SetChecked(true);
    // Both buttons have the form as parent and so make one group: checking one, by code or by
    // mouse, clears the other.
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    QTest::mouseClick(a->Widget(VclKey), Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    EXPECT_TRUE(a->Checked());
    EXPECT_FALSE(b->Checked());
}

TEST_F(Controls, MouseOnAGraphicControlGivesDownClickUp) {
    auto* box = Add<TPaintBox>(30, 30, 50, 50);
    box->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        Log.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y) +
                      (s.Contains(ssShift) ? " shift" : ""));
    };
    box->OnClick = [&](TObject*) { Log.push_back("click"); };
    box->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { Log.push_back("up"); };
    box->OnDblClick = [&](TObject*) { Log.push_back("dbl"); };
    ShowForm();
    // The handler gets the position within the paint box, not the form, and the shift key held
    // during the press. OnClick comes before OnMouseUp, an order that handlers can build on.
    QTest::mouseClick(box->Widget(VclKey), Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
    EXPECT_EQ(Log, (std::vector<std::string>{"down 0 7,9 shift", "click", "up"}));
    Log.clear();
    // The second press of a double click comes as a double click, then its release.
    QTest::mouseDClick(box->Widget(VclKey), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(box->Widget(VclKey), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(Log, (std::vector<std::string>{"dbl", "down 0 3,3", "click", "up"}));
}

TEST_F(Controls, ListBoxSelectsAndDrawsItsItems) {
    auto* list = Add<TListBox>(10, 10, 150, 120);
    list->Items()->Add("jedna");
    list->Items()->Add("dvě");
    list->Items()->Add("tři");
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    list->SetItemIndex(1);
    // Unlike the check box, a list box raises no OnClick for a selection made by code.
    EXPECT_EQ(clicks, 0);
    ShowForm();
    TRect r = list->ItemRect(2);
    EXPECT_EQ(list->ItemAtPos({r.Left + 5, r.Top + 2}, true), 2);
    // Three items don't reach down to y = 115. With true the answer is -1 for no item; with false
    // it is the number of items, 3, the place behind the last.
    EXPECT_EQ(list->ItemAtPos({5, 115}, true), -1);
    EXPECT_EQ(list->ItemAtPos({5, 115}, false), 3);
    // A QListWidget scrolls its items in a viewport, and mouse events have to go there to hit
    // them.
    auto* view = static_cast<QListWidget*>(list->Widget(VclKey))->viewport();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 5, r.Top + 2));
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    std::vector<int> drawn;
    list->SetStyle(lbOwnerDrawFixed);
    list->SetItemHeight(20);
    list->OnDrawItem = [&](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
        drawn.push_back(index);
        list->Canvas()->FillRect(rect);
        EXPECT_EQ(rect.Height(), 20);
        // Item 2 is still selected from the click above, so it alone may be drawn as selected.
        EXPECT_EQ(state.Contains(odSelected), index == 2);
    };
    // Grabbing paints the widget at once, so all three items are drawn before the next line,
    // without waiting for a paint event.
    list->Widget(VclKey)->grab();
    EXPECT_EQ(drawn.size(), 3u);

    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    // Item 2 keeps its selection when multiple selection is switched on, so selecting item 0 makes
    // two.
    EXPECT_EQ(list->SelCount(), 2);
    // An index past the last item throws instead of answering false.
    EXPECT_THROW(list->Selected(7), EListError);
}

// The list box tells a double click on an item, as its own notice does.
TEST_F(Controls, ListBoxTellsADoubleClickOnAnItem) {
    auto* list = Add<TListBox>(10, 10, 150, 120);
    list->Items()->Add("jedna");
    list->Items()->Add("dvě");
    list->SetMultiSelect(true);
    std::vector<int> clicked;
    // Notes which item the list names at the time of the event: it must already be the clicked
    // one, with multiple selection too.
    list->OnDblClick = [&](TObject*) { clicked.push_back(list->ItemIndex()); };
    ShowForm();
    const TRect r = list->ItemRect(1);
    auto* view = static_cast<QListWidget*>(list->Widget(VclKey))->viewport();
    // The first press of a double click comes as a press, the second as a double click.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 5, r.Top + 2));
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(r.Left + 5, r.Top + 2));
    EXPECT_EQ(clicked, std::vector<int>{1});
    // y = 110 is below the two items; a double click there must not be told, though an item is
    // still current.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 110));
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 110));
    EXPECT_EQ(clicked.size(), 1u) << "below the items";
}

TEST_F(Controls, HeaderSectionsStandSideBySideAndTheirEdgeResizesThem) {
    auto* header = Add<THeaderControl>(0, 0, 400, 17);
    for (const auto& [text, width] : {std::pair{"Název", 200}, std::pair{"Zařadit", 100}}) {
        THeaderSection* section = header->Sections()->Add();
        section->SetText(text);
        section->SetWidth(width);
    }
    // Nothing here sets the alignment: a header control goes to the top of its parent by default
    // and keeps its height of 17.
    EXPECT_EQ(header->Align(), alTop);
    EXPECT_EQ(header->Height(), 17);
    // A section's Left isn't set but follows from the widths before it: 200, and with its own 100
    // it ends at 300.
    EXPECT_EQ(header->Sections()->Items(1)->Left(), 200);
    EXPECT_EQ(header->Sections()->Items(1)->Right(), 300);
    // An edge can be caught a little beside its exact place: 198 still belongs to the right edge
    // of section 0 at 200, while 250 is inside section 1 and gives -1.
    EXPECT_EQ(header->SectionEdgeAt(198), 0);
    EXPECT_EQ(header->SectionEdgeAt(250), -1);
    std::vector<int> resized;
    header->OnSectionResize = [&](THeaderControl*, THeaderSection* section) { resized.push_back(section->Width()); };
    ShowForm();
    QWidget* w = header->Widget(VclKey);
    // Dragging the edge from 200 to 150 takes 50 off section 0. Section 1 keeps its width and
    // moves left to 150, and the handler is called once for the whole drag.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(200, 8));
    QTest::mouseMove(w, QPoint(150, 8));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(150, 8));
    EXPECT_EQ(header->Sections()->Items(0)->Width(), 150);
    EXPECT_EQ(header->Sections()->Items(1)->Left(), 150);
    EXPECT_EQ(resized, std::vector<int>{150});
    // Section 0 is now 150 wide, so x = 100 is inside it and the drag must change nothing.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(100, 8));
    QTest::mouseMove(w, QPoint(60, 8));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(60, 8));
    EXPECT_EQ(header->Sections()->Items(0)->Width(), 150) << "only an edge resizes";
    EXPECT_THROW(header->Sections()->Items(2), EListError);
}

TEST_F(Controls, DragMovesAnItemBetweenListBoxes) {
    auto* from = Add<TListBox>(10, 10, 150, 120);
    auto* to = Add<TListBox>(200, 10, 150, 120);
    from->Items()->Add("karta");
    from->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { from->BeginDrag(false); };
    // The target decides whether it takes the drag, and this one does so only for the other list.
    to->OnDragOver = [&](TObject*, TObject* source, int, int, TDragState, bool& accept) { accept = source == from; };
    // The drop only calls this handler; moving the item is its work. The "1" behind the text shows
    // that y was not negative.
    to->OnDragDrop = [&](TObject*, TObject* source, int, int y) {
        auto* src = static_cast<TListBox*>(source);
        to->Items()->Add(src->Items()->Get(0) + " " + std::to_string(y >= 0));
        src->Items()->Delete(0);
    };
    from->OnEndDrag = [&](TObject*, TObject* target, int, int) { Log.push_back(target == to ? "dropped" : "lost"); };
    ShowForm();
    QWidget* src = static_cast<QListWidget*>(from->Widget(VclKey))->viewport();
    QTest::mousePress(src, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    QPoint target = to->Widget(VclKey)->mapToGlobal(QPoint(20, 20));
    // The source list got the press, so the moves and the release go to it too, with the target
    // point converted to its coordinates. The first move ends 30 pixels left of the target point,
    // at form x = 190, in the gap between the lists; the second enters the target at 220.
    QTest::mouseMove(src, src->mapFromGlobal(target) - QPoint(30, 0));
    QTest::mouseMove(src, src->mapFromGlobal(target));
    QTest::mouseRelease(src, Qt::LeftButton, Qt::NoModifier, src->mapFromGlobal(target));
    EXPECT_EQ(from->Items()->Count(), 0);
    ASSERT_EQ(to->Items()->Count(), 1);
    EXPECT_EQ(to->Items()->Get(0), "karta 1");
    EXPECT_EQ(Log, (std::vector<std::string>{"dropped"}));
}

TEST_F(Controls, ComboBoxTakesTheUsersChoice) {
    auto* combo = Add<TComboBox>(10, 10, 120, 21);
    combo->SetStyle(csDropDownList);
    combo->Items()->Add("SQLBase");
    combo->Items()->Add("Firebird");
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "Firebird");
    ShowForm();
    combo->OnClick = [&](TObject*) { Log.push_back("click " + combo->Text()); };
    auto* w = static_cast<QComboBox*>(combo->Widget(VclKey));
    // Qt sends this signal for a choice by the user, not for an index set by code. Sending it by
    // hand does not move Qt's own current index, so the combo box has to take the 0 from the
    // signal.
    emit w->activated(0);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"click SQLBase"}));
    combo->Items()->Clear();
    // With the items gone the old index would point at nothing, so it falls back to -1.
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(Controls, SpeedButtonsOfAGroupLatchOneAtATime) {
    auto* a = Add<TSpeedButton>(10, 10, 48, 21);
    auto* b = Add<TSpeedButton>(60, 10, 48, 21);
    // The shared group number ties the two together: a click latches a, and pressing b by code
    // releases it.
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->SetCaption("&Ok");
    int clicks = 0;
    a->OnClick = [&](TObject*) { ++clicks; };
    ShowForm();
    QTest::mouseClick(a->Widget(VclKey), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(clicks, 1);
    b->SetDown(true);
    EXPECT_FALSE(a->Down());
    // Without AllowAllUp a latched button stays down.
    b->SetDown(false);
    EXPECT_TRUE(b->Down());
    // The accelerator clicks it from the keyboard.
    auto* edit = Add<TEdit>(10, 50, 100, 21);
    // The focus is in the edit, so the Alt key press reaches the button only through the form's
    // handling of accelerators.
    edit->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(IsAccel('O', "&Ok"));
    EXPECT_FALSE(IsAccel('K', "&Ok"));
    // "&&" stands for a plain ampersand and marks no accelerator.
    EXPECT_FALSE(IsAccel('O', "O&&k"));
}

TEST_F(Controls, APressAnnouncedByAnotherKindOfControlLeavesTheGroupAlone) {
    auto* a = Add<TSpeedButton>(10, 10, 48, 21);
    a->SetGroupIndex(3);
    a->SetAllowAllUp(true);
    a->SetDown(true);
    auto* other = Add<TButton>(60, 10, 48, 21);
    // Built by hand as a group announcement: the group number 3 and the sender as a TObject
    // pointer. The number matches a's group, but the sender is a TButton, so a receiver has to
    // check the sender's class before treating it as a speed button.
    TMessage m{CM_BUTTONPRESSED, 3, reinterpret_cast<LPARAM>(static_cast<TObject*>(other)), 0};
    // Goes to all controls of the form, a among them; a stays down although AllowAllUp would let
    // it be released.
    other->Parent()->Broadcast(m);
    EXPECT_TRUE(a->Down());
    EXPECT_TRUE(a->AllowAllUp());
}

}  // namespace
