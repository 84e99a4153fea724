// The columns grid's model: construction, the column objects behind
// ListColumn, lookup, visibility, moved columns, fixed counts, its cell
// store and the messages it answers for its current column.
#include "ColumnsTestKit.h"
#include "KelErrorCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gridkit::ColumnsForm;
using Names = std::vector<std::string>;

// Checks what the columns grid holds, by laying out field names, changing columns, rows or cells
// through the grid's calls, and reading the result back. The column objects belong to the form,
// carry the grid's name as a prefix to their field name, and stand in a list whose index is one
// below the grid column, because the indicator takes column 0. Several tests compare pointers,
// since a column must stay the same object while it is hidden, renamed or laid out again. Tests
// that need another starting state build a form of their own.
class ColumnsModel : public ::testing::Test {
protected:
    ColumnsForm F;
    TColumnsGrid* Grid = F.Grid;
};

TEST_F(ColumnsModel, ANewGridIsEmptyWithANarrowIndicatorColumnAndOneMarkImage) {
    EXPECT_EQ(Grid->FixColWidth(), 11);
    EXPECT_EQ(Grid->GetColWidths(0), 11);
    EXPECT_TRUE(Grid->Empty());
    EXPECT_EQ(Grid->ListColumn()->Count(), 0);
    EXPECT_EQ(Grid->ColumnCount(), 0);
    ASSERT_NE(Grid->DefaultMarkImages(), nullptr);
    EXPECT_EQ(Grid->DefaultMarkImages()->Count(), 1);
    EXPECT_EQ(Grid->DefaultMarkImages()->Width(), 6);
    EXPECT_EQ(Grid->DefaultMarkImages()->Height(), 11);
    // The same width again changes nothing; a grid without fixed columns only stores it.
    Grid->SetColWidths(0, 30);
    Grid->SetFixColWidth(11);
    EXPECT_EQ(Grid->GetColWidths(0), 30);
    Grid->SetFixedCols(0);
    Grid->SetFixColWidth(20);
    EXPECT_EQ(Grid->FixColWidth(), 20);
}

TEST_F(ColumnsModel, AssigningTheListKeepsTheColumnsOfNamesThatStayAndFreesTheOthers) {
    F.Lay({"A", "B"});
    TGridGColumn* B = Grid->FindColumn("B");
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Name(), "grB");
    EXPECT_EQ(B->Owner(), F.Host.Form.get()) << "the form owns the columns";
    F.Lay({"B", "C"});
    // The pointer is compared, not just the name: B must be the same object as before, while A,
    // which left the list, is gone from the form.
    EXPECT_EQ(Grid->FindColumn("B"), B);
    EXPECT_EQ(F.Host.Form->FindComponent("grA"), nullptr);
    ASSERT_EQ(Grid->ColumnCount(), 2);
    EXPECT_EQ(Grid->GetColumn(0), B);
    EXPECT_EQ(Grid->GetColumn(1)->FieldName, "C");
    EXPECT_EQ(Grid->GetColumn(0)->Index(), 0);
    EXPECT_EQ(Grid->GetColumn(1)->Index(), 1);
    EXPECT_EQ(Grid->LastCreatedColumn(), Grid->GetColumn(1));
    // Two data columns and the indicator column.
    EXPECT_EQ(Grid->ColCount(), 3);
    EXPECT_EQ(Grid->GetCells(1, 0), "Unknown") << "the titles stand in row 0";
    // The grid's own list again does nothing.
    Grid->SetListColumn(Grid->ListColumn());
    EXPECT_EQ(Grid->GetColumn(0), B);
}

TEST_F(ColumnsModel, FieldNamesOfAnySelectAreMadeUniqueAndNeedNoIdentifiers) {
    struct Case {
        const char* Name;
        std::initializer_list<const char*> Given;
        Names Laid;
    };
    // Empty names are dropped and a repeat gets underscores until it is unique ignoring case. In
    // the second case "a" clashes with "A" and becomes "a_"; the last "A" would clash with that as
    // "A_", so it becomes "A__".
    const Case Cases[] = {
        {"a repeat in other case and an empty name", {"NAME", "name", ""}, {"NAME", "name_"}},
        // Names differ even ignoring case, so each finds its own column.
        {"repeats and an empty name", {"A", "", "a", "A"}, {"A", "a_", "A__"}},
        {"names no identifier allows", {"COUNT(*)", "SUM(CENA)", "Název zboží"},
         {"COUNT(*)", "SUM(CENA)", "Název zboží"}},
    };
    for (const Case& C : Cases) {
        F.Lay(C.Given);
        EXPECT_EQ(F.Names(), C.Laid) << C.Name;
        ASSERT_EQ(Grid->ColumnCount(), static_cast<int>(C.Laid.size())) << C.Name;
        for (std::size_t I = 0; I < C.Laid.size(); ++I)
            EXPECT_EQ(F.Host.Form->FindComponent("gr" + C.Laid[I]), Grid->GetColumn(static_cast<int>(I)))
                << C.Name << ": " << C.Laid[I];
    }
}

TEST_F(ColumnsModel, LookupsAnswerNilOutsideTheListAndByNameRaises) {
    EXPECT_EQ(Grid->GetColumn(0), nullptr);
    F.Lay({"KOD", "NAZEV"});
    EXPECT_EQ(Grid->GetColumn(-1), nullptr);
    EXPECT_EQ(Grid->GetColumn(2), nullptr);
    EXPECT_EQ(Grid->FindColumn("nazev"), Grid->GetColumn(1));
    EXPECT_EQ(Grid->FindColumn("CENA"), nullptr);
    // FindColumn answers a missing name with null, but ColumnByName raises, so its callers need no
    // null check.
    EXPECT_EQ(testkit::ErrorCode([&] { Grid->ColumnByName("CENA"); }), 24010);
    EXPECT_EQ(Grid->ColumnAt(0), nullptr) << "the indicator column has no column";
    EXPECT_EQ(Grid->ColumnAt(2), Grid->GetColumn(1));
    // The argument is a list index, not a grid column: 1 is the last of two columns, so nothing
    // follows it.
    EXPECT_EQ(Grid->ColumnAfter(1), nullptr);
}

TEST_F(ColumnsModel, AHiddenColumnComesBackAtItsPlaceWithItsWidth) {
    F.Lay({"A", "B", "C"});
    // The widths are 40, 50 and 60, all different, so the 50 read back below can only be B's own.
    for (int I = 0; I < 3; ++I)
        Grid->GetColumn(I)->SetDisplayWidth(40 + 10 * I);
    Grid->SnapshotColumnOrder();
    TGridGColumn* B = Grid->FindColumn("B");
    B->SetVisible(false);
    // The count includes the indicator column, so hiding one of three data columns takes it from 4
    // to 3.
    EXPECT_EQ(Grid->ColCount(), 3);
    EXPECT_EQ(Grid->VisibleColumnCount(), 2);
    EXPECT_EQ(F.Names(), (Names{"A", "C", "B"})) << "the hidden column moves past the count";
    B->SetVisible(true);
    EXPECT_EQ(Grid->ColCount(), 4);
    EXPECT_EQ(F.Names(), (Names{"A", "B", "C"}));
    EXPECT_EQ(B->Index(), 1);
    EXPECT_EQ(Grid->GetColWidths(2), 50);
    // With every column before it hidden, a column shown again comes first.
    Grid->FindColumn("A")->SetVisible(false);
    // A and B are now both hidden and only C is shown, so B comes back at index 0, ahead of C.
    B->SetVisible(false);
    B->SetVisible(true);
    EXPECT_EQ(Grid->GetColumn(0), B);
}

TEST_F(ColumnsModel, MovedColumnsTakeTheirCellsAndOnlyDataColumnsMoveTheList) {
    F.Lay({"A", "B", "C"});
    F.Fill(2);
    std::vector<std::pair<int, int>> Moved;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) { Moved.push_back({From, To}); };
    // Moving the indicator from 0 to 2 turns indicator, A, B, C into A, B, indicator, C. Column 1
    // then holds B's cells, and column 3 still holds C's.
    Grid->MoveColumn(0, 2, false);
    EXPECT_EQ(Grid->GetCells(1, 1), "B1") << "the cells move in every row";
    EXPECT_EQ(Grid->GetCells(3, 2), "C2");
    EXPECT_EQ(F.Names(), (Names{"A", "B", "C"})) << "a fixed column moves no column object";
    EXPECT_TRUE(Moved.empty());
    // Undoes the first move and again involves column 0, so it is not reported. The next move
    // takes C from 3 to 1, which gives C, A, B and the only entry in Moved.
    Grid->MoveColumn(2, 0, false);
    Grid->MoveColumn(3, 1, false);
    EXPECT_EQ(F.Names(), (Names{"C", "A", "B"}));
    EXPECT_EQ(Grid->GetColumn(0)->Index(), 0);
    EXPECT_EQ(Grid->GetCells(1, 2), "C2");
    EXPECT_EQ(Moved, (std::vector<std::pair<int, int>>{{3, 1}}));
}

TEST_F(ColumnsModel, MoreFixedRowsShiftTheRowsDownAndKeepTheData) {
    F.Lay({"A", "B"});
    F.Fill(2);
    // The title stays in row 0, a blank row comes in at 1, and the records go from rows 1 and 2 to
    // rows 2 and 3.
    Grid->SetFixedRows(2);
    EXPECT_EQ(Grid->GetCells(1, 0), "Unknown");
    EXPECT_EQ(Grid->GetCells(1, 1), "") << "the new fixed row is empty";
    EXPECT_EQ(Grid->GetCells(1, 2), "A1");
    EXPECT_EQ(Grid->GetCells(2, 3), "B2");
    // A first title row over rows that had none keeps the first record.
    ColumnsForm Plain;
    // Done before the layout, so row 0 is a data row and the records stand in rows 0 and 1. When
    // the title row is added they must go to 1 and 2, or the title would overwrite "first".
    Plain.Grid->SetFixedRows(0);
    Plain.Lay({"A"});
    Plain.Grid->SetRowCount(2);
    Plain.Grid->SetCells(1, 0, "first");
    Plain.Grid->SetCells(1, 1, "second");
    Plain.Grid->SetFixedRows(1);
    EXPECT_EQ(Plain.Grid->GetCells(1, 0), "Unknown");
    EXPECT_EQ(Plain.Grid->GetCells(1, 1), "first");
    EXPECT_EQ(Plain.Grid->GetCells(1, 2), "second");
}

TEST_F(ColumnsModel, AComponentOfAnotherKindUnderAColumnsNameIsRefused) {
    // The form is given as owner, so the test does not delete the edit itself.
    auto* Stranger = new TEdit(F.Host.Form.get());
    Stranger->SetName("grKOD");
    TStringList List;
    List.Add("KOD");
    // The name the column would take, grKOD, already belongs to an edit. The grid must raise an
    // error instead of using that component as a column.
    EXPECT_EQ(testkit::ErrorCode([&] { Grid->SetListColumn(&List); }), 24011);
}

TEST_F(ColumnsModel, ARenamedGridRenamesItsColumns) {
    F.Lay({"HDN", "COUNT(*)"});
    TGridGColumn* Hdn = Grid->GetColumn(0);
    Grid->SetName("grHld");
    // The new grid name replaces the old prefix, while the field name stays as it was, so lookup
    // by field still finds the same object.
    EXPECT_EQ(Hdn->Name(), "grHldHDN");
    EXPECT_EQ(Grid->GetColumn(1)->Name(), "grHldCOUNT(*)");
    EXPECT_EQ(Grid->FindColumn("hdn"), Hdn);
}

TEST_F(ColumnsModel, TheGridFreesTheColumnsTheFormOwns) {
    F.Lay({"A", "B"});
    ASSERT_NE(F.Host.Form->FindComponent("grA"), nullptr);
    // Grid dangles after this call, so the checks that follow go only through the form.
    Grid->Free();
    EXPECT_EQ(F.Host.Form->FindComponent("grA"), nullptr);
    EXPECT_EQ(F.Host.Form->FindComponent("grB"), nullptr);
}

TEST_F(ColumnsModel, ClearRowsLeavesOneBlankPlaceholderRow) {
    F.Lay({"A"});
    F.Fill(50);
    ASSERT_EQ(Grid->RowCount(), 51);
    Grid->ClearRows();
    // The title row and one placeholder. Empty() must still be true, so a row count of 2 alone
    // does not prove there is a record.
    EXPECT_EQ(Grid->RowCount(), 2);
    EXPECT_TRUE(Grid->Empty());
    EXPECT_EQ(Grid->GetCells(1, 1), "");
    EXPECT_EQ(Grid->GetCells(1, 30), "") << "rows past the count are emptied too";
}

TEST_F(ColumnsModel, TheCellStoreMovesRowsAndMakesNothingForReads) {
    F.Lay({"A"});
    Grid->SetRowCount(8);
    for (int R = 0; R < 8; ++R)
        Grid->SetCells(1, R, "r" + std::to_string(R));
    // Row 5 is taken out and put in at 2, so r2 to r4 each go down by one, while the rows before 2
    // and after 5 stay.
    Grid->MoveRow(5, 2, false);
    const char* Expected[] = {"r0", "r1", "r5", "r2", "r3", "r4", "r6", "r7"};
    for (int R = 0; R < 8; ++R)
        EXPECT_EQ(Grid->GetCells(1, R), Expected[R]) << "row " << R;
    // The read has to come before the store is checked: it must answer with an empty text and
    // leave no row store behind.
    EXPECT_EQ(Grid->GetCells(1, 5000), "");
    EXPECT_EQ(Grid->CellRowStore(5000), nullptr);
}

TEST_F(ColumnsModel, MessagesForTheCurrentColumn) {
    struct Case {
        const char* Name;
        bool Columns;
        UINT Msg;
        LRESULT Result;
    };
    const Case Cases[] = {
        {"validate without columns", false, WM_VALIDATEVALUE, 1},
        {"validate a plain column", true, WM_VALIDATEVALUE, 0},
        {"keep key outside the editor", true, WM_KEEPKEY, 0},
        {"code list active without an editor", true, WM_ISCODELISTACTIVE, 0},
        {"code list open without columns", false, WM_CODELISTOPEN, 0},
    };
    // Each case gets a new form, so the cases without columns really have none.
    for (const Case& C : Cases) {
        ColumnsForm G;
        if (C.Columns)
            G.Lay({"A"});
        G.Grid->SetCol(1);
        EXPECT_EQ(G.Grid->Perform(C.Msg, 0, 0), C.Result) << C.Name;
    }
    F.Lay({"A", "B"});
    // Both columns are read-only, B through the layout setting and A through the plain field. The
    // message must release only A.
    Grid->GetColumn(1)->SetReadOnlyByConfig(true);
    Grid->GetColumn(0)->ReadOnly = true;
    Grid->Perform(WM_RELEASEREADONLY, 0, 0);
    EXPECT_FALSE(Grid->GetColumn(0)->ReadOnly);
    EXPECT_TRUE(Grid->GetColumn(1)->ReadOnly) << "the user's layout keeps its read-only column";
}

}  // namespace
