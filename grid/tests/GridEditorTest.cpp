// The in-place editor: widening across columns as the text grows, keys
// routed to the grid, pastes checked against the column, a text the column
// cannot take keeping the editor open, and the grid's double click.
#include "Clipbrd.h"
#include "GridTestKit.h"
#include "WinWindow.h"

#include "WinSound.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace gridkit;

// Fixture with an active form and a focused grid of 6 columns and 10 rows, set up for editing.
// Bubbles, their closing and beeps are caught by hooks set for the whole program, which the
// destructor takes away again. OpenEditor brings a cell into editing with a known text, and the
// tests then send keys, mouse and wheel events to it.
class GridEditor : public ::testing::Test {
protected:
    // Form is declared before Grid, so it is already built when it creates the grid here.
    GridEditor() : Grid(Form.AddGrid(6, 10, 400, 300)) {
        Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing});
        Grid->ShowEditorOnMove = true;
        Form.Activate();
        Grid->SetFocus();
        // Lets the activation and the change of focus be handled before the hooks are set, so the
        // counts start with the test.
        Pump();
        SetGridHintBubbleHooks({[this](TWinControl*, int Kind) { Bubbles.push_back(Kind); },
                                [this] { ++BubblesClosed; }});
        SetMessageBeepListener([this](UINT) { ++Beeps; });
    }
    // The hooks capture this fixture; left in place, they would call into a destroyed object
    // during the next test.
    ~GridEditor() override {
        SetGridHintBubbleHooks({});
        SetMessageBeepListener(nullptr);
    }
    // The edit's own context menu, the entry that shows Ctrl+V chosen.
    static void PasteFromContextMenu(TControl* Edit) {
        QWidget* W = testkit::WidgetOf(Edit);
        // Queued before the event is sent, so it runs on a later turn of the event loop, once the
        // menu is up. If no menu is open by then, it does nothing and the caller sees an unchanged
        // text.
        QTimer::singleShot(0, [] {
            auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!Menu)
                return;
            // The entry is known by the shortcut shown at its end, because its label depends on
            // the language.
            const QString Paste = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            for (QAction* Action : Menu->actions())
                if (Action->text().endsWith(Paste) && Action->isEnabled())
                    Action->trigger();
            // An open popup would take the input meant for the steps that follow.
            Menu->close();
        });
        QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(5, 5), W->mapToGlobal(QPoint(5, 5)));
        QApplication::instance()->notify(W, &Event);
    }
    // The cell gets its text first, so that the editor opens with it; then the cell becomes
    // current and the editor is switched on. The returned pointer can be null, so callers check it
    // before use.
    TInplaceEdit_* OpenEditor(int ACol, int ARow, const std::string& Text) {
        Grid->SetCells(ACol, ARow, Text);
        Grid->MoveCurrent(ACol, ARow, true, true);
        Grid->SetEditorMode(true);
        Pump();
        return Grid->InplaceEditor();
    }
    GridForm Form;
    TProbeGrid* Grid;
    std::vector<int> Bubbles;
    int BubblesClosed = 0;
    int Beeps = 0;
};

// After every character typed, the editor, the cell and the right border are compared. The editor
// keeps its left edge and may end only on the border of a column, the first one that leaves room
// for the text.
TEST_F(GridEditor, TypingPastTheCellWidensTheEditorToAColumnBorder) {
    // More than the whole text needs, so the limit never cuts the typing short.
    Grid->EditLimit = 60;
    Grid->MoveCurrent(1, 1, true, true);
    const std::string Typed = "ŽluťoučkýKůňÚpělĎábelskéÓdy";
    std::string Text;
    const int Left = Grid->CellRect(1, 1).Left;
    int Widened = 0;
    for (char Ch : Typed) {
        TypeText(std::string(1, Ch));
        Pump();
        Text += Ch;
        TInplaceEdit_* Editor = Grid->InplaceEditor();
        ASSERT_NE(Editor, nullptr);
        ASSERT_TRUE(Editor->Visible());
        EXPECT_EQ(Editor->Text(), Text);
        EXPECT_EQ(Grid->GetCells(1, 1), Text) << "the cell follows every change";
        // TextWidth measures with the canvas's current font, so it must be the grid's, or the
        // width would be that of another text size.
        Grid->Canvas()->Font()->Assign(Grid->Font());
        const int Needed = Grid->Canvas()->TextWidth(Text) + 4;
        const TRect R = Editor->BoundsRect();
        EXPECT_EQ(R.Left, Left);
        // Looks among columns 1 to 5 for the one whose right border is the editor's; -1 stays when
        // the editor ends between borders.
        int End = -1;
        for (int C = 1; C <= 5; ++C)
            if (Grid->CellRect(C, 1).Right == R.Right)
                End = C;
        ASSERT_GE(End, 1) << Text << ": the editor ends on a column border";
        if (Needed <= Grid->CellRect(1, 1).Width()) {
            EXPECT_EQ(End, 1) << Text;
        } else {
            ++Widened;
            EXPECT_GE(R.Right, Left + Needed) << Text << ": the text fits";
            // The column before the last one would have been too narrow. With the check above,
            // this pins the border to exactly one column.
            EXPECT_LT(Grid->CellRect(End - 1, 1).Right, Left + Needed) << Text << ": no wider than needed";
        }
    }
    // Without this, a text that never outgrew its cell would pass with the widening left untested.
    EXPECT_GT(Widened, 3);
}

// The same clipboard text is taken or refused by the column's type and character class together:
// "12,5" fits a text column of class 0 but not one of class 16. A refused paste beeps, changes
// neither editor nor cell, and is not logged by the grid.
TEST_F(GridEditor, PastesAreCheckedAgainstTheColumn) {
    struct Case {
        const char* Name;
        TDataType Kind;
        Byte CharClass;
        const char* Pasted;
        bool Taken;
    };
    // Class 0 takes all but the apostrophe, ";" and "~"; class 16 digits only.
    const Case Cases[] = {
        {"decimal into integer", dtInteger, 0, "12,5", false},
        {"decimal into number", dtFloat, 0, "12,5", true},
        {"decimal into text", dtString, 0, "12,5", true},
        {"decimal into date", dtDate, 0, "12,5", false},
        {"integer into integer", dtInteger, 0, "125", true},
        {"decimal into a text of digits", dtString, 16, "12,5", false},
        {"digits into a text of digits", dtString, 16, "125", true},
        {"an apostrophe into text", dtString, 0, "O'Neil", false},
    };
    Grid->HasColumns = true;
    for (const Case& C : Cases) {
        Grid->Traits.DataKind = C.Kind;
        Grid->Traits.CharClass = C.CharClass;
        TInplaceEdit_* Editor = OpenEditor(2, 2, "7");
        ASSERT_NE(Editor, nullptr);
        // A paste that is taken then replaces the "7", so the result is the pasted text alone.
        Editor->SelectAll();
        Clipboard()->SetAsText(C.Pasted);
        // Emptied after the editor is open, so that only what the paste causes is counted.
        Grid->Log.clear();
        Beeps = 0;
        KeyClick(Qt::Key_V, ModCtrl);
        Pump();
        EXPECT_EQ(Beeps, C.Taken ? 0 : 1) << C.Name << ": a refused paste beeps";
        EXPECT_EQ(Editor->Text(), C.Taken ? C.Pasted : "7") << C.Name;
        EXPECT_EQ(Grid->GetCells(2, 2), C.Taken ? C.Pasted : "7") << C.Name;
        EXPECT_EQ(Grid->Log.size(), C.Taken ? 1u : 0u) << C.Name << ": the grid hears of a paste it takes";
        Grid->SetCells(2, 2, "0");
        // Closes the editor, so the next case opens it afresh under its own type.
        Grid->SetEditorMode(false);
    }
}

// The menu is another way into the same check: "12,5" must be refused with a beep and "77" taken,
// as from the keyboard.
TEST_F(GridEditor, TheContextMenusPasteIsCheckedAsCtrlVIs) {
    struct Case {
        const char* Name;
        const char* Pasted;
        bool Taken;
    };
    const Case Cases[] = {{"a decimal into an integer", "12,5", false}, {"an integer", "77", true}};
    Grid->HasColumns = true;
    Grid->Traits.DataKind = dtInteger;
    for (const Case& C : Cases) {
        TInplaceEdit_* Editor = OpenEditor(2, 2, "7");
        ASSERT_NE(Editor, nullptr);
        Editor->SelectAll();
        Clipboard()->SetAsText(C.Pasted);
        Beeps = 0;
        PasteFromContextMenu(Editor);
        Pump();
        EXPECT_EQ(Editor->Text(), C.Taken ? C.Pasted : "7") << C.Name;
        EXPECT_EQ(Beeps, C.Taken ? 0 : 1) << C.Name;
        Grid->SetEditorMode(false);
    }
    // Any other edit pastes from its menu as before.
    auto* Other = new TEdit(Form.Form.get());
    Other->SetParent(Form.Form.get());
    Other->SetBounds(0, 260, 100, 21);
    // The text an integer column has just refused, now for a plain edit on the same form: the
    // check belongs to the in-place editor and not to every edit.
    Clipboard()->SetAsText("12,5");
    PasteFromContextMenu(Other);
    Pump();
    EXPECT_EQ(Other->Text(), "12,5");
}

TEST_F(GridEditor, TheMiddleButtonsPasteIsCheckedAsCtrlVIs) {
    QClipboard* System = QGuiApplication::clipboard();
    // The middle button pastes the selection and not the clipboard, so the test is skipped where
    // the platform has none.
    if (!System->supportsSelection())
        GTEST_SKIP() << "no selection of X11 on this platform";
    Grid->HasColumns = true;
    Grid->Traits.DataKind = dtInteger;
    struct Case {
        const char* Name;
        const char* Selected;
        const char* After;
    };
    const Case Cases[] = {{"a decimal into an integer", "12,5", "7"}, {"an integer", "77", "777"}};
    for (const Case& C : Cases) {
        TInplaceEdit_* Editor = OpenEditor(2, 2, "7");
        ASSERT_NE(Editor, nullptr);
        // With nothing selected the paste is inserted beside the "7". "77" therefore gives "777",
        // whichever side of the digit the caret is on.
        Editor->Deselect();
        System->setText(QString::fromUtf8(C.Selected), QClipboard::Selection);
        // Gives the new selection time to arrive before the click asks for it.
        Pump(50);
        QWidget* W = testkit::WidgetOf(Editor);
        QMouseEvent Press(QEvent::MouseButtonPress, QPointF(30, 5), W->mapToGlobal(QPointF(30, 5)), Qt::MiddleButton,
                          Qt::MiddleButton, Qt::NoModifier);
        // Press and release are both sent, as in a real click; the release reports that no button
        // is held any more.
        QApplication::instance()->notify(W, &Press);
        QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(30, 5), W->mapToGlobal(QPointF(30, 5)),
                            Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
        QApplication::instance()->notify(W, &Release);
        Pump();
        EXPECT_EQ(Editor->Text(), C.After) << C.Name;
        Grid->SetEditorMode(false);
    }
}

// Enter closes the editor only if the column can take the text. Otherwise the editor stays open
// with the text as typed, and the bubble tells why. Empty texts are taken by number and date
// columns, and a text column takes "12x", which an integer column refuses.
TEST_F(GridEditor, ATextTheColumnCannotTakeKeepsTheEditorOpen) {
    struct Case {
        const char* Name;
        TDataType Kind;
        const char* Text;
        int Bubble;  // -1: the editor closes
    };
    const Case Cases[] = {
        {"letters in an integer", dtInteger, "12x", 2},
        {"no date", dtDate, "32.13.2020", 3},
        {"no time", dtTime, "25:99", 4},
        {"a text", dtString, "12x", -1},
        {"a number", dtInteger, "12", -1},
        {"a long text is taken as typed", dtLongVarChar, "12x", -1},
        {"an empty number", dtFloat, "", -1},
        {"an empty date", dtDate, "", -1},
    };
    Grid->HasColumns = true;
    for (const Case& C : Cases) {
        Grid->Traits.DataKind = C.Kind;
        Bubbles.clear();
        TInplaceEdit_* Editor = OpenEditor(3, 3, C.Text);
        ASSERT_NE(Editor, nullptr);
        KeyClick(Qt::Key_Return);
        Pump();
        // A case with a bubble number is one in which the editor must stay open; -1 stands for no
        // bubble and a closed editor.
        const bool Open = C.Bubble >= 0;
        EXPECT_EQ(Grid->EditorMode(), Open) << C.Name;
        EXPECT_EQ(Editor->Visible(), Open) << C.Name;
        EXPECT_EQ(Editor->Text(), C.Text) << C.Name << ": nothing typed is lost";
        EXPECT_EQ(Grid->GetCells(3, 3), C.Text) << C.Name;
        EXPECT_EQ(Bubbles, Open ? std::vector<int>{C.Bubble} : std::vector<int>{}) << C.Name;
        // Switched off while closing, since a text such as "12x" would otherwise keep the editor
        // open into the next case.
        Grid->HasColumns = false;
        Grid->SetEditorMode(false);
        Grid->HasColumns = true;
    }
}

// Unlike Enter, an arrow key moves on with a text that is no integer: "12x" stays in row 3 and no
// bubble appears, because the editor is shown again, now on row 4.
TEST_F(GridEditor, MovingOnKeepsTheTextAsTypedWhereTheEditorShowsAgain) {
    Grid->HasColumns = true;
    Grid->Traits.DataKind = dtInteger;
    TInplaceEdit_* Editor = OpenEditor(3, 3, "12x");
    ASSERT_NE(Editor, nullptr);
    KeyClick(Qt::Key_Down);
    Pump();
    EXPECT_EQ(Grid->Row(), 4);
    EXPECT_EQ(Grid->GetCells(3, 3), "12x");
    EXPECT_TRUE(Editor->Visible()) << "open on the new cell";
    EXPECT_TRUE(Bubbles.empty());
}

// The grid posts a request for its editor when the focus comes from another control. It must not
// do so when its own editor hands the focus back, or hiding the editor would bring it up again.
TEST_F(GridEditor, FocusFromElsewhereAsksForTheEditorLaterButNotFromTheEditor) {
    auto* Other = new TEdit(Form.Form.get());
    Other->SetParent(Form.Form.get());
    Other->SetBounds(0, 260, 50, 21);
    TInplaceEdit_* Editor = OpenEditor(1, 1, "abc");
    ASSERT_NE(Editor, nullptr);
    // Opening the editor may have posted requests of its own, so counting starts here.
    Grid->UpdateEditPosts = 0;
    // The editor hides and gives the focus to the grid.
    Grid->HideEditor();
    Pump();
    EXPECT_TRUE(Grid->Focused());
    EXPECT_EQ(Grid->UpdateEditPosts, 0);
    // Moves the focus out of the grid first, so that the next SetFocus is a real arrival from
    // elsewhere.
    Other->SetFocus();
    Pump();
    Grid->SetFocus();
    Pump();
    EXPECT_EQ(Grid->UpdateEditPosts, 1);
}

TEST_F(GridEditor, WithoutModificationTheKeysThatChangeTextDoNothing) {
    // With this limit the text can be shown and selected but not changed.
    Grid->EditLimit = -1;
    struct Case {
        const char* Name;
        int Key;
        int Mods;
    };
    const Case Cases[] = {
        {"backspace", Qt::Key_Backspace, 0}, {"delete", Qt::Key_Delete, 0},   {"ctrl+v", Qt::Key_V, ModCtrl},
        {"ctrl+x", Qt::Key_X, ModCtrl},      {"shift+insert", Qt::Key_Insert, ModShift},
        {"a letter", Qt::Key_A, 0},
    };
    // Gives Ctrl+V and Shift+Insert something to insert; with an empty clipboard they would change
    // nothing anyway.
    Clipboard()->SetAsText("vloženo");
    for (const Case& C : Cases) {
        TInplaceEdit_* Editor = OpenEditor(1, 4, "pevný");
        ASSERT_NE(Editor, nullptr);
        // With all of it selected, any key that got through would replace or delete the whole
        // text.
        Editor->SelectAll();
        if (C.Key == Qt::Key_A)
            TypeText("a");
        else
            KeyClick(C.Key, C.Mods);
        Pump();
        EXPECT_EQ(Editor->Text(), "pevný") << C.Name;
        EXPECT_EQ(Grid->GetCells(1, 4), "pevný") << C.Name;
        Grid->SetEditorMode(false);
    }
    // The count runs over all the cases, so only a lower bound is checked.
    EXPECT_GE(BubblesClosed, 1) << "delete closes the bubble even when it does nothing";
}

// A key leaves the editor only when the caret has nowhere further to go in that direction; Up and
// Down leave at once. An expected cell of {2, 2} means that the key stayed with the text. With
// everything selected, Right stays too, unlike Right with the caret at the end.
TEST_F(GridEditor, NavigationKeysLeaveTheEditorForTheGrid) {
    struct Case {
        const char* Name;
        int Key;
        // "text" has four characters, so 0 is the start, 4 the end, and 1 and 2 lie inside.
        int Caret;  // -1: all selected
        TGridCoord Expected;
    };
    const Case Cases[] = {
        {"left at the start", Qt::Key_Left, 0, {1, 2}},
        {"left inside the text", Qt::Key_Left, 2, {2, 2}},
        {"right at the end", Qt::Key_Right, 4, {3, 2}},
        {"right with all selected", Qt::Key_Right, -1, {2, 2}},
        {"down", Qt::Key_Down, 2, {2, 3}},
        {"up", Qt::Key_Up, 2, {2, 1}},
        {"home at the start", Qt::Key_Home, 0, {1, 2}},
        {"end inside", Qt::Key_End, 1, {2, 2}},
    };
    for (const Case& C : Cases) {
        TInplaceEdit_* Editor = OpenEditor(2, 2, "text");
        ASSERT_NE(Editor, nullptr);
        // The keys go to whatever has the focus, so without it the case would test another
        // control.
        ASSERT_TRUE(Editor->Focused()) << C.Name;
        if (C.Caret < 0)
            Editor->SelectAll();
        else
            Editor->SetSelStart(C.Caret);
        KeyClick(C.Key);
        Pump();
        EXPECT_EQ(TGridCoord({Grid->Col(), Grid->Row()}), C.Expected) << C.Name;
        // The next case starts from a closed editor, wherever this key has moved the current cell.
        Grid->SetEditorMode(false);
    }
}

// Enter cannot close an editor that is always shown, so it switches between two states: all three
// characters selected, and none selected with the caret at position 3. The edit mode stays on
// throughout.
TEST_F(GridEditor, WithTheEditorAlwaysShownEnterTogglesItsSelection) {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goAlwaysShowEditor});
    TInplaceEdit_* Editor = OpenEditor(1, 1, "abc");
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->SelLength(), 0) << "switched on from outside: the caret at the end";
    EXPECT_EQ(Editor->SelStart(), 3);
    KeyClick(Qt::Key_Return);
    EXPECT_EQ(Editor->SelLength(), 3);
    KeyClick(Qt::Key_Return);
    EXPECT_EQ(Editor->SelLength(), 0);
    EXPECT_EQ(Editor->SelStart(), 3);
    EXPECT_EQ(Editor->Text(), "abc") << "Enter never reaches the text";
    EXPECT_TRUE(Grid->EditorMode());
}

// The first press shows the editor over the cell, so the second lands on a different control. The
// grid must still count the two as one double click if they come within the system's double-click
// time.
TEST_F(GridEditor, APressOnTheEditorSoonAfterTheGridsPressIsADoubleClick) {
    int DoubleClicks = 0;
    Grid->OnDblClick = [&](TObject*) { ++DoubleClicks; };
    const TRect Cell = Grid->CellRect(1, 1);
    MousePress(Grid, Cell.Left + 5, Cell.Top + 5);
    MouseRelease(Grid, Cell.Left + 5, Cell.Top + 5);
    Pump();
    TInplaceEdit_* Editor = Grid->InplaceEditor();
    ASSERT_NE(Editor, nullptr);
    // The editor has to be up by the press alone, for the second press to land on it.
    ASSERT_TRUE(Editor->Visible());
    MousePress(Editor, 5, 5);
    MouseRelease(Editor, 5, 5);
    EXPECT_EQ(DoubleClicks, 1);
    // Later the same press is a press.
    MousePress(Grid, Cell.Left + 5, Cell.Top + 5);
    MouseRelease(Grid, Cell.Left + 5, Cell.Top + 5);
    // Waits 50 ms beyond the double-click time, so the next press stands alone and the count stays
    // at 1.
    Pump(static_cast<int>(GetDoubleClickTime()) + 50);
    MousePress(Editor, 5, 5);
    MouseRelease(Editor, 5, 5);
    EXPECT_EQ(DoubleClicks, 1);
}

TEST_F(GridEditor, TheWheelOverTheEditorReachesTheGrid) {
    int Turns = 0;
    // Marks the turn as handled and adds up the deltas, so a wheel event that never reached the
    // grid would leave 0.
    Grid->OnMouseWheel = [&](TObject*, TShiftState, int Delta, TPoint, bool& Handled) {
        Turns += Delta;
        Handled = true;
    };
    TInplaceEdit_* Editor = OpenEditor(1, 1, "abc");
    ASSERT_NE(Editor, nullptr);
    QWidget* W = testkit::WidgetOf(Editor);
    // Sent to the editor's own widget, with a turn of -120 and no pixel distance; the grid's
    // handler must receive the same -120.
    QWheelEvent Wheel(QPointF(5, 5), W->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::instance()->notify(W, &Wheel);
    EXPECT_EQ(Turns, -120);
}

}  // namespace
