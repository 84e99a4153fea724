// The columns grid under real keys and mouse: the data-entry key table,
// Enter moving once, leaving the grid, marks by Insert, Ctrl-drag and
// double click, the Shift-click copy and the wheel.
#include "ColumnsTestKit.h"

#include "Clipbrd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace {

using namespace gridkit;
using Log = std::vector<std::string>;

// Drives a grid of three columns and thirty records with simulated keys, mouse buttons and wheel
// notches, then compares the current cell, the scroll position and a log of events. The fixture
// turns the QuitGrid and OnSetMark callbacks into strings in Events, so comparing the whole log
// also shows that nothing extra was reported. The form is activated and the grid focused first,
// because the key helper names no target. The wheel test builds its own form for each case, since
// it replaces the form's window procedure.
class ColumnsInput : public ::testing::Test {
protected:
    ColumnsInput() {
        F.Lay({"KOD", "NAZEV", "CENA"});
        F.Fill(30);
        Grid->QuitGrid = [this](TObject*, bool Forward) { Events.push_back(Forward ? "quit forward" : "quit back"); };
        Grid->OnSetMark = [this](TObject*, int B, int E) {
            Events.push_back("mark " + std::to_string(B) + "-" + std::to_string(E));
        };
        F.Host.Activate();
        Grid->SetFocus();
        Pump();
    }
    // Coordinates are the grid's own and count the indicator column and the title row, so At(1, 1)
    // is the first data cell.
    void At(int ACol, int ARow) {
        Grid->SetCol(ACol);
        Grid->SetRow(ARow);
    }
    TGridCoord Current() const { return {Grid->Col(), Grid->Row()}; }
    ColumnsForm F;
    // Initialised from F, so it must stay declared after F: members are built in the order of
    // their declaration.
    TColumnsGrid* Grid = F.Grid;
    Log Events;
};

TEST_F(ColumnsInput, TheKeyTable) {
    struct Case {
        const char* Name;
        bool Editing;
        TGridCoord From;
        int Key;
        int Mods;
        TGridCoord To;
        Log Expected;
    };
    // Data columns run from 1 to 3. Enter from {3, 3} therefore ends at {1, 4}, while Left from
    // {1, 3} wraps within its row to {3, 3}. Where To equals From the key must not move the cell,
    // and Expected tells whether it left the grid or did nothing.
    const Case Cases[] = {
        {"enter moves exactly one cell", false, {1, 3}, Qt::Key_Return, 0, {2, 3}, {}},
        {"enter in the last column runs on to the next row", false, {3, 3}, Qt::Key_Return, 0, {1, 4}, {}},
        {"shift+enter goes back", false, {2, 3}, Qt::Key_Return, ModShift, {1, 3}, {}},
        {"shift+enter in the first cell leaves the grid", false, {1, 1}, Qt::Key_Return, ModShift, {1, 1},
         {"quit back"}},
        {"ctrl+enter does not move", false, {1, 3}, Qt::Key_Return, ModCtrl, {1, 3}, {}},
        {"left wraps on the first column", true, {1, 3}, Qt::Key_Left, 0, {3, 3}, {}},
        {"right wraps on the last column", true, {3, 3}, Qt::Key_Right, 0, {1, 3}, {}},
        {"left moves elsewhere", true, {2, 3}, Qt::Key_Left, 0, {1, 3}, {}},
        {"up on the first row leaves the grid", true, {2, 1}, Qt::Key_Up, 0, {2, 1}, {"quit back"}},
        {"shift+down leaves forward", false, {2, 5}, Qt::Key_Down, ModShift, {2, 5}, {"quit forward"}},
        {"insert marks and moves down", false, {2, 5}, Qt::Key_Insert, 0, {2, 6}, {"mark 5-5"}},
        {"home goes to the first data column", true, {3, 5}, Qt::Key_Home, 0, {1, 5}, {}},
        {"ctrl+home goes to the first row, same column", false, {3, 9}, Qt::Key_Home, ModCtrl, {3, 1}, {}},
        {"ctrl+down does nothing", false, {2, 5}, Qt::Key_Down, ModCtrl, {2, 5}, {}},
        {"shift+right outside row select does nothing", false, {2, 5}, Qt::Key_Right, ModShift, {2, 5}, {}},
    };
    // The editor stays hidden: the keys reach the grid itself.
    Grid->OnIfShowEditor = [](int, int, bool& Show) { Show = false; };
    for (const Case& C : Cases) {
        // Starts from the grid's current options and changes only goEditing, so the other flags
        // stay the same from case to case.
        TGridOptions_ Options = Grid->Options();
        if (C.Editing)
            Options = Options + TGridOptions_{goEditing};
        else
            Options = Options - TGridOptions_{goEditing};
        Grid->SetOptions(Options);
        At(C.From.X, C.From.Y);
        // Cleared after the cell is placed, so the log holds only what the key itself causes.
        Events.clear();
        KeyClick(C.Key, C.Mods);
        Pump();
        EXPECT_EQ(Current(), C.To) << C.Name;
        EXPECT_EQ(Events, C.Expected) << C.Name;
    }
}

TEST_F(ColumnsInput, EnterPassesOverHiddenSkippedAndRefusedColumns) {
    Grid->ClearRows();
    F.Lay({"A", "B", "C", "D", "E"});
    F.Fill(3);
    Grid->FindColumn("B")->Skip = true;
    Grid->FindColumn("C")->ReadOnly = true;
    // Res is written only for D; for the other columns the answer the grid passed in stands.
    Grid->OnTestFieldCanEdit = [](TObject*, TGridGColumn* Column, int, bool& Res) {
        if (Column->FieldName == "D")
            Res = false;
    };
    At(1, 2);
    KeyClick(Qt::Key_Return);
    // B is skipped, C is read-only and D is refused by the handler, so Enter from column 1 lands
    // on 5, and Shift+Enter takes the same way back.
    EXPECT_EQ(Current(), (TGridCoord{5, 2}));
    KeyClick(Qt::Key_Return, ModShift);
    EXPECT_EQ(Current(), (TGridCoord{1, 2}));
    // From the last editable cell of the last row: nowhere while rows are
    // appended (in a grid not editing), else the first cell again, or
    // nowhere when the form refuses.
    At(5, 3);
    KeyClick(Qt::Key_Return);
    EXPECT_EQ(Current(), (TGridCoord{5, 3}));
    // With the append option gone, Enter on the last cell {5, 3} wraps to {1, 1} instead of
    // staying.
    Grid->SetOptions(Grid->Options() - TGridOptions_{goAutomaticInsertRow});
    KeyClick(Qt::Key_Return);
    EXPECT_EQ(Current(), (TGridCoord{1, 1}));
    Grid->OnMoveAtFirstCell = [](TObject*, int, int, bool& Res) { Res = false; };
    At(5, 3);
    // The refusing handler stops only the call with false. The call with true, made from the same
    // cell, still reports success.
    EXPECT_FALSE(Grid->GoToNextCell(false));
    EXPECT_EQ(Current(), (TGridCoord{5, 3}));
    EXPECT_TRUE(Grid->GoToNextCell(true));
}

TEST_F(ColumnsInput, DownOnTheLastRowAppendsOnlyWhenTheFormAllows) {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing, goAutomaticInsertRow});
    // Refusal comes first and leaves the count alone. With 30 records there are 31 rows, so the
    // cell stays on row 30; once allowed, there are 32 rows and the cell goes to row 31.
    for (bool Allow : {false, true}) {
        Grid->OnAppendRow = [Allow](TObject*, bool& bAllow) { bAllow = Allow; };
        const int Rows = Grid->RowCount();
        At(2, Rows - 1);
        KeyClick(Qt::Key_Down);
        Pump();
        EXPECT_EQ(Grid->RowCount(), Allow ? Rows + 1 : Rows) << Allow;
        EXPECT_EQ(Grid->Row(), Allow ? Rows : Rows - 1) << Allow;
    }
}

TEST_F(ColumnsInput, PageDownFromTheTopGoesToTheLastFullRowWithoutScrolling) {
    TGridDrawInfo DrawInfo;
    At(1, 1);
    KeyClick(Qt::Key_PageDown);
    Grid->CalcDrawInfo(DrawInfo);
    // Read while the top row is still 1, so this is also the number of full data rows on a page.
    const int Last = DrawInfo.Vert.LastFullVisibleCell;
    EXPECT_EQ(Grid->TopRow(), 1);
    EXPECT_EQ(Grid->Row(), Last);
    KeyClick(Qt::Key_PageDown);
    // A page moves by Last - 1 rows, so one row of the old page stays in sight. If Last were 8,
    // the row would go from 8 to 15 and the top row would become 15 - 7 = 8. The cap of 30 is the
    // last record.
    EXPECT_EQ(Grid->Row(), std::min(Last + Last - 1, 30));
    EXPECT_EQ(Grid->TopRow(), Grid->Row() - (Last - 1)) << "the new current row is the last one shown";
    KeyClick(Qt::Key_PageUp);
    EXPECT_EQ(Grid->Row(), Grid->TopRow());
}

TEST_F(ColumnsInput, ACtrlDragMarksItsRangeOnceOnRelease) {
    // Odd rows answer as marked, so the dragged range mixes marked and unmarked rows and must
    // still be reported as one.
    Grid->OnGetMark = [](TObject*, int R, bool& Marked, int&) { Marked = R % 2 == 1; };
    struct Case {
        const char* Name;
        int From;
        int To;
        const char* Expected;
    };
    const Case Cases[] = {{"downwards", 3, 7, "mark 3-7"}, {"upwards", 7, 3, "mark 7-3"}};
    for (const Case& C : Cases) {
        Events.clear();
        const TRect From = Grid->CellRect(1, C.From);
        const TRect To = Grid->CellRect(1, C.To);
        MousePress(Grid, From.Left + 3, From.Top + 3, ModCtrl);
        MouseMoveTo(Grid, To.Left + 3, To.Top + 3);
        // While the button is down the grid is marking but reports nothing; the single event comes
        // with the release. Its first number is the row pressed, not the smaller one, so dragging
        // upwards gives 7-3.
        EXPECT_TRUE(Grid->Marking()) << C.Name;
        EXPECT_TRUE(Events.empty()) << C.Name;
        MouseRelease(Grid, To.Left + 3, To.Top + 3, ModCtrl);
        EXPECT_EQ(Events, Log{C.Expected}) << C.Name;
        EXPECT_EQ(Grid->Row(), 1) << C.Name << ": the current cell stays";
    }
    // Without a mark handler a Ctrl-click is an ordinary click.
    Grid->OnSetMark = nullptr;
    const TRect Cell = Grid->CellRect(2, 4);
    MousePress(Grid, Cell.Left + 3, Cell.Top + 3, ModCtrl);
    MouseRelease(Grid, Cell.Left + 3, Cell.Top + 3, ModCtrl);
    EXPECT_EQ(Current(), (TGridCoord{2, 4}));
}

TEST_F(ColumnsInput, ADoubleClickOnTheIndicatorMarksTheRow) {
    int Clicks = 0;
    int CellClicks = 0;
    Grid->OnDblClick = [&](TObject*) { ++Clicks; };
    Grid->OnDblClickCell = [&](TObject*, int, int) { ++CellClicks; };
    const TRect Indicator = Grid->CellRect(0, 5);
    MousePress(Grid, Indicator.Left + 3, Indicator.Top + 3);
    MouseRelease(Grid, Indicator.Left + 3, Indicator.Top + 3);
    // The second press carries the double-click flag and follows a full click, the order in which
    // a real double click arrives.
    MousePress(Grid, Indicator.Left + 3, Indicator.Top + 3, 0, true);
    MouseRelease(Grid, Indicator.Left + 3, Indicator.Top + 3);
    EXPECT_EQ(Events, Log{"mark 5-5"});
    // On the indicator the double click is used up by the mark, so neither handler runs. On a data
    // cell below, both run once.
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(CellClicks, 0);
    const TRect Cell = Grid->CellRect(2, 5);
    MousePress(Grid, Cell.Left + 3, Cell.Top + 3);
    MouseRelease(Grid, Cell.Left + 3, Cell.Top + 3);
    MousePress(Grid, Cell.Left + 3, Cell.Top + 3, 0, true);
    MouseRelease(Grid, Cell.Left + 3, Cell.Top + 3);
    EXPECT_EQ(CellClicks, 1);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(ColumnsInput, AShiftClickCopiesTheDisplayTextAndMovesNothing) {
    TGridGColumn* Cena = Grid->FindColumn("CENA");
    Cena->WhiteSpaceZero = true;
    // The cell stores "0" but shows nothing because of WhiteSpaceZero, which tells a copy of the
    // display text from a copy of the stored one.
    Grid->SetCells(3, 6, "0");
    int Presses = 0;
    Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Presses; };
    struct Case {
        const char* Name;
        TGridCoord Cell;
        const char* Copied;
    };
    const Case Cases[] = {{"a text", {2, 4}, "NAZEV4"}, {"a zero shown as nothing", {3, 6}, ""}};
    for (const Case& C : Cases) {
        // A known text is put in first, so an expected empty copy can be told from no copy at all.
        Clipboard()->SetAsText("before");
        const TRect R = Grid->CellRect(C.Cell.X, C.Cell.Y);
        MousePress(Grid, R.Left + 3, R.Top + 3, ModShift);
        MouseRelease(Grid, R.Left + 3, R.Top + 3, ModShift);
        EXPECT_EQ(Clipboard()->AsText(), C.Copied) << C.Name;
        EXPECT_EQ(Current(), (TGridCoord{1, 1})) << C.Name;
    }
    // The Shift-click is used up by the copy, so the form's OnMouseDown handler does not see it.
    EXPECT_EQ(Presses, 0);
}

TEST_F(ColumnsInput, TheWheelScrollsAsTheFormAnswers) {
    struct Case {
        const char* Name;
        LRESULT Answer;
        int Mods;
        int Rows;  // -1: a page
    };
    // The high word of the answer holds the rows for a notch, so 0x00030000 gives three. A low
    // word of 1 asks for a page, and zero falls back to one row. Ctrl gives a page even when the
    // answer says three.
    const Case Cases[] = {
        {"three rows a notch", 0x00030000, 0, 3},
        {"a page a notch", 0x00000001, 0, -1},
        {"no answer: one row", 0, 0, 1},
        {"ctrl: a page", 0x00030000, ModCtrl, -1},
    };
    for (const Case& C : Cases) {
        ColumnsForm G(400, 200);
        G.Lay({"A"});
        G.Fill(60);
        int Asked = 0;
        auto* Form = G.Host.Form.get();
        // Answers only WM_GETWHEELLINES and hands every other message to the form's own WndProc,
        // without which the form would stop working. It is set before the form is activated.
        Form->WindowProc = [&, Form, Answer = C.Answer](TMessage& M) {
            if (M.Msg != WM_GETWHEELLINES)
                return Form->WndProc(M);
            ++Asked;
            M.Result = Answer;
        };
        G.Host.Activate();
        G.Grid->SetFocus();
        Pump();
        // Measures a page by scrolling one and putting the top row back, so the expected value
        // follows the form's size instead of a fixed number.
        const int Page = [&] {
            const int Before = G.Grid->TopRow();
            G.Grid->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
            const int Rows = G.Grid->TopRow() - Before;
            G.Grid->SetTopRow(Before);
            return Rows;
        }();
        QWidget* W = testkit::WidgetOf(G.Grid);
        // Ctrl is pressed before the notches and released after them, so it does not stay down for
        // a later case.
        if (C.Mods & ModCtrl) {
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
            QApplication::instance()->notify(W, &Press);
        }
        // A vertical angle of -120 is one notch downwards. The second notch must scroll as far as
        // the first although the form is not asked again.
        for (int Notch = 0; Notch < 2; ++Notch) {
            const int Top = G.Grid->TopRow();
            QWheelEvent Wheel(QPointF(20, 40), W->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, C.Mods & ModCtrl ? Qt::ControlModifier : Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::instance()->notify(W, &Wheel);
            Pump();
            EXPECT_EQ(G.Grid->TopRow() - Top, C.Rows == -1 ? Page : C.Rows) << C.Name << ", notch " << Notch;
        }
        if (C.Mods & ModCtrl) {
            QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
            QApplication::instance()->notify(W, &Release);
        }
        EXPECT_EQ(Asked, 1) << C.Name << ": the form is asked once";
    }
}

}  // namespace
