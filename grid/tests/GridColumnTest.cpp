// The grid column: the binding to a column kind, display formats, moving,
// renaming, the read-only state and the typed reads of its cells.
#include "ColumnsTestKit.h"
#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gridkit::ColumnsForm;

// Fixture with an empty form: each test lays out the columns it needs before it asks the grid for
// one. Dialogs records the message boxes, so a test can check both that a box was shown and that
// none was.
class GridColumn : public ::testing::Test {
protected:
    ColumnsForm F;
    TColumnsGrid* Grid = F.Grid;
    testkit::DialogRecorder Dialogs;
};

// Lays out one field at a time and compares the column with the dictionary entry of its kind. The
// field is matched without regard to case, so "ad" and "AD" give the same kind, and a field of no
// kind becomes acUnknown with the title "Unknown".
TEST_F(GridColumn, AFieldOfAKindIsBoundToItAsTheDictionaryDescribesIt) {
    struct Case {
        const char* Field;
        TActionCode Kind;
    };
    const Case Cases[] = {
        {"AD", TActionCode::acAD},
        {"ad", TActionCode::acAD},
        {"DUDM", TActionCode::acDUDM},
        {"NO_SUCH_KIND_X", TActionCode::acUnknown},
    };
    for (const Case& C : Cases) {
        // A form of its own for each case, so the column under test is always the one with index
        // 0.
        ColumnsForm G;
        G.Lay({C.Field});
        TGridGColumn* Column = G.Grid->GetColumn(0);
        ASSERT_NE(Column, nullptr) << C.Field;
        EXPECT_EQ(Column->ActionCode(), C.Kind) << C.Field;
        EXPECT_EQ(Column->Name(), std::string("gr") + C.Field);
        EXPECT_EQ(Column->TitleColor(), clNavy) << C.Field;
        EXPECT_EQ(Column->DisplayWidth(), G.Grid->DefaultColWidth()) << C.Field;
        EXPECT_TRUE(Column->AdjustDisplayText && Column->Configure) << C.Field;
        TActionCodeInfo Info;
        // GetActionCodeInfo also fills Info, so it has to run before the comparisons below. The
        // unknown kind skips them even if the dictionary has an entry for it.
        if (!GetActionCodeInfo(C.Kind, Info) || C.Kind == TActionCode::acUnknown) {
            EXPECT_EQ(Column->Title(), "Unknown") << C.Field;
            continue;
        }
        EXPECT_EQ(Column->FieldName, Info.FieldName) << C.Field;
        EXPECT_EQ(Column->Title(), Info.Title) << C.Field;
        EXPECT_EQ(Column->DataKind, Info.DataType) << C.Field;
        EXPECT_EQ(Column->InputKind, Info.CharClass) << C.Field;
        EXPECT_EQ(Column->CharCase, Info.CharCase) << C.Field;
        EXPECT_EQ(Column->MaxLength, Info.MaxLength) << C.Field << ": the dictionary's length, set after the format";
        EXPECT_EQ(Column->DisplayFormat(), Info.DisplayFormat) << C.Field;
        EXPECT_EQ(Column->HasCodeList, Info.HasCodeList) << C.Field;
        EXPECT_EQ(Column->CodeListCaption, Info.Description) << C.Field;
        // Row 0 holds the titles, and the first column of data comes right after the fixed ones.
        EXPECT_EQ(G.Grid->GetCells(G.Grid->FixedCols(), 0), Info.Title) << C.Field << ": the title cell";
    }
    EXPECT_TRUE(Dialogs.Boxes().empty()) << "a field of no kind is told nothing";
}

TEST_F(GridColumn, AKindTheDictionaryDoesNotKnowIsToldAndChangesNothing) {
    F.Lay({"AD"});
    TGridGColumn* Column = Grid->GetColumn(0);
    const std::string Title = Column->Title();
    // A value past the end of the enumeration, so no dictionary entry can match it. The column
    // must keep its former kind and title.
    Column->SetActionCode(static_cast<TActionCode>(ActionCodeCount + 7));
    ASSERT_EQ(Dialogs.Boxes().size(), 1u);
    const std::string Text = Dialogs.Boxes()[0].Text;
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(Text.rfind("Hodnota grAD.ActionCode  - nenalezena !\n\rJe nutné ji zapsat do souboru:\n\r", 0), 0u)
        << Text;
    EXPECT_EQ(Column->ActionCode(), TActionCode::acAD);
    EXPECT_EQ(Column->Title(), Title);

    int Setups = 0;
    // Counts the requests for a code-list lookup; a call that returns early on an unchanged kind
    // makes none.
    SetCodeListLookupMaker([&](TComponent*, bool) -> TCodeListLookup* {
        ++Setups;
        return nullptr;
    });
    Column->SetActionCode(TActionCode::acAD);
    EXPECT_EQ(Setups, 0) << "the same kind again does nothing, not even the code-list set-up";
    // The maker is set for the whole program and refers to the local counter, so it must be taken
    // away before the test ends.
    SetCodeListLookupMaker({});
}

// A text that cannot be read as the column's type comes back unchanged, as "abc" does for an
// integer and "35.3.2024" for a date. Numbers are read and written with a decimal comma, though
// the format has a point: "1,5" through "0.000" gives "1,500".
TEST_F(GridColumn, ValuesAreFormattedByTheColumnsType) {
    struct Case {
        const char* Name;
        TDataType Kind;
        const char* Format;
        const char* Text;
        const char* Expected;
    };
    const Case Cases[] = {
        {"integer", dtInteger, "#0.00", "12", "12,00"},
        {"integer that is no number", dtInteger, "#0.00", "abc", "abc"},
        {"float", dtFloat, "0.000", "1,5", "1,500"},
        {"float too big for an integer", dtSmallint, "0", "99999999999", "99999999999"},
        {"date", dtDate, "dd.mm.yyyy", "5.3.2024", "05.03.2024"},
        {"date that is none", dtDate, "dd.mm.yyyy", "35.3.2024", "35.3.2024"},
        {"date and time", dtDateTime, "yyyy-mm-dd hh:nn", "5.3.2024 7:08:09", "2024-03-05 07:08"},
        {"time", dtTime, "hh:nn", "7:08:09", "07:08"},
        {"no format", dtInteger, "", "12", "12"},
        {"no text", dtInteger, "#0.00", "", ""},
        {"a kind without formatting", dtBoolean, "0", "A", "A"},
        {"text through its mask", dtString, "999-999", "123456", "123-456"},
    };
    F.Lay({"A"});
    TGridGColumn* Column = Grid->GetColumn(0);
    for (const Case& C : Cases) {
        // The format is an argument of FormatValue, so one column serves all the cases and only
        // its type changes.
        Column->DataKind = C.Kind;
        EXPECT_EQ(Column->FormatValue(C.Format, C.Text), C.Expected) << C.Name;
    }
}

// A date or time column with no length takes 10, the length of "dd.mm.yyyy". A length already set,
// such as 6, is kept, and a text column stays at 0.
TEST_F(GridColumn, ADateFormatGivesTheEditorItsLength) {
    struct Case {
        const char* Name;
        TDataType Kind;
        int MaxLength;
        int Expected;
    };
    const Case Cases[] = {
        {"date without a length", dtDate, 0, 10},
        {"time without a length", dtTime, 0, 10},
        {"date with a length", dtDate, 6, 6},
        {"text", dtString, 0, 0},
    };
    for (const Case& C : Cases) {
        ColumnsForm G;
        G.Lay({"A"});
        TGridGColumn* Column = G.Grid->GetColumn(0);
        Column->DataKind = C.Kind;
        // Set before the format, because SetDisplayFormat decides by the length it finds.
        Column->MaxLength = C.MaxLength;
        int Told = 0;
        Column->OnChangeDisplayFormat = [&](TObject*) { ++Told; };
        Column->SetDisplayFormat("dd.mm.yyyy");
        EXPECT_EQ(Column->MaxLength, C.Expected) << C.Name;
        EXPECT_EQ(Told, 1) << C.Name;
    }
}

TEST_F(GridColumn, MovingAColumnChecksTheVisibleRange) {
    F.Lay({"A", "B", "C"});
    Grid->SnapshotColumnOrder();
    TGridGColumn* A = Grid->GetColumn(0);
    TGridGColumn* C = Grid->GetColumn(2);
    std::vector<std::string> Told;
    Grid->OnChangeColumnIndex = [&](TObject*, TGridGColumn* Column) { Told.push_back(Column->FieldName); };
    // Three visible columns allow the positions 0 to 2, so both 5 and -1 are refused with the same
    // error.
    EXPECT_EQ(testkit::ErrorCode([&] { A->SetIndex(5); }), 24098) << "past the visible columns";
    EXPECT_EQ(testkit::ErrorCode([&] { A->SetIndex(-1); }), 24098);
    // Hiding C leaves two visible columns, so position 1 is now the last one and still open to A.
    C->SetVisible(false);
    EXPECT_EQ(testkit::ErrorCode([&] { C->SetIndex(0); }), 24098) << "a hidden column";
    // Refused moves fire no event, so the single entry expected at the end comes from the one move
    // that succeeds.
    EXPECT_TRUE(Told.empty());

    A->SetIndex(1);
    EXPECT_EQ(A->Index(), 1);
    EXPECT_EQ(Grid->GetColumn(1)->FieldName, "A");
    EXPECT_EQ(Grid->GetCells(Grid->FixedCols() + 1, 0), A->Title());
    EXPECT_EQ(Told, (std::vector<std::string>{"A"}));
}

TEST_F(GridColumn, ARenamedColumnRenamesItsEntryInTheList) {
    F.Lay({"A", "X"});
    TGridGColumn* A = Grid->GetColumn(0);
    // The field is the name without its "gr" prefix: "grB" renames both the list entry and
    // FieldName to "B".
    A->SetName("grB");
    EXPECT_EQ(F.Names(), (std::vector<std::string>{"B", "X"}));
    EXPECT_EQ(A->FieldName, "B");

    // A column whose field is in no entry of the list.
    auto* Stray = Create<TGridGColumn>(F.Host.Form.get());
    // The first naming happens with Renaming raised and before a grid is attached, and must pass
    // without an error. Only the second one meets a grid whose list has no entry for the column.
    Stray->Renaming = true;
    Stray->SetName("grQ");
    Stray->Renaming = false;
    Stray->SetStringGrid_(Grid);
    try {
        Stray->SetName("grR");
        // Reached only when SetName throws nothing; without it that outcome would slip past the
        // checks in the handler.
        ADD_FAILURE() << "no error";
    } catch (const EKel& E) {
        // Stops before the two entries are indexed if there are fewer.
        ASSERT_EQ(E.Entries.size(), 2u);
        EXPECT_EQ(E.Entries[0].Code, 24104);
        EXPECT_EQ(E.Entries[1].Code, 24105);
    }
    // The error comes after the component has taken its name, and nothing puts the old one back;
    // the list of entries is untouched.
    EXPECT_EQ(Stray->Name(), "grR") << "the component keeps its new name";
    EXPECT_EQ(F.Names(), (std::vector<std::string>{"B", "X"}));
}

// The codes are those of the three typed reads, with 0 for a read that succeeds. An empty cell can
// be read as any of the three types without an error, and "1,5" is a number but neither an integer
// nor a date.
TEST_F(GridColumn, TypedReadsOfACellKeepTheConversionErrorApart) {
    F.Lay({"A"});
    F.Fill(1);
    TGridGColumn* A = Grid->GetColumn(0);
    struct Case {
        const char* Text;
        int IntegerCode;
        int FloatCode;
        int DateCode;
    };
    const Case Cases[] = {
        {"", 0, 0, 0},
        {"12", 0, 0, 24307},
        {"1,5", 24029, 0, 24307},
        {"x", 24029, 24027, 24307},
        {"5.3.2024", 24029, 24027, 0},
    };
    for (const Case& C : Cases) {
        Grid->SetCells(1, 1, C.Text);
        EXPECT_EQ(testkit::ErrorCode([&] { A->GetCellAsInteger(1); }), C.IntegerCode) << C.Text;
        EXPECT_EQ(testkit::ErrorCode([&] { A->GetCellAsFloat(1); }), C.FloatCode) << C.Text;
        EXPECT_EQ(testkit::ErrorCode([&] { A->GetCellAsDate(1); }), C.DateCode) << C.Text;
    }
    Grid->SetCells(1, 1, "12");
    EXPECT_EQ(A->GetCellAsInteger(1), 12);
    Grid->SetCells(1, 1, "1,5");
    EXPECT_DOUBLE_EQ(A->GetCellAsFloat(1), 1.5);
    Grid->SetCells(1, 1, "x");
    try {
        // The table above has already shown that "x" fails here with 24029; this looks at how many
        // entries the error carries.
        A->GetCellAsInteger(1);
    } catch (const EKel& E) {
        EXPECT_EQ(E.Entries.size(), 2u) << "the conversion error is kept as the cause";
    }
}

TEST_F(GridColumn, AssignedColumnsAreAppendedToTheList) {
    F.Lay({"A"});
    // Built apart from the grid, with positions 0 and 1 taken from the size of the vector as it
    // grows.
    std::vector<TGridGColumn*> Columns;
    for (const char* Field : {"P", "Q"})
        Columns.push_back(TGridGColumn::CreateForGrid(F.Host.Form.get(), Grid, Field, static_cast<int>(Columns.size())));
    Grid->AssignColumns(Columns);
    EXPECT_EQ(F.Names(), (std::vector<std::string>{"A", "P", "Q"}));
    // The grid counts only the two assigned columns, although the list still holds the entry of A
    // before them.
    EXPECT_EQ(Grid->ColumnCount(), 2);
    EXPECT_EQ(Grid->GetCells(Grid->FixedCols() + 1, 0), "Unknown");
    Columns[1]->Free();
    EXPECT_EQ(Grid->ColumnCount(), 1) << "a freed column leaves the grid";
}

TEST_F(GridColumn, TheTitleFollowsTheAlignment) {
    F.Lay({"A"});
    TGridGColumn* A = Grid->GetColumn(0);
    // Only the column's alignment is set; the title's must change with it.
    A->SetAlignment(taRightJustify);
    EXPECT_EQ(A->TitleAlignment, taRightJustify);
}

// SetReadOnlyByConfig drives both ReadOnly and the editor. While the layout holds the column
// read-only, ReleaseReadOnly has no effect and fires no event, so the count goes from 1 to 2 only
// when the layout lets go.
TEST_F(GridColumn, TheLayoutsReadOnlyStateHidesAndShowsTheEditor) {
    F.Lay({"A", "B"});
    F.Fill(2);
    F.StartEditing();
    // The editor has to be open on column A, since it is the current column's state that hides or
    // shows it.
    gridkit::EditCell(Grid, 1, 1, "A1");
    TGridGColumn* A = Grid->GetColumn(0);
    int Told = 0;
    A->OnChangeReadOnly = [&](TObject*) { ++Told; };
    A->SetReadOnlyByConfig(true);
    EXPECT_TRUE(A->ReadOnly && A->ReadOnlyByConfig);
    EXPECT_FALSE(Grid->EditorMode()) << "a read-only current column hides the editor";
    A->ReleaseReadOnly();
    EXPECT_TRUE(A->ReadOnly) << "the layout's read-only state stays";
    EXPECT_EQ(Told, 1) << "and fires nothing";
    A->SetReadOnlyByConfig(false);
    EXPECT_TRUE(Grid->EditorMode()) << "the focused grid shows its editor again";
    EXPECT_EQ(Told, 2);
}

}  // namespace
