// The tape calculator offscreen: keys typed into its grid, its blocks and
// totals, the decimal places in the configuration, the tape across windows.

#include "DialogRecorder.h"
#include "Grids__columnsgrid.h"
#include "KelSpeedButton.h"
#include "GuiDriver.h"

#include <QKeyEvent>
#include "CGuptaEd.h"
#include "Grids__gcolumn.h"
#include "StdCtrls.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "fKalk.h"
#include "uCfgDef_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testkit::KeyClick;
using testkit::ModKeypad;
using testkit::TypeText;

// Drives a real calculator window with simulated key presses and clicks, then reads back its grid,
// its dialogs and the shared list KalkLines(). That list outlives the window, so the fixture
// empties it before opening and after freeing, and the reopening test relies on its lines staying.
// Kalk points to the open window, or is null once the window has closed itself. Keys go to
// whatever has the focus, so Open activates the window and focuses the grid before a test types.
// The last test works on pixels instead and looks for mark and text colours in an image of the
// form.
class Calculator : public testkit::WorkContextTest {
protected:
    void SetUp() override {
        WorkContextTest::SetUp();
        // The list must be empty before Open, because a new window shows the lines it finds there.
        KalkLines().clear();
        Open();
    }
    void TearDown() override {
        // A window closed through CloseWindow or Esc is already gone and Kalk is null, so Free
        // runs just for one that is still open.
        if (Kalk)
            Kalk->Free();
        KalkLines().clear();
        WorkContextTest::TearDown();
    }
    void Open() {
        Kalk = Create<TfrmKalk>(nullptr);
        testkit::ShowActive(Kalk);
        Kalk->Grid->SetFocus();
        testkit::ProcessEvents();
    }
    // Closes as Esc does and lets the window go.
    void CloseWindow() {
        // Close alone is not enough: the pending events have to run for the window to go. Kalk is
        // then set to null so that TearDown does not free it a second time.
        Kalk->Close();
        testkit::ProcessEvents();
        Kalk = nullptr;
    }
    // Reads column 1, the numbers, from top to bottom; column 0 carries the operator marks.
    // UpdateText comes first so that a number still being typed is read too.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        Kalk->Grid->UpdateText();
        for (int r = 0; r < Kalk->Grid->RowCount(); ++r)
            texts.push_back(Kalk->Grid->GetCells(1, r));
        return texts;
    }
    // Reads the kinds from the list rather than the grid: -1 starts a block, 0 adds, 1 subtracts,
    // 4 is a result. Typing 5 + 3 Enter gives -1, 0, 4 and then -1, 4 for the empty block that
    // follows.
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (const TInfoRec& line : KalkLines())
            kinds.push_back(line.Kind);
        return kinds;
    }
    // The operators are sent with the keypad modifier, apart from TypeText, which the tests use
    // for the digits.
    void Plus() { KeyClick(Qt::Key_Plus, ModKeypad, "+"); }
    void Minus() { KeyClick(Qt::Key_Minus, ModKeypad, "-"); }
    void Times() { KeyClick(Qt::Key_Asterisk, ModKeypad, "*"); }
    void Divide() { KeyClick(Qt::Key_Slash, ModKeypad, "/"); }
    void Enter() { KeyClick(Qt::Key_Return, 0, "\r"); }
    TfrmKalk* Kalk = nullptr;
};

TEST_F(Calculator, AFreshTapeHasAnEntryLineAndTheFinalResult) {
    EXPECT_EQ((std::vector<int>{-1, 4}), Kinds());
    EXPECT_EQ(0, Kalk->Grid->Row());
    EXPECT_EQ("Kalkulačka", Kalk->Caption());
    EXPECT_EQ(215, Kalk->Width());
    EXPECT_EQ(300, Kalk->Height());
    EXPECT_EQ("2", Kalk->edPDM->Text());
    EXPECT_EQ("0.00", Kalk->DisplayFormat());
    EXPECT_EQ("Smaž", Kalk->edSmaz->Caption());
}

TEST_F(Calculator, BlocksAddAndRunOnFromTheTotalAbove) {
    TypeText("5");
    Plus();
    TypeText("3");
    Enter();
    EXPECT_EQ((std::vector<std::string>{"5", "3", "8", "", ""}), Texts());
    EXPECT_EQ((std::vector<int>{-1, 0, 4, -1, 4}), Kinds());
    // Enter leaves the focus on the result, not on the new entry line below it.
    EXPECT_EQ(2, Kalk->Grid->Row());
    // An operator on the empty line after the result joins the blocks.
    Minus();
    EXPECT_EQ((std::vector<int>{-1, 0, 4, 1, 4}), Kinds());
    TypeText("2");
    Enter();
    // The second block carries on from the total above: 8 - 2 = 6, in row 4 below the 2.
    EXPECT_EQ("6", Texts()[4]);
    EXPECT_EQ(4, Kalk->Grid->Row());
}

TEST_F(Calculator, ANumberTypedAfterAResultStartsANewBlock) {
    TypeText("5");
    Plus();
    TypeText("3");
    Enter();
    TypeText("2");
    Enter();
    // No operator came before the 2, so its block starts afresh and totals 2, not 10. Closing it
    // adds another empty entry line and result, which makes seven rows.
    EXPECT_EQ((std::vector<std::string>{"5", "3", "8", "2", "2", "", ""}), Texts());
}

TEST_F(Calculator, OperatorsActInOrderFromZero) {
    struct Case {
        const char* Name;
        std::vector<std::string> Steps;  // numbers and the keypad keys
        std::string Total;
    } cases[] = {
        {"times first acts on zero", {"*", "4", "="}, "0"},
        {"no precedence", {"2", "+", "3", "*", "4", "="}, "20"},
        {"divide", {"10", "/", "4", "="}, "2,5"},
        {"subtract below zero", {"1", "-", "1,5", "="}, "-0,5"},
        {"numbers of several digits", {"12", "+", "305", "="}, "317"},
    };
    // The cases share one test, so each needs a new tape. The list is cleared between closing and
    // opening, since the lines would otherwise come back in the new window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CloseWindow();
        KalkLines().clear();
        Open();
        for (const std::string& step : c.Steps) {
            if (step == "+") {
                Plus();
            } else if (step == "-") {
                Minus();
            } else if (step == "*") {
                Times();
            } else if (step == "/") {
                Divide();
            } else if (step == "=") {
                Enter();
            } else {
                TypeText(step);
            }
        }
        const std::vector<std::string> texts = Texts();
        std::string all;
        for (const std::string& t : texts)
            all += "[" + t + "]";
        // A finished block is followed by an empty entry line and an empty result, so its total is
        // third from the end. For 2 + 3 * 4 the rows are 2, 3, 4, 20, "", "", and index 6 - 3 = 3
        // holds 20, worked out as (2 + 3) * 4.
        EXPECT_EQ(c.Total, texts[texts.size() - 3]) << all;
    }
}

TEST_F(Calculator, AnOperatorOnAFilledLineInTheMiddleOnlyRecalculates) {
    TypeText("5");
    Plus();
    TypeText("3");
    Enter();
    Kalk->Grid->FocusCell(1, 0, true);
    testkit::ProcessEvents();
    Plus();
    // The tape had five lines after Enter; a sixth would mean that the operator had inserted one.
    EXPECT_EQ(5u, KalkLines().size());
}

TEST_F(Calculator, AnInvalidNumberShowsItsBoxAndKeepsTheTotals) {
    TypeText("5");
    Plus();
    TypeText("3");
    Enter();
    Kalk->Grid->FocusCell(1, 0, true);
    // The bad text is put straight into the cell; it is the Down key, by leaving the line, that
    // sets off the check.
    Kalk->Grid->SetCells(1, 0, "x5");
    testkit::DialogRecorder boxes;
    KeyClick(Qt::Key_Down);
    // The number column refuses the text too (its bubble, whose text this
    // program's catalogue lacks); the calculator's own box says why.
    const auto& shown = boxes.Boxes();
    const auto own = std::find_if(shown.begin(), shown.end(), [](const auto& box) {
        return box.Text == "Neplatná číselná hodnota \"x5\"";
    });
    // This has to be an ASSERT, because the next line dereferences the iterator.
    ASSERT_NE(own, shown.end());
    EXPECT_EQ(TMsgDlgType::mtError, own->Kind);
    EXPECT_EQ("8", Texts()[2]);
}

TEST_F(Calculator, DivisionByZeroIsShownAndTheWindowStays) {
    TypeText("5");
    Divide();
    TypeText("0");
    // The recorder must exist before Enter, which is the key that brings up the box.
    testkit::DialogRecorder boxes;
    Enter();
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_NE(std::string::npos, boxes.Boxes()[0].Text.find("division by zero")) << boxes.Boxes()[0].Text;
    // The result line keeps its text and no line was added.
    EXPECT_EQ((std::vector<std::string>{"5", "0", "5"}), Texts());
    // The box took the activation: the calculator did not close under it.
    ASSERT_EQ(Kalk, TFrmBase::FindCalculatorForm());
}

TEST_F(Calculator, DecimalPlacesSetTheFormat) {
    struct Case {
        const char* Text;
        std::string Format;
        bool Box;
        std::string Edit;
    } cases[] = {
        {"0", "0", false, "0"},
        {"3", "0.000", false, "3"},
        {"12", "0.000000000000", false, "12"},
        {"13", "0.00", true, "2"},
        {"-1", "0.00", true, "2"},
        {"", "", false, ""},
    };
    // The cases run in order in one window. As 13 comes right after 12, the expected 2 shows that
    // a number out of range falls back to 2 and not to the previous value. An empty text is
    // accepted without a box and gives an empty format.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        testkit::DialogRecorder boxes;
        Kalk->edPDM->SetText(c.Text);
        EXPECT_EQ(c.Format, Kalk->DisplayFormat());
        EXPECT_EQ(c.Edit, Kalk->edPDM->Text());
        ASSERT_EQ(c.Box ? 1u : 0u, boxes.Boxes().size());
        if (c.Box) {
            EXPECT_EQ("Poč. des. míst musí být nastaven v rozsahu 0 až 12.", boxes.Boxes()[0].Text);
        }
    }
    // A text that is no number changes nothing.
    Kalk->edPDM->SetText("4");
    Kalk->edPDM->SetText("x");
    EXPECT_EQ("0.0000", Kalk->DisplayFormat());
}

TEST_F(Calculator, TheDataColumnShowsNumbersWithTheDecimalPlaces) {
    ASSERT_EQ(TActionCode::acKalkSum, Kalk->GridKalk->ActionCode());
    Kalk->edPDM->SetText("2");
    const struct Case {
        const char* Typed;
        const char* Shown;
    } cases[] = {{"5", "5,00"}, {"1,5", "1,50"}, {"123", "123,00"}, {"-0,125", "-0,13"}};
    // The value -0,125 lies exactly halfway between two results and must round away from zero, to
    // -0,13.
    for (const Case& c : cases) {
        Kalk->Grid->SetCells(Kalk->GridKalk->GridCol(), 0, c.Typed);
        // The column's own formatting, then the calculator's, as a paint does.
        std::string shown = Kalk->GridKalk->GetCellDisplayText(0);
        TAlignment alignment = taLeftJustify;
        // The handler takes the text by reference and rewrites it, so shown holds the calculator's
        // formatting after the call.
        Kalk->Grid->OnBeforeWriteText(Kalk->Grid, shown, TRect{}, Kalk->GridKalk->GridCol(), 0, nullptr, alignment);
        EXPECT_EQ(c.Shown, shown) << c.Typed;
    }
}

TEST_F(Calculator, TheDecimalPlacesEditIsOfItsColumnKind) {
    ASSERT_EQ(TActionCode::acPDM, Kalk->edPDM->ActionCode());
    TActionCodeInfo info;
    ASSERT_TRUE(GetActionCodeInfo(TActionCode::acPDM, info));
    // The expected characters are looked up from the action code, so the test follows the table if
    // that kind is redefined.
    EXPECT_EQ(info.CharClass, Kalk->edPDM->InputKind) << "the edit takes its kind's characters";
    EXPECT_EQ(2, Kalk->edPDM->MaxLength()) << "room for 12 places";
}

TEST_F(Calculator, TheTapeAndTheDecimalPlacesSurviveReopening) {
    TypeText("5");
    Plus();
    TypeText("3");
    Enter();
    Kalk->edPDM->SetText("4");
    const std::vector<std::string> before = Texts();
    CloseWindow();
    // Read after closing, so the value must have reached the configuration and not just the edit.
    EXPECT_EQ(4, Config()->Param(&IDG220, 382, "", 0, "", "").GetAsInteger());
    ASSERT_EQ(5u, KalkLines().size());
    // Index 2 is the 8, where Enter left the focus. This flag carries the position over to the
    // next window, which must open on row 2.
    EXPECT_TRUE(KalkLines()[2].Current);
    Open();
    EXPECT_EQ(before, Texts());
    EXPECT_EQ((std::vector<int>{-1, 0, 4, -1, 4}), Kinds());
    EXPECT_EQ(2, Kalk->Grid->Row());
    EXPECT_EQ("4", Kalk->edPDM->Text());
    // F8 starts a new tape, and Smaž too; typing goes on in it.
    KeyClick(Qt::Key_F8);
    EXPECT_EQ((std::vector<int>{-1, 4}), Kinds());
    EXPECT_EQ((std::vector<std::string>{"", ""}), Texts());
    // The 42 is not confirmed with Enter, so the button must also drop a number still being typed.
    TypeText("42");
    Kalk->edSmaz->Click();
    EXPECT_EQ((std::vector<std::string>{"", ""}), Texts());
    // Nothing sets the focus again after the click, so the grid itself must be ready to take these
    // keys.
    TypeText("17");
    Enter();
    EXPECT_EQ((std::vector<std::string>{"17", "17", "", ""}), Texts());
}

TEST_F(Calculator, EscClosesAndFreesTheWindow) {
    KeyClick(Qt::Key_Escape);
    testkit::ProcessEvents();
    EXPECT_EQ(nullptr, TFrmBase::FindCalculatorForm());
    // The window has freed itself, and TearDown must not free it again.
    Kalk = nullptr;
}

TEST_F(Calculator, ExportWritesTheCurrentLineIntoTheTargetEdit) {
    // Another window that becomes active closes the calculator: the target first.
    CloseWindow();
    TUniquePtr<TForm> target(Create<TForm>(nullptr));
    auto* edit = Create<TEdit>(target.get());
    edit->SetParent(target.get());
    target->SetActiveControl(edit);
    testkit::ShowActive(target.get());
    Open();
    TypeText("5");
    Plus();
    TypeText("3");
    Enter();
    // Open activated the calculator before the target was set, so FormActivate is called by hand
    // to run once more with the target in place.
    KalkTargetForm = target.get();
    Kalk->FormActivate(Kalk);
    Kalk->btnExport->Click();
    // The target form is destroyed at the end of this test, and the global pointer must not
    // outlast it.
    KalkTargetForm = nullptr;
    EXPECT_EQ("8", edit->Text());
    EXPECT_TRUE(edit->Modified());
    // A read-only edit takes nothing.
    edit->SetText("");
    edit->SetReadOnly(true);
    Kalk->btnExport->Click();
    EXPECT_EQ("", edit->Text());
}

}  // namespace

namespace {

// Whether any pixel of the rectangle (in the form's client area) has the colour.
bool HasColour(TBitmap& Image, const TRect& R, TColor Colour) {
    // Right and Bottom are exclusive. The colour must match exactly, so blended pixels at the edge
    // of a glyph do not count, but a single full one is enough.
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (Image.Canvas()->Pixel(x, y) == Colour)
                return true;
    return false;
}

TEST_F(Calculator, ScreenshotShowsTheMarksAndTheRedResult) {
    TypeText("5");
    Plus();
    TypeText("3");
    Enter();
    // Moves the focus from the result in row 2 to the empty line below, so none of the cells
    // checked here is the focused one.
    KeyClick(Qt::Key_Down);
    testkit::ProcessEvents();
    auto image = Kalk->GetFormImage();
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        image->SaveToFile(std::string(dir) + "/kalk.png");
    const TPoint client = Kalk->ClientToScreen({0, 0});
    // CellRect is relative to the grid and the image to the form's client area, so the corner is
    // converted through screen coordinates. With the grid at (8, 40) in the form, a cell at (20,
    // 18) in the grid is found at (28, 58) in the image.
    auto cell = [&](int ACol, int ARow) {
        TRect r = Kalk->Grid->CellRect(ACol, ARow);
        const TPoint at = Kalk->Grid->ClientToScreen({r.Left, r.Top});
        return Bounds(at.X - client.X, at.Y - client.Y, r.Width(), r.Height());
    };
    // The + mark beside the 3, the = mark beside the 8, none beside the 5.
    EXPECT_FALSE(HasColour(*image, cell(0, 0), clBlack));
    EXPECT_TRUE(HasColour(*image, cell(0, 1), clBlack));
    EXPECT_TRUE(HasColour(*image, cell(0, 2), clBlack));
    // The result is written in red, the numbers in black.
    EXPECT_TRUE(HasColour(*image, cell(1, 2), clRed));
    EXPECT_FALSE(HasColour(*image, cell(1, 1), clRed));
}

}  // namespace
