// The columns grid as a record editor: the order of the leave checks,
// records appended, inserted and deleted with their events, the empty grid's
// placeholder row, and what may be typed.
#include "ColumnsTestKit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using gridkit::ColumnsForm;
using Log = std::vector<std::string>;

// Fixture of an editable grid whose handlers all write to one log, so a test compares the order of
// events across handlers and not only their number. The leave checks are not installed until a
// test calls Checks.
class ColumnsRecords : public ::testing::Test {
protected:
    ColumnsRecords() {
        F.Lay({"KOD", "NAZEV", "CENA"});
        Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing});
        Grid->OnNewRecord = [this](TObject*, int R) { Events.push_back("new " + std::to_string(R)); };
        Grid->OnAfterNewRecord = [this](TObject*, int R) { Events.push_back("after new " + std::to_string(R)); };
        Grid->OnDelRecord = [this](TObject*, int R) { Events.push_back("del " + std::to_string(R)); };
        Grid->OnAfterDelRecord = [this](TObject*, int R) { Events.push_back("after del " + std::to_string(R)); };
    }
    // Installs both leave checks with a fixed answer each. A further call replaces them, which is
    // how a test changes from refusing to accepting. Each call is logged before it answers, so a
    // refused check shows in Events too.
    void Checks(bool RefuseCell, bool RefuseRow) {
        Grid->OnCellValidate = [this, RefuseCell](int C, int R, std::string Text, std::string Field, bool& Res) {
            Events.push_back("cell " + std::to_string(C) + "," + std::to_string(R) + " " + Field + "=" + Text);
            Res = !RefuseCell;
        };
        Grid->OnRowValidate = [this, RefuseRow](int, int R, std::string, std::string, bool& Res) {
            Events.push_back("row " + std::to_string(R));
            Res = !RefuseRow;
        };
    }
    ColumnsForm F;
    TColumnsGrid* Grid = F.Grid;
    Log Events;
};

TEST_F(ColumnsRecords, LeavingACellChecksTheCellThenOnAnotherRowTheRow) {
    struct Case {
        const char* Name;
        TGridCoord Target;
        bool RefuseCell;
        bool RefuseRow;
        Log Expected;
        TGridCoord After;
    };
    const Case Cases[] = {
        {"same row", {2, 1}, false, false, {"cell 1,1 KOD=KOD1"}, {2, 1}},
        {"another row", {1, 2}, false, false, {"cell 1,1 KOD=KOD1", "row 1"}, {1, 2}},
        {"the cell refuses", {1, 2}, true, false, {"cell 1,1 KOD=KOD1"}, {1, 1}},
        {"the row refuses", {1, 2}, false, true, {"cell 1,1 KOD=KOD1", "row 1"}, {1, 1}},
    };
    F.Fill(3);
    for (const Case& C : Cases) {
        // The checks come off before the return to cell 1,1; a refusing check from the previous
        // case would otherwise hold the grid where it was.
        Grid->OnCellValidate = nullptr;
        Grid->OnRowValidate = nullptr;
        Grid->SetCol(1);
        Grid->SetRow(1);
        Checks(C.RefuseCell, C.RefuseRow);
        Events.clear();
        // Each target differs from 1,1 in one direction only, so one of the two calls is no move
        // and logs nothing. For {1, 2} it is SetRow that leaves the cell: the cell is checked
        // first, then row 1, and a refused cell means the row isn't asked.
        Grid->SetCol(C.Target.X);
        Grid->SetRow(C.Target.Y);
        EXPECT_EQ(Events, C.Expected) << C.Name;
        EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), C.After) << C.Name;
    }
}

TEST_F(ColumnsRecords, TheEmptyGridsPlaceholderBecomesTheFirstRecord) {
    Grid->SetCol(2);
    // Both checks refuse, so the append below can only succeed if neither is asked. They are
    // installed after SetCol, which they could have stopped.
    Checks(true, true);
    ASSERT_TRUE(Grid->Empty());
    EXPECT_TRUE(Grid->AppendRecord(1, true));
    EXPECT_EQ(Events, (Log{"new 1", "after new 1"})) << "no validation in an empty grid";
    // The title row and one record. The first record takes over the placeholder's row instead of
    // adding one.
    EXPECT_EQ(Grid->RowCount(), 2);
    EXPECT_FALSE(Grid->Empty());
    EXPECT_EQ(Grid->Col(), 2) << "the current cell stays";
    // With a record, a refused cell appends nothing.
    Events.clear();
    EXPECT_FALSE(Grid->AppendRecord(1, true));
    EXPECT_EQ(Events, (Log{"cell 2,1 NAZEV="}));
    EXPECT_EQ(Grid->RowCount(), 2);
    // Accepted, the new last row is entered at the column asked for.
    Checks(false, false);
    Events.clear();
    EXPECT_TRUE(Grid->AppendRecord(1, true));
    EXPECT_EQ(Events, (Log{"cell 2,1 NAZEV=", "row 1", "new 2", "after new 2"}));
    EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{1, 2}));
}

TEST_F(ColumnsRecords, InsertingPutsTheNewRowAtItsPlace) {
    F.Fill(3);
    Grid->SetRow(2);
    Events.clear();
    EXPECT_TRUE(Grid->InsertRecord(1, 2, true));
    EXPECT_EQ(Events, (Log{"new 2", "after new 2"}));
    // The title row, the three records and the new one. Old row 2 moves to 3 and old row 3 to 4,
    // which the texts below confirm.
    EXPECT_EQ(Grid->RowCount(), 5);
    EXPECT_EQ(Grid->GetCells(1, 2), "");
    EXPECT_EQ(Grid->GetCells(1, 3), "KOD2");
    EXPECT_EQ(Grid->GetCells(1, 4), "KOD3");
}

TEST_F(ColumnsRecords, DeletingTheOnlyRecordLeavesTheBlankPlaceholder) {
    F.Fill(1);
    Events.clear();
    Grid->DeleteRecord(1, true);
    EXPECT_EQ(Events, (Log{"del 1", "after del 1"}));
    EXPECT_TRUE(Grid->Empty());
    // The count stays at 2 because the record's row remains as the placeholder with its cells
    // blanked; Empty tells the two states apart, not RowCount.
    EXPECT_EQ(Grid->RowCount(), 2);
    EXPECT_EQ(Grid->GetCells(1, 1), "");
    Events.clear();
    Grid->DeleteRecord(1, true);
    EXPECT_TRUE(Events.empty()) << "an empty grid deletes nothing";
    // The last of several: the current cell goes to the new last row, same column.
    F.Fill(3);
    Grid->SetCol(2);
    Grid->SetRow(3);
    Grid->DeleteRecord(3, true);
    // Row 3 was the last of three records, so after the delete row 2 is the last, and column 2 is
    // kept.
    EXPECT_EQ((TGridCoord{Grid->Col(), Grid->Row()}), (TGridCoord{2, 2}));
    EXPECT_EQ(Grid->RowCount(), 3);
}

TEST_F(ColumnsRecords, ADeleteHandlerThatRaisesLeavesTheLeaveChecksOn) {
    F.Fill(3);
    // Replaces the fixture's logging handler, so the delete is broken off from inside by an
    // exception.
    Grid->OnDelRecord = [](TObject*, int) { throw std::runtime_error("refused by the form"); };
    EXPECT_THROW(Grid->DeleteRecord(2, false), std::runtime_error);
    Checks(true, false);
    Grid->SetRow(1);
    Events.clear();
    Grid->SetRow(2);
    // Had the broken delete left the checks off, this move would log nothing and end in row 2. The
    // refused cell gives the single event, and the row isn't asked.
    EXPECT_EQ(Events.size(), 1u) << "the next move is checked again";
    EXPECT_EQ(Grid->Row(), 1);
}

TEST_F(ColumnsRecords, TheFirstCharacterTypedIntoAnEmptyGridMakesARecord) {
    Grid->SetOptions(Grid->Options() + TGridOptions_{goAutomaticInsertRow});
    F.Host.Activate();
    Grid->SetFocus();
    Grid->SetCol(2);
    // The focus must have settled before typing, since the character goes to the control that has
    // it.
    gridkit::Pump();
    gridkit::TypeText("Ž");
    gridkit::Pump();
    EXPECT_EQ(Events, (Log{"new 1", "after new 1"}));
    EXPECT_FALSE(Grid->Empty());
    EXPECT_EQ(Grid->GetCells(2, 1), "Ž");
    ASSERT_NE(Grid->InplaceEditor(), nullptr);
    // "Ž" is one character but two bytes in UTF-8, so 1 also shows that the caret counts
    // characters.
    EXPECT_EQ(Grid->InplaceEditor()->SelStart(), 1) << "the caret stays behind the character";
}

TEST_F(ColumnsRecords, WhatMayBeTypedAndEdited) {
    F.Fill(1);
    TGridGColumn* Kod = Grid->FindColumn("KOD");
    Kod->DataKind = dtInteger;
    Kod->MaxLength = 6;
    Grid->SetCol(1);
    struct Case {
        const char* Name;
        char Key;
        bool Accepted;
    };
    const Case Cases[] = {{"a digit", '7', true}, {"a letter", 'x', false}};
    for (const Case& C : Cases) {
        char Key = C.Key;
        EXPECT_EQ(Grid->ColumnAcceptsKey(Key), C.Accepted) << C.Name;
    }
    Kod->ReadOnly = true;
    EXPECT_FALSE(Grid->CanEditColumnAt(1));
    bool Asked = false;
    // The handler answers yes for a column that CanEditColumnAt has just refused, so an open
    // editor at the end shows that the form's answer wins.
    Grid->OnIfShowEditor = [&](int, int, bool& Show) {
        Asked = true;
        Show = true;
    };
    Grid->SetOptions(Grid->Options() + TGridOptions_{goAlwaysShowEditor});
    Grid->SetRow(1);
    // Leaving column 1 and coming back makes the grid decide about the editor anew, now with the
    // option and the handler in place.
    Grid->SetCol(2);
    Grid->SetCol(1);
    EXPECT_TRUE(Asked);
    EXPECT_TRUE(Grid->EditorMode()) << "the form may show the editor on a read-only column";
}

}  // namespace
