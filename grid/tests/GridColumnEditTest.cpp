// The grid column while a cell is edited: what may be typed by value type,
// what typing completes, and the checks of a value with their bubbles,
// beeps and events. Typing goes through real key events.
#include "ColumnsTestKit.h"
#include "DialogRecorder.h"

#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gridkit::ColumnsForm;

// Fixture for tests on one edited column: the constructor lays out columns A and B over two data
// rows, starts editing and keeps column A for the tests. Edit puts a text in the cell at column 1,
// row 1 and opens its editor, so grid column 1 is the column with index 0. Probes gathers bubbles
// and beeps from the checks.
class ColumnEditing : public ::testing::Test {
protected:
    ColumnEditing() {
        F.Lay({"A", "B"});
        F.Fill(2);
        F.StartEditing();
        A = Grid->GetColumn(0);
    }
    // The editor opened on column A of row 1 with the text.
    void Edit(const std::string& Text) { gridkit::EditCell(Grid, 1, 1, Text); }
    // Stays declared before Grid, because members are initialised in this order and Grid is read
    // from F.
    ColumnsForm F;
    TColumnsGrid* Grid = F.Grid;
    TGridGColumn* A = nullptr;
    gridkit::RefusalProbes Probes;
    testkit::DialogRecorder Dialogs;
};

// AcceptsKey takes the character by reference, so it gives two answers: whether the key is taken
// and what it turns into. A point typed into a float comes out as a comma, while a refused key is
// left as it was.
TEST_F(ColumnEditing, TheValueTypeFiltersTypedCharacters) {
    struct Case {
        const char* Name;
        TDataType Kind;
        char Key;
        bool Accepted;
        char Becomes;
    };
    const Case Cases[] = {
        {"integer: comma", dtInteger, ',', false, ','},
        {"integer: letter", dtInteger, 'x', false, 'x'},
        {"integer: minus", dtInteger, '-', true, '-'},
        {"integer: digit", dtSmallint, '7', true, '7'},
        {"float: point", dtFloat, '.', true, ','},
        {"float: comma", dtDecimal, ',', true, ','},
        {"float: exponent", dtFloat, 'e', true, 'e'},
        {"float: letter", dtFloat, 'x', false, 'x'},
        {"text: anything", dtString, 'x', true, 'x'},
        {"date: anything", dtDate, 'x', true, 'x'},
    };
    for (const Case& C : Cases) {
        A->DataKind = C.Kind;
        // A copy, since the call may rewrite the character and the table is const.
        char Key = C.Key;
        EXPECT_EQ(A->AcceptsKey(Key), C.Accepted) << C.Name;
        EXPECT_EQ(Key, C.Becomes) << C.Name;
    }
    // The same typed into the editor.
    A->DataKind = dtFloat;
    Edit("");
    // Typed key by key: the point is stored as a comma and the x is dropped, which leaves "12,5".
    gridkit::TypeText("12.5x");
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "12,5");
}

TEST_F(ColumnEditing, TypingCompletesSlashedNumbersAndLeavesTheMiddleOfADate) {
    A->SetActionCode(TActionCode::acRC);
    // The rest depends on this kind of input, so the test stops here if the action code gives
    // another.
    ASSERT_EQ(A->InputKind, 24);
    Edit("123456");
    // The seventh digit after six brings in the slash by itself: "123456" and 7 give "123456/7",
    // in the editor and in the cell alike.
    gridkit::TypeText("7");
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "123456/7");
    EXPECT_EQ(Grid->GetCells(1, 1), "123456/7");
    Edit("12345/6");
    gridkit::TypeText("7");
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "12345/67") << "a text with a slash is not changed";

    A->SetActionCode(TActionCode::acDUDM);
    int Changes = 0;
    A->OnChange = [&](TObject*) { ++Changes; };
    Edit("05.03.2024");
    // The caret stands after the day, and "051.03.2024" is the text as it would be with a 1 typed
    // there.
    Grid->InplaceEditor()->SetSelStart(2);
    EXPECT_FALSE(A->EditTextStep("051.03.2024"));
    EXPECT_EQ(Changes, 0) << "typing in the middle of a date fires nothing";
    // With the caret at the end, the step returns true and fires OnChange once, so the running
    // count goes from 0 to 1.
    Grid->InplaceEditor()->SetSelStart(static_cast<int>(Grid->InplaceEditor()->Text().size()));
    EXPECT_TRUE(A->EditTextStep("05.03.2024"));
    EXPECT_EQ(Changes, 1);
}

// Each case sets the column's rules and hands a text straight to ValidateCellText. A refusal is
// told by a bubble, whose number names the reason: 1 for a missing value, 2 for a number, 3 for a
// date, 4 for a time, 5 for a slashed number. A year out of range beeps instead.
TEST_F(ColumnEditing, AValueIsCheckedByItsKindsRules) {
    struct Case {
        const char* Name;
        TDataType Kind;
        Byte InputKind;
        bool Required;
        bool ReadOnly;
        const char* Text;
        bool Valid;
        std::vector<int> Bubbles;
        int Beeps;
    };
    const Case Cases[] = {
        {"required and empty", dtString, 0, true, false, "", false, {1}, 0},
        {"required, read-only", dtString, 0, true, true, "", true, {}, 0},
        {"required and filled", dtString, 0, true, false, "x", true, {}, 0},
        {"not a number", dtInteger, 0, false, false, "1x", false, {2}, 0},
        {"a number", dtFloat, 0, false, false, "1,5", true, {}, 0},
        {"not a date", dtDate, 0, false, false, "35.13.2024", false, {3}, 0},
        {"not a time", dtTime, 0, false, false, "25:99", false, {4}, 0},
        {"year 2049", dtInteger, 18, false, false, "2049", true, {}, 0},
        {"year 1950", dtInteger, 18, false, false, "1950", false, {}, 1},
        {"slashed number of five digits", dtString, 24, false, false, "12345", false, {5}, 0},
        {"six digits", dtString, 24, false, false, "123456", true, {}, 0},
        {"six digits, slash, more", dtString, 24, false, false, "123456/78", true, {}, 0},
        {"seven digits", dtString, 24, false, false, "1234567", false, {5}, 0},
    };
    Edit("");
    for (const Case& C : Cases) {
        A->DataKind = C.Kind;
        A->InputKind = C.InputKind;
        A->Required = C.Required;
        A->ReadOnly = C.ReadOnly;
        // The probes add up over calls, so both are reset before each check.
        Probes.Bubbles.clear();
        Probes.Beeps = 0;
        // Starts as the opposite of the expected answer, so a check that never sets the flag fails
        // the case.
        bool Valid = !C.Valid;
        A->ValidateCellText(C.Text, Valid);
        EXPECT_EQ(Valid, C.Valid) << C.Name;
        EXPECT_EQ(Probes.Bubbles, C.Bubbles) << C.Name;
        EXPECT_EQ(Probes.Beeps, C.Beeps) << C.Name;
    }
}

TEST_F(ColumnEditing, BlanksAreTrimmedInTheCellExceptForFreeText) {
    struct Case {
        const char* Name;
        Byte InputKind;
        const char* Expected;
    };
    const Case Cases[] = {
        {"free text", 0, "  AB "},
        {"kind 11", 11, "  AB "},
        {"kind 19", 19, "  AB "},
        {"codes", 9, "AB"},
    };
    for (const Case& C : Cases) {
        // Written anew in each round, because a check may replace the cell's text with the trimmed
        // one.
        Edit("  AB ");
        // Raised beforehand, so that a check which clears the flag while writing the cell would be
        // noticed.
        Grid->InplaceEditor()->SetModified(true);
        A->InputKind = C.InputKind;
        EXPECT_TRUE(A->ValidateValue("  AB ")) << C.Name;
        EXPECT_EQ(Grid->GetCells(1, 1), C.Expected) << C.Name;
        EXPECT_TRUE(Grid->InplaceEditor()->Modified()) << C.Name << ": the editor's flag is kept";
    }
}

TEST_F(ColumnEditing, TheValidationEventsTellAChangedValue) {
    std::vector<std::string> Events;
    // Refusing "no" through Res must also hold back OnValidateOk, which is why three checks give
    // five events and not six. Only "old", the text the cell was opened with, is reported as
    // unchanged.
    A->OnValidate = [&](TObject*, std::string Text, bool Validating, bool& Res) {
        Events.push_back("validate " + Text + (Validating ? " changed" : " same"));
        Res = Text != "no";
    };
    A->OnValidateOk = [&](std::string Text, bool Validating) {
        Events.push_back("ok " + Text + (Validating ? " changed" : " same"));
    };
    Edit("old");
    bool Valid = false;
    A->ValidateCellText("old", Valid);
    EXPECT_TRUE(Valid);
    A->ValidateCellText("new", Valid);
    EXPECT_TRUE(Valid);
    A->ValidateCellText("no", Valid);
    EXPECT_FALSE(Valid);
    EXPECT_EQ(Events, (std::vector<std::string>{"validate old same", "ok old same", "validate new changed",
                                                "ok new changed", "validate no changed"}));
}

// The same check reached by keyboard: the Right key leaves the cell only once the required value
// is filled.
TEST_F(ColumnEditing, LeavingTheCellRunsTheColumnsCheck) {
    A->Required = true;
    Edit("");
    gridkit::KeyClick(Qt::Key_Right);
    EXPECT_EQ(Grid->Col(), 1) << "an empty required value keeps the cell";
    EXPECT_EQ(Probes.Bubbles, (std::vector<int>{1}));
    gridkit::TypeText("x");
    gridkit::KeyClick(Qt::Key_Right);
    EXPECT_EQ(Grid->Col(), 2);
}

TEST_F(ColumnEditing, F5WithoutACodeListOrWithCtrlIsLeftAlone) {
    struct Case {
        const char* Name;
        TShiftState Shift;
    };
    const Case Cases[] = {{"F5", TShiftState()}, {"Ctrl+F5", TShiftState{ssCtrl}}};
    Edit("x");
    for (const Case& C : Cases) {
        // Passed by reference, so a handler that consumed the key could change it; a value still
        // equal to VK_F5 shows that it was passed on.
        Word Key = VK_F5;
        A->EditorKeyDown(Key, C.Shift, "x");
        EXPECT_EQ(Key, VK_F5) << C.Name;
    }
}

}  // namespace
